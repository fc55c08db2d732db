// Egg 5's road, end to end, as the headless runner plays it: the script
// roads/egg-5.road on the bare game (every skeleton the empty stand-in,
// every picture the placeholder). The road: the title, Play, egg 5 (the
// list's first picture), six taps, the fishing game's demo fish and its
// countdown, a 60-second round with taps at ten leaping fish, the clock at
// 00, the lit level-done button, ten balloons, Done and the level list again.
#include <gtest/gtest.h>

#include "RoadPlay.h"
#include "arcade/Fishing_View.h"
#include "frame/LevelComplete.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

class Egg5Road : public RoadPlay {
protected:
    Egg5Road() : RoadPlay("egg-5.road") {}
};

TEST_F(Egg5Road, EggFiveHatchesFishesARoundAndCelebrates) {
    ASSERT_TRUE(playTo("03-egg.png"));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(ImageNo, 5);
    EXPECT_EQ(Selectrd_Level, 5);

    ASSERT_TRUE(playTo("04-fishing.png"));
    auto* fishing = game.find<Fishing_View>();
    ASSERT_NE(fishing, nullptr);
    EXPECT_TRUE(fishing->hand()->isVisible());
    EXPECT_EQ(fishing->timeLeft(), 60);

    ASSERT_TRUE(playTo("06-round.png"));
    EXPECT_EQ(fishing->score(), 15);  // three fish so far
    EXPECT_FALSE(fishing->isEnded());

    ASSERT_TRUE(playTo("07-round-over.png"));
    EXPECT_TRUE(fishing->isEnded());
    EXPECT_EQ(fishing->timeLeft(), 0);
    EXPECT_EQ(fishing->score(), 50);  // ten fish
    EXPECT_FLOAT_EQ(fishing->catchBar()->getPercentage(), 10);
    EXPECT_TRUE(fishing->panel()->levelDoneItem->isEnabled());
    EXPECT_EQ(game.audio().effectsPlayed("Slapping.mp3"), 11);  // the demo fish and ten more
    EXPECT_EQ(game.audio().effectsPlayed("effect_pop_1.mp3"), 1);
    EXPECT_EQ(game.audio().effectsPlayed("Completed.mp3"), 1);

    ASSERT_TRUE(playTo("08-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    auto* party = game.find<LevelComplete>();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->balloonCount(), 111u);

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "Egg_Crack_View",
                                                             "Fishing_View", "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    // No score is stored: the only key written is the diamond the title and the celebration clear.
    for (const auto& w : game.storeWrites()) EXPECT_EQ(w.key, "diamond");
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

} // namespace
