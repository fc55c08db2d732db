/*
 * Simulates the multi-track engine with a map from track id to live sound. Each call is logged
 * before the map changes, and a track leaves the map when it is stopped or played out. Every query
 * treats an id absent from the map as ended, so no separate list of finished tracks is needed.
 */
#include "platform/audio/recording/RecordingAudioEngine.h"

#include <algorithm>
#include <cmath>

namespace platform {
RecordingAudioEngine* RecordingAudioEngine::current() {
    return dynamic_cast<RecordingAudioEngine*>(&AudioEngine::instance());
}

// Counts ids upwards without looking for gaps, so an ended track's id is not handed out again
// until clear resets the counter. The id is taken before recording, which keeps it distinct if a
// listener starts a track too.
int RecordingAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    int id = nextTrackId_++;
    AudioEvent e = event(AudioEvent::Kind::Track, id);
    e.file = file;
    e.loop = loop;
    e.volume = clampVolume(volume);
    record(e);

    Sound s;
    s.file = file;
    s.loop = loop;
    s.volume = e.volume;
    s.length = soundLength(file);
    tracks_[id] = s;
    return id;
}

// The event is logged with the clamped volume even when the track has ended; only a live track's
// stored volume changes.
void RecordingAudioEngine::setVolume(int id, float volume) {
    AudioEvent e = event(AudioEvent::Kind::TrackVolume, id);
    e.volume = clampVolume(volume);
    record(e);
    auto it = tracks_.find(id);
    if (it != tracks_.end()) it->second.volume = e.volume;
}

float RecordingAudioEngine::getVolume(int id) const {
    auto it = tracks_.find(id);
    return it == tracks_.end() ? 0.0f : it->second.volume;
}

void RecordingAudioEngine::stop(int id) {
    record(event(AudioEvent::Kind::TrackStop, id));
    tracks_.erase(id);
}

void RecordingAudioEngine::stopAll() {
    record(event(AudioEvent::Kind::TracksStopAll));
    tracks_.clear();
}

void RecordingAudioEngine::pauseAll() {
    record(event(AudioEvent::Kind::TracksPauseAll));
    setAllPaused(tracks_, true);
}

void RecordingAudioEngine::resumeAll() {
    record(event(AudioEvent::Kind::TracksResumeAll));
    setAllPaused(tracks_, false);
}

AudioEngine::State RecordingAudioEngine::getState(int id) const {
    auto it = tracks_.find(id);
    if (it == tracks_.end()) return State::ERROR;
    return it->second.paused ? State::PAUSED : State::PLAYING;
}

// Rejects NaN as well as steps of zero or less. Looping and paused tracks stay in the map, and
// tracks that play out are removed without an event.
void RecordingAudioEngine::advance(double seconds) {
    if (!(seconds > 0.0)) return;
    advanceClock(seconds);
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.advance(seconds))
            it = tracks_.erase(it);
        else
            ++it;
    }
}

std::string RecordingAudioEngine::trackFile(int id) const {
    auto it = tracks_.find(id);
    return it == tracks_.end() ? std::string() : it->second.file;
}

void RecordingAudioEngine::clear() {
    clearRecord();
    tracks_.clear();
    // The next track gets id 0, which is valid here: only INVALID_AUDIO_ID, -1, means failure.
    nextTrackId_ = 0;
}

} // namespace platform
