#pragma once
// The six dinosaurs of the jigsaw's assembly, one row each, looked up by
// Dino_No: the pieces, where the full shadow stands, where each piece
// belongs on it, and the living dinosaur that takes the pieces' place at the
// end (its skeleton, place, size, the slots cleared to show the plain
// dinosaur, its celebration and its laugh). The skeletons are the ones the
// other scenes dress, bathe and doctor, hence the slots to clear.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "frame/Scenery.h"
#include "frame/SlotList.h"
#include "minigames/JigsawTables.h"
#include "platform/core/Geometry.h"

namespace jigsaw {

// A run of slots: for each first number from `from` to `to` (and, when
// `innerTo` is not 0, each second number from `innerFrom` to `innerTo`),
// every format in turn. A format without a number is one name.
struct SlotRun {
    enum Op { Hide, Transparent };  // mHelper::hideSlot, or SetOpacityItem at alpha 0
    Op op;
    std::span<const char* const> formats;
    int from = 0, to = 0;
    int innerFrom = 0, innerTo = 0;
};

struct DinoPuzzleEntry {
    int pieces;
    platform::Vec2 shadow;
    std::span<const platform::Vec2> targets;  // piece k at targets[k - 1]
    const char* json;
    const char* atlas;
    platform::Vec2 skeletonAt;
    scenery::Point skeletonScale;
    std::span<const SlotRun> slots;
    const char* celebration;
    const char* laugh;
};

namespace detail {
inline constexpr platform::Vec2 kTargets1[] = {{356, 196},     {486.5f, 162.5f}, {463, 247.5f}, {523.5f, 314},
                                               {675.5f, 283},  {558.5f, 270},    {783.5f, 274}, {554, 219.5f},
                                               {402.5f, 198},  {318.5f, 338.5f}};
inline constexpr platform::Vec2 kTargets2[] = {{531.5f, 157.5f}, {527.5f, 235.5f}, {481, 311},      {574.5f, 314},
                                               {396, 219.5f},    {279.5f, 211.5f}, {656.5f, 360},   {735, 408.5f},
                                               {609.5f, 212.5f}, {378.5f, 477.5f}};
inline constexpr platform::Vec2 kTargets3[] = {{489.5f, 296.5f}, {491.5f, 187.5f}, {464.5f, 361}, {638.5f, 250.5f},
                                               {534.5f, 180.5f}, {473.5f, 326.5f}, {458.5f, 502.5f}};
inline constexpr platform::Vec2 kTargets4[] = {{565.5f, 168}, {403, 169.5f},    {526, 292.5f}, {595, 310},
                                               {367, 282},    {758.5f, 324},    {341, 441.5f}, {615, 217.5f},
                                               {485, 205.5f}, {286, 551.5f}};
inline constexpr platform::Vec2 kTargets5[] = {{400.5f, 190.5f}, {550, 172},    {559, 440},      {413, 345},
                                               {475, 262.5f},    {569, 300.5f}, {737.5f, 234},   {447, 221.5f},
                                               {611, 222},       {325.5f, 456.5f}};
inline constexpr platform::Vec2 kTargets6[] = {{288, 175},    {373, 328},   {405, 441},      {484.5f, 231.5f},
                                               {557, 274},    {677, 225.5f}, {776, 209},     {543, 162.5f},
                                               {717.5f, 169}, {368, 497}};

// Dinosaur 3, the dress-up dinosaur: every piece of clothing taken off.
inline constexpr const char* kClothes[] = {"Goggle_%d", "Cap_%d",  "Sleeve_%d",      "Dress_%d",
                                           "Tail_Wear_%d", "Pant_%d", "Shoes_Front_%d", "Shoes_Back_%d"};
inline constexpr const char* kBlazer[] = {"Blazer_%d"};
inline constexpr SlotRun kSlots3[] = {
    {SlotRun::Hide, kClothes, 1, 5},
    {SlotRun::Hide, kBlazer, 5, 5},
};

// Dinosaur 4, the bath dinosaur: clean and dry, out of the water.
inline constexpr const char* kSoap[] = {"Soap_Dirt_%d"};
inline constexpr const char* kShampoo[] = {"Shampoo_Dirt_%d"};
inline constexpr const char* kLegsAndDryer[] = {"Shadow_Leg_%d", "Hair_Dryer_Dirt_%d"};
inline constexpr const char* kDryer[] = {"Hair_Dryer_Dirt_%d"};
inline constexpr const char* kWater[] = {"Water_Up", "Water_Line_Shadow", "Water_Blank", "Shadow_Full"};
inline constexpr const char* kWaterLines[] = {"Water_Line_%d"};
inline constexpr SlotRun kSlots4[] = {
    {SlotRun::Transparent, kSoap, 1, 96},
    {SlotRun::Transparent, kShampoo, 1, 13},
    {SlotRun::Hide, kLegsAndDryer, 1, 4},
    {SlotRun::Hide, kDryer, 5, 5},
    {SlotRun::Hide, kWater},
    {SlotRun::Hide, kWaterLines, 1, 8},
};

// Dinosaur 5, the doctor's patient: healed, no bees, no glass, no shadows.
inline constexpr const char* kShadows5[] = {"Shadow_Dino",         "Shadow_Leg_Back_2",       "Shadow_Leg_Front_1",
                                            "Dark_Shadow_Leg_Back_1", "Dark_Shadow_Leg_Front_2", "Shadow_Leg_Front_2"};
inline constexpr const char* kBandaids[] = {"Bandaid_%d_%d"};
inline constexpr const char* kDressings[] = {"Dressing_Roll_1", "Dressing_Roll_2", "Dressing_Roll_3"};
inline constexpr const char* kBee[] = {"%d_Bee_Body",          "%d_Bee_Face",         "%d_Bee_Eye_Left",
                                       "%d_Bee_Eye_Right",     "%d_Bee_Eyeball_Left", "%d_Bee_Eyeball_Right",
                                       "%d_Bee_Mouth",         "%d_Bee_Shadow"};
inline constexpr const char* kBeeLimbs[] = {"%d_Bee_Leg_%d", "%d_Bee_Wing_%d"};
inline constexpr const char* kEyes[] = {"Eyewhite_Injured_Right", "Eyewhite_Injured_Left"};
inline constexpr const char* kBandaidBlood[] = {"Bandaid_Blood_%d"};
inline constexpr const char* kGlass[] = {"Glass_%d", "Glass_Blood_%d"};
inline constexpr SlotRun kSlots5[] = {
    {SlotRun::Hide, kShadows5},
    {SlotRun::Hide, kBandaids, 1, 4, 1, 9},
    {SlotRun::Hide, kDressings},
    {SlotRun::Hide, kBee, 1, 1},
    {SlotRun::Hide, kBeeLimbs, 1, 1, 1, 3},
    {SlotRun::Hide, kBee, 2, 2},
    {SlotRun::Hide, kBeeLimbs, 2, 2, 1, 3},
    {SlotRun::Hide, kBee, 3, 3},
    {SlotRun::Hide, kBeeLimbs, 3, 3, 1, 3},
    {SlotRun::Hide, kEyes},
    {SlotRun::Hide, kBandaidBlood, 1, 4},
    {SlotRun::Hide, kGlass, 1, 5},
};
} // namespace detail

// Dinosaur n at index n; entry 0 stays empty.
inline constexpr std::array<DinoPuzzleEntry, 7> kDinoPuzzles = {{
    {},
    {10, {513.5f, 292.5f}, detail::kTargets1, "Care_View.json", "Care_View.atlas", {487.5f, 94.5f}, {0.92f, 0.92f},
     {}, "Jump", "Laguh1.mp3"},
    {10, {520, 384}, detail::kTargets2, "Flying_Dino_Puzzle.json", "Flying_Dino_Puzzle.atlas", {488, -78}, {1, 1},
     {}, "Tap", "Laguh2.mp3"},
    {7, {514.5f, 352.5f}, detail::kTargets3, "Dressup.json", "Dressup.atlas", {488.5f, 46}, {1.1f, 1.1f},
     detail::kSlots3, "Tap", "Laguh3.mp3"},
    {10, {512.5f, 384}, detail::kTargets4, "Bath_View.json", "Bath_View.atlas", {523, 104.5f}, {1.25f, 1.25f},
     detail::kSlots4, "Happy", "Laguh3.mp3"},
    {10, {512, 350}, detail::kTargets5, "Injury_View.json", "Injury_View.atlas", {511, 110.5f}, {0.95f, 0.95f},
     detail::kSlots5, "Happy_Dance", "Laguh4.mp3"},
    {10, {511, 334}, detail::kTargets6, "Fishing_Dino.json", "Fishing_Dino.atlas", {456.5f, 36.5f}, {-1.4f, 1.4f},
     {}, "Happy", "Laguh4.mp3"},
}};

// The row of dinosaur n, or nullptr outside 1 to 6.
inline const DinoPuzzleEntry* dinoPuzzle(int n) { return n >= 1 && n <= 6 ? &kDinoPuzzles[static_cast<size_t>(n)] : nullptr; }

// The slot names of an entry's runs with one operation, in the order written.
inline std::vector<std::string> slotNames(const DinoPuzzleEntry& entry, SlotRun::Op op) {
    std::vector<std::string> out;
    for (const SlotRun& run : entry.slots) {
        if (run.op != op) continue;
        for (int i = run.from; i <= run.to; ++i) {
            const int innerFrom = run.innerTo ? run.innerFrom : 0, innerTo = run.innerTo;
            for (int j = innerFrom; j <= innerTo; ++j)
                for (const char* format : run.formats) out.push_back(SlotList::name(format, i, j));
        }
    }
    return out;
}

} // namespace jigsaw
