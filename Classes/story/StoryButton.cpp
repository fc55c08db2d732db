/*
 * Places, pulses and presses a corner button purely through actions on the sprite. add leaves it
 * at scale 0, so pulseIn has to follow before it shows. Nothing here blocks a second press; the
 * caller guards against that.
 */
#include "StoryButton.h"

#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

Sprite* StoryButton::add(Node* parent, const std::string& file, float margin, int z) {
    const Size win = Director::getInstance()->getWinSize();
    Sprite* b = Sprite::create(file);
    const Size s = b->getContentSize();
    // In a window 1000 wide, a button 100 wide with margin 10 is centred at x 940, leaving 10 free
    // on its right.
    b->setPosition(win.width - s.width / 2 - margin, win.height - s.height / 2 - 10);
    b->setScale(0);
    parent->addChild(b, z);
    return b;
}

void StoryButton::pulseIn(Sprite* button, double delay) {
    auto pulse = Sequence::create(ScaleTo::create(0.15, 0.9f, 0.9f), ScaleTo::create(0.15, 1.0f, 1.0f));
    button->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0.15, 1.0f, 1.0f),
                                       Repeat::create(pulse, kRepeatForever)));
}

void StoryButton::press(Sprite* button, bool vanish) {
    // The endless pulse scales the same sprite and would fight the bounce.
    button->stopAllActions();
    SimpleAudio::instance().playEffect("Tap.mp3");
    FiniteTimeAction* last = vanish ? static_cast<FiniteTimeAction*>(ScaleTo::create(0, 0.0f))
                                    : static_cast<FiniteTimeAction*>(DelayTime::create(1));
    button->runAction(Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f, 1.0f), last));
}
