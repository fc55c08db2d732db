// The maze road, end to end, as the headless runner plays it: the title, the
// level list scrolled to its right end, the maze's picture (entry 16), the
// drawn maze and the next one solved by drags along their routes, the lit
// level-done button, the celebration, Done and the level list again.
//
// The road's drags are not typed by hand: roads/maze.road is written here,
// from the path tables, by the same route drags the maze scene's tests play
// (tests/fixtures/maze_support). Which maze the list draws depends on the
// road's seed, so the writer first plays the road's head to see it. A test
// keeps the committed road equal to what the writer writes (run with
// DINO_WRITE_ROADS=1 to write it anew), and the footprint stand-ins of
// assets/standin equal to the fixtures' pictures (DINO_WRITE_STANDINS=1).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RoadSupport.h"
#include "fixtures/maze_support.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "maze/Maze_View.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using headless::ScriptCommand;
namespace maze_fx = fixtures::maze;

namespace {

const std::string kRoad = DINO_ROADS_DIR "/maze.road";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
const std::string kStandIns = DINO_SOURCE_DIR "/assets/standin/";

// --- the road's writer ------------------------------------------------------

// The title, Play, the list pushed to its right end by three swipes, and the
// maze's picture, which then lies at (493, 220).
const char* const kHead = R"(# The maze road of a child: the title, Play, the level list pushed to its
# right end, the maze's picture, the drawn maze and the next one solved by
# drags along their routes, the lit level-done button, the celebration, Done
# and the level list again, with a picture of every stage.
#
#     dino_headless --road maze --shots out
#
# Written by tests/game/road/MazeRoadTest.cpp from the mazes' path tables; do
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

# Three swipes to the list's right end, and the maze's picture
drag 900 400 100 400 0.3
drag 900 400 100 400 0.3
drag 900 400 100 400 0.3
wait 2
shot 03-level-list-end.png
tap 493 220
wait 0.5
expect scene Maze_View
)";

// The lit level-done button, ten balloons, Done and the list.
const char* const kTail = R"(
# The lit level-done button
tap 979 721
wait 0.6
expect scene LevelComplete

# Ten balloons, then Done
wait 9.5
shot 09-celebration.png
expect no-looping-effect
tap 622 174
wait 2.5
expect scene Level_Screen2
expect no-looping-effect
shot 10-level-list-again.png
)";

std::string format(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

std::string waitLine(double seconds) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "wait %g\n", seconds);
    return buf;
}

// One maze of the visit: its picture, the drags along its route, a picture
// of the walk under way, and the rest of the walk, the second after it and
// the next maze's fade (or the overlay's pulse).
std::string mazeStage(int maze, int shot, bool last) {
    const int route = static_cast<int>(maze_fx::route(maze).size());
    // W - 1 hops 0.1 s apart (W = the route's cells), ViewDone a second after
    // the last, the 0.5 s fade to the next maze, and half a second more.
    const double afterWalk = (route - 1) * Maze_View::kHop + Maze_View::kAfterWalk + Maze_View::kNextMazeFade + 0.5;
    std::string out = format("\n# Maze %d along its route\n", maze);
    out += format("shot %02d-maze.png\n", shot);
    out += maze_fx::roadLines(maze_fx::routeDrags(maze));
    out += "wait 1\n";
    out += format("shot %02d-maze-walk.png\n", shot + 1);
    out += waitLine(afterWalk - 1);
    out += "expect scene Maze_View\n";
    if (last) out += format("shot %02d-level-done.png\n", shot + 2);
    return out;
}

std::string mazeRoad(int first) {
    const int second = first >= 6 ? 1 : first + 1;
    return std::string(kHead) + mazeStage(first, 4, false) + mazeStage(second, 6, true) + kTail;
}

TEST(MazeRoadWriter, TheRoadIsWrittenFromThePathTables) {
    // The head alone, played as a road is, shows which maze the list draws.
    Harness game;
    std::vector<ScriptCommand> head;
    headless::ScriptError error;
    ASSERT_TRUE(headless::HeadlessScript::parse(kHead, head, error)) << error.line << ": " << error.message;
    size_t next = 0;
    if (auto seed = headless::ScriptPlayer::launchSeed(head, next)) Random::seed(*seed);
    FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
    GameApplication::start();
    ASSERT_TRUE(game.launch());
    headless::ScriptPlayer player(game, "the road's head");
    for (; next < head.size(); ++next) ASSERT_TRUE(player.play(head[next])) << player.failure();
    Maze_View* maze = game.find<Maze_View>();
    ASSERT_NE(maze, nullptr);
    const int first = maze->mazeNumber();
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 6);

    const std::string expected = mazeRoad(first);
    if (std::getenv("DINO_WRITE_ROADS")) std::ofstream(kRoad, std::ios::binary) << expected;
    EXPECT_EQ(readFile(kRoad), expected) << "roads/maze.road is not what its writer writes";
}

TEST(MazeRoadWriter, TheFootprintStandInsAreTheFixturesPictures) {
    Harness game;
    maze_fx::declarePictures();
    const bool write = std::getenv("DINO_WRITE_STANDINS") != nullptr;
    for (const char* file : maze_fx::kFootprints) {
        SCOPED_TRACE(file);
        Image declared;
        ASSERT_TRUE(declared.initWithImageFile(file));
        if (write) {
            ASSERT_TRUE(declared.saveToFile(kStandIns + file));
        }
        Image standIn;
        ASSERT_TRUE(standIn.initWithImageFile(kStandIns + file));
        ASSERT_EQ(standIn.getWidth(), maze_fx::kFootprintSide);
        ASSERT_EQ(standIn.getHeight(), maze_fx::kFootprintSide);
        EXPECT_EQ(standIn.encodePNG(), declared.encodePNG());
    }
}

class MazeRoad : public roadtest::Road {
protected:
    MazeRoad() : Road("maze") {}
};

TEST_F(MazeRoad, FromTheTitleThroughTwoMazesToTheCelebrationAndBack) {
    ASSERT_TRUE(playTo("04-maze.png"));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(Selectrd_Level, 16);
    Maze_View* first = game.find<Maze_View>();
    ASSERT_NE(first, nullptr);
    const int firstMaze = first->mazeNumber();
    EXPECT_EQ(ImageNo, firstMaze);
    EXPECT_FALSE(first->hintCard().isShown());

    ASSERT_TRUE(playTo("05-maze-walk.png"));
    EXPECT_TRUE(first->isMazeDone());
    EXPECT_EQ(first->currentStep(), static_cast<int>(maze_fx::route(firstMaze).size()) + 1);

    ASSERT_TRUE(playTo("06-maze.png"));
    Maze_View* second = game.find<Maze_View>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->mazeNumber(), firstMaze >= 6 ? 1 : firstMaze + 1);
    EXPECT_EQ(TryCount, 1);

    ASSERT_TRUE(playTo("08-level-done.png"));
    EXPECT_TRUE(second->isMazeDone());
    EXPECT_EQ(TryCount, 2);
    EXPECT_TRUE(second->settingPanel()->levelDoneItem->isEnabled());
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 3);  // two wins and the lit button
    EXPECT_EQ(game.host().count("showNativeFullAd"), 0);

    ASSERT_TRUE(playTo("09-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "Maze_View", "Maze_View",
                                                             "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 3);  // OpenSettingPanel reached once
    EXPECT_EQ(TryCount, 0);                                     // the celebration's set-up
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::Track), 0);
}

} // namespace
