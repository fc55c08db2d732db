#pragma once
// Tree jumping: a dinosaur on a trampoline at the foot of a tall tree. A tap
// on the right half of the screen makes it jump onto the right branch of the
// next branch row, a tap on the left half onto the left one. A row shows its
// right branch, its left one or both, and a branch may carry a gift (+20), a
// clock (+5 s) or a bomb (-20, never below 0). Every jump scrolls the tree
// down one row (240 points) and grows it by a row and a trunk piece; a jump
// to a missing branch drops the dinosaur back onto the trampoline and ends
// the round. The 90-second round, the HUD, the how-to card, the panels and
// the best score "TreeJump_Best" are the arcade shell's.
//
// The tree is kept in lists (rows, trunk pairs, background pieces, items),
// not found by node tags, so a long round never mixes up one kind of piece
// with another however many rows it grows. The looping flight sound of a
// jump stops when the jump lands or falls, and when the scene is left
// mid-air. A dinosaur counts as standing on its landing side when it lies
// within a point of the landing x (the jump's stacked moves may leave it a
// hair off).
#include <deque>
#include <vector>

#include "ArcadeShell.h"
#include "TreeJumpTables.h"
#include "frame/Probe.h"

namespace platform {
class Layer;
}
namespace platform::skeleton {
class SkeletonAnimation;
}

class Tree_Jump : public ArcadeShell {
public:
    struct Row {
        platform::Sprite* right = nullptr;
        platform::Sprite* left = nullptr;
        platform::Sprite* item = nullptr;  // nullptr: none
    };
    struct TrunkPair {
        platform::Sprite* right = nullptr;
        platform::Sprite* left = nullptr;
    };

    Tree_Jump() : ArcadeShell(kTreeJumpRules, &Tree_Jump::createScene) {}
    ~Tree_Jump() override;
    static platform::Scene* createScene();

    // The trunk one pair higher and, every other call, the backdrop one piece.
    void AddTree();
    // One branch row at the next row's height, maybe with an item.
    void AddBranch();
    // The landing check of the row whose right branch is `tag` (701, 703, ...).
    void Check(int tag);
    // The dinosaur's idle queue.
    void Idel();

    void onExit() override;

    // --- what the scene shows (tests) ---------------------------------------
    platform::Layer* treeLayer() const { return treeLayer_; }
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::skeleton::SkeletonAnimation* trampoline() const { return trampoline_; }
    platform::Sprite* probe() const { return probe_.sprite(); }
    platform::Sprite* firstBackground() const { return firstBackground_; }
    // Row i (0 is the lowest; it stays valid as rows are added); nullptr past the top.
    const Row* row(size_t i) const { return i < rows_.size() ? &rows_[i] : nullptr; }
    size_t rowCount() const { return rows_.size(); }
    const std::vector<TrunkPair>& trunk() const { return trunk_; }
    // The upper background pieces, lowest first.
    const std::vector<platform::Sprite*>& backgrounds() const { return backgrounds_; }
    // The right branch's number of the row the next jump goes to.
    int targetTag() const { return targetTag_; }
    size_t targetRow() const { return static_cast<size_t>(targetTag_ - treejump::kFirstTarget) / 2; }
    float nextRowY() const { return rowY_; }
    unsigned jumpSoundId() const { return jumpSoundId_; }

protected:
    void buildPlay() override;
    // A jump to the side of the tap.
    void playTouch(const platform::Vec2& p) override;

private:
    void jump(const treejump::Side& side);
    void take(platform::Sprite* item);
    void fall();
    void floatPoints(const char* text, const platform::Vec2& at);
    void stopJumpSound();

    platform::Layer* treeLayer_ = nullptr;
    platform::Sprite* firstBackground_ = nullptr;
    platform::skeleton::SkeletonAnimation* trampoline_ = nullptr;
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    Probe probe_;

    std::deque<Row> rows_;  // a row stays where it is as the tree grows
    std::vector<TrunkPair> trunk_;
    std::vector<platform::Sprite*> backgrounds_;  // the first at (W/2, H), then stacked
    std::vector<platform::Sprite*> items_;

    int32_t targetTag_ = treejump::kFirstTarget;
    int32_t branchTag_ = treejump::kFirstTarget;
    float rowY_ = treejump::kFirstRowY;
    int32_t itemTag_ = treejump::kFirstItem;
    int32_t trunkTag_ = treejump::kFirstTrunk;
    int32_t backgroundTag_ = treejump::kFirstBackground;
    unsigned jumpSoundId_ = 0;
};
