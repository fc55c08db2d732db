#include "HintCard.h"

#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

HintCard HintCard::add(Node* parent, const char* picture, const char* voice, int z) {
    HintCard h;
    if (!parent) return h;
    const Size win = Director::getInstance()->getWinSize();
    h.card_ = Sprite::create(kCard);
    h.card_->setPosition(win.width / 2, win.height / 2);
    parent->addChild(h.card_, z);
    const Size own = h.card_->getContentSize();
    h.picture_ = Sprite::create(picture ? picture : "");
    h.picture_->setPosition(own.width / 2, own.height / 2);
    h.card_->addChild(h.picture_);
    h.voice_ = voice;
    return h;
}

void HintCard::putAway() const {
    if (!card_) return;
    card_->setVisible(false);
    card_->setOpacity(0);
}

bool HintCard::isMoving() const { return card_ && card_->getNumberOfRunningActions() > 0; }

bool HintCard::isUp() const { return card_ && card_->isVisible() && card_->getOpacity() == kUp; }

bool HintCard::dismissAt(const Vec2& p) const {
    if (!card_ || card_->getOpacity() != kUp) return false;
    if (!card_->getBoundingBox().containsPoint(p)) return false;
    SimpleAudio& audio = SimpleAudio::instance();
    if (voice_) audio.playEffect(voice_);
    audio.playEffect("Tap.mp3");
    card_->setOpacity(kUsed);
    card_->runAction(MoveTo::create(kAwaySeconds, Vec2(card_->getPositionX(), kAwayY)));
    return true;
}
