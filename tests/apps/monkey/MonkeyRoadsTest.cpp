// The monkey on the game itself, started part-way along the typical road:
// the deep scenes are reached and hold for a short run.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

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
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

} // namespace
