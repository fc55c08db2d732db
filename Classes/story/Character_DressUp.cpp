/*
 * Builds the dress-up scene and turns taps into clothes on the skeleton. A tap on a button swaps
 * the thumbnail column through chooseCategory; a tap on a thumbnail runs tapThumbnail, whose
 * delayed call reaches SetItem, and that hides the old item's slots, records the new one in worn_
 * and shows its slots. category_ decides which column takes taps, while one lock holds off a
 * second category change during a slide and another a second dressing animation. setUpScene has to
 * run first, since the other methods use its sprites and skeleton without a null check.
 */
#include "Character_DressUp.h"

#include <cstdio>

#include "frame/CompletionBurst.h"
#include "frame/IdleQueue.h"
#include "frame/SlotList.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform;
using namespace dressup;

namespace {

// Categories count from 1 and the rows from 0, so category 3 reads row 2. There is no range check
// here; SetItem tests the category with valid before it gets this far.
const CategoryRow& rowOf(int category) { return kCategoryRows[category - 1]; }

float thumbY(int category, int item) { return rowOf(category).firstY - kThumbStep * static_cast<float>(item); }

// The none picture is shared by the four columns and shown at full size; the real items take the
// scale of their category's row.
float shownScale(int category, int item) { return item == 0 ? 1.0f : rowOf(category).itemScale; }

// Opacity doubles as the button's state: onTouchEnded accepts a button only at exactly 255, so the
// current one at 254 looks the same but cannot be chosen again.
constexpr uint8_t kUsable = 255, kCurrent = 254, kDimmed = 190;

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

} // namespace

Scene* Character_DressUp::createScene() { return createSceneWith<Character_DressUp>(); }

Sprite* Character_DressUp::thumbnail(int category, int item) const {
    if (!valid(category) || item < 0 || item >= kThumbnails) return nullptr;
    return thumbs_[category - 1][item];
}

bool Character_DressUp::setUpScene() {
    const Size win = Director::getInstance()->getWinSize();
    embedOverlay(20);

    sky_ = addPicture(kSky);
    categoryLock_ = BusyLock(sky_);

    // Two clouds chase each other right to left, a 32 s round.
    Sprite* clouds[2] = {addPicture(kClouds[0]), addPicture(kClouds[1])};
    const float y = win.height / 2 + kCloudY;
    // The waiting place lies one width of the first cloud right of the middle. In the first leg
    // cloud 0 leaves the middle while cloud 1 comes in, in the second they swap, and the move of
    // duration 0 puts the one that has left back on the right.
    const float waitX = win.width / 2 + clouds[0]->getContentSize().width;
    const Vec2 middle(win.width / 2, y), left(kCloudLeftX, y), waiting(waitX, y);
    clouds[0]->runAction(forever(Sequence::create(MoveTo::create(kCloudLeg, left), MoveTo::create(0, waiting),
                                                  MoveTo::create(kCloudLeg, middle))));
    clouds[1]->runAction(forever(Sequence::create(MoveTo::create(kCloudLeg, middle), MoveTo::create(kCloudLeg, left),
                                                  MoveTo::create(0, waiting))));

    audio().playEffect("DressedUp.mp3");
    addPictures(kMeadow);

    dino_ = mHelper::createAnimation("Dressup.json", "Dressup.atlas", 1);
    dino_->setPosition(Vec2(kDinosaurAt.x, kDinosaurAt.y));
    addChild(dino_, 0);
    dressingLock_ = BusyLock(dino_);

    char file[40];
    for (int c = 1; c <= kCategories; ++c) {
        for (int j = 0; j < kThumbnails; ++j) {
            if (j == 0) std::snprintf(file, sizeof file, "%s", kNonePicture);
            else std::snprintf(file, sizeof file, kThumbnailPicture, c, j);
            Sprite* t = addSprite(file, {kThumbNeverShownX, thumbY(c, j)});
            t->setScale(0);
            thumbs_[c - 1][j] = t;
        }
    }

    mHelper::printAllAnimation(dino_);
    Idel();
    mHelper::hideSlot(dino_, kBlazerSlot);

    // The category buttons stand on the left edge, 4 points apart.
    float buttonY = kFirstButtonY;
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* b = Sprite::create(kButtonPicture);
        addChild(b, 0);
        const Size size = b->getContentSize();
        b->setPosition(size.width / 2, buttonY);
        buttonY -= size.height + kButtonGap;
        std::snprintf(file, sizeof file, kIconPicture, k);
        Sprite* icon = addSprite(file, {size.width / 2, size.height / 2}, 0, b);
        icon->setTag(kIconTag);
        buttons_[k - 1] = b;
        icons_[k - 1] = icon;
    }

    // The cap column opens here without chooseCategory, so there is no tap sound and no lock;
    // category_, the dimmed icon and the button's opacity below must match what chooseCategory
    // leaves behind.
    category_ = kCap;
    icons_[0]->setOpacity(kDimmed);
    icons_[0]->setColor(Color3B::GRAY);
    for (int j = 0; j < kThumbnails; ++j)
        thumbs_[0][j]->runAction(Spawn::create(ScaleTo::create(kSlide, shownScale(kCap, j)),
                                               MoveTo::create(kSlide, Vec2(kThumbShownX, thumbY(kCap, j)))));

    // The hint hand pulses just below the first cap.
    hand_ = addSprite("Inidication_hand.png", {kThumbShownX, thumbY(kCap, 1) - 40}, 10);
    hand_->setVisible(false);
    hand_->runAction(Sequence::create(
        DelayTime::create(0.5), Show::create(),
        forever(Sequence::create(ScaleTo::create(0.15, 1, 0.9f), ScaleTo::create(0.15, 1, 1)))));

    // worn_ starts at 0 for each category, so the skeleton has to start bare: the numbered slots
    // are hidden here, the blazer's already above.
    for (int n = 1; n <= kLastItem; ++n)
        for (const char* format : kClothingSlots) mHelper::hideSlot(dino_, SlotList::name(format, n).c_str());
    buttons_[0]->setOpacity(kCurrent);
    return true;
}

void Character_DressUp::Idel() {
    IdleQueue::queue(dino_, kIdles, IdleQueue::oneInThree(), IdleQueue::Start::QueueBehind);
}

// --- touches -----------------------------------------------------------------

bool Character_DressUp::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    return true;
}

void Character_DressUp::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void Character_DressUp::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    if (touchCancelled()) return;
    // chooseCategory takes the lock for the slide, so one touch cannot choose two buttons. It also
    // changes category_, so the thumbnail test below then looks at the new column, still at scale
    // 0.
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* b = buttons_[k - 1];
        if (b->getBoundingBox().containsPoint(touchPoint_) && !categoryLock_.isBusy() && b->getOpacity() == kUsable)
            chooseCategory(k);
    }
    for (int j = 0; j < kThumbnails; ++j)
        if (thumbs_[category_ - 1][j]->getBoundingBox().containsPoint(touchPoint_)) tapThumbnail(j);
}

// Expects k from 1 to 4 and not the current category. The old column is put away while category_
// still names it. From category 1 to 3, thumbs_[0] shrinks and button 0 returns to 255, then
// button 2 drops to 254 and thumbs_[2] slides in.
void Character_DressUp::chooseCategory(int k) {
    hand_->stopAllActions();
    hand_->setVisible(false);
    audio().playEffect("Tap.mp3");
    categoryLock_.hold(kSlide);
    icons_[k - 1]->runAction(Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1, 1)));

    // The old column goes away at once; a slide or press still running on it
    // is stopped first, or it would bring the thumbnail back.
    for (int j = 0; j < kThumbnails; ++j) {
        Sprite* t = thumbs_[category_ - 1][j];
        t->stopAllActions();
        t->setScale(0);
        t->setPosition(kThumbPutAwayX, thumbY(category_, j));
    }
    icons_[category_ - 1]->setOpacity(kUsable);
    icons_[category_ - 1]->setColor(Color3B::WHITE);
    buttons_[category_ - 1]->setOpacity(kUsable);

    category_ = k;
    buttons_[k - 1]->setOpacity(kCurrent);
    icons_[k - 1]->setOpacity(kDimmed);
    icons_[k - 1]->setColor(Color3B::GRAY);
    for (int j = 0; j < kThumbnails; ++j)
        thumbs_[k - 1][j]->runAction(Spawn::create(MoveTo::create(kSlide, Vec2(kThumbShownX, thumbY(k, j))),
                                                   ScaleTo::create(kSlide, shownScale(k, j))));
}

void Character_DressUp::tapThumbnail(int item) {
    const int category = category_;
    const CategoryRow& row = rowOf(category);
    Sprite* t = thumbs_[category - 1][item];
    if (row.tapHidesHand) {
        hand_->stopAllActions();
        hand_->setVisible(false);
    }
    audio().playEffect("Tap.mp3");

    ParticleSystem* stars = ParticleSystem::create("star_tails.plist");
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(t->getPosition());
    addChild(stars, 10);
    // The flight takes 0.5 s and the dressing starts after 0.4 s, so the stars reach the body just
    // after the clothes change.
    stars->runAction(MoveTo::create(0.5, Vec2(row.bodySpot.x, row.bodySpot.y)));

    t->runAction(Sequence::create(ScaleTo::create(0.2, row.pressScale),
                                  ScaleTo::create(0.2, row.settleScale, row.settleScale)));
    // The dressing waits for the press but not on the thumbnail, whose
    // actions a change of category stops.
    runAction(Sequence::create(DelayTime::create(0.4), CallFunc::create([this, category, item] {
                                   SetItem(category, item);
                               })));
}

// --- dressing ------------------------------------------------------------------

void Character_DressUp::switchItem(int category, int item, bool show) {
    if (item < 1 || item > kLastItem) return;
    auto change = show ? &mHelper::showSlot : &mHelper::hideSlot;
    if (!show && category == kOutfit && item == kBlazerOutfit) change(dino_, kBlazerSlot);
    for (const char* format : rowOf(category).slots) {
        if (!format) break;
        change(dino_, SlotList::name(format, item).c_str());
    }
    if (show && category == kOutfit && item == kBlazerOutfit) change(dino_, kBlazerSlot);
}

void Character_DressUp::dress(int category) {
    // Within 1.33 s of a dressing the clothes still change, silently.
    if (dressingLock_.isBusy()) return;
    char voice[24];
    std::snprintf(voice, sizeof voice, "Dressup_%u.mp3", Random::next() % 3 + 1);
    audio().playEffect(voice);
    // The queued idles are cleared, or the dressing animation would stand behind those still
    // waiting. The new timer has the lock's length, so the idles return as the lock runs out.
    unschedule("Idel");
    dino_->clearTracks();
    dino_->addAnimation(0, rowOf(category).dressing, false);
    dressingLock_.hold(kDressing);
    scheduleOnce([this](double) { Idel(); }, kDressing, "Idel");
}

void Character_DressUp::sparkleOnBody(int category) {
    const scenery::Point spot = rowOf(category).bodySpot;
    CompletionBurst::play(this, "ToolCompleteParticle.plist", Vec2(spot.x, spot.y), 10, nullptr);
}

// The old item must be hidden before worn_ is overwritten, as worn_ is the record of what is on.
// With outfit 5 worn and item 2 tapped, outfit 5 and the blazer are hidden, worn_ becomes 2 and
// outfit 2 is shown. Taking an item off leaves its step done.
void Character_DressUp::SetItem(int category, int item) {
    if (!valid(category) || item < 0 || item > kLastItem) {
        log("SetItem: no item %d in category %d", item, category);
        return;
    }
    const bool sparkleFirst = rowOf(category).sparkleFirst;
    if (sparkleFirst) sparkleOnBody(category);
    switchItem(category, worn_[category - 1], false);
    worn_[category - 1] = item;
    dress(category);
    if (!sparkleFirst) sparkleOnBody(category);
    if (item == 0) return;  // taken off: no step, no check
    switchItem(category, item, true);
    steps_.done(category);
    Complete_Set();
}

void Character_DressUp::Complete_Set() { steps_.openWhenComplete(panel()); }
