#pragma once
// One call into a recording audio backend, as the tests and the headless
// event log see it.
#include <cstdint>
#include <string>

namespace platform {

struct AudioEvent {
    enum class Kind {
        // SimpleAudio, effects
        Effect,           // file, id, loop, volume (gain), pitch, pan
        EffectStop,       // id
        EffectPause,      // id
        EffectResume,     // id
        EffectsStopAll,
        EffectsPauseAll,
        EffectsResumeAll,
        EffectsVolume,    // volume
        // SimpleAudio, music
        Music,            // file, loop
        MusicStop,
        MusicPause,
        MusicResume,
        MusicVolume,      // volume
        // AudioEngine
        Track,            // file, id, loop, volume
        TrackVolume,      // id, volume
        TrackStop,        // id
        TracksStopAll,
        TracksPauseAll,
        TracksResumeAll,
    };

    Kind kind = Kind::Effect;
    std::string file;
    int64_t id = 0;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    // The backend's clock when the call was made, in seconds.
    double time = 0.0;

    // "effect", "effect-stop", "effects-stop-all", "music-volume", "track", ...:
    // the names the headless event log writes.
    static const char* kindName(Kind kind);
};

} // namespace platform
