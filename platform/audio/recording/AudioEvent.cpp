/*
 * Turns an event kind into its log name; the results are string literals, so callers may keep the
 * pointers and must not free them.
 */
#include "platform/audio/recording/AudioEvent.h"

namespace platform {

const char* AudioEvent::kindName(Kind kind) {
    switch (kind) {
    case Kind::Effect: return "effect";
    case Kind::EffectStop: return "effect-stop";
    case Kind::EffectPause: return "effect-pause";
    case Kind::EffectResume: return "effect-resume";
    case Kind::EffectsStopAll: return "effects-stop-all";
    case Kind::EffectsPauseAll: return "effects-pause-all";
    case Kind::EffectsResumeAll: return "effects-resume-all";
    case Kind::EffectsVolume: return "effects-volume";
    case Kind::Music: return "music";
    case Kind::MusicStop: return "music-stop";
    case Kind::MusicPause: return "music-pause";
    case Kind::MusicResume: return "music-resume";
    case Kind::MusicVolume: return "music-volume";
    case Kind::Track: return "track";
    case Kind::TrackVolume: return "track-volume";
    case Kind::TrackStop: return "track-stop";
    case Kind::TracksStopAll: return "tracks-stop-all";
    case Kind::TracksPauseAll: return "tracks-pause-all";
    case Kind::TracksResumeAll: return "tracks-resume-all";
    }
    // Only a value outside the enumerators gets here. The switch has no default, which lets a
    // compiler that checks enum switches warn when a new kind is added without a name.
    return "unknown";
}

} // namespace platform
