/*
 * Plays a fossil dig in two phases that share one scene. In the dig, digEnded() passes hits to
 * strike(), and each freed bone flies to the box and is counted by Count_Progress(); the last one
 * calls startAssembly(), which slides in a layer built beforehand and kept far off screen. From
 * then on assemblyPhase_ sends touches to the assembly, where bones go from the tray to the shadow
 * until ending() shows the dinosaur and ReplaceScreen() closes the round. The arrays are used from
 * index 1, and foundCount_ changes its meaning between the phases.
 */
#include "Skeleton_Puzzel.h"

#include <cstdio>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/IdleQueue.h"
#include "frame/PraiseVoice.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/ShufflePasses.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"
#include "platform/nodes/Label.h"
#include "platform/ui/MenuItemSprite.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "story/Egg_Crack_View.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

// A mound's tag is the number of its picture as well as its state. It starts at 1 and gains 1 with
// each strike, so four strikes bring it to kDugOut.
constexpr int kUntouched = 1;
constexpr int kDugOut = 5;
constexpr Vec2 kPickaxeFromFinger{-40, -30};
// Strikes are tested at this offset from the finger, not under it: a touch at (600, 400) probes
// (500, 430) and puts the pickaxe at (560, 370).
constexpr Vec2 kProbeFromFinger{-100, 30};
constexpr Rect kDiggingArea{140, 55, 910, 600};
constexpr float kSnap = 35;
constexpr float kLevelDoneShift = 110;
// Drag copies are parked at one of these three points whenever they are not held; all three lie
// well outside the window once the assembly layer is in place.
constexpr Vec2 kCopyWaiting{-500, -500};
constexpr Vec2 kCopyReturned{-5000, -500};
constexpr Vec2 kCopyPlaced{-5000, -5000};
constexpr Vec2 kHandFromThumb{30, -30};
constexpr Vec2 kHandFromArrow{35, -30};
constexpr double kFirstHint = 1.0;
constexpr double kHintAfterStrike = 3.5;
constexpr double kRoundEnd = 5.0;
constexpr const char* kHint = "ShowHint";

// A pattern with one %d leaves the second number unused, which lets the shorter form below pass 0.
// Results are cut at 63 characters.
std::string format(const char* pattern, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}
std::string format(const char* pattern, int a) { return format(pattern, a, 0); }

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

// Another shuffle pass while the passes made are fewer than a fresh draw % 9 + 2.
bool anotherPass(uint32_t passes, uint32_t draw) { return passes < draw % 9 + 2; }

// The egg whose hatchling loses the same slots as this dinosaur.
int eggHiding(eggs::HiddenSlots hidden) {
    // The first match is enough, because the number serves only to fetch a list of slots. With 0
    // the caller hides nothing.
    for (int egg = 1; egg <= 6; ++egg)
        if (eggs::kHatchlings[egg - 1].hidden == hidden) return egg;
    return 0;
}

Vec2 vec(const eggs::Point& p) { return Vec2(p.x, p.y); }

} // namespace

Scene* Skeleton_Puzzel::createScene() { return createSceneWith<Skeleton_Puzzel>(); }

bool Skeleton_Puzzel::setUpScene() {
    embedOverlay(20);
    // Drawn before anything is built, since both build methods choose their pictures by this
    // number.
    dino_ = Random::random1to(6);
    Dino_No = dino_;
    audio().playEffect("Dig_1.mp3");
    assemblyPhase_ = false;

    // The dig has to be built first: it sets boneCount_, which sizes the pieces and the tray of
    // the assembly.
    buildDig();
    buildAssembly();

    hintHand_ = addSprite("Inidication_hand.png", {-200, -300}, 18);
    hintHand_->setVisible(false);
    // The probe stays hidden; only its position matters, as the point at which digEnded() looks
    // for a mound.
    digProbe_ = addSprite("brush.png", {-200, -300}, 18);
    digProbe_->setVisible(false);

    scheduleHint(kFirstHint);
    return true;
}

void Skeleton_Puzzel::buildDig() {
    const Size win = Director::getInstance()->getWinSize();
    background_ = addFullScreenSprite("DiggingViewBg.jpg", 0);
    boneCount_ = entry().bones;

    progressPanel_ = addPicture({.file = "Fish_Prog_Panel.png", .x = scenery::mid(), .y = scenery::at(715),
                                 .stretch = true});
    progressLabel_ = Label::createWithTTF(TTFConfig("Guava Candy.ttf", 37), format("0/%d", boneCount_));
    progressLabel_->setTextColor(Color4B(44, 77, 106, 255));
    progressLabel_->enableOutline(Color4B(237, 246, 252, 200), 3);
    progressLabel_->setPosition(420, progressPanel_->getContentSize().height / 2);
    progressPanel_->addChild(progressLabel_);

    progressBar_ = ProgressTimer::create(Sprite::create("Fish_Prog.png"));
    progressBar_->setType(ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate along x alone make the bar fill from left to
    // right.
    progressBar_->setMidpoint(Vec2(0, 0.5f));
    progressBar_->setBarChangeRate(Vec2(1, 0));
    progressBar_->setPosition(win.width / 2 - 35, 716);
    progressBar_->setPercentage(0);
    addChild(progressBar_, 0);

    for (int k = 1; k <= fossil::kMounds; ++k) moundPositions_[k] = vec(fossil::kMoundPlaces[k - 1]);
    // The places are shuffled, not the bones, so bone, mound and arrow k keep a common index and
    // only their spot varies. A draw of 20 gives 20 % 9 + 2 = 4, so another pass follows while
    // fewer than 4 are made; there are at least 2 passes and at most 10.
    ShufflePasses::drawAfterEach(&moundPositions_[1], fossil::kMounds, anotherPass);

    for (int k = 1; k <= fossil::kMounds; ++k) {
        // The dinosaur's bone count says which mounds hold a bone; a picture
        // missing from the package stands in (and is logged) by the cache.
        if (k <= boneCount_) {
            // Added before its mound at the same z, so the mound is drawn over it. With 6 bones,
            // mounds 7 to 9 get none, and strike() treats them as empty.
            bones_[k] = addSprite(format("Dig_Bon%d_%d.png", dino_, k), moundPositions_[k], 0);
            bones_[k]->setTag(kUntouched);
        }
        mounds_[k] = addSprite("Digging_Anim1.png", moundPositions_[k], 0);
        mounds_[k]->setTag(kUntouched);
        Sprite* arrow = addSprite("Dig_Hint_Indication_1.png", moundPositions_[k], 0);
        arrow->setVisible(false);
        Animation* frames = Animation::create();
        for (int f = 1; f <= 3; ++f) frames->addSpriteFrameWithFile(format("Dig_Hint_Indication_%d.png", f));
        frames->setDelayPerUnit(0.22);
        // The arrow's animation runs from the start, even while hidden, so showing or hiding a
        // hint only switches its visibility.
        arrow->runAction(forever(Animate::create(frames)));
        digIndicators_[k] = arrow;
    }

    pickaxe_ = addSprite("Dig_Pickaxe.png", {871.35f, 630}, 0);
    // Position and swing both refer to this point near the lower edge, so the rotation in
    // digEnded() turns the pickaxe about it.
    pickaxe_->setAnchorPoint(Vec2(0.7f, 0.03f));
    boxBack_ = addSprite("Dig_box_back.png", {900.44f, 80}, 0);
    // The front stands at z 3 and the back at z 0; a freed bone is raised to z 2 and so lands
    // between them.
    boxFront_ = addSprite("Dig_box_front.png", {900.44f, 80}, 3);
}

void Skeleton_Puzzel::buildAssembly() {
    const Size win = Director::getInstance()->getWinSize();
    assemblyLayer_ = Layer::create();
    // Parked out of sight until startAssembly(). Touch points are in the scene's space and are
    // compared directly with this layer's children, so the layer must come to rest at exactly (0,
    // 0).
    assemblyLayer_->setPosition(-50000, 0);
    addChild(assemblyLayer_, 4);
    dinoShadow_ = Sprite::create(format("Dig_Shadow%d.png", dino_));

    buildLandscape();
    dinoShadow_->setPosition(vec(entry().shadow));
    if (dino_ == 1)
        background_->runAction(Sequence::create(DelayTime::create(0.35), SoundAction::create("Dino1.mp3", 1.1),
                                                SoundAction::create("Dino.mp3", 1.1)));

    // Added after the landscape and the dinosaur, so at equal z the shadow is drawn over both.
    assemblyLayer_->addChild(dinoShadow_);
    trayPanel_ = addSprite("Puzzle_panel.png", {957, win.height / 2}, 0, assemblyLayer_);

    for (int k = 1; k <= boneCount_; ++k) {
        pieceTargets_[k] = addSprite(format("Dig_Pzl_Use%d_%d.png", dino_, k), {0, 0}, 0, assemblyLayer_);
        pieceTargets_[k]->setOpacity(115);
        pieceTargets_[k]->setColor(Color3B::BLACK);
        // trayOrder_ leads from a tray place to a piece, while thumbs_, pieceTargets_ and
        // dragCopies_ are all indexed by the piece.
        trayOrder_[k] = k;
        thumbs_[k] = addSprite(format("Dig_Pzl_Thumb%d_%d.png", dino_, k), {0, 0}, 0, assemblyLayer_);
        thumbs_[k]->setScale(0);
        // Visibility marks a thumbnail as available: assemblyBegan() picks only visible ones, and
        // restartHint() points only at them.
        thumbs_[k]->setVisible(false);
        dragCopies_[k] = addSprite(format("Dig_Pzl_Use%d_%d.png", dino_, k), kCopyWaiting, 5, assemblyLayer_);
    }
    ShufflePasses::drawAfterEach(&trayOrder_[1], static_cast<size_t>(boneCount_), anotherPass);

    std::vector<Vec2> slots;
    for (int i = 1; i <= fossil::kTraySlots; ++i)
        slots.emplace_back(fossil::kTrayX, fossil::kTrayTop - fossil::kTrayStep * static_cast<float>(i - 1));
    tray_ = DragTray(slots, boneCount_);
    // This needs the shuffled order. The slots are at y 650, 516, 382, 248 and 114; with 7 bones
    // the thumbnails of places 6 and 7 wait off screen.
    for (int i = 1; i <= boneCount_; ++i)
        thumbs_[trayOrder_[i]]->setPosition(i <= fossil::kTraySlots ? tray_.slot(i) : vec(fossil::kWaitingThumb));
    for (int k = 1; k <= boneCount_; ++k) pieceTargets_[k]->setPosition(vec(entry().places[k - 1]));
    mHelper::printAllAnimation(dinoSkeleton_);
}

void Skeleton_Puzzel::buildLandscape() {
    const fossil::DigDinosaurEntry& e = entry();
    int clouds = 0;
    // The loop runs one step past the last row so that the dinosaur can also go in behind no row
    // at all. Landscape 6 has 5 rows and rowsBehind 5, so it is added at i = 5; in landscape 3 the
    // two bushes follow it and are drawn in front.
    for (size_t i = 0; i <= e.land.size(); ++i) {
        if (i == e.rowsBehind) addDinosaur();
        if (i == e.land.size()) break;
        const eggs::Scenery& row = e.land[i];
        switch (row.part) {
        case eggs::Part::Sky:
            addPicture(eggs::sky(row.file), assemblyLayer_);
            break;
        case eggs::Part::Cloud: {
            // There are routes for three clouds here; a further cloud row is skipped rather than
            // read past them.
            if (clouds >= 3) break;
            const eggs::CloudRoute& r = eggs::kCloudRoutes[clouds++];
            Sprite* c = addSprite(row.file, vec(r.start), 0, assemblyLayer_);
            c->runAction(forever(Sequence::create(MoveTo::create(r.legA, vec(r.to)), MoveTo::create(r.legB, vec(r.back)))));
            break;
        }
        case eggs::Part::Background:
            // From here background_ means the landscape's picture, no longer the digging ground,
            // and ending() runs its sounds on it.
            background_ = addPicture(scenery::fullScreen(row.file), assemblyLayer_);
            break;
        case eggs::Part::Smoke: {
            ParticleSystem* p = ParticleSystem::create(row.file);
            p->setPosition(row.x.add, row.y.add);
            assemblyLayer_->addChild(p, 0);
            break;
        }
        case eggs::Part::Tree: {
            SkeletonAnimation* tree = mHelper::createAnimation("Tree_2.json", "Tree_2.atlas", 1);
            scenery::place(tree, row.picture());
            assemblyLayer_->addChild(tree, 0);
            tree->setAnimation(0, "Idle", true);
            if (row.hideGroundSlots)
                for (const char* slot : {"stone", "front grass", "back grass"}) mHelper::hideSlot(tree, slot);
            ++trees_;
            break;
        }
        default:
            addPicture(row.picture(), assemblyLayer_);
            break;
        }
    }
}

void Skeleton_Puzzel::addDinosaur() {
    const fossil::DigDinosaurEntry& e = entry();
    dinoSkeleton_ = mHelper::createAnimation(e.json, e.atlas, 1);
    dinoSkeleton_->setPosition(vec(e.position));
    dinoSkeleton_->setScale(e.scale.x, e.scale.y);
    // Hidden until ending(), while the shadow stands in its place.
    dinoSkeleton_->setVisible(false);
    assemblyLayer_->addChild(dinoSkeleton_, 0);
    if (int egg = eggHiding(e.hidden)) Egg_Crack_View::hiddenSlots(egg).hideOn(dinoSkeleton_);
}

void Skeleton_Puzzel::scheduleHint(double delay) {
    // Dropping the pending call first keeps a single hint waiting, so each strike starts the full
    // delay again.
    unschedule(kHint);
    scheduleOnce([this](double) { ShowHint(); }, delay, kHint);
}

// --- touches ------------------------------------------------------------------

bool Skeleton_Puzzel::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (assemblyPhase_) assemblyBegan();
    else digBegan();
    return true;
}

void Skeleton_Puzzel::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (assemblyPhase_) {
        if (heldPiece_ >= 1) dragCopies_[heldPiece_]->setPosition(touchPoint_);
    } else {
        digMoved();
    }
}

void Skeleton_Puzzel::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    if (assemblyPhase_) assemblyEnded();
    else digEnded();
}

// --- the dig --------------------------------------------------------------------

void Skeleton_Puzzel::digBegan() {
    pickaxe_->setPosition(touchPoint_ + kPickaxeFromFinger);
    digProbe_->setPosition(touchPoint_ + kProbeFromFinger);
}

void Skeleton_Puzzel::digMoved() {
    // During the 0.15 s swing the pickaxe and the probe stay where the blow fell instead of
    // following the finger.
    if (pickaxe_->getNumberOfRunningActions() > 0) return;
    digBegan();
}

void Skeleton_Puzzel::digEnded() {
    // A finger the platform took away did not lift: no swing.
    if (touchCancelled()) return;
    // The finger itself must be inside this area, although the mound is then looked for at the
    // probe.
    if (!kDiggingArea.containsPoint(touchPoint_)) return;
    log(",,,,Rect1");
    // A tap during a swing is dropped, so it can neither strike again nor start a second rotation.
    if (pickaxe_->getNumberOfRunningActions() > 0) return;

    hintHand_->stopAllActions();
    hintHand_->setVisible(false);
    audio().playEffect("dig.mp3");
    pickaxe_->runAction(Sequence::create(RotateBy::create(0.05, 10), RotateBy::create(0.1, -10)));

    bool struck = false;
    for (int k = 1; k <= fossil::kMounds; ++k) {
        // There is no break: where mounds overlap, each one under the probe is struck. strike()
        // moves the pickaxe but not the probe, so the later tests still use the same point.
        if (mounds_[k]->getBoundingBox().containsPoint(digProbe_->getPosition()) && mounds_[k]->getTag() < kDugOut) {
            strike(k);
            struck = true;
        }
    }
    if (!struck) {
        ParticleSystem* blast = ParticleSystem::create("Dig_Blast.plist");
        blast->setPosition(digProbe_->getPosition());
        addChild(blast, 0);
    }
}

void Skeleton_Puzzel::strike(int k) {
    Sprite* m = mounds_[k];
    pickaxe_->setPosition(m->getPositionX() + 80, m->getPositionY());
    ParticleSystem* blast = ParticleSystem::create("Dig_Blast.plist");
    blast->setPosition(m->getPosition());
    addChild(blast, 0);
    unschedule(kHint);
    // The tag goes up before the picture is chosen, so the first strike shows Digging_Anim2.png
    // and the fourth Digging_Anim5.png.
    m->setTag(m->getTag() + 1);
    m->setTexture(format("Digging_Anim%d.png", m->getTag()));
    // Hides the arrow of the last hint, whichever mound was struck; 0 means that no hint has been
    // shown yet.
    if (hintedMound_ >= 1) digIndicators_[hintedMound_]->setVisible(false);

    if (Sprite* b = bones_[k]) {
        b->setTag(b->getTag() + 1);
        // The bone's tag rises in step with its mound's, so both reach kDugOut on the same strike.
        // As dug out mounds are not struck again, each bone flies and is counted once.
        if (b->getTag() == kDugOut) {
            audio().playEffect("Complete.mp3");
            PraiseVoice::maybe(PraiseVoice::half);
            b->setLocalZOrder(2);
            b->runAction(Sequence::create(DelayTime::create(0.2),
                                          MoveTo::create(0.2, Vec2(boxBack_->getPositionX(), boxBack_->getPositionY() + 30)),
                                          CallFunc::create([this] { Count_Progress(); })));
        }
    } else {
        audio().playEffect("Diamond_Wrong.mp3");
    }
    scheduleHint(kHintAfterStrike);
}

void Skeleton_Puzzel::ShowHint() {
    if (assemblyPhase_) return;
    int k = 1;
    while (k <= fossil::kMounds && mounds_[k]->getTag() >= kDugOut) ++k;
    if (k > fossil::kMounds) return;
    // The lowest index not dug out is chosen. Bones lie in mounds 1 to boneCount_, so the hint
    // leads to a bone as long as one is still buried.
    hintedMound_ = k;
    digIndicators_[k]->setVisible(true);
    hintHand_->runAction(Sequence::create(
        DelayTime::create(0.2), MoveTo::create(0, digIndicators_[k]->getPosition() + kHandFromArrow), Show::create(),
        forever(Sequence::create(ScaleTo::create(0.15, 1.0f, 0.9f), ScaleTo::create(0.15, 1.0f, 1.0f)))));
}

void Skeleton_Puzzel::Count_Progress() {
    ++foundCount_;
    // Multiplying before the whole-number division keeps the share: 3 of 7 gives 300 / 7 = 42, and
    // the last bone gives exactly 100.
    const float percentage = static_cast<float>(foundCount_ * 100 / boneCount_);
    progressBar_->runAction(ProgressTo::create(0.1, percentage));
    log("Prog...%f", percentage);
    progressLabel_->setString(format("%d/%d", foundCount_, boneCount_));
    if (foundCount_ == boneCount_) startAssembly();
}

// --- the assembly -----------------------------------------------------------------

void Skeleton_Puzzel::startAssembly() {
    // The count of bones is finished, and the field now holds the last tray place brought in;
    // placePiece() moves it on.
    foundCount_ = fossil::kTraySlots;
    // Touches change over at once, but the thumbnails stay hidden for another 0.5 s, so none can
    // be picked before the layer starts to slide in.
    assemblyPhase_ = true;
    if (panel() && panel()->levelDoneItem)
        panel()->levelDoneItem->setPositionX(panel()->levelDoneItem->getPositionX() - kLevelDoneShift);
    assemblyLayer_->runAction(Sequence::create(DelayTime::create(0.5), MoveTo::create(0.2, Vec2(0, 0))));
    log("Prog...%d", foundCount_);
    assemblyLayer_->runAction(Sequence::create(DelayTime::create(0.7), SoundAction::create("Dig_2.mp3", 3.42)));
    for (int s = 1; s <= tray_.slotCount(); ++s) {
        // inSlot() gives a tray place, which trayOrder_ turns into a piece; a slot without a place
        // is passed over.
        if (int t = tray_.inSlot(s))
            thumbs_[trayOrder_[t]]->runAction(Sequence::create(DelayTime::create(0.5), Show::create(),
                                                               EaseBackOut::create(ScaleTo::create(0.2, 1.0f))));
    }
    hintHand_->stopAllActions();
    // The pulse of the dig hint may have been stopped halfway, with the hand squeezed in height.
    hintHand_->setScale(1, 1);
    hintHand_->runAction(Sequence::create(
        DelayTime::create(1.5),
        forever(Sequence::create(MoveTo::create(0, Vec2(970, 620)), DelayTime::create(0.15), Show::create(),
                                 MoveTo::create(0.6, pieceTargets_[trayOrder_[1]]->getPosition()),
                                 DelayTime::create(0.15), Hide::create()))));
}

// The reverse of trayOrder_: if place 2 holds piece 7, then 7 gives 2. A piece found nowhere gives
// 0.
int Skeleton_Puzzel::trayPlaceOf(int k) const {
    for (int t = 1; t <= boneCount_; ++t)
        if (trayOrder_[t] == k) return t;
    return 0;
}

void Skeleton_Puzzel::assemblyBegan() {
    int picked = 0;
    for (int k = 1; k <= boneCount_ && !picked; ++k)
        if (thumbs_[k]->isVisible() && thumbs_[k]->getBoundingBox().containsPoint(touchPoint_)) picked = k;
    // If the tray refuses the pick, nothing has been changed yet and no piece is held.
    if (!picked || !tray_.pick(trayPlaceOf(picked))) return;

    hintHand_->stopAllActions();
    hintHand_->setVisible(false);
    audio().playEffect("Tap.mp3");
    heldPiece_ = picked;
    pieceTargets_[picked]->runAction(forever(Blink::create(1, 2)));
    // The thumbnail only hides and keeps its position; the full-size copy is dragged in its stead.
    thumbs_[picked]->setVisible(false);
    dragCopies_[picked]->setPosition(thumbs_[picked]->getPosition());
    dragCopies_[picked]->setVisible(true);
}

void Skeleton_Puzzel::assemblyEnded() {
    // A cancelled touch drops the bone here like a release: nothing stays held.
    if (heldPiece_ < 1) return;
    const int k = heldPiece_;
    const Vec2 at = dragCopies_[k]->getPosition();
    bool wrongNear = false;
    for (int t = 1; t <= boneCount_; ++t) {
        // The held bone's own place wins even if another is in reach, because the wrong sound
        // waits until every place is checked. For dinosaur 3, places 1 and 6 are about 27 apart,
        // within the 35 of kSnap, so a drop on place 1 still sets bone 6. Away from all places the
        // bone returns silently.
        if (!DragTray::within(at, pieceTargets_[t]->getPosition(), kSnap)) continue;
        if (t == k) {
            placePiece(k);
            return;
        }
        wrongNear = true;
    }
    if (wrongNear) audio().playEffect("Diamond_Wrong.mp3");
    tray_.putBack();
    thumbs_[k]->setVisible(true);
    pieceTargets_[k]->stopAllActions();
    // A stopped blink may have left the place hidden.
    pieceTargets_[k]->setVisible(true);
    dragCopies_[k]->setPosition(kCopyReturned);
    heldPiece_ = 0;
    // Called after the thumbnail is visible again, so the hint can choose it.
    restartHint();
}

void Skeleton_Puzzel::placePiece(int k) {
    PraiseVoice::maybe(PraiseVoice::half);
    Sprite* target = pieceTargets_[k];
    target->stopAllActions();
    target->setVisible(true);
    // Tint and fade run side by side and turn the black, half-clear place into the finished bone.
    target->runAction(TintTo::create(0.2, Color3B::WHITE));
    target->runAction(FadeTo::create(0.2, 255));
    dragCopies_[k]->setPosition(kCopyPlaced);
    CompletionBurst::play(this, "SpaComplete.plist", target->getPosition(), 5);
    ++placedCount_;

    // The freed slot is read before place() gives it up. With 7 bones, the first two right drops
    // bring in places 6 and 7, the next four bring in nothing, and the seventh goes on to
    // ending().
    const Vec2 freed = tray_.home();
    const int entering = tray_.place();
    if (placedCount_ < boneCount_) {
        if (entering) {
            foundCount_ = entering;
            Sprite* next = thumbs_[trayOrder_[entering]];
            next->setPosition(freed);
            next->runAction(Sequence::create(Show::create(), EaseBackOut::create(ScaleTo::create(0.2, 1.0f))));
        }
        heldPiece_ = 0;
        restartHint();
        return;
    }
    ending();
}

void Skeleton_Puzzel::restartHint() {
    int k = 1;
    while (k <= boneCount_ && !thumbs_[k]->isVisible()) ++k;
    // With no thumbnail on show the hand stays idle. Its former loop was already stopped in
    // assemblyBegan(), so two never run together.
    if (k > boneCount_) return;
    log("prt_.....%d", k);
    hintHand_->runAction(Sequence::create(
        DelayTime::create(1.5),
        forever(Sequence::create(MoveTo::create(0, thumbs_[k]->getPosition() + kHandFromThumb), DelayTime::create(0.15),
                                 Show::create(), MoveTo::create(0.6, pieceTargets_[k]->getPosition() + kHandFromThumb),
                                 DelayTime::create(0.15), Hide::create()))));
}

void Skeleton_Puzzel::ending() {
    const fossil::DigDinosaurEntry& e = entry();
    trayPanel_->runAction(MoveBy::create(0.3, Vec2(250, 0)));
    for (int k = 1; k <= boneCount_; ++k) pieceTargets_[k]->setVisible(false);
    dinoShadow_->setVisible(false);
    dinoSkeleton_->setVisible(true);
    // Cleared first, so the two queued animations start at once instead of waiting behind an
    // earlier one.
    dinoSkeleton_->clearTracks();
    dinoSkeleton_->addAnimation(0, e.shownWith, false);
    dinoSkeleton_->addAnimation(0, e.shownWith, false);
    background_->runAction(Sequence::create(DelayTime::create(0.35), SoundAction::create(format("Dino%d.mp3", dino_), 1.1),
                                            SoundAction::create("Dino.mp3", 1.1)));
    // The given seconds space out the repeats: 2 laughs of 1.33 s take 2.66 s, well within the 5 s
    // before the round closes.
    dinoSkeleton_->runAction(Repeat::create(SoundAction::create(e.laugh, e.laughSeconds), e.laughTimes));
    IdleQueue::queue(dinoSkeleton_, 200, IdleQueue::oneInThree(), IdleQueue::Start::QueueBehind);
    CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 10);
    scheduleOnce([this](double) { ReplaceScreen(); }, kRoundEnd, "ReplaceScreen");
    heldPiece_ = 0;
}

void Skeleton_Puzzel::ReplaceScreen() {
    ++TryCount;
    // The round that brings the shared count to 2 opens the panel and leaves this scene standing;
    // otherwise a new scene draws its own dinosaur, which may be the same one again.
    if (TryCount == 2) {
        if (panel()) panel()->OpenSettingPanel();
        return;
    }
    Director::getInstance()->replaceScene(createScene());
}
