#pragma once
// The care scene of egg 2: the hatchling hangs in a net under a tree, tied
// with three ropes, closed with a chain and covered with dust. Four tools
// from the panel, unlocked one after another, free it: the blower blows the
// dust away, the scissors cut the net at four points in turn, the chain
// cutter cuts the chain and the pliers the three ropes. Each finished tool
// plays the completion burst; after the fourth the dinosaur flies off the top
// of the screen and the scene's own level-done button pulses in the top-right
// corner (the overlay's is hidden then). Tapping it asks the host for a
// full-screen ad and fades to tree jumping with its how-to card. The back key
// leaves through the loading screen.
//
// While the background runs an action (the cutting voices, the pliers' pause,
// the flight's voices) a new touch is not claimed: nothing of it, its moves
// and its release included, reaches the scene.
#include <cstdint>

#include "RescueTables.h"
#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/Probe.h"

namespace platform {
class ParticleSystem;
}
namespace platform::skeleton {
class SkeletonAnimation;
}

class Rescue_View : public GameLayer {
public:
    Rescue_View() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    ~Rescue_View() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // The trapped dinosaur's idles, queued behind what plays.
    void Idle();
    // The flying dinosaur's shadow off.
    void Hide_Shadow();
    // One tool finished; after the fourth, the flight.
    void Complete();
    // The scene's own level-done button shows; the overlay's hides.
    void GotoNext();
    // The end of a cut: 10 the chain, 1 to 3 rope n.
    void Hide_Chain(int n);

    // --- what the scene shows (tests) ---------------------------------------
    int activeTool() const { return activeTool_; }
    int cutIndex() const { return cutIndex_; }
    int ropesCut() const { return ropesCut_; }
    int toolsFinished() const { return toolsFinished_; }
    unsigned blowerSoundId() const { return blowerSoundId_; }
    platform::Sprite* background() const { return background_; }
    // n = 1 to 4.
    platform::Sprite* thumbnail(int n) const { return n >= 1 && n <= 4 ? thumbs_[n - 1] : nullptr; }
    platform::Sprite* tool(int n) const { return n >= 1 && n <= 4 ? tools_[n - 1] : nullptr; }
    // k = 1 to 4.
    platform::ParticleSystem* cutHint(int k) const { return k >= 1 && k <= 4 ? cutHints_[k - 1] : nullptr; }
    platform::ParticleSystem* chainHint() const { return chainHint_; }
    platform::ParticleSystem* ropeHint() const { return ropeHint_; }
    // n = 1 to 3.
    platform::Sprite* rope(int n) const { return n >= 1 && n <= 3 ? ropes_[n - 1] : nullptr; }
    // k = 1 to 4 the front pieces, 5 and 6 the back pieces.
    platform::Sprite* netPiece(int k) const { return k >= 1 && k <= 6 ? net_[k - 1] : nullptr; }
    platform::Sprite* dust() const { return dust_; }
    platform::Sprite* hand() const { return hand_; }
    platform::Sprite* toolPanel() const { return panelPicture_; }
    platform::Sprite* levelDoneButton() const { return levelDone_; }
    platform::skeleton::SkeletonAnimation* trapped() const { return trapped_; }
    platform::skeleton::SkeletonAnimation* flyer() const { return flyer_; }
    platform::Sprite* probe() const { return probe_.sprite(); }

protected:
    bool setUpScene() override;

private:
    void buildClouds();
    void pick(int n);
    void blow();
    void cut(int k);
    void cutChain();
    void cutRope(int n);
    // Back to its thumbnail, then off screen and shown again for the next pick.
    platform::FiniteTimeAction* toolHome(int n) const;
    // Thumbnail n usable: white, opacity 255 (after `delay`, then the pulse).
    void unlock(int n, double delay);
    void lockThumb(int n);
    void stopHand();
    void stopBlower();

    platform::Sprite* background_ = nullptr;
    BusyLock lock_;  // on the background
    platform::Sprite* net_[6] = {};
    platform::skeleton::SkeletonAnimation* trapped_ = nullptr;
    platform::skeleton::SkeletonAnimation* flyer_ = nullptr;
    platform::Sprite* dust_ = nullptr;
    platform::Sprite* panelPicture_ = nullptr;
    platform::Sprite* thumbs_[4] = {};
    platform::Sprite* tools_[4] = {};
    platform::ParticleSystem* cutHints_[4] = {};
    platform::ParticleSystem* chainHint_ = nullptr;
    platform::ParticleSystem* ropeHint_ = nullptr;
    platform::Sprite* ropes_[3] = {};
    platform::Sprite* hand_ = nullptr;
    Probe probe_;
    platform::Sprite* levelDone_ = nullptr;

    int activeTool_ = rescue::kNoTool;
    int cutIndex_ = 1;
    int ropesCut_ = 0;
    int toolsFinished_ = 0;
    unsigned blowerSoundId_ = 0;
    platform::Vec2 touchPoint_;
};
