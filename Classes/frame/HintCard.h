#pragma once
// The how-to-play card: "Bon_Pop_Black.png" at the window centre with the
// game's picture centred on it. A shown card has opacity 255; a touch inside
// its box plays the game's voice and "Tap.mp3", sets the opacity to 254 and
// slides the card to (its x, -1300) in 0.32 s. While it slides, every touch
// is the card's. A card the game does not show is invisible with opacity 0
// and takes no touch.
//
//     hint_ = HintCard::add(this, "Min_Hint_Pop_8_3.png", "Enter_maze.mp3", 10, HintSet == 1);
//     if (hint_.takesTouch(touchPoint_)) return false;   // in touch-began
//
// A card is a handle: the sprite belongs to the node tree like every other.
// A default-made card has no sprite and takes no touch.
#include <string>

#include "platform/core/Geometry.h"

namespace platform {
class Node;
class Sprite;
} // namespace platform

class HintCard {
public:
    static constexpr const char* kCard = "Bon_Pop_Black.png";
    static constexpr const char* kTap = "Tap.mp3";
    static constexpr float kAwayY = -1300;
    static constexpr double kSlide = 0.32;

    HintCard() = default;
    // The card with `picture` on it, added to `parent` at z.
    static HintCard add(platform::Node* parent, const std::string& picture, const std::string& voice, int z,
                        bool shown);

    // The touch-began rule: true when the touch at `p` (the parent's space)
    // belongs to the card, which then slides away if it was shown.
    bool takesTouch(const platform::Vec2& p) const;
    bool isShown() const;   // waiting for its tap
    bool isMoving() const;  // sliding away

    platform::Sprite* sprite() const { return sprite_; }
    // The game's picture on the card.
    platform::Sprite* picture() const;

private:
    HintCard(platform::Sprite* sprite, std::string voice) : sprite_(sprite), voice_(std::move(voice)) {}
    platform::Sprite* sprite_ = nullptr;
    std::string voice_;
};
