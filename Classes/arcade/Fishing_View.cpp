/*
 * Runs a timed tapping game as one scene whose objects carry their own state. Two spawners,
 * re-armed through delays on spawnHost_, add sprites under rising tags, and a sprite's opacity
 * tells the tap code what it is and whether it is still to be caught. A finished touch goes either
 * to the ice block or to a walk over those tags, and the chosen tap rule changes the score, the
 * bar, the clock and the dinosaur's pose. The scenery has to be built before the players and the
 * round, since later steps use its nodes; ended_ gates the clock, the spawners and the finish.
 */
#include "Fishing_View.h"

#include <string>

#include "arcade/FishingTables.h"
#include "frame/IdleQueue.h"
#include "frame/PraiseVoice.h"
#include "frame/Setting_panel.h"
#include "frame/SlotList.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/MotionStreak.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using namespace fishing;

namespace {

const char* const kFont = "Guava Candy.ttf";
const char* const kTimerKey = "SetTimer";
const char* const kStopTimeKey = "StopTime";
const char* const kBoomKey = "GeneratBoom";
const char* const kStartKey = "Start_View";

// u: a draw over 2^32 in single precision; v: a draw over 4294967295 in double.
float u() { return Random::unitFloat(); }
double v() { return Random::unitInclusive(); }

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

std::string name(const char* pattern, int n) { return SlotList::name(pattern, n); }

// Shared look of the score, clock and points labels: one font, with a text colour and an outline.
// The caller sets the position and adds the label to a parent.
Label* gameLabel(const std::string& text, float size, const Color4B& colour, const Color4B& outline, int width) {
    Label* label = Label::createWithTTF(text, kFont, size);
    label->setTextColor(colour);
    label->enableOutline(outline, width);
    return label;
}

// A pop that shows, waits and goes: scale in with back-out easing, then the rest.
Sequence* popThen(FiniteTimeAction* wait) {
    // Without a wait the pop lasts 0.2 + 0.2 = 0.4 s; with hitStar's 0.2 s wait it lasts 0.6 s.
    // The node removes itself at the end, so callers keep no pointer to it.
    auto grow = EaseBackOut::create(ScaleTo::create(0.2, 1.0f, 1.0f));
    if (wait) return Sequence::create(grow, wait, FadeTo::create(0.2, 0), RemoveSelf::create());
    return Sequence::create(grow, FadeTo::create(0.2, 0), RemoveSelf::create());
}

} // namespace

Scene* Fishing_View::createScene() { return createSceneWith<Fishing_View>(); }

Fishing_View::~Fishing_View() = default;

Vec2 Fishing_View::kindOffset(int kind) {
    // Kinds count from 1: kind k is row k - 1, so the time fish (11) is the last row.
    if (kind < 1 || kind > 11) return Vec2();
    const KindOffset& row = kKindOffsets[kind - 1];
    return Vec2(row.dx, row.dy);
}

// Looks an object up by tag among the layer's children. Lower tags are refused because they have
// other uses here, such as the stage number on iceBack_. The result is null once the object has
// been removed, so callers test it.
Sprite* Fishing_View::object(int tag) const {
    if (tag < kFirstTag) return nullptr;
    return dynamic_cast<Sprite*>(getChildByTag(tag));
}

// The order matters: buildPlayers and preloadRound rely on nodes and skeleton data that
// buildScenery has already made, and the log lines at the end need both timeFish_ and dino_.
bool Fishing_View::setUpScene() {
    embedOverlay(20);
    buildScenery();
    buildPlayers();
    preloadRound();

    log("Time_Fish....");
    mHelper::printAllAnimation(timeFish_);
    mHelper::printAllAnimation(dino_);
    return true;
}

// One base name gives both the .json and the .atlas file. With no parent the skeleton goes
// straight into the layer, and the position is then in layer coordinates.
SkeletonAnimation* Fishing_View::addSkeleton(const char* base, float scale, const Vec2& at, Node* parent) {
    SkeletonAnimation* s = mHelper::createAnimation(std::string(base) + ".json", std::string(base) + ".atlas", scale);
    s->setPosition(at);
    (parent ? parent : this)->addChild(s);
    return s;
}

void Fishing_View::buildScenery() {
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width;

    // Besides showing the sky, this node hosts the delays of both spawners, so LevelCompleted can
    // stop them together with one stopAllActions.
    spawnHost_ = addPicture(kSky);
    spawnHost_->runAction(Sequence::create(DelayTime::create(0.2), SoundAction::create("Fish.mp3", 2.19)));
    secondSky_ = addPicture(kSky);

    addSkeleton("Water", 1, {595, -322})->setAnimation(0, "Water_Idle", true);

    // Three clouds drifting for ever; their times and heights are drawn once.
    Sprite* a = addSprite("Fish_Bg_cloud.png", {1300, 680});
    Sprite* b = addSprite("Fish_Bg_cloud.png", {-200, 800});
    Sprite* c = addSprite("Fish_Bg_cloud.png", {-200, 700});
    {
        // Each draw has a statement or declarator of its own, which fixes the order in which the
        // random numbers are used; as arguments of a single call their order would be open. Each
        // crossing takes 17 to 20 s.
        double a1 = 17 + 3 * u(), a2 = 17 + 3 * u();
        a->runAction(forever(Sequence::create(Place::create(Vec2(-200, 680)), MoveTo::create(a1, Vec2(1250, 680)),
                                              MoveTo::create(a2, Vec2(-200, 680)))));
        // The heights lie between 500 and 800. The cloud ends a round at y3 and is placed at y1
        // again for the next, so the path repeats with the same three heights.
        float y1 = 500 + 300 * u(), y2 = 500 + 300 * u(), y3 = 500 + 300 * u();
        double b1 = 17 + 3 * u(), b2 = 17 + 3 * u();
        b->runAction(forever(Sequence::create(Place::create(Vec2(1300, y1)), MoveTo::create(b1, Vec2(-220, y2)),
                                              MoveTo::create(b2, Vec2(1300, y3)))));
        // The wait of 2.5 to 4 s stands outside the repeat, so it delays just the first crossing.
        double wait = 2.5 + 1.5 * v();
        double c1 = 17 + 3 * u(), c2 = 17 + 3 * u();
        c->runAction(Sequence::create(
            DelayTime::create(wait), forever(Sequence::create(Place::create(Vec2(1300, 700)),
                                                              MoveTo::create(c1, Vec2(-200, 710)),
                                                              MoveTo::create(c2, Vec2(1300, 700))))));
    }

    // The river's murmur for the life of the scene.
    addPicture(kMountains)->runAction(Repeat::create(SoundAction::create("River.mp3", 1.6), kRepeatForever));
    addPicture(kLand);

    SkeletonAnimation* farTree = addSkeleton("Tree_2", 1, {745, 293.5f});
    farTree->setAnimation(0, "Idle", true);
    // The locks sit on two different trees, so holding the praise lock does not block the bomb's
    // screen pulse, and the other way round.
    pulseLock_ = BusyLock(farTree);
    addSkeleton("Tree_1", 0.4f, {129.5f, 313})->setAnimation(0, "Idle", true);
    addPicture(kGrass);
    SkeletonAnimation* bigTree = addSkeleton("Tree_1", 0.9f, {-147.5f, 194});
    bigTree->setAnimation(0, "Idle", true);
    praiseLock_ = BusyLock(bigTree);
    addPicture(kStone);

    catchPanel_ = addPicture(kCatchPanel);
    scoreLabel_ = gameLabel("00", 37, Color4B(44, 77, 106, 255), Color4B(237, 246, 252, 200), 3);
    scoreLabel_->setPosition(420, catchPanel_->getContentSize().height / 2);
    catchPanel_->addChild(scoreLabel_);

    catchBar_ = ProgressTimer::create(Sprite::create("Fish_Prog.png"));
    catchBar_->setType(ProgressTimer::Type::BAR);
    // A midpoint at x = 0 with a change rate in x alone makes the bar grow from its left edge to
    // the right.
    catchBar_->setMidpoint(Vec2(0, 0.5f));
    catchBar_->setBarChangeRate(Vec2(1, 0));
    catchBar_->setPercentage(0);
    catchBar_->setPosition(W / 2 - 35, 716);
    addChild(catchBar_);

    timerPanel_ = addPicture(kTimerPanel);
    const Size panel = timerPanel_->getContentSize();
    // This skeleton takes the label's place on the panel while the clock is stopped. Its
    // visibility is also the flag for a running freeze, which GeneratBoom reads, so it must not be
    // shown for any other reason.
    timeFish_ = addSkeleton("Fish_11", 0.5f, {panel.width / 2, 20}, timerPanel_);
    timeFish_->setVisible(false);
    timeFish_->setAnimation(0, "Tap", true);
    // The text must agree with the starting value of timeLeft_, since the label is next written at
    // the first tick.
    timeLabel_ = gameLabel("60", 40, Color4B(255, 221, 91, 255), Color4B(18, 49, 74, 255), 2);
    timeLabel_->setPosition(panel.width / 2 + 10, panel.height / 2 - 10);
    timerPanel_->addChild(timeLabel_);
}

void Fishing_View::buildPlayers() {
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    iceBack_ = addSprite("Frozen_1_back.png", kIceAtSetUp);
    // Opacity is the state of the block: 0 means the dinosaur is free and 255 means it is frozen.
    // onTouchEnded chooses its path by these two values.
    iceBack_->setOpacity(0);
    iceBack_->setTag(1);
    dino_ = addSkeleton("Fishing_Dino", 1, kDinoHome);
    dino_->setAnimation(0, "Idle", true);
    iceFront_ = addSprite("Frozen_1_front.png", iceBack_->getPosition());
    iceFront_->setOpacity(0);

    addPicture(kBucketBack);
    addPicture(kBucketFront);

    // The demo fish leaps once and hangs in the air as the first target.
    demoFish_ = makeFish(1);
    // The demo fish gets no tag from nextTag_, so neither objectLoop nor the bomb's sweep finds
    // it; demoFishCheck handles it alone.
    demoFish_->setPosition(350 + 100 * u(), 60 + 50 * u());
    demoFish_->setVisible(false);
    addChild(demoFish_, 4);
    float height = 170 + 30 * u();
    demoFish_->runAction(Sequence::create(
        RotateTo::create(0, 90), DelayTime::create(0.2), Show::create(),
        Spawn::create(JumpTo::create(1, kDemoFishHangs, height, 1), RotateTo::create(1, 210))));

    hand_ = addSprite("Inidication_hand.png", kHand, 5);
    hand_->setVisible(false);
    hand_->runAction(
        forever(Sequence::create(ScaleTo::create(0.2, 1.0f, 0.9f), ScaleTo::create(0.2, 1.0f, 1.0f))));
    // The hand appears after 1 s, shortly before the demo fish comes to rest at 0.2 + 1 = 1.2 s.
    hand_->runAction(Sequence::create(DelayTime::create(1), Show::create()));

    for (int n = 1; n <= 4; ++n) {
        Sprite* p = addSprite(name("Fish_Start_No_%d.png", n), {W / 2, H / 2}, 5);
        // With the anchor near the bottom edge the number grows upwards when it pops. Scale 0
        // keeps it unseen until demoFishCheck starts the countdown.
        p->setAnchorPoint(Vec2(0.5f, 0.1f));
        p->setScale(0);
        countdown_[n - 1] = p;
    }

    rightAim_ = Probe::add(this, kRightAim, -1);
    leftAim_ = Probe::add(this, kLeftAim, -1);

    MotionStreak* streak = MotionStreak::create(1, 123, 50, Color3B::WHITE, "Hand-effect.png");
    streak->setPosition(W / 2, H / 2);
    addChild(streak, 30);
}

void Fishing_View::preloadRound() {
    TextureCache& cache = TextureCache::instance();
    for (const char* file : kRoundPictures) cache.addImage(file);
    // Parsed once here; each fish of the round then shares the parsed data.
    for (int kind = 2; kind <= 10; ++kind) {
        // Kinds 1 and 11 are left out because the demo fish and the timer panel's fish have
        // already loaded them.
        std::string base = name("Fish_%d", kind);
        mHelper::createAnimation(base + ".json", base + ".atlas", 1);
    }
    // ... and the points labels' font.
    makePointsLabel("+10");
}

Sprite* Fishing_View::makeFish(int kind) {
    // The carrier is the sprite that moves and whose box is tested for taps; the skeleton is a
    // child that follows it. The carrier's opacity is a type mark read by objectLoop and bombTap,
    // so fading a carrier would change what a tap does. The caller still has to set the tag and
    // add the carrier to the layer.
    Sprite* carrier = Sprite::create(name("Dummy_Fish_%d.png", kind));
    carrier->setOpacity(kind == kTimeFishKind ? kTimeFish : kFish);
    std::string base = name("Fish_%d", kind);
    SkeletonAnimation* fish = mHelper::createAnimation(base + ".json", base + ".atlas", 1);
    const Vec2 offset = kindOffset(kind);
    fish->setPosition(carrier->getContentSize().width / 2 - offset.x, offset.y);
    fish->setTag(kSkeletonTag);
    fish->setAnimation(0, "Tap", true);
    carrier->addChild(fish);
    return carrier;
}

// --- the round ---------------------------------------------------------------

void Fishing_View::Start_View() {
    // Called once the countdown is over. The first fish leaps at once, the clock first ticks after
    // 1 s, and the first bomb, cube or time fish is due after 1 to 1.8 s.
    if (ended_) return;
    schedule([this](double) { SetTimer(); }, kTimerKey, 1.0);
    GeneratFish();
    scheduleOnce([this](double) { GeneratBoom(); }, 1 + 0.8 * v(), kBoomKey);
}

void Fishing_View::SetTimer() {
    if (ended_ || timeLeft_ <= 0) {
        unschedule(kTimerKey);
        return;
    }
    // The format is chosen by the value before the step: from 11 the label becomes "10", from 10
    // it becomes "09", which keeps two digits on show.
    const int before = timeLeft_;
    timeLeft_ -= 1;
    timeLabel_->setString(name(before > 10 ? "%d" : "0%d", timeLeft_));
    log("Time_Cnt %d", timeLeft_);
    if (timeLeft_ == 0) LevelCompleted();
}

void Fishing_View::StopTime() {
    timeFish_->setVisible(false);
    timeLabel_->setVisible(true);
    // After the end the clock stays where the round left it.
    if (ended_) return;
    // The clock starts with a fresh interval, so the part of a second that had passed before the
    // freeze is not counted.
    schedule([this](double) { SetTimer(); }, kTimerKey, 1.0);
}

void Fishing_View::splashAt(const Vec2& at) {
    // The five frames take 0.5 s, after which the sprite removes itself.
    Sprite* splash = addSprite("Fish_Water_Animation1.png", at, 0);
    Animation* frames = Animation::create();
    for (int n = 1; n <= 5; ++n) frames->addSpriteFrameWithFile(name("Fish_Water_Animation%d.png", n));
    frames->setDelayPerUnit(0.1);
    splash->runAction(Sequence::create(Animate::create(frames), RemoveSelf::create()));
}

void Fishing_View::leap(Sprite* object, bool fromRight) {
    // One arc of 1.5 to 2 s to the opposite side: from the right it lands at x 350 to 500, from
    // the left at 750 to 840. The sprite turns half a circle on the way, from 90 to -90 or from 90
    // to 270.
    const double d = 1.5 + 0.5 * u();
    const float x = fromRight ? 350 + 150 * u() : 750 + 90 * u();
    const float y = 60 + 50 * u();
    const float height = 300 + 40 * u();
    // The callback keeps the tag and looks the object up again, so it holds no pointer that could
    // outlive the sprite. Tapping an object stops its actions, so a caught one makes no splash on
    // landing. One that lands untouched is hidden but stays in the layer, where a bomb can still
    // collect it.
    const int tag = object->getTag();
    object->runAction(Sequence::create(
        RotateTo::create(0, 90), DelayTime::create(0.2), Show::create(),
        Spawn::create(JumpTo::create(d, Vec2(x, y), height, 1), RotateTo::create(d, fromRight ? -90 : 270)),
        Hide::create(), CallFunc::create([this, tag] { FishEnd(tag); })));
}

void Fishing_View::GeneratFish() {
    if (ended_) return;
    if (Random::next() % 10 != 1) {
        // k + 1 is the kind, except that a draw of 8 is replaced by a second draw from 1 to 8. So
        // 0 gives kind 1 and 9 gives kind 10, while kind 9 does not come up.
        const uint32_t k = Random::next() % 10;
        const int kind = k == 8 ? static_cast<int>(Random::next() & 7u) + 1 : static_cast<int>(k) + 1;
        Sprite* fish = makeFish(kind);
        // The tag has to be set before leap, which reads it for its landing callback. nextTag_
        // moves on only afterwards, so it stays one past the last tag in use, the bound of the tag
        // loops.
        fish->setTag(nextTag_);
        fish->setVisible(false);
        addChild(fish, 5);
        const uint32_t s = Random::next();
        fish->setRotation(90);
        // Two leaps in three start on the right. Those from the left are mirrored with a negative
        // y scale, because the sprite is turned by 90 degrees at the start.
        const bool fromRight = s % 3 != 0;
        Vec2 at;
        if (fromRight) {
            at.x = 700 + 120 * u();
            at.y = 60 + 50 * u();
        } else {
            at.x = 320 + 130 * u();
            at.y = 60 + 50 * u();
            fish->setScaleY(-1);
        }
        fish->setPosition(at);
        splashAt(Vec2(at.x + (fromRight ? 20 : -20), at.y));
        leap(fish, fromRight);
        nextTag_ += 1;
    }
    // A turn without a fish re-arms too, after 0.6 to 1.5 s. A freeze leaves timeLeft_ as it is,
    // so fish keep leaping while the clock stands still.
    if (timeLeft_ >= 1)
        spawnHost_->runAction(
            Sequence::create(DelayTime::create(0.6 + 0.9 * v()), CallFunc::create([this] { GeneratFish(); })));
}

void Fishing_View::GeneratBoom() {
    if (ended_) return;
    enum { Bomb, Ice, Time } what;
    // Of five equal draws, 1 and 2 give a bomb, 4 an ice cube, and 0 and 3 a time fish. During a
    // freeze a time fish draw brings nothing, but the spawner still re-arms.
    switch (Random::next() % 5) {
    case 1:
    case 2: what = Bomb; break;
    case 4: what = Ice; break;
    default: what = Time; break;
    }
    // No second time fish while a time freeze is on.
    if (what != Time || !timeFish_->isVisible()) {
        Sprite* object = nullptr;
        if (what == Bomb) {
            object = Sprite::create("Fish_Bomb.png");
            // As with the fish, the opacity says which tap rule applies.
            object->setOpacity(kBomb);
        } else if (what == Ice) {
            object = Sprite::create("Fish_Ice_cub.png");
            object->setOpacity(kIceCube);
        } else {
            object = makeFish(kTimeFishKind);
            object->setRotation(90);
        }
        object->setTag(nextTag_);
        object->setVisible(false);
        addChild(object, 5);
        const bool fromRight = Random::next() % 3 != 0;
        Vec2 at;
        if (fromRight) at.x = what == Ice ? 700 + 150 * u() : 700 + 120 * u();
        else at.x = what == Ice ? 350 + 100 * u() : 320 + 130 * u();
        at.y = 60 + 50 * u();
        // Only the time fish needs mirroring; the bomb and the cube keep their picture for both
        // directions.
        if (!fromRight && what == Time) object->setScaleY(-1);
        object->setPosition(at);
        splashAt(Vec2(at.x + (fromRight ? 20 : -20), at.y));
        leap(object, fromRight);
        nextTag_ += 1;
    }
    if (timeLeft_ >= 1)
        spawnHost_->runAction(
            Sequence::create(DelayTime::create(1.5 + v()), CallFunc::create([this] { GeneratBoom(); })));
}

void Fishing_View::FishEnd(int tag) {
    // The object is looked up again because it may no longer be in the layer. The splash is set 30
    // to the left of the landing point.
    Sprite* o = object(tag);
    if (!o) return;
    splashAt(Vec2(o->getPositionX() - 30, o->getPositionY()));
}

void Fishing_View::SetIce() {
    praiseLock_.hold(1.12);
    audio().playEffect("IceCube.mp3");
    // An earlier block may have been left at its broken pictures and at stage 4, so pictures and
    // tag go back to the first stage here. Without the tag reset, the next block would break at
    // its first tap.
    iceBack_->setTexture("Frozen_1_back.png");
    iceFront_->setTexture("Frozen_1_front.png");
    iceBack_->setPosition(kIceWhenFrozen);
    iceFront_->setPosition(iceBack_->getPosition());
    iceBack_->setTag(1);
    dino_->clearTracks();
    dino_->setAnimation(0, "Ice", true);
    // From here on taps on the river are ignored, because onTouchEnded calls objectLoop only at
    // opacity 0.
    iceBack_->setOpacity(255);
    iceFront_->setOpacity(255);
}

void Fishing_View::LevelCompleted() {
    // However many fish are tapped with the bar full, the round ends once.
    if (ended_) return;
    // Set before anything else, so that a later call returns at once and a tick or spawn still to
    // come does nothing.
    ended_ = true;
    // The voice runs on the second sky because the stop at the end of this method would cut it off
    // on spawnHost_.
    secondSky_->runAction(Sequence::create(DelayTime::create(0.2), SoundAction::create("Completed.mp3", 1.44)));
    audio().playEffect("effect_pop_1.mp3");
    unschedule(kTimerKey);
    timerPanel_->setScale(0);
    if (panel()) panel()->OpenSettingPanel();
    // This drops the waiting turns of both spawners. Objects in the air go on, since their leaps
    // run on their own sprites.
    spawnHost_->stopAllActions();
}

// --- the tap rules -----------------------------------------------------------

bool Fishing_View::onTouchBegan(Touch* touch, Event*) {
    // Converted to the layer's coordinates, in which the objects' boxes are compared. Returning
    // true claims the touch, so that its moves and its end arrive as well.
    touchPoint_ = convertTouchToNodeSpace(touch);
    return true;
}

void Fishing_View::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

// A touch the platform cancels is no tap: nothing is caught.
void Fishing_View::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (touchCancelled()) return;
    // A frozen block takes a tap only when it is hit and at rest, so taps during its shake are
    // dropped. Taps beside a frozen block do nothing either, as the other branch needs opacity 0.
    if (iceBack_->getBoundingBox().containsPoint(touchPoint_) && iceBack_->getOpacity() == 255 &&
        iceBack_->getNumberOfRunningActions() == 0)
        iceTap();
    else if (iceBack_->getOpacity() == 0 && nextTag_ > 100)
        objectLoop();
    // Runs whatever the ice and the objects did, because the demo fish keeps its own mark for
    // having been caught.
    demoFishCheck();
}

void Fishing_View::objectLoop() {
    // Goes through the tags in spawn order, so one tap can take several overlapping objects.
    // Hidden ones, still waiting to leap or already fallen back, are passed over.
    int count = 0;
    for (int t = kFirstTag; t < nextTag_; ++t) {
        Sprite* o = object(t);
        if (!o || !o->getBoundingBox().containsPoint(touchPoint_) || !o->isVisible()) continue;
        switch (o->getOpacity()) {
        case kBomb:
            // The loop ends here because the bomb has just collected the remaining fish itself.
            bombTap(o);
            return;
        case kIceCube:
            iceCubeTap(o);
            break;
        case kTimeFish:
            timeFishTap(o);
            ++count;
            break;
        case kFish:
            fishTap(o);
            ++count;
            break;
        default:
            break;
        }
        // Two fish under one tap show one badge and three show two, since the test runs again for
        // each further object hit. An ice cube does not raise the count.
        if (count >= 2) comboBadge();
    }
}

void Fishing_View::fishTap(Sprite* fish) {
    // The hold comes before the draw, so even a tap that brings no praise keeps the next try 1.8 s
    // away.
    if (!praiseLock_.isBusy()) {
        praiseLock_.hold(1.8);
        PraiseVoice::maybe(PraiseVoice::oneInThree);
    }
    audio().playEffect("Slapping.mp3");
    // The tap that fills the bar does not end the round; the next tapped fish does. From an empty
    // bar, with no bombs, 100 taps fill it and the 101st ends the round, still earning its 5
    // points.
    if (catchBar_->getPercentage() < 100) addToCatchBar(1);
    else LevelCompleted();
    score_ += 5;
    showScore();
    pointsLabel("+5");
    // Taken before the fish flies off, so that the trail and the flash mark the place where it was
    // caught.
    const Vec2 at = fish->getPosition();
    catchFlight(fish, 0.6f);

    MotionStreak* trail = MotionStreak::create(1.7f, 123, 50, Color3B::WHITE, "Fish_Effect.png");
    trail->setPosition(at);
    addChild(trail, 30);
    // Gone once its last stroke has faded.
    trail->runAction(Sequence::create(MoveBy::create(0.01, Vec2(-30, -30)), DelayTime::create(0.12),
                                      MoveBy::create(0.25, Vec2(30, 30)), DelayTime::create(1.7),
                                      RemoveSelf::create()));
    // pounce must come before attack: it picks the attack number that attack then plays.
    pounce();
    tapFlash(at);
    hitStar(touchPoint_);
    attack();
}

void Fishing_View::timeFishTap(Sprite* fish) {
    praiseLock_.hold(1.8);
    audio().playEffect("Magic.mp3");
    audio().playEffect("Slapping.mp3");
    tapFlash(fish->getPosition());
    fish->stopAllActions();
    // With this mark later taps skip the fish. It is not removed, only shrunk to scale 0, and it
    // adds neither points nor bar.
    fish->setOpacity(kCaught);
    fish->stopAllActions();
    reorderChild(fish, 2);
    if (Node* s = fish->getChildByTag(kSkeletonTag)) s->stopAllActions();
    fish->setScale(0);
    fish->unscheduleAllCallbacks();

    // The clock stops for 10 s (a second time fish starts the 10 s again).
    unschedule(kTimerKey);
    // Removing the waiting StopTime is what restarts the freeze: a second time fish caught 4 s
    // into the first keeps the clock still for 14 s in total.
    unschedule(kStopTimeKey);
    timeFish_->setVisible(true);
    timeLabel_->setVisible(false);
    hitStar(touchPoint_);
    audio().playEffect("Time_get.mp3");
    scheduleOnce([this](double) { StopTime(); }, 10, kStopTimeKey);
    pounce();
    attack();
}

void Fishing_View::iceCubeTap(Sprite* cube) {
    audio().playEffect("IceCubeTap.mp3");
    cube->stopAllActions();
    cube->unscheduleAllCallbacks();
    // Marked as spent at once, so a second tap during the flight cannot start another freeze.
    // SetIce follows after 0.25 + 0.1 = 0.35 s, and until then the river still takes taps.
    cube->setOpacity(kSpent);
    strikeSide();
    attack();
    cube->runAction(Sequence::create(MoveTo::create(0.25, kIceCubeTarget), ScaleTo::create(0.1, 0),
                                     CallFunc::create([this] { SetIce(); })));
}

void Fishing_View::bombTap(Sprite* bomb) {
    audio().playEffect("Slapping.mp3");
    bomb->stopAllActions();
    bomb->unscheduleAllCallbacks();
    bomb->setOpacity(kSpent);
    strikeSide();
    attack();
    audio().playEffect("Bomb_Blast.mp3");
    praiseLock_.hold(2.27);
    audio().playEffect("Bomb.mp3");
    // The pulse scales the whole layer for 0.12 + 0.2 = 0.32 s, the same time as the hold, so a
    // second bomb cannot start a pulse on top of it.
    if (!pulseLock_.isBusy()) {
        runAction(Sequence::create(ScaleTo::create(0.12, 1.15f), EaseBackIn::create(ScaleTo::create(0.2, 1.0f, 1.0f))));
        pulseLock_.hold(0.32);
    }
    hitStar(touchPoint_);
    ParticleSystem* blast = ParticleSystem::create("Boom_Blast1.plist");
    blast->setAutoRemoveOnFinish(true);
    blast->setPosition(bomb->getPosition());
    addChild(blast, 20);

    // Every fish not caught yet, in the air or fallen back, goes into the
    // bucket; the sweep fills the bar but never ends the round.
    for (int t = kFirstTag; t < nextTag_; ++t) {
        Sprite* o = object(t);
        // The opacity test leaves out caught fish, time fish, cubes and bombs. A fish that is
        // hidden at this moment counts as well, but its flight stays unseen.
        if (!o || o->getOpacity() != kFish) continue;
        catchFlight(o, 0.6f);
        // With the bar at 97, three fish take it to 99, then to 100 where it is capped, and the
        // third leaves it there; the score still rises by 30.
        if (catchBar_->getPercentage() < 100) addToCatchBar(2);
        score_ += 10;
        showScore();
        pointsLabel("+10");
    }
    bomb->runAction(Sequence::create(ScaleTo::create(0.15, 0), RemoveSelf::create()));
}

void Fishing_View::iceTap() {
    // The tag counts the taps: the first makes it 2 and the second 3, each with a more broken
    // picture, and the third makes it 4 and frees the dinosaur.
    const int stage = iceBack_->getTag() + 1;
    iceBack_->setTag(stage);
    // This sound and the 0.4 s shake are running actions on iceBack_, and onTouchEnded waits until
    // there are none. That sets the shortest time between two taps on the block.
    iceBack_->runAction(SoundAction::create("IceCube_Breaking.mp3", 0.22));
    for (Node* n : {static_cast<Node*>(iceBack_), static_cast<Node*>(iceFront_), static_cast<Node*>(dino_)})
        n->runAction(Repeat::create(
            Sequence::create(MoveBy::create(0.1, Vec2(-15, 0)), MoveBy::create(0.1, Vec2(15, 0))), 2));
    const Vec2 front = iceFront_->getPosition();
    if (stage == 2 || stage == 3) {
        for (auto [file, dx] : {std::pair{"Ice_Break_1.plist", 90.0f}, std::pair{"Ice_Break_2.plist", -50.0f}}) {
            ParticleSystem* p = ParticleSystem::create(file);
            p->setAutoRemoveOnFinish(true);
            p->setPosition(front.x + dx, front.y);
            addChild(p);
        }
        iceBack_->setTexture(name("Frozen_%d_back.png", stage));
        iceFront_->setTexture(name("Frozen_%d_front.png", stage));
    } else if (stage >= 4) {
        dino_->clearTracks();
        // Played once this time, not looped as in SetIce, so that idleAfter can bring the dinosaur
        // back from it.
        dino_->setAnimation(0, "Ice", false);
        idleAfter();
        dino_->runAction(Sequence::create(DelayTime::create(0.2), SoundAction::create("IceCubeTap.mp3", 1.67)));
        for (int n = 1; n <= 9; ++n) {
            Sprite* piece = addSprite(name("Ice_piece_%d.png", n), front);
            // Each piece goes up by 30 to 60, then falls by 40 while moving 60 to 90 to the right
            // or 30 to 80 to the left, and removes itself.
            const bool right = (Random::next() & 1u) != 0;
            const float rise = 30 + 30 * u();
            const double time = 0.2 + 0.15 * v();
            const float side = right ? 60 + 30 * u() : -30 - 50 * u();
            piece->runAction(Sequence::create(MoveBy::create(0.2, Vec2(0, rise)),
                                              MoveBy::create(time, Vec2(side, -40)), ScaleTo::create(0, 0),
                                              RemoveSelf::create()));
        }
        // The dinosaur is free: taps on the river count again.
        iceBack_->setOpacity(0);
        iceFront_->setOpacity(0);
    }
}

void Fishing_View::demoFishCheck() {
    // The tag doubles as the mark that the demo fish has been caught. It lets a single tap start
    // the countdown, so Start_View is scheduled once.
    if (!demoFish_->getBoundingBox().containsPoint(touchPoint_) || demoFish_->getTag() == kSkeletonTag) return;
    audio().playEffect("Slapping.mp3");
    demoFish_->setTag(kSkeletonTag);
    demoFish_->stopAllActions();
    hand_->stopAllActions();
    hand_->setVisible(false);
    catchFlight(demoFish_, 0.5f);
    // The dinosaur is put beside the touch and hops home from there, which looks like a pounce.
    // The attack number is set by hand below because pounce is not called here.
    dino_->setPosition(touchPoint_ + Vec2(-150, -150));
    dino_->runAction(JumpTo::create(0.12, kDinoHome, 30, 1));
    tapFlash(demoFish_->getPosition());
    hitStar(demoFish_->getPosition());
    dino_->clearTracks();
    attackNo_ = 3;
    attack();
    // Every picture waits for its own time in kCountdownPops and is then on show for 0.2 + 0.25 +
    // 0.15 = 0.6 s.
    for (int n = 0; n < 4; ++n)
        countdown_[n]->runAction(Sequence::create(
            DelayTime::create(kCountdownPops[n]),
            Spawn::create(ScaleTo::create(0.2, 1), JumpBy::create(0.2, Vec2(0, 0), 25, 1)), DelayTime::create(0.25),
            ScaleTo::create(0.15, 0)));
    scheduleOnce([this](double) { Start_View(); }, kRoundStarts, kStartKey);
}

// --- shared pieces -----------------------------------------------------------

void Fishing_View::catchFlight(Sprite* o, float scale) {
    // Stopping the leap first keeps its hide and landing callback from running during the flight.
    o->stopAllActions();
    // The new mark keeps a fish from being caught or counted twice. The demo fish needs none, as
    // its tag already does that job.
    if (o != demoFish_) o->setOpacity(kCaught);
    o->stopAllActions();
    reorderChild(o, 2);
    if (Node* s = o->getChildByTag(kSkeletonTag)) s->stopAllActions();
    // Sets both axes, which also undoes the mirroring of a fish that came from the left.
    o->setScale(scale);
    o->unscheduleAllCallbacks();
    // The flight takes 0.25 s to a point 45 above the bucket position, then the fish sinks by 20
    // and shrinks to nothing in 0.2 s. It stays a child of the layer at scale 0.
    o->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.25, Vec2(kBucket.x, kBucket.y + 45), 50, 1), RotateTo::create(0.25, 0)),
        Spawn::create(MoveBy::create(0.2, Vec2(0, -20)), ScaleTo::create(0.2, 0))));
}

void Fishing_View::addToCatchBar(float percent) {
    // Capped at 100, the value at which fishTap ends the round instead of adding more.
    float p = catchBar_->getPercentage() + percent;
    catchBar_->setPercentage(p > 100 ? 100 : p);
}

void Fishing_View::showScore() { scoreLabel_->setString(name("%d", score_)); }

Label* Fishing_View::makePointsLabel(const char* text) {
    return gameLabel(text, 28, Color4B(255, 251, 64, 255), Color4B(135, 47, 14, 255), 2);
}

void Fishing_View::pointsLabel(const char* text) {
    Label* label = makePointsLabel(text);
    label->setPosition(kPointsLabel);
    addChild(label);
    label->runAction(
        Sequence::create(MoveBy::create(0.3, Vec2(0, 80)), FadeTo::create(0.2, 0), RemoveSelf::create()));
}

void Fishing_View::tapFlash(const Vec2& at) {
    Sprite* flash = addSprite("Fish_Tap-effect.png", at, 12);
    flash->setScale(0);
    flash->runAction(popThen(nullptr));
}

void Fishing_View::hitStar(const Vec2& at) {
    // Picks one of two pictures at random and tilts it by 10 to 80 degrees, so that hits in a row
    // look different.
    Sprite* star = addSprite(name("Fish_Effect%d.png", static_cast<int>(Random::next() & 1u) + 1), at, 12);
    star->setScale(0.8f);
    star->setRotation(10 + 70 * u());
    star->runAction(popThen(DelayTime::create(0.2)));
}

void Fishing_View::comboBadge() {
    Sprite* badge = addSprite("Fish_Combo.png", touchPoint_, 28);
    badge->setScale(0.1f);
    badge->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.12, 1.0f, 1.0f), JumpBy::create(0.12, Vec2(0, 0), 25, 1)),
        DelayTime::create(0.2), FadeTo::create(0.15, 0), RemoveSelf::create()));
}

void Fishing_View::pounce() {
    // A tap nearer to the left aim, or equally far from both, gives attack 2 with the dinosaur to
    // the right of the touch; otherwise it is attack 3 from the left.
    const float toRight = touchPoint_.distance(rightAim_.position());
    const float toLeft = touchPoint_.distance(leftAim_.position());
    dino_->clearTracks();
    // While a hop or the ice shake is still running, the dinosaur is not moved, so a quick second
    // tap cannot break off its way home. The attack number changes all the same.
    const bool idle = dino_->getNumberOfRunningActions() == 0;
    if (toRight >= toLeft) {
        attackNo_ = 2;
        log("Check Log1..........");
        if (idle) {
            dino_->setPosition(touchPoint_ + Vec2(180, -150));
            dino_->runAction(Sequence::create(DelayTime::create(0.1), JumpTo::create(0.12, kDinoHome, 30, 1)));
        }
    } else {
        attackNo_ = 3;
        log("Check Log2..........");
        if (idle) {
            dino_->setPosition(touchPoint_ + Vec2(-150, -150));
            dino_->runAction(JumpTo::create(0.12, kDinoHome, 30, 1));
        }
    }
}

void Fishing_View::strikeSide() {
    // Chooses the attack for bombs and cubes as pounce does for fish, but with a left aim of its
    // own and without moving the dinosaur. Equal distances again give attack 2.
    const float d1 = touchPoint_.distance(kRightAim);
    const float d2 = touchPoint_.distance(kStrikeLeftAim);
    log("Dist1 %f Dist2 = %f", d1, d2);
    attackNo_ = d2 <= d1 ? 2 : 3;
    dino_->clearTracks();
}

void Fishing_View::attack() {
    // Plays whatever number attackNo_ holds, so pounce, strikeSide or a direct assignment has to
    // come first.
    dino_->setAnimation(0, name("Attack_%d", attackNo_), false);
    idleAfter();
}

void Fishing_View::idleAfter() { IdleQueue::queue(dino_, 300, IdleQueue::everyThird(), IdleQueue::Start::QueueBehind); }
