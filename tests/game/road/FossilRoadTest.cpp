// The fossil dig's road, end to end, as the headless runner plays it on the
// bare game (every picture the placeholder, every skeleton the empty
// stand-in): the title, Play, the list's seventh picture, two rounds dug out
// and assembled, the lit level-done button, the celebration, Done and the
// level list again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadSupport.h"
#include "frame/LevelComplete.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/Skeleton_Puzzel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

class FossilRoad : public roadtest::Road {
protected:
    FossilRoad() : Road("fossil") {}
};

TEST_F(FossilRoad, TwoRoundsAreDugOutAndAssembledThenCelebrated) {
    ASSERT_TRUE(playTo("03-dig.png"));
    EXPECT_EQ(ImageNo, 8);
    EXPECT_EQ(Selectrd_Level, 7);
    EXPECT_EQ(TryCount, 0);

    ASSERT_TRUE(playTo("05-dinosaur.png"));
    auto* dig = game.find<Skeleton_Puzzel>();
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->placedCount(), dig->boneCount());
    EXPECT_TRUE(dig->dinoSkeleton()->isVisible());
    EXPECT_FALSE(dig->shadow()->isVisible());

    ASSERT_TRUE(playTo("06-second-dig.png"));
    EXPECT_EQ(TryCount, 1);
    EXPECT_NE(game.find<Skeleton_Puzzel>(), dig);

    ASSERT_TRUE(playTo("09-level-done.png"));
    dig = game.find<Skeleton_Puzzel>();
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->placedCount(), dig->boneCount());
    EXPECT_EQ(TryCount, 2);
    auto* panel = game.find<Setting_panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->levelDoneItem->isEnabled());
    EXPECT_EQ(panel->levelDoneItem->getPositionX(), 467 - 110);  // in its menu: 979 on screen, tapped at 869

    ASSERT_TRUE(playTo("10-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "Skeleton_Puzzel",
                                                             "Skeleton_Puzzel", "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    // The dig stores nothing: the only writes are the list clearing "diamond".
    for (const auto& w : game.storeWrites()) {
        EXPECT_EQ(w.key, "diamond");
        EXPECT_EQ(w.value, 0) << w.key;
    }
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

} // namespace
