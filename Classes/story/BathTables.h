#pragma once
// The bath's places: where the foam, the drops, the germs, the dirt, the toys
// and the petals are, one row per entry, and the washing tools' rules.
#include <cstdint>

namespace bath {

struct Point {
    float x, y;
};
struct Area {
    float left, bottom, width, height;
};

// Foam and drops stand at their point shifted by this.
constexpr Point kBodyShift{50, 25};

constexpr Point kSoapFoam[35] = {
    {697, 430.5f}, {654.5f, 430.5f}, {666, 406},      {630, 399.5f},   {642, 358.5f}, {601.5f, 378.5f},
    {604.5f, 346}, {569, 384},       {568, 339.5f},   {538.5f, 418.5f}, {531.5f, 381.5f}, {533, 352},
    {490, 418},    {422.5f, 396.5f}, {459, 418.5f},   {492.5f, 354.5f}, {454, 384},    {430, 346},
    {396.5f, 367.5f}, {365.5f, 384}, {340, 350.5f},   {295.5f, 352},   {312, 409},    {345.5f, 459},
    {349.5f, 505.5f}, {303, 468.5f}, {356, 424.5f},   {350, 542},      {326.5f, 512.5f}, {388.5f, 342.5f},
    {470.5f, 347.5f}, {339.5f, 384}, {510, 386.5f},   {557, 367},      {322, 437.5f},
};

constexpr Point kShampooFoam[35] = {
    {365, 551},    {332.5f, 489.5f}, {385.5f, 432.5f}, {305.5f, 423}, {367, 377},     {439.5f, 363},
    {502, 411},    {450, 425.5f},    {570.5f, 385.5f}, {524.5f, 340.5f}, {609, 341.5f}, {652.5f, 395},
    {708.5f, 427.5f}, {540, 395},    {575.5f, 340.5f}, {496.5f, 369}, {422.5f, 389},  {308, 354},
    {339, 394.5f}, {348.5f, 438},    {327.5f, 525},    {392, 345},     {475.5f, 345},  {636, 376},
    {353.5f, 343.5f}, {306, 386},    {312.5f, 467.5f}, {480, 386.5f},  {423, 435},    {432, 348},
    {509, 372},    {425, 396},       {554, 366.5f},    {701.5f, 425},  {318.5f, 321},
};

constexpr Point kDrops[15] = {
    {339, 512.5f}, {315, 464},      {347.5f, 421.5f}, {308, 376.5f},   {352, 359.5f},
    {406, 387},    {472, 435},      {517.5f, 397},    {463.5f, 356.5f}, {587.5f, 382},
    {630.5f, 387}, {683.5f, 425},   {475.5f, 391.5f}, {551, 376.5f},   {363.5f, 404},
};

// Where bowl n's ten flowers land, in flower order.
constexpr Point kFlowerTargets[4][10] = {
    {{500, 518.5f}, {600, 498}, {936.5f, 232}, {937.5f, 389.5f}, {45.5f, 242.5f}, {420.5f, 160}, {741, 202},
     {46.5f, 447.5f}, {764, 443}, {157, 349}},
    {{410, 514}, {681, 483}, {43, 364.5f}, {155, 477.5f}, {162.5f, 247.5f}, {737.5f, 320.5f}, {858.5f, 423},
     {964.5f, 326}, {876.5f, 175.5f}, {75, 175}},
    {{514, 468}, {600, 423}, {832, 332.5f}, {953.5f, 162.5f}, {756.5f, 389}, {118.5f, 427.5f}, {229.5f, 198},
     {601.5f, 172.5f}, {28.5f, 316}, {802.5f, 251}},
    {{432, 446}, {540, 480}, {122, 401}, {786.5f, 398}, {852.5f, 306}, {623.5f, 170}, {266.5f, 191},
     {94.5f, 310}, {812, 190}, {658, 244.5f}},
};
// Where every flower waits, and goes back to when its bowl is emptied.
constexpr Point kFlowerHome{197.5f, 294};

// The small germs on the dinosaur, and in the germ panel the big germs and,
// 30 above each, its probe and hint.
constexpr Point kSmallGerms[3] = {{521, 389.5f}, {402.5f, 390}, {598.5f, 370.5f}};
constexpr Point kBigGerms[3] = {{477, 357.5f}, {319.5f, 413}, {704, 432.5f}};
constexpr float kGermProbeAbove = 30;

constexpr Point kDryerDirt[5] = {{363, 372.5f}, {642.5f, 379.5f}, {549, 430}, {377, 455}, {712.5f, 418}};

// Where each toy swims once it is put in the water (its hint stands there).
constexpr Point kToySpots[4] = {{534.5f, 560}, {51, 272}, {956, 206}, {799.5f, 342}};
// Where a bowl is poured, at the dinosaur's head.
constexpr Point kBowlSpot{60.5f, 457};

// The washing tools, by tool number (3 soap to 7 hair dryer): the thumbnail,
// where it waits on its page, the sprite that follows the finger, the tip
// probe's offset from the finger and the area of the body it works on.
struct ToolRow {
    const char* thumb;
    Point place;  // on screen; below the edge it waits 350 lower
    const char* sprite;
    Point probe;
    Area body;
};
constexpr int kFirstWashTool = 3;
constexpr ToolRow kTools[5] = {
    {"Soap_thumb.png", {425, 65}, "soap_use.png", {0, 0}, {267.5f, 331.5f, 440, 143}},
    {"Shampoo_thumb.png", {400, 75}, "Shampoo_Use.png", {0, 85}, {227.5f, 301.5f, 495, 213}},
    {"shower_thumb.png", {590, 75}, "Watering-can-Use.png", {-85, -25}, {227.5f, 301.5f, 500, 203}},
    {"Towel_thumb.png", {785, 62}, "Towel_use.png", {0, 0}, {227.5f, 301.5f, 530, 183}},
    {"Hair_Dryer_thumb.png", {235, 90}, "Spa_HairDryer_use.png", {-95, 150}, {207.5f, 301.5f, 480, 213}},
};
constexpr float kPageSlide = 350;

// The magnifier's probe, and the spray probe above the bottle.
constexpr Point kMagnifierProbe{-85, 110};
constexpr Point kSprayProbe{0, 160};

// Step flags, in the order of the completion record.
enum Step : int {
    kStepGerms = 1,
    kStepSoap = 2,
    kStepShampoo = 3,
    kStepRinseSoap = 4,
    kStepRinseShampoo = 5,
    kStepDrySoapRinse = 6,
    kStepDryShampooRinse = 7,
    kStepBlowDry = 8,
    kStepFirstToy = 9,    // toys 1 to 4: 9 to 12
    kStepFirstBowl = 13,  // bowls 1 to 4: 13 to 16
    kStepCount = 16,
};

// What each tool does to a foam or a drop per move, and where it counts.
constexpr int kSoapGain = 2, kSoapFullAbove = 245, kSoapFillsUpTo = 250;
constexpr int kShampooGain = 20, kShampooFullAbove = 229, kShampooFillsBelow = 251;
constexpr int kShowerRinse = 5, kRinsedAtOrBelow = 24;
constexpr int kShowerFill = 10, kDropFullAbove = 229;
constexpr int kTowelWipe = 3, kWipedBelow = 30;
constexpr int kFullFoams = 30, kRinsedFoams = 30, kFullDrops = 12, kWipedDrops = 12, kDirtSpots = 5;

} // namespace bath
