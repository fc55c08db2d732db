#pragma once
// The doctor scene's tools and targets as data: the tray (both rounds of
// four tools), the dinosaur's reactions, and where the bees, wounds, eyes,
// splinters, bruises, the fracture and the bone puzzle are, one row each.
#include <cstdint>

#include "frame/Scenery.h"
#include "story/ToolTray.h"

namespace doctor {

using scenery::Point;

// Tool k is the k-th thumbnail of the tray.
enum Tool {
    kNoTool = 0,
    kHammer = 1,
    kPlucker = 2,
    kBandAid = 3,
    kEyeDropper = 4,
    kTweezers = 5,
    kBrush = 6,
    kXRay = 7,
    kDressing = 8,
};
inline constexpr int kTools = 8;
inline constexpr int kToolsPerSet = 4;

// Where a picked tool goes first.
enum class PickUp : uint8_t { AtTouch, AboveThumbnail, StaysPut };

struct ToolRow {
    ToolTray::Row tray;
    PickUp pickUp;
    Point tip;  // the tool's working tip: where the probe stands from the finger
};

inline constexpr float kTrayY = 67;
inline constexpr float kBelowScreenY = -300;
inline constexpr float kAboveThumbnailY = 158;  // the tweezers are picked up here

inline constexpr ToolRow kToolRows[kTools] = {
    {{"Inj_Tool2_Thumb_1.png", 225, kTrayY, "Use_Hammer.png", {0.9f, 0.1f}, ToolTray::kUsable},
     PickUp::AtTouch, {-150, 30}},
    {{"Inj_Tool2_Thumb_2.png", 410, kTrayY, "Use_Plucker.png", {0.9f, 0.2f}, ToolTray::kUsed},
     PickUp::AtTouch, {-150, 0}},
    {{"Inj_Tool2_Thumb_3.png", 594, kTrayY, "Bandaid1_use.png", {0.5f, 0.5f}, ToolTray::kUsable},
     PickUp::AtTouch, {0, 0}},
    {{"Inj_Tool2_Thumb_4.png", 778, kTrayY, "Use_eye_dropper.png", {0.5f, 0}, ToolTray::kUsable},
     PickUp::AtTouch, {0, 55}},
    {{"Inj_Tool1_Thumb_1.png", 225, kBelowScreenY, "Use_Twizer.png", {0.9f, 0.9f}, ToolTray::kUsable},
     PickUp::AboveThumbnail, {-140, -140}},
    {{"Inj_Tool1_Thumb_2.png", 412, kBelowScreenY, "Inj_Paint_Brush.png", {0.9f, 0.9f}, ToolTray::kUsable},
     PickUp::AtTouch, {-90, -75}},
    {{"Inj_Tool1_Thumb_3.png", 599, kBelowScreenY, "Inj_Xray_Use.png", {0.5f, 0.5f}, ToolTray::kUsable},
     PickUp::AtTouch, {0, 0}},
    {{"Inj_Tool1_Thumb_4.png", 786, kBelowScreenY, "Inj_Dressing_Roll_use.png", {0.5f, 0.5f}, ToolTray::kLocked},
     PickUp::StaysPut, {0, 0}},
};

// --- the dinosaur's reactions ---------------------------------------------------

struct Reaction {
    const char* animation;
    const char* effect;
};
// Kind 1 to 9.
inline constexpr Reaction kReactions[9] = {
    {"Pain", "Pain.mp3"},          {"Sad", "Sad.mp3"},
    {"Cry", "Crying2.mp3"},        {"Happy", "Laguh1.mp3"},
    {"Medicine_Apply", "Bath_Laguh1.mp3"}, {"Laugh", "Laguh2.mp3"},
    {"Tap_1", "Bath_Laguh2.mp3"},  {"Tap_2", "Laguh3.mp3"},
    {"Pain", "Inj_Pain.mp3"},
};
enum ReactionKind { kPain = 1, kSad = 2, kCry = 3, kHappy = 4, kMedicine = 5, kLaugh = 6, kIdleOnly = 10 };
inline constexpr double kReactionLock = 1.33;
inline constexpr int kIdles = 200;

// --- the first round's targets -------------------------------------------------

inline constexpr int kBees = 3;
struct Bee {
    const char* skeleton;  // json and atlas of this name
    Point at;
    Point hint;
    Point onPlate;  // its picture, in the plate
};
inline constexpr Bee kBeeRows[kBees] = {
    {"Bee_Leg", {421.92f, 249.36f}, {403, 289.5f}, {130, 105}},
    {"Bee_Tail", {730.24f, 283.02f}, {743, 326}, {180, 60}},
    {"Bee_Wing", {599.7f, 566.04f}, {574.5f, 611.5f}, {240, 90}},
};
// The slots of bee n on the dinosaur, formats of n ("%d_Bee_Leg_%d" with n and 1 to 3 after them).
inline constexpr const char* kBeeSlots[] = {"%d_Bee_Body",          "%d_Bee_Face",         "%d_Bee_Eye_Left",
                                            "%d_Bee_Eye_Right",     "%d_Bee_Eyeball_Left", "%d_Bee_Eyeball_Right",
                                            "%d_Bee_Mouth",         "%d_Bee_Shadow"};
inline constexpr const char* kBeeLegSlot = "%d_Bee_Leg_%d";
inline constexpr const char* kBeeWingSlot = "%d_Bee_Wing_%d";
inline constexpr const char* kWingPicture = "1_Bee_Wing_%d.png";
inline constexpr int kLegsAndWings = 3;
inline constexpr float kBeeReach = 20;     // hammer and plucker
inline constexpr float kPlateReach = 35;   // a bee put down
inline constexpr double kKnock = 0.8;

inline constexpr Point kPlateStart{-350, 260.27f};
inline constexpr Point kPlateNear{90, 260};
inline constexpr Point kPlateHint{150, 260.27f};
inline constexpr float kPlateAwayX = -300;
inline constexpr float kPlateGoneX = -350;  // where the tweezers send it when done

inline constexpr int kWounds = 4;
inline constexpr Point kWoundHints[kWounds] = {{359, 378.5f}, {524.5f, 350}, {455.5f, 250}, {421, 522.5f}};
inline constexpr float kWoundReach = 25;
inline constexpr int kDesigns = 9;
inline constexpr float kDesignRowsY[3] = {550, 390, 230};
inline constexpr float kDesignColumnsX[3] = {390, 510, 630};
inline constexpr double kChooserClose = 0.15;

inline constexpr Point kEyeHint{288, 644};
inline constexpr float kEyeReach = 25;
inline constexpr Point kEyeDropStart{256.5f, 624};
inline constexpr Point kSecondDropAt{318, 605.5f};

// --- the second round's targets ------------------------------------------------

inline constexpr int kSplinters = 5;
struct Splinter {
    Point hint;
    Point onPlate;  // "Twizzer_injury_%d.png", in the plate
};
inline constexpr Splinter kSplinterRows[kSplinters] = {
    {{631, 245}, {130, 85}},     {{799, 277}, {120, 40}}, {{391.5f, 427}, {240, 90}},
    {{494, 599}, {180, 60}},     {{487, 456}, {230, 35}},
};
inline constexpr float kSplinterReach = 25;
inline constexpr int kSplinterBack = 1;  // a splinter put back in its wound can be pulled again

inline constexpr int kBruises = 2;
inline constexpr Point kBruiseSpots[kBruises] = {{451.84f, 325.69f}, {611.08f, 320.47f}};
// The first two bee hints move here at the swap of rounds and mark the bruises.
inline constexpr Point kBruiseHints[kBruises] = {{456.84f, 325.69f}, {611.08f, 320.47f}};
inline constexpr int kBruiseDone = 40;
inline constexpr double kRubPause = 0.05;  // one accepted rub per bruise in this time
inline constexpr float kRubFade = 0.02f;

inline constexpr Point kFracture{613.93f, 349.39f};
inline constexpr float kFractureReach = 20;
inline constexpr float kLensRadius = 70;
inline constexpr float kLensWide = 1.45f;  // 203 points wide, 140 high
inline constexpr unsigned kLensSegments = 100;
inline constexpr float kLensAngle = 180;
inline constexpr double kPuzzleOpens = 0.5;

inline constexpr Point kLooseBones[2] = {{526.7f, 470.28f}, {487.82f, 337.07f}};
inline constexpr const char* kLooseBonePictures[2] = {"Bon_Puzzel_bone4.png", "Bon_Puzzel_bone5.png"};
inline constexpr const char* kSetBonePictures[2] = {"Bon_Puzzel_bone1.png", "Bon_Puzzel_bone2.png"};
inline constexpr Point kJoinedBone{241, 263};  // in the panel
inline constexpr Point kBoneHand{526.7f, 440.28f};
inline constexpr Point kBoneBurst{526.7f, 430.28f};

inline constexpr Point kDressingHint{670.7f, 315.49f};
inline constexpr float kDressingReach = 20;
inline constexpr int kDressingTurns = 3;

// States kept in tags and opacities.
inline constexpr int kDone = 5;         // a hint's target is done; a bone is set; the fracture found
inline constexpr int kKnockedOut = 1;   // a bee skeleton's tag
inline constexpr uint8_t kEmpty = 255, kCarrying = 254;
inline constexpr uint8_t kDressed = 254;  // the fracture spot once the dressing is on
inline constexpr uint8_t kOpen = 255;   // a shade's opacity while its panel takes every tap
inline constexpr uint8_t kClosing = 254;

} // namespace doctor
