#pragma once
// The care scene of egg 4: the hatchling sits hurt in a meadow and the child
// treats it with the tools of the tray, in two rounds of four. The first
// round: a hammer knocks out the three bees stinging it, a plucker lifts the
// stunned bees onto a plate, band-aids (each chosen from nine designs) cover
// four wounds and an eye dropper clears the two red eyes. The tray then
// swaps to the second round: tweezers pull five glass splinters onto the
// plate, a brush paints two bruises away, an X-ray lens finds a broken bone
// that the child puts together, and a dressing wraps the arm in three turns.
// When the second round is done the overlay's level-done button lights up,
// once.
//
// Every tool works through the same pieces: the tray (pick, let go, done),
// the tool-tip probe that stands at the tool's working tip, one step flag
// per tool, and the completion burst.
#include <cstdint>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/IdleQueue.h"
#include "frame/Probe.h"
#include "frame/StepFlags.h"
#include "story/InjuryTables.h"
#include "story/ToolTray.h"

namespace platform {
class ClippingNode;
class DrawNode;
class ParticleSystem;
} // namespace platform
namespace platform::skeleton {
class SkeletonAnimation;
}

class Injury_View : public GameLayer {
public:
    // The back key leaves through the loading screen.
    Injury_View() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // After each finished step: the swap of rounds once the first four are
    // done, the overlay once the second four are.
    void Complete_Set();
    // A reaction of the dinosaur (kinds 1 to 9) and a fresh idle queue; any
    // other kind is the idle queue alone. While a reaction plays (1.33 s) a
    // new one is refused, and the dinosaur goes on with the idles queued
    // behind what plays (queued now when nothing is).
    void Play_Exption(int kind);
    // Bee 1 to 3 leaves the dinosaur, then a sad reaction.
    void Hide_Bee(int bee);
    // Every band-aid and its blood gone: the wounds are healed.
    void Hide_Bend();
    // One step of the eye drops: 2 the left eye, 1 the right, else the end.
    void SetRedEye(int step);
    // One turn of the dressing.
    void SetBendeg();

    // --- what the scene shows (tests) ---------------------------------------
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::Sprite* reactionNode() const { return backdrop_; }
    const ToolTray& tray() const { return tray_; }
    int currentTool() const { return tray_.held(); }
    platform::Sprite* tipProbe() const { return tip_.sprite(); }
    platform::skeleton::SkeletonAnimation* bee(int b) const { return b >= 1 && b <= 3 ? bees_[b - 1] : nullptr; }
    platform::ParticleSystem* beeHint(int b) const { return b >= 1 && b <= 3 ? beeHints_[b - 1] : nullptr; }
    platform::ParticleSystem* woundHint(int w) const { return w >= 1 && w <= 4 ? woundHints_[w - 1] : nullptr; }
    platform::ParticleSystem* splinterHint(int i) const { return i >= 1 && i <= 5 ? splinterHints_[i - 1] : nullptr; }
    platform::ParticleSystem* eyeHint() const { return eyeHint_; }
    platform::ParticleSystem* plateHint() const { return plateHint_; }
    platform::ParticleSystem* dressingHint() const { return dressingHint_; }
    platform::Sprite* plate() const { return plate_; }
    platform::Sprite* bruiseSpot(int i) const { return i >= 1 && i <= 2 ? bruiseSpots_[i - 1] : nullptr; }
    platform::Sprite* fracture() const { return fracture_; }
    platform::Sprite* chooserShade() const { return chooserShade_; }
    platform::Sprite* design(int d) const { return d >= 1 && d <= 9 ? designs_[d - 1] : nullptr; }
    platform::Sprite* boneShade() const { return boneShade_; }
    platform::Sprite* looseBone(int i) const { return i >= 1 && i <= 2 ? looseBones_[i - 1] : nullptr; }
    platform::Sprite* joinedBone() const { return joinedBone_; }
    platform::Sprite* xRayPicture() const { return xray_; }
    platform::ClippingNode* xRayClip() const { return xrayClip_; }
    platform::DrawNode* lens() const { return lens_; }
    // Step flags by tool, 1 to 8.
    bool stepDone(int tool) const;
    bool isOpened() const { return secondSet_.isOpened(); }
    int bandAidsOn() const { return bandAids_; }
    bool painFlag() const { return painFlag_ != 0; }

protected:
    bool setUpScene() override;

private:
    void buildTargets();
    void buildSecondRound();
    void buildChooser();
    platform::ParticleSystem* addHint(const scenery::Point& at, int z, bool grouped);

    void pickTool(int tool);
    void releaseTool(int tool);
    void moveHammer();
    void knockOut(int bee);
    void movePlucker();
    void pluckBee(int bee);
    void putBeeOnPlate();
    void releasePlucker();
    void moveBandAid();
    void chooseDesign(const platform::Vec2& point);
    void moveEyeDropper();
    void moveTweezers();
    void putSplinterOnPlate();
    void releaseTweezers();
    void moveBrush();
    void rubBruise(int i);
    void moveLens();
    void tapBone(const platform::Vec2& point);
    void moveDressing();

    // The plate comes to the dinosaur's side with its hint lit.
    void bringPlate();
    bool nearPlate(float reach) const;
    // The step of `tool` is done: its flag, the check, and its thumbnail
    // greyed back in the tray (the tool parked at `park`).
    void finishStep(int tool, const platform::Vec2& park);
    void setStep(int tool);
    void completionBurst(const platform::Vec2& at);
    // Later, on the reaction node.
    void react(double delay, int kind);
    IdleQueue::Rule idleRule() const;
    void painVoice();
    void thanksVoice();

    platform::Sprite* backdrop_ = nullptr;  // also the reaction node
    BusyLock reactions_;                    // delayed reactions, on the backdrop
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    BusyLock reactionLock_;  // on the dinosaur
    ToolTray tray_;
    Probe tip_;

    platform::skeleton::SkeletonAnimation* bees_[doctor::kBees] = {};
    platform::ParticleSystem* beeHints_[doctor::kBees] = {};
    platform::Sprite* plateBees_[doctor::kBees] = {};
    platform::Sprite* plate_ = nullptr;
    platform::ParticleSystem* plateHint_ = nullptr;
    platform::Sprite* jaw_ = nullptr;           // the plucker's
    platform::Sprite* pluckedBee_ = nullptr;    // in the plucker
    platform::Sprite* heldSplinter_ = nullptr;  // in the tweezers
    platform::ParticleSystem* woundHints_[doctor::kWounds] = {};
    platform::ParticleSystem* eyeHint_ = nullptr;
    platform::Sprite* chooserShade_ = nullptr;
    platform::Sprite* chooserPanel_ = nullptr;
    platform::Sprite* designs_[doctor::kDesigns] = {};
    platform::Sprite* eyeDrop_ = nullptr;

    platform::Sprite* bruiseSpots_[doctor::kBruises] = {};
    platform::ParticleSystem* dressingHint_ = nullptr;
    platform::ParticleSystem* splinterHints_[doctor::kSplinters] = {};
    platform::Sprite* plateSplinters_[doctor::kSplinters] = {};
    platform::ClippingNode* xrayClip_ = nullptr;
    platform::DrawNode* lens_ = nullptr;
    platform::Sprite* xray_ = nullptr;
    platform::Sprite* fracture_ = nullptr;
    platform::Sprite* boneShade_ = nullptr;
    platform::Sprite* bonePanel_ = nullptr;
    platform::Sprite* looseBones_[2] = {};
    platform::Sprite* joinedBone_ = nullptr;
    platform::Sprite* boneHand_ = nullptr;

    StepFlags firstSet_{doctor::kToolsPerSet};   // hammer, plucker, band-aid, eye dropper
    StepFlags secondSet_{doctor::kToolsPerSet};  // tweezers, brush, X-ray lens, dressing
    uint8_t painFlag_ = 0;
    int beesKnocked_ = 0;
    int beeCarried_ = 0;
    int beesDropped_ = 0;
    int woundBeingDressed_ = 0;
    bool woundDressed_[doctor::kWounds] = {};
    int bandAids_ = 0;  // wounds dressed
    int splinterCarried_ = 0;
    int splintersDropped_ = 0;
    int dressingTurn_ = 0;
    platform::Vec2 touchPoint_;
};
