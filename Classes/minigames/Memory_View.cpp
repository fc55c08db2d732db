/*
 * Plays one round of a pair-matching card game, from the deal to the change of scene. Setup
 * computes the places, builds the cards in pair order, shuffles the places and only then deals. A
 * released tap goes to turn(), and the second turned card leads to Check(), which closes both
 * cards or counts the pair. One timed lock refuses taps while covers move, and opacities double as
 * state flags. Below 14 cards the last pair raises Memory_Cnt, which the next scene reads when it
 * is built.
 */
#include "Memory_View.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/CompletionBurst.h"
#include "frame/PraiseVoice.h"
#include "frame/Scenery.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/ShufflePasses.h"
#include "minigames/MemoryLayout.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;

namespace {

constexpr int kCoverTag = 5;
// Tags of the same kind differ by 6 at most with seven pairs, and tags of different kinds differ
// by exactly 100 only when the pair number is equal. Check() relies on this.
constexpr int kFirstOfPair = 200, kSecondOfPair = 100;

// The corner leaves, stretched, hanging a little over the window's edges.
constexpr scenery::PictureRow kLeaves[] = {
    {.file = "Momory_Leaf1.png", .x = {1, 0, 20}, .y = {1, 0, 10}, .anchor = {1, 1}, .stretch = true},
    {.file = "Momory_Leaf2.png", .x = scenery::at(-20), .y = {1, 0, 10}, .anchor = {0, 1}, .stretch = true},
    {.file = "Momory_Leaf3.png", .x = scenery::at(-20), .y = scenery::at(-20), .anchor = {0, 0}, .stretch = true},
    {.file = "Momory_Leaf4.png", .x = {1, 0, 20}, .y = scenery::at(-20), .anchor = {1, 0}, .stretch = true},
};

std::string format(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

Size pictureSize(const char* file) { return Sprite::create(file)->getContentSize(); }

// Null for any count without a two-row layout, 14 included, so callers must treat 14 first.
const memory::TwoRows* twoRowsFor(int cards) {
    for (const memory::TwoRows& r : memory::kTwoRows)
        if (r.cards == cards) return &r;
    return nullptr;
}

// The count of this round: Memory_Cnt. A count that names no round of the
// game starts the rounds again at 4 cards, with a log line.
int roundCards() {
    if (Memory_Cnt == memory::kMostCards || twoRowsFor(Memory_Cnt)) return Memory_Cnt;
    log("Memory_View: Memory_Cnt %d is no round of cards; dealing 4", Memory_Cnt);
    Memory_Cnt = 4;
    return Memory_Cnt;
}

} // namespace

Scene* Memory_View::createScene() { return createSceneWith<Memory_View>(); }

bool Memory_View::setUpScene() {
    embedOverlay(20);
    background_ = addPicture(scenery::fullScreen("Momory_bg.png"));
    // The lock works on the background, so the background has to exist before this line.
    lock_ = BusyLock(background_);
    addPictures(kLeaves);

    // Pair p takes entry p, so a round of 4 cards shows the pictures in entries 1 and 2 after the
    // shuffle.
    for (int n = 1; n <= 10; ++n) imageOrder_[n] = n;
    ShufflePasses::drawAfterEach(imageOrder_ + 1, 10, [](uint32_t done, uint32_t r) { return done <= r % 10; });

    cardCount_ = roundCards();
    const Size cover = pictureSize("Memory_Card_Front.png");
    const Size back = pictureSize("Memory_Card_Back.png");
    layOut(cover.width, cover.height, back.width, back.height);
    for (int k = 1; k <= cardCount_; ++k) makeCard(k, cardHomes_[k]);

    // The deal ends after 0.62 s (0.32 s of waiting and growing, 0.3 s of unrolling), so this hold
    // outlasts it.
    lock_.hold(1.0);
    const uint32_t n = static_cast<uint32_t>(cardCount_);
    // The places are shuffled, not the cards: card k keeps its tag and picture and deal() moves it
    // to whatever place is now in entry k. Dealing before this would leave the pairs side by side.
    ShufflePasses::drawAfterEach(cardHomes_ + 1, cardCount_,
                                 [n](uint32_t done, uint32_t r) { return done <= r % (n + 1); });
    deal();

    hint_ = HintCard::add(this, "Min_Hint_Pop_6.png", "Enter_memory.mp3", 10, HintSet == 1);
    // Cleared once read, because every new round builds a new scene and would otherwise ask for
    // the hint again.
    HintSet = 0;
    return true;
}

// Fills cardHomes_ from index 1 and sets cardScale_. With 6 cards and a cover of 200 by 250, card
// 5 is the second card of the second row: x = 305 + 1 * (200 + 10) = 515, y = 550 - 250 - 10 =
// 290.
void Memory_View::layOut(float coverW, float coverH, float cardW, float cardH) {
    if (cardCount_ == memory::kMostCards) {
        cardScale_ = memory::kMostCardsScale;
        for (const memory::Row& row : memory::kRowsOfFourteen)
            for (int k = row.first; k <= row.last; ++k)
                cardHomes_[k] = Vec2(row.x0 + static_cast<float>(k - row.first) * (cardW + row.stepAdd),
                                     row.y0 - row.hTimes * cardH);
        return;
    }
    // Never null here, since roundCards() lets through only 14 and the counts in the table.
    const memory::TwoRows& rows = *twoRowsFor(cardCount_);
    cardScale_ = rows.cardScale;
    const int perRow = cardCount_ / 2;
    for (int k = 1; k <= cardCount_; ++k) {
        const bool second = k > perRow;
        const int i = second ? k - perRow - 1 : k - 1;
        cardHomes_[k] = Vec2((second ? rows.secondRowX : rows.firstRowX) + static_cast<float>(i) * (coverW + rows.stepAdd),
                             second ? memory::kFirstRowY - coverH - memory::kRowGap : memory::kFirstRowY);
    }
}

// Cards 2p - 1 and 2p form pair p: k = 5 gives pair 3 and tag 203, k = 6 gives pair 3 and tag 103.
// Both take their picture from imageOrder_[3].
void Memory_View::makeCard(int k, const Vec2& at) {
    const int pair = (k + 1) / 2;
    Sprite* card = addSprite("Memory_Card_Back.png", at, 0);
    // Nothing of the card shows until deal() scales it up, children included.
    card->setScale(0);
    card->setTag((k % 2 == 1 ? kFirstOfPair : kSecondOfPair) + pair);
    const Size own = card->getContentSize();
    const Vec2 top(own.width / 2, own.height);

    pictures_[k] = addSprite(format("Memory_Img%d.png", imageOrder_[pair]), Vec2(own.width / 2, own.height / 2), 0, card);
    Sprite* shadow = addSprite("Memory_Card_Front_Shadow.png", top, -1, card);
    shadow->setAnchorPoint(Vec2(0.5f, 1));
    Sprite* cover = addSprite("Memory_Card_Front.png", top, 0, card);
    // Anchored at the top edge, so changing the y scale rolls the cover up and down instead of
    // shrinking it towards its middle.
    cover->setAnchorPoint(Vec2(0.5f, 1));
    cover->setTag(kCoverTag);
    cover->setScale(1, 0);
    cover->setVisible(false);

    cards_[k] = card;
    covers_[k] = cover;
}

// Every card at once: it grows on its place while the child glimpses its
// picture, then its cover unrolls over it.
void Memory_View::deal() {
    for (int k = 1; k <= cardCount_; ++k) {
        cards_[k]->setPosition(cardHomes_[k]);
        cards_[k]->runAction(Sequence::create(DelayTime::create(0.1), ScaleTo::create(0.22, cardScale_)));
        Sprite* cover = covers_[k];
        // The 0.32 s delay equals the 0.1 s wait plus the 0.22 s growth of the card, so the cover
        // starts only when the card has its full size.
        covers_[k]->runAction(Sequence::create(DelayTime::create(0.32), CallFunc::create([cover] { cover->setScale(1, 0); }),
                                               Show::create(), EaseBackOut::create(ScaleTo::create(0.3, 1.0f, 1.0f))));
    }
}

bool Memory_View::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // The opacity flag keeps touches out from the last pair until the scene is replaced, without
    // depending on how the separate lock periods join up.
    if (lock_.isBusy() || background_->getOpacity() == kRoundOver) return false;
    if (hint_.takesTouch(touchPoint_)) return false;
    return true;
}

void Memory_View::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

// A touch the platform cancels turns no card.
void Memory_View::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    if (touchCancelled()) return;
    for (int k = 1; k <= cardCount_; ++k) {
        Sprite* card = cards_[k];
        // The place of release decides, not the place of touch. The lock is asked again because it
        // may have been taken since the touch began, and the opacity test keeps a turned card from
        // being paired with itself.
        if (card->getBoundingBox().containsPoint(touchPoint_) && card->getOpacity() == kClosed && !lock_.isBusy()) {
            turn(k);
            return;
        }
    }
}

// A firstCard_ of 0 means no card is waiting for a partner.
void Memory_View::turn(int k) {
    audio().playEffect("Memmory_Tap.mp3");
    if (firstCard_ == 0) {
        firstCard_ = k;
    } else {
        secondCard_ = k;
        // The wait matches the 0.5 s the cover takes to roll up, so the cards are compared once
        // both pictures can be seen.
        lock_.holdThen(0.5, [this] { Check(); });
    }
    covers_[k]->runAction(ScaleTo::create(0.5, 1.0f, 0.0f));
    cards_[k]->setOpacity(kTurned);
}

void Memory_View::Check() {
    Sprite* first = card(firstCard_);
    Sprite* second = card(secondCard_);
    if (!first || !second) {
        firstCard_ = secondCard_ = 0;
        return;
    }
    log("Card[Tap1]-> %d Card[Tap2]-> %d", first->getTag(), second->getTag());
    // Tags 203 and 103 differ by 100 and match; 203 and 102 differ by 101, 203 and 201 by 2, and
    // neither matches.
    if (std::abs(first->getTag() - second->getTag()) == kFirstOfPair - kSecondOfPair) {
        for (Sprite* c : {first, second})
            c->runAction(Sequence::create(ScaleTo::create(0.2, cardScale_ - 0.2f), ScaleTo::create(0.2, cardScale_)));
        CompletionBurst::play(this, "Memory_Tap.plist", second->getPosition() + Vec2(0, 30), 5, nullptr);
        CompletionBurst::play(this, "Memory_Tap.plist", first->getPosition(), 5, nullptr);
        PraiseVoice::maybe(PraiseVoice::threeInFive);
        audio().playEffect("Memmory_Right.mp3");
        if (++pairsFound_ == cardCount_ / 2) {
            lock_.hold(1.0);
            if (cardCount_ == kMostCards) {
                if (panel()) panel()->OpenSettingPanel();
            } else {
                // Raised before the waits for Complete() and Gonext(), so the scene created at the
                // end deals the larger round; 12 becomes 14.
                if (Memory_Cnt <= 13) Memory_Cnt += 2;
                background_->setOpacity(kRoundOver);
                scheduleOnce([this](double) { Complete(); }, 1.0, "Complete");
            }
        }
    } else {
        audio().playEffect("Memmory_Wrong.mp3");
        // Covers the 0.2 s pause and 0.5 s unrolling below. The cards count as closed at once, so
        // only this hold stops a tap on a cover still coming down.
        lock_.hold(0.7);
        for (int k : {firstCard_, secondCard_}) {
            covers_[k]->runAction(Sequence::create(DelayTime::create(0.2), ScaleTo::create(0.5, 1.0f, 1.0f)));
            cards_[k]->setOpacity(kClosed);
        }
    }
    // Reset last, because the loop above still needs both numbers.
    firstCard_ = secondCard_ = 0;
}

void Memory_View::Complete() {
    CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 10);
    lock_.hold(1.5);
    scheduleOnce([this](double) { Gonext(); }, 1.5, "Gonext");
}

void Memory_View::Gonext() {
    Director::getInstance()->replaceScene(TransitionFade::create(0.3, Memory_View::createScene(), Color3B::WHITE));
}
