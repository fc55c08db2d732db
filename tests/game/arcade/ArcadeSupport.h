#pragma once
// What the arcade tests share: a game scene running on the harness, a random
// source the test turns like a knob, and the taps a child makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "arcade/ArcadeShell.h"
#include "fixtures/skeleton_fixtures.h"
#include "fixtures/treejump_support.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Label.h"

namespace arcadetest {

// Every draw of the random source gives `value` until the knob is turned
// again; the scene's choices follow it (an even draw is no coin, no gap ...).
struct Knob {
    explicit Knob(uint32_t v = 0) : value(v) {
        platform::Random::setSource([this] { return value; });
    }
    ~Knob() { platform::Random::setSource({}); }
    Knob(const Knob&) = delete;
    Knob& operator=(const Knob&) = delete;
    uint32_t value;
};

// Frames a t-second wait takes on the fixed clock.
inline int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-6)); }

// Where a node lies on screen: the middle of its box, in world space.
inline platform::Vec2 centre(const platform::Node* n) {
    platform::Rect r = n->getBoundingBox();
    const platform::Node* parent = n->getParent();
    platform::Vec2 mid(r.getMidX(), r.getMidY());
    return parent ? parent->convertToWorldSpace(mid) : mid;
}

inline std::string text(const platform::Label* label) { return label ? label->getString() : "<no label>"; }

// The skeletons the arcade scenes load, as resource files with the
// animations their code names. Call after the Harness exists (a new harness
// starts without them).
inline void installSkeletons() {
    auto install = [](const std::string& base, std::initializer_list<const char*> animations) {
        fixtures::SkeletonFixture f;
        f.slot("Body");
        for (const char* a : animations) f.animation(a, 1.0);
        f.installFiles(base);
    };
    for (int n = 1; n <= 6; ++n) install("Dino_" + std::to_string(n), {"Idle", "Tap"});
    install("Water_Jumping_View", {"Idle", "Jump_1", "Jump_2"});
    install("Trampoline", {"Idle", "Tap_2"});
    install("Trampoline_Dino", {"Idle", "Idle_EB", "Fly", "Fly_2"});
}

class ArcadeScene : public ::testing::Test {
protected:
    void SetUp() override {
        installSkeletons();
        fixtures::treejump::declareBranches();
        LevelScreenNo = 2;  // as after the title's Play: the loading screen leads to the list
    }

    // A fresh scene of the game (HintSet as given), running; its layer of class T.
    template <typename T>
    T* open(platform::Scene* (*make)(), uint8_t hint = 0) {
        HintSet = hint;
        game.runScene(make());
        game.step();
        return game.find<T>();
    }
    void tapOn(const platform::Node* n) { game.tap(centre(n)); }
    // Steps until `done` holds, at most `limit` seconds; whether it held.
    bool stepUntil(const std::function<bool()>& done, double limit) {
        for (int f = 0; f < framesFor(limit) && !done(); ++f) game.step();
        return done();
    }
    int played(const std::string& file) const { return game.audio().effectsPlayed(file); }

    platform::Harness game;
};

}  // namespace arcadetest
