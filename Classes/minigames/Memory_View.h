#pragma once
// The memory game: face-down cards lie in pairs, the child turns two at a
// time, a matching pair stays open and a wrong pair closes again. When every
// pair is open the round is cleared and the next round, two cards more,
// fades in through white; after the 14-card round the overlay's level-done
// button lights up instead. The count lives in Memory_Cnt (4, 6, ..., 14) and
// outlives the scene.
//
// A card is its back picture with three children: the picture of its pair,
// a shadow behind and the cover, which hangs from the card's top edge: at
// scale (1, 1) it hides the picture, rolled up to (1, 0) the picture shows.
// The card's tag names its pair (200 + n and 100 + n), its opacity its state
// (255 closed and tappable, 254 turned).
#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/HintCard.h"

class Memory_View : public GameLayer {
public:
    static constexpr int kMostCards = 14;
    static constexpr uint8_t kClosed = 255;
    static constexpr uint8_t kTurned = 254;
    static constexpr uint8_t kRoundOver = 254;  // the background's opacity once the round is cleared

    // The back key stops the effects, taps and fades to the loading screen.
    Memory_View() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // The two turned cards compared, 0.5 s after the second was turned.
    void Check();
    // A cleared round below 14 cards: the burst, then the next round.
    void Complete();
    // The next round, under a 0.3 s fade through white.
    void Gonext();

    // --- what the scene shows (tests) ---------------------------------------
    // Cards of this round (4 to 14).
    int cardCount() const { return cardCount_; }
    // Card k, 1 to cardCount(); nullptr otherwise.
    platform::Sprite* card(int k) const { return valid(k) ? cards_[k] : nullptr; }
    platform::Sprite* cover(int k) const { return valid(k) ? covers_[k] : nullptr; }
    platform::Sprite* picture(int k) const { return valid(k) ? pictures_[k] : nullptr; }
    // The place card k was dealt to.
    platform::Vec2 cardHome(int k) const { return valid(k) ? cardHomes_[k] : platform::Vec2(); }
    // Entry n (1 to 10) of the shuffled picture numbers.
    int imageOrder(int n) const { return (n >= 1 && n <= 10) ? imageOrder_[n] : 0; }
    float cardScale() const { return cardScale_; }
    int firstCard() const { return firstCard_; }
    int secondCard() const { return secondCard_; }
    int pairsFound() const { return pairsFound_; }
    platform::Sprite* background() const { return background_; }
    const HintCard& hintCard() const { return hint_; }

protected:
    bool setUpScene() override;

private:
    bool valid(int k) const { return k >= 1 && k <= cardCount_; }
    void layOut(float coverW, float coverH, float cardW, float cardH);
    void makeCard(int k, const platform::Vec2& at);
    void deal();
    void turn(int k);

    int cardCount_ = 0;
    platform::Sprite* background_ = nullptr;  // the busy lock; opacity 254 once the round is over
    BusyLock lock_;
    // Used from index 1; entry 0 stays empty.
    platform::Sprite* cards_[kMostCards + 1] = {};
    platform::Sprite* covers_[kMostCards + 1] = {};
    platform::Sprite* pictures_[kMostCards + 1] = {};
    platform::Vec2 cardHomes_[kMostCards + 1];
    int imageOrder_[10 + 1] = {};
    HintCard hint_;
    int firstCard_ = 0, secondCard_ = 0;
    int pairsFound_ = 0;
    float cardScale_ = 1;
    platform::Vec2 touchPoint_;
};
