/*
 * Plays one streamed music track and many effects through SDL2_mixer, with a master volume for
 * each kind. An effect gets an id, and the map ties that id to a mixer channel and its own gain.
 * Channels are reused once a sound ends, so entries are checked against SdlMixer's ownership
 * record before their channel is touched, and stale ones are dropped.
 */
#include "platform/audio/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

namespace {
// std::clamp would let NaN through, so non-finite volumes become silence.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Scales to the mixer's range of 0 to 128: 0.5 gives 64.
int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }
} // namespace

SdlAudio::~SdlAudio() {
    stopAllEffects();
    freeMusic();
}

// The mixer reads from musicBytes_ for as long as the music is open, so the bytes are cleared only
// after it is freed.
void SdlAudio::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
    musicBytes_.clear();
}

// The old music goes first, so a file that fails to load leaves silence rather than the previous
// track.
void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    freeMusic();
    if (!SdlMixer::isOpen()) return;
    musicBytes_ = SdlMixer::fileBytes(file);
    if (musicBytes_.empty() || musicBytes_.size() > static_cast<size_t>(INT32_MAX)) return;
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    // The 1 makes the mixer close rw itself, also when loading fails.
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        logOnce("music-bad:" + file, "SdlAudio: the music %s cannot be decoded (%s); silence", file.c_str(),
                Mix_GetError());
        musicBytes_.clear();
        return;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) log("SdlAudio: the music %s does not play: %s", file.c_str(), Mix_GetError());
}

void SdlAudio::stopBackgroundMusic() { freeMusic(); }

void SdlAudio::pauseBackgroundMusic() {
    if (music_) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    if (music_) Mix_ResumeMusic();
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic also counts paused music, hence the second test.
    return music_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    // Kept even while the device is closed; playBackgroundMusic applies it later.
    musicVolume_ = clamp01(volume);
    if (SdlMixer::isOpen()) Mix_VolumeMusic(mixVolume(musicVolume_));
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    prune();
    unsigned id = nextId_++;
    // The unsigned counter wraps to 0 after its largest value.
    if (nextId_ == 0) nextId_ = 1;  // ids are never 0
    Mix_Chunk* c = SdlMixer::chunk(file);
    int ch = SdlMixer::play(c, loop, SdlMixer::Owner::Effect, id);
    if (ch < 0) return id;  // silence: an id that has ended already
    // The gain is kept apart from the master volume so that setEffectsVolume can recompute the
    // product.
    Effect e{ch, clamp01(gain)};
    Mix_Volume(ch, mixVolume(e.gain * effectsVolume_));
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    auto side = [](float v) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(v, 0.0f, 1.0f))); };
    // Panning only lowers the far side: a pan of 0.5 gives left 128 and right 255, and 0 gives 255
    // on both.
    Mix_SetPanning(ch, side(1.0f - p), side(1.0f + p));
    effects_[id] = e;
    return id;
}

int SdlAudio::channelOf(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return -1;
    if (SdlMixer::owns(it->second.channel, SdlMixer::Owner::Effect, id)) return it->second.channel;
    effects_.erase(it);
    return -1;
}

void SdlAudio::prune() {
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (SdlMixer::owns(it->second.channel, SdlMixer::Owner::Effect, it->first)) ++it;
        else it = effects_.erase(it);
    }
}

bool SdlAudio::isEffectLive(unsigned id) { return channelOf(id) >= 0; }

void SdlAudio::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    SdlMixer::release(ch);
    effects_.erase(id);
}

void SdlAudio::pauseEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlAudio::resumeEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

// After prune() the remaining entries still own their channels, so no other sound is paused.
void SdlAudio::pauseAllEffects() {
    prune();
    for (auto& [id, e] : effects_) {
        (void)id;
        Mix_Pause(e.channel);
    }
}

void SdlAudio::resumeAllEffects() {
    prune();
    for (auto& [id, e] : effects_) {
        (void)id;
        Mix_Resume(e.channel);
    }
}

void SdlAudio::stopAllEffects() {
    prune();
    for (auto& [id, e] : effects_) {
        (void)id;
        Mix_HaltChannel(e.channel);
        SdlMixer::release(e.channel);
    }
    effects_.clear();
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    prune();
    for (auto& [id, e] : effects_) {
        (void)id;
        // A gain of 0.5 under a master volume of 0.5 sets the channel to 32.
        Mix_Volume(e.channel, mixVolume(e.gain * effectsVolume_));
    }
}

} // namespace platform
