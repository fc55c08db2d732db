#include "platform/audio/null/NullAudio.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
} // namespace

void NullAudio::setBackgroundMusicVolume(float volume) { musicVolume_ = clamp01(volume); }

void NullAudio::setEffectsVolume(float volume) { effectsVolume_ = clamp01(volume); }

unsigned NullAudio::playEffect(const std::string&, bool, float, float, float) {
    // 0 means "no effect" to the game: the counter skips it when it wraps.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    return nextEffectId_++;
}

} // namespace platform
