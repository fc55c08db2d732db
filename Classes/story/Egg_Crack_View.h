#pragma once
// The egg hatching hub: one of the six eggs (ImageNo) wobbles in its nest
// while a hint hand points at it. Five taps crack it further, the sixth makes
// it glow and burst; the baby dinosaur jumps out, laughs, and the scene hands
// it over to that egg's care scene. The overlay panel is embedded but never
// opened; the back key leaves through the loading screen.
#include <cstdint>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/SlotList.h"

namespace platform {
class Layer;
}
namespace platform::skeleton {
class SkeletonAnimation;
}

class Egg_Crack_View : public GameLayer {
public:
    // The back key leaves through the loading screen.
    Egg_Crack_View() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    ~Egg_Crack_View() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // One crack, at the end of the egg's tap animation (taps 1 to 5).
    void SetEgg();
    // The burst, at the end of the zoom after the sixth tap.
    void SetBlast();
    // The landed hatchling greets and laughs.
    void SetOrder();
    // Off to the egg's care scene.
    void GotoPlay();

    // --- what the scene shows (tests) ---------------------------------------
    // The egg being hatched (1 to 6), or 0 when ImageNo named no egg.
    int eggNumber() const { return egg_; }
    platform::Layer* root() const { return root_; }
    platform::Sprite* background() const { return background_; }
    platform::Sprite* sky() const { return sky_; }
    // k = 0 to 2, in the order made.
    platform::Sprite* cloud(int k) const { return (k >= 0 && k < 3) ? clouds_[k] : nullptr; }
    platform::Sprite* eggSprite() const { return eggSprite_; }
    platform::Sprite* backShell() const { return backShell_; }
    // k = 1 to 3.
    platform::Sprite* piece(int k) const { return (k >= 1 && k <= 3) ? pieces_[k - 1] : nullptr; }
    platform::Sprite* nest() const { return nest_; }
    platform::Sprite* frontNest() const { return frontNest_; }
    platform::Sprite* stoneBack() const { return stoneBack_; }
    platform::skeleton::SkeletonAnimation* water() const { return water_; }
    platform::skeleton::SkeletonAnimation* hatchling() const { return hatchling_; }
    platform::Sprite* hand() const { return hand_; }
    const platform::Vec2& touchPoint() const { return touchPoint_; }

    // The care scene's extra slots (wearables, injuries, dirt, shadows) that
    // the hatchling of `egg` must not show, in the order they are switched off.
    static SlotList hiddenSlots(int egg);

protected:
    bool setUpScene() override;

private:
    void buildScenery();
    void makeHatchling();
    void startHandPulse(double delay);
    void crackTap(int c);
    void sixthTap();
    // Where the child goes when there is no care scene to go to.
    void leaveToLoadingScreen(double fade);

    int egg_ = 0;
    platform::Layer* root_ = nullptr;
    platform::Sprite* background_ = nullptr;  // opacity 254 once the egg bursts
    BusyLock lock_;                           // on the background
    platform::Sprite* sky_ = nullptr;
    platform::Sprite* clouds_[3] = {};
    platform::Sprite* eggSprite_ = nullptr;  // its tag counts the cracks
    platform::Sprite* backShell_ = nullptr;
    platform::Sprite* pieces_[3] = {};
    platform::skeleton::SkeletonAnimation* hatchling_ = nullptr;
    platform::Sprite* nest_ = nullptr;
    platform::Sprite* frontNest_ = nullptr;
    platform::Sprite* stoneBack_ = nullptr;
    platform::skeleton::SkeletonAnimation* water_ = nullptr;
    platform::Sprite* hand_ = nullptr;
    platform::Vec2 touchPoint_;
};
