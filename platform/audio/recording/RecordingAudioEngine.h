#pragma once
// The multi-track engine without sound: records every call and keeps each
// track's state on a clock of its own, like RecordingAudio (call advance(dt)
// once per frame, before the scheduler's tick; a non-looping track ends after
// its length from the shared sound-length table, 1 s when unknown; paused
// tracks keep their position). Track ids count up from 0 and are never
// reused; play2d never fails.
#include "platform/audio/AudioEngine.h"
#include "platform/audio/recording/AudioRecorder.h"

#include <map>

namespace platform {

class RecordingAudioEngine : public AudioEngine, public AudioRecorder {
public:
    RecordingAudioEngine() = default;

    // The installed AudioEngine backend when it is a recording one, else nullptr.
    static RecordingAudioEngine* current();

    int play2d(const std::string& file, bool loop = false, float volume = 1.0f) override;
    void setVolume(int id, float volume) override;
    // 0 for an id that is not live.
    float getVolume(int id) const override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    State getState(int id) const override;

    void advance(double seconds);

    // Tracks started and not ended, paused or not.
    int liveTrackCount() const { return static_cast<int>(tracks_.size()); }
    // The file of a live track; empty otherwise.
    std::string trackFile(int id) const;

    // Back to a fresh engine: no events, no tracks, clock and ids from the
    // start. Listeners and the sound-length table stay.
    void clear();

private:
    std::map<int, Sound> tracks_;
    int nextTrackId_ = 0;
};

} // namespace platform
