// The jigsaw road, end to end, as the headless runner plays it: the title,
// the level list pushed to its right end, the jigsaw's picture (entry 15),
// two rounds of stones hammered open and pieces boxed, then fitted onto the
// dinosaur's shadow, the lit level-done button, the celebration, Done and
// the level list again.
//
// roads/jigsaw.road is written here from the jigsaw's tables: the stone
// fields give the hammer's moves and the pieces' drags into the box, the
// dinosaurs' targets the drags onto the shadow. Which dinosaur a round shows
// and where the shuffle laid the thumbnails depend on the road's seed, so the
// writer plays the road as it writes it and reads them off the scene. A test
// keeps the committed road equal to what the writer writes (DINO_WRITE_ROADS=1
// writes it anew).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RoadSupport.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/DinoPuzzleTables.h"
#include "minigames/MachingPuzzel_View1.h"
#include "minigames/MachingPuzzel_View2.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/harness/Harness.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using headless::ScriptCommand;

namespace {

const std::string kRoad = DINO_ROADS_DIR "/jigsaw.road";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// --- the road's writer ------------------------------------------------------

// The title, Play, the list pushed to its right end by three swipes, and the
// jigsaw's picture, which then lies at (493, 530).
const char* const kHead = R"(# The jigsaw road of a child: the title, Play, the level list pushed to its
# right end, the jigsaw's picture, two rounds of stones hammered open and
# pieces dropped into the box, then fitted onto the dinosaur's shadow, the
# lit level-done button, the celebration, Done and the level list again,
# with a picture of every stage.
#
#     dino_headless --road jigsaw --shots out
#
# Written by tests/game/road/JigsawRoadTest.cpp from the jigsaw's tables; do
# not edit by hand (DINO_WRITE_ROADS=1 writes it anew).
seed 1

# The title: Play
wait 1.5
expect scene MainScreen
shot 01-title.png
tap 552 328
wait 4
expect scene Level_Screen2
shot 02-level-list.png

# Three swipes to the list's right end, and the jigsaw's picture
drag 900 400 100 400 0.3
drag 900 400 100 400 0.3
drag 900 400 100 400 0.3
wait 2
shot 03-level-list-end.png
tap 493 530
wait 0.5
expect scene MachingPuzzel_View1
)";

// The lit level-done button, ten balloons, Done and the list.
const char* const kTail = R"(
# The lit level-done button
tap 979 721
wait 0.6
expect scene LevelComplete

# Ten balloons, then Done
wait 9.5
shot 13-celebration.png
expect no-looping-effect
tap 622 174
wait 2.5
expect scene Level_Screen2
expect no-looping-effect
shot 14-level-list-again.png
)";

std::string line(const char* pattern, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b, c, d, e);
    return buf;
}

// The hammer rests with its handle over (985, 320). For each stone the
// finger goes where the hammer's head (175 to its left) lies on the stone,
// held 1020 at most inside the window, and waits out the swing; a second,
// short move strikes the stone when the way there struck another one first.
std::string stonesStage(int dino, int round, int shot) {
    const int n = jigsaw::piecesOf(dino);
    std::string out = line("\n# Round %g: dinosaur %g's stones under the hammer\n", round, dino);
    out += line("shot %02g-stones.png\n", shot);
    out += "press 985 320\n";
    for (int k = 1; k <= n; ++k) {
        const Vec2 stone = n == 10 ? jigsaw::kTenStones[static_cast<size_t>(k)]
                                   : jigsaw::kSevenStones[static_cast<size_t>(k)];
        const float x = std::min(stone.x + 175, 1020.0f), y = stone.y - 5;
        out += line("move %g %g 0.3\nwait 0.7\n", x, y);
        out += line("move %g %g 0.05\nwait 0.7\n", x - 2, y);
    }
    out += "release\nwait 0.5\n";
    out += line("shot %02g-stones-broken.png\n", shot + 1);
    out += "\n# Every piece into the box\n";
    for (int k = 1; k <= n; ++k) {
        const Vec2 stone = n == 10 ? jigsaw::kTenStones[static_cast<size_t>(k)]
                                   : jigsaw::kSevenStones[static_cast<size_t>(k)];
        out += line("drag %g %g %g %g 0.4\nwait 0.2\n", stone.x, stone.y, jigsaw::kGlow.x, jigsaw::kGlow.y);
    }
    // Two seconds to the fade, 0.3 s of it.
    out += "wait 2.5\nexpect scene MachingPuzzel_View2\n";
    return out;
}

// The pieces from the last to the first, each from its thumbnail's place to
// its own place on the shadow: the thumbnails above it are gone by then, so
// the finger picks it whatever lies below.
std::string assemblyStage(const MachingPuzzel_View2* scene, int shot, bool last) {
    const jigsaw::DinoPuzzleEntry* entry = jigsaw::dinoPuzzle(scene->dinoNumber());
    std::string out = line("\n# Dinosaur %g's pieces onto its shadow\n", scene->dinoNumber());
    out += line("shot %02g-assembly.png\n", shot);
    for (int k = scene->partCount(); k >= 1; --k) {
        const Vec2 from = scene->thumb(k)->getPosition();
        const Vec2 to = entry->targets[static_cast<size_t>(k - 1)];
        out += line("drag %g %g %g %g 0.4\nwait 0.2\n", from.x, from.y, to.x, to.y);
    }
    // The dinosaur two seconds after the last piece, the round counter two
    // seconds later, and the fade.
    out += "wait 3\n";
    out += line("shot %02g-dinosaur.png\n", shot + 1);
    out += "wait 1.5\n";
    if (last) {
        out += "expect scene MachingPuzzel_View2\n";
        out += line("shot %02g-level-done.png\n", shot + 2);
    } else {
        out += "expect scene MachingPuzzel_View1\n";
    }
    return out;
}

// Plays `text` on `player`, a road's lines after the head.
::testing::AssertionResult play(headless::ScriptPlayer& player, const std::string& text) {
    std::vector<ScriptCommand> commands;
    headless::ScriptError error;
    if (!headless::HeadlessScript::parse(text, commands, error))
        return ::testing::AssertionFailure() << error.line << ": " << error.message;
    for (const ScriptCommand& c : commands)
        if (!player.play(c)) return ::testing::AssertionFailure() << player.failure();
    return ::testing::AssertionSuccess();
}

TEST(JigsawRoadWriter, TheRoadIsWrittenFromTheJigsawTables) {
    Harness game;
    std::vector<ScriptCommand> head;
    headless::ScriptError error;
    ASSERT_TRUE(headless::HeadlessScript::parse(kHead, head, error)) << error.line << ": " << error.message;
    size_t next = 0;
    if (auto seed = headless::ScriptPlayer::launchSeed(head, next)) Random::seed(*seed);
    FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
    GameApplication::start();
    ASSERT_TRUE(game.launch());
    headless::ScriptPlayer player(game, "the road as it is written");
    for (; next < head.size(); ++next) ASSERT_TRUE(player.play(head[next])) << player.failure();

    std::string road = kHead;
    for (int round = 1; round <= 2; ++round) {
        ASSERT_NE(game.find<MachingPuzzel_View1>(), nullptr);
        const std::string stones = stonesStage(Dino_No, round, 4 * round);
        ASSERT_TRUE(play(player, stones));
        road += stones;
        MachingPuzzel_View2* assembly = game.find<MachingPuzzel_View2>();
        ASSERT_NE(assembly, nullptr);
        const std::string pieces = assemblyStage(assembly, 4 * round + 2, round == 2);
        ASSERT_TRUE(play(player, pieces));
        road += pieces;
    }
    road += kTail;
    ASSERT_TRUE(play(player, kTail));

    if (std::getenv("DINO_WRITE_ROADS")) std::ofstream(kRoad, std::ios::binary) << road;
    EXPECT_EQ(readFile(kRoad), road) << "roads/jigsaw.road is not what its writer writes";
}

class JigsawRoad : public roadtest::Road {
protected:
    JigsawRoad() : Road("jigsaw") {}
};

TEST_F(JigsawRoad, FromTheTitleThroughTwoRoundsToTheCelebrationAndBack) {
    // Each round: every stone struck, every piece boxed, then every piece on
    // the shadow and the dinosaur shown.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const int shot = 4 * round;
        char name[32];
        std::snprintf(name, sizeof name, "%02d-stones.png", shot);
        ASSERT_TRUE(playTo(name));
        if (round == 1) {
            EXPECT_EQ(Selectrd_Level, 15);
            EXPECT_EQ(TryCount, 0);
        } else {
            EXPECT_EQ(TryCount, 1);
        }
        MachingPuzzel_View1* stones = game.find<MachingPuzzel_View1>();
        ASSERT_NE(stones, nullptr);
        EXPECT_FALSE(stones->hintCard().isShown());
        const int n = Dino_No == 3 ? 7 : 10;
        EXPECT_EQ(stones->partCount(), n);

        std::snprintf(name, sizeof name, "%02d-stones-broken.png", shot + 1);
        ASSERT_TRUE(playTo(name));
        EXPECT_EQ(stones->brokenCount(), n);
        EXPECT_TRUE(stones->hammerPhaseEnded());
        EXPECT_EQ(stones->boxedCount(), 0);

        std::snprintf(name, sizeof name, "%02d-assembly.png", shot + 2);
        ASSERT_TRUE(playTo(name));
        EXPECT_EQ(game.find<MachingPuzzel_View1>(), nullptr);  // every piece boxed, the stones gone
        MachingPuzzel_View2* assembly = game.find<MachingPuzzel_View2>();
        ASSERT_NE(assembly, nullptr);
        EXPECT_EQ(assembly->dinoNumber(), Dino_No);
        EXPECT_EQ(assembly->placedCount(), 0);

        std::snprintf(name, sizeof name, "%02d-dinosaur.png", shot + 3);
        ASSERT_TRUE(playTo(name));
        EXPECT_EQ(assembly->placedCount(), n);
        EXPECT_TRUE(assembly->celebrationSkeleton()->isVisible());
        EXPECT_FALSE(assembly->fullShadow()->isVisible());
    }
    ASSERT_TRUE(playTo("12-level-done.png"));
    EXPECT_EQ(TryCount, 2);
    MachingPuzzel_View2* last = game.find<MachingPuzzel_View2>();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->settingPanel()->levelDoneItem->isEnabled());
    EXPECT_EQ(game.host().count("showNativeFullAd"), 0);

    ASSERT_TRUE(playTo("13-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(),
              (std::vector<std::string>{"MainScreen", "Level_Screen2", "MachingPuzzel_View1", "MachingPuzzel_View2",
                                        "MachingPuzzel_View1", "MachingPuzzel_View2", "LevelComplete",
                                        "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    // Per round: the hammer's end, the box full, the shadow full; and the lit button once.
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 2 * 3 + 1);
    EXPECT_EQ(TryCount, 0);  // the celebration's set-up
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::Track), 0);
}

} // namespace
