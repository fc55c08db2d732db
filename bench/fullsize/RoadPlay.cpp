/*
 * Plays one road script against the game inside this process. launch() reads and parses the road,
 * prepares the director, the random seed and the resource root, and starts the application.
 * playToEnd() then plays the commands through the same harness, so it may be called only after
 * launch() has succeeded.
 */
#include "bench/fullsize/RoadPlay.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "apps/headless/Roads.h"
#include "apps/headless/ScriptPlayer.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Renderer.h"
#include "platform/harness/Harness.h"
#include "platform/host/GameEntry.h"

namespace fullsize {

RoadPlay::RoadPlay(std::string road, std::string resources, bool draw)
    : road_(std::move(road)), resources_(std::move(resources)), draw_(draw) {}

RoadPlay::~RoadPlay() = default;

std::vector<std::string> RoadPlay::roads() {
    std::vector<std::string> names = headless::Roads::names();
    auto typical = std::find(names.begin(), names.end(), "typical");
    // Moves "typical" to the front and keeps the others in order: a, b, typical, c becomes
    // typical, a, b, c.
    if (typical != names.end()) std::rotate(names.begin(), typical, typical + 1);
    return names;
}

bool RoadPlay::launch(std::string& failure) {
    source_ = headless::Roads::find(road_);
    std::ifstream in(source_, std::ios::binary);
    if (source_.empty() || !in) {
        failure = "no road '" + road_ + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    headless::ScriptError error;
    if (!headless::HeadlessScript::parse(text.str(), commands_, error)) {
        failure = source_ + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    harness_ = std::make_unique<platform::Harness>();
    if (draw_) platform::Director::getInstance()->setRenderer(&platform::Renderer::instance());
    // Seed and resource root are set before the application launches, so its start-up code already
    // runs with them.
    platform::Random::seedForLaunch(headless::ScriptPlayer::launchSeed(commands_, next_));
    platform::FileUtils::instance().addResourceRoot(resources_);
    platform::Application* app = platform::createGameApplication();
    if (!app || !harness_->launch(*app)) {
        failure = road_ + ": the application did not launch";
        return false;
    }
    return true;
}

bool RoadPlay::playToEnd(std::string& failure) {
    headless::ScriptPlayer player(*harness_, source_);
    // The position is a member, so playing starts where launch() left it, and after a failure it
    // still points at the command that failed.
    for (; next_ < commands_.size(); ++next_) {
        if (!player.play(commands_[next_])) {
            failure = player.failure();
            return false;
        }
    }
    return true;
}

}  // namespace fullsize
