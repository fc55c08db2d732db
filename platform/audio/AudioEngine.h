#pragma once
// The multi-track audio engine: any number of tracks, each with a volume of
// its own (the camp-fire band keeps six looping tracks and turns each one up
// or down as its player is tapped).
//
// Same accessor pattern as SimpleAudio: `AudioEngine::instance()` (the
// silent NullAudioEngine until a runner installs another), and `setBackend`
// replaces and destroys the previous backend.
//
// Rules every backend keeps:
// - play2d returns a track id >= 0, or INVALID_AUDIO_ID when the backend
//   cannot play at all (a missing file still gets an id and plays silence).
// - Ids of tracks that ended (stopped, or a non-looping track that played to
//   its end) are never reused; their state is ERROR, their volume 0, and
//   setVolume or stop on them does nothing.
// - Volumes are clamped to [0, 1].
#include <memory>
#include <string>

namespace platform {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    // ERROR: no such track (never started, stopped or finished).
    // INITIALIZING: started but not audible yet (a backend that loads the
    // file first); the recording backend never reports it.
    enum class State { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

    virtual ~AudioEngine() = default;

    static AudioEngine& instance();
    // nullptr installs a fresh null backend.
    static void setBackend(std::unique_ptr<AudioEngine> backend);

    virtual int play2d(const std::string& file, bool loop = false, float volume = 1.0f) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual float getVolume(int id) const = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual State getState(int id) const = 0;
};

} // namespace platform
