#pragma once
// The care scene of egg 1: the hatchling walks onto the meadow, and the child
// drags meat, vegetables, a ball and a feather out of the panel. Food dropped
// on the ground makes the dinosaur walk there and eat, the ball flies to where
// food was last put, the feather tickles. The diamond button pushes the
// diamond train over this scene. With the four care steps done and the train
// finished ("diamond" stored), the overlay's level-done button lights up once.
#include <cstdint>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/Probe.h"
#include "frame/StepFlags.h"

namespace platform {
class ParticleSystem;
}
namespace platform::skeleton {
class SkeletonAnimation;
}

class Care_View : public GameLayer {
public:
    // What is in the child's hand.
    enum Item { kNone = 0, kMeat = 1, kVegetables = 2, kBall = 3, kFeather = 4, kDiamondGame = 5 };

    // The back key leaves through the loading screen.
    Care_View() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    ~Care_View() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // The dinosaur's action with an item (meat, vegetables, ball, feather).
    void SetEat(int item);
    // The idle queue: 200 idles, every third one "Idle_EB".
    void Idle();
    // The end of the walk-in: the dinosaur comes in front of the right-hand tree.
    void SetDinosaur();
    // Opens the overlay once when the four steps are done and the train is finished.
    void Complete_Set();

    // --- what the scene shows (tests) ---------------------------------------
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::Sprite* background() const { return background_; }
    // k = 1 meat, 2 vegetables, 3 ball, 4 feather, 5 diamond game.
    platform::Sprite* thumbnail(int k) const { return (k >= 1 && k <= 5) ? thumbs_[k - 1] : nullptr; }
    // k = 1 to 4.
    platform::Sprite* dragCopy(int k) const { return (k >= 1 && k <= 4) ? copies_[k - 1] : nullptr; }
    platform::Sprite* mouthProbe() const { return mouthProbe_.sprite(); }
    platform::Sprite* fingerProbe() const { return fingerProbe_.sprite(); }
    platform::ParticleSystem* hintParticles() const { return hint_; }
    const platform::Vec2& foodSpot() const { return foodSpot_; }
    bool isFacingRight() const { return facingRight_ != 0; }
    int currentItem() const { return currentItem_; }
    // Step flags 1 to 4 (meat, vegetables, ball, feather).
    bool stepDone(int k) const { return steps_.isDone(k); }
    bool isOpened() const { return steps_.isOpened(); }

protected:
    bool setUpScene() override;

private:
    void dropFood(int item);
    void dropBall();
    void releaseFeather();
    void tickleMove();
    void scheduleIdle(double delay);
    void unscheduleIdle();
    // Where the mouth is for the dinosaur's place and facing.
    void placeMouthProbe();

    platform::Sprite* sky_ = nullptr;
    platform::Sprite* background_ = nullptr;
    BusyLock lock_;  // on the background
    platform::Sprite* frontTree_ = nullptr;
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    platform::Sprite* carePanel_ = nullptr;
    platform::Sprite* thumbs_[5] = {};
    platform::Sprite* copies_[4] = {};
    platform::ParticleSystem* hint_ = nullptr;
    Probe fingerProbe_;  // follows the feather at (−30, +20)
    Probe mouthProbe_;   // 245 in front of the dinosaur, at y 321.5

    int currentItem_ = kNone;
    uint8_t facingRight_ = 0;
    platform::Vec2 foodSpot_{572, 204.5f};
    unsigned tickleSoundId_ = 0;
    StepFlags steps_{4};  // meat, vegetables, ball, feather
    int debugCounter_ = 0;
    platform::Vec2 touchPoint_;
};
