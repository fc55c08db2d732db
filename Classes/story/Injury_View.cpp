/*
 * Plays a doctor scene in two rounds of four tools on an animated dinosaur. A touch picks a tool
 * from the tray, each move carries a probe at the tool's tip, and a probe close enough to a target
 * starts that tool's treatment, which swaps skeleton slots, plays sounds and runs timed actions.
 * Finished treatments are recorded for their round; the fourth one of the first round swaps the
 * tray rows, the fourth of the second opens the overlay panel. Much of the state sits in the nodes
 * themselves: tags mark finished targets, opacities of 255 or 254 mark carrying or open, and a
 * running action means "busy". Stopping a node's actions or changing its tag or opacity therefore
 * changes the game logic too.
 */
#include "Injury_View.h"

#include <cstdio>

#include "frame/CompletionBurst.h"
#include "frame/SharedState.h"
#include "frame/SlotList.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/TrackEntry.h"

using namespace platform;
using namespace doctor;
using platform::skeleton::SkeletonAnimation;

namespace {

Vec2 vec(const scenery::Point& p) { return Vec2(p.x, p.y); }

constexpr Vec2 kParked{ToolTray::kParkedX, ToolTray::kParkedY};
// Passed as the resting place of the hammer and the brush when their steps finish; the other
// finished tools go to kParked.
constexpr Vec2 kFarAway{-5000, -5000};

using scenery::at;
using scenery::mid;
constexpr scenery::PictureRow kBackdrop = scenery::fullScreen("Injery_Bg_back_bg.png");
constexpr scenery::PictureRow kFront = scenery::fullScreen("Injery_Bg_Front_bg.png");
constexpr scenery::PictureRow kTrayPanel = {.file = "Inj_Panel.png", .x = mid(), .y = at(50)};

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }
// The delay belongs to the node that runs the action, so stopAllActions on that node also calls
// off the step that was waiting. The band-aid chooser and releasePlucker depend on this.
FiniteTimeAction* after(double seconds, FiniteTimeAction* then) {
    return Sequence::create(DelayTime::create(seconds), then);
}
FiniteTimeAction* call(std::function<void()> fn) { return CallFunc::create(std::move(fn)); }

// The dinosaur's slots that belong to other scenes' looks (the fish story
// uses the same skeleton) or come later (band-aids, the dressing).
SlotList optionalSlots() {
    // The grid names each wound with each design, Bandaid_1_1 to Bandaid_4_9, 36 slots;
    // chooseDesign later shows one of them per wound, and SetBendeg shows the three dressing slots
    // one by one.
    SlotList s;
    s.grid("Bandaid_%d_%d", 1, kWounds, 1, kDesigns)
        .range("Dressing_Roll_%d", 1, kDressingTurns)
        .add({"Fish_Dino_Shadow", "Fish_Dino_Shadow2"})
        .range("%d", 1, 10)
        .add({"Grass", "Shell", "Starfish", "Starfish2", "Shell2", "Grass2", "Octopus_Shell"})
        .range("Dirt_%d", 1, 4);
    return s;
}

// Eight body slots and three legs, eleven names for one bee. The wings are left out on purpose of
// the callers: knockOut hides them separately, so a bee put back by releasePlucker returns without
// wings.
SlotList beeSlots(int bee) {
    SlotList s;
    for (const char* format : kBeeSlots) s.add(SlotList::name(format, bee));
    for (int leg = 1; leg <= kLegsAndWings; ++leg) s.add(SlotList::name(kBeeLegSlot, bee, leg));
    return s;
}

} // namespace

Scene* Injury_View::createScene() { return createSceneWith<Injury_View>(); }

// Tools are numbered 1 to 8 across both rounds, while each set counts its own steps from 1: tool 6
// is step 2 of the second set. kNoTool and numbers past 8 give false.
bool Injury_View::stepDone(int tool) const {
    if (tool >= 1 && tool <= kToolsPerSet) return firstSet_.isDone(tool);
    if (tool > kToolsPerSet && tool <= kTools) return secondSet_.isDone(tool - kToolsPerSet);
    return false;
}

// A hint is a target as well as a sparkle. The probe is measured against its position and its tag
// records whether the target is done, and both count while the hint is invisible, so moving a hint
// moves the place that reacts.
ParticleSystem* Injury_View::addHint(const scenery::Point& at, int z, bool grouped) {
    ParticleSystem* hint = ParticleSystem::create("PutHint.plist");
    hint->setPosition(vec(at));
    hint->setVisible(false);
    // The plate's and the eyes' sparkles travel with their emitter.
    if (grouped) hint->setPositionType(ParticleSystem::PositionType::GROUPED);
    addChild(hint, z);
    return hint;
}

bool Injury_View::setUpScene() {
    embedOverlay(20);

    backdrop_ = addPicture(kBackdrop);
    // Times the reactions that are still to come. It is tied to the backdrop node, which is why
    // releasePlucker stops the backdrop's actions and callbacks to cancel one.
    reactions_ = BusyLock(backdrop_);
    audio().playEffect("Pain_V.mp3");
    addPicture(kFront);

    SkeletonAnimation* grass = mHelper::createAnimation("Flower_Grass.json", "Flower_Grass.atlas", 1);
    grass->setPosition(160.33f, 200);
    addChild(grass, 0);
    dino_ = mHelper::createAnimation("Injury_View.json", "Injury_View.atlas", 1);
    dino_->setPosition(510, 176.5f);
    addChild(dino_, 0);
    // A second lock, on the dinosaur: it is held while a reaction animation plays and makes
    // Play_Exption refuse another. The lock on the backdrop covers the wait before a reaction
    // instead.
    reactionLock_ = BusyLock(dino_);
    mHelper::printAllAnimation(dino_);
    addPicture(kTrayPanel);
    optionalSlots().hideOn(dino_);

    // The rounds are not numbered in order: 2 is the first round, 1 the second, and 3 means both
    // are finished. idleRule and Complete_Set both branch on these values.
    ToolSet = 2;
    IdleQueue::queue(dino_, kIdles, IdleQueue::everyThird(), IdleQueue::Start::QueueBehind);

    // The rows are added in the order of the Tool enum, so tool k of the tray is always described
    // by kToolRows[k - 1].
    for (const ToolRow& row : kToolRows) tray_.add(this, row.tray);

    // What the plucker and the tweezers hold.
    Sprite* plucker = tray_.tool(kPlucker);
    const Size p = plucker->getContentSize();
    // As a child of the plucker it travels with it, yet it can turn alone: pluckBee turns it by
    // -15 degrees and putBeeOnPlate by 15 back.
    jaw_ = addSprite("Use_Plucker_2.png", {p.width / 2, p.height / 2}, -1, plucker);
    Sprite* tweezers = tray_.tool(kTweezers);
    const Size t = tweezers->getContentSize();
    addSprite("Use_Twizer_2.png", {t.width / 2, t.height / 2}, -1, tweezers);
    heldSplinter_ = addSprite("Twizzer_injury.png", {10, 0}, -1, tweezers);
    heldSplinter_->setVisible(false);
    pluckedBee_ = addSprite("Plucker_Insect.png", {15, 10}, -1, plucker);
    pluckedBee_->setVisible(false);

    buildSecondRound();
    buildTargets();
    buildChooser();

    eyeDrop_ = addSprite("Eye_drop.png", vec(kEyeDropStart));
    // Anchored at the middle of its top edge, the drop grows downward from the point where it is
    // placed instead of spreading to all sides.
    eyeDrop_->setAnchorPoint(Vec2(0.5f, 1));
    eyeDrop_->setScale(0);

    tip_ = Probe::add(this, {512, 50});
    return true;
}

void Injury_View::buildSecondRound() {
    for (int i = 0; i < kBruises; ++i) {
        // Hidden, but it holds the state of one bruise: its tag counts the rubs up to kBruiseDone,
        // and a delay running on it is the pause between two rubs.
        bruiseSpots_[i] = addSprite(Probe::kPicture, vec(kBruiseSpots[i]));
        bruiseSpots_[i]->setVisible(false);
    }
    dressingHint_ = addHint(kDressingHint, 0, false);
}

void Injury_View::buildTargets() {
    // The plate is filled before it is put in the scene.
    plate_ = Sprite::create("Inj_Plate.png");
    plate_->setPosition(vec(kPlateStart));
    for (int b = 1; b <= kBees; ++b) {
        const Bee& row = kBeeRows[b - 1];
        std::string base = row.skeleton;
        // The bee that is seen on the dinosaur is made of slots of dino_; this separate skeleton
        // is kept invisible here, and its tag tells whether the bee has been knocked out.
        SkeletonAnimation* bee = mHelper::createAnimation(base + ".json", base + ".atlas", 1);
        bee->setAnimation(0, "Fly", true);
        bee->setVisible(false);
        bee->setPosition(vec(row.at));
        addChild(bee, 0);
        bees_[b - 1] = bee;
        beeHints_[b - 1] = addHint(row.hint, 3, false);
        // A child of the plate, so it slides in and out with it; its coordinates are the plate's
        // own, not the scene's.
        Sprite* onPlate = addSprite("Plucker_Insect.png", vec(row.onPlate), 0, plate_);
        onPlate->setVisible(false);
        onPlate->setScale(0.9f);
        plateBees_[b - 1] = onPlate;
    }
    addChild(plate_, 0);
    plateHint_ = addHint(kPlateHint, 0, true);

    // The X-ray picture shows only through the lens drawn on the stencil.
    const Size win = Director::getInstance()->getWinSize();
    // Starts empty, so nothing of the picture shows. moveLens draws the shape, and clearing the
    // node hides the picture again when the X-ray tool is released.
    lens_ = DrawNode::create();
    lens_->setLineWidth(2);
    xrayClip_ = ClippingNode::create(lens_);
    xray_ = addSprite("Inj_XRay_img1.png", {win.width / 2, win.height / 2}, 0, xrayClip_);
    xrayClip_->setContentSize(xray_->getBoundingBox().size);
    addChild(xrayClip_, 2);

    eyeHint_ = addHint(kEyeHint, 0, true);
    for (int w = 0; w < kWounds; ++w) woundHints_[w] = addHint(kWoundHints[w], 0, false);
    char file[40];
    for (int i = 1; i <= kSplinters; ++i) {
        std::snprintf(file, sizeof file, "Twizzer_injury_%d.png", i);
        plateSplinters_[i - 1] = addSprite(file, vec(kSplinterRows[i - 1].onPlate), 0, plate_);
        plateSplinters_[i - 1]->setVisible(false);
        splinterHints_[i - 1] = addHint(kSplinterRows[i - 1].hint, 0, false);
    }

    // The bone puzzle, under its shade.
    const Vec2 centre(win.width / 2, win.height / 2);
    // The opacity is also the switch for taps: onTouchBegan sends them to tapBone at exactly kOpen
    // (255). As soon as the shade starts to fade, the puzzle no longer receives them.
    boneShade_ = addSprite("Bon_Pop_Black.png", centre, 8);
    boneShade_->setOpacity(0);
    bonePanel_ = addSprite("Bon_Puzzel_Panel.png", centre, 8);
    bonePanel_->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        looseBones_[i] = addSprite(kLooseBonePictures[i], vec(kLooseBones[i]), 8);
        looseBones_[i]->setVisible(false);
    }
    joinedBone_ = addSprite("Bon_Puzzel_bone3.png", vec(kJoinedBone), 8, bonePanel_);
    joinedBone_->setOpacity(0);
    boneHand_ = addSprite("Inidication_hand.png", vec(kBoneHand), 10);
    boneHand_->setVisible(false);
    boneHand_->runAction(forever(Sequence::create(ScaleTo::create(0.2, 1, 0.8f), ScaleTo::create(0.2, 1, 1))));
    // The hidden spot keeps two facts about the fracture: tag kDone means the lens has found it,
    // and opacity 255 (kEmpty) means it has no dressing yet, 254 (kDressed) that it has.
    fracture_ = addSprite(Probe::kPicture, vec(kFracture));
    fracture_->setVisible(false);
}

void Injury_View::buildChooser() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    chooserShade_ = addSprite("Bon_Pop_Black.png", centre);
    chooserShade_->setOpacity(0);
    chooserPanel_ = addSprite("Band_Panel.png", centre);
    chooserPanel_->setScale(0);
    char file[24];
    for (int d = 1; d <= kDesigns; ++d) {
        std::snprintf(file, sizeof file, "Bandaid%d.png", d);
        // Nine designs in three rows of three, filled from the left and from the top. Design 5
        // gives column 4 % 3 = 1 and row 4 / 3 = 1, so it stands at (510, 390).
        const Vec2 at(kDesignColumnsX[(d - 1) % 3], kDesignRowsY[(d - 1) / 3]);
        designs_[d - 1] = addSprite(file, at);
        designs_[d - 1]->setScale(0);
    }
}

// --- reactions -------------------------------------------------------------------

IdleQueue::Rule Injury_View::idleRule() const {
    // Both values are copied into the rule, so a rule already made keeps its mood when the round
    // or painFlag_ changes; a new queue is needed to pick the change up.
    const bool firstRound = ToolSet == 2;
    const bool pain = painFlag_ != 0;
    return [firstRound, pain](int) -> const char* {
        const uint32_t r = Random::next() % 5;
        // Remainders 1 and 3 of the five give "Idle_EB", the other three give "Idle". After the
        // first round the same two remainders give "Pain" instead, until painFlag_ is set and they
        // return to "Idle_EB".
        if (firstRound) return (r % 2 == 1) ? "Idle_EB" : "Idle";
        if (r % 2 == 0) return "Idle";
        return pain ? "Idle_EB" : "Pain";
    };
}

void Injury_View::Play_Exption(int kind) {
    if (reactionLock_.isBusy()) {
        // Refused: the playing reaction's idles follow it. Where something
        // cleared them (a knock, a pick) the idles are queued behind it, or
        // the dinosaur would stop in its last pose.
        skeleton::TrackEntry* playing = dino_->getCurrent(0);
        if (!playing || !playing->getNext())
            IdleQueue::queue(dino_, kIdles, idleRule(), IdleQueue::Start::QueueBehind);
        return;
    }
    // Up to 200 idles may be queued on the track. Without clearing them the reaction would have to
    // wait behind them all.
    dino_->clearTracks();
    // A kind outside 1 to 9, such as kIdleOnly (10), plays no sound and takes no lock; it just
    // throws away the current track and starts the idles afresh.
    if (kind >= 1 && kind <= 9) {
        const Reaction& r = kReactions[kind - 1];
        audio().playEffect(r.effect);
        dino_->addAnimation(0, r.animation, false);
        reactionLock_.hold(kReactionLock);
    }
    IdleQueue::queue(dino_, kIdles, idleRule(), IdleQueue::Start::QueueBehind);
}

// The kind is fixed now, but whether it plays is decided after the delay, when Play_Exption looks
// at the dinosaur's lock.
void Injury_View::react(double delay, int kind) {
    reactions_.holdThen(delay, [this, kind] { Play_Exption(kind); });
}

// Two separate draws: about half of the calls say "Paining", a quarter "painful", and the
// remaining quarter stay silent.
void Injury_View::painVoice() {
    if (Random::next() % 2 == 0) audio().playEffect("Paining.mp3");
    else if (Random::next() % 2 == 0) audio().playEffect("painful.mp3");
}

void Injury_View::thanksVoice() { audio().playEffect(Random::next() % 2 == 1 ? "relieving.mp3" : "Thankyou.mp3"); }

void Injury_View::completionBurst(const Vec2& at) { CompletionBurst::play(this, "SpaComplete.plist", at, 10); }

// --- steps ---------------------------------------------------------------------

void Injury_View::setStep(int tool) {
    // Uses the same numbering as stepDone and does no more than record the step. The change of
    // round is left to Complete_Set, which has to be called afterwards.
    if (tool <= kToolsPerSet) firstSet_.done(tool);
    else secondSet_.done(tool - kToolsPerSet);
}

// The step is recorded before Complete_Set counts, otherwise the fourth tool of a round would be
// missed and the round would not change.
void Injury_View::finishStep(int tool, const Vec2& park) {
    setStep(tool);
    Complete_Set();
    tray_.finish(tool, park);
}

// Called after a step is recorded, and returns without effect until the current round has four.
// The order in which the tools were used does not matter.
void Injury_View::Complete_Set() {
    if (ToolSet == 2) {
        if (firstSet_.count() < kToolsPerSet) return;
        // Only the position changes: the hints keep the kDone tag from the bees. This is why the
        // brush asks the tags of bruiseSpots_, not those of the hints, whether a bruise is still
        // open.
        for (int i = 0; i < kBruises; ++i) beeHints_[i]->setPosition(vec(kBruiseHints[i]));
        ToolSet = 1;
        tray_.swapRows(kHammer, kTweezers, kToolsPerSet, kBelowScreenY, kTrayY);
    } else if (ToolSet == 1) {
        if (secondSet_.count() < kToolsPerSet) return;
        painFlag_ = 1;
        // With 3, neither branch above matches any more, so a later call cannot open the panel a
        // second time.
        ToolSet = 3;
        secondSet_.openWhenComplete(panel());
    }
}

// --- touches -------------------------------------------------------------------

bool Injury_View::onTouchBegan(Touch* touch, Event*) {
    // An open chooser or puzzle takes the tap before the tray does, so no tool can be picked
    // through it. The test is for exactly 255; a shade that is closing at 254 or fading lets taps
    // through to the tray.
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (chooserShade_->getOpacity() == kOpen) {
        chooseDesign(touchPoint_);
    } else if (boneShade_->getOpacity() == kOpen) {
        tapBone(touchPoint_);
    } else if (int tool = tray_.pick(touchPoint_)) {
        audio().playEffect("Tap.mp3");
        pickTool(tool);
    }
    // The touch is claimed even when it picked nothing, so its moves and its end are delivered as
    // well.
    return true;
}

void Injury_View::pickTool(int tool) {
    // A tool that stays put, the dressing, is not moved here; it jumps to the finger with the
    // first move. The tweezers start above their thumbnail, at y = 158.
    const ToolRow& row = kToolRows[tool - 1];
    Sprite* sprite = tray_.tool(tool);
    if (row.pickUp == PickUp::AtTouch) sprite->setPosition(touchPoint_);
    else if (row.pickUp == PickUp::AboveThumbnail)
        sprite->setPosition(tray_.thumbnail(tool)->getPositionX(), kAboveThumbnailY);

    // Lights the hints of the targets that are still open for this tool. The X-ray has no case and
    // so gives no hint: the fracture must be found with the lens.
    switch (tool) {
    case kHammer:
        for (int b = 0; b < kBees; ++b)
            if (bees_[b]->getTag() != kKnockedOut) beeHints_[b]->setVisible(true);
        break;
    case kPlucker:
        // More than decoration: movePlucker accepts a bee only while its hint is visible, so this
        // condition decides which bees can be plucked.
        for (int b = 0; b < kBees; ++b)
            if (bees_[b]->getTag() == kKnockedOut && beeHints_[b]->getTag() != kDone) beeHints_[b]->setVisible(true);
        break;
    case kBandAid:
        for (ParticleSystem* hint : woundHints_)
            if (hint->getTag() != kDone) hint->setVisible(true);
        break;
    case kEyeDropper:
        if (eyeHint_->getTag() != kDone) eyeHint_->setVisible(true);
        break;
    case kTweezers:
        for (ParticleSystem* hint : splinterHints_)
            if (hint->getTag() != kDone) hint->setVisible(true);
        break;
    case kBrush:
        for (int i = 0; i < kBruises; ++i)
            if (bruiseSpots_[i]->getTag() != kBruiseDone) beeHints_[i]->setVisible(true);
        break;
    case kDressing:
        if (fracture_->getTag() == kDone && fracture_->getOpacity() == kEmpty) dressingHint_->setVisible(true);
        break;
    default:
        break;
    }
}

void Injury_View::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    const int tool = tray_.held();
    if (tool == kNoTool) return;
    const ToolRow& row = kToolRows[tool - 1];
    // These three place themselves, because they must ignore the finger while one of their own
    // animations runs. Setting the position here first would tear the tool out of its movement.
    switch (tool) {
    case kHammer: moveHammer(); return;
    case kPlucker: movePlucker(); return;
    case kTweezers: moveTweezers(); return;
    default: break;
    }
    // The tools without a lock follow the finger at once.
    tray_.tool(tool)->setPosition(touchPoint_);
    // The targets are compared with the probe, not with the finger. For the dropper, a finger at
    // (288, 595) puts the probe 55 higher at (288, 650), 6 away from the eye hint at (288, 644)
    // and so within its reach of 25.
    tip_.follow(touchPoint_, vec(row.tip));
    switch (tool) {
    case kBandAid: moveBandAid(); break;
    case kEyeDropper: moveEyeDropper(); break;
    case kBrush: moveBrush(); break;
    case kXRay: moveLens(); break;
    case kDressing: moveDressing(); break;
    default: break;
    }
}

void Injury_View::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    // A cancelled touch lets go of the tool like a lifted finger.
    if (int tool = tray_.release()) releaseTool(tool);
}

void Injury_View::releaseTool(int tool) {
    // Puts away what pickTool lit. The plucker and the tweezers have functions of their own, since
    // they may still be carrying something that has to go back.
    switch (tool) {
    case kHammer:
        for (ParticleSystem* hint : beeHints_) hint->setVisible(false);
        break;
    case kPlucker: releasePlucker(); break;
    case kBandAid:
        for (ParticleSystem* hint : woundHints_) hint->setVisible(false);
        break;
    case kEyeDropper: eyeHint_->setVisible(false); break;
    case kTweezers: releaseTweezers(); break;
    case kBrush:
        for (int i = 0; i < kBruises; ++i) beeHints_[i]->setVisible(false);
        break;
    case kXRay: lens_->clear(); break;
    case kDressing: dressingHint_->setVisible(false); break;
    default: break;
    }
}

// --- the plate -----------------------------------------------------------------

void Injury_View::bringPlate() {
    plate_->setPosition(vec(kPlateNear));
    plateHint_->setVisible(true);
}

// Measured to the plate's hint, which is a child of the scene and stays at (150, 260.27), and not
// to the plate itself, which stands at x = 90 when it is near.
bool Injury_View::nearPlate(float reach) const { return tip_.isWithin(plateHint_->getPosition(), reach); }

// --- hammer ----------------------------------------------------------------------

void Injury_View::moveHammer() {
    Sprite* hammer = tray_.tool(kHammer);
    if (hammer->getNumberOfRunningActions() > 0) return;  // still knocking
    hammer->setPosition(touchPoint_);
    tip_.follow(touchPoint_, vec(kToolRows[kHammer - 1].tip));
    for (int b = 1; b <= kBees; ++b) {
        // The first bee in reach is taken and the search ends, so one move knocks out one bee at
        // most.
        if (bees_[b - 1]->getTag() != kKnockedOut && tip_.isWithin(beeHints_[b - 1]->getPosition(), kBeeReach)) {
            knockOut(b);
            return;
        }
    }
}

void Injury_View::knockOut(int b) {
    SkeletonAnimation* bee = bees_[b - 1];
    ParticleSystem* hint = beeHints_[b - 1];
    // Set before anything else happens, so the following moves no longer find this bee; pickTool
    // uses the same tag to choose the bees for the plucker.
    bee->setTag(kKnockedOut);
    bee->clearTracks();
    audio().playEffect("bee.mp3");
    ++beesKnocked_;
    dino_->clearTracks();
    dino_->addAnimation(0, SlotList::name("Bee_Tap_%d", b), false);
    // Waits 1.33 s for the "Bee_Tap" animation, then picks kind 1 to 3: pain, sad or cry.
    // Play_Exption also queues the idles again that were cleared above.
    reactions_.holdThen(kReactionLock, [this] { Play_Exption(static_cast<int>(Random::next() % 3) + 1); });

    // The wings fly off.
    const Vec2 at = hint->getPosition();
    char file[32];
    for (int i = 1; i <= kLegsAndWings; ++i) {
        // The wing slots on the skeleton go dark while loose pictures take their place and fall.
        mHelper::hideSlot(dino_, SlotList::name(kBeeWingSlot, b, i).c_str());
        std::snprintf(file, sizeof file, kWingPicture, i);
        // With a random part from 0 to 1 the wing starts between 20 left and 10 right of the hint:
        // for the first bee, at x = 403, between 383 and 413. Its landing point is spread around
        // that start in the same way.
        Sprite* wing = addSprite(file, {at.x - 20 + 30 * Random::unitFloat(), at.y});
        const float toX = wing->getPositionX() - 20 + 30 * Random::unitFloat();
        // Gone once it has left the screen.
        wing->runAction(Sequence::create(
            Spawn::create(MoveTo::create(0.8, Vec2(toX, -60)), Repeat::create(RotateBy::create(0.2, 365), 3)),
            RemoveSelf::create()));
    }

    hint->setVisible(false);
    Sprite* hammer = tray_.tool(kHammer);
    // The exact opposite of the hammer's tip offset (-150, 30), so the head of the hammer strikes
    // at the hint wherever the finger was.
    hammer->setPosition(at.x + 150, at.y - 30);
    // One swing takes 0.1 + 0.3 = 0.4 s and there are two, so moveHammer ignores the finger for at
    // least 0.8 s.
    hammer->runAction(Spawn::create(
        Repeat::create(Sequence::create(DelayTime::create(0.1), SoundAction::create("Hammer_Bee.mp3", 0.3)), 2),
        Repeat::create(Sequence::create(RotateBy::create(0.1, 25), RotateBy::create(0.3, -25)), 2)));

    if (beesKnocked_ == kBees) {
        completionBurst(CompletionBurst::windowCentre());
        finishStep(kHammer, kFarAway);
        tray_.unlock(kPlucker);
    }
}

// --- plucker ---------------------------------------------------------------------

void Injury_View::movePlucker() {
    Sprite* plucker = tray_.tool(kPlucker);
    if (plucker->getNumberOfRunningActions() > 0) return;
    plucker->setPosition(touchPoint_);
    tip_.follow(touchPoint_, vec(kToolRows[kPlucker - 1].tip));
    // The opacity tells whether a bee is held: 255 is empty, 254 is carrying, a difference that
    // cannot be seen. An empty plucker looks for bees, a full one for the plate.
    if (plucker->getOpacity() == kEmpty) {
        for (int b = 1; b <= kBees; ++b) {
            ParticleSystem* hint = beeHints_[b - 1];
            if (tip_.isWithin(hint->getPosition(), kBeeReach) && hint->getTag() != kDone && hint->isVisible()) {
                pluckBee(b);
                return;
            }
        }
    } else if (nearPlate(kPlateReach)) {
        putBeeOnPlate();
    }
}

void Injury_View::pluckBee(int b) {
    Sprite* plucker = tray_.tool(kPlucker);
    ParticleSystem* hint = beeHints_[b - 1];
    plucker->setPosition(hint->getPositionX() + 140, hint->getPositionY() + 10);
    audio().playEffect("Plucker_1.mp3");
    beeCarried_ = b;
    plucker->setOpacity(kCarrying);
    hint->setVisible(false);
    hint->setTag(kDone);
    bringPlate();

    // The plucker disappears while the dinosaur's own "Bee_Pick" animation plays. After 1.33 s it
    // comes back with the bee in it, at the moment when Hide_Bee removes the bee from the
    // skeleton. Until then the running actions keep movePlucker from moving it.
    pluckedBee_->runAction(after(kReactionLock, Show::create()));
    plucker->runAction(DelayTime::create(0.2));
    plucker->runAction(Sequence::create(Hide::create(), DelayTime::create(kReactionLock), Show::create()));
    plucker->runAction(JumpBy::create(0.35, Vec2(0, 0), 10, 1));
    jaw_->runAction(after(0.2, RotateBy::create(0.2, -15)));

    dino_->clearTracks();
    dino_->addAnimation(0, SlotList::name("Bee_Pick_%d", b), false);
    painVoice();
    // The number is captured instead of being read from beeCarried_ later, since that field
    // returns to 0 once the bee is put down or let go.
    reactions_.holdThen(kReactionLock, [this, b] { Hide_Bee(b); });
}

void Injury_View::putBeeOnPlate() {
    Sprite* plucker = tray_.tool(kPlucker);
    audio().playEffect("Put_try.mp3");
    // beeCarried_ must be 1 to 3 here. movePlucker ensures it by calling this only when the
    // opacity says carrying, which pluckBee sets together with the number.
    beeHints_[beeCarried_ - 1]->setTag(kDone);
    plateHint_->setVisible(false);
    plateBees_[beeCarried_ - 1]->runAction(
        Sequence::create(DelayTime::create(0.2), Show::create(), JumpBy::create(0.15, Vec2(0, 0), 10, 1)));
    pluckedBee_->runAction(after(0.2, Hide::create()));
    plucker->setOpacity(kEmpty);
    // The delay changes nothing by itself; as a running action it holds the plucker still for 0.2
    // s.
    plucker->runAction(DelayTime::create(0.2));
    jaw_->runAction(RotateBy::create(0.2, 15));
    ++beesDropped_;
    beeCarried_ = 0;
    if (beesDropped_ < kBees) return;

    beesDropped_ = 0;
    setStep(kPlucker);
    Complete_Set();
    completionBurst(CompletionBurst::windowCentre());
    // The last bee appears after 0.2 s and hops for 0.15 s, so it has settled by 0.35 s, just
    // before the plate leaves at 0.4 s. The plate is gone at 0.6 s, when the happy reaction is
    // due.
    plate_->runAction(after(0.4, MoveTo::create(0.2, Vec2(kPlateAwayX, plate_->getPositionY()))));
    react(0.6, kHappy);
    for (Sprite* bee : plateBees_) bee->runAction(after(0.4, Hide::create()));
    tray_.finish(kPlucker, kParked);
}

// Runs 1.33 s after a pick. Once the slots are hidden, the bee in the plucker is the one that
// remains to be seen.
void Injury_View::Hide_Bee(int bee) {
    if (bee < 1 || bee > kBees) return;
    beeSlots(bee).hideOn(dino_);
    Play_Exption(static_cast<int>(Random::next() % 3) + 1);
}

void Injury_View::releasePlucker() {
    Sprite* plucker = tray_.tool(kPlucker);
    for (ParticleSystem* hint : beeHints_) hint->setVisible(false);
    for (Sprite* bee : plateBees_) bee->setVisible(false);
    plate_->setPositionX(kPlateAwayX);
    if (beeCarried_ == 0) return;
    if (reactions_.isBusy()) {
        // Let go within 1.33 s of the pick: the pick and its reaction are called off.
        plucker->stopAllActions();
        // pluckBee hid the plucker and the action that would have shown it again has just been
        // stopped, so it must be shown by hand.
        plucker->setVisible(true);
        pluckedBee_->stopAllActions();
        // Drops the waiting call of Hide_Bee. It would otherwise hide the bee again shortly after
        // it was put back below.
        backdrop_->stopAllActions();
        backdrop_->unscheduleAllCallbacks();
        dino_->stopAllActions();
        Play_Exption(kIdleOnly);
    }
    // The bee goes back onto the dinosaur and can be plucked again.
    pluckedBee_->setVisible(false);
    plucker->setOpacity(kEmpty);
    jaw_->setRotation(0);
    // Any value other than kDone opens the target again; the bee is still tagged as knocked out,
    // so the next pick lights its hint.
    beeHints_[beeCarried_ - 1]->setTag(0);
    plateHint_->setVisible(false);
    // Needed when Hide_Bee has already run. If the pick was called off earlier the slots are still
    // showing and this changes nothing.
    beeSlots(beeCarried_).showOn(dino_);
    beeCarried_ = 0;
}

// --- band-aid --------------------------------------------------------------------

void Injury_View::moveBandAid() {
    for (int w = 1; w <= kWounds; ++w) {
        ParticleSystem* hint = woundHints_[w - 1];
        if (!tip_.isWithin(hint->getPosition(), kWoundReach) || hint->getTag() == kDone) continue;
        // The wound counts as done when the chooser opens, not when a design is picked. The
        // chooser closes only through a choice, so the wound does get its band-aid.
        hint->setTag(kDone);
        woundBeingDressed_ = w;
        tray_.tool(kBandAid)->setPosition(kParked);
        audio().playEffect("effect_pop_1.mp3");
        // The tool is let go while the finger is still down, because the chooser takes over from
        // here. chooseDesign brings the thumbnail back.
        tray_.drop();
        // A chooser closed a moment ago may still be shrinking away: it
        // opens afresh, or the old closing would shut this one unchosen.
        chooserShade_->stopAllActions();
        chooserShade_->setOpacity(kOpen);
        chooserPanel_->stopAllActions();
        chooserPanel_->setScale(1, 1);
        for (Sprite* d : designs_) {
            d->stopAllActions();
            d->setScale(1, 1);
        }
        for (ParticleSystem* h : woundHints_) h->setVisible(false);
        return;
    }
}

// A tap that hits no design falls through the loop and leaves the chooser open.
void Injury_View::chooseDesign(const Vec2& point) {
    for (int d = 1; d <= kDesigns; ++d) {
        Sprite* design = designs_[d - 1];
        if (!design->getBoundingBox().containsPoint(point)) continue;
        audio().playEffect("Band_Tap.mp3");
        // Closed at once: the shade fades after 0.15 s, but no second tap
        // reaches a design of this wound.
        chooserShade_->setOpacity(kClosing);
        chooserShade_->runAction(after(kChooserClose, FadeTo::create(0, 0)));
        design->runAction(ScaleTo::create(kChooserClose, 0));
        const int w = woundBeingDressed_;
        // The slot name joins wound and design: wound 2 with design 7 shows "Bandaid_2_7".
        mHelper::showSlot(dino_, SlotList::name("Bandaid_%d_%d", w, d).c_str());
        chooserPanel_->runAction(after(kChooserClose, ScaleTo::create(0, 0)));
        tray_.thumbnail(kBandAid)->setVisible(true);
        // Counts a wound once even if a design were chosen for it again, so bandAids_ cannot reach
        // four while a wound is still bare.
        if (w >= 1 && w <= kWounds && !woundDressed_[w - 1]) {
            woundDressed_[w - 1] = true;
            ++bandAids_;
        }
        log("BendCnt %d", bandAids_);
        // The chosen design shrinks over 0.15 s while the others stay, then these zero-length
        // actions remove the rest, the panel and the shade at the same moment.
        for (Sprite* each : designs_) each->runAction(after(kChooserClose, ScaleTo::create(0, 0)));
        if (bandAids_ == kWounds) {
            thanksVoice();
            finishStep(kBandAid, kParked);
            completionBurst(CompletionBurst::windowCentre());
            Play_Exption(kHappy);
            scheduleOnce([this](double) { Hide_Bend(); }, 4, "Hide_Bend");
        }
        return;  // one design a tap
    }
}

// Which design each wound got is not stored, so all 36 possible slots are hidden, together with
// the blood under them.
void Injury_View::Hide_Bend() {
    SlotList().grid("Bandaid_%d_%d", 1, kWounds, 1, kDesigns).range("Bandaid_Blood_%d", 1, kWounds).hideOn(dino_);
}

// --- eye dropper -----------------------------------------------------------------

void Injury_View::moveEyeDropper() {
    if (!tip_.isWithin(eyeHint_->getPosition(), kEyeReach)) return;
    Sprite* dropper = tray_.tool(kEyeDropper);
    const Vec2 eye = eyeHint_->getPosition();
    eyeHint_->setVisible(false);
    eyeHint_->setTag(kDone);
    dropper->setPosition(eye.x, eye.y - 30);

    auto tilt = [](float angle, const Vec2& by) {
        return Spawn::create(RotateBy::create(0.2, angle), MoveBy::create(0.2, by));
    };
    auto squeeze = [] { return Sequence::create(SkewTo::create(0.2, -10, 0), SkewTo::create(0.2, 0, 0)); };
    const Vec2 home = tray_.thumbnail(kEyeDropper)->getPosition();
    // The sequence lasts 3 s: 1.4 s for each eye and 0.2 s for the way home. The moves cancel out
    // (115 - 115 - 125 + 125 = 0), so each eye is treated from the same starting point. Its last
    // act, SetRedEye(3), finishes the step.
    dropper->runAction(Sequence::create(
        {tilt(-80, {115, -10}), squeeze(), DelayTime::create(0.6),
         Spawn::create(RotateTo::create(0.2, 0), MoveBy::create(0, Vec2(-115, 10))), tilt(95, {-125, 0}), squeeze(),
         DelayTime::create(0.6), Spawn::create(RotateTo::create(0.2, 0), MoveBy::create(0.2, Vec2(125, 0))),
         MoveTo::create(0.2, home), Hide::create(), call([this] { SetRedEye(3); })}));

    eyeDrop_->runAction(Sequence::create(DelayTime::create(0.2), SoundAction::create("Drop.mp3", 0.55),
                                         DelayTime::create(1.2), SoundAction::create("Drop.mp3", 0.55)));
    const float sx = SCALE_RATIO_X(), sy = SCALE_RATIO_Y();
    auto fall = [sx, sy] {
        return Sequence::create(ScaleTo::create(0.2, sx, sy), MoveBy::create(0.2, Vec2(0, -25)), FadeTo::create(0.2, 0));
    };
    // The first drop has fallen after 0.2 + 0.6 = 0.8 s and calls step 2; the second has fallen at
    // 2.2 s and calls step 1. Between them the same sprite is moved, shrunk to zero and made
    // opaque again, because the first fall left it lower and invisible.
    eyeDrop_->runAction(Sequence::create(
        {DelayTime::create(0.2), fall(), call([this] { SetRedEye(2); }), DelayTime::create(0.8),
         Place::create(vec(kSecondDropAt)), ScaleTo::create(0, 0), FadeTo::create(0, 255), fall(),
         call([this] { SetRedEye(1); })}));

    // Marked and let go at once, as the actions now move the sprite. The step itself is recorded 3
    // s later in SetRedEye.
    tray_.markUsed(kEyeDropper);
    tray_.drop();
}

// The steps arrive in the order 2, 1, 3: one eye, the other eye, and then the finish, which is
// everything below the two early returns.
void Injury_View::SetRedEye(int step) {
    if (step == 2) {
        mHelper::hideSlot(dino_, "Eyewhite_Injured_Left");
        return;
    }
    if (step == 1) {
        mHelper::hideSlot(dino_, "Eyewhite_Injured_Right");
        return;
    }
    Sprite* dropper = tray_.tool(kEyeDropper);
    tray_.thumbnail(kEyeDropper)->setVisible(true);
    dropper->setPosition(kParked);
    dropper->setVisible(true);
    Play_Exption(kMedicine);
    thanksVoice();
    setStep(kEyeDropper);
    Complete_Set();
    const Vec2 eye = eyeHint_->getPosition();
    completionBurst(Vec2(eye.x, eye.y - 40));
}

// --- tweezers --------------------------------------------------------------------

void Injury_View::moveTweezers() {
    Sprite* tweezers = tray_.tool(kTweezers);
    if (tweezers->getNumberOfRunningActions() > 0) return;
    tweezers->setPosition(touchPoint_);
    tip_.follow(touchPoint_, vec(kToolRows[kTweezers - 1].tip));
    // The same sign as on the plucker: 255 looks for a splinter, 254 looks for the plate.
    if (tweezers->getOpacity() == kEmpty) {
        for (int i = 1; i <= kSplinters; ++i) {
            ParticleSystem* hint = splinterHints_[i - 1];
            if (!tip_.isWithin(hint->getPosition(), kSplinterReach) || hint->getTag() == kDone) continue;
            hint->setTag(kDone);
            audio().playEffect("Plucker_2.mp3");
            bringPlate();
            hint->setVisible(false);
            // Unlike a bee, a splinter changes hands at once: its slots vanish and the copy in the
            // tweezers appears in the same step, so letting go has no waiting action to call off.
            mHelper::hideSlot(dino_, SlotList::name("Glass_%d", i).c_str());
            mHelper::hideSlot(dino_, SlotList::name("Glass_Blood_%d", i).c_str());
            heldSplinter_->setVisible(true);
            tweezers->setOpacity(kCarrying);
            splinterCarried_ = i;
            // Set before the reaction, because Play_Exption builds the next idle rule from it;
            // from now on "Pain" is no longer among the idles.
            painFlag_ = 1;
            Play_Exption(kPain);
            painVoice();
            return;
        }
    } else if (nearPlate(kSplinterReach)) {
        putSplinterOnPlate();
    }
}

void Injury_View::putSplinterOnPlate() {
    Sprite* tweezers = tray_.tool(kTweezers);
    audio().playEffect("Put_try.mp3");
    plateHint_->setVisible(false);
    heldSplinter_->setVisible(false);
    tweezers->setOpacity(kEmpty);
    plateSplinters_[splinterCarried_ - 1]->runAction(
        Sequence::create(Show::create(), JumpBy::create(0.2, Vec2(0, 0), 10, 1)));
    // Holds the tweezers still while the splinter hops onto the plate.
    tweezers->runAction(DelayTime::create(0.2));
    splinterCarried_ = 0;
    // Counted when a splinter reaches the plate, not when it is pulled, so one that was let go and
    // put back does not count twice.
    if (++splintersDropped_ < kSplinters) return;

    thanksVoice();
    setStep(kTweezers);
    Complete_Set();
    completionBurst(CompletionBurst::windowCentre());
    // The plate waits out the 0.2 s hop, slides for 0.2 s, and is away at 0.4 s, when its
    // splinters are hidden.
    plate_->runAction(after(0.2, MoveTo::create(0.2, Vec2(kPlateGoneX, plate_->getPositionY()))));
    backdrop_->runAction(DelayTime::create(0.4));
    for (Sprite* s : plateSplinters_) s->runAction(after(0.4, Hide::create()));
    tray_.finish(kTweezers, kParked);
}

void Injury_View::releaseTweezers() {
    Sprite* tweezers = tray_.tool(kTweezers);
    for (ParticleSystem* hint : splinterHints_) hint->setVisible(false);
    for (Sprite* s : plateSplinters_) s->setVisible(false);
    plate_->setPositionX(kPlateAwayX);
    if (splinterCarried_ == 0) return;
    // The splinter goes back into its wound.
    const int i = splinterCarried_;
    // Differs from kDone, so moveTweezers finds this splinter again. painFlag_ stays set.
    splinterHints_[i - 1]->setTag(kSplinterBack);
    heldSplinter_->setVisible(false);
    tweezers->setOpacity(kEmpty);
    plateHint_->setVisible(false);
    mHelper::showSlot(dino_, SlotList::name("Glass_%d", i).c_str());
    mHelper::showSlot(dino_, SlotList::name("Glass_Blood_%d", i).c_str());
    splinterCarried_ = 0;
}

// --- brush -----------------------------------------------------------------------

void Injury_View::moveBrush() {
    for (int i = 1; i <= kBruises; ++i) {
        Sprite* spot = bruiseSpots_[i - 1];
        // Touch moves arrive far faster than rubs should count, so a spot whose pause is still
        // running is passed over. The two bruises have separate pauses and can both be rubbed by
        // one move.
        if (tip_.touches(spot) && spot->getTag() != kBruiseDone && spot->getNumberOfRunningActions() == 0) rubBruise(i);
    }
}

void Injury_View::rubBruise(int i) {
    Sprite* spot = bruiseSpots_[i - 1];
    // Goes out with the first rub; if the bruise is still unfinished, the next pick of the brush
    // lights it again.
    beeHints_[i - 1]->setVisible(false);
    spot->setTag(spot->getTag() + 1);
    // The rub sound plays through; a rub while it plays does not restart it.
    if (tip_.sprite()->getNumberOfRunningActions() == 0)
        tip_.sprite()->runAction(SoundAction::create("applying_mask.mp3", 0.86));
    spot->runAction(DelayTime::create(kRubPause));
    const std::string slot = SlotList::name("Color_Injury_%d", i);
    const float alpha = mHelper::GetItemOpacity(dino_, slot.c_str()) - kRubFade;
    mHelper::SetOpacityItem(dino_, slot.c_str(), alpha);
    // Forty rubs of 0.02 take away just 0.8 of the opacity, so the slot is set to 0 outright at
    // the end. With a pause of 0.05 s, forty rubs need about 2 s of contact.
    if (spot->getTag() > kBruiseDone - 1) {
        spot->setTag(kBruiseDone);
        painVoice();
        completionBurst(spot->getPosition());
        mHelper::SetOpacityItem(dino_, slot.c_str(), 0);
        // The tag of the current bruise is set above, so whichever bruise is finished second ends
        // the step.
        if (bruiseSpots_[0]->getTag() == kBruiseDone && bruiseSpots_[1]->getTag() == kBruiseDone) {
            finishStep(kBrush, kFarAway);
            Play_Exption(kHappy);
        }
    }
    log("Dumy_Color[%d]-> %d Opp %f", i, spot->getTag(), alpha);
}

// --- X-ray lens and the bone puzzle -------------------------------------------------

void Injury_View::moveLens() {
    // Earlier shapes would stay in the stencil and leave a trail of uncovered picture behind the
    // finger.
    lens_->clear();
    lens_->drawSolidCircle(touchPoint_, kLensRadius, kLensAngle, kLensSegments, kLensWide, 1, Color4F(1, 0, 0, 1));
    // Once the fracture is found the lens can still be drawn, but the puzzle is not opened again.
    if (!tip_.isWithin(fracture_->getPosition(), kFractureReach) || fracture_->getTag() == kDone) return;
    fracture_->setTag(kDone);
    // Half a second passes between finding the fracture and the puzzle. Tool, thumbnail, panel,
    // bones and shade all change at that same moment.
    tray_.tool(kXRay)->runAction(after(kPuzzleOpens, Place::create(kParked)));
    for (Node* n : std::initializer_list<Node*>{tray_.thumbnail(kXRay), looseBones_[0], looseBones_[1], bonePanel_,
                                                boneHand_})
        n->runAction(after(kPuzzleOpens, Show::create()));
    tray_.drop();
    boneShade_->runAction(after(kPuzzleOpens, FadeTo::create(0, 255)));
}

void Injury_View::tapBone(const Vec2& point) {
    for (int i = 0; i < 2; ++i) {
        Sprite* bone = looseBones_[i];
        // A bone that is already set is skipped, so tapping it again plays nothing and cannot
        // solve the puzzle alone.
        if (!bone->getBoundingBox().containsPoint(point) || bone->getTag() == kDone) continue;
        audio().playEffect("Tap.mp3");
        boneHand_->stopAllActions();
        boneHand_->setVisible(false);
        bone->setTexture(kSetBonePictures[i]);
        bone->setTag(kDone);
        // 1 - i is the other bone. The first one set stops here, and the code below runs once,
        // with the second.
        if (looseBones_[1 - i]->getTag() != kDone) return;

        // Solved: the bone is whole, the dressing can be used.
        for (Sprite* b : looseBones_) b->setVisible(false);
        joinedBone_->setOpacity(255);
        tray_.unlock(kDressing);
        tray_.markUsed(kXRay);
        setStep(kXRay);  // the dressing, always later, makes the check
        lens_->clear();
        xray_->setTexture("Inj_XRay_img2.png");
        CompletionBurst::play(this, "SpaComplete.plist", vec(kBoneBurst), 10);
        // The solved puzzle stays in view for 0.8 s and then closes in 0.3 s. The shade still
        // takes taps during the wait, but both bones are tagged and ignore them. The reaction at 1
        // s falls into the closing.
        for (Sprite* s : {looseBones_[0], looseBones_[1], bonePanel_}) s->runAction(after(0.8, ScaleTo::create(0.3, 0)));
        boneShade_->runAction(after(0.8, FadeTo::create(0.3, 0)));
        react(1, kCry);
        return;
    }
}

// --- dressing --------------------------------------------------------------------

void Injury_View::moveDressing() {
    // Beyond being in reach, the fracture must have been found with the lens and must not be
    // dressed yet.
    if (!tip_.isWithin(dressingHint_->getPosition(), kDressingReach) || fracture_->getTag() != kDone ||
        fracture_->getOpacity() != kEmpty)
        return;
    Sprite* roll = tray_.tool(kDressing);
    // Set first, so that a further move cannot start the winding again.
    fracture_->setOpacity(kDressed);
    roll->setPosition(dressingHint_->getPositionX(), dressingHint_->getPositionY() + 10);
    dressingHint_->setVisible(false);
    roll->runAction(Repeat::create(Sequence::create(SoundAction::create("Powder_Get.mp3", 0.24),
                                                    SoundAction::create("Powder_Get.mp3", 0.24),
                                                    DelayTime::create(0.5)),
                                   2));
    tray_.markUsed(kDressing);
    dressingTurn_ = 1;
    auto turn = [this] { return CallFunc::create([this] { SetBendeg(); }); };
    // The roll swings left, right and left while sinking 60 in all. Turns fall at 0.6, 1.1 and
    // 1.63 s, and each shows one more piece of the dressing.
    roll->runAction(Sequence::create({MoveBy::create(0.6, Vec2(-80, 0)), turn(), MoveBy::create(0.5, Vec2(80, -30)),
                                      turn(), MoveBy::create(0.53, Vec2(-80, -30)), turn()}));
    tray_.drop();
}

void Injury_View::SetBendeg() {
    // The calls see 1, 2 and 3, and the field is moved on before the finish is tested; the third
    // call is the one that completes the step.
    const int c = dressingTurn_;
    if (c >= 1 && c <= kDressingTurns) mHelper::showSlot(dino_, SlotList::name("Dressing_Roll_%d", c).c_str());
    dressingTurn_ = c + 1;
    if (c != kDressingTurns) return;
    thanksVoice();
    setStep(kDressing);
    Complete_Set();
    Sprite* roll = tray_.tool(kDressing);
    Sprite* thumb = tray_.thumbnail(kDressing);
    // After 0.2 s the roll reaches its thumbnail and is made visible again only when it has been
    // parked. The thumbnail returns at the same moment, along with the laugh.
    roll->runAction(Sequence::create(MoveTo::create(0.2, thumb->getPosition()), Hide::create(), Place::create(kParked),
                                     Show::create()));
    thumb->runAction(Sequence::create(DelayTime::create(0.2), call([this] { Play_Exption(kLaugh); }), Show::create()));
}
