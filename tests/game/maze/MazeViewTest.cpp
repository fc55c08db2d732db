// The maze scene through the harness on the fixed clock: the footprints laid
// by the finger along the corridors, the wiping back, the win with the egg's
// bounce and the dinosaur's hops, the round counter, the hint card, the back
// key, and the two mended faults (a cancelled touch keeps the trail; no index
// leaves the path). The footprint pictures are 48-point squares (the
// fixtures'), so each cell's touch zone is its centre plus or minus 24.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/maze_support.h"
#include "frame/GameApplication.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "maze/Maze_View.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
namespace maze_fx = fixtures::maze;

namespace {

// Maze 1's first cells, from its drawing: the start D1, the corridor down to
// D4, the turn to C4, and the branch C2 beside D2.
constexpr Vec2 kD1{270.4f, 590};
constexpr Vec2 kD2{270.4f, 540};
constexpr Vec2 kD3{270.4f, 490};
constexpr Vec2 kD4{270.4f, 440};
constexpr Vec2 kC4{212.3f, 440};
constexpr Vec2 kC2{212.3f, 540};

struct Print {
    Vec2 at;
    float rotation;
    bool operator==(const Print&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Print& p) {
    return os << "(" << p.at.x << ", " << p.at.y << ")/" << p.rotation;
}

class MazeGame : public ::testing::Test {
protected:
    void SetUp() override {
        GameApplication::start();
        ASSERT_TRUE(game.launch());
        maze_fx::declarePictures();
    }

    Maze_View* open(int maze, uint8_t hint = 0, int tries = 0) {
        ImageNo = maze;
        HintSet = hint;
        TryCount = tries;
        Director::getInstance()->replaceScene(Maze_View::createScene());
        game.step();
        return game.find<Maze_View>();
    }
    // The finger down at the first point, one move a frame to each further
    // point, up at the last.
    void trace(const std::vector<Vec2>& points) {
        game.touchDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) game.touchMove(points[i]);
        game.touchUp(points.back());
    }
    // The prints of the trail after the start print, in print order.
    static std::vector<Print> trail(const Maze_View* m) {
        std::vector<Print> out;
        for (int k = 1; k <= m->currentStep() - 2; ++k)
            out.push_back({m->footprint(k)->getPosition(), m->footprint(k)->getRotation()});
        return out;
    }
    int effects(const std::string& file) const { return game.audio().effectsPlayed(file); }
    size_t particles() const { return game.findAll<ParticleSystem>().size(); }
    // Follows maze n's route up to (not into) its goal cell, then moves onto
    // the goal one frame at a time; the frame of the winning print.
    uint64_t winByHand(Maze_View* m, int maze) {
        std::vector<maze_fx::Drag> drags = maze_fx::routeDrags(maze);
        maze_fx::Drag last = drags.back();
        drags.pop_back();
        maze_fx::play(game, drags);
        game.touchDown(last.from);
        const Vec2 step = (last.to - last.from) / 60.0f;
        for (int f = 1; f <= 60 && !m->isMazeDone(); ++f) game.touchMove(last.from + step * static_cast<float>(f));
        const uint64_t won = game.frames();
        game.touchUp(last.to);
        return won;
    }

    Harness game;
};

TEST_F(MazeGame, EachMazeLaysItsCellsAndParksItsFootprints) {
    struct Case {
        int maze;
        Vec2 dino, egg, picture;  // the picture: the window centre (512, 384) plus its offset
        const char* footprint;
        int cells;
    } cases[] = {
        {1, {296, 663.5f}, {918, 55}, {512, 334}, "Maze_leg.png", 81},
        {2, {436, 662.5f}, {838, 55}, {517, 337}, "Maze_leg.png", 76},
        {3, {503, 658.5f}, {793, 55}, {502, 343}, "Maze_leg.png", 79},
        {4, {896, 633.5f}, {135, 70}, {512, 334}, "White_leg.png", 66},
        {5, {250, 690.5f}, {890, 70}, {512, 379}, "White_leg.png", 86},
        {6, {400, 710.5f}, {870, 83}, {512, 379}, "Maze_leg.png", 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maze);
        Maze_View* m = open(c.maze);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->mazeNumber(), c.maze);
        EXPECT_EQ(m->dino()->getPosition(), c.dino);
        EXPECT_EQ(m->egg()->getPosition(), c.egg);
        EXPECT_EQ(m->mazePicture()->getPosition(), c.picture);
        EXPECT_EQ(m->egg()->getLocalZOrder(), 30);
        EXPECT_EQ(m->settingPanel()->getLocalZOrder(), 25);
        ASSERT_EQ(m->cellCount(), c.cells);
        for (int i = 0; i < c.cells; ++i) {
            Sprite* slot = m->stepSlot(i);
            EXPECT_EQ(slot->getPosition(), m->pathPoints()[i]);
            EXPECT_EQ(slot->getRotation(), static_cast<float>(m->pathRotations()[i]));
            EXPECT_EQ(slot->getOpacity(), 0);
            EXPECT_EQ(slot->getLocalZOrder(), 1);
            EXPECT_EQ(TextureCache::instance().keyOf(slot->getTexture()), c.footprint);
            EXPECT_NEAR(slot->getBoundingBox().size.width, 48, 1e-3);
            EXPECT_NEAR(slot->getBoundingBox().size.height, 48, 1e-3);
            EXPECT_EQ(m->footprint(i)->getLocalZOrder(), 10);
            if (i > 0) {
                EXPECT_EQ(m->footprint(i)->getPosition(), Vec2(654654, 564564));
                EXPECT_EQ(m->footprint(i)->getOpacity(), 255);
            }
        }
        // The start print lies on the start cell; nothing else is printed.
        EXPECT_EQ(m->footprint(0)->getPosition(), m->pathPoints().front());
        EXPECT_EQ(m->footprint(0)->getOpacity(), 254);
        EXPECT_EQ(m->footprint(0)->getRotation(), 0);
        EXPECT_EQ(m->currentStep(), 2);
        EXPECT_EQ(m->lastStep(), 0);
        EXPECT_EQ(m->footprint(c.cells), nullptr);
    }
}

TEST_F(MazeGame, FootprintsFallOnlyOnAFreeCellBesideTheLastPrint) {
    struct Case {
        const char* what;
        std::vector<Vec2> finger;
        std::vector<Print> prints;
    } cases[] = {
        {"the finger stays in the start cell", {kD1, kD1 + Vec2(5, 5), kD1 + Vec2(-20, -20)}, {}},
        {"it jumps over a cell", {kD1, kD3, kD4}, {}},
        {"it moves onto a diagonal cell", {kD1, kC2}, {}},
        {"down the corridor and round the corner", {kD1, kD2, kD3, kD4, kC4},
         {{kD2, 0}, {kD3, 0}, {kD4, 0}, {kC4, 90}}},
        {"into the branch beside the second cell", {kD1, kD2, kC2}, {{kD2, 0}, {kC2, 90}}},
        {"back onto the start print, which is never printed again", {kD1, kD2, kD1, kD1 + Vec2(0, 10)},
         {{kD2, 0}}},
        {"between two cells", {kD1, kD1 + Vec2(0, -25)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Maze_View* m = open(1);
        const size_t before = particles();
        trace(c.finger);
        EXPECT_EQ(trail(m), c.prints);
        EXPECT_EQ(m->currentStep(), static_cast<int>(c.prints.size()) + 2);
        EXPECT_EQ(particles() - before, c.prints.size());
        for (size_t k = c.prints.size() + 1; k < 81; ++k)
            EXPECT_EQ(m->footprint(static_cast<int>(k))->getOpacity(), 255) << "footprint " << k;
    }
}

TEST_F(MazeGame, TouchingAnEarlierPrintWipesItAndEverythingAfterIt) {
    Maze_View* m = open(1);
    game.touchDown(kD1);
    // One move a print; the step sound on the prints that leave currentStep even.
    struct Move {
        Vec2 to;
        int currentStep;
        int footSteps;
    } moves[] = {{kD2, 3, 0}, {kD3, 4, 1}, {kD4, 5, 1}, {kC4, 6, 2}};
    for (const Move& mv : moves) {
        game.touchMove(mv.to);
        EXPECT_EQ(m->currentStep(), mv.currentStep);
        EXPECT_EQ(effects("FootStep.mp3"), mv.footSteps);
    }
    // The finger resting on the last print: wiped and printed again in place
    // at every move, with no particle and no sound.
    const size_t dust = particles();
    for (int i = 0; i < 10; ++i) game.touchMove(kC4 + Vec2(static_cast<float>(i % 3), 0));
    EXPECT_EQ(trail(m), (std::vector<Print>{{kD2, 0}, {kD3, 0}, {kD4, 0}, {kC4, 90}}));
    EXPECT_EQ(m->lastStep(), 6);
    EXPECT_EQ(particles(), dust);
    EXPECT_EQ(effects("FootStep.mp3"), 2);

    // Back onto print 2 (D3): prints 2 to 4 are wiped, and D3 is printed at
    // once again as footprint 2, with its particle and its step sound.
    game.touchMove(kD3);
    EXPECT_EQ(trail(m), (std::vector<Print>{{kD2, 0}, {kD3, 0}}));
    EXPECT_EQ(m->currentStep(), 4);
    for (int k = 3; k <= 4; ++k) {
        EXPECT_EQ(m->footprint(k)->getPosition(), Vec2(5564564, 654564)) << k;
        EXPECT_EQ(m->footprint(k)->getOpacity(), 255) << k;
    }
    EXPECT_EQ(particles(), dust + 1);
    EXPECT_EQ(effects("FootStep.mp3"), 3);
    // The trail goes on from print 2 with footprint 3.
    game.touchMove(kD4);
    game.touchUp(kD4);
    EXPECT_EQ(trail(m), (std::vector<Print>{{kD2, 0}, {kD3, 0}, {kD4, 0}}));
    EXPECT_EQ(m->footprint(3)->getPosition(), kD4);
}

TEST_F(MazeGame, EveryMazeFollowedAlongItsRouteIsWonOnItsGoal) {
    struct Case {
        int maze;
        int route;  // cells from the start to the goal
        Vec2 goal;
    } cases[] = {
        {1, 60, {909.5f, 90}}, {2, 48, {835.3f, 90}},   {3, 48, {783.3f, 80}},
        {4, 37, {138.1f, 110}}, {5, 54, {882, 128}}, {6, 29, {861.4f, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maze);
        game.audio().clear();
        const int doneLines = game.log().count("View..Done...");
        Maze_View* m = open(c.maze);
        const std::vector<int> cells = maze_fx::route(c.maze);
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.route));
        maze_fx::play(game, maze_fx::routeDrags(c.maze));
        ASSERT_TRUE(m->isMazeDone());
        EXPECT_EQ(m->currentStep(), c.route + 1);
        std::vector<Print> expected;
        for (size_t k = 1; k < cells.size(); ++k)
            expected.push_back({m->pathPoints()[cells[k]], static_cast<float>(m->pathRotations()[cells[k]])});
        EXPECT_EQ(trail(m), expected);
        EXPECT_EQ(m->footprint(c.route - 1)->getPosition(), c.goal);
        std::vector<int32_t> walk;
        for (int k = 1; k <= c.route; ++k) walk.push_back(k);
        EXPECT_EQ(m->walkPath(), walk);
        EXPECT_EQ(effects("Complete.mp3"), 1);
        EXPECT_EQ(game.log().count("View..Done..."), doneLines + 1);
        EXPECT_TRUE(game.log().contains("Totoal Foot Print " + std::to_string(c.route)));
        // Once won, the finger neither prints nor wipes.
        trace({c.goal, m->pathPoints()[cells[1]], m->pathPoints()[cells[2]]});
        EXPECT_EQ(trail(m), expected);
    }
}

TEST_F(MazeGame, TheEggBouncesAndTheDinosaurHopsAlongTheTrailOnExactFrames) {
    Random::seed(7);
    Maze_View* m = open(6);
    const Vec2 egg = m->egg()->getPosition();
    const uint64_t won = winByHand(m, 6);
    ASSERT_TRUE(m->isMazeDone());
    ASSERT_EQ(m->walkPath().size(), 29u);  // 28 prints after the start print
    EXPECT_EQ(m->dino()->getLocalZOrder(), 30);
    // Frame by frame from the winning print: the egg shrinks to 0.8 in 0.2 s
    // and grows back in 0.2 s, jumping 25 high over 0.3 s; the dinosaur
    // shrinks to 0.8 in 0.1 s and hops every 0.1 s (6 frames) from the start
    // print to the print before the goal: 28 hops, the last at 2.8 s.
    std::vector<uint64_t> hops;
    float highest = egg.y;
    Vec2 at = m->dino()->getPosition();
    uint64_t done = 0;
    while (game.frames() < won + 400 && done == 0) {
        game.step();
        const uint64_t f = game.frames() - won;
        if (f == 6) {
            EXPECT_FLOAT_EQ(m->dino()->getScale(), 0.8f);
        }
        if (f == 12) {
            EXPECT_FLOAT_EQ(m->egg()->getScale(), 0.8f);
        }
        if (f == 24) {
            EXPECT_FLOAT_EQ(m->egg()->getScale(), 1.0f);
            EXPECT_EQ(m->egg()->getNumberOfRunningActions(), 0u);
        }
        highest = std::max(highest, m->egg()->getPositionY());
        if (m->dino()->getPosition() != at) {
            at = m->dino()->getPosition();
            hops.push_back(f);
            const int k = static_cast<int>(hops.size());  // hop k lands on print k - 1
            EXPECT_EQ(at, m->footprint(k - 1)->getPosition()) << "hop " << k;
        }
        if (TryCount == 1) done = f;
    }
    std::vector<uint64_t> every6;
    for (uint64_t k = 1; k <= 28; ++k) every6.push_back(6 * k);
    EXPECT_EQ(hops, every6);
    EXPECT_NEAR(highest, egg.y + 25, 0.5);
    EXPECT_EQ(m->egg()->getPosition(), egg);
    EXPECT_EQ(m->dino()->getRotation(), 0);
    EXPECT_EQ(m->dino()->getPosition(), m->footprint(27)->getPosition());  // the print before the goal
    // ViewDone a second after the last hop.
    EXPECT_EQ(done, 168u + 60u);
}

TEST_F(MazeGame, TheRoundCounterOpensTheNextMazeOrLightsTheLevelDoneButton) {
    struct Case {
        int maze, tries;
        int imageAfter, triesAfter;
        bool overlay;
    } cases[] = {
        {6, 0, 1, 1, false},  // 6 wraps to 1
        {3, 0, 4, 1, false},
        {2, 1, 3, 2, true},
        {6, 1, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maze) + "/" + std::to_string(c.tries));
        game.audio().clear();
        Maze_View* m = open(c.maze, 0, c.tries);
        m->ViewDone();
        EXPECT_EQ(ImageNo, c.imageAfter);
        EXPECT_EQ(TryCount, c.triesAfter);
        auto* done = m->settingPanel()->levelDoneItem;
        if (c.overlay) {
            EXPECT_FALSE(Director::getInstance()->isInTransition());
            EXPECT_TRUE(done->isEnabled());
            EXPECT_GT(done->getNumberOfRunningActions(), 0u);
            EXPECT_EQ(effects("Complete.mp3"), 1);
            game.advance(2.0);
            EXPECT_EQ(game.find<Maze_View>(), m);  // the scene stays
        } else {
            EXPECT_FALSE(done->isEnabled());
            game.step();
            EXPECT_TRUE(Director::getInstance()->isInTransition());  // 0.5 s through white
            game.advance(0.5);
            Maze_View* next = game.find<Maze_View>();
            ASSERT_NE(next, nullptr);
            EXPECT_NE(next, m);
            EXPECT_EQ(next->mazeNumber(), c.imageAfter);
        }
    }
}

TEST_F(MazeGame, AVisitIsTwoMazesThenTheLevelDoneButtonOnce) {
    Maze_View* first = open(6);
    maze_fx::play(game, maze_fx::routeDrags(6));
    game.advance(2.8 + 1.0 + 0.6);  // the walk, the second, the fade
    Maze_View* second = game.find<Maze_View>();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->mazeNumber(), 1);
    maze_fx::play(game, maze_fx::routeDrags(1));
    ASSERT_TRUE(second->isMazeDone());
    game.advance(5.9 + 1.0 + 1.0);  // 59 hops, the second, and more
    EXPECT_EQ(TryCount, 2);
    EXPECT_EQ(ImageNo, 2);
    EXPECT_EQ(game.find<Maze_View>(), second);
    EXPECT_TRUE(second->settingPanel()->levelDoneItem->isEnabled());
    EXPECT_EQ(effects("Complete.mp3"), 3);  // two wins and the lit button
    EXPECT_EQ(std::count(game.sceneHistory().begin(), game.sceneHistory().end(), "Maze_View"), 2);
}

TEST_F(MazeGame, TheHintCardShowsOnlyWhenAskedAndSlidesAwayOnItsTap) {
    const Vec2 centre{512, 384};
    struct Case {
        uint8_t hint;
        bool shown;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hint));
        game.audio().clear();
        Maze_View* m = open(1, c.hint);
        EXPECT_EQ(HintSet, 0);
        Sprite* card = m->hintCard().sprite();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getPosition(), centre);
        EXPECT_EQ(card->getLocalZOrder(), 10);
        EXPECT_EQ(card->isVisible(), c.shown);
        EXPECT_EQ(card->getOpacity(), c.shown ? 255 : 0);
        // Beside the card the finger draws at once.
        trace({kD1, kD2});
        EXPECT_EQ(m->currentStep(), 3);

        game.tap(centre);
        EXPECT_EQ(effects("Enter_maze.mp3"), c.shown ? 1 : 0);
        EXPECT_EQ(effects("Tap.mp3"), c.shown ? 1 : 0);
        if (!c.shown) continue;
        EXPECT_EQ(card->getOpacity(), 254);
        // While the card slides away no touch is taken.
        trace({kD2, kD3});
        EXPECT_EQ(m->currentStep(), 3);
        game.advance(0.32);
        EXPECT_EQ(card->getPosition(), Vec2(512, -1300));
        trace({kD2, kD3});
        EXPECT_EQ(m->currentStep(), 4);
        game.tap(centre);
        EXPECT_EQ(effects("Tap.mp3"), 1);
    }
}

TEST_F(MazeGame, TheBackKeyLeavesThroughTheLoadingScreenInEveryState) {
    struct Case {
        const char* state;
        uint8_t hint;
        bool won;
    } cases[] = {{"drawing", 0, false}, {"with the hint card up", 1, false}, {"during the walk", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Maze_View* m = open(6, c.hint);
        if (c.won) {
            maze_fx::play(game, maze_fx::routeDrags(6));
            game.advance(1.0);
            ASSERT_TRUE(m->isMazeDone());
        } else {
            trace({m->pathPoints()[0], m->pathPoints()[1]});
        }
        game.audio().clear();
        game.tracks().clear();
        game.back();
        EXPECT_EQ(game.audio().count(AudioEvent::Kind::EffectsStopAll), 1);
        EXPECT_EQ(effects("Tap.mp3"), 1);
        EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksStopAll), 1);
        game.advance(0.25);
        EXPECT_EQ(game.sceneName(), "Loading_Screen");
        EXPECT_EQ(TryCount, 0);  // the walk never finished its round
    }
}

TEST_F(MazeGame, ACancelledTouchEndsLikeAReleaseAndTheTrailStays) {
    Maze_View* m = open(1);
    game.touchDown(kD1);
    game.touchMove(kD2);
    game.touchMove(kD3);
    game.toBackground();  // the app goes away with the finger on the maze
    game.toForeground();
    game.advance(0.5);
    EXPECT_EQ(m->touchPoint(), kD3);
    EXPECT_EQ(trail(m), (std::vector<Print>{{kD2, 0}, {kD3, 0}}));
    // The next touch goes on from the last print.
    trace({kD3, kD4, kC4});
    EXPECT_EQ(trail(m), (std::vector<Print>{{kD2, 0}, {kD3, 0}, {kD4, 0}, {kC4, 90}}));
}

TEST_F(MazeGame, NoIndexLeavesThePathWhateverTheFingerDoes) {
    // The finger runs round the window's edges and past them, and across the
    // whole maze row after row; then the maze is won along its route and the
    // finger runs round the edges again. After every move the trail is a run
    // of printed footprints from footprint 0, every other footprint is free,
    // and the walk names footprints 1 to N only. (The round counter is at 1,
    // so the won maze stays on screen with its overlay.)
    std::vector<Vec2> border;
    for (float x = -40; x <= 1064; x += 48) border.push_back({x, -40});
    for (float y = -40; y <= 808; y += 48) border.push_back({1064, y});
    for (float x = 1064; x >= -40; x -= 48) border.push_back({x, 808});
    for (float y = 808; y >= -40; y -= 48) border.push_back({-40, y});
    // And onto the far places where the free and the wiped footprints wait.
    border.push_back(Maze_View::kParked);
    border.push_back(Maze_View::kWiped);
    std::vector<std::vector<Vec2>> strokes{border};
    for (float y = 700; y >= 60; y -= 160) {
        std::vector<Vec2> row;
        for (float x = -40; x <= 1064; x += 20) row.push_back({x, y});
        strokes.push_back(row);
    }
    for (int maze = 1; maze <= 6; ++maze) {
        SCOPED_TRACE(maze);
        Maze_View* m = open(maze, 0, 1);
        const int n = m->cellCount();
        auto consistent = [&] {
            const int last = m->currentStep() - 2;
            if (last < 0 || last > n - 1) return false;
            for (int k = 0; k < n; ++k)
                if ((m->footprint(k)->getOpacity() == 254) != (k <= last)) return false;
            for (int32_t w : m->walkPath())
                if (w < 1 || w > n) return false;
            return true;
        };
        auto sweep = [&](const std::vector<Vec2>& points) {
            game.touchDown(points.front());
            for (const Vec2& p : points) {
                game.touchMove(p);
                ASSERT_TRUE(consistent()) << "at (" << p.x << ", " << p.y << ")";
            }
            game.touchUp(points.back());
        };
        for (const auto& stroke : strokes) sweep(stroke);
        maze_fx::play(game, maze_fx::routeDrags(maze));
        ASSERT_TRUE(m->isMazeDone());
        ASSERT_TRUE(consistent());
        sweep(border);
        sweep(strokes[1]);
        ASSERT_EQ(game.find<Maze_View>(), m);
    }
}

TEST_F(MazeGame, AMazeNumberOutsideOneToSixShowsMazeOne) {
    for (int number : {0, 7, -3}) {
        SCOPED_TRACE(number);
        Maze_View* m = open(number);
        EXPECT_EQ(m->mazeNumber(), 1);
        EXPECT_EQ(m->cellCount(), 81);
        EXPECT_EQ(m->footprint(0)->getPosition(), kD1);
        EXPECT_TRUE(game.log().contains("Maze_View: ImageNo " + std::to_string(number) + " names no maze"));
        m->ViewDone();
        EXPECT_EQ(ImageNo, number > 5 ? 1 : number + 1);
        game.advance(1.0);
    }
}

TEST_F(MazeGame, TheLineAndDistanceHelpersFollowTheirRules) {
    struct Line {
        Vec2 a, b;
        int n;
        std::vector<Vec2> points;
    } lines[] = {
        {{0, 0}, {10, 20}, 2, {{0, 0}, {5, 10}, {10, 20}}},
        {{10, 0}, {0, 10}, 2, {{10, 0}, {5, 5}, {0, 10}}},  // from a to b, leftwards
        {{0, 0}, {9, 3}, 1, {{0, 0}, {9, 3}}},
        {{3, 1}, {3, 9}, 5, {{3, 1}, {3, 9}}},  // one x: the two ends
    };
    for (const Line& l : lines) EXPECT_EQ(Maze_View::fillPoints(l.a, l.b, l.n), l.points);

    Maze_View* m = open(1);
    // Within 15 of a footprint a point is taken, at 15 exactly too.
    EXPECT_FALSE(m->isAnyImageOnPointAlready(kD1 + Vec2(15, 0)));
    EXPECT_TRUE(m->isAnyImageOnPointAlready(kD1 + Vec2(15.5f, 0)));
    EXPECT_TRUE(m->isAnyImageOnPointAlready(kD2));
    // From the start print, D2 lies 50 away and no cell nearer; D3 lies 100
    // away and D2 is nearer.
    EXPECT_FALSE(m->isAnyNearestSpaceAvailable(kD2));
    EXPECT_TRUE(m->isAnyNearestSpaceAvailable(kD3));
    EXPECT_TRUE(game.log().contains("currentDistance 100.000000"));
}

TEST_F(MazeGame, AWonMazeLeavesTheSameStateOnTheSameSeed) {
    // Maze 3 with its card: the card tapped away, the route followed, the
    // walk under way; the scene and what it played, on seed 20.
    Random::seed(20);
    Maze_View* m = open(3, 1);
    game.tap(512, 384);
    game.advance(0.5);
    maze_fx::play(game, maze_fx::routeDrags(3));
    game.advance(3.0);
    ASSERT_TRUE(m->isMazeDone());
    const uint64_t state = sceneStateHash(m);
    const uint64_t sounds = audioLogHash(game.audio());
    EXPECT_EQ(state, 575375114013748592u) << describeSceneState(m);
    EXPECT_EQ(sounds, 14829938962148875440u);
}

} // namespace
