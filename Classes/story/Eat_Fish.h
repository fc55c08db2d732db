#pragma once
// Feeding the fish, the last scene of the fish-and-robot story: sixteen
// caught fish lie on a table in two rows in front of the dinosaur. The child
// drags one to the dinosaur's mouth; it eats, laughs and jumps, and the fish
// shows in its mouth for a moment. After the sixteenth the overlay's
// level-done button lights up, which leads to the celebration. The back key
// leaves through the loading screen.
#include <array>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/Probe.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class Eat_Fish : public GameLayer {
public:
    static constexpr int kFish = 16;

    // The back key leaves through the loading screen.
    Eat_Fish() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    ~Eat_Fish() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // The end of a swallow: the fish of this kind leaves the mouth; after the
    // sixteenth the game is done.
    void HideFish(int kind);

    // --- what the scene shows (tests); fish are numbered 1 to 16 -----------
    platform::Sprite* background() const { return background_; }
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::Sprite* mouthProbe() const { return mouth_.sprite(); }
    platform::Sprite* table() const { return table_; }
    platform::Sprite* fish(int n) const { return (n >= 1 && n <= kFish) ? fish_[n] : nullptr; }
    platform::Sprite* hand() const { return hand_; }
    int draggedFish() const { return dragged_; }
    int eatenCount() const { return eaten_; }

protected:
    bool setUpScene() override;

private:
    void eat(int n);

    platform::Sprite* background_ = nullptr;
    BusyLock lock_;  // on the background
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    Probe mouth_;
    platform::Sprite* table_ = nullptr;
    // Index 0 is unused: fish count from 1.
    std::array<platform::Sprite*, kFish + 1> fish_{};
    platform::Sprite* hand_ = nullptr;

    int dragged_ = 0;
    platform::Vec2 start_;
    int eaten_ = 0;
    platform::Vec2 touchPoint_;
};
