// The roads of eggs 3, 4 and 5, end to end, as the headless runner plays
// them on the bare game (every skeleton the empty stand-in, every picture the
// placeholder): the title, Play, the egg's picture in the list, six taps,
// the egg's own scene played to its lit level-done button (egg 5: a round of
// fishing to the clock at 00), ten balloons, Done and the level list again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/LevelComplete.h"
#include "frame/SharedState.h"
#include "RoadSupport.h"
#include "arcade/Fishing_View.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Character_DressUp.h"
#include "story/Injury_View.h"

using namespace platform;

namespace {

class EggCareRoad : public roadtest::Road {
protected:
    using Road::Road;
    // What every road of a care scene shows from its celebration on.
    void celebrateAndReturn(const char* celebrationShot, const char* careScene) {
        ASSERT_TRUE(playTo(celebrationShot));
        EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
        auto* party = game.find<LevelComplete>();
        ASSERT_NE(party, nullptr);
        EXPECT_EQ(party->balloonCount(), 111u);  // ten balloons after 101

        ASSERT_TRUE(playTo());
        EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "Egg_Crack_View",
                                                                 careScene, "LevelComplete", "Level_Screen2"}));
        EXPECT_EQ(game.host().count("showFullAd"), 1);
        EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
        // The care scenes store nothing: the only writes are the list clearing "diamond".
        for (const auto& w : game.storeWrites()) {
            EXPECT_EQ(w.key, "diamond");
            EXPECT_EQ(w.value, 0) << w.key;
        }
        game.advance(1.0);
        EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
    }
};

class EggThreeRoad : public EggCareRoad {
protected:
    EggThreeRoad() : EggCareRoad("egg-3") {}
};
class EggFourRoad : public EggCareRoad {
protected:
    EggFourRoad() : EggCareRoad("egg-4") {}
};
class EggFiveRoad : public EggCareRoad {
protected:
    EggFiveRoad() : EggCareRoad("egg-5") {}
};

TEST_F(EggThreeRoad, IsDressedInFourCategoriesAndCelebrated) {
    ASSERT_TRUE(playTo("03-egg.png"));
    EXPECT_EQ(ImageNo, 3);
    EXPECT_EQ(Selectrd_Level, 3);

    ASSERT_TRUE(playTo("05-dressed-level-done.png"));
    auto* dressUp = game.find<Character_DressUp>();
    ASSERT_NE(dressUp, nullptr);
    const int worn[4] = {1, 5, 2, 3};  // cap, outfit, goggles, shoes
    for (int c = 1; c <= 4; ++c) {
        EXPECT_TRUE(dressUp->stepDone(c)) << "category " << c;
        EXPECT_EQ(dressUp->worn(c), worn[c - 1]) << "category " << c;
    }
    EXPECT_TRUE(dressUp->isOpened());
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);  // the level-done button lit once

    celebrateAndReturn("06-celebration.png", "Character_DressUp");
}

TEST_F(EggFourRoad, IsTreatedWithBothRoundsOfToolsAndCelebrated) {
    ASSERT_TRUE(playTo("03-egg.png"));
    EXPECT_EQ(ImageNo, 4);
    EXPECT_EQ(Selectrd_Level, 4);

    ASSERT_TRUE(playTo("05-second-tools.png"));
    auto* doctor = game.find<Injury_View>();
    ASSERT_NE(doctor, nullptr);
    for (int tool = 1; tool <= 4; ++tool) EXPECT_TRUE(doctor->stepDone(tool)) << "tool " << tool;
    EXPECT_EQ(ToolSet, 1);
    EXPECT_EQ(doctor->tray().thumbnail(5)->getPositionY(), 67);

    ASSERT_TRUE(playTo("06-bone-puzzle.png"));
    EXPECT_EQ(doctor->boneShade()->getOpacity(), 255);

    ASSERT_TRUE(playTo("07-treated-level-done.png"));
    for (int tool = 5; tool <= 8; ++tool) EXPECT_TRUE(doctor->stepDone(tool)) << "tool " << tool;
    EXPECT_EQ(ToolSet, 3);
    EXPECT_TRUE(doctor->isOpened());
    // Seven steps' bursts, the two bruises' own, and the lit level-done button once.
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 9);

    celebrateAndReturn("08-celebration.png", "Injury_View");
}

TEST_F(EggFiveRoad, FishesARoundToTheClockAtZeroAndIsCelebrated) {
    ASSERT_TRUE(playTo("03-egg.png"));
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
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);  // the level-done button lit once

    celebrateAndReturn("08-celebration.png", "Fishing_View");
}

} // namespace
