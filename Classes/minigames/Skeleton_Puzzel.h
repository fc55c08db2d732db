#pragma once
// The fossil dig: the child digs a dinosaur's bones out of nine mounds of
// earth with a pickaxe that follows the finger (four strikes a mound), then
// fits each bone from a tray at the right edge onto the dinosaur's shadow.
// When the last bone is in place the living dinosaur stands in its
// landscape and laughs; 5 s later a second round starts, or, after the
// second round of a visit, the level-done button lights up.
//
// Which mounds hold a bone comes from the dinosaur's bone count, never from
// whether a bone's picture could be loaded: a missing picture is logged by
// the picture cache and drawn as its stand-in, and its bone is still dug out,
// so the dig always reaches the assembly.
//
// A touch the platform cancels swings nothing during the dig (the pickaxe
// just stays where the finger was) and drops a held bone like a release.
#include <cstdint>

#include "frame/DragTray.h"
#include "frame/GameLayer.h"
#include "minigames/SkeletonPuzzelTables.h"

namespace platform {
class Label;
class ProgressTimer;
} // namespace platform
namespace platform::skeleton {
class SkeletonAnimation;
}

class Skeleton_Puzzel : public GameLayer {
public:
    Skeleton_Puzzel() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // Points the hint at the first mound not yet dug out.
    void ShowHint();
    // One bone has reached the box; the last one starts the assembly.
    void Count_Progress();
    // The round is over: a new round, or the level-done button.
    void ReplaceScreen();

    // --- what the scene shows (tests) ---------------------------------------
    int dinosaur() const { return dino_; }
    int boneCount() const { return boneCount_; }
    int foundCount() const { return foundCount_; }
    int placedCount() const { return placedCount_; }
    bool isAssembly() const { return assemblyPhase_; }
    int heldPiece() const { return heldPiece_; }
    int hintedMound() const { return hintedMound_; }
    // k = 1 to 9.
    platform::Sprite* mound(int k) const { return inMounds(k) ? mounds_[k] : nullptr; }
    platform::Sprite* bone(int k) const { return inMounds(k) ? bones_[k] : nullptr; }
    platform::Sprite* indicator(int k) const { return inMounds(k) ? digIndicators_[k] : nullptr; }
    // k = 1 to boneCount.
    platform::Sprite* target(int k) const { return inBones(k) ? pieceTargets_[k] : nullptr; }
    platform::Sprite* thumb(int k) const { return inBones(k) ? thumbs_[k] : nullptr; }
    platform::Sprite* dragCopy(int k) const { return inBones(k) ? dragCopies_[k] : nullptr; }
    // The bone that enters the tray i-th (i = 1 to boneCount); 0 otherwise.
    int trayOrder(int i) const { return inBones(i) ? trayOrder_[i] : 0; }
    platform::Sprite* pickaxe() const { return pickaxe_; }
    platform::Sprite* probe() const { return digProbe_; }
    platform::Sprite* hintHand() const { return hintHand_; }
    platform::Sprite* boxBack() const { return boxBack_; }
    platform::Sprite* background() const { return background_; }
    platform::ProgressTimer* progressBar() const { return progressBar_; }
    platform::Label* progressLabel() const { return progressLabel_; }
    platform::Layer* assemblyLayer() const { return assemblyLayer_; }
    platform::Sprite* shadow() const { return dinoShadow_; }
    platform::Sprite* trayPanel() const { return trayPanel_; }
    platform::skeleton::SkeletonAnimation* dinoSkeleton() const { return dinoSkeleton_; }
    // The landscape's trees, in the order made.
    int treeCount() const { return trees_; }

protected:
    bool setUpScene() override;

private:
    static bool inMounds(int k) { return k >= 1 && k <= fossil::kMounds; }
    bool inBones(int k) const { return k >= 1 && k <= boneCount_; }
    const fossil::DigDinosaurEntry& entry() const { return fossil::kDinosaurs[dino_ - 1]; }

    void buildDig();
    void buildAssembly();
    void buildLandscape();
    void addDinosaur();
    void scheduleHint(double delay);

    void digBegan();
    void digMoved();
    void digEnded();
    void strike(int k);

    void startAssembly();
    void assemblyBegan();
    void assemblyEnded();
    void placePiece(int k);
    void restartHint();
    void ending();
    // The tray position (1 to boneCount) of bone k; 0 when none.
    int trayPlaceOf(int k) const;

    platform::Vec2 touchPoint_;
    platform::Sprite* hintHand_ = nullptr;
    int dino_ = 1;
    int boneCount_ = 0;
    int foundCount_ = 0;
    platform::Sprite* boxFront_ = nullptr;
    platform::Sprite* boxBack_ = nullptr;
    platform::Sprite* digProbe_ = nullptr;
    int placedCount_ = 0;
    platform::Sprite* background_ = nullptr;
    platform::Sprite* progressPanel_ = nullptr;
    // Used from index 1; entry 0 stays empty.
    platform::Vec2 moundPositions_[fossil::kMounds + 1] = {};
    platform::Sprite* mounds_[fossil::kMounds + 1] = {};
    platform::Sprite* bones_[fossil::kMounds + 1] = {};
    platform::Sprite* pickaxe_ = nullptr;
    platform::ProgressTimer* progressBar_ = nullptr;
    platform::Label* progressLabel_ = nullptr;
    platform::Layer* assemblyLayer_ = nullptr;
    platform::skeleton::SkeletonAnimation* dinoSkeleton_ = nullptr;
    platform::Sprite* dinoShadow_ = nullptr;
    platform::Sprite* pieceTargets_[fossil::kMostBones + 1] = {};
    platform::Sprite* thumbs_[fossil::kMostBones + 1] = {};
    platform::Sprite* trayPanel_ = nullptr;
    platform::Sprite* dragCopies_[fossil::kMostBones + 1] = {};
    platform::Sprite* digIndicators_[fossil::kMounds + 1] = {};
    bool assemblyPhase_ = false;
    int trayOrder_[fossil::kMostBones + 1] = {};
    int heldPiece_ = 0;
    int hintedMound_ = 0;
    // Tray positions 1..boneCount in the five slots (the pieces of trayOrder).
    DragTray tray_;
    int trees_ = 0;
};
