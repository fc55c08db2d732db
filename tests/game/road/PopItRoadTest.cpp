// The pop-it road, end to end, as the headless runner plays it: the title,
// the level list pushed to its right end, the pop-it picture (entry 14),
// three pictures each assembled from its tray and popped bubble by bubble,
// the lit level-done button, the celebration, Done and the level list again.
//
// The road's drags and taps are not typed by hand: roads/pop-it.road is
// written here, stage by stage, from the scenes as the road reaches them
// (which picture the list draws and the order the tray is shuffled into
// depend on the road's seed): each piece is dragged from its slot to its
// place in the picture's table, each bubble tapped where its row puts it. A
// test keeps the committed road equal to what the writer writes (run with
// DINO_WRITE_ROADS=1 to write it anew).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "RoadSupport.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/PopItTables.h"
#include "minigames/Pop_It_Play.h"
#include "minigames/Pop_It_Puzzle.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/harness/Harness.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using headless::ScriptCommand;

namespace {

const std::string kRoad = DINO_ROADS_DIR "/pop-it.road";

// --- the road's writer ------------------------------------------------------

// The title, Play, the list pushed to its right end by three swipes, and the
// pop-it picture, which then lies at (166, 220).
const char* const kHead = R"(# The pop-it road of a child: the title, Play, the level list pushed to its
# right end, the pop-it picture, three pictures each assembled from the tray
# and popped bubble by bubble, the lit level-done button, the celebration,
# Done and the level list again, with a picture of every stage.
#
#     dino_headless --road pop-it --shots out
#
# Written by tests/game/road/PopItRoadTest.cpp from the pictures' tables; do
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

# Three swipes to the list's right end, and the pop-it picture
drag 900 400 100 400 0.3
drag 900 400 100 400 0.3
drag 900 400 100 400 0.3
wait 2
shot 03-level-list-end.png
tap 166 220
wait 1
expect scene Pop_It_Puzzle
)";

std::string line(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b, c, d);
    return buf;
}

// Plays the road as it is written, so that each stage is written from the
// scene the stages before it reached.
class Writer {
public:
    explicit Writer(Harness& game) : game_(game), player_(game, "the road being written") {}

    ::testing::AssertionResult add(const std::string& text) {
        std::vector<ScriptCommand> commands;
        headless::ScriptError error;
        if (!headless::HeadlessScript::parse(text, commands, error))
            return ::testing::AssertionFailure() << error.line << ": " << error.message << "\n" << text;
        size_t first = 0;
        if (road_.empty()) {
            if (auto seed = headless::ScriptPlayer::launchSeed(commands, first)) Random::seed(*seed);
            GameApplication::start();
            if (!game_.launch()) return ::testing::AssertionFailure() << "no launch";
        }
        for (size_t i = first; i < commands.size(); ++i)
            if (!player_.play(commands[i])) return ::testing::AssertionFailure() << player_.failure();
        road_ += text;
        return ::testing::AssertionSuccess();
    }
    const std::string& road() const { return road_; }

private:
    Harness& game_;
    headless::ScriptPlayer player_;
    std::string road_;
};

// Each piece from the topmost slot that holds one, dragged in 0.2 s to its
// place; the whole picture; the cross-fade into the board.
std::string jigsawStage(const Pop_It_Puzzle* j, int shot) {
    std::string out = line("\n# Picture %g: every piece from its slot to its place\n", j->pictureNumber());
    out += line("shot %02g-jigsaw.png\n", shot);
    return out;
}

::testing::AssertionResult writeRound(Harness& game, Writer& w, int round, int shot) {
    auto* j = game.find<Pop_It_Puzzle>();
    if (!j) return ::testing::AssertionFailure() << "no jigsaw in round " << round;
    if (auto r = w.add(jigsawStage(j, shot)); !r) return r;
    const auto places = popit::piecePlaces(j->pictureNumber());
    for (int placed = 0; placed < j->pieceCount(); ++placed) {
        int pos = 0;
        for (int slot = 1; slot <= Pop_It_Puzzle::kVisibleSlots && !pos; ++slot) {
            const float y = Pop_It_Puzzle::kTrayTop - Pop_It_Puzzle::kTrayStep * static_cast<float>(slot - 1);
            for (int p = 1; p <= j->pieceCount() && !pos; ++p)
                if (j->thumb(p)->getPosition() == Vec2(Pop_It_Puzzle::kTrayX, y)) pos = p;
        }
        if (!pos) return ::testing::AssertionFailure() << "an empty tray with pieces left";
        const Vec2 from = j->thumb(pos)->getPosition();
        const Vec2 to = places[static_cast<size_t>(j->pieceAt(pos) - 1)];
        if (auto r = w.add(line("drag %g %g %g %g 0.2\n", from.x, from.y, to.x, to.y)); !r) return r;
    }
    std::string whole = "wait 0.2\n";
    whole += line("shot %02g-picture.png\n", shot + 1);
    // Half a second after the last piece, the 1 s cross-fade, and a little more.
    whole += "wait 1.6\nexpect scene Pop_It_Play\n";
    if (auto r = w.add(whole); !r) return r;

    auto* b = game.find<Pop_It_Play>();
    if (!b) return ::testing::AssertionFailure() << "no board in round " << round;
    std::string pops = line("\n# Picture %g: every bubble, one tap each\n", b->pictureNumber());
    pops += line("shot %02g-board.png\n", shot + 2);
    for (int k = 1; k <= b->bubbleCount(); ++k) {
        const Vec2 p = Pop_It_Play::onScreen(b->bubble(k)->getPosition());
        pops += line("tap %g %g\n", p.x, p.y);
    }
    // Half a second after the last pop, the 1 s page turn, and a little more;
    // after the third picture the lit level-done button.
    pops += round < 3 ? "wait 2\nexpect scene Pop_It_Puzzle\n" : "wait 1\nexpect scene Pop_It_Play\nshot 13-level-done.png\n";
    return w.add(pops);
}

TEST(PopItRoadWriter, TheRoadIsWrittenFromThePicturesTables) {
    Harness game;
    FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
    Writer w(game);
    ASSERT_TRUE(w.add(kHead));
    for (int round = 1; round <= 3; ++round) ASSERT_TRUE(writeRound(game, w, round, 1 + 3 * round));
    ASSERT_TRUE(w.add(roadtest::celebrationTail(14)));
    if (std::getenv("DINO_WRITE_ROADS")) std::ofstream(kRoad, std::ios::binary) << w.road();
    EXPECT_EQ(roadtest::readFile(kRoad), w.road()) << "roads/pop-it.road is not what its writer writes";
}

class PopItRoad : public roadtest::Road {
protected:
    PopItRoad() : Road("pop-it") {}
};

TEST_F(PopItRoad, FromTheTitleThroughThreePicturesToTheCelebrationAndBack) {
    ASSERT_TRUE(playTo("04-jigsaw.png"));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(Selectrd_Level, 14);
    auto* first = game.find<Pop_It_Puzzle>();
    ASSERT_NE(first, nullptr);
    const int picture = first->pictureNumber();
    EXPECT_EQ(ImageNo, picture);
    EXPECT_FALSE(first->hintCard().isShown());
    EXPECT_EQ(first->settingPanel()->levelDoneItem->getPositionX(), 467 - 90);

    int expected = picture;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const int shot = 1 + 3 * round;
        char name[32];
        std::snprintf(name, sizeof name, "%02d-picture.png", shot + 1);
        ASSERT_TRUE(playTo(name));
        auto* j = game.find<Pop_It_Puzzle>();
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->pictureNumber(), expected);
        EXPECT_TRUE(j->isComplete());
        EXPECT_TRUE(j->fullPicture()->isVisible());

        std::snprintf(name, sizeof name, "%02d-board.png", shot + 2);
        ASSERT_TRUE(playTo(name));
        auto* b = game.find<Pop_It_Play>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pictureNumber(), expected);
        EXPECT_EQ(b->poppedCount(), 0);
        EXPECT_EQ(TryCount, round - 1);
        expected = expected > 5 ? 1 : expected + 1;
    }

    ASSERT_TRUE(playTo("13-level-done.png"));
    auto* last = game.find<Pop_It_Play>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->poppedCount(), last->bubbleCount());
    EXPECT_EQ(TryCount, 3);
    EXPECT_EQ(ImageNo, expected);
    EXPECT_TRUE(last->settingPanel()->levelDoneItem->isEnabled());
    // Three jigsaws, three boards and the lit button.
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 7);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 0);

    ASSERT_TRUE(playTo("14-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(),
              (std::vector<std::string>{"MainScreen", "Level_Screen2", "Pop_It_Puzzle", "Pop_It_Play", "Pop_It_Puzzle",
                                        "Pop_It_Play", "Pop_It_Puzzle", "Pop_It_Play", "LevelComplete",
                                        "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 7);  // OpenSettingPanel reached once
    EXPECT_EQ(TryCount, 0);                                     // the celebration's set-up
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::Track), 0);
}

} // namespace
