/*
 * Builds a maze scene from a table record and turns finger moves into a trail of footprints. Each
 * move first wipes the trail back if the finger is on a print after the start, then prints at most
 * one free cell beside the trail's end; both steps work through currentStep_, which tells where
 * the trail ends. Printing the last path point wins: the trail is frozen and listed in walkPath_,
 * and a repeating timer moves the dinosaur along it. The last hop schedules the choice between the
 * next maze and the overlay.
 */
#include "Maze_View.h"

#include <cstdio>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/PraiseVoice.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "maze/MazeTables.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;

namespace {

// Only one apart, so both look opaque, yet win() can tell a printed footprint from a free one.
constexpr uint8_t kPrinted = 254;
constexpr uint8_t kFree = 255;
constexpr uint8_t kUnseen = 0;  // the step slots: touch targets only

std::string format(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

} // namespace

Scene* Maze_View::createScene() { return createSceneWith<Maze_View>(); }

Maze_View::~Maze_View() = default;

Sprite* Maze_View::addStretched(const std::string& file, int z) {
    Sprite* s = Sprite::create(file);
    s->setScale(SCALE_RATIO_X(), SCALE_RATIO_Y());
    addChild(s, z);
    return s;
}

bool Maze_View::setUpScene() {
    const maze::MazeRecord* record = maze::mazeRecord(ImageNo);
    if (!record) {
        log("Maze_View: ImageNo %d names no maze; maze 1 is shown", ImageNo);
        // maze_ keeps its default of 1, which matches this record; ImageNo itself is left as it
        // was.
        record = maze::mazeRecord(1);
    } else {
        maze_ = ImageNo;
    }

    settingPanel_ = embedOverlay(25);

    background_ = addFullScreenSprite(format("Maze%d_BG.png", maze_), 0);
    mazePicture_ = addStretched(format("Maze%d_img.png", maze_), 0);
    dino_ = addStretched(format("Maze%d_Dino.png", maze_), 0);
    egg_ = addStretched(format("Maze%d_Egg.png", maze_), 30);

    const Size win = Director::getInstance()->getWinSize();
    dino_->setPosition(record->dino);
    egg_->setPosition(record->egg);
    mazePicture_->setPosition(Vec2(win.width / 2, win.height / 2) + record->pictureOffset);
    for (const maze::PathEntry& e : record->path) {
        pathPoints_.push_back(e.point);
        pathRotations_.push_back(e.rotation);
    }

    // One slot and one footprint per cell. A cell takes one print at a time, so the trail can't
    // need more footprints than there are.
    const size_t n = pathPoints_.size();
    stepSlots_.reserve(n);
    footprints_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Sprite* slot = addStretched(record->footprint, 1);
        slot->setPosition(pathPoints_[i]);
        slot->setRotation(static_cast<float>(pathRotations_[i]));
        slot->setOpacity(kUnseen);
        stepSlots_.push_back(slot);
    }
    for (size_t i = 0; i < n; ++i) {
        Sprite* print = addStretched(record->footprint, 10);
        print->setPosition(kParked);
        footprints_.push_back(print);
    }

    // The start print lies on the start cell from the beginning (its
    // rotation stays 0, the rotation of every start cell).
    footprints_[0]->setPosition(stepSlots_[0]->getPosition());
    footprints_[0]->setVisible(true);
    footprints_[0]->setOpacity(kPrinted);
    // Footprint currentStep_ - 1 is the next to be printed and currentStep_ - 2 the last one
    // printed, so 2 means that only footprint 0 lies on the maze.
    currentStep_ = 2;

    hintCard_ = HintCard::add(this, format("Min_Hint_Pop_8_%d.png", maze_), kVoice, 10, HintSet == 1);
    // Cleared only after the card has read it, so the next maze passes false unless the flag is
    // set again.
    HintSet = 0;
    return true;
}

bool Maze_View::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // A shown card takes its tap and slides away; while it slides nothing
    // else is touched. A touch beside the card already draws.
    return !hintCard_.takesTouch(touchPoint_);
}

void Maze_View::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // The walk reads the footprints' positions hop by hop, so the trail must not change after the
    // win.
    if (mazeDone_) return;
    // Wiping comes first: it frees the cells and moves the trail's end back, and cellToPrint()
    // measures from that new end.
    clearWasteSteps(touchPoint_);
    int cell = cellToPrint();
    if (cell >= 0) print(cell);
}

// A cancelled touch comes here too: like a release, it leaves the trail as it is.
void Maze_View::onTouchEnded(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void Maze_View::clearWasteSteps(const Vec2& p) {
    const int n = static_cast<int>(footprints_.size());
    // Starts at 1 to spare the start print. With currentStep_ at 6 and the finger on footprint 2,
    // footprints 2 to 4 are wiped and currentStep_ becomes 3, so footprint 1 is the last print
    // again. The remaining passes then skip, since k + 1 is no longer below currentStep_.
    for (int k = 1; k < n; ++k) {
        if (k + 1 >= currentStep_ || !footprints_[k]->getBoundingBox().containsPoint(p)) continue;
        for (int j = k; j <= currentStep_ - 2 && j < n; ++j) {
            // Moving the print away frees its cell for the distance test; the opacity keeps it out
            // of the walk.
            footprints_[j]->setPosition(kWiped);
            footprints_[j]->setOpacity(kFree);
        }
        currentStep_ = k + 1;
    }
}

// Takes the first match in path order. A finger that jumps to a cell 60 or more from the last
// print gets nothing, so the trail has no gaps.
int Maze_View::cellToPrint() const {
    const Sprite* last = lastPrint();
    if (!last) return -1;
    for (int i = 0; i < static_cast<int>(stepSlots_.size()); ++i) {
        const Sprite* slot = stepSlots_[i];
        if (!slot->getBoundingBox().containsPoint(touchPoint_)) continue;
        // True means that no footprint is within 15 of the cell, so this skips the taken ones.
        if (!isAnyImageOnPointAlready(slot->getPosition())) continue;
        if (slot->getPosition().distance(last->getPosition()) >= kBeside) continue;
        return i;
    }
    return -1;
}

void Maze_View::print(int cell) {
    Sprite* next = footprint(currentStep_ - 1);
    Sprite* slot = stepSlot(cell);
    if (!next || !slot) return;  // every footprint is printed: no cell is free
    next->setPosition(slot->getPosition());
    next->setRotation(slot->getRotation());
    next->setOpacity(kPrinted);
    log("currentStep %d", currentStep_);
    currentStep_ += 1;

    // The last print was wiped in this move and printed again in its place:
    // no particle, no win test, no sound.
    if (currentStep_ == lastStep_) return;
    // A finger moving on the last print wipes and reprints it each time: currentStep_ goes from 6
    // to 5 and back to 6, equals lastStep_ and stops above.
    lastStep_ = currentStep_;

    ParticleSystem* dust = ParticleSystem::create(format("foot_particle%d.plist", maze_));
    dust->setPosition(slot->getPosition());
    addChild(dust, 1);

    // Comparing with exactly 0 works because the slot was placed from this same path point.
    if (slot->getPosition().distance(pathPoints_.back()) == 0 && egg_->getNumberOfRunningActions() == 0) win();
    // Every second print sounds: the first raises currentStep_ to 3 and is silent, the second
    // raises it to 4 and plays.
    if (currentStep_ % 2 == 0) SimpleAudio::instance().playEffect(kStep);
}

void Maze_View::win() {
    PraiseVoice::maybe(PraiseVoice::threeInFive);
    CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 0);
    mazeDone_ = 1;
    log("View..Done...");

    egg_->runAction(Spawn::create(Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f)),
                                  JumpBy::create(0.3, Vec2(0, 0), 25, 1)));

    walkPath_.clear();
    for (int i = 0; i < static_cast<int>(footprints_.size()); ++i) {
        if (footprints_[i]->getOpacity() == kFree) continue;
        walkPath_.push_back(i + 1);
        log("Path %d", i + 1);
    }
    const int walk = static_cast<int>(walkPath_.size());
    log("Totoal Foot Print %d", walk);

    // Lifts the dinosaur from 0 to above the footprints at 10, so that it walks over them.
    dino_->setLocalZOrder(30);
    dino_->runAction(Spawn::create(ScaleTo::create(0.1, 0.8f), RotateTo::create(0.1, footprints_[0]->getRotation())));
    // W - 1 hops, from the start print to the print before the goal.
    if (walk >= 2)
        background_->runAction(Repeat::create(
            Sequence::create(DelayTime::create(kHop), CallFunc::create([this] { Gonext(); })),
            static_cast<unsigned>(walk - 1)));
}

void Maze_View::Gonext() {
    const int walk = static_cast<int>(walkPath_.size());
    if (walkIndex_ < 0 || walkIndex_ >= walk) return;
    if (Sprite* print = footprint(walkPath_[static_cast<size_t>(walkIndex_)] - 1)) {
        dino_->setPosition(print->getPosition());
        dino_->setRotation(print->getRotation());
    }
    walkIndex_ += 1;
    // With 6 prints, the 5 hops use indices 0 to 4; the fifth makes walkIndex_ 5 and ends the walk
    // one print short of the goal.
    if (walkIndex_ == walk - 1) {
        dino_->setRotation(0);
        scheduleOnce([this](double) { ViewDone(); }, kAfterWalk, "ViewDone");
    }
}

void Maze_View::ViewDone() {
    TryCount += 1;
    // Goes from 5 to 6 and from 6 back to 1. It must change before createScene(), as the new scene
    // picks its maze by it, and it also moves on when the overlay opens.
    ImageNo = ImageNo > 5 ? 1 : ImageNo + 1;
    if (TryCount == 2) {
        // The scene stays, the dinosaur where its walk ended.
        if (settingPanel_) settingPanel_->OpenSettingPanel();
        return;
    }
    Director::getInstance()->replaceScene(TransitionFade::create(kNextMazeFade, createScene(), Color3B::WHITE));
}

std::vector<Vec2> Maze_View::fillPoints(const Vec2& a, const Vec2& b, int n) {
    if (a.x == b.x) return {a, b};
    if (n < 1) n = 1;
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        // The end is b itself, free of rounding. From (0, 0) to (10, 20) with n = 2 the points are
        // (0, 0), (5, 10) and (10, 20).
        out.push_back(i == n ? b : Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
    }
    return out;
}

bool Maze_View::isAnyNearestSpaceAvailable(const Vec2& p) const {
    const Sprite* last = lastPrint();
    if (!last) return false;
    const Vec2 from = last->getPosition();
    const float current = p.distance(from);
    log("currentDistance %f", static_cast<double>(current));
    bool nearer = false;
    for (const Sprite* slot : stepSlots_) {
        float d = slot->getPosition().distance(from);
        log("Distance %f", static_cast<double>(d));
        // Cells that already carry a print count too; only the last print's own cell is left out.
        if (slot->getPosition() != from && d < current) nearer = true;
    }
    return nearer;
}

// Parked and wiped footprints are checked as well, but lie much too far away to match a cell.
bool Maze_View::isAnyImageOnPointAlready(const Vec2& p) const {
    for (const Sprite* print : footprints_)
        if (print->getPosition().distance(p) <= kTaken) return false;
    return true;
}
