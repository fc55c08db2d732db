#pragma once
// Robot fishing, the third scene of the fish-and-robot story: the robot
// dinosaur stands in the pond and catches fish for the hungry dinosaur. Fish
// swim across (a new one every 2 s); a tapped fish is caught, shows in the
// robot's mouth for a moment and fills the bar by 5 percent. Grass and shells
// in the water are decoys that the robot grabs and spits back, filling
// nothing. Twenty fish fill the bar; then the Next button pulses and opens
// feeding the fish. The back key leaves at once.
//
// Items (decoys and fish) are children of the layer found by their tags,
// from 101 up in the order made. A fish that has been caught or has swum off
// the screen is removed, so the pond holds only the fish still in play
// however long the child stays; a tag whose item has gone is skipped.
#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "story/RoboFishTables.h"

namespace platform {
class ProgressTimer;
}
namespace platform::skeleton {
class SkeletonAnimation;
}

class Robo_Fish : public GameLayer {
public:
    // The back key leaves through the loading screen at once.
    Robo_Fish() : GameLayer(BackExit{.tapSound = "Btn_tap.mp3", .stopsTracks = false, .fade = 0}) {}
    ~Robo_Fish() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // One new fish swims across, and a few ripples; every 2 s.
    void FishGenerat();
    // The robot's mouth slot for n: 140 grass, 145 shell, else the slot named n.
    void ShowFish(int n);
    void HideFish(int n);

    // --- what the scene shows (tests) ---------------------------------------
    platform::Sprite* background() const { return background_; }
    platform::ProgressTimer* bar() const { return bar_; }
    platform::Sprite* climbingFish() const { return climber_; }
    platform::Sprite* waterSurface() const { return surface_; }
    platform::skeleton::SkeletonAnimation* robot() const { return robot_; }
    platform::Sprite* hand() const { return hand_; }
    platform::Sprite* nextButton() const { return next_; }
    // The decoy or fish with this tag, or nullptr when there is none (any more).
    platform::Sprite* item(int tag) const;
    int nextTag() const { return nextTag_; }
    bool isFull() const;

protected:
    bool setUpScene() override;

private:
    // A fish carrier of type t with its skeleton, tag nextTag_, at z; nextTag_ + 1.
    platform::Sprite* makeFish(int type, int z, uint8_t skeletonOpacity);
    // The item under `at` from the newest tag down, or nullptr.
    platform::Sprite* itemAt(const platform::Vec2& at) const;
    void catchFish(platform::Sprite* fish);
    void catchDecoy(platform::Sprite* decoy);
    // The robot lunges for a tap at `at`: the band's animation, and where it goes.
    void lunge(const platform::Vec2& at, bool forFish);
    // The splash and ripple where an item was caught; both go when faded.
    void splashAt(const platform::Vec2& at);

    platform::Sprite* background_ = nullptr;  // 255 fishing, 254 the bar is full
    BusyLock lock_;                           // on the background
    platform::Sprite* water_ = nullptr;
    platform::Sprite* barBack_ = nullptr;
    platform::ProgressTimer* bar_ = nullptr;
    platform::Sprite* climber_ = nullptr;
    platform::Sprite* surface_ = nullptr;
    platform::Sprite* ripples_[3] = {};
    platform::skeleton::SkeletonAnimation* robot_ = nullptr;
    platform::Sprite* hand_ = nullptr;
    platform::Sprite* next_ = nullptr;

    int nextTag_ = robofish::kFirstTag;
    platform::Vec2 touchPoint_;
};
