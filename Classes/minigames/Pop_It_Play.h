#pragma once
// The pop-it board: the picture just assembled, covered with rows of
// coloured bubbles on a board scaled to 0.87 about the window centre. A tap
// pops every live bubble under the finger (each once); the hand pulses on
// one of the first bubbles until the first pop. After the last pop comes the
// completion burst and, half a second later, the round's end: TryCount and
// ImageNo advance, and the next picture's jigsaw opens with a 1 s page turn,
// or, after the third picture of a visit, the level-done button lights up
// and the scene stays.
//
// Bubbles carry their state in their opacity: 255 live, 254 popped. Their
// tag is their colour.
//
// Arrays are used from index 1 and hold N + 1 entries; entry 0 stays empty
// and bubble() gives nullptr outside 1 to N. A picture number outside 1 to 6
// is brought onto the cycle of pictures and written back to ImageNo before
// any table is read. A touch the platform cancels pops nothing.
#include <cstdint>
#include <vector>

#include "frame/GameLayer.h"

class Setting_panel;

class Pop_It_Play : public GameLayer {
public:
    static constexpr const char* kPop = "Puzzle_Tap.mp3";
    static constexpr const char* kBurst = "ToolCompleteParticle.plist";
    static constexpr const char* kHand = "Inidication_hand.png";
    static constexpr float kBoardScale = 0.87f;
    static constexpr platform::Vec2 kHandOffset{35, -40};
    static constexpr uint8_t kLive = 255;
    static constexpr uint8_t kPopped = 254;
    static constexpr double kBeforeEnd = 0.5;
    static constexpr double kPageTurn = 1.0;

    Pop_It_Play() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = true, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // The round's end: the next jigsaw, or the lit level-done button.
    void GoBack();

    // Where a point of the board shows in the layer's (the window's) space.
    static platform::Vec2 onScreen(const platform::Vec2& boardPoint);

    // --- what the scene shows (tests) ---------------------------------------
    int pictureNumber() const { return picture_; }
    int bubbleCount() const { return nextBubble_ - 1; }
    int poppedCount() const { return poppedCount_; }
    const std::vector<int32_t>& bubbleCounts() const { return bubbleCounts_; }
    // Bubble k (1 to bubbleCount()), else nullptr.
    platform::Sprite* bubble(int k) const {
        return k >= 1 && k < static_cast<int>(bubbles_.size()) ? bubbles_[static_cast<size_t>(k)] : nullptr;
    }
    platform::Sprite* hintHand() const { return hintHand_; }
    platform::Sprite* picture() const { return pictureSprite_; }
    platform::Node* board() const { return board_; }
    Setting_panel* settingPanel() const { return settingPanel_; }

protected:
    bool setUpScene() override;
    void onBack() override;

private:
    void pop(platform::Sprite* bubble);

    int32_t picture_ = 1;
    platform::Vec2 touchPoint_;
    platform::Sprite* background_ = nullptr;
    std::vector<platform::Sprite*> bubbles_;
    platform::Sprite* hintHand_ = nullptr;
    platform::Sprite* pictureSprite_ = nullptr;
    std::vector<int32_t> bubbleCounts_;
    int32_t nextBubble_ = 1;
    int32_t poppedCount_ = 0;
    platform::Layer* board_ = nullptr;
    Setting_panel* settingPanel_ = nullptr;
};
