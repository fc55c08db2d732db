/*
 * Runs a drag-and-drop puzzle in which every part has four sprites under one part number: tray
 * thumbnail, drag copy, outline hint and placed picture. A touch swaps a visible thumbnail for its
 * copy and stores the number in selected_; moving drags that copy, and lifting the finger leads to
 * placePart or sendBack. Each placement feeds the next entry of the shuffled order_ into the freed
 * slot, and the tenth calls finish, which brings up the button that leads to the next scene. The
 * hint hand is restarted after each drop until then.
 */
#include "Robo_Making.h"

#include "frame/CompletionBurst.h"
#include "frame/HintHand.h"
#include "frame/PraiseVoice.h"
#include "frame/Setting_panel.h"
#include "frame/ShufflePasses.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/transitions/TransitionScene.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Robo_Fish.h"
#include "story/StoryButton.h"

using namespace platform;
using namespace robomaking;

namespace {

// Drag copies stay visible all the time and are put out of sight by position alone, so a copy that
// is not in the hand has to be here.
const Vec2 kParked{-500, -5000};
const Vec2 kHandOffset{20, -30};
// The button's opacity doubles as its state: 255 still takes a tap, 254 has had one. The two look
// alike on screen.
constexpr uint8_t kUsable = 255;
constexpr uint8_t kUsed = 254;
constexpr uint8_t kHintShown = 95;
constexpr double kToFishing = 0.3;

scenery::PictureRow at(const char* file, scenery::Point p, int z = 0) {
    return {.file = file, .x = scenery::at(p.x), .y = scenery::at(p.y), .stretch = true, .z = z};
}

} // namespace

Scene* Robo_Making::createScene() { return createSceneWith<Robo_Making>(); }

Robo_Making::~Robo_Making() = default;

// Parts count from 1 and table rows from 0, so part 6 reads row 5.
Vec2 Robo_Making::targetOf(int n) {
    if (!isPart(n)) return Vec2();
    return Vec2(kPartRows[n - 1].target.x, kPartRows[n - 1].target.y);
}

bool Robo_Making::setUpScene() {
    embedOverlay(20);
    background_ = addFullScreenSprite("Dino_Robo_make_Bg.jpg");
    audio().playEffect("Cleani_5.mp3");
    outline_ = addPicture({.file = "Dino_Robo_make_shadow.png", .x = scenery::mid(-54), .y = scenery::mid(),
                           .stretch = true});
    tray_ = addPicture({.file = "Robo_Panel.png", .x = {1, -0.5f, 0}, .y = scenery::mid(-40), .stretch = true});

    // Parts 9 and 10 sit behind the others.
    sixSecond_ = addPicture(at(kPartSixSecond, kPartRows[5].target));
    sixSecond_->setVisible(false);
    for (int n : {9, 10, 1, 2, 3, 4, 5, 6, 7, 8}) {
        const Part& part = kPartRows[n - 1];
        placed_[n] = addPicture(at(part.placed, part.target, part.placedZ));
    }
    for (int n = 1; n <= kParts; ++n) {
        const Part& part = kPartRows[n - 1];
        placed_[n]->setVisible(false);
        hints_[n] = addPicture(at(part.outline, part.target, 1));
        hints_[n]->setOpacity(0);
        hints_[n]->setColor(Color3B::BLACK);
        thumbs_[n] = addPicture({.file = part.thumbnail, .x = scenery::at(-200), .y = scenery::at(-500),
                                 .scale = {0, 0}, .hidden = true});
        copies_[n] = addPicture(at(part.dragCopy, {kParked.x, kParked.y}, 10));
        order_[n - 1] = n;
    }

    // r % 19 + 2 lies between 2 and 20, so the test holds for a done of 0 or 1 whatever r is, and
    // fails from 20 on.
    ShufflePasses::drawAfterEach(order_.data(), order_.size(),
                                 [](uint32_t done, uint32_t r) { return done < r % 19 + 2; });

    float y = kTrayTop;
    for (int i = 0; i < kTraySlots; ++i) {
        Sprite* thumb = thumbs_[order_[i]];
        slideIn(thumb, Vec2(kTrayX, y));
        // The slots stack downwards by each picture's own height. Content size ignores scale,
        // which matters because the thumbnails are still at scale 0 here.
        y -= thumb->getContentSize().height + kTrayGap;
    }

    // slideIn sets the position at once and animates only the scale, so the hand can already aim
    // at the thumbnail's final place.
    const int first = order_[0];
    hand_ = addSprite(HintHand::kPicture, thumbs_[first]->getPosition() + kHandOffset, 18);
    hand_->setVisible(false);
    hand_->runAction(Sequence::create(
        DelayTime::create(3.5),
        HintHand::showWay(thumbs_[first]->getPosition() + kHandOffset, targetOf(first) + kHandOffset, 1, 0.2)));

    levelDone_ = StoryButton::add(this, "LevelDone.png", 10, 0);
    nextTray_ = kTraySlots;
    return true;
}

void Robo_Making::slideIn(Sprite* thumbnail, const Vec2& at) {
    thumbnail->setPosition(at);
    thumbnail->runAction(Sequence::create(Show::create(), EaseBackOut::create(ScaleTo::create(0.3, 1.0f, 1.0f))));
}

bool Robo_Making::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    const Vec2 p = touchPoint_;
    for (int n = 1; n <= kParts; ++n) {
        Sprite* thumb = thumbs_[n];
        if (!thumb->isVisible() || !thumb->getBoundingBox().containsPoint(p)) continue;
        HintHand::stop(hand_);
        audio().playEffect("Tap.mp3");
        thumb->setVisible(false);
        selected_ = n;
        copies_[n]->setPosition(thumb->getPosition());
        hints_[n]->setOpacity(kHintShown);
        break;  // one part in the hand, however the tray's pictures overlap
    }
    if (levelDone_->getBoundingBox().containsPoint(p) && levelDone_->getOpacity() == kUsable) {
        // Changed before the scene is replaced, so a second tap during the fade fails the opacity
        // test and does not start another transition.
        levelDone_->setOpacity(kUsed);
        StoryButton::press(levelDone_, false);
        mHelper::showFullScreenAd();
        Director::getInstance()->replaceScene(
            TransitionFade::create(kToFishing, Robo_Fish::createScene(), Color3B::WHITE));
    }
    // Also true when nothing was hit: the move and end handlers then find selected_ at 0 and leave
    // the parts alone.
    return true;
}

void Robo_Making::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (isPart(selected_)) copies_[selected_]->setPosition(touchPoint_);
}

// The lowest part number wins, not the nearest target, wherever two targets both lie within the
// snap distance.
int Robo_Making::targetNear(const Vec2& at) {
    for (int n = 1; n <= kParts; ++n)
        if (targetOf(n).distance(at) <= kSnapDistance) return n;
    return 0;
}

void Robo_Making::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (!isPart(selected_)) return;
    const int n = selected_;
    const int target = targetNear(copies_[n]->getPosition());
    if (target == n) {
        placePart(n);
    } else {
        // A drop away from every target goes back silently; the sound is for a drop on another
        // part's place.
        if (target != 0) audio().playEffect("Diamond_Wrong.mp3");
        sendBack(n);
        restartHand();
    }
    selected_ = 0;
}

void Robo_Making::placePart(int n) {
    PraiseVoice::maybe(PraiseVoice::half);
    CompletionBurst::play(this, "SpaComplete.plist", targetOf(n) + Vec2(0, 30), 5);
    placed_[n]->setVisible(true);
    // Hidden outright rather than faded as in sendBack, because a placed part never needs its
    // outline again.
    hints_[n]->setVisible(false);
    placed_[n]->setColor(Color3B::WHITE);
    copies_[n]->setPosition(kParked);
    if (n == 6) sixSecond_->setVisible(true);
    // The picked thumbnail is hidden but never moved, so its position still marks the freed slot.
    // With four slots and ten parts, the first placement brings in order_[4] and the sixth
    // order_[9]; the last four leave their slots empty.
    if (nextTray_ <= kParts - 1) slideIn(thumbs_[order_[nextTray_]], thumbs_[n]->getPosition());
    ++nextTray_;
    ++placedCount_;
    if (placedCount_ == kParts) finish();
    else restartHand();
}

void Robo_Making::sendBack(int n) {
    copies_[n]->setPosition(kParked);
    thumbs_[n]->setVisible(true);
    hints_[n]->setOpacity(0);
}

// Points at the visible thumbnail with the lowest part number, whatever its place in the tray, and
// waits 3.5 s before showing the way. With no thumbnail left in view the hand just stops.
void Robo_Making::restartHand() {
    for (int m = 1; m <= kParts; ++m) {
        if (!thumbs_[m]->isVisible()) continue;
        const Vec2 from = thumbs_[m]->getPosition() + kHandOffset;
        HintHand::run(hand_,
                      Sequence::create(DelayTime::create(3.5), HintHand::showWay(from, targetOf(m) + kHandOffset, 1, 0.2)));
        return;
    }
    HintHand::stop(hand_);
}

void Robo_Making::finish() {
    tray_->runAction(MoveBy::create(0.3, Vec2(150, 0)));
    // The panel's own level-done item goes away so that the scene's button is the one offered;
    // either pointer may be null.
    if (panel() && panel()->levelDoneItem)
        panel()->levelDoneItem->runAction(Sequence::create(DelayTime::create(0.2), Hide::create()));
    StoryButton::pulseIn(levelDone_, 0.2);
    CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 10);
}
