#pragma once
// Shared by the action tests: a fresh director with one running scene and one
// node per test, stepped on the fixed 1/60 s clock, and a timed effect that
// logs when it is started, finished and stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace actiontest {

constexpr double kDt = 1.0 / 60.0;

// What the timed effects did, in order, as "name event @frame", frames
// counted from when the log was made.
struct EffectLog {
    uint64_t since = platform::Director::getInstance()->getTotalFrames();
    std::vector<std::string> events;
    int playing = 0;  // started and not yet stopped
    int plays = 0;    // starts in all
};

// A custom interval action shaped like the game's timed sound: it overrides
// start, stop, clone and reverse, and "plays" (counts) from start to stop. It
// also notes the final update(1) and remembers the last progress it was given.
class TimedEffect : public platform::ActionInterval {
public:
    static TimedEffect* create(EffectLog* log, const std::string& name, double seconds) {
        return platform::createWith<TimedEffect>(log, name, seconds);
    }
    bool init(EffectLog* log, const std::string& name, double seconds) {
        log_ = log;
        name_ = name;
        return initWithDuration(seconds);
    }
    void startWithTarget(platform::Node* target) override {
        ActionInterval::startWithTarget(target);
        id_ = static_cast<unsigned>(++log_->plays);
        ++log_->playing;
        note("start");
    }
    void stop() override {
        ActionInterval::stop();
        --log_->playing;
        note("stop");
    }
    void update(double t) override {
        lastProgress_ = t;
        if (t >= 1.0) note("end");
    }
    TimedEffect* clone() const override { return create(log_, name_, duration_); }
    TimedEffect* reverse() const override { return clone(); }

    unsigned getID() const { return id_; }
    double lastProgress() const { return lastProgress_; }

private:
    void note(const char* what) {
        log_->events.push_back(name_ + " " + what + " @" +
                               std::to_string(platform::Director::getInstance()->getTotalFrames() - log_->since));
    }
    EffectLog* log_ = nullptr;
    std::string name_;
    unsigned id_ = 0;
    double lastProgress_ = -1;
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::setEchoToStderr(false);
        director = platform::Director::getInstance();
        scene = platform::Scene::create();
        director->runWithScene(scene);
        node = platform::Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        platform::Director::destroyInstance();
        platform::AutoreleasePool::instance().clear();
        platform::Log::setEchoToStderr(true);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director->mainLoop(kDt);
    }
    // Frames stepped until the node has no running action (limit + 1 if never).
    int framesUntilIdle(platform::Node* n, int limit = 1000) {
        for (int f = 1; f <= limit; ++f) {
            step();
            if (n->getNumberOfRunningActions() == 0) return f;
        }
        return limit + 1;
    }

    platform::Director* director = nullptr;
    platform::Scene* scene = nullptr;
    platform::Node* node = nullptr;
    // Outlives the director, so effects still running at the end can log their stop.
    EffectLog effects;
};

} // namespace actiontest
