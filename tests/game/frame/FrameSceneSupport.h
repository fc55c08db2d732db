#pragma once
// A game launched to its title screen, with helpers for the roads of the frame.
#include <gtest/gtest.h>

#include "frame/GameApplication.h"
#include "frame/SharedState.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"

namespace frametest {

class LaunchedGame : public ::testing::Test {
protected:
    void SetUp() override {
        GameApplication::start();
        game.launch();
    }
    // Play, then the fade and the list's intro.
    void openList() {
        game.tap(552, 328);
        game.advance(4.0);
    }
    // The finger held at p while the app goes to the background and comes back.
    void holdThroughBackground(const platform::Vec2& p) {
        game.touchDown(p);
        game.toBackground();
        game.toForeground();
    }
    // Runs a scene holding a new T as the running scene (a game that embeds
    // the overlay, or the celebration).
    template <typename T>
    T* show(platform::Scene* scene) {
        platform::Director::getInstance()->replaceScene(scene);
        game.step();
        return game.find<T>();
    }
    platform::Harness game;
};

} // namespace frametest
