#pragma once
// The simple audio player of a build without a sound device: it plays
// nothing and keeps nothing but its two volumes. It is the default backend,
// so a library that no one gives a real player (the shared library on a
// device: no device backend is built here) stays silent and its memory does
// not grow with every sound the game asks for.
//
// Every effect gets a fresh id (never 0) that has already ended; music never
// plays, so isBackgroundMusicPlaying() is false. The volumes are clamped and
// read back like a real player's.
#include "platform/audio/SimpleAudio.h"

namespace platform {

class NullAudio : public SimpleAudio {
public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned) override {}
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

private:
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
};

} // namespace platform
