/*
 * Simulates a sound player by pairing each call with a logged event and a change to an in-memory
 * table of live sounds. Play, stop, pause and resume record first and change the sounds
 * afterwards, so a listener sees the state from before the call; the volume setters store the new
 * value first. Time passes only through advance, which drops sounds that reach their end.
 */
#include "platform/audio/recording/RecordingAudio.h"

#include <algorithm>
#include <cmath>

namespace platform {
// The cast gives nullptr for any other backend. Asking for the instance also installs the silent
// one if the slot was still empty.
RecordingAudio* RecordingAudio::current() {
    return dynamic_cast<RecordingAudio*>(&SimpleAudio::instance());
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    AudioEvent e = event(AudioEvent::Kind::Music);
    e.file = file;
    e.loop = loop;
    // Logs the player's own music volume, since the call takes none; the event shows how loud the
    // piece starts.
    e.volume = musicVolume_;
    record(e);
    music_ = Sound{};
    music_.file = file;
    music_.loop = loop;
    music_.length = soundLength(file);
    hasMusic_ = true;
}

void RecordingAudio::stopBackgroundMusic() {
    record(event(AudioEvent::Kind::MusicStop));
    // Resetting the whole sound also empties the name that musicFile() returns and the loop flag.
    music_ = Sound{};
    hasMusic_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    record(event(AudioEvent::Kind::MusicPause));
    if (hasMusic_) music_.paused = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    record(event(AudioEvent::Kind::MusicResume));
    if (hasMusic_) music_.paused = false;
}

bool RecordingAudio::isBackgroundMusicPlaying() const { return hasMusic_ && !music_.paused; }

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    AudioEvent e = event(AudioEvent::Kind::MusicVolume);
    e.volume = musicVolume_;
    record(e);
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
    // 0 means "no effect" to the game, so the counter skips it when it wraps,
    // and it never hands out an id that is still live.
    while (nextEffectId_ == 0 || effects_.count(nextEffectId_)) ++nextEffectId_;
    // The id is taken before the event is recorded, so a listener that starts another effect from
    // inside the call gets a different one. After the largest unsigned value the counter wraps to
    // 0 and moves on to 1, or to 2 if effect 1 is still live.
    unsigned id = nextEffectId_++;

    AudioEvent e = event(AudioEvent::Kind::Effect, id);
    e.file = file;
    e.loop = loop;
    // This is the effect's own gain, without the effects volume multiplied in: a gain of 1.5 is
    // logged as 1 even when the effects volume is 0.2.
    e.volume = clampVolume(gain);
    e.pitch = pitch;
    e.pan = pan;
    record(e);

    Sound s;
    s.file = file;
    s.loop = loop;
    s.volume = e.volume;
    s.length = soundLength(file);
    effects_[id] = s;
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    record(event(AudioEvent::Kind::EffectStop, id));
    effects_.erase(id);
}

void RecordingAudio::pauseEffect(unsigned id) {
    record(event(AudioEvent::Kind::EffectPause, id));
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = true;
}

void RecordingAudio::resumeEffect(unsigned id) {
    record(event(AudioEvent::Kind::EffectResume, id));
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = false;
}

void RecordingAudio::pauseAllEffects() {
    record(event(AudioEvent::Kind::EffectsPauseAll));
    setAllPaused(effects_, true);
}

void RecordingAudio::resumeAllEffects() {
    record(event(AudioEvent::Kind::EffectsResumeAll));
    setAllPaused(effects_, false);
}

void RecordingAudio::stopAllEffects() {
    record(event(AudioEvent::Kind::EffectsStopAll));
    effects_.clear();
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    AudioEvent e = event(AudioEvent::Kind::EffectsVolume);
    e.volume = effectsVolume_;
    record(e);
}

void RecordingAudio::advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(seconds > 0.0)) return;
    advanceClock(seconds);
    for (auto it = effects_.begin(); it != effects_.end();) {
        // An effect that ends by itself is erased without an event, because the log holds only
        // calls. erase returns the next iterator, so the loop must not increment as well.
        if (it->second.advance(seconds))
            it = effects_.erase(it);
        else
            ++it;
    }
    if (hasMusic_ && music_.advance(seconds)) {
        music_ = Sound{};
        hasMusic_ = false;
    }
}

bool RecordingAudio::isEffectPlaying(unsigned id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && !it->second.paused;
}

bool RecordingAudio::isEffectPaused(unsigned id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

// Ids start from 1 again, so an id kept from before the call can name a new effect afterwards.
void RecordingAudio::clear() {
    clearRecord();
    effects_.clear();
    nextEffectId_ = 1;
    effectsVolume_ = 1.0f;
    music_ = Sound{};
    hasMusic_ = false;
    musicVolume_ = 1.0f;
}

} // namespace platform
