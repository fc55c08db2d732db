/*
 * Runs the play of a hopping game in which the figure keeps its x and the world moves instead. A
 * tap on a button starts a hop: scenery and leaves slide left, and a delayed check on the dinosaur
 * then decides between a landing and a fall. A landing adds new leaves and sends passed scenery to
 * the right end; a fall waits a moment and slides everything back. jumpKind_ carries the size of
 * the hop from the tap to both outcomes, and nextLeafTag_ is the first unused tag, where loops
 * over the leaves stop.
 */
#include "Water_Jump.h"

#include <cstdio>

#include "frame/PraiseVoice.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using namespace waterjump;

namespace {

// Files are numbered from 1 and each frame lasts 0.1 s, so the five drop frames take 0.5 s. A name
// must fit 32 bytes with its terminator, as snprintf cuts a longer one.
Animation* framesOf(const char* format, int count) {
    Animation* frames = Animation::create();
    char file[32];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(file, sizeof file, format, i);
        frames->addSpriteFrameWithFile(file);
    }
    frames->setDelayPerUnit(0.1);
    return frames;
}

// The frames, then a fade to nothing in 0.15 s.
FiniteTimeAction* playOnce(Animation* frames) {
    return Sequence::create(Animate::create(frames), FadeTo::create(0.15, 0));
}

} // namespace

Water_Jump::~Water_Jump() = default;

Scene* Water_Jump::createScene() { return createSceneWith<Water_Jump>(); }

void Water_Jump::buildPlay() {
    int i = 0;
    for (Sprite* s : addPictures(kSkies)) world_[i++] = s;
    world_[0]->runAction(Repeat::create(SoundAction::create("River.mp3", 1.72), kRepeatForever));
    for (Sprite* s : addPictures(kMountains)) world_[i++] = s;
    addPictures(kTreesOn1, world_[3]);
    addPictures(kTreesOn2, world_[4]);
    addPictures(kTreesOn3, world_[5]);
    for (Sprite* s : addPictures(kWaters)) world_[i++] = s;
    // With the middle water mirrored, the edges it shares with its two neighbours show the same
    // side of the picture.
    world_[7]->setFlippedX(true);
    for (Sprite* s : addPictures(kGrasses)) world_[i++] = s;
    addPictures(kOnGrass1, world_[9]);
    addPictures(kOnGrass2, world_[10]);
    addPictures(kOnGrass3, world_[11]);
    useBusyLock(BusyLock(world_[9]));

    std::vector<Sprite*> buttons = addPictures(kButtons);
    oneLeaf_ = buttons[0];
    twoLeaf_ = buttons[1];

    // Marks the landing point and supplies the leaf width. It is neither in world_ nor given a
    // leaf tag, so slideWorld leaves it in place while the row passes.
    template_ = addSprite("Jump_Leaf.png", Vec2(kLandingX, kLeafY));
    template_->setVisible(false);
    leafWidth_ = template_->getContentSize().width;
    span_ = leafWidth_ + kLeafGap;

    float x = kLandingX;
    for (int k = 0; k < kFirstLeaves; ++k) {
        Sprite* leaf = addLeaf(x);
        // Ends as the x of the tenth leaf, 245 + 9 * span_, and stays fixed from then on: a
        // landing has slid the row left by just the room its new leaves fill.
        rowEndX_ = x;
        x += leafWidth_ + kLeafGap;
        // The first leaf is never a gap, because the dinosaur starts on it.
        if (k > 0) Hide_Leaf(leaf->getTag());
        ++nextLeafTag_;
        log("Leaf %d-> Pos %f Leaf->getContentSize().width+40 %f", nextLeafTag_, leaf->getPositionX(),
            leafWidth_ + 30);
    }

    dino_ = mHelper::createAnimation("Water_Jumping_View.json", "Water_Jumping_View.atlas", 1);
    dino_->setPosition(kDinoX, kDinoY);
    dino_->setScale(0.9f);
    dino_->setAnimation(0, "Idle", true);
    addChild(dino_, 3);

    // What a landing, a fall and a new leaf show, loaded now rather than mid-hop.
    dropFrames_ = framesOf("Dino_Drop_%d.png", 5);
    splashFrames_ = framesOf("Leaf_Water%d.png", 3);
    for (const char* picture : {"Jump_Clock.png", "Jump_Clock_Shadow.png", "Thorn_Fish.png"})
        TextureCache::instance().addImage(picture);
}

void Water_Jump::onHudReady() { mHelper::printAllAnimation(dino_); }

Sprite* Water_Jump::leaf(int tag) const { return getChildByTag<Sprite*>(tag); }

Sprite* Water_Jump::addLeaf(float x) {
    Sprite* leaf = addSprite("Jump_Leaf.png", Vec2(x, kLeafY));
    leaf->setTag(nextLeafTag_);
    return leaf;
}

// Turns a plain leaf into a gap about half the time, by the low bit of one random number. The leaf
// after a gap or a thorn fish stays visible, so a two-leaf hop over either one finds something to
// land on.
void Water_Jump::Hide_Leaf(int tag) {
    const uint32_t r = Random::next();
    Sprite* leaf = this->leaf(tag);
    Sprite* before = this->leaf(tag - 1);
    if (!leaf || !before) return;
    if ((r & 1) && leaf->getOpacity() == kPlain && before->getOpacity() != kThornFish && before->isVisible())
        leaf->setVisible(false);
}

// --- hops --------------------------------------------------------------------

void Water_Jump::playTouch(const Vec2& p) {
    // A hop's delayed check, the jump in standUp and the thorn fish ending all run on the
    // dinosaur, so an action there means the last hop is not settled yet. Refusing the tap also
    // keeps jumpKind_ unchanged until its outcome has used it.
    if (dino_->getNumberOfRunningActions() > 0) return;
    if (oneLeaf_->getBoundingBox().containsPoint(p)) hop(1);
    else if (twoLeaf_->getBoundingBox().containsPoint(p)) hop(2);
}

void Water_Jump::hop(int kind) {
    jumpKind_ = kind;
    dino_->clearTracks();
    if (kind == 1) {
        audio().playEffect("Tap.mp3");
        pulse(oneLeaf_);
        // Check_Leaf puts the time scale back to 1, so a two-leaf hop after this one plays at
        // normal speed.
        dino_->setTimeScale(1.4f);
        dino_->setAnimation(0, "Jump_1", false);
        log("Dinosaur->getTimeScale() %f", dino_->getTimeScale());
        audio().playEffect("Dino Jump2.mp3");
        slideWorld(-span_, 0.3);
        // The check comes 0.01 s after the slide ends (0.31 against 0.3, and 0.48 against 0.47 for
        // two leaves), so the leaves stand still when their distance is measured.
        dino_->runAction(Sequence::create(DelayTime::create(0.31), CallFunc::create([this] { Check_Leaf(); })));
        return;
    }
    audio().playEffect("Dino Jump2.mp3");
    audio().playEffect("Tap.mp3");
    twoLeaf_->runAction(Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1, 1)));
    slideWorld(-2 * span_, 0.47);
    dino_->setAnimation(0, "Jump_2", false);
    dino_->runAction(Sequence::create(DelayTime::create(0.48), CallFunc::create([this] { Check_Leaf(); })));
}

// Hidden leaves slide too: a gap keeps its place in the row, and Generat_Leaf may still show it
// again.
void Water_Jump::slideWorld(float dx, double seconds) {
    for (Sprite* piece : world_) piece->runAction(MoveBy::create(seconds, Vec2(dx, 0)));
    for (int tag = kFirstLeafTag; tag < nextLeafTag_; ++tag)
        if (Sprite* l = leaf(tag)) l->runAction(MoveBy::create(seconds, Vec2(dx, 0)));
}

// Hidden leaves are skipped, which is what makes a gap a fall. Leaves lie at least 30 points
// apart, far more than the tolerance, so no more than one can match.
Sprite* Water_Jump::reachedLeaf() const {
    const Vec2 landing = template_->getPosition();
    for (int tag = kFirstLeafTag; tag < nextLeafTag_; ++tag) {
        Sprite* l = leaf(tag);
        if (l && l->isVisible() && l->getPosition().distance(landing) <= kLandingTolerance) return l;
    }
    return nullptr;
}

void Water_Jump::Check_Leaf() {
    dino_->clearTracks();
    dino_->setTimeScale(1);
    dino_->setAnimation(0, "Idle", true);
    if (Sprite* l = reachedLeaf()) land(l);
    else fall();
}

Sprite* Water_Jump::addDrop(const Vec2& at) { return addSprite("Dino_Drop_1.png", at, 5); }

void Water_Jump::fall() {
    audio().playEffect((Random::next() & 1) ? "careful.mp3" : "No.mp3");
    audio().playEffect("jums.mp3");
    addDrop(template_->getPosition())->runAction(playOnce(dropFrames_.get()));
    // The dinosaur sinks and vanishes within 0.1 s, but the world goes back only after 0.5 s, when
    // the five drop frames have played.
    busyLock().holdThen(0.5, [this] { SetBack(); });
    dino_->runAction(Sequence::create(MoveBy::create(0.1, Vec2(0, -15)), Hide::create()));
}

void Water_Jump::land(Sprite* leaf) {
    log("Jump_No %d", jumpKind_);
    audio().playEffect("Water_4.mp3");
    Generat_Leaf(jumpKind_);

    Sprite* splash = Sprite::create("Leaf_Water1.png");
    const Size& size = splash->getContentSize();
    splash->setPosition(size.width / 2 - 20, size.height / 2);
    splash->setScale(0.8f);
    leaf->addChild(splash, -1);
    leaf->runAction(Sequence::create(MoveBy::create(0.05, Vec2(0, -15)), MoveBy::create(0.05, Vec2(0, 15))));

    // Scored before the leaf's kind is looked at, so landing on a thorn fish earns the point as
    // well.
    addScore(1);
    log("Oppthis->getChildByTag(PutCheck)-> %d", leaf->getOpacity());
    if (leaf->getOpacity() == kClockLeaf) {
        audio().playEffect("stamp.mp3");
        addTime(kClockSeconds);
        PraiseVoice::maybe(PraiseVoice::threeInFive);
        leaf->setOpacity(kPlain);
        leaf->removeAllChildren();  // the clock, its shadow and the splash
        // The splash was a child of the leaf and has just been removed with the others, so the
        // last line of this method must not touch it.
        splash = nullptr;
    } else if (leaf->getOpacity() == kThornFish) {
        caughtByThornFish();
    }
    recycleScenery();
    if (splash) splash->runAction(playOnce(splashFrames_.get()));
}

// The dinosaur arcs to a point 90 lower in 0.67 s. The drop, hidden until then, plays its 0.5 s of
// frames, and at 0.67 + 0.5 = 1.17 s the failure sound and View_Complete follow.
void Water_Jump::caughtByThornFish() {
    busyLock().hold(0.21);
    audio().playEffect("Memmory_Wrong.mp3");
    dino_->clearTracks();
    dino_->runAction(Sequence::create(
        JumpTo::create(0.67, Vec2(dino_->getPositionX(), dino_->getPositionY() - 90), 90, 1), Hide::create()));
    dino_->setAnimation(0, "Jump_1", false);
    stopCountdown();

    Sprite* drop = addDrop(template_->getPosition() - Vec2(0, 50));
    drop->setVisible(false);
    drop->runAction(Sequence::create(DelayTime::create(0.67), Show::create(), playOnce(dropFrames_.get())));
    drop->runAction(Sequence::create(DelayTime::create(0.67), SoundAction::create("jums.mp3", 2)));
    dino_->runAction(Sequence::create(DelayTime::create(1.17), SoundAction::create("failed.mp3", 1.28)));
    scheduleOnce([this](double) { View_Complete(); }, 1.17, "View_Complete");
}

// Moves at most one column of four pieces per landing. The columns follow each other in a ring, so
// 0 goes behind 2, 1 behind 0 and 2 behind 1. Testing the grass is enough, since slideWorld moves
// all strips by the same distance.
void Water_Jump::recycleScenery() {
    // Pieces: sky k, mountain 3 + k, water 6 + k, grass 9 + k; piece k goes
    // behind piece `after`, and a water goes flipped or not.
    auto moveOn = [this](int k, int after, bool flipWater) {
        for (int strip = 0; strip < 12; strip += 3) {
            Sprite* piece = world_[strip + k];
            piece->setPositionX(world_[strip + after]->getPositionX() + world_[strip]->getContentSize().width);
        }
        world_[6 + k]->setFlippedX(flipWater);
    };
    if (world_[9]->getPositionX() <= kRecycleAt) moveOn(0, 2, true);
    else if (world_[10]->getPositionX() <= kRecycleAt) moveOn(1, 0, false);
    else if (world_[11]->getPositionX() <= kRecycleAt) moveOn(2, 1, true);
}

// --- new leaves --------------------------------------------------------------

void Water_Jump::putClockOn(Sprite* leaf) {
    Sprite* clock = Sprite::create("Jump_Clock.png");
    clock->setAnchorPoint(Vec2(0.5f, 0.1f));
    clock->setPosition(leaf->getContentSize().width / 2, clock->getContentSize().height - 10);
    leaf->addChild(clock);
    Sprite* shadow = addSprite("Jump_Clock_Shadow.png", Vec2(clock->getPositionX(), 45), 0, leaf);
    shadow->setAnchorPoint(Vec2(0.5f, 0));
    // This must be set before Hide_Leaf sees the leaf: only a leaf of opacity 255 may become a
    // gap, so the clock stays visible.
    leaf->setOpacity(kClockLeaf);
}

void Water_Jump::Generat_Leaf(int kind) {
    if (kind == 1) {
        Sprite* n = addLeaf(rowEndX_);
        n->setFlippedX(Random::coin());
        Sprite* before = leaf(nextLeafTag_ - 1);
        const bool plainBefore = before && before->getOpacity() == kPlain;
        // Of the numbers 1 to 11, the values 3, 6 and 9 pass, so a fish comes 3 times in 11, and
        // only after a plain leaf.
        if ((Random::next() % 11 + 1) % 3 == 0 && plainBefore) {
            // If the leaf before was a gap it is shown again, so there is a leaf from which a
            // two-leaf hop clears the fish.
            before->setVisible(true);
            Sprite* fish = addSprite("Thorn_Fish.png", Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2), 0, n);
            fish->setAnchorPoint(Vec2(0.5f, 0.1f));
            n->setOpacity(kThornFish);
        } else if ((Random::next() % 10 + 1) % 3 == 0 && plainBefore) {
            putClockOn(n);
        }
        Hide_Leaf(nextLeafTag_);
        ++nextLeafTag_;
        return;
    }
    if (kind != 2) return;

    // The row has slid by two spans, leaving its old last leaf at rowEndX_ - 2 * span_; the two
    // new ones fill the places up to rowEndX_.
    Sprite* a = addLeaf(rowEndX_ - span_);
    a->setFlippedX(Random::coin());
    Sprite* before = leaf(nextLeafTag_ - 1);
    const uint32_t r = Random::next() % 11;
    if ((r == 3 || r == 7) && before && before->getOpacity() != kClockLeaf) putClockOn(a);
    Hide_Leaf(nextLeafTag_);
    ++nextLeafTag_;

    Sprite* b = addLeaf(rowEndX_);
    b->setFlippedX(Random::coin());
    log("Leaf %d-> Pos %f", nextLeafTag_, b->getPositionX());
    Hide_Leaf(nextLeafTag_);
    ++nextLeafTag_;
}

// --- after a fall ------------------------------------------------------------

void Water_Jump::standUp() {
    dino_->clearTracks();
    dino_->setAnimation(0, "Idle", true);
    dino_->setPosition(kDinoX, kDinoY);
    // This jump leads nowhere but lasts 0.15 s, as long as the slide in SetBack, so playTouch
    // refuses taps until the world is back in place.
    dino_->runAction(JumpBy::create(0.15, Vec2(0, 0), 15, 1));
    dino_->setVisible(true);
}

void Water_Jump::SetBack() {
    if (jumpKind_ == 1) {
        standUp();
        slideWorld(span_, 0.15);
    } else if (jumpKind_ == 2) {
        slideWorld(2 * span_, 0.15);
        standUp();
    }
}
