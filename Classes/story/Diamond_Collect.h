#pragma once
// The diamond train, pushed over the care scene: three coloured carts behind
// a dinosaur engine, twelve diamonds (four of each colour) lying along the
// track in batches of one to four. The child drags each diamond of the batch
// in view onto the cart of its colour; a full batch sends the train on to
// the next one. After the twelfth the train celebrates, "diamond" is stored
// and the scene pops back to the care scene 6 s later. Next pops at any time
// without finishing.
#include <cstdint>
#include <vector>

#include "frame/GameLayer.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class Diamond_Collect : public GameLayer {
public:
    // Colour numbers: 1 red, 2 purple, 3 blue.
    static constexpr int kDiamonds = 12;

    // The back key leaves through the loading screen, not back to the care scene.
    Diamond_Collect() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // Back to the care scene, as it was left.
    void GoBack();
    // One frame of the train's walk: the scenery and the diamonds scroll left.
    void MoveBg(double dt);

    // --- what the scene shows (tests) ---------------------------------------
    platform::Sprite* diamond(int i) const { return (i >= 0 && i < kDiamonds) ? diamonds_[i] : nullptr; }
    // c = 1 red, 2 purple, 3 blue; a cart's tag is its fill.
    platform::skeleton::SkeletonAnimation* cart(int c) const { return (c >= 1 && c <= 3) ? carts_[c - 1] : nullptr; }
    platform::skeleton::SkeletonAnimation* engine() const { return engine_; }
    // The drop target of colour c.
    platform::Sprite* cartBox(int c) const { return (c >= 1 && c <= 3) ? boxes_[c - 1] : nullptr; }
    platform::Sprite* hand() const { return hand_; }
    platform::Sprite* dragCopy() const { return dragCopy_; }
    platform::Sprite* nextButton() const { return nextButton_; }
    platform::Sprite* farTile(int i) const { return (i >= 0 && i < 3) ? farTiles_[i] : nullptr; }
    const std::vector<int>& batchSizes() const { return batchSizes_; }
    int currentBatch() const { return currentBatch_; }
    int placedInBatch() const { return placedInBatch_; }
    int placedTotal() const { return placedTotal_; }
    int screensScrolled() const { return screensScrolled_; }
    bool isMoving() const { return isMoving_ != 0; }
    unsigned walkSoundId() const { return walkSoundId_; }

protected:
    bool setUpScene() override;

private:
    void placeDiamond(int colour);
    void dropWrong(int colour);
    void startWalk();
    void stopWalk();
    void finish();

    platform::Sprite* farTiles_[3] = {};
    platform::Sprite* midTiles_[3] = {};
    platform::Sprite* stones_[3] = {};
    platform::skeleton::SkeletonAnimation* carts_[3] = {};
    platform::skeleton::SkeletonAnimation* engine_ = nullptr;
    platform::Sprite* boxes_[3] = {};
    int colours_[kDiamonds] = {};
    platform::Sprite* diamonds_[kDiamonds] = {};
    std::vector<int> batchSizes_;
    int currentBatch_ = 0;
    int placedInBatch_ = 0;
    int placedTotal_ = 0;
    int screensScrolled_ = 0;
    int selected_ = 0;  // 1-based index of the diamond in the hand; 0 none
    platform::Sprite* dragCopy_ = nullptr;
    platform::Sprite* hand_ = nullptr;
    platform::Sprite* nextButton_ = nullptr;
    int scrollSpeed_ = 2;
    uint8_t isMoving_ = 0;
    unsigned walkSoundId_ = 0;
};
