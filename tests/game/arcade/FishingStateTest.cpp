// The fishing game on a fixed seed leaves the same state after the same
// frames: the nodes, their looks and actions, the skeletons' queues, the
// sounds and the random source's position. A change that draws in another
// order, adds a node elsewhere or starts something a frame later fails here.
//
// With DINO_STATE_DUMP=<folder> each checkpoint also writes its state as
// text (<folder>/<checkpoint>.txt), to see what differs.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "arcade/Fishing_View.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"

using namespace platform;

namespace {

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
    return buf;
}

TEST(FishingState, TheDemoFishAndTwentySecondsOfTheRoundOnAFixedSeed) {
    Harness game;
    game.runScene(Fishing_View::createScene());
    game.step();
    auto check = [&](const std::string& checkpoint, uint64_t expected, bool last = false) {
        uint64_t h = sceneStateHash(game.scene());
        h = fnv1a(&h, sizeof h, audioLogHash(game.audio()));
        if (last) {
            uint32_t draw = Random::next();
            h = fnv1a(&draw, sizeof draw, h);
        }
        if (const char* dir = std::getenv("DINO_STATE_DUMP"))
            std::ofstream(std::string(dir) + "/" + checkpoint + ".txt") << describeSceneState(game.scene());
        EXPECT_EQ(hex(h), hex(expected)) << checkpoint;
    };
    game.advance(1.5);
    check("fishing-demo-fish", 0xc882f41be1f2fbf6);
    game.tap(543, 420);
    game.advance(3.0);
    check("fishing-round-starts", 0xbabe4b0cfd9a0474);
    // A tap every half second across the river, whatever it meets.
    for (int i = 0; i < 40; ++i) {
        game.tap(400 + 10.0f * static_cast<float>(i % 30), 380);
        game.advance(0.5);
    }
    check("fishing-twenty-seconds", 0x5d671ef69555b934, true);
}

} // namespace
