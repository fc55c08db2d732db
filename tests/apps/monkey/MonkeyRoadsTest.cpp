// The monkey on the game itself, started part-way along the typical road:
// the deep scenes are reached and hold for a short run.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/headless/HeadlessRunner.h"
#include "apps/monkey/ChildProcess.h"
#include "apps/monkey/Monkey.h"

using namespace monkey;

namespace {

namespace fs = std::filesystem;

std::string freshFolder() {
    std::string tmpl = (fs::temp_directory_path() / "dino-monkey-game-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

std::string eventLines(const RunResult& r) {
    std::string s;
    for (const Event& e : r.events) s += MonkeyScript::lines(e);
    return s;
}

TEST(MonkeyOnTheGame, FromTheCareStageOfTheTypicalRoadTheRunReachesCareAndHolds) {
    std::string tmpl = freshFolder();
    ASSERT_FALSE(tmpl.empty());
    MonkeyOptions options;
    options.out = tmpl;
    options.timeout = 600;
    std::vector<Start> starts;
    std::string message;
    ASSERT_TRUE(MonkeyStarts::all(options.roads, starts, message)) << message;
    auto care = std::find_if(starts.begin(), starts.end(), [](const Start& s) { return s.name == "typical-4"; });
    ASSERT_NE(care, starts.end());

    RunReport r = Monkey::runOne(options, *care, 3, 150);
    EXPECT_FALSE(r.result.failure) << r.result.failure->kind << ": " << r.result.failure->detail << " (" << r.reduced
                                   << ")";
    const auto& scenes = r.result.scenes;
    for (const char* name : {"MainScreen", "Level_Screen2", "Egg_Crack_View", "Care_View"})
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), name), scenes.end()) << name;
    EXPECT_GT(r.result.events.size(), 150u);

    // The run's script plays again with the headless runner, through the
    // same scenes to the same end.
    const std::string log = tmpl + "/runner.log";
    ChildStatus played = ChildProcess::run(
        [&] {
            std::ostringstream out, err;
            return headless::HeadlessRunner::main({"--script", r.script, "--log", log}, out, err);
        },
        600, tmpl + "/runner.err");
    EXPECT_TRUE(played.ok()) << played.describe();
    std::vector<std::string> firstSeen;
    std::string last;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (e["ev"] != "scene") continue;
        std::string name = e["name"];
        if (std::find(firstSeen.begin(), firstSeen.end(), name) == firstSeen.end()) firstSeen.push_back(name);
        last = name;
    }
    EXPECT_EQ(last, r.result.endScene);
    // The monkey names a scene when it is on screen between two events, so
    // one passed through within an event is only in the runner's log.
    auto seen = firstSeen.begin();
    for (const std::string& name : scenes) {
        seen = std::find(seen, firstSeen.end(), name);
        EXPECT_NE(seen, firstSeen.end()) << name << " is not in the runner's scenes in the monkey's order";
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

// The road played once for its stages: each stage's run goes on from where
// its stage ends as a run of its own would, and what one of them writes to
// the game's files never reaches the next (seed 1's title run stores the
// diamond, which seed 2's run, started from the same place, never did).
TEST(MonkeyOnTheGame, TheStagesOfARoadPlayedOnceRunAsEachWouldOnItsOwn) {
    std::string together = freshFolder(), alone = freshFolder();
    ASSERT_FALSE(together.empty());
    ASSERT_FALSE(alone.empty());
    MonkeyOptions options;
    options.timeout = 600;
    std::vector<Start> starts;
    std::string message;
    ASSERT_TRUE(MonkeyStarts::all(options.roads, starts, message)) << message;
    auto named = [&](const std::string& name) {
        auto it = std::find_if(starts.begin(), starts.end(), [&](const Start& s) { return s.name == name; });
        return it == starts.end() ? nullptr : &*it;
    };
    const Start* title = named("alphabet-1");
    const Start* care = named("typical-4");
    const Start* egg = named("typical-3");
    ASSERT_TRUE(title && care && egg);

    options.out = together;
    std::vector<RunReport> road = Monkey::runRoad(options, {{title, 1}, {title, 2}}, 110);
    ASSERT_EQ(road.size(), 2u);
    for (const RunReport& r : road)
        EXPECT_FALSE(r.result.failure) << r.name << ": " << r.result.failure->kind << ": " << r.result.failure->detail;

    road = Monkey::runRoad(options, {{egg, 3}, {care, 3}}, 60);
    ASSERT_EQ(road.size(), 2u);
    options.out = alone;
    RunReport own = Monkey::runOne(options, *care, 3, 60);
    EXPECT_FALSE(road[1].result.failure) << road[1].result.failure->detail;
    EXPECT_FALSE(own.result.failure) << own.result.failure->detail;
    EXPECT_EQ(road[1].result.events.size(), care->prefix.size() + 60);
    EXPECT_EQ(eventLines(road[1].result), eventLines(own.result));
    EXPECT_EQ(road[1].result.scenes, own.result.scenes);
    EXPECT_EQ(road[1].result.endScene, own.result.endScene);
    EXPECT_FALSE(road[1].result.endScene.empty());
    std::error_code ec;
    fs::remove_all(together, ec);
    fs::remove_all(alone, ec);
}

} // namespace
