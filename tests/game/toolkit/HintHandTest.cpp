#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/HintHand.h"
#include "platform/actions/Actions.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

class HintHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = toolkittest::runEmptyScene(game);
        hand = Sprite::create(HintHand::kPicture);
        layer->addChild(hand);
    }
    Harness game;
    Layer* layer = nullptr;
    Sprite* hand = nullptr;
};

// The robot tray's way: from the thumbnail to the part's place in 1 s, and round again.
TEST_F(HintHandTest, ShowsTheWayForEver) {
    hand->setVisible(false);
    HintHand::run(hand, HintHand::showWay({980, 550}, {732, 224}, 1.0, 0.2));
    game.step(2);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), Vec2(980, 550));
    game.advance(0.2 + 1.0);
    EXPECT_NEAR(hand->getPositionX(), 732, 1e-3);
    EXPECT_NEAR(hand->getPositionY(), 224, 1e-3);
    game.advance(0.25);  // a rest, hidden, and round again
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), Vec2(980, 550));
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
}

// Whatever the hand is given replaces what it did: loops never pile up.
TEST_F(HintHandTest, OneThingAtATime) {
    for (int i = 0; i < 3; ++i)
        HintHand::run(hand, Sequence::create(DelayTime::create(2.5), HintHand::showWay({350, 450}, {800, 420}, 2.5, 0.15)));
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
    HintHand::stop(hand);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(hand->isVisible());
    HintHand::run(nullptr, nullptr);  // no hand: nothing happens
    HintHand::stop(nullptr);
}

} // namespace
