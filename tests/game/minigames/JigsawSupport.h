// What the jigsaw's two scene tests share: the game launched on the fixed
// clock, a scene opened on a chosen dinosaur, and the finger's helpers. The
// pictures are the bare game's 64-point placeholders unless a test declares
// its own.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/GameApplication.h"
#include "frame/SharedState.h"
#include "minigames/MachingPuzzel_View1.h"
#include "minigames/MachingPuzzel_View2.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace jigsawtest {

class Jigsaw : public ::testing::Test {
protected:
    void SetUp() override {
        GameApplication::start();
        ASSERT_TRUE(game.launch());
    }

    // The stones scene on the first seed from `seed` on whose draw is
    // `dino` (a bounded search: one seed in six draws each dinosaur).
    MachingPuzzel_View1* openStones(int dino, uint8_t hint = 0, uint32_t seed = 1) {
        HintSet = hint;
        for (uint32_t s = seed; s < seed + 200; ++s) {
            platform::Random::seed(s);
            platform::Director::getInstance()->replaceScene(MachingPuzzel_View1::createScene());
            game.step();
            if (Dino_No == dino) return game.find<MachingPuzzel_View1>();
        }
        ADD_FAILURE() << "no seed draws dinosaur " << dino;
        return nullptr;
    }
    MachingPuzzel_View2* openAssembly(int dino, int tries = 0) {
        Dino_No = dino;
        TryCount = tries;
        platform::Director::getInstance()->replaceScene(MachingPuzzel_View2::createScene());
        game.step();
        return game.find<MachingPuzzel_View2>();
    }

    // The finger down at the first point, one move a frame to each further
    // point, up at the last.
    void trace(const std::vector<platform::Vec2>& points) {
        game.touchDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) game.touchMove(points[i]);
        game.touchUp(points.back());
    }
    int effects(const std::string& file) const { return game.audio().effectsPlayed(file); }
    size_t particles() const { return game.findAll<platform::ParticleSystem>().size(); }
    // The animations queued on track 0, the playing one first (at most `most`).
    static std::vector<std::string> track0(platform::skeleton::SkeletonAnimation* s, size_t most = 400) {
        std::vector<std::string> out;
        for (auto* e = s->getCurrent(0); e && out.size() < most; e = e->getNext())
            out.push_back(e->getAnimation()->name());
        return out;
    }

    platform::Harness game;
};

} // namespace jigsawtest
