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

TEST(MonkeyOnTheGame, FromTheCareStageOfTheTypicalRoadTheRunReachesCareAndHolds) {
    std::string tmpl = (fs::temp_directory_path() / "dino-monkey-game-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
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

} // namespace
