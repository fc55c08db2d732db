// The back key in each scene of the fish story: every sound stops, the tap
// sound plays and the loading screen comes, at once from the first three
// scenes and through a 0.2 s fade from the last.
#include <gtest/gtest.h>

#include "FishStorySupport.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "story/Eat_Fish.h"
#include "story/Fish_Cleaning.h"
#include "story/Robo_Fish.h"
#include "story/Robo_Making.h"

using namespace platform;

namespace {

struct BackKey {
    const char* scene;
    GameLayer* (*open)(Harness&);
    const char* tapSound;
    double fade;
};

template <typename T>
GameLayer* open(Harness& game) {
    return fishstory::openScene<T>(game);
}

class FishStoryBackKey : public ::testing::TestWithParam<BackKey> {};

TEST_P(FishStoryBackKey, LeavesForTheLoadingScreen) {
    const BackKey& k = GetParam();
    Harness game;
    ASSERT_NE(k.open(game), nullptr);
    game.advance(0.5);
    game.back();
    EXPECT_EQ(game.audio().effectsPlayed(k.tapSound), 1);
    EXPECT_EQ(game.audio().liveEffectCount(), 1);  // the tap alone
    game.step(1);
    // The scene the child sees: the loading screen at once, or the game until the fade is over.
    EXPECT_EQ(game.sceneHistory().back(), k.fade == 0 ? "Loading_Screen" : k.scene);
    game.advance(k.fade + 0.05);
    EXPECT_EQ(game.sceneHistory().back(), "Loading_Screen");
}

INSTANTIATE_TEST_SUITE_P(Scenes, FishStoryBackKey,
                         ::testing::Values(BackKey{"Fish_Cleaning", &open<Fish_Cleaning>, "Btn_tap.mp3", 0},
                                           BackKey{"Robo_Making", &open<Robo_Making>, "Btn_tap.mp3", 0},
                                           BackKey{"Robo_Fish", &open<Robo_Fish>, "Btn_tap.mp3", 0},
                                           BackKey{"Eat_Fish", &open<Eat_Fish>, "Tap.mp3", 0.2}),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
