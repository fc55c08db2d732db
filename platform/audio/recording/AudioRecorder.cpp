/*
 * Gives the recording backends their call log, listeners, clock and per-sound timing. Backends
 * build an event and pass it to record, which stamps, stores and then announces it. The length
 * table is one per process, while the log, listeners and clock belong to each recorder.
 */
#include "platform/audio/recording/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/LaunchReset.h"

namespace platform {

float AudioRecorder::clampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

AudioEvent AudioRecorder::event(AudioEvent::Kind kind, int64_t id) {
    AudioEvent e;
    e.kind = kind;
    e.id = id;
    return e;
}

namespace {
// Built on first use, so it exists whenever another file's static initializer asks for it.
std::unordered_map<std::string, double>& lengthTable() {
    static std::unordered_map<std::string, double> table;
    return table;
}
// Sound lengths are a run's fixtures: every sound is of unknown length again.
const ResetHook kForgetLengths("sound lengths", [] { AudioRecorder::clearSoundLengths(); });
} // namespace

int AudioRecorder::count(AudioEvent::Kind kind, const std::string& file) const {
    int n = 0;
    for (const auto& e : events_)
        if (e.kind == kind && (file.empty() || e.file == file)) ++n;
    return n;
}

int AudioRecorder::addListener(Listener listener) {
    int handle = nextListener_++;
    listeners_[handle] = std::move(listener);
    return handle;
}

void AudioRecorder::removeListener(int handle) { listeners_.erase(handle); }

void AudioRecorder::setSoundLength(const std::string& file, double seconds) {
    // Zero, negative, NaN and infinite lengths are all stored as 0: a non-looping sound of that
    // length ends on its first unpaused advance.
    lengthTable()[file] = (std::isfinite(seconds) && seconds > 0.0) ? seconds : 0.0;
}

double AudioRecorder::soundLength(const std::string& file) {
    auto it = lengthTable().find(file);
    return it == lengthTable().end() ? kUnknownSoundLength : it->second;
}

void AudioRecorder::clearSoundLengths() { lengthTable().clear(); }

bool AudioRecorder::Sound::advance(double dt) {
    if (paused) return false;
    elapsed += dt;
    return !loop && elapsed + 1e-9 >= length;
}

void AudioRecorder::record(AudioEvent event) {
    event.time = now_;
    // Stored before the listeners run, so they already find the event in events().
    events_.push_back(event);
    // A copy: a listener may add or remove listeners, or call the backend.
    auto listeners = listeners_;
    // Walking the copy means a listener removed during the loop still gets this event, and one
    // added waits for the next.
    for (auto& [handle, listener] : listeners) {
        (void)handle;
        listener(event);
    }
}

void AudioRecorder::clearRecord() {
    events_.clear();
    now_ = 0.0;
}

} // namespace platform
