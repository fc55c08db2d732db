#pragma once
// The multi-track engine of a build without a sound device, and the default
// backend: it cannot play at all, so play2d answers INVALID_AUDIO_ID and
// every id is ERROR with volume 0. It keeps nothing.
#include "platform/audio/AudioEngine.h"

namespace platform {

class NullAudioEngine : public AudioEngine {
public:
    int play2d(const std::string&, bool, float) override { return INVALID_AUDIO_ID; }
    void setVolume(int, float) override {}
    float getVolume(int) const override { return 0.0f; }
    void stop(int) override {}
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}
    State getState(int) const override { return State::ERROR; }
};

} // namespace platform
