/*
 * Runs the board on which the child pops every bubble covering a picture. Setup creates the
 * bubbles colour by colour, then places them row by row from the tables, all on one scaled layer.
 * Each released touch is tested in that layer's coordinates, and pop() marks the bubble through
 * its opacity and counts it. The last bubble schedules GoBack(), which moves the shared picture
 * number on and either returns to the puzzle scene or opens the settings panel.
 */
#include "Pop_It_Play.h"

#include <cstdio>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/PopItTables.h"
#include "minigames/Pop_It_Puzzle.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;

namespace {

std::string bubbleFile(int colour, int look) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Pop_btn_Color_%d_%d.png", colour, look);
    return buf;
}

} // namespace

Scene* Pop_It_Play::createScene() { return createSceneWith<Pop_It_Play>(); }

// Turns a board point into a screen point by shrinking its distance from the window's centre. At
// scale 0.87 in a window 1000 wide, x 100 becomes 500 - 400 * 0.87 = 152.
Vec2 Pop_It_Play::onScreen(const Vec2& p) {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    return centre + (p - centre) * kBoardScale;
}

bool Pop_It_Play::setUpScene() {
    picture_ = popit::enterPicture("Pop_It_Play");

    settingPanel_ = embedOverlay(20);
    background_ = addFullScreenSprite("Pop_It_BG.png", 0);

    const auto counts = popit::bubbleCounts(picture_);
    bubbleCounts_.assign(counts.begin(), counts.end());
    nextBubble_ = 1;

    board_ = Layer::create();
    addChild(board_, 0);
    char name[32];
    std::snprintf(name, sizeof name, "Pop_Img_%d.png", picture_);
    pictureSprite_ = addSprite(name, popit::kBoardPictureAt, 0, board_);
    pictureSprite_->setScale(SCALE_RATIO_X(), SCALE_RATIO_Y());

    int total = 0;
    for (int32_t n : bubbleCounts_) total += n;
    // One entry more than there are bubbles, because numbering starts at 1 and entry 0 stays null.
    bubbles_.assign(static_cast<size_t>(total) + 1, nullptr);
    for (size_t c = 1; c <= bubbleCounts_.size(); ++c) {
        for (int32_t i = 0; i < bubbleCounts_[c - 1]; ++i) {
            Sprite* b = Sprite::create(bubbleFile(static_cast<int>(c), 1));
            // The tag keeps the colour, from which pop() builds the name of the popped picture.
            b->setTag(static_cast<int>(c));
            board_->addChild(b, 0);
            bubbles_[static_cast<size_t>(nextBubble_)] = b;
            nextBubble_ += 1;
        }
    }

    for (const popit::BubbleRow& row : popit::bubbleRows(picture_)) {
        Vec2 at = row.at;
        for (int k = row.first; k <= row.last; ++k) {
            Sprite* b = bubble(k);
            if (!b) break;
            b->setPosition(at);
            // With bubbles 95 wide, a row at x 409 with gap 5 puts them at 409, 509 and 609. A
            // kOwnPoint row ends after one bubble, so its -1 never moves anything.
            at.x += b->getContentSize().width + row.gap;
        }
    }

    // On one of the first bubbles: 1 + a draw modulo (colours - 1).
    const int colours = static_cast<int>(bubbleCounts_.size());
    // Five colours give 1 to 4. The test for more than one colour avoids a modulo by zero.
    const int k = colours > 1 ? 1 + static_cast<int>(Random::next() % static_cast<uint32_t>(colours - 1)) : 1;
    hintHand_ = addSprite(kHand, (bubble(k) ? bubble(k)->getPosition() : Vec2()) + kHandOffset, 8, board_);

    board_->setScale(kBoardScale);

    hintHand_->runAction(Repeat::create(
        Sequence::create(ScaleTo::create(0.15, 1.0f, 0.9f), ScaleTo::create(0.15, 1.0f, 1.0f)), 4294967295u));
    return true;
}

bool Pop_It_Play::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    return true;
}

void Pop_It_Play::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void Pop_It_Play::onTouchEnded(Touch* touch, Event*) {
    // Bubble boxes are in the board's unscaled coordinates, so the touch must be converted by the
    // board and not by the scene.
    const Vec2 onBoard = board_->convertTouchToNodeSpace(touch);
    touchPoint_ = convertTouchToNodeSpace(touch);
    // A cancelled touch is no tap.
    if (touchCancelled()) return;
    if (Sprite* first = bubble(1))
        log("Vec2(%0.2f,%0.2f)", static_cast<double>(first->getPositionX()), static_cast<double>(first->getPositionY()));
    if (nextBubble_ < 2) return;
    // Every live bubble under the finger pops, each once.
    for (int k = 1; k < nextBubble_; ++k) {
        Sprite* b = bubbles_[static_cast<size_t>(k)];
        if (b->getOpacity() == kLive && b->getBoundingBox().containsPoint(onBoard)) pop(b);
    }
}

void Pop_It_Play::pop(Sprite* b) {
    hintHand_->stopAllActions();
    hintHand_->setVisible(false);
    audio().playEffect(kPop);
    b->setTexture(bubbleFile(b->getTag(), 2));
    b->setOpacity(kPopped);
    poppedCount_ += 1;
    // nextBubble_ is one past the last number: picture 1 has 20 bubbles, so it stands at 21 and
    // the 20th pop ends the board.
    if (poppedCount_ == nextBubble_ - 1) {
        CompletionBurst::play(this, kBurst, popit::kBoardPictureAt, 30);
        scheduleOnce([this](double) { GoBack(); }, kBeforeEnd, "GoBack");
    }
}

// The old TryCount decides: 0 or 1 leads to another puzzle, 2 or more opens the panel. ImageNo
// moves on in both cases, 6 going to 1, and before the puzzle scene is created.
void Pop_It_Play::GoBack() {
    const int32_t before = TryCount;
    TryCount += 1;
    ImageNo = ImageNo > 5 ? 1 : ImageNo + 1;
    if (before >= 2) {
        // The scene stays, every bubble popped.
        if (settingPanel_) settingPanel_->OpenSettingPanel();
        return;
    }
    Director::getInstance()->replaceScene(TransitionPageTurn::create(kPageTurn, Pop_It_Puzzle::createScene(), false));
}

void Pop_It_Play::onBack() {
    log("Minigame back......");
    GameLayer::onBack();
}
