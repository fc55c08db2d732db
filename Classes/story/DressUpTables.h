#pragma once
// The dress-up scene's wardrobe as data: one row per category (cap, outfit,
// goggles, shoes), in category order, with where its thumbnails stand, how
// they are drawn and pressed, which slots of the dinosaur an item switches,
// the dressing animation and the spot on the body the sparkles fly to.
#include "frame/Scenery.h"

namespace dressup {

enum Category { kCap = 1, kOutfit = 2, kGoggles = 3, kShoes = 4 };
inline constexpr int kCategories = 4;
// Thumbnails per category: item 0 takes the category off, items 1 to 5 are clothes.
inline constexpr int kThumbnails = 6;
inline constexpr int kLastItem = 5;

struct CategoryRow {
    float firstY;       // thumbnail y of item 0; item j stands 97 j lower
    float itemScale;    // shown scale of items 1 to 5 (the none thumbnail is 1)
    float pressScale;   // a tapped thumbnail shrinks to this ...
    float settleScale;  // ... and settles at this, the none thumbnail too
    bool tapHidesHand;  // a thumbnail tap puts the hint hand away
    const char* slots[4];  // the slots of item n, each format filled with n; nullptr ends the list
    const char* dressing;  // the dinosaur's dressing animation
    scenery::Point bodySpot;
    bool sparkleFirst;  // the finishing sparkle comes before the old item is taken off
};

inline constexpr CategoryRow kCategoryRows[kCategories] = {
    {590, 1, 0.8f, 1, true, {"Cap_%d"}, "Cap_Apply", {485.45f, 566.52f}, false},
    {610, 0.85f, 0.7f, 0.85f, false, {"Sleeve_%d", "Dress_%d", "Pant_%d", "Tail_Wear_%d"}, "Cap_Apply",
     {451.32f, 225.19f}, false},
    {590, 1, 0.8f, 1, true, {"Goggle_%d"}, "Goggles_Apply", {448.47f, 475.97f}, false},
    {590, 1, 0.8f, 1, true, {"Shoes_Front_%d", "Shoes_Back_%d"}, "Shoes_Apply", {478.34f, 102.4f}, true},
};

// Outfit 5 comes with a blazer, a slot of its own.
inline constexpr int kBlazerOutfit = 5;
inline constexpr const char* kBlazerSlot = "Blazer_5";

// Every clothing slot, hidden at set-up for n = 1 to 5 in this order.
inline constexpr const char* kClothingSlots[] = {"Goggle_%d",    "Cap_%d",  "Sleeve_%d",      "Dress_%d",
                                                 "Tail_Wear_%d", "Pant_%d", "Shoes_Front_%d", "Shoes_Back_%d"};

inline constexpr float kThumbStep = 97;
inline constexpr float kThumbShownX = 970;
inline constexpr float kThumbNeverShownX = 1425;
inline constexpr float kThumbPutAwayX = 1500;
inline constexpr double kSlide = 0.4;

inline constexpr const char* kThumbnailPicture = "DressUp_Item%d_%d.png";  // (category, item)
inline constexpr const char* kNonePicture = "Bath_None.png";
inline constexpr const char* kIconPicture = "Dressup_Icon_%d.png";
inline constexpr const char* kButtonPicture = "Dressup_Button.png";
inline constexpr float kFirstButtonY = 600;
inline constexpr float kButtonGap = 4;
inline constexpr int kIconTag = 5;

inline constexpr double kDressing = 1.33;  // the dressing lock and the idles' return
inline constexpr int kIdles = 300;

using scenery::at;
using scenery::mid;
inline constexpr scenery::PictureRow kSky = scenery::fullScreen("Dress_Up_Sky.png");
inline constexpr float kCloudY = 180;  // above the window's middle
// The second cloud waits one cloud width right of the first.
inline constexpr scenery::PictureRow kClouds[2] = {
    {.file = "Dress_Up_Cloud.png", .x = mid(), .y = mid(kCloudY), .stretch = true},
    {.file = "Dress_Up_Cloud.png", .x = {0.5f, 1, 0}, .y = mid(kCloudY), .stretch = true},
};
inline constexpr double kCloudLeg = 16;
inline constexpr float kCloudLeftX = -900;
inline constexpr scenery::PictureRow kMeadow[] = {
    scenery::fullScreen("Dress_Up_Bg.png"),
    {.file = "Dress_Side_Panel.png", .x = {1, 0, -46}, .y = mid(-30), .stretch = true},
};
inline constexpr scenery::Point kDinosaurAt{500, 25};

} // namespace dressup
