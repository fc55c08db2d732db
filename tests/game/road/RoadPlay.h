#pragma once
// A road of roads/ played the way the headless runner plays it: the script
// read and parsed, the stand-in package on the search path, the road's
// launch seed, the game launched to its title. playTo() plays up to one of
// the road's pictures so a test can look at what the child sees there.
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

namespace roadtest {

class RoadPlay : public ::testing::Test {
protected:
    // `name` is the road's file in roads/ without ".road".
    explicit RoadPlay(const std::string& name) : road_(std::string(DINO_ROADS_DIR "/") + name + ".road") {}

    void SetUp() override {
        std::ifstream in(road_, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << road_;
        std::ostringstream text;
        text << in.rdbuf();
        headless::ScriptError error;
        ASSERT_TRUE(headless::HeadlessScript::parse(text.str(), commands, error))
            << road_ << ":" << error.line << ": " << error.message;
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

    std::string road_;
    platform::Harness game;
    std::vector<headless::ScriptCommand> commands;
    size_t next = 0;
    headless::ScriptPlayer player{game, road_};
};

} // namespace roadtest
