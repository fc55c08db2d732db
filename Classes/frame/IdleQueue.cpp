/*
 * Fills track 0 of a skeleton in one go, asking the rule for each entry's name; the factories
 * below build such rules as lambdas.
 */
#include "IdleQueue.h"

#include "platform/core/Random.h"
#include "platform/skeleton/SkeletonAnimation.h"

using platform::Random;
using platform::skeleton::SkeletonAnimation;

void IdleQueue::queue(SkeletonAnimation* skeleton, int n, const Rule& rule, Start start, const char* thenLoop) {
    if (!skeleton) return;
    if (start == Start::ClearFirst) skeleton->clearTracks();
    for (int i = 1; i <= n; ++i) skeleton->addAnimation(0, rule(i), false);
    if (thenLoop) skeleton->addAnimation(0, thenLoop, true);
}

IdleQueue::Rule IdleQueue::everyThird(const char* idle, const char* third) {
    // The lambda keeps the bare pointers, so the names must outlive the rule, as string literals
    // do. Entries 3, 6 and 9 get `third`.
    return [idle, third](int i) { return i % 3 == 0 ? third : idle; };
}

IdleQueue::Rule IdleQueue::oneInThree(const char* idle, const char* rare) {
    return [idle, rare](int) { return Random::next() % 3 == 0 ? rare : idle; };
}

IdleQueue::Rule IdleQueue::coin(const char* odd, const char* even) {
    return [odd, even](int) { return (Random::next() & 1u) ? odd : even; };
}
