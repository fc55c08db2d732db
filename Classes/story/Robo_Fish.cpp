/*
 * Runs a fishing pond in which a tap sends the robot after a swimming fish or a decoy, until
 * twenty fish fill the bar and the button to the feeding scene opens. Things to catch are found by
 * tag, counted up from 101, and carry what they are in their opacity: a fish its type, a decoy its
 * kind. onTouchBegan looks up the item and hands it to catchFish or catchDecoy; both call lunge
 * first and queue the robot's next animations after it, then hold the lock while ShowFish and
 * HideFish fill and empty the mouth. FishGenerat adds a fish every two seconds.
 */
#include "Robo_Fish.h"

#include <cstdio>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/FrameStrip.h"
#include "frame/HintHand.h"
#include "frame/IdleQueue.h"
#include "frame/PraiseVoice.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transitions/TransitionScene.h"
#include "story/Eat_Fish.h"
#include "story/StoryButton.h"

using namespace platform;
using namespace robofish;
using platform::skeleton::SkeletonAnimation;

namespace {

// The background's opacity carries the scene's state: 255 while fishing, 254 once the bar is full,
// a change the eye does not notice.
constexpr uint8_t kFishing = 255;
constexpr uint8_t kFull = 254;
constexpr double kSwim = 12;
constexpr float kOffLeft = -300;
constexpr float kOffRight = 1200;
constexpr double kToFeeding = 0.3;
// The mouth slot of a caught fish: its type + 40.
constexpr int kMouthSlot = 40;

std::string numbered(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

// Swims to the far side, then leaves the pond for good.
Sequence* swimOff(float toX, float y, double after = 0) {
    return Sequence::create(DelayTime::create(after), MoveTo::create(kSwim, Vec2(toX, y)), RemoveSelf::create());
}

} // namespace

Scene* Robo_Fish::createScene() { return createSceneWith<Robo_Fish>(); }

Robo_Fish::~Robo_Fish() = default;

bool Robo_Fish::setUpScene() {
    const Size win = Director::getInstance()->getWinSize();
    embedOverlay(20);
    audio().playEffect("Cleani_6.mp3");
    // The six decoys take the tags 101 to 106, so the first fish gets 107. The test against
    // kFirstFishTag holds only while the decoys are made before the fish.
    nextTag_ = kFirstTag;

    background_ = addFullScreenSprite("Robo_Fish_back.png");
    lock_ = BusyLock(background_);
    water_ = addFullScreenSprite("Robo_Fish_water.png");

    barBack_ = addPicture({.file = "Fish_Prog_back.png", .x = scenery::at(60), .y = scenery::mid(), .stretch = true,
                           .z = 20});
    bar_ = ProgressTimer::create(Sprite::create("Fish_Prog_Front.png"));
    bar_->setType(ProgressTimer::Type::BAR);
    // Changing in y alone, with the midpoint at the lower edge, makes the bar fill upward. The
    // climbing fish starts at the bar's bottom to go with it.
    bar_->setBarChangeRate(Vec2(0, 1));
    bar_->setMidpoint(Vec2(0.5f, 0));
    bar_->setPosition(60, win.height / 2);
    addChild(bar_, 20);
    bar_->setPercentage(0);
    climber_ = addPicture({.file = "Fish_Prog_fish.png", .x = scenery::at(60),
                           .y = scenery::mid(-barBack_->getContentSize().height / 2), .stretch = true, .z = 20});

    surface_ = addSprite("Fish_water_up.png", {win.width / 2, win.height / 2}, 2);
    for (Sprite*& ripple : ripples_) {
        ripple = addSprite("Fish_tap_1.png", {0, 0}, 0, surface_);
        ripple->setVisible(false);
    }

    for (const Decoy& d : kDecoys) {
        Sprite* decoy = Sprite::create(d.file);
        decoy->setTag(nextTag_++);
        decoy->setOpacity(d.kind);
        addChild(decoy, 2);
    }
    for (int i = 0; i < 6; ++i) item(kFirstTag + i)->setPosition(kDecoys[i].at.x, kDecoys[i].at.y);

    robot_ = mHelper::createAnimation("Spinosaurus_robot.json", "Spinosaurus_robot.atlas", 1);
    robot_->setPosition(kHome.x, kHome.y);
    robot_->setScale(0.33f);
    addChild(robot_, 3);
    mHelper::printAllAnimation(robot_);
    // The robot is partly see-through.
    for (const char* slot : {"5", "10", "35", "40", "4", "9", "34", "39", "26", "27", "28", "29", "30"})
        mHelper::SetOpacityItem(robot_, slot, 0.65f);
    for (const char* slot : {"Back_leg_up_palm", "Back_leg_down_palm", "Front_leg_down_palm", "Front_leg_up_palm"})
        mHelper::SetOpacityItem(robot_, slot, 0.5f);
    // Slots 41 to 50 are hidden so that the mouth starts empty; catching a fish of type 3 later
    // shows slot 43.
    for (int t = 1; t <= kFishTypes; ++t) mHelper::hideSlot(robot_, std::to_string(t + kMouthSlot).c_str());
    mHelper::hideSlot(robot_, "Grass");
    mHelper::hideSlot(robot_, "Shell");
    IdleQueue::queue(robot_, 300, IdleQueue::everyThird(), IdleQueue::Start::QueueBehind);

    for (int i = 1; i <= 3; ++i) {
        const int type = static_cast<int>(Random::next() % kFishTypes) + 1;
        Sprite* fish = makeFish(type, 0, 220);
        const bool odd = (Random::next() & 1u) != 0;
        const float r1 = Random::unitFloat();
        const float r2 = Random::unitFloat();
        // Scale 0.75 goes with the swim to the left and -0.75 mirrors the fish for the swim to the
        // right, so the sign here and the target passed to swimOff must change together.
        if (odd) {
            fish->setScale(0.75f, 0.75f);
            fish->setPosition(650 + 400 * r1, 40 + 270 * r2);
        } else {
            fish->setScale(-0.75f, 0.75f);
            fish->setPosition(400 * r1, 40 + 270 * r2);
        }
        if (i == 1) continue;  // the first fish waits under the hand
        const double wait = 0.2 + 0.4 * Random::unitInclusive();
        fish->runAction(swimOff(odd ? kOffLeft : kOffRight, fish->getPositionY(), wait));
    }

    const Vec2 first = item(kFirstFishTag)->getPosition();
    hand_ = addSprite(HintHand::kPicture, {first.x + 30, first.y - 40}, 18);
    hand_->setVisible(false);
    hand_->runAction(Sequence::create(
        DelayTime::create(0.2), Show::create(),
        forever(Sequence::create(ScaleTo::create(0.15, 1.0f, 0.9f), ScaleTo::create(0.15, 1.0f, 1.0f)))));

    // What a new fish and a catch show is loaded now, not while the child plays.
    for (int t = 1; t <= kFishTypes; ++t) {
        TextureCache::instance().addImage(numbered("Dummy_Fish_%d.png", t));
        mHelper::createAnimation(numbered("Fish_%d.json", t), numbered("Fish_%d.atlas", t), 1);
    }
    for (int i = 1; i <= 5; ++i) {
        TextureCache::instance().addImage(numbered("Fish_tap_%d.png", i));
        if (i <= 4) TextureCache::instance().addImage(numbered("Water_Splash_Animation_%d.png", i));
    }
    schedule([this](double) { FishGenerat(); }, "FishGenerat", 2.0, kRepeatForever, 0);
    next_ = StoryButton::add(this, "Next_View.png", 85, 10);
    return true;
}

Sprite* Robo_Fish::makeFish(int type, int z, uint8_t skeletonOpacity) {
    Sprite* carrier = Sprite::create(numbered("Dummy_Fish_%d.png", type));
    carrier->setTag(nextTag_++);
    // The type, 1 to 10, is stored as the carrier's opacity, which also leaves its picture hardly
    // visible: the carrier is the touch box, the skeleton on it the fish one sees. catchFish reads
    // the type back, so the carrier must not be faded.
    carrier->setOpacity(static_cast<uint8_t>(type));
    addChild(carrier, z);
    const scenery::Point off = kFishOffsets[type - 1];
    SkeletonAnimation* fish =
        mHelper::createAnimation(numbered("Fish_%d.json", type), numbered("Fish_%d.atlas", type), 1);
    fish->setPosition(carrier->getContentSize().width / 2 - off.x, off.y);
    fish->setAnimation(0, "Tap", true);
    fish->setOpacity(skeletonOpacity);
    carrier->addChild(fish);
    return carrier;
}

void Robo_Fish::FishGenerat() {
    const int type = static_cast<int>(Random::next() % kFishTypes) + 1;
    Sprite* fish = makeFish(type, 1, 255);
    const bool odd = (Random::next() & 1u) != 0;
    const float r1 = Random::unitFloat();
    const float r2 = Random::unitFloat();
    if (odd) {
        fish->setScale(0.75f, 0.75f);
        fish->setPosition(1250 - 50 * r1, 140 + 100 * r2);
    } else {
        fish->setScale(-0.75f, 0.75f);
        fish->setPosition(-300 + 100 * r1, 140 + 100 * r2);
    }
    fish->runAction(swimOff(odd ? kOffLeft : kOffRight, fish->getPositionY()));

    // The bound is drawn anew before each pass. It is at most 3, so k stops at 2 and ripples_
    // needs three entries; with even draws the first pass comes 3 times in 4, the second 3 in 8
    // and the third 3 in 32.
    for (uint32_t k = 0; k < (Random::next() & 3u); ++k) {
        Sprite* ripple = ripples_[k];
        if (ripple->getNumberOfRunningActions() > 0) continue;
        const float a = Random::unitFloat();
        const float b = Random::unitFloat();
        ripple->setPosition(120 + 960 * a, 120 + 340 * b);
        ripple->runAction(Sequence::create(Show::create(), FrameStrip::once("Fish_tap_%d.png", 1, 5, 0.2), Hide::create()));
    }
}

Sprite* Robo_Fish::item(int tag) const { return dynamic_cast<Sprite*>(getChildByTag(tag)); }

bool Robo_Fish::isFull() const { return background_->getOpacity() != kFishing; }

Sprite* Robo_Fish::itemAt(const Vec2& at) const {
    if (lock_.isBusy()) return nullptr;
    // Goes from the newest tag down, so where items overlap the latest fish wins and decoys come
    // last. nextTag_ itself is not given out yet, and tags of fish that have left find nothing;
    // both are skipped as null.
    for (int tag = nextTag_; tag >= kFirstTag; --tag) {
        Sprite* s = item(tag);
        if (s && s->getBoundingBox().containsPoint(at) && s->isVisible()) return s;
    }
    return nullptr;
}

bool Robo_Fish::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (!isFull()) {
        Sprite* found = itemAt(touchPoint_);
        if (!found) return true;
        const Vec2 at = found->getPosition();
        audio().playEffect("Water_2.mp3");
        HintHand::stop(hand_);
        if (found->getTag() >= kFirstFishTag) catchFish(found);
        else catchDecoy(found);
        splashAt(at);
        return true;
    }
    if (next_->getBoundingBox().containsPoint(touchPoint_) && next_->getOpacity() == 255) {
        StoryButton::press(next_, false);
        // Lowering the opacity below 255 makes the test above refuse another tap while the 0.3 s
        // fade runs.
        next_->setOpacity(254);
        Director::getInstance()->replaceScene(
            TransitionFade::create(kToFeeding, Eat_Fish::createScene(), Color3B::WHITE));
    }
    return true;
}

void Robo_Fish::catchFish(Sprite* fish) {
    const int type = fish->getOpacity();
    fish->stopAllActions();
    fish->runAction(Sequence::create(DelayTime::create(0.2), Hide::create(), RemoveSelf::create()));
    PraiseVoice::maybe(PraiseVoice::half);
    // Reads the bar's present value, so the 0.1 s fill of the last catch has to be over; the 1 s
    // lock at the end sees to that. At 5 per fish the twentieth reaches 100, and from then on
    // touches go to the button instead of the pond.
    const float p = bar_->getPercentage() + kFillPerFish;
    bar_->runAction(ProgressTo::create(0.1, p));
    climber_->runAction(MoveBy::create(0.1, Vec2(0, 22)));
    if (p >= 100) {
        background_->setOpacity(kFull);
        StoryButton::pulseIn(next_, 0.1);
        CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 10);
    }
    lunge(touchPoint_, true);
    robot_->addAnimation(0, "Idle_EB", true);
    const int slot = type + kMouthSlot;
    // The fish vanishes from the water at 0.2 s, just as its slot shows in the mouth, and the
    // mouth empties at 1 s, right after the robot's return at 0.98 s. The slot is captured by
    // value because the fish is gone by then.
    lock_.hold(Sequence::create(DelayTime::create(0.2), CallFunc::create([this, slot] { ShowFish(slot); }),
                                DelayTime::create(0.8), CallFunc::create([this, slot] { HideFish(slot); })));
}

void Robo_Fish::catchDecoy(Sprite* decoy) {
    lunge(touchPoint_, false);
    lock_.hold(Sequence::create(DelayTime::create(2), SoundAction::create("Dino_Wing.mp3", 1.5)));
    robot_->addAnimation(0, "Catch_fish_after_ignore", false);
    robot_->addAnimation(0, "Idle_EB", true);

    // Read now, because the actions below overwrite the opacity with 255 and then 190.
    const int kind = decoy->getOpacity();
    decoy->stopAllActions();
    decoy->runAction(Sequence::create(DelayTime::create(0.2), Hide::create()));
    reorderChild(decoy, 30);
    // Thrown back once, it spins and vanishes.
    decoy->runAction(Sequence::create(
        DelayTime::create(2.1), Place::create(Vec2(380.21f, 588.33f)),
        CallFunc::create([decoy] { decoy->setOpacity(255); }), Show::create(),
        EaseOut::create(JumpTo::create(0.6, Vec2(280, 264), 280, 1), 0.3)));
    decoy->runAction(Sequence::create(DelayTime::create(2.1), RotateBy::create(0.65, 360),
                                      CallFunc::create([decoy] { decoy->setOpacity(190); }),
                                      ScaleTo::create(0.3, 0.0f)));
    // HideFish comes at 0.2 + 1.9 = 2.1 s, the moment the decoy reappears in the air. Its spin and
    // shrinking end at 2.1 + 0.65 + 0.3 = 3.05 s, inside the 3.5 s the other hold keeps touches
    // out.
    lock_.hold(Sequence::create(DelayTime::create(0.2), CallFunc::create([this, kind] { ShowFish(kind); }),
                                DelayTime::create(1.9), CallFunc::create([this, kind] { HideFish(kind); })));
}

void Robo_Fish::lunge(const Vec2& at, bool forFish) {
    robot_->clearTracks();
    const Catch& c = catchFor(at.x);
    robot_->setAnimation(0, c.animation, false);
    // catchFor returns a reference into kCatches, so comparing addresses tells the last band,
    // whose log text has a number to fill in.
    if (&c == &kCatches[3]) log("Catch_fish...%f", static_cast<double>(kHome.x - at.x));
    else log("%s", c.log);

    // A fish tapped at (700, 200) falls in the first band and brings the robot to (660, 280); a
    // decoy there moves it to x 690 at its own height. The robot jumps there at once and is put
    // back home after kBackAfter.
    Vec2 to;
    if (forFish) {
        to = at + Vec2(c.fish.x, c.fish.y);
    } else if (c.decoy == DecoyReach::AlongX) {
        to = Vec2(at.x + c.decoyOffset.x, robot_->getPositionY());
    } else if (c.decoy == DecoyReach::Offset) {
        to = at + Vec2(c.decoyOffset.x, c.decoyOffset.y);
    } else {
        return;  // it grabs from where it stands
    }
    robot_->setPosition(to);
    robot_->runAction(Sequence::create(DelayTime::create(kBackAfter), Place::create(Vec2(kHome.x, kHome.y))));
}

void Robo_Fish::splashAt(const Vec2& at) {
    Sprite* splash = addSprite("Water_Splash_Animation_1.png", {at.x, at.y + 30}, 3);
    splash->runAction(Sequence::create(FrameStrip::once("Water_Splash_Animation_%d.png", 1, 4, 0.1),
                                       FadeTo::create(0.2, 0), RemoveSelf::create()));
    Sprite* ripple = addSprite("Fish_tap_1.png", at, 3);
    ripple->runAction(
        Sequence::create(FrameStrip::once("Fish_tap_%d.png", 1, 5, 0.1), FadeTo::create(0.2, 0), RemoveSelf::create()));
}

void Robo_Fish::ShowFish(int n) {
    log("Fish....%d", n);
    // Fish arrive as 41 to 50 and decoys as 140 or 145, so one number can name either kind of
    // slot. HideFish must map it the same way, or the mouth would stay full.
    const std::string slot = n == kGrass ? "Grass" : n == kShell ? "Shell" : std::to_string(n);
    mHelper::showSlot(robot_, slot.c_str());
}

void Robo_Fish::HideFish(int n) {
    log("Fish....%d", n);
    const std::string slot = n == kGrass ? "Grass" : n == kShell ? "Shell" : std::to_string(n);
    mHelper::hideSlot(robot_, slot.c_str());
}

void Robo_Fish::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void Robo_Fish::onTouchEnded(Touch* touch, Event*) {
    // Catching happens when the finger goes down; moves and the release just record the point.
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
}
