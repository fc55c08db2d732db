/*
 * Builds a hint card on an empty scene and drives it by touches and frames, checking which touches
 * it claims and which sounds start. The fixture declares the card's picture before the scene runs,
 * so every position below follows from a 400 by 300 box. A tap on the shown card starts its slide,
 * touches anywhere are then claimed until the slide ends, and after that none are.
 */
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
        Image::declareSolid(HintCard::kCard, 400, 300, 0, 0, 0, 255);
        layer = toolkittest::runEmptyScene(game);
    }
    int played(const char* file) const { return game.audio().effectsPlayed(file); }
    Harness game;
    Layer* layer = nullptr;
};

TEST_F(HintCardTest, AShownCardTakesItsTapAndEveryTouchWhileItSlidesAway) {
    // The maze's card: its picture centred on it, at z 10.
    HintCard card = HintCard::add(layer, "Min_Hint_Pop_8_2.png", "Enter_maze.mp3", 10, true);
    Sprite* s = card.sprite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPosition(), Vec2(512, 384));  // the window centre; its box 312..712 by 234..534
    EXPECT_EQ(s->getLocalZOrder(), 10);
    ASSERT_EQ(s->getChildrenCount(), 1u);
    // Half of 400 by 300: the inner picture sits at the card's middle, counted from the card's own
    // corner.
    EXPECT_EQ(s->getChildren().front()->getPosition(), Vec2(200, 150));
    EXPECT_TRUE(card.isShown());

    // One point left of the box's edge at 312, so the touch passes by and no tap is heard.
    EXPECT_FALSE(card.takesTouch({311, 384}));  // beside the card
    EXPECT_EQ(played("Tap.mp3"), 0);
    EXPECT_TRUE(card.takesTouch({312, 534}));  // its corner counts
    EXPECT_EQ(played("Enter_maze.mp3"), 1);
    EXPECT_EQ(played("Tap.mp3"), 1);
    // No frame has run yet, so the tap itself lowers the opacity, not the slide.
    EXPECT_EQ(s->getOpacity(), 254);
    // 0.32 s to (512, -1300): every touch is the card's until it is there.
    for (int f = 1; f <= 19; ++f) {
        game.step();
        EXPECT_TRUE(card.takesTouch({100, 100})) << "frame " << f;
    }
    // At 60 frames a second 0.32 s is 19.2 frames: still moving after 19 steps, there after the
    // 20th.
    game.step();
    EXPECT_EQ(s->getPosition(), Vec2(512, -1300));
    EXPECT_FALSE(card.isMoving());
    // The touch is on the card's own centre, so it is refused because the card is done, not
    // because it missed.
    EXPECT_FALSE(card.takesTouch({512, -1300}));
    EXPECT_EQ(played("Tap.mp3"), 1);
    EXPECT_EQ(played("Enter_maze.mp3"), 1);
}

TEST_F(HintCardTest, ACardNotShownAndNoCardTakeNothing) {
    HintCard hidden = HintCard::add(layer, "Min_Hint_Pop_8_2.png", "Enter_maze.mp3", 10, false);
    EXPECT_FALSE(hidden.sprite()->isVisible());
    EXPECT_EQ(hidden.sprite()->getOpacity(), 0);
    EXPECT_FALSE(hidden.isShown());
    EXPECT_FALSE(hidden.takesTouch({512, 384}));
    EXPECT_FALSE(HintCard().takesTouch({512, 384}));
    EXPECT_EQ(played("Tap.mp3"), 0);
    EXPECT_EQ(played("Enter_maze.mp3"), 0);
}

} // namespace
