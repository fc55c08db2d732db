// The fish-and-robot story end to end, as the headless runner plays it: the
// script roads/fish-story.road on the bare game. The road: the title, Play,
// the list's eighth picture, fish cleaning, robot building, the full-screen
// ad, robot fishing, feeding the fish, the lit level-done button, the
// celebration, Done and the level list again.
#include <gtest/gtest.h>

#include "RoadSupport.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Eat_Fish.h"
#include "story/Fish_Cleaning.h"
#include "story/Robo_Fish.h"
#include "story/Robo_Making.h"

using namespace platform;
using headless::ScriptCommand;

namespace {

class FishStoryRoad : public roadtest::Road {
protected:
    FishStoryRoad() : Road("fish-story") {}
    // Plays the road through its next command of this kind.
    ::testing::AssertionResult playThroughNext(ScriptCommand::Kind kind) {
        for (; next < commands.size(); ++next) {
            const ScriptCommand& c = commands[next];
            if (!player.play(c)) return ::testing::AssertionFailure() << player.failure();
            if (c.kind == kind) {
                ++next;
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "the road has no such command left";
    }
    int played(const char* file) const { return game.audio().effectsPlayed(file); }
};

TEST_F(FishStoryRoad, FromTheListThroughTheFourScenesToTheCelebrationAndBack) {
    ASSERT_TRUE(playTo("03-fish-cleaning.png"));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(Selectrd_Level, 8);
    EXPECT_EQ(ImageNo, 9);

    ASSERT_TRUE(playTo("07-fish-cleaning-done.png"));
    auto* cleaning = game.find<Fish_Cleaning>();
    ASSERT_NE(cleaning, nullptr);
    EXPECT_EQ(cleaning->itemsCleaned(), 12);
    for (const char* line : {"Cleani_1.mp3", "Cleani_2.mp3", "Cleani_3.mp3", "Cleani_4.mp3"})
        EXPECT_EQ(played(line), 1) << line;
    EXPECT_EQ(played("p1_p2_p4_shower.mp3"), 12);  // one shower a drag

    ASSERT_TRUE(playTo("09-robot-built.png"));
    auto* building = game.find<Robo_Making>();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->partsPlaced(), 10);
    // The level-done button asks for the ad before robot fishing comes.
    ASSERT_TRUE(playThroughNext(ScriptCommand::Kind::Tap));
    EXPECT_EQ(game.host().count("showFullAd"), 2);
    EXPECT_EQ(game.sceneHistory().back(), "Robo_Making");  // the fade to robot fishing has just begun

    ASSERT_TRUE(playTo("11-bar-full.png"));
    auto* fishing = game.find<Robo_Fish>();
    ASSERT_NE(fishing, nullptr);
    EXPECT_TRUE(fishing->isFull());
    EXPECT_FLOAT_EQ(fishing->bar()->getPercentage(), 100);

    ASSERT_TRUE(playTo("13-fed.png"));
    auto* feeding = game.find<Eat_Fish>();
    ASSERT_NE(feeding, nullptr);
    EXPECT_EQ(feeding->eatenCount(), 0);  // back to 0 after the sixteenth
    EXPECT_TRUE(feeding->panel()->levelDoneItem->isEnabled());
    EXPECT_EQ(played("Fish_eat2.mp3"), 16);

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(),
              (std::vector<std::string>{"MainScreen", "Level_Screen2", "Fish_Cleaning", "Robo_Making", "Robo_Fish",
                                        "Eat_Fish", "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 2);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

} // namespace
