#pragma once
// What the road tests share: a road's script read and parsed, and a game
// launched on the stand-in package (assets/standin) that plays it as the
// headless runner does, seeded by the road's leading seed, up to one of its
// pictures at a time. The road's own expectations are checked as it goes.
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

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline ::testing::AssertionResult parseScript(const std::string& text, const std::string& source,
                                              std::vector<headless::ScriptCommand>& commands) {
    headless::ScriptError error;
    if (!headless::HeadlessScript::parse(text, commands, error))
        return ::testing::AssertionFailure() << source << ":" << error.line << ": " << error.message;
    return ::testing::AssertionSuccess();
}

class RoadGame {
public:
    // `source` names the script in failures (the road's file).
    RoadGame(std::vector<headless::ScriptCommand> commands, const std::string& source)
        : commands_(std::move(commands)), player_(game, source) {
        platform::FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
        if (auto seed = headless::ScriptPlayer::launchSeed(commands_, next_)) platform::Random::seed(*seed);
        GameApplication::start();
        launched_ = game.launch();
    }

    // Plays the road up to and including its picture `shot` (the whole road
    // when it is empty); fails where an expectation does not hold.
    ::testing::AssertionResult playTo(const std::string& shot = "") {
        if (!launched_) return ::testing::AssertionFailure() << "the game did not launch";
        for (; next_ < commands_.size(); ++next_) {
            const headless::ScriptCommand& c = commands_[next_];
            if (!player_.play(c)) return ::testing::AssertionFailure() << player_.failure();
            if (!shot.empty() && c.kind == headless::ScriptCommand::Kind::Shot && c.file == shot) {
                ++next_;
                return ::testing::AssertionSuccess();
            }
        }
        if (!shot.empty()) return ::testing::AssertionFailure() << "the road has no picture " << shot;
        return ::testing::AssertionSuccess();
    }

    platform::Harness game;

private:
    std::vector<headless::ScriptCommand> commands_;
    size_t next_ = 0;
    headless::ScriptPlayer player_;
    bool launched_ = false;
};

} // namespace roadtest
