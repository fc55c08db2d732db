/*
 * Runs a scene in which a dinosaur walks in and is fed, given a ball or tickled with things picked
 * from a panel along the bottom edge. A touch hides the picked thumbnail and puts a copy under the
 * finger, and currentItem_ remembers which one until the release. Letting go of food or the ball
 * starts a timed move that ends in SetEat, which plays the reaction, records the step and brings
 * the thumbnail back; the feather works while it is still being dragged. The lock on the meadow
 * keeps new picks out while this goes on. foodSpot_, facingRight_ and the mouth probe carry the
 * dinosaur's situation from one drop to the next, so they have to change together with it.
 */
#include "Care_View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/IdleQueue.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"
#include "platform/transitions/TransitionScene.h"
#include "story/Diamond_Collect.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

// Where each thumbnail waits below the bottom edge before the panel slides
// up 200 points; by item number (the panel shows them 1, 2, 5, 3, 4).
constexpr Vec2 kThumbStarts[5] = {
    {210, -145},  // meat
    {360, -140},  // vegetables
    {695, -135},  // ball
    {835, -135},  // feather
    {530, -135},  // diamond game
};

using scenery::at;
using scenery::mid;
using scenery::PictureRow;

constexpr PictureRow kSky = {.file = "Care_Sky.png", .x = mid(), .y = {1, 0, 0}, .anchor = {0.5f, 1}, .stretch = true};
constexpr PictureRow kBehindTheMeadow[] = {
    {.file = "Care_Tree2.png", .x = at(154.5f), .y = at(467.5f), .scale = {0.9f, 0.9f}, .stretch = true},
    {.file = "Care_Mountain.png", .x = at(366.5f), .y = at(424.5f), .stretch = true},
    {.file = "Care_volcano.png", .x = at(617.5f), .y = at(488.5f), .stretch = true},
    {.file = "Care_Tree2.png", .x = at(729.5f), .y = at(456.5f), .scale = {0.9f, 0.9f}, .stretch = true},
};
// The meadow is the scene's busy lock.
constexpr PictureRow kMeadow = {.file = "Care_bg.png", .x = mid(), .y = at(0), .anchor = {0.5f, 0}, .stretch = true};
constexpr PictureRow kOnTheMeadow[] = {
    {.file = "Care_Tree_1.png", .x = at(91.5f), .y = at(377), .anchor = {0.5f, 0}, .stretch = true},
    {.file = "Car_Stone.png", .x = at(122.5f), .y = at(385.5f), .stretch = true},
    {.file = "Car_Stone.png", .x = at(950), .y = at(256.5f), .stretch = true},
};
// The dinosaur walks in behind it.
constexpr PictureRow kFrontTree = {
    .file = "Care_Tree_1.png", .x = at(1069.5f), .y = at(182), .anchor = {0.5f, 0}, .stretch = true, .z = 4};
// Below the bottom edge until it slides up.
constexpr PictureRow kPanel = {
    .file = "Care_Panel.png", .x = mid(), .y = at(-180), .anchor = {0.5f, 0}, .stretch = true};

constexpr Vec2 kGrass[7] = {{789, 295.5f}, {915, 241.5f}, {502, 155},  {121.5f, 236.5f},
                            {226, 339},    {28, 381},     {984, 189}};

constexpr Vec2 kDinoStart{1300, 204.5f};
// Used twice: the walk-in ends here, and it is the first foodSpot_ that a drop is compared with.
constexpr Vec2 kFoodStart{572, 204.5f};
// Equals kFoodStart.x - kMouthReach (572 - 245 = 327), the mouth of a dinosaur facing left; change
// the three together.
constexpr Vec2 kMouthStart{327, 321.5f};
// Idle copies stay visible and are merely moved here, out of the picture, so a pick needs to set
// nothing but their position.
constexpr Vec2 kParked{-500, -500};
constexpr float kDinoScale = 0.8f;
constexpr float kMouthReach = 245;  // from the dinosaur's x to its mouth
constexpr float kMouthY = 321.5f;
constexpr float kGroundY = 245;    // where dropped food lies
// A drop at x = 50 is moved to 137 and one at 1000 to 840, so that the dinosaur can get to it.
constexpr float kDropMinX = 137, kDropMaxX = 840;
// 0.008 s per point: 100 points take 0.8 s.
constexpr double kWalkPerPoint = 0.4 / 50;    // s per point of walk
// 0.00125 s per point: 400 points take 0.5 s.
constexpr double kBallPerPoint = 0.1 / 80;    // s per point of flight
constexpr double kTickle = 3.33;              // one rubbed tickle
// Two opacities the eye can't tell apart, used as a flag. On the feather's copy, 254 means that a
// tickle has run in this drag; on its thumbnail, that the spoken line has been played.
constexpr uint8_t kUsable = 255, kUsed = 254;

// 17 to 20 s, one single-precision draw.
double cloudLeg() { return 17.0 + 3.0 * static_cast<double>(Random::unitFloat()); }
float cloudHeight() { return 500.0f + 300.0f * Random::unitFloat(); }

// Gives a Repeat, which the third cloud nests in a Sequence behind its delay.
Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

// One wiggle of the feather: 0.4 s of skewing left and right.
Sequence* wiggle() {
    // Ends at skew 0, so repeated wiggles join without a jump.
    return Sequence::create(SkewTo::create(0.1, -10, 0), SkewTo::create(0.1, 0, 0), SkewTo::create(0.1, 10, 0),
                            SkewTo::create(0.1, 0, 0));
}

} // namespace

Scene* Care_View::createScene() { return createSceneWith<Care_View>(); }

Care_View::~Care_View() = default;

// Builds the scene from back to front, since pictures of equal z are drawn in the order they are
// added. The timings hang together: the walk takes 5 s, the panel is up at 4.6 s and SetDinosaur
// runs at 5 s.
bool Care_View::setUpScene() {
    Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    embedOverlay(20);

    // Sky and its glitter.
    sky_ = addPicture(kSky);
    ParticleSystem* glitter = ParticleSystem::create("Sky_Glitter.plist");
    glitter->setPosition(W / 2, H / 2);
    addChild(glitter);

    // Three clouds drifting across and back for ever; their times are drawn
    // once. Each waits where its first leg starts, off the sky's edges.
    {
        Sprite* c1 = addSprite("Care_Cloud_1.png", {-200, 680});
        double a = cloudLeg(), b = cloudLeg();
        c1->runAction(forever(Sequence::create(Place::create(Vec2(-200, 680)), MoveTo::create(a, Vec2(1250, 680)),
                                               MoveTo::create(b, Vec2(-200, 680)))));

        // Each leg has its own height, so this cloud drifts on a slant. The jump from y3 back to
        // y1 at each repeat happens at x = 1300, out of sight.
        float y1 = cloudHeight();
        Sprite* c2 = addSprite("Care_Cloud_2.png", {1300, y1});
        double d1 = cloudLeg();
        float y2 = cloudHeight();
        double d2 = cloudLeg();
        float y3 = cloudHeight();
        c2->runAction(forever(Sequence::create(Place::create(Vec2(1300, y1)), MoveTo::create(d1, Vec2(-220, y2)),
                                               MoveTo::create(d2, Vec2(1300, y3)))));

        Sprite* c3 = addSprite("Care_Cloud_1.png", {1300, 570});
        // 2.5 to 4 s, so that the third cloud doesn't set off together with the second.
        double wait = 2.5 + 1.5 * Random::unitInclusive();
        double e1 = cloudLeg(), e2 = cloudLeg();
        c3->runAction(Sequence::create(
            DelayTime::create(wait),
            forever(Sequence::create(Place::create(Vec2(1300, 570)), MoveTo::create(e1, Vec2(-200, 550)),
                                     MoveTo::create(e2, Vec2(1300, 550))))));
    }

    addPictures(kBehindTheMeadow);
    background_ = addPicture(kMeadow);
    // Needs background_, so it comes after the meadow is added. An action run on the meadow for
    // decoration would make the scene look busy and block picking.
    lock_ = BusyLock(background_);
    addPictures(kOnTheMeadow);
    frontTree_ = addPicture(kFrontTree);

    // Grass tufts swaying for ever, each its own size and direction.
    for (size_t i = 0; i < 7; ++i) {
        // Between 0.55 and 0.70 of the picture's size.
        float scale = static_cast<float>(0.55 + 0.1499999999999999 * Random::unitInclusive());
        // The last tuft stands at z 5, in front of the near tree; the others stay at 0.
        Sprite* grass = addSprite("Care_Bg_Grass.png", kGrass[i], i == 6 ? 5 : 0);
        grass->setScale(scale);
        // The pivot is almost at the bottom edge, so the tuft sways about its root.
        grass->setAnchorPoint(Vec2(0.5f, 0.05f));
        // One draw in three starts the other way. The four turns add up to zero, so the tuft never
        // creeps away from upright however long it sways.
        float s = (Random::next() % 3 == 0) ? -5.0f : 5.0f;
        grass->runAction(forever(Sequence::create(RotateBy::create(0.2, s), RotateBy::create(0.2, -s),
                                                  RotateBy::create(0.2, -s), RotateBy::create(0.2, s))));
    }
    debugCounter_ = 1;

    // The hatchling walks in from the right.
    dino_ = mHelper::createAnimation("Care_View.json", "Care_View.atlas", 1);
    dino_->setPosition(kDinoStart);
    dino_->setScale(kDinoScale);
    addChild(dino_);
    foodSpot_ = kFoodStart;
    // These clips don't loop; Idle() clears whatever is left of them when the move ends.
    for (const char* walk : {"Walk", "Walk_EB", "Walk", "Walk_EB", "Walk"}) dino_->addAnimation(0, walk, false);
    dino_->runAction(Sequence::create(MoveTo::create(5, kFoodStart), CallFunc::create([this] { Idle(); })));
    // Runs beside the move: 3 s and 2 s of steps fill the 5 s walk.
    dino_->runAction(
        Sequence::create(SoundAction::create("Dino_Walk2.mp3", 3), SoundAction::create("Dino_Walk2.mp3", 2)));
    mHelper::printAllAnimation(dino_);

    carePanel_ = addPicture(kPanel);

    char file[40];
    for (int k = 1; k <= 5; ++k) {
        std::snprintf(file, sizeof file, "Care_Thumb_%d.png", k);
        thumbs_[k - 1] = addSprite(file, kThumbStarts[k - 1]);
        // The fifth item opens another scene and is not dragged, so it has no copy; copies_ must
        // not be indexed with it.
        if (k > 4) continue;
        std::snprintf(file, sizeof file, "Care_Use_%d.png", k);
        // z 5 keeps a dragged copy in front of the dinosaur and the near tree.
        copies_[k - 1] = addSprite(file, kParked, 5);
        copies_[k - 1]->setScale(0.82f);
    }
    // The finger holds the feather near its right end, with the rest of it reaching out to the
    // left.
    copies_[kFeather - 1]->setAnchorPoint(Vec2(0.9f, 0.25f));

    hint_ = ParticleSystem::create("PutHint.plist");
    hint_->setVisible(false);
    hint_->setPosition(161, 230);
    hint_->setPositionType(ParticleSystem::PositionType::GROUPED);
    addChild(hint_);

    // The panel slides up under the walk-in's last steps.
    carePanel_->runAction(Sequence::create(DelayTime::create(4.2), MoveTo::create(0.4, Vec2(W / 2, 0))));
    // Meat, for example, goes from y = -145 to 55. These final positions are also where the meat
    // and feather copies fly back to.
    for (Sprite* t : thumbs_)
        t->runAction(Sequence::create(DelayTime::create(4.2), MoveBy::create(0.4, Vec2(0, 200))));
    // Run on the sky, so the voice neither makes the meadow busy nor counts among the dinosaur's
    // running actions, which tickleMove looks at.
    sky_->runAction(Sequence::create(DelayTime::create(4), SoundAction::create("caring.mp3", 2.04)));

    fingerProbe_ = Probe::add(this);
    mouthProbe_ = Probe::add(this, kMouthStart);

    scheduleOnce([this](double) { SetDinosaur(); }, 5, "SetDinosaur");
    return true;
}

// Due when the walk-in ends. Until then the near tree, at z 4, covers the passing dinosaur; with
// both at 1 the dinosaur, added later, is in front, yet still behind the copies at 5.
void Care_View::SetDinosaur() {
    log("SetDinosaur.................");
    frontTree_->setLocalZOrder(1);
    dino_->setLocalZOrder(1);
}

void Care_View::Idle() { IdleQueue::queue(dino_, 200, IdleQueue::everyThird(), IdleQueue::Start::ClearFirst); }

// The timer goes by the name "Idle", which is how unscheduleIdle finds it. A timer left over from
// an earlier action would clear the tracks in the middle of the next reaction.
void Care_View::scheduleIdle(double delay) { scheduleOnce([this](double) { Idle(); }, delay, "Idle"); }

void Care_View::unscheduleIdle() { unschedule("Idle"); }

// Reads the dinosaur's x and facingRight_, so call it after either has changed. At x = 572 the
// mouth is at 327 facing left and at 817 facing right. dropFood measures its walk from this probe.
void Care_View::placeMouthProbe() {
    float x = dino_->getPositionX() + (facingRight_ ? kMouthReach : -kMouthReach);
    mouthProbe_.placeAt({x, kMouthY});
}

// --- touches -----------------------------------------------------------------

bool Care_View::onTouchBegan(Touch* touch, Event*) {
    // Every path returns true, so moves and the release arrive even when nothing was picked;
    // currentItem_ is what tells them apart.
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (lock_.isBusy()) return true;
    int picked = kNone;
    // Where thumbnails overlap, the lowest item number wins.
    for (int k = 1; k <= 5 && picked == kNone; ++k) {
        // A thumbnail that has not come back from its item's action is not there to pick.
        Sprite* t = thumbs_[k - 1];
        if (t->isVisible() && t->getBoundingBox().containsPoint(touchPoint_)) picked = k;
    }
    if (picked == kNone) return true;

    audio().playEffect("Tap.mp3");
    if (picked <= kFeather) {
        thumbs_[picked - 1]->setVisible(false);
        currentItem_ = picked;
        copies_[picked - 1]->setPosition(touchPoint_);
        return true;
    }
    // The diamond train: this scene stands still under it until it pops, so
    // the check after 1.3 s sees what the train stored.
    audio().playEffect("collectdiamonds.mp3");
    Director::getInstance()->pushScene(TransitionFade::create(1, Diamond_Collect::createScene()));
    // The hold also keeps a second tap from pushing the train again during the 1 s fade.
    lock_.holdThen(1.3, [this] { Complete_Set(); });
    return true;
}

// The lock is not asked here: a running tickle holds it itself while the finger is still dragging
// the feather.
void Care_View::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (currentItem_ >= kMeat && currentItem_ <= kBall) {
        copies_[currentItem_ - 1]->setPosition(touchPoint_);
    } else if (currentItem_ == kFeather) {
        copies_[kFeather - 1]->setPosition(touchPoint_);
        // The probe has to be moved before tickleMove, which tests it and not the finger.
        fingerProbe_.follow(touchPoint_, {-30, 20});
        tickleMove();
    }
}

// Called on each move of the feather. Over the body it keeps sound, tickle and wiggle going, each
// behind its own check so that a stream of moves doesn't restart them; off the body it undoes all
// three.
void Care_View::tickleMove() {
    Sprite* feather = copies_[kFeather - 1];
    // With the dinosaur at (572, 204.5) this covers x 432 to 892 and y 204.5 to 539.5.
    Rect area(dino_->getPositionX() - 140, dino_->getPositionY(), 460, 335);
    if (fingerProbe_.touches(area)) {
        // An id of 0 stands for no loop playing; without the check each move would start another
        // one.
        if (tickleSoundId_ == 0) tickleSoundId_ = audio().playEffect("Care_Happy.mp3", true);
        // Nothing here sets the thumbnail back to 255, so this line is spoken once per scene and
        // not once per drag.
        if (thumbs_[kFeather - 1]->getOpacity() == kUsable) {
            thumbs_[kFeather - 1]->setOpacity(kUsed);
            audio().playEffect("tickling.mp3");
        }
        if (dino_->getNumberOfRunningActions() == 0) {
            // A tickle restarts at most every 3.33 s while the rubbing goes on.
            lock_.hold(kTickle);
            dino_->clearTracks();
            dino_->addAnimation(0, "Feather_Apply", false);
            // An empty action that serves as a clock: while it runs, the count above is not zero
            // and no new tickle starts.
            dino_->runAction(DelayTime::create(kTickle));
            // Tells releaseFeather that this drag has already tickled. It stays set when the
            // feather leaves the body, so such a drag still counts.
            feather->setOpacity(kUsed);
            if (feather->getNumberOfRunningActions() == 0) {
                // The rub decides the animation from here on; a pending idle would cut into it.
                unscheduleIdle();
                feather->runAction(RepeatForever::create(wiggle()));
            }
        }
        return;
    }
    // Off the body: the tickle stops at once.
    audio().stopEffect(tickleSoundId_);
    tickleSoundId_ = 0;
    lock_.release();
    feather->stopAllActions();
    // Also drops the 3.33 s clock, so coming back onto the body tickles again at once.
    dino_->stopAllActions();
    // A wiggle stopped halfway would leave the feather slanted.
    feather->setSkewX(0);
    feather->setSkewY(0);
    dino_->clearTracks();
    dino_->setAnimation(0, "Idle", true);
}

void Care_View::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Grass[%d]->setPosition(Vec2(%0.2f,%0.2f));", debugCounter_, touchPoint_.x, touchPoint_.y);
    // A touch that picked nothing has kNone here and falls through to the default.
    switch (currentItem_) {
    case kMeat:
    case kVegetables:
        dropFood(currentItem_);
        break;
    case kBall:
        dropBall();
        break;
    case kFeather:
        releaseFeather();
        break;
    default:
        break;
    }
}

// Lays the food on the ground, walks the dinosaur to it and calls SetEat on arrival. The side of
// the screen and the place of the last food decide which way it faces and whether it walks
// forwards or backwards.
void Care_View::dropFood(int item) {
    Sprite* copy = copies_[item - 1];
    const float F = std::clamp(copy->getPositionX(), kDropMinX, kDropMaxX);
    copy->setPosition(F, kGroundY);
    const float W = Director::getInstance()->getWinSize().width;
    // Positive when the new food lies left of the last one. Taken before foodSpot_ is overwritten
    // below.
    const float m = foodSpot_.x - F;
    const bool vegetables = item == kVegetables;
    const float dinoY = dino_->getPositionY();
    // Time goes by the distance from mouth to food, not by the body's path. The first drop at F =
    // 200 gives |327 - 200| * 0.008 = 1.016 s, in which the body goes from 572 to 420.
    auto walkTime = [&] { return std::fabs(mouthProbe_.position().x - F) * kWalkPerPoint; };
    // The callback runs after this function has returned, so it takes item by value.
    auto walkTo = [&](float x, double t) {
        dino_->runAction(Sequence::create(MoveTo::create(t, Vec2(x, dinoY)), CallFunc::create([this, item] {
            SetEat(item);
        })));
    };

    if (F < W / 2) {
        // Left half: the dinosaur ends right of the food, facing left.
        if (facingRight_) {
            dino_->setScale(kDinoScale, kDinoScale);
            // Set before the probe is placed, and both before walkTime(), or the time would be
            // measured from the mouth's old side.
            facingRight_ = 0;
            placeMouthProbe();
        }
        double t = walkTime();
        log("Walk time %f distance %f", t, std::fabs(mouthProbe_.position().x - F));
        foodSpot_ = Vec2(F, kGroundY);
        dino_->clearTracks();
        // Food at or right of the last one means moving right while facing left, hence the
        // backward walk.
        dino_->setAnimation(0, m <= 0 ? "Walk_Back" : "Walk", true);
        // The hungry line is kept for vegetables and for walks of at least 0.7 s, which is 87.5
        // points.
        if (t >= 0.7 && vegetables) audio().playEffect("hungry.mp3");
        lock_.hold(t);
        // With the mouth 245 to the left of the body, it ends at F - 25, just over the food.
        walkTo(F + 220, t);
    } else if (m > 0) {
        // Right half, left of the last food: it backs up, facing as it is.
        double t = walkTime();
        log("Final Walk %f %f", t, std::fabs(mouthProbe_.position().x - F));
        foodSpot_ = Vec2(F, kGroundY);
        lock_.hold(t);
        dino_->clearTracks();
        dino_->setAnimation(0, "Walk_Back", true);
        if (t >= 1 && vegetables) audio().playEffect("hungry.mp3");
        walkTo(F - 170, t);
    } else {
        // Right half, at or right of the last food: it turns right and walks on.
        dino_->setScale(-kDinoScale, kDinoScale);
        // The negative x scale mirrors the dinosaur, and the probe then moves to its right side.
        // From 572 with F = 800 the mouth is at 817, so t = 17 * 0.008 = 0.136 s and the body
        // walks to 630.
        dino_->clearTracks();
        dino_->setAnimation(0, "Walk", true);
        facingRight_ = 1;
        placeMouthProbe();
        double t = walkTime();
        log("Final Walk %f %f", t, std::fabs(mouthProbe_.position().x - F));
        foodSpot_ = Vec2(F, kGroundY);
        if (t >= 0.7 && vegetables) audio().playEffect("hungry.mp3");
        lock_.hold(t);
        walkTo(F - 170, t);
    }
    hint_->setVisible(false);
    // The finger is free again, but the copy stays on the ground until SetEat takes it away.
    currentItem_ = kNone;
}

void Care_View::dropBall() {
    // The time comes from the gap between the dinosaur and the release point, while the ball flies
    // to foodSpot_.x, where the last food lay, or 572 before any.
    double t = dino_->getPosition().distance(touchPoint_) * kBallPerPoint;
    log("Final Walk %f", t);
    copies_[kBall - 1]->runAction(Sequence::create(MoveTo::create(t, Vec2(foodSpot_.x, kGroundY)),
                                                   CallFunc::create([this] { SetEat(kBall); })));
    lock_.hold(t);
    hint_->setVisible(false);
    currentItem_ = kNone;
}

void Care_View::releaseFeather() {
    Sprite* feather = copies_[kFeather - 1];
    // A rub over a busy dinosaur starts the looping sound without a tickle:
    // whichever way the release goes, the loop ends here.
    if (tickleSoundId_ != 0) audio().stopEffect(tickleSoundId_);
    tickleSoundId_ = 0;
    // The copy's opacity decides: 255 means the feather never tickled, so the whole tickle is
    // played by SetEat; otherwise the rub itself was the tickle and is closed here.
    if (feather->getOpacity() == kUsable) {
        // No tickle in this drag: the feather jumps to the body and tickles by itself.
        feather->runAction(Sequence::create(
            Place::create(Vec2(dino_->getPositionX() + 65, dino_->getPositionY() + 85)),
            CallFunc::create([this] { SetEat(kFeather); })));
    } else {
        thumbs_[kFeather - 1]->setOpacity(kUsed);
        thumbs_[kFeather - 1]->setVisible(true);
        feather->setPosition(-500, -800);
        // Resets the flag so that the next drag starts as one without a tickle.
        feather->setOpacity(kUsable);
        lock_.release();
        dino_->stopAllActions();
        dino_->setAnimation(0, "Idle", true);
        // This path doesn't go through SetEat, so the step is recorded and checked here.
        steps_.done(kFeather);
        Complete_Set();
    }
    currentItem_ = kNone;
}


// --- the dinosaur's actions ----------------------------------------------------

void Care_View::SetEat(int item) {
    // Returns the thumbnail hidden since the pick: after the wait it runs the completion check,
    // then shows it. Until then the item can't be picked again, even if the lock is already free.
    auto callThenShow = [this](double wait) {
        return Sequence::create(DelayTime::create(wait), CallFunc::create([this] { Complete_Set(); }), Show::create());
    };
    switch (item) {
    case kMeat: {
        // The walk has moved the dinosaur, and the next drop measures from the mouth.
        placeMouthProbe();
        dino_->clearTracks();
        for (const char* a : {"Smale", "Eat_Nonveg", "Eat_Nonveg_After"}) dino_->addAnimation(0, a, false);
        scheduleIdle(5.01);
        lock_.hold(5.01);
        // From its first use on, the meat is drawn at its full size.
        copies_[kMeat - 1]->runAction(Sequence::create(DelayTime::create(5.01),
                                                       MoveTo::create(0.2, thumbs_[kMeat - 1]->getPosition()),
                                                       Place::create(kParked), ScaleTo::create(0, 1.0f)));
        steps_.done(kMeat);
        // 5.01 s of eating plus the copy's 0.2 s flight back, so the thumbnail appears as the copy
        // lands.
        thumbs_[kMeat - 1]->runAction(callThenShow(5.21));
        // The two sound rows last 3.05 s and 3.81 s, both within the 5.01 s hold.
        lock_.hold(Sequence::create(DelayTime::create(1.67), SoundAction::create("food2.mp3", 1.38)));
        lock_.hold(Sequence::create(SoundAction::create("Care_Smell.mp3", 1.67),
                                                SoundAction::create("Memmory_Tap.mp3", 0.47),
                                                SoundAction::create("Dino_Angry.mp3", 1.67)));
        break;
    }
    case kVegetables: {
        // Comes before the new clips are queued, so that an older idle timer can't wipe them out.
        unscheduleIdle();
        dino_->clearTracks();
        dino_->addAnimation(0, "Eat_Veg", false);
        dino_->addAnimation(0, "Eat_Veg_After", false);
        lock_.hold(3.34);
        placeMouthProbe();
        // The copy has to end up visible again: picking it only sets its position.
        copies_[kVegetables - 1]->runAction(
            Sequence::create(DelayTime::create(0.2), Hide::create(), Place::create(kParked), Show::create()));
        thumbs_[kVegetables - 1]->runAction(callThenShow(3.54));
        steps_.done(kVegetables);
        lock_.hold(SoundAction::create("Eating.mp3", 1.67));
        scheduleIdle(3.34);
        break;
    }
    case kBall: {
        // The ball's copy leaves the picture as Ball_Play starts.
        copies_[kBall - 1]->setPosition(kParked);
        unscheduleIdle();
        lock_.hold(4.33);
        dino_->clearTracks();
        lock_.hold(Sequence::create(
            SoundAction::create("test2.mp3", 1), SoundAction::create("Ball_1.mp3", 0.73),
            SoundAction::create("Rotat_Ball.mp3", 2), SoundAction::create("Funny_Bounce_1.mp3", 1.5)));
        steps_.done(kBall);
        dino_->addAnimation(0, "Ball_Play", false);
        // Thumbnail and idle go by the 4.33 s, not by the sounds, which add up to 5.23 s.
        thumbs_[kBall - 1]->runAction(callThenShow(4.33));
        scheduleIdle(4.33);
        currentItem_ = kNone;
        break;
    }
    case kFeather: {
        Sprite* feather = copies_[kFeather - 1];
        // The four moves cancel out, so the feather ends each round where it began. Four rounds of
        // 0.8 s match the eight wiggles of 0.4 s: 3.2 s, and with the 0.2 s flight back 3.4 s, the
        // length of the hold.
        auto* strokes = Repeat::create(
            Sequence::create(MoveBy::create(0.2, Vec2(30, 25)), MoveBy::create(0.2, Vec2(-30, -25)),
                             MoveBy::create(0.2, Vec2(-40, -25)), MoveBy::create(0.2, Vec2(40, 25))),
            4);
        feather->runAction(Sequence::create(Spawn::create(Repeat::create(wiggle(), 8), strokes),
                                            MoveTo::create(0.2, thumbs_[kFeather - 1]->getPosition()), Hide::create(),
                                            Place::create(kParked), Show::create()));
        audio().playEffect("tickling.mp3");
        steps_.done(kFeather);
        thumbs_[kFeather - 1]->runAction(callThenShow(3.4));
        unscheduleIdle();
        lock_.hold(3.4);
        lock_.hold(
            Sequence::create(SoundAction::create("Care_Happy.mp3", 1.91), SoundAction::create("Care_Happy.mp3", 1.91)));
        dino_->clearTracks();
        dino_->addAnimation(0, "Feather_Apply", false);
        // Shows the thumbnail 0.07 s before the completion check; the 3.4 s hold still keeps it
        // from being picked in between.
        thumbs_[kFeather - 1]->runAction(Sequence::create(DelayTime::create(3.33), Show::create()));
        scheduleIdle(3.33);
        currentItem_ = kNone;
        break;
    }
    default:
        break;
    }
}

void Care_View::Complete_Set() {
    // Read afresh at each call, because the flag is stored by the diamond scene and not by this
    // one. While it is false the overlay isn't asked to open, however many steps are done.
    bool diamond = KeyValueStore::instance().getBoolForKey(kKeyDiamond, false);
    log("Call......Complete...");
    if (diamond) steps_.openWhenComplete(panel());
}
