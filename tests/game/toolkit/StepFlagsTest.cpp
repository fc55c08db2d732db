/*
 * Checks the record of a scene's finished steps and the single opening of the settings panel that
 * follows. Steps are marked by number from 1, in any order, and openWhenComplete is asked after
 * marking: it answers true only on the call that first finds them all done. The panel's button and
 * the count of Complete.mp3 show whether the overlay really opened.
 */
#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/SharedState.h"
#include "frame/Setting_panel.h"
#include "frame/StepFlags.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

class StepFlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = Setting_panel::addTo(toolkittest::runEmptyScene(game), 20);
        ASSERT_NE(panel, nullptr);
    }
    int opened() const { return game.audio().effectsPlayed("Complete.mp3"); }
    Harness game;
    Setting_panel* panel = nullptr;
};

// The care scene's four steps (meat, vegetables, ball, feather), in any order
// and as often as the child likes.
TEST_F(StepFlagsTest, TheOverlayOpensOnceWhenEveryStepIsDone) {
    StepFlags steps(4);
    // Step 3 comes twice but counts once, so four marks leave the count at 3 with step 2 open.
    for (int k : {3, 1, 3, 4}) {
        steps.done(k);
        EXPECT_FALSE(steps.openWhenComplete(panel));
    }
    EXPECT_EQ(steps.count(), 3);
    EXPECT_FALSE(steps.isDone(2));
    EXPECT_EQ(opened(), 0);
    EXPECT_FALSE(panel->levelDoneItem->isEnabled());

    steps.done(2);
    EXPECT_TRUE(steps.openWhenComplete(panel));
    EXPECT_TRUE(steps.isOpened());
    EXPECT_TRUE(panel->levelDoneItem->isEnabled());
    EXPECT_EQ(opened(), 1);

    // The opened byte makes the sum 5: never again.
    steps.done(1);
    // Time passes first, so a late second opening would be heard too.
    game.advance(2.0);
    EXPECT_FALSE(steps.openWhenComplete(panel));
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(steps.count(), 4);
}

TEST_F(StepFlagsTest, SixteenStepsOrAStepOutOfRangeOrNoPanel) {
    // The bath scene's sixteen steps.
    StepFlags bath(16);
    for (int k = 1; k <= 15; ++k) bath.done(k);
    // 0 and 17 lie just outside 1 to 16; neither adds to the count.
    bath.done(0);
    bath.done(17);
    EXPECT_EQ(bath.count(), 15);
    EXPECT_TRUE(game.log().contains("StepFlags: no step 17 of 16"));
    EXPECT_FALSE(bath.openWhenComplete(panel));
    bath.done(16);
    EXPECT_TRUE(bath.openWhenComplete(panel));
    EXPECT_EQ(opened(), 1);

    StepFlags alone(2);
    alone.done(1);
    alone.done(2);
    // Without a panel the steps still become opened, so the next call answers false. The one sound
    // counted is the bath's.
    EXPECT_TRUE(alone.openWhenComplete(nullptr));
    EXPECT_TRUE(alone.isOpened());
    EXPECT_FALSE(alone.openWhenComplete(nullptr));
    EXPECT_EQ(opened(), 1);
}

} // namespace
