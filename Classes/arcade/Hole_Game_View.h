#pragma once
// Whack-a-dinosaur: ten holes in three rows, out of which six small
// dinosaurs pop up one after another; the child taps them and a hammer swings
// onto the hole. A dinosaur hit scores 20; from a score of 20 on bombs pop up
// too and a bomb hit costs 20 (never below 0); now and then the clock pops
// up, and hitting it adds 5 seconds. The 90-second round, the HUD, the pause
// and end panels and the best score "Hole_Best" are the arcade shell's.
//
// Each dinosaur n (1 to 6) runs one chain of pop-ups (CharJump(n)): its
// dinosaur, or a bomb or the clock in its place, in a random free hole; the
// chain goes on when that hole frees. A hole's state is its pad's opacity
// (hole::State) and the pad's tag the chain that holds it. Every pop-up
// first stops what its node still runs, so the sinking of the last pop-up
// cannot hide the new one halfway; the hammer stands upright before every
// swing; a chain that finds no free hole skips its turn.
#include "ArcadeShell.h"
#include "HoleGameTables.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class Hole_Game_View : public ArcadeShell {
public:
    static constexpr platform::Vec2 kHammerHome{980, 460};

    Hole_Game_View() : ArcadeShell(kHoleRules, &Hole_Game_View::createScene) {}
    static platform::Scene* createScene();

    // One pop-up of chain n (1 to 6) in a random free hole; nothing once the
    // time is below 1, or when no hole is free.
    void CharJump(int n);

    // --- what the scene shows (tests) ---------------------------------------
    // k = 1 to 10.
    platform::Sprite* pad(int k) const { return k >= 1 && k <= 10 ? pads_[k - 1] : nullptr; }
    platform::Sprite* bomb(int k) const { return k >= 1 && k <= 10 ? bombs_[k - 1] : nullptr; }
    // n = 1 to 6.
    platform::skeleton::SkeletonAnimation* dinosaur(int n) const { return n >= 1 && n <= 6 ? dinos_[n - 1] : nullptr; }
    platform::Sprite* clock() const { return clock_; }
    platform::Sprite* hammer() const { return hammer_; }

protected:
    void buildPlay() override;
    void onHudReady() override;
    // The hits: every pad under the touch whose hole is hittable.
    void playTouch(const platform::Vec2& p) override;

private:
    void popUp(platform::Node* node, const hole::PopUp& kind, platform::Sprite* pad, int n);
    void hitDinosaur(platform::Sprite* pad);
    void hitBomb(int k);
    void hitClock(platform::Sprite* pad);
    // The pad cools down for `seconds`, then frees and its chain goes on.
    void coolDown(platform::Sprite* pad, double seconds);
    // The hammer onto the pad, `above` over its centre; its sound where asked.
    void swing(const platform::Sprite* pad, float above, bool sound);
    // "+20" / "-20" by the score frame.
    void floatPoints(const char* text, const platform::Color4B& colour, float dy, float move);

    platform::Sprite* pads_[10] = {};
    platform::Sprite* bombs_[10] = {};
    platform::skeleton::SkeletonAnimation* dinos_[6] = {};
    platform::Sprite* clock_ = nullptr;
    platform::Sprite* hammer_ = nullptr;
};
