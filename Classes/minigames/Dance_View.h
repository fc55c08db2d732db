#pragma once
// The dance party: six dinosaurs on a stage between two loudspeakers. The
// how-to card's tap starts the first dance and its music; a tap on either
// speaker moves every dinosaur on to the next of three dances with the
// matching track; notes float up from both speakers all the time; a dinosaur
// can be carried with the finger and jumps back to its place when let go. It
// has no end: the level-done button stays hidden and the child leaves by the
// back key or the overlay.
//
// A dancer's tag is its dance number: the dance (1 to 3) it starts at the
// next speaker tap. With the music switched off the dance music starts
// silent: the card tap leaves a muted child's music volume at 0.
#include "frame/GameLayer.h"
#include "frame/HintCard.h"
#include "minigames/DanceTables.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class Dance_View : public GameLayer {
public:
    Dance_View() : GameLayer(BackExit{.tapSound = "tap.mp3", .stopsTracks = true, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // Dancer `index`'s idle queue: 300 entries, "Idle" or "Idle_EB" by a coin.
    void Idle(int index);
    // One music note from the right speaker, and from the left.
    void Generat_Node1();
    void Generat_Node2();

    // --- what the scene shows (tests) ---------------------------------------
    // Dancer i, 1 to 6; nullptr otherwise.
    platform::skeleton::SkeletonAnimation* dancer(int i) const { return valid(i) ? dancers_[i] : nullptr; }
    platform::Rect hitRect(int i) const { return valid(i) ? hitRects_[i] : platform::Rect(); }
    // The carried dancer, 0 for none.
    int selected() const { return selected_; }
    platform::Sprite* rightSpeaker() const { return rightSpeaker_; }
    platform::Sprite* leftSpeaker() const { return leftSpeaker_; }
    const HintCard& hintCard() const { return hint_; }

protected:
    bool setUpScene() override;

private:
    static bool valid(int i) { return i >= 1 && i <= dance::kDancers; }
    void startParty();
    void speakerTap(platform::Sprite* speaker, float tilt);
    void pickUp();
    void note(const dance::Note& n);
    // Every dancer clears its tracks and loops the dance of its number.
    void danceAll();

    platform::Vec2 touchPoint_;
    platform::skeleton::SkeletonAnimation* dancers_[dance::kDancers + 1] = {};
    platform::Rect hitRects_[dance::kDancers + 1];
    int selected_ = 0;
    platform::Vec2 savedPosition_;
    int savedZ_ = 0;
    platform::Sprite* rightSpeaker_ = nullptr;
    platform::Sprite* leftSpeaker_ = nullptr;
    HintCard hint_;
};
