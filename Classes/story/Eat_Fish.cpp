/*
 * Runs a drag-and-drop feeding game in which fish are carried from a table to a dinosaur's mouth.
 * The touch handlers share dragged_, the number of the fish in the hand, with 0 for none: a touch
 * picks a fish up, moving carries it, and coming near the mouth hands it to eat() without waiting
 * for the finger to lift. eat() starts the animations and sounds and leaves HideFish() to run when
 * the swallow is over, where the count is checked and the game finished.
 */
#include "Eat_Fish.h"

#include <cstdio>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/HintHand.h"
#include "frame/IdleQueue.h"
#include "frame/Setting_panel.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "story/StoryDinosaur.h"

using namespace platform;

namespace {

const Vec2 kMouth{289.5f, 422.5f};
const Vec2 kEatenAway{-500, -5000};
const Vec2 kHandOffset{20, -30};
constexpr float kMouthReach = 60;
constexpr int kKinds = 10;
constexpr int kDragZ = 20;
constexpr double kSwallow = 2.87;

std::string numbered(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Fish n of the table (1 to 8 the back row, 9 to 16 the front row).
Vec2 placeOf(int n) {
    // Fish 10 gives column 1, so it lies at (245, 132), right below fish 2 at (245, 180).
    const int c = (n - 1) % 8;
    return Vec2(140 + 105 * c, n <= 8 ? 180 : 132);
}

} // namespace

Scene* Eat_Fish::createScene() { return createSceneWith<Eat_Fish>(); }

Eat_Fish::~Eat_Fish() = default;

bool Eat_Fish::setUpScene() {
    const Size win = Director::getInstance()->getWinSize();
    embedOverlay(20);
    audio().playEffect("Cleani_7.mp3");
    background_ = addFullScreenSprite("DinoClean_Fish_bg.jpg");
    lock_ = BusyLock(background_);

    dino_ = StoryDinosaur::create({512, 145});
    addChild(dino_);
    mHelper::printAllAnimation(dino_);
    // The dirt of the story's first scene is gone.
    SlotList().add({"Fish_Dino_Shadow", "Fish_Dino_Shadow2"}).hideOn(dino_);
    StoryDinosaur::dirtSlots().hideOn(dino_);

    mouth_ = Probe::add(this, kMouth);
    table_ = addSprite("Eat_Fish_Table.png", {win.width / 2, win.height / 2});
    for (int n = 1; n <= kFish; ++n) {
        const int kind = static_cast<int>(Random::next() % kKinds) + 1;
        fish_[n] = addSprite(numbered("Dead_Fish_%d.png", kind), placeOf(n));
        // The tag keeps the kind, which eat() needs to find the matching slot on the dinosaur;
        // several fish may share one.
        fish_[n]->setTag(kind);
    }
    IdleQueue::queue(
        dino_, 200,
        [](int) {
            // Values 1 and 3 out of 0 to 4 pick Idle_EB, two chances in five.
            const uint32_t r = Random::next() % 5;
            return (r == 1 || r == 3) ? "Idle_EB" : "Idle";
        },
        IdleQueue::Start::QueueBehind);

    hand_ = addSprite(HintHand::kPicture, Vec2(), 18);
    hand_->setVisible(false);
    // Fish 5 lies at (560, 180), so with the offset the way shown starts at (580, 150).
    hand_->runAction(Sequence::create(
        DelayTime::create(3.5),
        HintHand::showWay(fish_[5]->getPosition() + kHandOffset, mouth_.position() + kHandOffset, 1, 0.2)));
    return true;
}

bool Eat_Fish::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (lock_.isBusy()) return true;
    // Later fish are drawn over earlier ones, so counting down gives an overlapped spot to the
    // fish on top.
    for (int n = kFish; n >= 1; --n) {
        if (!fish_[n]->getBoundingBox().containsPoint(touchPoint_)) continue;
        HintHand::stop(hand_);
        audio().playEffect("Tap.mp3");
        reorderChild(fish_[n], kDragZ);
        // onTouchEnded() puts a fish that was not eaten back here.
        start_ = fish_[n]->getPosition();
        dragged_ = n;
        break;
    }
    return true;
}

void Eat_Fish::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // Only a fish in the hand can be eaten.
    if (dragged_ == 0) return;
    fish_[dragged_]->setPosition(touchPoint_);
    if (mouth_.isWithin(touchPoint_, kMouthReach)) eat(dragged_);
}

void Eat_Fish::eat(int n) {
    Sprite* fish = fish_[n];
    const int kind = fish->getTag();
    // The sprite stays in the scene, parked far off the table, so its entry in fish_ remains
    // usable.
    fish->setPosition(kEatenAway);
    mHelper::showSlot(dino_, numbered("%d", kind).c_str());
    dino_->clearTracks();
    dino_->addAnimation(0, "Eat", false);
    dino_->addAnimation(0, "Happy", false);
    ++eaten_;
    IdleQueue::queue(dino_, 200, IdleQueue::coin("Idle", "Idle_EB"), IdleQueue::Start::QueueBehind);
    lock_.hold(Sequence::create(SoundAction::create("Fish_eat2.mp3", 0.79), DelayTime::create(0.4),
                                SoundAction::create("Fish_Eat_Jump.mp3", 1), SoundAction::create("Fish_eat.mp3", 0.79),
                                SoundAction::create("Fish_Dino.mp3", 1)));
    lock_.holdThen(kSwallow, [this, kind] { HideFish(kind); });
    // Empties the hand while the finger is still down, so that the rest of this touch neither
    // moves the fish nor sends it back to the table.
    dragged_ = 0;
}

void Eat_Fish::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    if (dragged_ == 0) return;
    reorderChild(fish_[dragged_], 0);
    fish_[dragged_]->setPosition(start_);
    dragged_ = 0;
}

void Eat_Fish::HideFish(int kind) {
    mHelper::hideSlot(dino_, numbered("%d", kind).c_str());
    // The count rose at the bite, but the ending waits for the last swallow.
    if (eaten_ != kFish) return;
    eaten_ = 0;
    lock_.hold(1.5);
    CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 10);
    if (panel()) panel()->OpenSettingPanel();
}
