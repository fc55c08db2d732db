/*
 * Runs the dinosaur bath scene: a tray of four pages holds washing tools, then toys, then petal
 * bowls, and dragging them over the scene completes steps. A touch picks up one item, the move
 * handler passes each move to that item's method, and the release puts it back. Nodes carry state
 * besides their looks: opacity tells whether a thumbnail may be picked and how full a foam or drop
 * is, and tags hold the dinosaur's state and finished work. The germ panel must be cleared first,
 * since the third kill unlocks the soap, shampoo, shower, towel and next button.
 */
#include "BathView.h"

#include <cmath>
#include <cstdio>

#include "frame/CompletionBurst.h"
#include "frame/IdleQueue.h"
#include "frame/OpacityStep.h"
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
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using namespace bath;

namespace {

// These opacities double as states. 254 looks the same as 255 on screen, yet the touch code
// compares with exactly 255, so a picture can be closed to touches without visible fading.
// Changing a value to another one near it can therefore alter behaviour without altering the
// picture.
constexpr uint8_t kUsable = 255, kLocked = 254, kUsed = 190, kPoured = 254;
// Stored as the opacity of mountain_, which serves as a flag for whether a voice line may still be
// spoken during the current touch.
constexpr uint8_t kVoiceOpen = 255, kVoiceSpoken = 254;
constexpr int kDoneTag = 5;      // a finished soap or shampoo, a killed germ, a blown dirt spot, an open panel
constexpr int kShadowTag = 5;    // a bowl's shadow
constexpr int kPetalsTag = 1;    // a bowl's petals
// Length in seconds of a reaction before the idles return, and also of the grace time that
// touchTimer() starts.
constexpr double kReaction = 1.33;
// One slide of the tray. A page turn uses up to two of them one after the other, which is why
// turnPage() holds the lock for 0.4 s.
constexpr double kPageMove = 0.2;
const Vec2 kParked{-500, -500};
const Vec2 kToolParked{-500, -900};

Vec2 vec(const bath::Point& p) { return Vec2(p.x, p.y); }
Rect rect(const bath::Area& a) { return Rect(a.left, a.bottom, a.width, a.height); }
// Foam and drop tables are written relative to the body, so one shift moves them all together.
Vec2 shifted(const bath::Point& p) { return Vec2(p.x + kBodyShift.x, p.y + kBodyShift.y); }

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }
// The slides are relative moves. A thumbnail stays aligned only if each slide down is matched by a
// slide up and runs to its end, so nothing else should move a thumbnail in the meantime.
MoveBy* slideIn() { return MoveBy::create(kPageMove, Vec2(0, kPageSlide)); }
MoveBy* slideOut() { return MoveBy::create(kPageMove, Vec2(0, -kPageSlide)); }
// Waits for exactly one slide, so the new thumbnails rise after the old ones have left.
Sequence* slideInLater() { return Sequence::create(DelayTime::create(kPageMove), slideIn()); }
Sequence* slideOutAndIn() { return Sequence::create(slideOut(), slideIn()); }
Sequence* slideOutLater() { return Sequence::create(DelayTime::create(kPageMove), slideOut()); }
Sequence* pulseOnce() { return Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f)); }
CallFunc* opacityNow(Node* n, uint8_t o) { return CallFunc::create([n, o] { n->setOpacity(o); }); }

// Colour shows the state to the player, while opacity is what the pick-up tests read. The caller
// chooses the locked value: 254 keeps the picture solid, 190 makes it visibly faint.
void setUsable(Sprite* s, bool usable, uint8_t locked) {
    s->setOpacity(usable ? kUsable : locked);
    s->setColor(usable ? Color3B::WHITE : Color3B::GRAY);
}

Animate* frames(std::initializer_list<const char*> files, double delay, unsigned loops = 1) {
    Animation* a = Animation::create();
    for (const char* f : files) a->addSpriteFrameWithFile(f);
    a->setDelayPerUnit(delay);
    a->setLoops(loops);
    return Animate::create(a);
}

// The hint's position is also used as the drop target for toys and bowls, so it matters even while
// the hint is invisible.
ParticleSystem* hiddenHint(Node* parent, const Vec2& at, int z = 0) {
    ParticleSystem* p = ParticleSystem::create("PutHint.plist");
    p->setPosition(at);
    p->setVisible(false);
    parent->addChild(p, z);
    return p;
}

} // namespace

Scene* BathView::createScene() { return createSceneWith<BathView>(); }

BathView::~BathView() = default;

// The state lives in the skeleton's tag. Before the skeleton exists the answer is kIdle, so the
// call works at any point of the set-up.
int BathView::dinoState() const { return dino_ ? dino_->getTag() : kIdle; }

// --- set-up ------------------------------------------------------------------

bool BathView::setUpScene() {
    embedOverlay(20);
    audio().playEffect("bathtime.mp3");

    // The river's sound starts again every 1.72 s for as long as the scene runs.
    river_ = addFullScreenSprite("Bath_Back_Water.png");
    river_->runAction(RepeatForever::create(SoundAction::create("River.mp3", 1.72)));
    addFullScreenSprite("Bath_back_bg.png");

    Sprite* cloudA = addSprite("Bath_cloud.png", {-150, 710});
    cloudA->runAction(forever(Sequence::create(MoveTo::create(22, Vec2(1200, 710)), MoveTo::create(22, Vec2(-150, 710)))));
    Sprite* cloudB = addSprite("Bath_cloud.png", {1350, 670});
    cloudB->runAction(forever(Sequence::create(MoveTo::create(24, Vec2(-200, 670)), MoveTo::create(24, Vec2(1300, 670)))));

    riverSkeleton_ = mHelper::createAnimation("Back_Water.json", "Back_Water.atlas", 1);
    riverSkeleton_->setPosition(144, 100);
    riverSkeleton_->setAnimation(0, "Idle", true);
    addChild(riverSkeleton_);

    mountain_ = addFullScreenSprite("Bath_mountain.png");
    lock_ = BusyLock(mountain_);

    addFlowers();
    addToys();

    dino_ = mHelper::createAnimation("Bath_View.json", "Bath_View.atlas", 1);
    dino_->setPosition(523, 225);
    addChild(dino_);
    mHelper::hideSlot(dino_, "Shadow_Full");
    mHelper::printAllAnimation(dino_);

    char file[48];
    for (int k = 0; k < 3; ++k) {
        std::snprintf(file, sizeof file, "Magnifier_%d", k + 1);
        smallGerms_[k] = mHelper::createAnimation(std::string(file) + ".json", std::string(file) + ".atlas", 0.7f);
        smallGerms_[k]->setAnimation(0, "Idle", true);
        addChild(smallGerms_[k]);
    }

    // Toys 2 and 3 are raised above nodes of the default order that are added later, such as the
    // tray. The negative x scale mirrors toy 2.
    toys_[1]->setLocalZOrder(3);
    toys_[2]->setLocalZOrder(3);
    toys_[1]->setPosition(51, 272);
    toys_[1]->setScale(-1, 1);
    toys_[2]->setPosition(956, 206);
    toys_[2]->setScale(1, 1);
    toys_[3]->setPosition(799.5f, 342);
    for (int i = 0; i < 4; ++i) toyHints_[i] = hiddenHint(this, vec(kToySpots[i]));

    Sprite* tray = Sprite::create("Inj_Panel.png");
    tray->setPosition(Director::getInstance()->getWinSize().width / 2, tray->getContentSize().height / 2);
    addChild(tray);

    addFoamAndDrops();
    for (int k = 0; k < 3; ++k) smallGerms_[k]->setPosition(vec(kSmallGerms[k]));

    // One probe is shared by the magnifier and the washing tools. Each move method places it anew
    // before testing with it, because its last position may belong to another tool.
    tip_ = Probe::add(this, {Director::getInstance()->getWinSize().width / 2, 90});
    addThumbnailsAndTools();

    bowlHint_ = hiddenHint(this, vec(kBowlSpot), 2);
    for (int k = 0; k < 5; ++k) {
        std::snprintf(file, sizeof file, "Hair_Dryer_Dirt_%d.png", k + 1);
        dirt_[k] = addSprite(file, vec(kDryerDirt[k]));
        // These sprites stand in for dirt drawn by the skeleton. They stay hidden until the dryer
        // reaches the spot, when moveHairDryer() hides the skeleton's slot and lets the sprite
        // fall.
        dirt_[k]->setVisible(false);
    }

    next_ = addSprite("Spa_next.png", {955, 60});
    previous_ = addSprite("Spa_previous.png", {69, 60});
    // Both buttons start closed. The third killed germ opens the next button, and the first turn
    // forward opens the previous one.
    setUsable(next_, false, kUsed);
    setUsable(previous_, false, kUsed);

    // The shower's running water.
    Sprite* shower = tools_[kShower - 3];
    Sprite* stream = addSprite("shower_water_1.png", {-10, 35}, 0, shower);
    stream->runAction(RepeatForever::create(frames({"shower_water_1.png", "shower_water_2.png", "shower_water_3.png"}, 0.1)));

    // The dimmer's opacity tells the touch code whether the germ panel is up: 0 means the normal
    // scene, 255 a panel ready for use, and values between them a fade during which nothing can be
    // picked.
    dim_ = addPicture(scenery::PictureRow{.file = "Bon_Pop_Black.png", .x = scenery::mid(), .y = scenery::mid(), .z = 3});
    dim_->setOpacity(0);
    addGermPanel();
    addToyThumbnails();
    addBowls();
    Idle();
    return true;
}

// Makes ten flowers for each of the four bowls, all hidden at one home point until pourBowl()
// sends them out. Row n - 1 of flowers_ belongs to bowl n.
void BathView::addFlowers() {
    char file[48];
    for (int n = 1; n <= 4; ++n) {
        for (int m = 0; m < 10; ++m) {
            // The first bowl mixes four pictures: the lowest two random bits give 0 to 3, so the
            // file number is 1 to 4. The other bowls use one picture each.
            if (n == 1) std::snprintf(file, sizeof file, "Bath_Flower_1_%u.png", (Random::next() & 3u) + 1);
            else std::snprintf(file, sizeof file, "Bath_Flower_%d.png", n);
            Sprite* f = addSprite(file, vec(kFlowerHome));
            f->setVisible(false);
            f->runAction(RepeatForever::create(Sequence::create(SkewTo::create(0.2, -5, 5), SkewTo::create(0.2, 5, -5),
                                                                SkewTo::create(0.2, 5, 5), SkewTo::create(0.2, -5, -5))));
            flowers_[n - 1][m] = f;
        }
    }
}

// Creates the toys hidden at the origin. Only the first gets its place here; setUpScene() places
// the other three, and putToy() makes each one visible.
void BathView::addToys() {
    char file[48];
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(file, sizeof file, "Bath_Toy_%d.png", i);
        Sprite* toy = addSprite(file, {0, 0});
        toy->setVisible(false);
        std::snprintf(file, sizeof file, "Bath_Toy_Water_%d.png", i);
        Sprite* ring = Sprite::create(file);
        // The ring's bottom edge on the toy's bottom edge.
        ring->setPosition(toy->getContentSize().width / 2, ring->getContentSize().height / 2);
        toy->addChild(ring);
        toys_[i - 1] = toy;
    }
    toys_[0]->setPosition(vec(kToySpots[0]));
    toys_[0]->setScale(0.5f);
}

// Builds 35 soap foams, 35 shampoo foams and 15 water drops, all fully transparent. They are
// always present and animated; the tools only raise and lower their opacity, which serves as the
// progress of each one.
void BathView::addFoamAndDrops() {
    // Each foam breathes for ever; both of its times are drawn once.
    auto breathe = [](Sprite* s) {
        // The first wait is 0.1 to 1.2 s and the rest between breaths 0.1 to 0.3 s, so
        // neighbouring foams fall out of step with each other.
        double wait = 0.1 + 1.1 * Random::unitInclusive();
        double rest = 0.1 + 0.2 * Random::unitInclusive();
        s->runAction(Sequence::create(DelayTime::create(wait),
                                      forever(Sequence::create(ScaleTo::create(0.3, 1.12f), ScaleTo::create(0.3, 1.0f),
                                                               DelayTime::create(rest)))));
    };
    for (int k = 0; k < 35; ++k) {
        soapFoam_[k] = addSprite("Bath_soap_foam.png", shifted(kSoapFoam[k]));
        soapFoam_[k]->setOpacity(0);
        breathe(soapFoam_[k]);
        shampooFoam_[k] = addSprite("Bath_shampoo_foam.png", shifted(kShampooFoam[k]));
        shampooFoam_[k]->setOpacity(0);
        breathe(shampooFoam_[k]);
    }
    for (int k = 0; k < 15; ++k) {
        Sprite* d = addSprite("Bath_drop.png", shifted(kDrops[k]));
        // Anchored at the top edge, so a drop shrinks upwards towards its upper end.
        d->setAnchorPoint(Vec2(0.5f, 1));
        d->setOpacity(0);
        // The integer division comes first and gives whole numbers 0 to 9, so the slide lasts 0 to
        // 1.8 s in steps of 0.2. A draw of 13 gives 13 / 2 = 6 and so 1.2 s.
        double slide = static_cast<double>((Random::next() % 20) / 2) * 0.2;
        // The drop slides down 10, shrinks to nothing, jumps back up 10 while invisible and grows
        // again. The two moves cancel out, so repeating them does not let the drop wander from its
        // spot.
        d->runAction(RepeatForever::create(Sequence::create(MoveBy::create(slide, Vec2(0, -10)), ScaleTo::create(0.3, 0.0f),
                                                            MoveBy::create(0.01, Vec2(0, 10)),
                                                            ScaleTo::create(0.3, 1.0f))));
        drops_[k] = d;
    }
}

void BathView::addThumbnailsAndTools() {
    const float W = Director::getInstance()->getWinSize().width;
    magnifierThumb_ = addSprite("Spa_Magic_Thumb.png", {235, -280}, 2);
    magnifier_ = addSprite("Bath_Magnifier.png", {W / 2, -560}, 10);
    magnifier_->setAnchorPoint(Vec2(0.9f, 0.1f));
    for (int t = kSoap; t <= kHairDryer; ++t) {
        const ToolRow& r = row(t);
        // Every thumbnail starts one slide below its place, so a single slideIn() brings it
        // exactly to the row's position. Arrays of tools are indexed by tool number minus 3.
        Sprite* thumb = addSprite(r.thumb, {r.place.x, r.place.y - kPageSlide});
        // Locked until the germs are gone; the hair dryer is usable from the start.
        setUsable(thumb, t == kHairDryer, kLocked);
        thumbs_[t - 3] = thumb;
    }
    // Page 1 slides in; the magnifier thumbnail then pulses for ever.
    magnifierThumb_->runAction(Sequence::create(slideIn(), forever(pulseOnce())));
    // Shampoo and hair dryer stay below the edge until page 2, and the shower and towel are shared
    // by pages 1 and 2.
    for (int t : {kSoap, kShower, kTowel}) thumbs_[t - 3]->runAction(slideIn());

    for (int t = kSoap; t <= kHairDryer; ++t) {
        const bool dryer = t == kHairDryer;
        // The full-size tools wait below the screen. They are moved rather than shown and hidden,
        // so a parked tool must stay clear of anything it is tested against.
        Sprite* s = addSprite(row(t).sprite, dryer ? Vec2(283, -900) : Vec2(233, -300), 12);
        if (t == kShampoo) s->setAnchorPoint(Vec2(0.25f, 0));
        if (dryer) {
            s->setAnchorPoint(Vec2(0.45f, 0));
            ParticleSystem* air = ParticleSystem::create("Hair_Dry.plist");
            air->setPosition(15, 130);
            s->addChild(air, -1);
        }
        tools_[t - 3] = s;
    }
}

// Everything the spray needs is a child of the panel, so probes, hints, germs and bottle share the
// panel's coordinates. The panel waits outside the window until moveMagnifier() slides it to the
// origin.
void BathView::addGermPanel() {
    const Size win = Director::getInstance()->getWinSize();
    germPanel_ = Layer::create();
    germPanel_->setPosition(-1024, -768);
    addChild(germPanel_, 3);
    panelBg_ = addSprite("Bath_Panel.png", {win.width / 2, win.height / 2}, 0, germPanel_);
    char file[32];
    for (int k = 0; k < 3; ++k) {
        std::snprintf(file, sizeof file, "Magnifier_%d", k + 1);
        SkeletonAnimation* g = mHelper::createAnimation(std::string(file) + ".json", std::string(file) + ".atlas", 1);
        g->setAnimation(0, "Idle", true);
        g->setPosition(vec(kBigGerms[k]));
        germPanel_->addChild(g);
        double wait = 0.5 + 1.1 * Random::unitInclusive();
        // Each germ starts hopping after its own wait of 0.5 to 1.6 s, which keeps the three from
        // jumping together. The hop has no net movement.
        g->runAction(Sequence::create(DelayTime::create(wait),
                                      forever(JumpBy::create(0.3, Vec2(0, 0), 15, 1))));
        bigGerms_[k] = g;
        const Vec2 above(kBigGerms[k].x, kBigGerms[k].y + kGermProbeAbove);
        germProbes_[k] = Probe::add(germPanel_, above);
        germHints_[k] = hiddenHint(germPanel_, above);
    }
    sprayProbe_ = Probe::add(germPanel_);
    bottle_ = addSprite("Bath_Spray_Bottle.png", {820, 384}, 0, germPanel_);
    bottle_->setAnchorPoint(Vec2(0.5f, 0.2f));
}

// Lays the thumbnails in a row, each starting from the previous one's x plus that picture's width.
// Each toy also gets a loose copy that follows the finger, while the thumbnail itself stays in the
// row, hidden.
void BathView::addToyThumbnails() {
    char file[48];
    float x = 225;
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(file, sizeof file, "Bath_Toy_Thumb_%d.png", i);
        Sprite* t = addSprite(file, {x, -275});
        x += t->getContentSize().width;
        std::snprintf(file, sizeof file, "Bath_Toy_Thumb_Shadow%d.png", i);
        const Size own = t->getContentSize();
        addSprite(file, {own.width / 2, own.height / 2}, -1, t);
        std::snprintf(file, sizeof file, "Bath_Toy_Thumb_%d.png", i);
        toyCopies_[i - 1] = addSprite(file, {-300, -300}, 3);
        toyThumbs_[i - 1] = t;
    }
    // These nudges come after the row is laid out, so they shift single thumbnails without pushing
    // the ones to their right.
    toyThumbs_[1]->setPositionX(toyThumbs_[1]->getPositionX() + 12);
    toyThumbs_[2]->setPositionX(toyThumbs_[2]->getPositionX() + 18);
    toyThumbs_[3]->setPositionY(-290);
}

// A bowl is stacked from back, petals and front, with a shadow behind. Later code finds the shadow
// and petals by tag and the empty mark by the name "none", so these must be kept when the stack
// changes.
void BathView::addBowls() {
    char file[48];
    float x = 250;
    for (int i = 1; i <= 4; ++i) {
        Sprite* b = addSprite("Leafs_Bowl_Back.png", {x, -290});
        const float w = b->getContentSize().width;
        x += w + 35;
        Sprite* shadow = Sprite::create("Leafs_Bowl_Shadow.png");
        shadow->setPosition(w / 2 + 5, shadow->getContentSize().height / 2);
        b->addChild(shadow, -1, kShadowTag);
        std::snprintf(file, sizeof file, "Leafs_Bowl_%d.png", i);
        Sprite* petals = Sprite::create(file);
        petals->setPosition(w / 2, petals->getContentSize().height / 2);
        petals->setTag(kPetalsTag);
        b->addChild(petals);
        Sprite* front = Sprite::create("Leafs_Bowl_Front.png");
        front->setPosition(w / 2, front->getContentSize().height / 2);
        b->addChild(front);
        Sprite* none = Sprite::create("Bath_None.png");
        none->setVisible(false);
        none->setPosition(w / 2, front->getContentSize().height / 2 + 30);
        none->setScale(0.8f);
        none->setName("none");
        b->addChild(none);
        bowls_[i - 1] = b;
    }
}

// --- the dinosaur --------------------------------------------------------------

void BathView::setDinoState(int state) { dino_->setTag(state); }

// Sets the state before queueing, and clears earlier animations first, so a looping tool animation
// gives way at once.
void BathView::Idle() {
    setDinoState(kIdle);
    IdleQueue::queue(dino_, 200, IdleQueue::everyThird(), IdleQueue::Start::ClearFirst);
}

void BathView::idleLater() { scheduleOnce([this](double) { Idle(); }, kReaction, "Idle"); }

// Plays one animation once and marks the dinosaur as reacting until the delayed Idle(). During
// that time soap, shower and towel do not start their own animation, since they wait for kIdle. A
// null sound gives a silent reaction.
void BathView::react(const char* sound, const char* animation) {
    if (sound) audio().playEffect(sound);
    dino_->clearTracks();
    dino_->addAnimation(0, animation, false);
    setDinoState(kReacting);
    idleLater();
}

void BathView::bathReaction() {
    static constexpr const char* kLaughs[3][2] = {
        {"Bath_Laguh1.mp3", "Tap"}, {"Bath_Laguh2.mp3", "Happy_EB"}, {"Bath_Laguh3.mp3", "Happy"}};
    const uint32_t d = Random::next() % 3;
    react(kLaughs[d][0], kLaughs[d][1]);
}

// Puts the bottle back at its resting place after a kill if the finger has let go meanwhile. If
// the spray is still held, the bottle is left where it is for the next move.
void BathView::Check() {
    if (tool_ == kNoTool) bottle_->setPosition(820, Director::getInstance()->getWinSize().height / 2);
}

// Records a step and then lets the step list decide whether the panel may open. Each finished task
// goes through here, so completion is checked after every one of them.
void BathView::markDone(int step) {
    steps_.done(step);
    Complete_Set();
}

void BathView::Complete_Set() { steps_.openWhenComplete(panel()); }

void BathView::burst() {
    CompletionBurst::play(this, "SpaComplete.plist", CompletionBurst::windowCentre(), 10);
}

// Resets the id to 0, which means that no loop is playing. The soap and towel methods rely on that
// value to notice the moment they come back onto the body.
void BathView::stopLoopSound() {
    audio().stopEffect(loopSoundId_);
    loopSoundId_ = 0;
}

void BathView::onExitTransitionDidStart() {
    // Whatever the finger still holds, the bath's sounds end with the bath.
    if (river_) river_->stopAllActions();
    if (loopSoundId_ != 0) stopLoopSound();
    GameLayer::onExitTransitionDidStart();
}

// --- touches -----------------------------------------------------------------

bool BathView::onTouchBegan(Touch* touch, Event*) {
    // A touch that starts while the lock holds is refused, so nothing can be picked up during a
    // page turn, a pour or the opening of the germ panel.
    if (lock_.isBusy()) return false;
    touchPoint_ = convertTouchToNodeSpace(touch);

    if (dim_->getOpacity() != 0) {
        // The germ panel is up: only the spray bottle answers.
        if (bottle_->getBoundingBox().containsPoint(germPanel_->convertToNodeSpace(convertToWorldSpace(touchPoint_))) &&
            dim_->getOpacity() == 255) {
            // Reached only when the dimmer is fully up. During its fades the touch is still
            // swallowed below, so nothing behind the panel can be picked.
            audio().playEffect("Tap.mp3");
            tool_ = kSpray;
            for (int k = 0; k < 3; ++k)
                if (germHints_[k]->getTag() != kDoneTag) germHints_[k]->setVisible(true);
        }
        return true;
    }
    if (magnifierThumb_->getBoundingBox().containsPoint(touchPoint_) && magnifierThumb_->isVisible() &&
        magnifierThumb_->getOpacity() == kUsable) {
        audio().playEffect("Tap.mp3");
        tool_ = kMagnifier;
        // Ends the endless pulse and restores the scale, which may have been stopped halfway. The
        // pulse is not started again, so a magnifier put back stays still.
        magnifierThumb_->stopAllActions();
        magnifierThumb_->setScale(1);
        magnifierThumb_->setVisible(false);
        magnifier_->setPosition(touchPoint_);
        return true;
    }
    if (pickTool()) return true;
    pickToyOrBowl();
    return true;
}

// Takes the first thumbnail under the finger that is exactly at kUsable. The page number is not
// tested: thumbnails of other pages are out of reach because they have slid down.
bool BathView::pickTool() {
    for (int t = kSoap; t <= kHairDryer; ++t) {
        Sprite* thumb = thumbs_[t - 3];
        if (!thumb->getBoundingBox().containsPoint(touchPoint_) || thumb->getOpacity() != kUsable) continue;
        audio().playEffect("Tap.mp3");
        thumb->setVisible(false);
        // Starts the tool where its thumbnail was, so that it does not appear at a parked place
        // before the first move.
        tools_[t - 3]->setPosition(thumb->getPosition());
        tool_ = t;
        // The probe is shared, so its size is set on every pick-up; otherwise the shower's larger
        // size would stay for the next tool.
        tip_.sprite()->setScale(t == kShower ? 1.5f : 1.0f);
        // The shower and hair dryer sound for as long as they are held. Soap and towel start their
        // loops in their move methods, because they sound only on the body.
        if (t == kShower) loopSoundId_ = audio().playEffect("p1_p2_p4_shower.mp3", true);
        if (t == kHairDryer) loopSoundId_ = audio().playEffect("Hair_Dryer.mp3", true);
        return true;
    }
    return false;
}

void BathView::pickToyOrBowl() {
    for (int i = 1; i <= 4; ++i) {
        Sprite* thumb = toyThumbs_[i - 1];
        if (thumb->getBoundingBox().containsPoint(touchPoint_) && thumb->getOpacity() == kUsable) {
            audio().playEffect("Tap.mp3");
            thumb->setVisible(false);
            toyCopies_[i - 1]->setPosition(thumb->getPosition());
            toyHints_[i - 1]->setVisible(true);
            draggedToy_ = i;
            return;
        }
        Sprite* b = bowls_[i - 1];
        // A bowl with running actions is sliding, pouring or being refilled and ignores the touch.
        // This also keeps bowlStart_ from being taken in the middle of a movement.
        if (b->getBoundingBox().containsPoint(touchPoint_) && b->getNumberOfRunningActions() == 0) {
            audio().playEffect("Tap.mp3");
            if (b->getOpacity() == kUsable) {
                bowlHint_->setVisible(true);
                b->getChildByTag(kShadowTag)->setVisible(false);
                b->setLocalZOrder(6);
                // Remembered for both ways back: a release short of the target, and the end of a
                // pour.
                bowlStart_ = b->getPosition();
                draggedBowl_ = i;
                return;
            }
            // A bowl that is not at kUsable has been poured, so a tap clears its flowers and
            // refills it instead of starting a drag.
            emptyBowl(i);
        }
    }
}

// Makes a poured bowl usable again after one second, the same second in which its flowers fade.
// Until then the delay counts as a running action and blocks further touches on the bowl.
void BathView::emptyBowl(int i) {
    Sprite* b = bowls_[i - 1];
    b->runAction(Sequence::create(DelayTime::create(1), opacityNow(b, kUsable)));
    b->getChildByName("none")->runAction(Sequence::create(DelayTime::create(1), Hide::create()));
    for (Sprite* f : flowers_[i - 1])
        f->runAction(Sequence::create(FadeTo::create(1, 0), Place::create(vec(kFlowerHome)), Hide::create(),
                                      opacityNow(f, 255)));
}

void BathView::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // A held tool comes before any dragged toy or bowl. Each case returns, so the drag code below
    // runs only when no tool is held.
    switch (tool_) {
    case kMagnifier: moveMagnifier(); return;
    case kSpray: moveSpray(); return;
    case kSoap: moveSoap(); return;
    case kShampoo: moveShampoo(); return;
    case kShower: moveShower(); return;
    case kTowel: moveTowel(); return;
    case kHairDryer: moveHairDryer(); return;
    default: break;
    }
    if (draggedToy_ != 0) {
        const int i = draggedToy_;
        toyCopies_[i - 1]->setPosition(touchPoint_);
        // The drop takes effect as soon as the copy comes within 35 of the hint, without waiting
        // for the finger to lift. Bowls work the same way with a distance of 30.
        if (toyCopies_[i - 1]->getPosition().distance(toyHints_[i - 1]->getPosition()) <= 35) putToy(i);
    } else if (draggedBowl_ != 0) {
        const int i = draggedBowl_;
        bowls_[i - 1]->setPosition(touchPoint_);
        if (bowls_[i - 1]->getPosition().distance(bowlHint_->getPosition()) <= 30) pourBowl(i);
    }
}

void BathView::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    stopLoopSound();
    // Allows one new voice line for the next touch.
    mountain_->setOpacity(kVoiceOpen);

    // A cancelled touch is never a tap on a page button.
    if (!touchCancelled() && !lock_.isBusy() && dim_->getOpacity() == 0) {
        // Page buttons answer to where the finger lifts, not to where it went down, so a drag that
        // ends on an open button also turns the page.
        if (next_->getBoundingBox().containsPoint(touchPoint_) && next_->getOpacity() == kUsable) turnPage(true);
        else if (previous_->getBoundingBox().containsPoint(touchPoint_) && previous_->getOpacity() == kUsable)
            turnPage(false);
    }

    if (isWashTool(tool_)) {
        releaseTool();
    } else {
        if (tool_ == kMagnifier) {
            for (ParticleSystem* h : germHints_) h->setVisible(false);
            magnifierThumb_->setVisible(true);
            magnifier_->setPosition(kParked);
            tool_ = kNoTool;
        } else if (tool_ == kSpray) {
            for (ParticleSystem* h : germHints_) h->setVisible(false);
            // Straight after a kill the bottle still runs its spray animation and must not be
            // pulled away. In that case Check() brings it home at the end of the animation.
            if (bottle_->getNumberOfRunningActions() == 0)
                bottle_->setPosition(820, Director::getInstance()->getWinSize().height / 2);
            tool_ = kNoTool;
        }
        // Reached only when the toy was let go short of its place. putToy() clears draggedToy_, so
        // a toy already placed keeps its greyed thumbnail; pourBowl() does the same for bowls.
        if (draggedToy_ != 0) {
            const int i = draggedToy_;
            toyCopies_[i - 1]->setPosition(1500, 1500);
            toyThumbs_[i - 1]->setVisible(true);
            toyHints_[i - 1]->setVisible(false);
            draggedToy_ = 0;
        } else if (draggedBowl_ != 0) {
            Sprite* b = bowls_[draggedBowl_ - 1];
            bowlHint_->setVisible(false);
            b->setLocalZOrder(1);
            b->setPosition(bowlStart_);
            b->getChildByTag(kShadowTag)->setVisible(true);
            draggedBowl_ = 0;
        }
    }
    log("FlowersPos[4][%d]=Vec2(%0.2f,%0.2f);", debugIndex_, riverSkeleton_->getPositionX(),
        riverSkeleton_->getPositionY());
}

void BathView::releaseTool() {
    // Only a tool animation is cut short by the release. A reaction in progress plays on and ends
    // through its own timer.
    if (dinoState() == kApplying) Idle();
    tools_[tool_ - 3]->setPosition(kToolParked);
    thumbs_[tool_ - 3]->setVisible(true);
    tool_ = kNoTool;
    stopLoopSound();
}

// --- the tray ------------------------------------------------------------------

void BathView::playTraySound(const char* file) {
    // Stops the previous page's voice first, so quick page turns do not talk over each other.
    audio().stopEffect(traySoundId_);
    traySoundId_ = audio().playEffect(file);
}

// Moves the tray one page. Page 1 has magnifier, soap, shower and towel; page 2 shampoo, dryer,
// shower and towel; page 3 toys; page 4 bowls. The switch uses the page being left, so page_
// changes only after the slides have been started. Closing next on page 4 and previous on page 1
// keeps page_ within 1 to 4.
void BathView::turnPage(bool next) {
    audio().playEffect("Tap.mp3");
    Sprite* soap = thumbs_[kSoap - 3];
    Sprite* shampoo = thumbs_[kShampoo - 3];
    Sprite* shower = thumbs_[kShower - 3];
    Sprite* towel = thumbs_[kTowel - 3];
    Sprite* dryer = thumbs_[kHairDryer - 3];
    if (next) {
        log("Next_Cnt %d", page_);
        setUsable(previous_, true, kUsed);
    }
    // Covers two slides of 0.2 s. Without the lock a second turn could start relative moves on top
    // of unfinished ones and be judged by a page still in motion.
    lock_.hold(0.4);
    (next ? next_ : previous_)->runAction(pulseOnce());
    if (!next) setUsable(next_, true, kUsed);

    // Takes a function that makes the action rather than an action, because an action instance
    // belongs to one node and each sprite needs its own.
    auto each = [](std::initializer_list<Sprite*> sprites, auto make) {
        for (Sprite* s : sprites) s->runAction(make());
    };
    Sprite* const* toys = toyThumbs_;
    auto eachToy = [toys](auto make) {
        for (int i = 0; i < 4; ++i) toys[i]->runAction(make());
    };
    auto eachBowl = [this](auto make) {
        for (Sprite* b : bowls_) b->runAction(make());
    };

    if (next) {
        switch (page_) {
        case 1:
            each({soap, magnifierThumb_}, slideOut);
            // Shower and towel are on both washing pages. They dip and return, so that the whole
            // tray seems to change.
            each({shower, towel}, slideOutAndIn);
            each({shampoo, dryer}, slideInLater);
            // Washing state belongs to the page being left, so foam and drops are cleared before
            // the other page's tools can act on them.
            clearWashing(1);
            break;
        case 2:
            each({shower, towel, shampoo, dryer}, slideOut);
            eachToy(slideInLater);
            clearWashing(2);
            playTraySound("Cutetoys.mp3");
            break;
        case 3:
            eachToy(slideOutLater);
            eachBowl(slideInLater);
            playTraySound("pattelpanel.mp3");
            setUsable(next_, false, kUsed);
            break;
        default: break;
        }
        ++page_;
        return;
    }
    switch (page_) {
    case 4:
        eachToy(slideInLater);
        eachBowl(slideOutLater);
        playTraySound("Cutetoys.mp3");
        break;
    case 3:
        each({shower, towel, shampoo, dryer}, slideIn);
        eachToy(slideOut);
        break;
    case 2:
        each({soap, magnifierThumb_}, slideInLater);
        each({shower, towel}, slideOutAndIn);
        each({shampoo, dryer}, slideOut);
        clearWashing(2);
        setUsable(previous_, false, kUsed);
        break;
    default: break;
    }
    --page_;
}

// Drops unfinished foam, water and counts when a washing page is left. Steps already recorded stay
// recorded. Counts must be zeroed together with the opacities, since each count stands for foams
// or drops that have reached their limit.
void BathView::clearWashing(int page) {
    for (Sprite* f : (page == 1 ? soapFoam_ : shampooFoam_)) f->setOpacity(0);
    for (Sprite* d : drops_) d->setOpacity(0);
    soapFull_ = 0;
    soapRinsed_ = 0;
    shampooRinsed_ = 0;
    filledDrops_ = 0;
    // Forgets that the soaping was finished, so on a return to page 1 the shower again treats the
    // body as unwashed.
    if (page == 1) tools_[kSoap - 3]->setTag(0);
    // The shampoo's count belongs to the foam it counts: it starts again
    // with page 2's foam, so a count left from an earlier visit cannot end
    // the shampooing early.
    if (page == 2) shampooFull_ = 0;
}

// --- the washing tools -----------------------------------------------------------

bool BathView::onBody(int tool) const {
    // The hair dryer counts as on the body when its probe touches, since its air does the work.
    // The other tools count with the whole box of their sprite, so they reach the body earlier
    // than their probe does.
    const Rect body = rect(row(tool).body);
    if (tool == kHairDryer) return tip_.touches(body);
    return body.intersectsRect(tools_[tool - 3]->getBoundingBox());
}

void BathView::touchTimer() {
    // An empty action used as a clock: while it runs, offBody() leaves the tool animation alone.
    // Slipping off the body for a moment therefore does not flicker between tool and idle
    // animation. A running clock is not extended.
    if (dino_->getNumberOfRunningActions() == 0) dino_->runAction(DelayTime::create(kReaction));
}

void BathView::voiceLine(const char* file) {
    // Speaks at most once per touch, because the flag is opened again only when the finger lifts.
    // Move events arrive many times a second and would otherwise restart the line each time.
    if (mountain_->getOpacity() != kVoiceOpen) return;
    mountain_->setOpacity(kVoiceSpoken);
    audio().stopEffect(voiceId_);
    voiceId_ = audio().playEffect(file);
}

// Loops the animation until Idle(), react() or another tool animation clears the track. The state
// kApplying is what releaseTool() and offBody() look for when they end it.
void BathView::applyAnimation(const char* name) {
    dino_->clearTracks();
    dino_->addAnimation(0, name, true);
    setDinoState(kApplying);
}

void BathView::offBody() {
    // Only a dinosaur still at a tool's animation goes back to its idles, so
    // a tool moved over the water does not restart them on every move.
    if (dinoState() == kApplying && dino_->getNumberOfRunningActions() == 0) Idle();
}

// Looks for a small germ within 45 of the probe and, at the first one found, plays the whole
// opening of the germ panel. The tag on panelBg_ makes this happen once; after that the magnifier
// only follows the finger.
void BathView::moveMagnifier() {
    tip_.follow(touchPoint_, vec(kMagnifierProbe));
    magnifier_->setPosition(touchPoint_);
    if (panelBg_->getTag() == kDoneTag) return;
    int found = -1;
    for (int k = 0; k < 3 && found < 0; ++k)
        if (tip_.isWithin(smallGerms_[k]->getPosition(), 45)) found = k;
    if (found < 0) return;

    const Vec2 germ = smallGerms_[found]->getPosition();
    // Matches the opening: the dimmer needs 0.4 + 0.5 s and the panel 0.6 + 0.3 s, so both arrive
    // as the 0.9 s end.
    lock_.hold(0.9);
    audio().playEffect("Germs.mp3");
    panelBg_->setTag(kDoneTag);
    dim_->runAction(Sequence::create(DelayTime::create(0.4), FadeTo::create(0.5, 255)));
    germPanel_->runAction(Sequence::create(DelayTime::create(0.6), MoveTo::create(0.3, Vec2(0, 0))));
    const float y = bottle_->getPositionY();
    // The bottle waits hidden to the right and slides in once the panel has arrived. Its running
    // actions also make moveSpray() ignore it until it is in place.
    bottle_->runAction(Sequence::create(Hide::create(), Place::create(Vec2(1200, y)), DelayTime::create(0.9),
                                        Show::create(), MoveTo::create(0.2, Vec2(820, y))));
    // Lets go of the magnifier although the finger is still down. Later moves then cannot drag it
    // out of the wiggle below, and the release does not bring its thumbnail back.
    tool_ = kNoTool;
    panelBg_->runAction(Sequence::create(DelayTime::create(0.4), SoundAction::create("effect_pop_1.mp3", 1.78)));
    // Four turns of 15 degrees add up to zero, so the magnifier is parked upright. They take 0.4
    // s, after which the dimmer begins to fade in.
    magnifier_->runAction(Sequence::create(Place::create(Vec2(germ.x + 95, germ.y - 80)), RotateBy::create(0.1, -15),
                                           RotateBy::create(0.1, 15), RotateBy::create(0.1, 15),
                                           RotateBy::create(0.1, -15), Place::create(kParked)));
}

void BathView::moveSpray() {
    // A bottle that is entering or spraying has running actions and does not follow the finger.
    // This also spaces the kills, since killGerm() keeps it busy for a second.
    if (bottle_->getNumberOfRunningActions() > 0) return;
    // The finger is known in scene coordinates, but bottle and probes live in the panel, so the
    // point is converted before any distance is measured.
    const Vec2 finger = germPanel_->convertToNodeSpace(convertToWorldSpace(touchPoint_));
    bottle_->setPosition(finger);
    sprayProbe_.follow(finger, vec(kSprayProbe));
    for (int k = 0; k < 3; ++k)
        if (sprayProbe_.isWithin(germProbes_[k].position(), 35) && bigGerms_[k]->getTag() != kDoneTag) killGerm(k);
}

// Plays one germ's death and, on the third, closes the panel and opens the washing tools. The done
// tag is set at once, long before the germ has faded, so that the same germ cannot be counted
// twice.
void BathView::killGerm(int k) {
    audio().playEffect("jums.mp3");
    germHints_[k]->setVisible(false);
    germHints_[k]->setTag(kDoneTag);
    // Two loops of two frames at 0.15 s plus a pause make 0.75 s, after which Check() decides
    // whether the bottle goes home.
    bottle_->runAction(Sequence::create(frames({"Bath_Spray_Bottle2.png", "Bath_Spray_Bottle.png"}, 0.15, 2),
                                        DelayTime::create(0.15), CallFunc::create([this] { Check(); })));
    SkeletonAnimation* big = bigGerms_[k];
    // Ends the endless hopping first, and must come before the fade is started below, because it
    // would stop that as well.
    big->stopAllActions();
    big->setTag(kDoneTag);
    smallGerms_[k]->setVisible(false);
    bottle_->setPosition(big->getPositionX() + 60, big->getPositionY() - 105);
    // Does nothing but keep the bottle busy for one second, so it stays beside the dying germ.
    bottle_->runAction(DelayTime::create(1));
    big->clearTracks();
    big->addAnimation(0, "Die", false);
    big->runAction(Sequence::create(DelayTime::create(1.1), FadeTo::create(0.2, 0)));
    ++germKills_;
    audio().playEffect("Bath_spry.mp3");
    ParticleSystem* spray = ParticleSystem::create("Bath_spry.plist");
    const Size b = bottle_->getContentSize();
    spray->setPosition(b.width / 2 - 20, b.height - 20);
    bottle_->addChild(spray);
    if (germKills_ != 3) return;

    CompletionBurst::play(germPanel_, "SpaComplete.plist", CompletionBurst::windowCentre(), 20);
    tool_ = kNoTool;
    // Check() runs at 0.75 s and, with no tool held now, sends the bottle to its resting place;
    // this parks it for good at 1 s.
    bottle_->runAction(Sequence::create(DelayTime::create(1), Place::create(kParked)));
    magnifierThumb_->setOpacity(kLocked);
    magnifierThumb_->setColor(Color3B::GRAY);
    magnifierThumb_->setVisible(true);
    // The hair dryer is missing here because it is usable from the start.
    for (int t : {kSoap, kShampoo, kShower, kTowel}) setUsable(thumbs_[t - 3], true, kLocked);
    setUsable(next_, true, kUsed);
    magnifier_->setPosition(kParked);
    markDone(kStepGerms);
    // The scene behind stays closed until the dimmer is back at 0, which is 2.5 s after the last
    // kill.
    dim_->runAction(Sequence::create(DelayTime::create(2), FadeTo::create(0.5, 0)));
    germPanel_->runAction(Sequence::create(DelayTime::create(2.3), MoveTo::create(0.3, Vec2(0, -1500))));
}

// Raises the opacity of each soap foam under the finger. Enough full foams finish the step, and
// the soap's done tag then tells rinse() that the body has been washed.
void BathView::moveSoap() {
    tools_[kSoap - 3]->setPosition(touchPoint_);
    tip_.placeAt(touchPoint_);
    if (onBody(kSoap)) {
        touchTimer();
        voiceLine("soap_V.mp3");
        // No loop playing means the soap has just come onto the body. Old water is cleared at that
        // moment, so the next rinse has to fill the drops again.
        if (loopSoundId_ == 0) {
            filledDrops_ = 0;
            for (Sprite* d : drops_) d->setOpacity(0);
            if (dinoState() == kIdle) applyAnimation("Soap_Apply");
            loopSoundId_ = audio().playEffect("soap_mask.mp3", true);
        }
    } else {
        stopLoopSound();
        offBody();
    }
    for (Sprite* f : soapFoam_) {
        if (!tip_.touches(f) || f->getOpacity() > kSoapFillsUpTo) continue;
        f->setOpacity(opacityStep(f->getOpacity(), kSoapGain));
        // A foam near its limit snaps to 255 and is counted. The test at the top of the loop skips
        // full foams, so each is counted once until it is rinsed.
        if (f->getOpacity() > kSoapFullAbove) {
            f->setOpacity(255);
            ++soapFull_;
        }
    }
    log("Soap_Cnt %d", soapFull_);
    if (soapFull_ < kFullFoams) return;
    markDone(kStepSoap);
    stopLoopSound();
    soapFull_ = 0;
    burst();
    PraiseVoice::play();
    tools_[kSoap - 3]->setTag(kDoneTag);
    // The step needs kFullFoams foams, not necessarily all of them, so the rest are filled here to
    // give an evenly covered body.
    for (Sprite* f : soapFoam_) f->setOpacity(255);
}

// Works like the soap, but with the bottle's own probe and a sound for each filled foam instead of
// a loop. Having no loop id to watch, it uses the dinosaur's state to notice a new start, and so
// it also cuts into a reaction.
void BathView::moveShampoo() {
    tools_[kShampoo - 3]->setPosition(touchPoint_);
    tip_.follow(touchPoint_, vec(row(kShampoo).probe));
    if (onBody(kShampoo)) {
        touchTimer();
        if (dinoState() != kApplying) {
            filledDrops_ = 0;
            for (Sprite* d : drops_) d->setOpacity(0);
            applyAnimation("Shampoo_Apply");
        }
    } else {
        offBody();
    }
    for (Sprite* f : shampooFoam_) {
        if (!tip_.touches(f) || f->getOpacity() >= kShampooFillsBelow) continue;
        f->setOpacity(opacityStep(f->getOpacity(), kShampooGain));
        if (f->getOpacity() > kShampooFullAbove) {
            audio().playEffect("Soap.mp3");
            ++shampooFull_;
            f->setOpacity(255);
        }
    }
    if (shampooFull_ < kFullFoams) return;
    markDone(kStepShampoo);
    shampooFull_ = 0;
    burst();
    tools_[kShampoo - 3]->setTag(kDoneTag);
    PraiseVoice::play();
    for (Sprite* f : shampooFoam_) f->setOpacity(255);
}

// Fills the water drops and, on the same move, rinses the foam of the current page. Drops at 255
// are skipped, so a drop counts once until the towel or a new wash clears it.
void BathView::moveShower() {
    tools_[kShower - 3]->setPosition(touchPoint_);
    tip_.follow(touchPoint_, vec(row(kShower).probe));
    if (onBody(kShower)) {
        voiceLine("shower_v.mp3");
        touchTimer();
        if (dinoState() == kIdle) applyAnimation("Shower_Apply");
    } else {
        offBody();
    }
    for (Sprite* d : drops_) {
        if (!tip_.touches(d) || d->getOpacity() == 255) continue;
        d->setOpacity(opacityStep(d->getOpacity(), kShowerFill));
        if (d->getOpacity() > kDropFullAbove) {
            d->setOpacity(255);
            ++filledDrops_;
        }
    }
    if (page_ == 1) rinse(true);
    else if (page_ == 2) rinse(false);
    log("Drops_Cnt %d Water_soap %d", filledDrops_, soapRinsed_);
}

// Rinses soap on page 1 or shampoo on page 2 with the same steps; references to the counters let
// one body of code update either set. The step needs both enough rinsed foams and enough full
// drops, and a washed body with too little foam rinsed simply goes on.
void BathView::rinse(bool soap) {
    Sprite** foam = soap ? soapFoam_ : shampooFoam_;
    int& rinsed = soap ? soapRinsed_ : shampooRinsed_;
    uint8_t& faded = soap ? soapDirtFaded_ : shampooDirtFaded_;
    const bool washed = tools_[(soap ? kSoap : kShampoo) - 3]->getTag() == kDoneTag;
    const char* dirt = soap ? "Soap_Dirt_%d" : "Shampoo_Dirt_%d";
    const int slots = soap ? 96 : 13;
    for (int k = 0; k < 35; ++k) {
        Sprite* f = foam[k];
        if (!tip_.touches(f) || f->getOpacity() == 0) continue;
        f->setOpacity(opacityStep(f->getOpacity(), -kShowerRinse));
        if (f->getOpacity() > kRinsedAtOrBelow) continue;
        if (washed && !faded) {
            // The dirt fades a little with each rinsed foam, once the washing is done.
            const std::string first = SlotList::name(dirt, 1);
            // The first slot's opacity stands for all of them, and the result is written to every
            // slot. Starting from 1.0, each rinsed foam takes 0.03, so some thirty foams bring it
            // near 0.1, where the dirt is set to 0 and not touched again.
            const float a = mHelper::GetItemOpacity(dino_, first.c_str()) - 0.03f;
            const bool gone = soap ? a <= 0.1f : a < 0.1f;
            if (gone) faded = 1;
            for (int s = 1; s <= slots; ++s)
                mHelper::SetOpacityItem(dino_, SlotList::name(dirt, s).c_str(), gone ? 0.0f : a);
        }
        ++rinsed;
        f->setOpacity(0);
    }
    // Ends a rinse in either case. The counters go to 0 while all drops go to 255, and since full
    // drops are skipped by moveShower(), the ending cannot repeat on the next move.
    auto finish = [&] {
        filledDrops_ = 0;
        rinsed = 0;
        burst();
        for (Sprite* d : drops_) d->setOpacity(255);
        for (int k = 0; k < 35; ++k) foam[k]->setOpacity(0);
    };
    if (rinsed >= kRinsedFoams && filledDrops_ >= kFullDrops) {
        markDone(soap ? kStepRinseSoap : kStepRinseShampoo);
        react(soap ? "Bath_Laguh1.mp3" : "Bath_Laguh2.mp3", soap ? "Happy" : "Happy_EB");
        finish();
    } else if (!washed && filledDrops_ > kFullDrops - 1) {
        // A shower before the washing: the laugh and the burst, but no step.
        react(soap ? "Bath_Laguh2.mp3" : "Bath_Laguh3.mp3", soap ? "Happy_EB" : "Tap");
        finish();
        if (soap) PraiseVoice::play();
    }
}

// Wipes the drops with the towel's whole box instead of the probe. A drop already at 0 is skipped,
// so only wet ones count, and partly filled ones count too.
void BathView::moveTowel() {
    Sprite* towel = tools_[kTowel - 3];
    towel->setPosition(touchPoint_);
    if (onBody(kTowel)) {
        voiceLine("towel_v.mp3");
        touchTimer();
        if (loopSoundId_ == 0) loopSoundId_ = audio().playEffect("towel.mp3", true);
        // The towel shares the soap's animation.
        if (dinoState() == kIdle) applyAnimation("Soap_Apply");
    } else {
        stopLoopSound();
        offBody();
    }
    for (Sprite* d : drops_) {
        if (!towel->getBoundingBox().intersectsRect(d->getBoundingBox()) || d->getOpacity() == 0) continue;
        d->setOpacity(opacityStep(d->getOpacity(), -kTowelWipe));
        if (d->getOpacity() < kWipedBelow) {
            ++wipedDrops_;
            d->setOpacity(0);
        }
    }
    if (wipedDrops_ < kWipedDrops) return;
    // The same towel closes two different steps, chosen by the page it is used on.
    markDone(page_ == 1 ? kStepDrySoapRinse : kStepDryShampooRinse);
    PraiseVoice::play();
    react("Bath_Laguh3.mp3", "Tap");
    stopLoopSound();
    wipedDrops_ = 0;
    burst();
    for (Sprite* d : drops_) d->setOpacity(0);
}

// Blows away the dirt spots the probe comes within 25 of. Its test is for not applying, so unlike
// the towel it starts its animation even during a reaction.
void BathView::moveHairDryer() {
    tools_[kHairDryer - 3]->setPosition(touchPoint_);
    tip_.follow(touchPoint_, vec(row(kHairDryer).probe));
    if (onBody(kHairDryer)) {
        touchTimer();
        if (dinoState() != kApplying) applyAnimation("Hair_Dryer_Apply");
    } else {
        offBody();
    }
    for (int k = 0; k < 5; ++k) {
        Sprite* d = dirt_[k];
        if (!tip_.isWithin(d->getPosition(), 25) || d->getTag() == kDoneTag) continue;
        d->setTag(kDoneTag);
        // The sprite appears, falls 120 in 0.35 s, fades slightly, rests for half a second and
        // shrinks away. The slot on the skeleton is hidden at the same time, so the dirt seems to
        // come loose.
        d->runAction(Sequence::create(Show::create(), MoveBy::create(0.35, Vec2(0, -120)), opacityNow(d, 190),
                                      DelayTime::create(0.5), ScaleTo::create(0.1, 0.0f)));
        mHelper::hideSlot(dino_, SlotList::name("Hair_Dryer_Dirt_%d", k + 1).c_str());
        ++dirtCount_;
    }
    if (dirtCount_ != kDirtSpots) return;
    markDone(kStepBlowDry);
    audio().playEffect("didit.mp3");
    react("Bath_Laguh3.mp3", "Tap");
    // Moves the count past the number of spots, so the test above cannot succeed again and the
    // step is finished once.
    dirtCount_ = 6;
    burst();
}

// --- toys and bowls ------------------------------------------------------------------

void BathView::putToy(int i) {
    // The copy leaves at once and the real toy takes over. The thumbnail returns greyed, with an
    // opacity that pickToyOrBowl() refuses, so each toy can be placed once.
    toyCopies_[i - 1]->setPosition(-500, -5000);
    audio().playEffect("Put_Toy.mp3");
    toyHints_[i - 1]->setVisible(false);
    Sprite* toy = toys_[i - 1];
    toy->setVisible(true);
    Sprite* thumb = toyThumbs_[i - 1];
    thumb->setOpacity(kUsed);
    thumb->setColor(Color3B::GRAY);
    thumb->setVisible(true);

    Sprite* splash = addSprite("Fish_Water_Animation1.png", toyHints_[i - 1]->getPosition(), 8);
    splash->runAction(Sequence::create(
        frames({"Fish_Water_Animation1.png", "Fish_Water_Animation2.png", "Fish_Water_Animation3.png",
                "Fish_Water_Animation4.png", "Fish_Water_Animation5.png"},
               0.1),
        RemoveSelf::create()));

    // Steps of the four toys follow one another, so toy 3 reports kStepFirstToy + 2.
    markDone(kStepFirstToy + i - 1);
    if (dinoState() == kIdle) bathReaction();

    // Captures the toy and both scales by value, because the callback runs long after this method
    // has returned.
    auto scaleNow = [toy](float sx, float sy) { return CallFunc::create([toy, sx, sy] { toy->setScale(sx, sy); }); };
    switch (i) {
    case 1: {
        // Between 40 and 55 s for each crossing. The toy leaves on the left while growing from
        // half to full size, returns small and mirrored in the middle, leaves on the right, and
        // then starts again small and unmirrored.
        const double T = 40 + 15 * static_cast<double>(Random::unitFloat());
        toy->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(MoveTo::create(T, Vec2(-60, 280)), ScaleTo::create(T, 1, 1)), scaleNow(-0.5f, 0.5f),
            Place::create(Vec2(534.5f, 520)), Spawn::create(MoveTo::create(T, Vec2(1200, 280)), ScaleTo::create(T, -1, 1)),
            scaleNow(0.5f, 0.5f), Place::create(Vec2(534.5f, 560)))));
        break;
    }
    case 2: {
        const double T = 40 + 10 * static_cast<double>(Random::unitFloat());
        // Leaves on the right, jumps to the left outside the view and needs 5 s back to x 51, its
        // starting place, so the loop closes without a jump. Toy 3 does the same in the other
        // direction.
        toy->runAction(RepeatForever::create(Sequence::create(MoveTo::create(T, Vec2(1200, 272)),
                                                              Place::create(Vec2(-200, 272)),
                                                              MoveTo::create(5, Vec2(51, 272)))));
        break;
    }
    case 3: {
        const double T = 40 + 10 * static_cast<double>(Random::unitFloat());
        toy->runAction(RepeatForever::create(Sequence::create(MoveTo::create(T, Vec2(-110, 206)),
                                                              Place::create(Vec2(1130, 206)),
                                                              MoveTo::create(5, Vec2(956, 206.5f)))));
        break;
    }
    default:
        // The fourth toy stays where it is and rocks from side to side.
        toy->runAction(RepeatForever::create(Sequence::create(SkewTo::create(0.5, -10, 0), SkewTo::create(0.5, 0, 0),
                                                              SkewTo::create(0.5, 10, 0), SkewTo::create(0.5, 0, 0))));
        break;
    }
    draggedToy_ = 0;
}

// Tips the bowl over the hint and sends its ten flowers out, while the finger may still be down.
// Clearing draggedBowl_ at the end keeps later moves and the release from pulling the bowl out of
// its sequence.
void BathView::pourBowl(int i) {
    Sprite* b = bowls_[i - 1];
    bowlHint_->setVisible(false);
    markDone(kStepFirstBowl + i - 1);
    // The bowl's own sequence lasts 2 + 0.2 + 0.2 = 2.4 s, and touches stay closed for that time.
    lock_.hold(2.4);
    lock_.hold(Sequence::create(SoundAction::create("syrup_Flow.mp3", 1), SoundAction::create("syrup_Flow.mp3", 1)));
    // The bowl tips at once, pours for 2 s, rights itself and returns to where it was picked up.
    // Setting kPoured comes last; from then on a tap refills the bowl instead of lifting it.
    b->runAction(Sequence::create(Place::create(bowlHint_->getPosition()), CallFunc::create([b] { b->setRotation(30); }),
                                  DelayTime::create(2), RotateTo::create(0.2, 0), MoveTo::create(0.2, bowlStart_),
                                  opacityNow(b, kPoured)));
    b->getChildByTag(kShadowTag)->runAction(Sequence::create(DelayTime::create(2.2), Show::create()));

    char file[32];
    std::snprintf(file, sizeof file, "Flower_Flow_%d.plist", i);
    ParticleSystem* flow = ParticleSystem::create(file);
    flow->setAutoRemoveOnFinish(true);
    flow->setPosition(87, 472.5f);
    addChild(flow, 15);

    if (dinoState() == kIdle) bathReaction();

    Node* petals = b->getChildByTag(kPetalsTag);
    // The petals shrink during the second half of the pour. Their scale is restored at 2.2 s, the
    // moment the empty mark appears, so they are ready for the next use.
    petals->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(1, 0.0f), DelayTime::create(0.2),
                                       CallFunc::create([petals] { petals->setScale(1); })));
    b->getChildByName("none")->runAction(Sequence::create(DelayTime::create(2.2), Show::create()));

    for (int m = 0; m < 10; ++m) {
        Sprite* f = flowers_[i - 1][m];
        const Vec2 target = vec(kFlowerTargets[i - 1][m]);
        // Flying time grows with distance at 0.3 s for each 50 units, so all flowers move at the
        // same speed; a target 500 away takes 3 s.
        const double t = f->getPosition().distance(target) * 0.3 / 50;
        log("Tm %f", t);
        FiniteTimeAction* fly = MoveTo::create(t, target);
        // The first five flowers shrink to 0.7 on the way, and the other five keep their size.
        if (m < 5) fly = Spawn::create(fly, ScaleTo::create(t, 0.7f));
        // Flowers leave one after another: the first appears after 0.25 s, the tenth after 1.15 s,
        // and each waits 0.2 s more before it flies.
        f->runAction(Sequence::create(DelayTime::create(0.25 + 0.1 * m), Show::create(), DelayTime::create(0.2), fly));
    }
    draggedBowl_ = 0;
}
