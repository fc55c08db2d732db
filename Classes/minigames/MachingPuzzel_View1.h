#pragma once
// The dinosaur jigsaw, first scene: a dinosaur drawn at random has its
// pieces hidden in a field of stones (seven for dinosaur 3, else ten). The
// child drags the hammer from the right edge over the stones; the stone
// under the hammer's head (not the finger) is struck twice in one 0.6 s
// swing, breaks and shows its piece. Each piece is then dragged into the box
// at the bottom right; when every piece is in, the scene fades (0.3 s,
// through white) to the assembly scene.
//
// Stone k's halves carry its state in their tags: the upper half k until
// struck, then 20; the lower half 10 while its piece can be picked up, else
// 0. dragState says what the finger holds: 0 nothing, 15 the hammer, k the
// piece of stone k. Lists used from 1 hold N + 1 entries.
//
// The end of the hammer phase (the hammer sent off, the burst, the hint hand
// to the box) runs once, at the end of the last swing, whatever the finger
// holds then; a piece held at that moment stays in the hand. A touch the
// platform cancels ends like a release: a held piece goes to the box or
// back into its stone, a held hammer goes home.
#include <array>
#include <cstdint>

#include "frame/GameLayer.h"
#include "frame/HintCard.h"
#include "minigames/JigsawTables.h"

class Setting_panel;
namespace platform {
class ParticleSystem;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace platform

class MachingPuzzel_View1 : public GameLayer {
public:
    static constexpr int kHammerHeld = 15;
    static constexpr int kWhole = 0, kOpen = 10;  // lower halves
    static constexpr int kStruck = 20;            // upper halves
    static constexpr float kStrikeReach = 35;     // the hammer's head to a whole stone
    static constexpr float kBoxReach = 35;        // a piece to the box opening
    static constexpr float kNearItsStone = 25;    // a piece let go nearer returns silently
    static constexpr double kSwing = 0.3;         // each of the two blows
    static constexpr double kToAssembly = 2.0;
    static constexpr double kFade = 0.3;

    MachingPuzzel_View1() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = true, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // A burst of stone chips on stone k.
    void Tap_Blast(int k);
    // The end of a hammer swing.
    void Check_Move();
    // On to the assembly scene.
    void Gonext();

    // --- what the scene shows (tests) ---------------------------------------
    int partCount() const { return partCount_; }
    int brokenCount() const { return brokenCount_; }
    int boxedCount() const { return boxedCount_; }
    int dragState() const { return dragState_; }
    // The piece inside stone k (1 to partCount); 0 outside.
    int partOrder(int k) const { return valid(k) ? partOrder_[static_cast<size_t>(k)] : 0; }
    // k = 1 to partCount; nullptr outside.
    platform::Sprite* stoneBottom(int k) const { return pick(stoneBottoms_, k); }
    platform::Sprite* stoneTop(int k) const { return pick(stoneTops_, k); }
    platform::Sprite* stonePart(int k) const { return pick(stoneParts_, k); }
    platform::Sprite* dragPart(int k) const { return pick(dragParts_, k); }
    platform::Sprite* hammer() const { return hammer_; }
    platform::Sprite* hammerHead() const { return hammerHead_; }
    platform::Sprite* boxFront() const { return boxFront_; }
    platform::Sprite* boxBack() const { return boxBack_; }
    platform::Sprite* hintHand() const { return hintHand_; }
    platform::ParticleSystem* boxGlow() const { return boxGlow_; }
    const HintCard& hintCard() const { return hintCard_; }
    Setting_panel* settingPanel() const { return settingPanel_; }
    bool hammerPhaseEnded() const { return hammerPhaseEnded_; }

protected:
    bool setUpScene() override;

private:
    using Sprites = std::array<platform::Sprite*, jigsaw::kMostPieces + 1>;
    bool valid(int k) const { return k >= 1 && k <= partCount_; }
    platform::Sprite* pick(const Sprites& s, int k) const { return valid(k) ? s[static_cast<size_t>(k)] : nullptr; }
    platform::Vec2 stonePlace(int k) const;
    bool isTenStoneTen(int k) const { return partCount_ == 10 && k == 10; }
    void strike(int k);
    void endHammerPhase();
    void dropPiece(int k);

    platform::Vec2 touchPoint_;
    platform::skeleton::SkeletonAnimation* treeRight_ = nullptr;
    platform::skeleton::SkeletonAnimation* treeLeft_ = nullptr;
    platform::Sprite* mountains_ = nullptr;
    platform::Sprite* sky_ = nullptr;
    platform::Sprite* sand_ = nullptr;
    Sprites stoneBottoms_{};
    Sprites stoneTops_{};
    platform::Sprite* hammer_ = nullptr;
    platform::Sprite* hammerHead_ = nullptr;
    Sprites stoneParts_{};
    Sprites dragParts_{};
    platform::Sprite* boxFront_ = nullptr;
    platform::Sprite* boxBack_ = nullptr;
    HintCard hintCard_;
    platform::Sprite* hintHand_ = nullptr;
    platform::ParticleSystem* boxGlow_ = nullptr;
    Setting_panel* settingPanel_ = nullptr;
    std::array<int32_t, jigsaw::kMostPieces + 1> partOrder_{};
    int32_t brokenCount_ = 0;
    int32_t dragState_ = 0;
    int32_t boxedCount_ = 0;
    int32_t partCount_ = 10;
    bool hammerPhaseEnded_ = false;
};
