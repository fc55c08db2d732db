// A road of roads/ played end to end on the bare game, as the headless runner
// plays it: every skeleton is the empty stand-in and every picture the
// placeholder but for the stand-in package (assets/standin). The road's own
// expectations are checked as it goes; a test looks at what the child and
// the host saw at the road's pictures.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/headless/HeadlessScript.h"
#include "apps/headless/ScriptPlayer.h"
#include "frame/GameApplication.h"
#include "frame/SharedState.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/harness/Harness.h"

namespace roadtest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The end of a game's road whose last scene lit the overlay's level-done
// button: the button, ten balloons, Done and the list again, with its
// pictures numbered from `shot`.
inline std::string celebrationTail(int shot) {
    char buf[512];
    std::snprintf(buf, sizeof buf, R"(
# The lit level-done button
tap 979 721
wait 0.6
expect scene LevelComplete

# Ten balloons, then Done
wait 9.5
shot %02d-celebration.png
expect no-looping-effect
tap 622 174
wait 2.5
expect scene Level_Screen2
expect no-looping-effect
shot %02d-level-list-again.png
)", shot, shot + 1);
    return buf;
}

class Road : public ::testing::Test {
protected:
    explicit Road(const std::string& name) : path_(DINO_ROADS_DIR "/" + name + ".road"), player{game, path_} {}

    void SetUp() override {
        std::ifstream in(path_, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << path_;
        std::ostringstream text;
        text << in.rdbuf();
        headless::ScriptError error;
        ASSERT_TRUE(headless::HeadlessScript::parse(text.str(), commands, error))
            << path_ << ":" << error.line << ": " << error.message;
        platform::FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
        if (auto seed = headless::ScriptPlayer::launchSeed(commands, next)) platform::Random::seed(*seed);
        GameApplication::start();
        ASSERT_TRUE(game.launch());
    }

    // Plays the road up to and including its picture `shot` (the whole road
    // when it is empty); fails where an expectation does not hold.
    ::testing::AssertionResult playTo(const std::string& shot = "") {
        using headless::ScriptCommand;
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

    std::string path_;
    platform::Harness game;
    std::vector<headless::ScriptCommand> commands;
    size_t next = 0;
    headless::ScriptPlayer player;
};

}  // namespace roadtest
