// The road of egg 6, end to end, as the headless runner plays it: the title,
// Play, egg 6's picture, six taps, the bath washed step by step to the lit
// level-done button, ten balloons, Done and the level list again. Every
// picture of the bath is the 64-point stand-in, so the road's slow strokes
// are what keeps each tool over its foam and drops. The test looks at the
// step record at the road's pictures, the ads and what is left playing once
// the bath has gone.
#include <gtest/gtest.h>

#include "RoadSupport.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "story/BathView.h"

using namespace platform;

namespace {

class Egg6Road : public roadtest::Road {
protected:
    Egg6Road() : Road("egg-6") {}

    // The bath's step flags done so far, as text ("1 2 3").
    std::string stepsDone() {
        auto* bath = game.find<BathView>();
        if (!bath) return "no bath";
        std::string out;
        for (int k = 1; k <= 16; ++k)
            if (bath->stepDone(k)) out += (out.empty() ? "" : " ") + std::to_string(k);
        return out;
    }
};

TEST_F(Egg6Road, FromTheTitleThroughTheBathToTheCelebrationAndBack) {
    ASSERT_TRUE(playTo("03-egg.png"));
    EXPECT_EQ(ImageNo, 6);
    EXPECT_EQ(game.host().count("showFullAd"), 1);

    // Each stage of the bath leaves the steps it is for.
    const struct {
        const char* shot;
        const char* steps;
    } kStages[] = {
        {"06-germs-gone.png", "1"},
        {"07-soaped.png", "1 2"},
        {"08-rinsed.png", "1 2 4"},
        {"09-dried.png", "1 2 4 6"},
        {"10-shampooed.png", "1 2 3 4 6"},
        {"11-blow-dried.png", "1 2 3 4 5 6 7 8"},
        {"12-toys.png", "1 2 3 4 5 6 7 8 9 10 11 12"},
        {"13-bath-level-done.png", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
    };
    for (const auto& stage : kStages) {
        ASSERT_TRUE(playTo(stage.shot));
        EXPECT_EQ(stepsDone(), stage.steps) << stage.shot;
    }
    auto* bath = game.find<BathView>();
    ASSERT_NE(bath, nullptr);
    EXPECT_TRUE(bath->isOpened());
    EXPECT_EQ(game.host().count("showNativeFullAd"), 0);
    EXPECT_GT(game.audio().effectsPlayed("River.mp3"), 0);
    const double leaving = game.audio().now();  // the level-done tap comes next

    ASSERT_TRUE(playTo("14-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "Egg_Crack_View",
                                                             "BathView", "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    // Nothing of the bath plays on: the river stopped as the bath was left.
    for (const AudioEvent& e : game.audio().events()) {
        if (e.kind == AudioEvent::Kind::Effect && e.file == "River.mp3") {
            EXPECT_LT(e.time, leaving + 0.1) << "the river flows on at " << e.time;
        }
    }
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

} // namespace
