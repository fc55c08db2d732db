#pragma once
// A road of roads/ played end to end as the headless runner plays it, on the
// bare game with the stand-in package: the road's own seed, the game's
// launch, and playTo(shot) to stop at one of the road's pictures and look at
// what the child and the host saw there. The road's expectations are checked
// as it goes.
#include <gtest/gtest.h>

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

class RoadPlay : public ::testing::Test {
protected:
    explicit RoadPlay(const std::string& road) : path(DINO_ROADS_DIR "/" + road + ".road"), player{game, path} {}

    void SetUp() override {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << path;
        std::ostringstream text;
        text << in.rdbuf();
        headless::ScriptError error;
        ASSERT_TRUE(headless::HeadlessScript::parse(text.str(), commands, error))
            << path << ":" << error.line << ": " << error.message;
        resetSharedState();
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

    std::string path;
    platform::Harness game;
    std::vector<headless::ScriptCommand> commands;
    size_t next = 0;
    headless::ScriptPlayer player;
};
