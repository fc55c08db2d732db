// The typical road of a child, end to end: the script roads/typical.road,
// whose three 1024-point stand-in strips the train counts its screens by. The
// road: the title, Play, egg 1, six taps, the care scene's four steps, the
// diamond train, the pop back, the lit level-done button, ten balloons,
// Done, and the level list again.
#include <gtest/gtest.h>

#include "RoadSupport.h"
#include "frame/LevelComplete.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"
#include "story/Care_View.h"

using namespace platform;

namespace {

class TypicalRoad : public roadtest::Road {
protected:
    TypicalRoad() : Road("typical") {}
};

TEST_F(TypicalRoad, FromTheTitleThroughEggOneToTheCelebrationAndBack) {
    ASSERT_TRUE(playTo("03-egg.png"));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(ImageNo, 1);

    ASSERT_TRUE(playTo("06-care-level-done.png"));
    auto* care = game.find<Care_View>();
    ASSERT_NE(care, nullptr);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(care->stepDone(k)) << "care step " << k;
    EXPECT_TRUE(care->isOpened());
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);

    ASSERT_TRUE(playTo("07-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    auto* party = game.find<LevelComplete>();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->balloonCount(), 111u);  // ten balloons after 101

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(),
              (std::vector<std::string>{"MainScreen", "Level_Screen2", "Egg_Crack_View", "Care_View",
                                        "Diamond_Collect", "Care_View", "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    // The train stored its diamond, and the celebration took it away again.
    bool storedTrue = false;
    for (const auto& w : game.storeWrites()) storedTrue |= (w.key == "diamond" && w.value == 1);
    EXPECT_TRUE(storedTrue);
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);  // OpenSettingPanel reached once
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

} // namespace
