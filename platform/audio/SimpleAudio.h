#pragma once
// The simple audio player: one background music and any number of sound
// effects with ids.
//
// Scenes reach it through `SimpleAudio::instance()`. The backend is chosen
// once per process: the silent null one (NullAudio) unless a runner installs
// another (the desktop the mixer, the harness and the headless runner the
// recording one). `setBackend` replaces and destroys the previous one, so
// nobody keeps a reference to a backend across that call.
//
// Rules every backend keeps:
// - Effect ids are never 0. Stopping, pausing or resuming 0 or an id whose
//   effect has ended does nothing.
// - Volumes are clamped to [0, 1]. The music volume belongs to the player,
//   not to one piece of music: it carries over to the next playBackgroundMusic.
// - The effects volume scales every effect, those playing and those to come.
// - A missing sound file plays silence; nothing fails.
#include <memory>
#include <string>

namespace platform {

class SimpleAudio {
public:
    virtual ~SimpleAudio() = default;

    static SimpleAudio& instance();
    // nullptr installs a fresh null backend.
    static void setBackend(std::unique_ptr<SimpleAudio> backend);

    // Background music. Playing replaces whatever music was loaded.
    virtual void playBackgroundMusic(const std::string& file, bool loop = false) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // False while paused, after a stop and once a non-looping piece has ended.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    // Sound effects.
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    // Resumes every paused effect, however it was paused.
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

} // namespace platform
