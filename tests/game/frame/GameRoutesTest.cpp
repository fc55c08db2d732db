#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/GameRoutes.h"
#include "frame/LevelComplete.h"
#include "frame/Level_Screen2.h"
#include "frame/SharedState.h"
#include "platform/harness/Harness.h"
#include "story/EggScenery.h"

namespace {

// A misspelt scene in a table is a failure here, not a "not available yet"
// line when a child taps the picture.
TEST(GameRoutes, EverySceneTheTablesNameIsARoute) {
    std::set<std::string> routes;
    for (const GameRoute& r : gameRoutes()) EXPECT_TRUE(routes.insert(r.name).second) << r.name << " twice";

    for (const Level_Screen2::Entry& e : Level_Screen2::kEntries)
        EXPECT_EQ(routes.count(e.scene), 1u) << "level list, tag " << e.tag << ": " << e.scene;
    for (const LevelComplete::Replay& r : LevelComplete::kReplays)
        EXPECT_EQ(routes.count(r.scene), 1u) << "replay of level " << r.level << ": " << r.scene;
    for (const eggs::Hatchling& h : eggs::kHatchlings)
        EXPECT_EQ(routes.count(h.careScene), 1u) << "egg hub hand-over: " << h.careScene;
}

// A built route's factory makes the scene of its own name, so a row cannot
// send a child to the wrong game.
TEST(GameRoutes, EachBuiltRouteMakesTheSceneItNames) {
    int built = 0;
    for (const GameRoute& r : gameRoutes()) {
        if (!r.create) continue;
        SCOPED_TRACE(r.name);
        platform::Harness game;
        ImageNo = 1;  // the egg hub needs an egg
        game.runScene(r.create());
        game.step();
        EXPECT_EQ(game.sceneName(), r.name);
        ++built;
    }
    EXPECT_GE(built, 3);  // the egg hub, the care scene, the list
}

} // namespace
