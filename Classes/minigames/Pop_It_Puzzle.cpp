/*
 * Runs a jigsaw in which thumbnails are dragged from a tray onto a shadow. setUpScene() makes two
 * matching sets of sprites, the places on the shadow by piece and the thumbnails by tray position,
 * and their tags join them: place 103 belongs to thumbnail 203. A touch goes from pick() through
 * the moves to dropRight(), and on to sendBack() when that refuses the drop. selectedThumb_,
 * hintedSilhouette_ and homeSlot_ hold the drag between those calls, while placedCounter_ decides
 * which thumbnail enters next and when complete() runs.
 */
#include "Pop_It_Puzzle.h"

#include <cstdio>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/ShufflePasses.h"
#include "minigames/PopItTables.h"
#include "minigames/Pop_It_Play.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/transitions/TransitionScene.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

constexpr uint8_t kUnused = 0;
constexpr uint8_t kHinting = 100;
constexpr uint8_t kPlaced = 255;
constexpr int kPartTag = 100;
constexpr int kThumbTag = 200;
constexpr int kDraggedZ = 15;
constexpr int kReturnedZ = 1;

// A pattern with a single %d ignores b. A result longer than 63 characters is cut, so file names
// built here have to stay short.
std::string format(const char* pattern, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

float trayScaleOf(const Sprite* thumb, bool entering) {
    return popit::trayScale(thumb->getContentSize().width, entering);
}

} // namespace

Scene* Pop_It_Puzzle::createScene() { return createSceneWith<Pop_It_Puzzle>(); }

Sprite* Pop_It_Puzzle::addStretched(const std::string& file, const Vec2& at, int z) {
    Sprite* s = addSprite(file, at, z);
    s->setScale(SCALE_RATIO_X(), SCALE_RATIO_Y());
    return s;
}

bool Pop_It_Puzzle::setUpScene() {
    picture_ = popit::enterPicture("Pop_It_Puzzle");

    settingPanel_ = embedOverlay(20);

    const Size win = Director::getInstance()->getWinSize();
    background_ = addFullScreenSprite("Pop_It_BG.png", 0);
    colourPanel_ = addStretched("Color_pannel.png", Vec2(win.width - 50, win.height / 2), 0);

    const auto places = popit::piecePlaces(picture_);
    pieceCount_ = static_cast<int32_t>(places.size());
    const size_t slots = places.size() + 1;

    shadow_ = addStretched(format("Pop_Puzzle_Shadow%d.png", picture_), popit::kShadowAt, 0);
    fullPicture_ = addStretched(format("Pop_Puzzle_%d.png", picture_), popit::kShadowAt, 0);
    fullPicture_->setVisible(false);

    parts_.assign(slots, nullptr);
    order_.assign(slots, 0);
    for (int k = 1; k <= pieceCount_; ++k) {
        Sprite* part = addSprite(format("Pop_Puzzle_%d_%d.png", picture_, k), places[static_cast<size_t>(k - 1)], 0);
        part->setOpacity(kUnused);
        part->setColor(Color3B::BLACK);
        part->setTag(kPartTag + k);
        parts_[static_cast<size_t>(k)] = part;
        order_[static_cast<size_t>(k)] = k;
    }

    // One pass, then another while the passes so far are no more than a
    // fresh draw modulo pieces + 1.
    const uint32_t bound = static_cast<uint32_t>(pieceCount_) + 1;
    // The pointer skips the empty entry 0, so only the piece numbers are mixed. With 9 pieces the
    // bound is 10: a draw of 23 gives 3, so another pass follows as long as no more than 3 are
    // done.
    ShufflePasses::drawAfterEach(order_.data() + 1, static_cast<size_t>(pieceCount_),
                                 [bound](uint32_t done, uint32_t r) { return done <= r % bound; });

    thumbs_.assign(slots, nullptr);
    for (int j = 1; j <= pieceCount_; ++j) {
        const int piece = order_[static_cast<size_t>(j)];
        // The tray position j sets the height, the shuffled piece sets the file and the tag.
        // Positions 1 to 5 come out at y 660, 525, 390, 255 and 120; position 6 would be at -15,
        // but it stays at scale 0 until a slot is freed.
        Sprite* thumb = addSprite(format("Pop_Puzzle_%d_%d.png", picture_, piece),
                                  Vec2(kTrayX, kTrayTop - kTrayStep * static_cast<float>(j - 1)), 0);
        thumb->setTag(kThumbTag + piece);
        thumb->setScale(0);
        thumbs_[static_cast<size_t>(j)] = thumb;
    }

    for (int j = 1; j <= kVisibleSlots && j <= pieceCount_; ++j) {
        Sprite* thumb = thumbs_[static_cast<size_t>(j)];
        const float width = thumb->getContentSize().width;
        log("Puzzle_Thumb %d %0.2f", j, static_cast<double>(width));
        if (width >= 280) log("Size %d,,,,", j);
        else if (width >= 230) log("Size230 %d,,,,", j);
        thumb->runAction(Sequence::create(DelayTime::create(0.15), ScaleTo::create(0.25, trayScaleOf(thumb, false))));
    }

    // This starts at the last tray position on show, not at zero, so after each right drop it
    // names the next position to enter. With 9 pieces the first four drops give 6 to 9, the later
    // ones find no thumbnail, and the ninth gives 14, which isComplete() accepts as 9 + 5.
    placedCounter_ = kVisibleSlots;

    hintCard_ = HintCard::add(this, "Min_Hint_Pop_9.png", kVoice, 9, HintSet == 1);
    // Cleared only after the card has been made, because the line above reads it.
    HintSet = 0;

    if (settingPanel_ && settingPanel_->levelDoneItem)
        settingPanel_->levelDoneItem->setPositionX(settingPanel_->levelDoneItem->getPositionX() - 90);
    return true;
}

bool Pop_It_Puzzle::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // A shown card takes its tap and slides away; while it slides nothing
    // else is touched.
    if (hintCard_.takesTouch(touchPoint_)) return false;
    for (int j = 1; j <= pieceCount_; ++j) {
        // Thumbnails already used lie at kPlacedAway, far outside the window, so a tap cannot pick
        // them a second time.
        if (thumbs_[static_cast<size_t>(j)]->getBoundingBox().containsPoint(touchPoint_)) {
            pick(j);
            break;
        }
    }
    return true;
}

void Pop_It_Puzzle::pick(int position) {
    Sprite* thumb = thumbs_[static_cast<size_t>(position)];
    audio().playEffect("Tap.mp3");
    // Kept before the drag moves the thumbnail: sendBack() returns it here, and dropRight() gives
    // the same spot to the next one.
    homeSlot_ = thumb->getPosition();
    thumb->runAction(ScaleTo::create(0.1, 1.0f));
    thumb->setLocalZOrder(kDraggedZ);
    for (int k = 1; k <= pieceCount_; ++k) {
        Sprite* part = parts_[static_cast<size_t>(k)];
        if (part->getTag() != thumb->getTag() - kPartTag) continue;
        part->setOpacity(kHinting);
        hintedSilhouette_ = k;
        break;
    }
    selectedThumb_ = position;
}

void Pop_It_Puzzle::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (Sprite* t = thumb(selectedThumb_)) t->setPosition(touchPoint_);
}

// A cancelled touch comes here too: the thumbnail is dropped where it last was.
void Pop_It_Puzzle::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (!thumb(selectedThumb_)) return;
    // Both methods read the selection, so it is cleared only after them.
    if (!dropRight()) sendBack();
    selectedThumb_ = 0;
    hintedSilhouette_ = 0;
}

bool Pop_It_Puzzle::dropRight() {
    Sprite* dropped = thumbs_[static_cast<size_t>(selectedThumb_)];
    Sprite* part = nullptr;
    for (int k = 1; k <= pieceCount_ && !part; ++k) {
        Sprite* p = parts_[static_cast<size_t>(k)];
        // The drop is judged by where the thumbnail was last moved to, not by the finger's final
        // point. The tag test turns down a neighbouring place that also lies within reach.
        if (p->getPosition().distance(dropped->getPosition()) <= kSnap && p->getTag() == dropped->getTag() - kPartTag &&
            p->getOpacity() != kPlaced)
            part = p;
    }
    if (!part) return false;

    part->setOpacity(kPlaced);
    part->setColor(Color3B::WHITE);
    placedCounter_ += 1;
    audio().playEffect(kPut);
    log("Puzzle_Parts[i]->getTag() %d", placedCounter_);
    dropped->setPosition(kPlacedAway);
    part->setVisible(true);
    part->setScale(0.5f);
    part->runAction(EaseBackOut::create(ScaleTo::create(0.15, 1.0f)));
    selectedThumb_ = 0;

    // thumb() gives nullptr once the counter has passed the last position, so completion is tested
    // only when nothing is left to enter.
    if (Sprite* entering = thumb(placedCounter_)) {
        entering->setPosition(homeSlot_);
        entering->setScale(trayScaleOf(entering, true));
    } else if (isComplete()) {
        complete();
    }
    return true;
}

void Pop_It_Puzzle::sendBack() {
    Sprite* t = thumbs_[static_cast<size_t>(selectedThumb_)];
    // The growth started by pick() may still be running after a quick tap and would overwrite the
    // tray scale set next.
    t->stopAllActions();
    t->setScale(trayScaleOf(t, false));
    if (Sprite* part = silhouette(hintedSilhouette_)) part->setOpacity(kUnused);
    t->setLocalZOrder(kReturnedZ);
    t->setPosition(homeSlot_);
}

void Pop_It_Puzzle::complete() {
    CompletionBurst::play(this, kBurst, popit::kShadowAt, 30);
    colourPanel_->runAction(MoveTo::create(0.2, Vec2(1500, colourPanel_->getPositionY())));
    for (int k = 1; k <= pieceCount_; ++k) parts_[static_cast<size_t>(k)]->setVisible(false);
    fullPicture_->setVisible(true);
    scheduleOnce([this](double) { GotoNext(); }, kBeforeNext, "GotoNext");
}

void Pop_It_Puzzle::GotoNext() {
    Director::getInstance()->replaceScene(TransitionCrossFade::create(kCrossFade, Pop_It_Play::createScene()));
}
