#pragma once
// What every road test does: reads roads/NAME.road, launches the bare game
// with the stand-in package on the road's launch seed, and plays the road
// picture by picture through the headless runner's own player, so that the
// road means the same here as in dino_headless. The road's own expectations
// are checked as it goes; a test looks at what the child and the host saw at
// the road's pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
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
    // Reads the road and launches the game; a test asserts it first.
    ::testing::AssertionResult load(const std::string& name) {
        road_ = DINO_ROADS_DIR "/" + name + ".road";
        std::ifstream in(road_, std::ios::binary);
        if (!in) return ::testing::AssertionFailure() << "cannot read " << road_;
        std::ostringstream text;
        text << in.rdbuf();
        headless::ScriptError error;
        if (!headless::HeadlessScript::parse(text.str(), commands_, error))
            return ::testing::AssertionFailure() << road_ << ":" << error.line << ": " << error.message;
        platform::FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
        if (auto seed = headless::ScriptPlayer::launchSeed(commands_, next_)) platform::Random::seed(*seed);
        player_ = std::make_unique<headless::ScriptPlayer>(game, road_);
        GameApplication::start();
        if (!game.launch()) return ::testing::AssertionFailure() << "the game did not launch";
        return ::testing::AssertionSuccess();
    }

    // Plays the road up to and including its picture `shot` (the whole road
    // when it is empty); fails where an expectation does not hold.
    ::testing::AssertionResult playTo(const std::string& shot = "") {
        if (!player_) return ::testing::AssertionFailure() << "no road loaded";
        for (; next_ < commands_.size(); ++next_) {
            const headless::ScriptCommand& c = commands_[next_];
            if (!player_->play(c)) return ::testing::AssertionFailure() << player_->failure();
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
    std::string road_;
    std::vector<headless::ScriptCommand> commands_;
    size_t next_ = 0;
    std::unique_ptr<headless::ScriptPlayer> player_;
};

} // namespace roadtest
