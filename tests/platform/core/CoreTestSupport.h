/*
 * Gives tests a fixture that makes a director, steps its main loop by hand and destroys it
 * afterwards. Tests derive from it, start a scene with runScene() or the director itself, and call
 * step() to let frames pass.
 */
#pragma once
// A fresh director per test, stepped on the fixed 1/60 s clock.
#include <gtest/gtest.h>

#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace coretest {

constexpr double kDt = 1.0 / 60.0;

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::setEchoToStderr(false);
        director = platform::Director::getInstance();
    }
    // The director goes first and the pool is cleared after it, so that anything its teardown
    // leaves in the pool is released as well.
    void TearDown() override {
        platform::Director::destroyInstance();
        platform::AutoreleasePool::instance().clear();
        platform::Log::setEchoToStderr(true);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director->mainLoop(kDt);
    }
    platform::Scene* runScene(const std::string& name = "Main") {
        auto* s = platform::Scene::create();
        s->setSceneName(name);
        director->runWithScene(s);
        return s;
    }
    platform::Director* director = nullptr;
};

} // namespace coretest
