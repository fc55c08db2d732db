#pragma once
// A road test: the script roads/NAME.road on the bare game (every skeleton
// the empty stand-in, every picture the placeholder but for the stand-in
// package), played as the headless runner plays it, from its launch seed and
// the launch state the harness returns the process to.
// The road's own expectations are checked as it goes; a test stops at the
// road's pictures to look at what the child and the host saw.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/headless/HeadlessScript.h"
#include "apps/headless/ScriptPlayer.h"
#include "frame/GameApplication.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/harness/Harness.h"

class RoadFixture : public ::testing::Test {
protected:
    explicit RoadFixture(const std::string& road) : file_(DINO_ROADS_DIR "/" + road + ".road"), player{game, file_} {}

    void SetUp() override {
        std::ifstream in(file_, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << file_;
        std::ostringstream text;
        text << in.rdbuf();
        headless::ScriptError error;
        ASSERT_TRUE(headless::HeadlessScript::parse(text.str(), commands, error))
            << file_ << ":" << error.line << ": " << error.message;
        platform::FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
        if (auto seed = headless::ScriptPlayer::launchSeed(commands, next)) platform::Random::seed(*seed);
        GameApplication::start();
        ASSERT_TRUE(game.launch());
    }

    // Plays the road up to and including its picture `shot` (the whole road
    // when it is empty); fails where an expectation does not hold.
    ::testing::AssertionResult playTo(const std::string& shot = "") {
        for (; next < commands.size(); ++next) {
            const headless::ScriptCommand& c = commands[next];
            if (!player.play(c)) return ::testing::AssertionFailure() << player.failure();
            if (!shot.empty() && c.kind == headless::ScriptCommand::Kind::Shot && c.file == shot) {
                ++next;
                return ::testing::AssertionSuccess();
            }
        }
        if (!shot.empty()) return ::testing::AssertionFailure() << "the road has no picture " << shot;
        return ::testing::AssertionSuccess();
    }

    // Plays the road's next command of this kind and those before it.
    ::testing::AssertionResult playThroughNext(headless::ScriptCommand::Kind kind) {
        for (; next < commands.size(); ++next) {
            const headless::ScriptCommand& c = commands[next];
            if (!player.play(c)) return ::testing::AssertionFailure() << player.failure();
            if (c.kind == kind) {
                ++next;
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "the road has no such command left";
    }

    std::string file_;
    platform::Harness game;
    std::vector<headless::ScriptCommand> commands;
    size_t next = 0;
    headless::ScriptPlayer player;
};
