#pragma once
// The colouring book's tables: the palette, the pages, the tools, the size
// slider and the places of its pictures (design points, 1024 x 768).
#include <cstdint>

#include "frame/Scenery.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace colorbook {

using scenery::at;
using scenery::mid;

inline constexpr int kPages = 25;
inline constexpr const char* kPagePicture = "Color_page%d.png";

// --- the palette ----------------------------------------------------------------
inline constexpr int kColours = 30;
// The first ten colours; the other twenty are drawn anew at each set-up.
inline constexpr platform::Color3B kFixedColours[] = {
    {255, 0, 0},     // red
    {0, 255, 0},     // green
    {0, 0, 255},     // blue
    {255, 127, 0},   // orange
    {166, 166, 166}, // grey
    {255, 0, 255},   // magenta
    {255, 255, 0},   // yellow
    {0, 0, 0},       // black
    {255, 0, 111},
    {109, 53, 241},
};
inline constexpr int kFixedCount = static_cast<int>(sizeof kFixedColours / sizeof kFixedColours[0]);
// A drawn channel is draw % 246 + 10: 10 to 255.
inline constexpr uint32_t kChannelSpan = 246;
inline constexpr uint32_t kChannelLow = 10;

// A palette item: a widget of (120, 115) tagged 101 + its colour, its box at
// (55, 55); the box holds two box layers and three brush layers, the second
// of each tinted with the colour.
inline constexpr int kItemTagBase = 101;
inline constexpr platform::Size kItemSize{120, 115};
inline constexpr platform::Vec2 kBoxAt{55, 55};
inline constexpr const char* kBox = "Color_Box1.png";
inline constexpr const char* kBoxTinted = "Color_Box2.png";
inline constexpr const char* kBoxTop = "Color_Box3.png";
inline constexpr const char* kBrushBack = "Color_Brush1.png";
inline constexpr const char* kBrushTinted = "Color_Brush2.png";
inline constexpr const char* kBrushTop = "Color_Brush3.png";
inline constexpr float kBrushLayerY = 45;
// The list: (150, window height) at (1000, middle); off screen at x 1500 while erasing.
inline constexpr float kListX = 1000;
inline constexpr float kListAwayX = 1500;
inline constexpr float kListWidth = 150;
inline constexpr int kListZ = 8;

// --- the brush ---------------------------------------------------------------------
inline constexpr const char* kStamp = "brush.png";
inline constexpr float kStartBrushScale = 0.75f;
// Stamps are drawn only when they meet this rectangle (the page).
inline constexpr platform::Rect kDrawingRect{190, 133.5f, 640, 445};

// --- the size slider ---------------------------------------------------------------
inline constexpr const char* kSizePanel = "Color_Size_Panel.png";
inline constexpr const char* kSizeLine = "Color_Size_Line.png";
inline constexpr const char* kSizeKnob = "Color_Size_Line_Top.png";
// The panel stands 30 below its own half height, the line and the knob 20.
inline constexpr float kPanelDrop = 30;
inline constexpr float kLineDrop = 20;
// The knob stays within the window's middle ± (142 − 30).
inline constexpr float kKnobHalfTrack = 142 - 30;
// On release: brush scale = (knob x − 40) / 624, and 0.25 less left of 420.
inline constexpr float kKnobOffset = 40;
inline constexpr float kKnobSpan = 624;
inline constexpr float kSmallBelowX = 420;
inline constexpr float kSmallStep = 0.25f;

// --- the pictures ---------------------------------------------------------------------
inline constexpr scenery::PictureRow kBackground = scenery::fullScreen("Color_BG.png");
inline constexpr scenery::PictureRow kPaper = {
    .file = "Color_page.png", .x = at(503.5f), .y = at(373), .stretch = true};
inline constexpr scenery::PictureRow kNextPage = {.file = "Next_View.png", .x = at(823), .y = at(636), .z = 7};
inline constexpr scenery::PictureRow kPreviousPage = {
    .file = "Previous_View.png", .x = at(190), .y = at(636), .z = 7};
inline constexpr scenery::PictureRow kFrame = scenery::fullScreen("Color_Bg_Cut.png");
inline constexpr scenery::PictureRow kFlash = scenery::fullScreen("Color_Camera_Flash_Screen.png");
inline constexpr scenery::PictureRow kStrip = {
    .file = "Color_pannel.png", .x = {1, 0, -50}, .y = mid(), .stretch = true};
inline constexpr scenery::PictureRow kSizePanelRow = {
    .file = kSizePanel, .x = mid(), .y = {0, 0.5f, -kPanelDrop}};

// --- the tools ------------------------------------------------------------------------
enum Tool { kBrush = 1, kEraser = 2, kCamera = 3, kClear = 4 };
inline constexpr int kTools = 4;
inline constexpr const char* kToolPanel = "Color_Thumb_pannel.png";
inline constexpr const char* kToolIcon = "Color_Thumb_%d.png";
// Panel 1 stands (anchor (0, 0.5)) at (0, 590); each next one lower by the
// height of the panel above.
inline constexpr float kFirstPanelY = 590;
// Tool n's icon in its panel: (x, panel height / 2 + dy).
struct ToolIcon {
    float x, dy;
};
inline constexpr ToolIcon kToolIcons[kTools] = {{20, -20}, {20, -20}, {20, -15}, {35, 5}};
// The camera's light, (w/2 + 20, h − 18) of the icon.
inline constexpr const char* kLight = "Thumb_Light.png";
inline constexpr float kLightDx = 20, kLightDropY = 18;
// The clear tool's badge, (w/2 + 25, h/2 + 50) of the icon.
inline constexpr const char* kBadge = "Color_Thumb_4_1.png";
inline constexpr float kBadgeDx = 25, kBadgeDy = 50;

// --- states kept in opacity -------------------------------------------------------------
inline constexpr uint8_t kLive = 255;
inline constexpr uint8_t kSelected = 254;  // the chosen brush or eraser; the dismissed card
inline constexpr uint8_t kDimTool = 190;   // nothing to clear
inline constexpr uint8_t kDimPage = 220;   // the first or last page
inline constexpr platform::Color3B kGrey{166, 166, 166};

// --- the how-to card and the sounds --------------------------------------------------------
inline constexpr const char* kHintPicture = "Min_Hint_Pop_2.png";
inline constexpr const char* kHintVoice = "Enter_color.mp3";
inline constexpr int kHintZ = 9;
inline constexpr const char* kTap = "Tap.mp3";
inline constexpr const char* kCameraSound = "camera_sound_effect.mp3";
inline constexpr const char* kPictureFile = "Image_Save.png";

// --- timings ------------------------------------------------------------------------------
inline constexpr double kPageLock = 0.3;
inline constexpr double kPulseHalf = 0.2;      // a colour box: 0.95 and back
inline constexpr double kToolPulseHalf = 0.1;  // a tool icon: 0.9 and back
inline constexpr double kPageButtonHalf = 0.15; // a page button: 0.8 and back
inline constexpr double kSelectWait = 0.2, kSelectGrow = 0.1;  // brush / eraser: 1.15
inline constexpr double kBadgeHalf = 0.2;      // the badge wiggles ±10°
inline constexpr double kBlink = 0.2;

} // namespace colorbook
