/*
 * Plays a finishing sound and hands a self-removing particle system to the scene, which need not
 * keep the returned pointer.
 */
#include "CompletionBurst.h"

#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/nodes/ParticleSystem.h"

using namespace platform;

ParticleSystem* CompletionBurst::play(Node* parent, const char* particle, const Vec2& place, int z, const char* sound) {
    if (sound) SimpleAudio::instance().playEffect(sound);
    if (!parent || !particle) return nullptr;
    ParticleSystem* burst = ParticleSystem::create(particle);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(place);
    parent->addChild(burst, z);
    return burst;
}

// Half the window each way: 1024 by 768 gives (512, 384).
Vec2 CompletionBurst::windowCentre() {
    Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}
