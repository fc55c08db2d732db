#pragma once
// The simple audio player on SDL2_mixer (the desktop): music streams through
// the mixer's music channel, effects play on mixer channels (SdlMixer).
// Pitch is not supported and is ignored; pan moves the effect between the
// two speakers. Keeps the rules of SimpleAudio.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/SimpleAudio.h"
#include "platform/audio/sdl/SdlMixer.h"

namespace platform {

class SdlAudio : public SimpleAudio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;

    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // Started and not ended (paused or not).
    bool isEffectLive(unsigned id);

private:
    struct Effect {
        int channel = -1;
        float gain = 1.0f;
    };
    // The live effect's channel, or -1 (the entry of an ended one is dropped).
    int channelOf(unsigned id);
    void prune();
    void freeMusic();

    Mix_Music* music_ = nullptr;
    std::vector<uint8_t> musicBytes_;  // the music streams from these
    float musicVolume_ = 1.0f;
    std::map<unsigned, Effect> effects_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.0f;
};

} // namespace platform
