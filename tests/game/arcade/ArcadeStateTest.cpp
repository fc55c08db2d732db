// The arcade scenes' states on a fixed seed: a change that draws random
// numbers in another order, builds a node in another place or starts an
// action a frame later shows as another fingerprint here.
#include <gtest/gtest.h>

#include "ArcadeSupport.h"
#include "arcade/Hole_Game_View.h"
#include "arcade/Tree_Jump.h"
#include "arcade/Water_Jump.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Random.h"
#include "fixtures/state_support.h"

using namespace platform;

namespace {

class ArcadeState : public arcadetest::ArcadeScene {
protected:
    // The running scene, the sounds and the tracks so far, and the random
    // source's next draw.
    void expectState(const std::string& checkpoint, uint64_t expected) {
        fixtures::expectState(game, checkpoint, expected, fixtures::Tracks::Include);
    }
};

// Ten seconds of pop-ups, a sweep of taps over the ten holes, a pause and Play.
TEST_F(ArcadeState, WhackADinosaur) {
    Random::seed(7);
    auto* view = open<Hole_Game_View>(&Hole_Game_View::createScene);
    for (int sweep = 0; sweep < 3; ++sweep) {
        game.advance(2.0);
        for (int k = 1; k <= 10; ++k) {
            game.tap(view->pad(k)->getPosition());
            game.step(5);
        }
    }
    tapOn(view->pauseButton());
    game.advance(1.0);
    tapOn(view->playButton());
    game.advance(2.0);
    expectState("whack-10s", 0xda7b82a3f60d8a0eull);
}

// Hops of one and two leaves, falls included, for ten seconds.
TEST_F(ArcadeState, LeafJumping) {
    Random::seed(7);
    auto* view = open<Water_Jump>(&Water_Jump::createScene);
    for (int hop = 0; hop < 8; ++hop) {
        tapOn(hop % 2 == 0 ? view->oneLeafButton() : view->twoLeafButton());
        game.advance(1.2);
    }
    expectState("leaf-jump-10s", 0xf46b2372da240285ull);
}

// Jumps to the right and the left, a fall included, for ten seconds.
TEST_F(ArcadeState, TreeJumping) {
    Random::seed(7);
    open<Tree_Jump>(&Tree_Jump::createScene);
    for (int jump = 0; jump < 12; ++jump) {
        game.tap(jump % 3 == 2 ? Vec2(100, 300) : Vec2(900, 300));
        game.advance(0.8);
    }
    expectState("tree-jump-10s", 0x349b1b19ea29bc36ull);
}

}  // namespace
