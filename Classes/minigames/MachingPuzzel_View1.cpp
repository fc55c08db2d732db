/*
 * Runs the hammer and the carrying of pieces through one set of touch handlers, with dragState_
 * deciding what a move or a release means. A move can lead to strike, whose timed actions open the
 * stone and finish in Check_Move; a release can lead to dropPiece, which counts the boxed pieces
 * and schedules Gonext after the last. The two activities overlap, since a piece can be boxed
 * while other stones are still whole, so brokenCount_ and boxedCount_ are counted apart.
 */
#include "MachingPuzzel_View1.h"

#include <cstdio>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/HintHand.h"
#include "frame/PraiseVoice.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/SlotList.h"
#include "frame/ShufflePasses.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "minigames/JigsawScenery.h"
#include "minigames/MachingPuzzel_View2.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

constexpr scenery::PictureRow kSky = {
    .file = "Maching_Bg_1Sky.png", .x = scenery::mid(), .y = {1, 0, 0}, .anchor = {0.5f, 1}, .stretch = true};
constexpr scenery::PictureRow kMountains = scenery::fullScreen("Maching_Bg_1Mointains.png");
constexpr scenery::PictureRow kSand = scenery::fullScreen("Maching_Bg_1sand.png");
constexpr scenery::PictureRow kHammerHead = scenery::fullScreen("brush.png", -1);

} // namespace

Scene* MachingPuzzel_View1::createScene() { return createSceneWith<MachingPuzzel_View1>(); }

// k is not checked here: it must lie between 1 and partCount_, as the seven-stone list ends at
// index 7.
Vec2 MachingPuzzel_View1::stonePlace(int k) const {
    return partCount_ == 10 ? jigsaw::kTenStones[static_cast<size_t>(k)] : jigsaw::kSevenStones[static_cast<size_t>(k)];
}

bool MachingPuzzel_View1::setUpScene() {
    settingPanel_ = embedOverlay(20);

    // The draw is left in the shared Dino_No, where the assembly scene reads it to show the same
    // dinosaur.
    Dino_No = Random::random1to(6);
    partCount_ = jigsaw::piecesOf(Dino_No);
    brokenCount_ = 0;

    sky_ = addPicture(kSky);
    JigsawScenery::addClouds(this, {"Care_Cloud_1.png", "Care_Cloud_2.png", "Care_Cloud_2.png"});
    ParticleSystem* smoke = ParticleSystem::create("Lava_Smok.plist");
    smoke->setPosition(400, 630);
    addChild(smoke, 0);
    mountains_ = addPicture(kMountains);

    treeRight_ = mHelper::createAnimation("Tree_2.json", "Tree_2.atlas", 1);
    treeRight_->setPosition(1053, 275.5f);
    addChild(treeRight_, 0);
    treeLeft_ = mHelper::createAnimation("Tree_2.json", "Tree_2.atlas", 1);
    treeLeft_->setPosition(20, 222);
    // The negative x scale mirrors the tree for the left side, at nine tenths of its size.
    treeLeft_->setScale(-0.9f, 0.9f);
    addChild(treeLeft_, 0);
    treeRight_->setAnimation(0, "Idle", true);
    treeLeft_->setAnimation(0, "Idle", true);

    sand_ = addPicture(kSand);
    hammerHead_ = addPicture(kHammerHead);

    for (int k = 1; k <= partCount_; ++k) {
        // The five shapes repeat: stone 5 gets shape 5, stone 6 shape 1 and stone 10 shape 5
        // again. The upper halves use the same formula, so both halves of a stone match.
        Sprite* bottom = addSprite(SlotList::name("Stone_Down_%d.png", (k - 1) % jigsaw::kStoneShapes + 1), stonePlace(k));
        bottom->setTag(kWhole);
        stoneBottoms_[static_cast<size_t>(k)] = bottom;
    }

    // Entry 0 stays empty and out of the shuffle.
    for (int k = 1; k <= partCount_; ++k) partOrder_[static_cast<size_t>(k)] = k;
    // r % 7 + 2 lies between 2 and 8, so the test holds for any draw while done is below 2 and
    // fails for any draw from 8 on; in between the draw decides.
    ShufflePasses::drawAfterEach(&partOrder_[1], static_cast<size_t>(partCount_),
                                 [](uint32_t done, uint32_t r) { return done < r % 7 + 2; });

    boxBack_ = addSprite("Puzzel_Back.png", jigsaw::kStonesBox);
    boxBack_->setScale(jigsaw::kStonesBoxScale);

    for (int k = 1; k <= partCount_; ++k) {
        const size_t i = static_cast<size_t>(k);
        Sprite* top = addSprite(SlotList::name("Stone_Up_%d.png", (k - 1) % jigsaw::kStoneShapes + 1), stonePlace(k));
        top->setTag(k);
        stoneTops_[i] = top;
        // The lists go by stone, not by piece: stone k hides piece partOrder_[k]. The still
        // picture in the stone and the copy that is dragged use the same file, so one can stand in
        // for the other.
        const std::string piece = SlotList::name("Dino%d_Thum_Part%d.png", Dino_No, partOrder_[i]);
        Sprite* bottom = stoneBottoms_[i];
        Sprite* part = Sprite::create(piece);
        part->setAnchorPoint(Vec2(0.5f, 0));
        // As a child of the lower half, the piece is placed in that sprite's own coordinates:
        // centred, with its foot 18 above the lower edge.
        part->setPosition(bottom->getContentSize().width / 2, 18);
        part->setTag(1);
        part->setVisible(false);
        bottom->addChild(part, 0);
        stoneParts_[i] = part;
        // At z 5 the dragged copy passes in front of the box front, which is at 3.
        dragParts_[i] = addSprite(piece, jigsaw::kPartWaiting, 5);
    }
    if (partCount_ == 10) {
        // Stone 10 has the same shape as stone 5; the smaller size and the mirroring set it apart.
        // strike allows for this scale.
        for (Sprite* half : {stoneBottoms_[10], stoneTops_[10]}) {
            half->setScale(0.88f);
            half->setFlippedX(true);
        }
    }

    hammer_ = Sprite::create("Puzzel_Hammer.png");
    // The anchor lies on the right edge near the bottom, so the hammer's position is the end the
    // finger holds, and swings turn about that end.
    hammer_->setAnchorPoint(jigsaw::kHammerAnchor);
    hammer_->setPosition(jigsaw::kHammerHome);
    addChild(hammer_, 8);

    boxFront_ = addSprite("Puzzel_Front.png", boxBack_->getPosition(), 3);
    boxFront_->setScale(jigsaw::kStonesBoxScale);

    boxGlow_ = ParticleSystem::create("PutHint.plist");
    // With the box at (933, 64) the glow lies at (913, 89). dropPiece measures from the glow, so
    // moving it also moves the place where pieces are accepted.
    boxGlow_->setPosition(boxFront_->getPosition() + Vec2(-20, 25));
    boxGlow_->setVisible(false);
    addChild(boxGlow_, 5);

    hintHand_ = addSprite(HintHand::kPicture, jigsaw::kParked, 10);
    hintHand_->setVisible(false);

    // The card only when asked; the assembly scene clears HintSet.
    hintCard_ = HintCard::add(this, "Min_Hint_Pop_7.png", "Enter_jigsawpuzzle.mp3", 10, HintSet == 1);
    return true;
}

bool MachingPuzzel_View1::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // Read before takesTouch, which may change the answer. The hand starts only if the card was
    // showing when the touch came.
    const bool cardWaiting = hintCard_.isShown();
    if (hintCard_.takesTouch(touchPoint_)) {
        // The card's tap shows the way from the hammer to the first stone.
        if (cardWaiting) {
            const Vec2 stone = stoneBottoms_[1]->getPosition();
            HintHand::run(hintHand_, JigsawScenery::handWay(hammer_->getPosition(), stone + Vec2(0, -20)));
        }
        return false;
    }
    if (hammer_->getBoundingBox().containsPoint(touchPoint_)) {
        HintHand::stop(hintHand_);
        audio().playEffect("Tap.mp3");
        dragState_ = kHammerHeld;
    }
    // A broken stone under the finger wins over the hammer.
    for (int k = 1; k <= partCount_; ++k) {
        const size_t i = static_cast<size_t>(k);
        // The lower half's box is tested, not the piece's outline. The tag stays kOpen while the
        // piece is carried or put back, so it can be picked up again until it is boxed.
        if (stoneBottoms_[i]->getTag() != kOpen || !stoneBottoms_[i]->getBoundingBox().containsPoint(touchPoint_))
            continue;
        HintHand::stop(hintHand_);
        audio().playEffect("Tap.mp3");
        boxGlow_->setVisible(true);
        stoneParts_[i]->setVisible(false);
        dragParts_[i]->setPosition(touchPoint_);
        dragState_ = k;
        break;
    }
    return true;
}

void MachingPuzzel_View1::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (dragState_ == kHammerHeld) {
        // Following the finger now would pull the hammer off the stone and could strike a second
        // one during the swing.
        if (hammer_->getNumberOfRunningActions() > 0) return;  // mid-swing
        hammer_->setPosition(touchPoint_);
        // The head is what strikes: with ten stones, a finger at (450, 279) puts it at (275, 284),
        // right on stone 1. A distance of exactly 35 still counts, and one move strikes one stone
        // at most, the lowest number first.
        hammerHead_->setPosition(touchPoint_ + jigsaw::kHeadFromFinger);
        for (int k = 1; k <= partCount_; ++k) {
            Sprite* top = stoneTops_[static_cast<size_t>(k)];
            if (top->getTag() == kStruck || top->getPosition().distance(hammerHead_->getPosition()) > kStrikeReach)
                continue;
            strike(k);
            break;
        }
    } else if (valid(dragState_)) {
        dragParts_[static_cast<size_t>(dragState_)]->setPosition(touchPoint_);
    }
}

// The actions start together and are kept in step only by their times: blows at 0 and 0.3 s, the
// stone flattened at 0.3 s, gone at 0.58 s as the piece appears, and Check_Move at 0.6 s. Changing
// kSwing means changing the delays too.
void MachingPuzzel_View1::strike(int k) {
    const size_t i = static_cast<size_t>(k);
    PraiseVoice::maybe(PraiseVoice::threeInFive);
    Sprite* top = stoneTops_[i];
    // Marked at once, so that later moves pass over this stone and it is counted once.
    top->setTag(kStruck);
    hammer_->setPosition(top->getPosition() + Vec2(175, 0));  // its head on the stone
    stoneBottoms_[i]->setTag(kOpen);
    // ScaleTo sets an absolute scale. Stone 10 rests at 0.88, so the (1, 0.8) used for the others
    // would widen it.
    const Vec2 cracked = isTenStoneTen(k) ? Vec2(0.8f, 0.6f) : Vec2(1, 0.8f);
    top->runAction(Sequence::create(DelayTime::create(0.3), ScaleTo::create(0, cracked.x, cracked.y),
                                    DelayTime::create(0.28), ScaleTo::create(0, 0.0f)));
    brokenCount_ += 1;

    hammer_->runAction(
        Sequence::create(SoundAction::create("Hammer1.mp3", kSwing), SoundAction::create("Hammer1.mp3", kSwing)));
    // The turns cancel out, +25 - 25 + 30 - 30, so the hammer ends each swing at the angle it had
    // before.
    hammer_->runAction(Sequence::create(
        RotateBy::create(0, 25), CallFunc::create([this, k] { Tap_Blast(k); }), RotateBy::create(kSwing, -25),
        RotateBy::create(0, 30), CallFunc::create([this, k] { Tap_Blast(k); }), RotateBy::create(kSwing, -30),
        CallFunc::create([this] { Check_Move(); })));
    stoneParts_[i]->runAction(Sequence::create(DelayTime::create(0.58), Show::create()));
    if (brokenCount_ == partCount_) dragState_ = 0;  // the finger lets go of the hammer
}

void MachingPuzzel_View1::Tap_Blast(int k) {
    Sprite* top = stoneTop(k);
    if (!top) return;
    ParticleSystem* chips = ParticleSystem::create("Stone_Break.plist");
    chips->setPosition(top->getPosition());
    addChild(chips, 0);
}

void MachingPuzzel_View1::Check_Move() {
    // The stone just struck is already in the count, since strike adds it when the swing starts.
    if (brokenCount_ == partCount_ && !hammerPhaseEnded_) {
        endHammerPhase();
        return;
    }
    if (dragState_ != 0) return;  // a held hammer stays where the finger moves it
    hammer_->setPosition(jigsaw::kHammerHome);
    dragState_ = 0;
}

// Once, whatever the finger holds: a piece in the hand stays there, a hammer
// picked up again during the last swing is let go.
void MachingPuzzel_View1::endHammerPhase() {
    hammerPhaseEnded_ = true;
    hammer_->setPosition(jigsaw::kHammerHome);
    PraiseVoice::play();
    CompletionBurst::play(this, "ToolCompleteParticle.plist", CompletionBurst::windowCentre(), 10);
    // The height is read from the hammer, so it must be back home first: it slides from (1011,
    // 295) to (1300, 295).
    hammer_->runAction(MoveTo::create(0.2, Vec2(1300, hammer_->getPositionY())));
    const Vec2 stone = stoneBottoms_[1]->getPosition();
    HintHand::run(hintHand_, JigsawScenery::handWay(stone + Vec2(10, -20), boxGlow_->getPosition() + Vec2(0, -20)));
    if (dragState_ == kHammerHeld) dragState_ = 0;
}

void MachingPuzzel_View1::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Parts[%d]->setPosition(Vec2(%0.2f,%0.2f));", brokenCount_, static_cast<double>(treeLeft_->getPositionX()),
        static_cast<double>(treeLeft_->getPositionY()));
    if (dragState_ == kHammerHeld) {
        // A running swing brings the hammer home through Check_Move.
        if (hammer_->getNumberOfRunningActions() == 0) hammer_->setPosition(jigsaw::kHammerHome);
    } else if (valid(dragState_)) {
        dropPiece(dragState_);
    }
    dragState_ = 0;
}

void MachingPuzzel_View1::dropPiece(int k) {
    const size_t i = static_cast<size_t>(k);
    Sprite* piece = dragParts_[i];
    // Judged from where the last move left the piece; the release point is not applied to it.
    // Exactly 35 from the glow still goes in.
    if (piece->getPosition().distance(boxGlow_->getPosition()) <= kBoxReach) {
        audio().playEffect("Put_try.mp3");
        const float u = Random::unitFloat();
        const float v = Random::unitFloat();
        const Vec2 box = boxBack_->getPosition();
        // Scatters the pieces so they do not pile up on one point: with the box at (933, 64), u
        // and v of 0.5 give (933, 71.5).
        piece->setPosition(box.x - 30 + 60 * u, box.y - 10 + 35 * v);
        piece->setLocalZOrder(2);  // under the box front
        // A hop of no distance, 15 high, so the piece lands where it was just put.
        piece->runAction(JumpBy::create(0.2, Vec2(0, 0), 15, 1));
        boxGlow_->setVisible(false);
        // Closes the stone to onTouchBegan, so the same piece cannot be picked up and counted
        // again. The upper half keeps kStruck, so the hammer passes over it too.
        stoneBottoms_[i]->setTag(kWhole);
        boxedCount_ += 1;
        if (boxedCount_ == partCount_) {
            CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 10);
            PraiseVoice::play();
            scheduleOnce([this](double) { Gonext(); }, kToAssembly, "Gonext");
        }
        return;
    }
    // A mere tap on a stone, or a piece let go within 25 of it, returns without the wrong sound;
    // from 25 on it sounds.
    if (piece->getPosition().distance(stoneBottoms_[i]->getPosition()) >= kNearItsStone)
        audio().playEffect("Diamond_Wrong.mp3");
    piece->setPosition(jigsaw::kParked);
    stoneParts_[i]->setVisible(true);
    boxGlow_->setVisible(false);
}

void MachingPuzzel_View1::Gonext() {
    Director::getInstance()->replaceScene(
        TransitionFade::create(kFade, MachingPuzzel_View2::createScene(), Color3B::WHITE));
}
