/*
 * Drives the hand sprite through its actions: run() and stop() clear them first, and showWay()
 * only builds a loop for run() to start.
 */
#include "HintHand.h"

#include "platform/actions/Actions.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

void HintHand::run(Sprite* hand, FiniteTimeAction* action) {
    if (!hand) return;
    hand->stopAllActions();
    if (action) hand->runAction(action);
}

void HintHand::stop(Sprite* hand) {
    if (!hand) return;
    hand->stopAllActions();
    hand->setVisible(false);
}

// One round lasts 0.2 + seconds + rest, so 1.0 and 0.2 give 1.4 s.
Repeat* HintHand::showWay(const Vec2& from, const Vec2& to, double seconds, double rest) {
    return Repeat::create(Sequence::create(Place::create(from), Show::create(), DelayTime::create(0.2),
                                           MoveTo::create(seconds, to), DelayTime::create(rest), Hide::create()),
                          kRepeatForever);
}
