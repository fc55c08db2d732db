/*
 * Builds the card and keeps its whole state in the sprite's opacity and running actions, so copies
 * of a handle agree. add() sets the starting opacity, takesTouch() moves it on to the dismissed
 * value, and isShown() and isMoving() read the state back.
 */
#include "HintCard.h"

#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {
constexpr uint8_t kShown = 255;
constexpr uint8_t kDismissed = 254;
} // namespace

HintCard HintCard::add(Node* parent, const std::string& picture, const std::string& voice, int z, bool shown) {
    Size win = Director::getInstance()->getWinSize();
    Sprite* card = Sprite::create(kCard);
    card->setPosition(win.width / 2, win.height / 2);
    parent->addChild(card, z);
    Sprite* onCard = Sprite::create(picture);
    Size size = card->getContentSize();
    // The picture is a child of the card, so it is placed in the card's own space and slides with
    // it.
    onCard->setPosition(size.width / 2, size.height / 2);
    card->addChild(onCard);
    if (!shown) {
        card->setVisible(false);
        card->setOpacity(0);
    }
    return HintCard(card, voice);
}

Sprite* HintCard::picture() const {
    if (!sprite_ || sprite_->getChildren().empty()) return nullptr;
    return dynamic_cast<Sprite*>(sprite_->getChildren().front());
}

bool HintCard::isShown() const { return sprite_ && sprite_->getOpacity() == kShown; }

bool HintCard::isMoving() const { return sprite_ && sprite_->getNumberOfRunningActions() > 0; }

bool HintCard::takesTouch(const Vec2& p) const {
    if (!sprite_) return false;
    if (isMoving()) return true;
    if (!isShown() || !sprite_->getBoundingBox().containsPoint(p)) return false;
    SimpleAudio& audio = SimpleAudio::instance();
    if (!voice_.empty()) audio.playEffect(voice_);
    audio.playEffect(kTap);
    // 254 looks like 255 but makes isShown() false, so once the slide has ended the card takes no
    // more touches.
    sprite_->setOpacity(kDismissed);
    sprite_->runAction(MoveTo::create(kSlide, Vec2(sprite_->getPositionX(), kAwayY)));
    return true;
}
