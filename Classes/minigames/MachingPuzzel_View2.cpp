/*
 * Runs the assembly with four sprites for each piece, all under the same index: the thumbnail in
 * the box, the copy under the finger, the silhouette on the target and the full part that stays.
 * Picking up sets dragIndex_, and a release goes to place or sendBack, which both set it back to
 * 0. The last piece placed schedules Complete, which swaps the puzzle for the animated dinosaur
 * and schedules Next_View.
 */
#include "MachingPuzzel_View2.h"

#include <cstdio>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/HintHand.h"
#include "frame/HitDetectHelper.h"
#include "frame/IdleQueue.h"
#include "frame/PraiseVoice.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/SlotList.h"
#include "frame/ShufflePasses.h"
#include "frame/mHelper.h"
#include "minigames/DinoPuzzleTables.h"
#include "minigames/JigsawScenery.h"
#include "minigames/MachingPuzzel_View1.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

constexpr scenery::PictureRow kSky = scenery::fullScreen("Puzzel_bgSky.png");
constexpr scenery::PictureRow kBackground = scenery::fullScreen("Puzzel_bg.png");

} // namespace

Scene* MachingPuzzel_View2::createScene() { return createSceneWith<MachingPuzzel_View2>(); }

bool MachingPuzzel_View2::setUpScene() {
    const jigsaw::DinoPuzzleEntry* entry = jigsaw::dinoPuzzle(Dino_No);
    if (!entry) {
        log("MachingPuzzel_View2: Dino_No %d names no dinosaur; dinosaur 1 is shown", Dino_No);
        entry = jigsaw::dinoPuzzle(1);
    } else {
        // The code below takes file names and the piece count from dino_, so a Dino_No without a
        // table entry never reaches them.
        dino_ = Dino_No;
    }

    settingPanel_ = embedOverlay(20);
    placedCount_ = 0;
    HintSet = 0;
    // A copy, because the shuffle reorders it in place while the table stays constant.
    trayPlaces_ = jigsaw::kTrayPlaces;
    partCount_ = jigsaw::piecesOf(dino_);

    sky_ = addPicture(kSky);
    JigsawScenery::addClouds(this, {"Bath_cloud.png", "Bath_cloud.png", "Bath_cloud.png"});
    ParticleSystem* glitter = ParticleSystem::create("Sky_Glitter.plist");
    glitter->setPosition(CompletionBurst::windowCentre());
    addChild(glitter, 0);
    puzzleBackground_ = addPicture(kBackground);
    fullShadow_ = addSprite(SlotList::name("Dino%d_Full_Shadow.png", dino_), Vec2(), 0);
    fullShadow_->setScale(SCALE_RATIO_X(), SCALE_RATIO_Y());
    boxBack_ = addSprite("Puzzel_Back.png", jigsaw::kAssemblyBox);

    // All ten places are mixed even for seven pieces, so dinosaur 3 also lies differently from
    // round to round. The test holds for any draw at done 0 and for none from 10 on; at done 3 it
    // holds for the remainders 3 to 9.
    ShufflePasses::drawAfterEach(trayPlaces_.data(), trayPlaces_.size(),
                                 [](uint32_t done, uint32_t r) { return r % 10 >= done; });

    for (int k = 1; k <= partCount_; ++k) {
        const size_t i = static_cast<size_t>(k);
        const std::string piece = SlotList::name("Dino%d_Part%d.png", dino_, k);
        fullParts_[i] = addSprite(piece, Vec2(), 0);
        fullParts_[i]->setVisible(false);
        // The silhouette has two uses: it shows the target while its piece is dragged, and its
        // position is what a release is measured against, even at opacity 0.
        silhouettes_[i] = addSprite(piece, Vec2(), 5);
        silhouettes_[i]->setColor(Color3B::BLACK);
        silhouettes_[i]->setOpacity(0);
        // Pieces count from 1 and tray places from 0, so piece 1 lies at trayPlaces_[0].
        thumbs_[i] = addSprite(SlotList::name("Dino%d_Thum_Part%d.png", dino_, k), trayPlaces_[i - 1], 0);
        dragCopies_[i] = addSprite(piece, jigsaw::kCopyWaiting, 10);
    }

    // The dinosaur's own presentation.
    celebrationAnimation_ = entry->celebration;
    laugh_ = entry->laugh;
    fullShadow_->setPosition(entry->shadow);
    for (int k = 1; k <= partCount_; ++k)
        silhouettes_[static_cast<size_t>(k)]->setPosition(entry->targets[static_cast<size_t>(k - 1)]);
    celebrationSkeleton_ = mHelper::createAnimation(entry->json, entry->atlas, 1);
    celebrationSkeleton_->setPosition(entry->skeletonAt);
    celebrationSkeleton_->setScale(entry->skeletonScale.x, entry->skeletonScale.y);
    for (const std::string& slot : jigsaw::slotNames(*entry, jigsaw::SlotRun::Transparent))
        mHelper::SetOpacityItem(celebrationSkeleton_, slot.c_str(), 0);
    for (const std::string& slot : jigsaw::slotNames(*entry, jigsaw::SlotRun::Hide))
        mHelper::hideSlot(celebrationSkeleton_, slot.c_str());
    addChild(celebrationSkeleton_, 0);
    mHelper::printAllAnimation(celebrationSkeleton_);
    celebrationSkeleton_->setVisible(false);  // until Complete

    // Must follow the loop that applies the entry's targets; until then the silhouettes are still
    // at the Vec2() they were created with.
    for (int k = 1; k <= partCount_; ++k)
        fullParts_[static_cast<size_t>(k)]->setPosition(silhouettes_[static_cast<size_t>(k)]->getPosition());

    boxFront_ = addSprite("Puzzel_Front.png", boxBack_->getPosition());
    partsLeftLabel_ = Label::createWithTTF(TTFConfig("Baloo-Regular.ttf", 40), SlotList::name("%d", partCount_));
    partsLeftLabel_->enableOutline(Color4B(98, 39, 17, 255), 2);
    // In the box front's own coordinates, as the label is its child and moves with it.
    partsLeftLabel_->setPosition(120, boxFront_->getContentSize().height / 2 - 28);
    boxFront_->addChild(partsLeftLabel_);

    hintHand_ = addSprite(HintHand::kPicture, jigsaw::kParked, 10);
    hintHand_->setVisible(false);
    // Needs the shadow's final position, set above from the entry. The hand goes on until the
    // first thumbnail is picked up and is not started again in this scene.
    HintHand::run(hintHand_,
                  JigsawScenery::handWay(boxBack_->getPosition(), fullShadow_->getPosition() + Vec2(0, -20)));
    return true;
}

bool MachingPuzzel_View2::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // From the last piece down: the thumbnail drawn on top first.
    for (int k = partCount_; k >= 1; --k) {
        Sprite* t = thumbs_[static_cast<size_t>(k)];
        // The hit test takes the point in the thumbnail's own coordinates, so it is converted from
        // the touch's location, not taken from touchPoint_.
        if (!HitDetectHelper::hitTest(t, t->convertToNodeSpace(touch->getLocation()))) continue;
        audio().playEffect("Tap.mp3");
        HintHand::stop(hintHand_);
        t->setVisible(false);
        silhouettes_[static_cast<size_t>(k)]->setOpacity(kHint);
        dragIndex_ = k;
        dragCopies_[static_cast<size_t>(k)]->setPosition(touchPoint_);
        break;
    }
    return true;
}

void MachingPuzzel_View2::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (valid(dragIndex_)) dragCopies_[static_cast<size_t>(dragIndex_)]->setPosition(touchPoint_);
}

void MachingPuzzel_View2::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Parts_Thumb[%d]->setPosition(Vec2(%0.2f,%0.2f));", dragIndex_,
        static_cast<double>(celebrationSkeleton_->getPositionX()),
        static_cast<double>(celebrationSkeleton_->getPositionY()));
    // A touch that picked up no thumbnail ends here. Otherwise the copy is judged where the last
    // move left it, and a distance of exactly kFits still places it.
    if (!valid(dragIndex_)) return;
    const int k = dragIndex_;
    // Each piece fits only its own place.
    if (dragCopies_[static_cast<size_t>(k)]->getPosition().distance(silhouettes_[static_cast<size_t>(k)]->getPosition()) <=
        kFits)
        place(k);
    else
        sendBack(k);
}

// The thumbnail stays hidden from the pick-up on, so a placed piece leaves the box for good. The
// full part takes over from the copy with a short swell to 1.11 and back.
void MachingPuzzel_View2::place(int k) {
    const size_t i = static_cast<size_t>(k);
    audio().playEffect("Put_try.mp3");
    silhouettes_[i]->setOpacity(0);
    fullParts_[i]->setVisible(true);
    fullParts_[i]->runAction(Sequence::create(ScaleTo::create(0.2, 1.11f), ScaleTo::create(0.1, 1.0f, 1.0f)));
    dragCopies_[i]->setPosition(jigsaw::kParked);
    dragIndex_ = 0;
    placedCount_ += 1;
    PraiseVoice::maybe(PraiseVoice::half);
    // The count is raised first, so the label shows what is still to do: with ten pieces, the
    // third one placed leaves 7.
    partsLeftLabel_->setString(SlotList::name("%d", partCount_ - placedCount_));
    if (placedCount_ == partCount_) {
        CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 10);
        scheduleOnce([this](double) { Complete(); }, kToDinosaur, "Complete");
    }
}

// Undoes the pick-up: hint off, copy parked, thumbnail shown again. The thumbnail was only hidden,
// never moved, so it reappears in its old tray place, and placedCount_ is untouched.
void MachingPuzzel_View2::sendBack(int k) {
    const size_t i = static_cast<size_t>(k);
    // A piece let go over the box returns silently.
    if (dragCopies_[i]->getPosition().distance(boxFront_->getPosition()) >= kOverBox)
        audio().playEffect("Diamond_Wrong.mp3");
    silhouettes_[i]->setOpacity(0);
    dragCopies_[i]->setPosition(jigsaw::kParked);
    thumbs_[i]->setVisible(true);
    dragIndex_ = 0;
}

void MachingPuzzel_View2::Complete() {
    for (int k = 1; k <= partCount_; ++k) fullParts_[static_cast<size_t>(k)]->setVisible(false);
    fullShadow_->setVisible(false);
    celebrationSkeleton_->setVisible(true);
    // With the track empty, the celebration added next has nothing to wait for.
    celebrationSkeleton_->clearTracks();
    celebrationSkeleton_->addAnimation(0, celebrationAnimation_, false);
    audio().playEffect(laugh_);
    // The time runs from here, not from the end of the celebration, so a longer animation needs a
    // longer kToNextRound.
    scheduleOnce([this](double) { Next_View(); }, kToNextRound, "Next_View");
    // Queued behind, so the idles follow the celebration; clearing first would wipe it out.
    IdleQueue::queue(celebrationSkeleton_, kIdles, IdleQueue::oneInThree(), IdleQueue::Start::QueueBehind);
}

// Only a count of exactly 2 opens the panel. Starting from 0, the first finished puzzle fades to a
// new stones scene, which draws a dinosaur afresh, and the second stays here with the panel open.
void MachingPuzzel_View2::Next_View() {
    TryCount += 1;
    if (TryCount == 2) {
        // The scene stays, the dinosaur celebrating.
        if (settingPanel_) settingPanel_->OpenSettingPanel();
        return;
    }
    Director::getInstance()->replaceScene(
        TransitionFade::create(kFade, MachingPuzzel_View1::createScene(), Color3B::WHITE));
}
