#pragma once
// The simple audio player without sound: it records every call and keeps the
// state a real player would have, on a clock of its own.
//
// The director (or the harness) calls `advance(dt)` once per frame, before the
// scheduler's tick, so that a sound started in frame N counts from frame N+1
// like an action does: a 2 s effect ends on the 120th frame after the one that
// started it, the frame in which a 2 s sound action stops it. A non-looping
// effect or piece of music ends after its length from the fixture table
// (AudioRecorder::setSoundLength; 1 s when unknown); pitch does not change
// it. Paused sounds keep their position. The files are not opened.
#include "platform/audio/SimpleAudio.h"
#include "platform/audio/recording/AudioRecorder.h"

#include <map>

namespace platform {

class RecordingAudio : public SimpleAudio, public AudioRecorder {
public:
    RecordingAudio() = default;

    // The installed SimpleAudio backend when it is a recording one, else nullptr.
    static RecordingAudio* current();

    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    void advance(double seconds);

    // Started and not ended, paused or not.
    bool isEffectLive(unsigned id) const { return effects_.count(id) != 0; }
    // Live and not paused.
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    int liveEffectCount() const { return static_cast<int>(effects_.size()); }
    // How many times `file` was started as an effect.
    int effectsPlayed(const std::string& file) const { return count(AudioEvent::Kind::Effect, file); }

    // The music that is loaded (playing or paused); empty after a stop or
    // once a non-looping piece has ended.
    const std::string& musicFile() const { return music_.file; }
    bool musicLoops() const { return music_.loop; }
    bool isBackgroundMusicPaused() const { return hasMusic_ && music_.paused; }

    // Back to a fresh player: no events, no sounds, volumes 1, clock and ids
    // from the start. Listeners and the sound-length table stay.
    void clear();

private:
    std::map<unsigned, Sound> effects_;
    unsigned nextEffectId_ = 1;
    float effectsVolume_ = 1.0f;
    Sound music_;
    bool hasMusic_ = false;
    float musicVolume_ = 1.0f;
};

} // namespace platform
