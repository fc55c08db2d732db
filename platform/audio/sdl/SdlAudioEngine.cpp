/*
 * Runs tracks that each hold a mixer channel, an id and a volume. A track's entry can outlast its
 * sound, so methods ask SdlMixer whether the channel still belongs to the id before acting on it.
 * Ended entries are swept out when the next track starts.
 */
#include "platform/audio/sdl/SdlAudioEngine.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }
} // namespace

SdlAudioEngine::~SdlAudioEngine() { stopAll(); }

// The pointer leads into tracks_ and is valid only until that entry is erased.
const SdlAudioEngine::Track* SdlAudioEngine::live(int id) const {
    auto it = tracks_.find(id);
    if (it == tracks_.end() || !SdlMixer::owns(it->second.channel, SdlMixer::Owner::Track, id)) return nullptr;
    return &it->second;
}

int SdlAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (!SdlMixer::isOpen()) return INVALID_AUDIO_ID;
    // Ended tracks are forgotten as new ones start.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (SdlMixer::owns(it->second.channel, SdlMixer::Owner::Track, it->first)) ++it;
        else it = tracks_.erase(it);
    }
    int id = nextId_++;
    int ch = SdlMixer::play(SdlMixer::chunk(file), loop, SdlMixer::Owner::Track, id);
    // Nothing is stored, so getState reports ERROR for this id and the other calls ignore it.
    if (ch < 0) return id;  // silence: an id that has ended already
    Track t{ch, clamp01(volume)};
    Mix_Volume(ch, mixVolume(t.volume));
    Mix_SetPanning(ch, 255, 255);
    tracks_[id] = t;
    return id;
}

void SdlAudioEngine::setVolume(int id, float volume) {
    if (!live(id)) return;
    // live() has just found the entry, so this lookup cannot insert a new one.
    Track& t = tracks_[id];
    t.volume = clamp01(volume);
    Mix_Volume(t.channel, mixVolume(t.volume));
}

float SdlAudioEngine::getVolume(int id) const {
    const Track* t = live(id);
    return t ? t->volume : 0.0f;
}

void SdlAudioEngine::stop(int id) {
    const Track* t = live(id);
    if (!t) return;
    Mix_HaltChannel(t->channel);
    SdlMixer::release(t->channel);
    // Erased last, because t points into this entry.
    tracks_.erase(id);
}

void SdlAudioEngine::stopAll() {
    for (auto& [id, t] : tracks_) {
        // The channel may by now play an effect or a newer track, which must not be cut off.
        if (!SdlMixer::owns(t.channel, SdlMixer::Owner::Track, id)) continue;
        Mix_HaltChannel(t.channel);
        SdlMixer::release(t.channel);
    }
    tracks_.clear();
}

void SdlAudioEngine::pauseAll() {
    for (auto& [id, t] : tracks_)
        if (SdlMixer::owns(t.channel, SdlMixer::Owner::Track, id)) Mix_Pause(t.channel);
}

void SdlAudioEngine::resumeAll() {
    for (auto& [id, t] : tracks_)
        if (SdlMixer::owns(t.channel, SdlMixer::Owner::Track, id)) Mix_Resume(t.channel);
}

AudioEngine::State SdlAudioEngine::getState(int id) const {
    const Track* t = live(id);
    // ERROR covers ids that were never given out, have ended or were stopped.
    if (!t) return State::ERROR;
    return Mix_Paused(t->channel) ? State::PAUSED : State::PLAYING;
}

} // namespace platform
