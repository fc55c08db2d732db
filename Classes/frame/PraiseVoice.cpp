/*
 * Picks and plays a random praise sound, either outright or after a chance function has agreed.
 */
#include "PraiseVoice.h"

#include <cstdio>

#include "platform/audio/SimpleAudio.h"
#include "platform/core/Random.h"

using platform::Random;

std::string PraiseVoice::play() {
    char voice[16];
    // A draw of 27 gives 27 % 10 + 1 = 8, so "Snd8.mp3".
    std::snprintf(voice, sizeof voice, "Snd%u.mp3", Random::next() % 10 + 1);
    platform::SimpleAudio::instance().playEffect(voice);
    return voice;
}

// A null chance draws nothing and stays silent.
std::string PraiseVoice::maybe(bool (*chance)()) { return chance && chance() ? play() : std::string(); }

bool PraiseVoice::half() { return (Random::next() & 1u) == 0; }
bool PraiseVoice::threeInFive() { return Random::next() % 5 <= 2; }
bool PraiseVoice::oneInThree() { return Random::next() % 3 == 0; }
