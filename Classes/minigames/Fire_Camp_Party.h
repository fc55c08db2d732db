#pragma once
// The camp-fire band: six dinosaurs round a fire, each owning one looping
// track. The six tracks start together, silent, over the looping
// "Fire_bg.mp3"; a tap that ends on a dinosaur turns its track up and sets it
// playing its tap animation, a second tap turns it down and lets it idle. Any
// mix can sound at once. It has no end: the level-done button stays hidden
// and the child leaves by the back key or the overlay.
//
// A member's opacity is its state: 255 silent and idling, 254 playing. The
// six tracks are never restarted while the scene lives, only turned up and
// down; they pause with the app in the background and go on where they were.
// The band's volumes are its own: the overlay's sound and music switches do
// not reach them, so a member turned up still sounds with both switched off.
#include <cstdint>

#include "frame/GameLayer.h"
#include "frame/HintCard.h"
#include "minigames/CampFireTables.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class Fire_Camp_Party : public GameLayer {
public:
    Fire_Camp_Party() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = true, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // Member `index`'s idle queue: 300 entries, "Idle" or "Idle_EB" by a coin.
    void Idle(int index);

    // --- what the scene shows (tests) ---------------------------------------
    // Member k, 1 to 6; nullptr otherwise.
    platform::skeleton::SkeletonAnimation* member(int k) const { return valid(k) ? members_[k] : nullptr; }
    // Member k's track on the multi-track engine; -1 otherwise.
    int trackId(int k) const { return valid(k) ? trackIds_[k] : -1; }
    platform::Rect hitRect(int k) const { return valid(k) ? hitRects_[k] : platform::Rect(); }
    bool isPlaying(int k) const;
    const HintCard& hintCard() const { return hint_; }

protected:
    bool setUpScene() override;

private:
    static bool valid(int k) { return k >= 1 && k <= campfire::kMembers; }
    void toggle(int k);

    platform::Vec2 touchPoint_;
    platform::skeleton::SkeletonAnimation* members_[campfire::kMembers + 1] = {};
    int trackIds_[campfire::kMembers + 1] = {-1, -1, -1, -1, -1, -1, -1};
    platform::Rect hitRects_[campfire::kMembers + 1];
    HintCard hint_;
};
