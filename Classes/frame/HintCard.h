#pragma once
// The how-to-play card: "Bon_Pop_Black.png" at the window centre with the
// game's own picture centred on it. The first touch inside it while it is up
// (opacity 255) plays the game's voice and "Tap.mp3", marks it used (opacity
// 254) and sends it up and away to (its x, -1300) in 0.32 s; while it moves
// the scene takes no touch.
//
//     hint_ = HintCard::add(this, "Min_Hint_Pop_5.png", "Enter_Alphabet.mp3", 10);
//     if (!HintSet) hint_.putAway();               // a game that shows it only on request
//     // in touch-began, before anything else:
//     if (hint_.isMoving()) return false;
//     if (hint_.dismissAt(touchPoint_)) return false;
//
// A card put away is invisible and transparent (opacity 0): it never catches
// a touch. A default-made card has no sprite: it never moves nor catches.
#include <cstdint>

#include "platform/core/Geometry.h"

namespace platform {
class Node;
class Sprite;
} // namespace platform

class HintCard {
public:
    static constexpr const char* kCard = "Bon_Pop_Black.png";
    static constexpr uint8_t kUp = 255;    // waiting for the child's tap
    static constexpr uint8_t kUsed = 254;  // tapped: on its way out
    static constexpr float kAwayY = -1300;
    static constexpr double kAwaySeconds = 0.32;

    HintCard() = default;
    // The card with `picture` on it, added to `parent` at z; `voice` plays on its tap.
    static HintCard add(platform::Node* parent, const char* picture, const char* voice, int z);

    // Not shown this time: invisible and at opacity 0.
    void putAway() const;
    // The card is moving (touches wait).
    bool isMoving() const;
    // The card is up: visible, opacity 255.
    bool isUp() const;
    // A touch at `p` (the parent's space): true when it hit the card while it
    // was up, which sends it away; the scene then refuses that touch.
    bool dismissAt(const platform::Vec2& p) const;

    platform::Sprite* sprite() const { return card_; }
    platform::Sprite* picture() const { return picture_; }

private:
    platform::Sprite* card_ = nullptr;
    platform::Sprite* picture_ = nullptr;
    const char* voice_ = nullptr;
};
