// Egg 2's road, end to end: roads/egg-2.road. The title, Play, egg 2 hatched
// by six taps, the rescue's four tools, the flight and the scene's own
// level-done button, tree jumping with its how-to card played until the
// dinosaur misses a branch, the end panel's level button and the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadSupport.h"
#include "arcade/Tree_Jump.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Rescue_View.h"

using namespace platform;

namespace {

// Plays one scripted road in stretches and checks the live game where each stretch stops. Every
// playTo goes on from where the last one ended, so the checks must stay in the road's order, and
// the host, audio and store records add up over the whole run. Scene pointers are fetched once
// their scene is up and used only while it lasts.
class EggTwoRoad : public roadtest::Road {
protected:
    EggTwoRoad() : Road("egg-2") {}
};

TEST_F(EggTwoRoad, FromTheListThroughTheRescueToTreeJumpingAndBack) {
    ASSERT_TRUE(playTo("03-egg.png"));
    EXPECT_EQ(ImageNo, 2);
    EXPECT_EQ(game.host().count("showFullAd"), 1);

    ASSERT_TRUE(playTo("05-rescue-dust-gone.png"));
    auto* rescue = game.find<Rescue_View>();
    // Asserted rather than expected, since the lines below dereference the pointer.
    ASSERT_NE(rescue, nullptr);
    EXPECT_EQ(rescue->toolsFinished(), 1);
    EXPECT_EQ(rescue->dust()->getOpacity(), 0);
    EXPECT_EQ(rescue->blowerSoundId(), 0u);

    ASSERT_TRUE(playTo("09-rescue-level-done.png"));
    EXPECT_EQ(rescue->toolsFinished(), 4);
    EXPECT_EQ(rescue->ropesCut(), 3);
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 4);
    EXPECT_FALSE(rescue->trapped()->isVisible());
    EXPECT_EQ(rescue->flyer()->getPositionY(), 900) << "flown off the top";
    EXPECT_GT(rescue->levelDoneButton()->getScale(), 0.5f);
    ASSERT_NE(rescue->panel(), nullptr);
    EXPECT_FALSE(rescue->panel()->levelDoneItem->isVisible()) << "the scene's own button stands in for it";

    ASSERT_TRUE(playTo("10-tree-jump-hint.png"));
    // A running total: the one counted at the egg plus one more since.
    EXPECT_EQ(game.host().count("showFullAd"), 2) << "the host's ad before tree jumping";
    auto* trees = game.find<Tree_Jump>();
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(trees->hintCard()->getOpacity(), 255) << "the how-to card";
    EXPECT_EQ(HintSet, 0);
    EXPECT_EQ(trees->time(), 90);

    ASSERT_TRUE(playTo("13-tree-jump-end.png"));
    EXPECT_TRUE(trees->roundEnded());
    // The clock showed 90 at the card; anything left above 0 means that it did not run out.
    EXPECT_GT(trees->time(), 0) << "ended by the fall";
    // Three gifts at 20 points each; the same 60 must turn up in the store below.
    EXPECT_EQ(trees->score(), 60) << "three gifts";
    EXPECT_EQ(game.audio().effectsPlayed("Time_get.mp3"), 1) << "one clock";
    EXPECT_EQ(game.audio().effectsPlayed("crash.mp3"), 1);
    EXPECT_EQ(trees->endOverlay()->getOpacity(), 255);

    ASSERT_TRUE(playTo());
    // The whole list is compared, so an extra, repeated or misplaced scene fails too.
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "Egg_Crack_View",
                                                             "Rescue_View", "Tree_Jump", "Loading_Screen",
                                                             "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 2);
    // Counted because the loop's value check alone would pass if the key were never written.
    int bestWrites = 0;
    for (const auto& w : game.storeWrites())
        if (w.key == "TreeJump_Best") {
            ++bestWrites;
            EXPECT_EQ(w.value, 60);
        }
    EXPECT_EQ(bestWrites, 1);
    // Reloaded first, so the best score has to survive a reload and not merely appear among the
    // recorded writes.
    KeyValueStore::instance().reload();
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("TreeJump_Best"), 60);
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

}  // namespace
