#pragma once
// The multi-track engine on SDL2_mixer (the desktop): each track plays on a
// mixer channel of its own (SdlMixer) with its own volume. Keeps the rules of
// AudioEngine: ids count up from 0 and are never reused; a missing file gets
// an id that has ended already; INVALID_AUDIO_ID only when the device is not
// open.
#include <map>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/sdl/SdlMixer.h"

namespace platform {

class SdlAudioEngine : public AudioEngine {
public:
    SdlAudioEngine() = default;
    ~SdlAudioEngine() override;

    int play2d(const std::string& file, bool loop = false, float volume = 1.0f) override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    State getState(int id) const override;

private:
    struct Track {
        int channel = -1;
        float volume = 1.0f;
    };
    // The live track, or nullptr.
    const Track* live(int id) const;

    std::map<int, Track> tracks_;
    int nextId_ = 0;
};

} // namespace platform
