// The typical road of a child, end to end, as the headless runner plays it:
// the script roads/typical.road on the bare game, where every skeleton is the
// empty stand-in and every picture the placeholder but for the stand-in
// package (assets/standin), whose three 1024-point strips the train counts
// its screens by. The road: the title, Play, egg 1, six taps, the care
// scene's four steps, the diamond train, the pop back, the lit level-done
// button, ten balloons, Done, and the level list again. The road's own
// expectations are checked as it goes; the test looks at what the child and
// the host saw at the road's pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/headless/HeadlessScript.h"
#include "apps/headless/ScriptPlayer.h"
#include "frame/GameApplication.h"
#include "frame/LevelComplete.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/harness/Harness.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"
#include "story/Care_View.h"

using namespace platform;
using headless::ScriptCommand;

namespace {

const std::string kRoad = DINO_ROADS_DIR "/typical.road";

class TypicalRoad : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(kRoad, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << kRoad;
        std::ostringstream text;
        text << in.rdbuf();
        headless::ScriptError error;
        ASSERT_TRUE(headless::HeadlessScript::parse(text.str(), commands, error))
            << kRoad << ":" << error.line << ": " << error.message;
        FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
        if (auto seed = headless::ScriptPlayer::launchSeed(commands, next)) Random::seed(*seed);
        GameApplication::start();
        ASSERT_TRUE(game.launch());
    }

    // Plays the road up to and including its picture `shot` (the whole road
    // when it is empty); fails where an expectation does not hold.
    ::testing::AssertionResult playTo(const std::string& shot = "") {
        for (; next < commands.size(); ++next) {
            const ScriptCommand& c = commands[next];
            if (!player.play(c)) return ::testing::AssertionFailure() << player.failure();
            if (!shot.empty() && c.kind == ScriptCommand::Kind::Shot && c.file == shot) {
                ++next;
                return ::testing::AssertionSuccess();
            }
        }
        if (!shot.empty()) return ::testing::AssertionFailure() << "the road has no picture " << shot;
        return ::testing::AssertionSuccess();
    }

    Harness game;
    std::vector<ScriptCommand> commands;
    size_t next = 0;
    headless::ScriptPlayer player{game, kRoad};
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
