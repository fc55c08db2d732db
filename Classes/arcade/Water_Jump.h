#pragma once
// Leaf jumping: a dinosaur stands on a row of lily leaves on a river. The
// one-leaf and two-leaf buttons make it hop; in fact it stays where it is and
// the world (the twelve scenery pieces and the leaves) slides left under it.
// A hop onto a gap drops it into the water, after which the world slides
// back and it tries again. Each landing scores 1 and adds leaves at the row's
// right end; a clock leaf adds 5 seconds; a thorn fish leaf ends the round.
// The 90-second round, the HUD, the panels and the best score "Water_Best"
// are the arcade shell's; front grass 1 is the busy lock.
//
// A leaf is reached when it lies within 1 point of the landing point (the
// template leaf), so a leaf that a stacked move left a little off still
// counts. Falls are not counted: every fall slides the world back, and a
// round never ends by falling.
#include "ArcadeShell.h"
#include "WaterJumpTables.h"
#include "platform/core/Ref.h"
#include "platform/nodes/Animation.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class Water_Jump : public ArcadeShell {
public:
    Water_Jump() : ArcadeShell(kWaterJumpRules, &Water_Jump::createScene) {}
    ~Water_Jump() override;
    static platform::Scene* createScene();

    // After a hop: a landing, a fall into a gap, or the thorn fish.
    void Check_Leaf();
    // One new leaf (kind 1) or two (kind 2) at the row's end; other kinds nothing.
    void Generat_Leaf(int kind);
    // After a fall: the world slides back by the hop and the dinosaur stands
    // again on the leaf it hopped from.
    void SetBack();
    // The gap rule for the leaf with that tag.
    void Hide_Leaf(int tag);

    // --- what the scene shows (tests) ---------------------------------------
    platform::Sprite* leaf(int tag) const;
    int nextLeafTag() const { return nextLeafTag_; }
    float span() const { return span_; }
    float rowEndX() const { return rowEndX_; }
    int jumpKind() const { return jumpKind_; }
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::Sprite* oneLeafButton() const { return oneLeaf_; }
    platform::Sprite* twoLeafButton() const { return twoLeaf_; }
    platform::Sprite* templateLeaf() const { return template_; }
    // 0 to 2 skies, 3 to 5 mountains, 6 to 8 waters, 9 to 11 front grasses.
    platform::Sprite* worldPiece(int i) const { return i >= 0 && i < 12 ? world_[i] : nullptr; }

protected:
    void buildPlay() override;
    void onHudReady() override;
    // The hop buttons.
    void playTouch(const platform::Vec2& p) override;

private:
    void hop(int kind);
    // The twelve scenery pieces and every leaf move by dx in `seconds`.
    void slideWorld(float dx, double seconds);
    platform::Sprite* addLeaf(float x);
    // The leaf at the landing point, or nullptr.
    platform::Sprite* reachedLeaf() const;
    void fall();
    void land(platform::Sprite* leaf);
    void caughtByThornFish();
    void recycleScenery();
    // A clock and its shadow on the leaf, which becomes a clock leaf.
    void putClockOn(platform::Sprite* leaf);
    void standUp();
    // The falling splash "Dino_Drop_%d.png" at `at`.
    platform::Sprite* addDrop(const platform::Vec2& at);

    platform::Sprite* world_[12] = {};
    platform::Sprite* oneLeaf_ = nullptr;
    platform::Sprite* twoLeaf_ = nullptr;
    platform::Sprite* template_ = nullptr;
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    platform::RefPtr<platform::Animation> dropFrames_;
    platform::RefPtr<platform::Animation> splashFrames_;

    float leafWidth_ = 0;
    float span_ = 0;
    float rowEndX_ = 0;
    int32_t nextLeafTag_ = waterjump::kFirstLeafTag;
    int32_t jumpKind_ = 0;
};
