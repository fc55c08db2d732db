// The how-to card: up at the window centre with the game's picture on it;
// the first touch inside it speaks, taps and sends it away in 0.32 s; a card
// put away never catches a touch.
#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/HintCard.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/gfx/Image.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

class HintCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image::declareSolid("Bon_Pop_Black.png", 400, 300, 0, 0, 0, 255);
        layer = toolkittest::runEmptyScene(game);
        card = HintCard::add(layer, "Min_Hint_Pop_5.png", "Enter_Alphabet.mp3", 10);
    }
    Harness game;
    Layer* layer = nullptr;
    HintCard card;
};

TEST_F(HintCardTest, UpAtTheCentreWithThePictureOnIt) {
    Sprite* s = card.sprite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPosition(), Vec2(512, 384));
    EXPECT_EQ(s->getLocalZOrder(), 10);
    EXPECT_EQ(s->getParent(), layer);
    EXPECT_EQ(card.picture()->getParent(), s);
    EXPECT_EQ(card.picture()->getPosition(), Vec2(200, 150));
    EXPECT_TRUE(card.isUp());
    EXPECT_FALSE(card.isMoving());
}

TEST_F(HintCardTest, TheFirstTouchInsideSpeaksAndSendsItAwayInPointThreeTwoSeconds) {
    // Outside its box (400 x 300 round the centre) nothing happens.
    EXPECT_FALSE(card.dismissAt({311, 384}));
    EXPECT_EQ(game.audio().events().size(), 0u);

    EXPECT_TRUE(card.dismissAt({312, 534}));  // the box's corner counts
    EXPECT_EQ(card.sprite()->getOpacity(), 254);
    EXPECT_EQ(game.audio().effectsPlayed("Enter_Alphabet.mp3"), 1);
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
    // Used: a second touch is the scene's, not the card's.
    EXPECT_FALSE(card.dismissAt({512, 384}));
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);

    int frames = 0;
    while (card.isMoving() && frames < 100) {
        game.step();
        ++frames;
    }
    EXPECT_EQ(frames, 20);  // 0.32 s
    EXPECT_EQ(card.sprite()->getPosition(), Vec2(512, -1300));
}

TEST_F(HintCardTest, ACardPutAwayIsInvisibleTransparentAndCatchesNothing) {
    card.putAway();
    EXPECT_FALSE(card.sprite()->isVisible());
    EXPECT_EQ(card.sprite()->getOpacity(), 0);
    EXPECT_FALSE(card.isUp());
    EXPECT_FALSE(card.dismissAt({512, 384}));
    EXPECT_FALSE(card.isMoving());
    EXPECT_EQ(game.audio().events().size(), 0u);

    HintCard none;
    EXPECT_FALSE(none.dismissAt({512, 384}));
    EXPECT_FALSE(none.isMoving());
}

} // namespace
