/*
 * Ties one sound effect to the life of an interval action: the id playEffect returns at the start
 * is what stop() passes back to end it.
 */
#include "SoundAction.h"

#include "platform/audio/SimpleAudio.h"

SoundAction* SoundAction::create(const std::string& fileName, double seconds) {
    return platform::createWith<SoundAction>(fileName, seconds);
}

bool SoundAction::init(const std::string& fileName, double seconds) {
    // Held as a double like every duration, so that 0.2 s ends on frame 12.
    bool ok = initWithDuration(seconds);
    if (ok) fileName_ = fileName;
    return ok;
}

void SoundAction::startWithTarget(platform::Node* target) {
    ActionInterval::startWithTarget(target);
    // Each start replaces the id, so in a repeat stop() acts on the latest run's effect.
    id_ = platform::SimpleAudio::instance().playEffect(fileName_, false, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
    ActionInterval::stop();
    platform::SimpleAudio::instance().stopEffect(id_);
}

SoundAction* SoundAction::clone() const { return create(fileName_, duration_); }

SoundAction* SoundAction::reverse() const { return clone(); }
