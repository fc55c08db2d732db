#pragma once
// The world map's signboards and hot spots, one row each, in the map layer's
// coordinates.
namespace world_map {

// The press pulse of a board: scale to `up` in `upSeconds`, then to `down` in `downSeconds`.
struct Pulse {
    float up;
    double upSeconds;
    float down;
    double downSeconds;
};
inline constexpr Pulse kSwell{1.12f, 0.1, 1.0f, 0.2};
inline constexpr Pulse kShrink{0.95f, 0.1, 0.85f, 0.2};

struct BoardRow {
    int board;          // "Level_Board_%d.png"
    float x, y;
    int imageNo;        // ImageNo set before the scene opens
    const char* scene;  // the scene a tap opens
    Pulse pulse;
};

inline constexpr BoardRow kBoards[] = {
    {1, 406.76f, 152.31f, 5, "Egg_Crack_View", kSwell},
    {2, 779.38f, 246.18f, 3, "Egg_Crack_View", kSwell},
    {3, 654.7f, 383.18f, 1, "Egg_Crack_View", kSwell},
    {4, 422.4f, 444.34f, 4, "Egg_Crack_View", kSwell},
    {5, 291.56f, 553.38f, 6, "Egg_Crack_View", kSwell},
    {6, 464, 608, 7, "Mini_Game_Level", kSwell},
    {7, 698.78f, 619.27f, 2, "Egg_Crack_View", kShrink},
    {8, 1128.5f, 490.5f, 8, "Skeleton_Puzzel", kSwell},
    {9, 1262.5f, 297, 9, "Fish_Cleaning", kSwell},
};

struct HotSpotRow {
    float x, y, width, height;
    int board;          // the board that pulses
    int imageNo;
    const char* scene;
    bool asksForAd;     // a full-screen ad before the scene opens
};

inline constexpr HotSpotRow kHotSpots[] = {
    {65.9f, 32.11f, 408, 182, 1, 5, "Egg_Crack_View", true},
    {730, 208, 205, 155, 2, 3, "Egg_Crack_View", true},
    {177.5f, 335.5f, 211, 152, 4, 4, "Egg_Crack_View", true},
    {631, 363, 341, 117, 3, 1, "Egg_Crack_View", true},
    {42, 475, 269, 195, 5, 6, "Egg_Crack_View", true},
    {812, 584, 180, 156, 7, 2, "Egg_Crack_View", true},
    {389, 581, 211, 100, 6, 7, "Mini_Game_Level", false},
    {1117, 366.5f, 220, 95, 8, 8, "Skeleton_Puzzel", true},
    {1041, 171, 220, 112, 9, 9, "Fish_Cleaning", true},
};

// The map layer's x stays within [kMinX, 0].
inline constexpr float kMinX = -345;
// A touch that has moved the map more than this many points is a drag, not a tap.
inline constexpr float kTapSlop = 3;

struct DinoRow {
    const char* name;  // "%s.json" / "%s.atlas"
    float x, y;
    float scaleX, scaleY;
    float rotation;
};

inline constexpr DinoRow kDinos[] = {
    {"Dino_Fly", 931.56f, 519.58f, -0.9f, 0.9f, -10},
    {"Dino_Water", 145.5f, 472.5f, 0.7f, 0.7f, 0},
    {"Dino_Fish", 246, 16, -0.7f, 0.7f, 0},
    {"Dino_Blue", 821, 365, -0.7f, 0.7f, 0},
    {"Dino_Green", 858.5f, 142, 0.9f, 0.9f, 0},
    {"Dino_Purple", 267, 323.5f, -0.7f, 0.7f, 0},
};

struct TreeRow {
    const char* skeleton;  // "%s.json" / "%s.atlas"
    float x, y;
    float scale;
    int z;
};

// In the order planted: the first is the tree whose animations are logged.
inline constexpr TreeRow kTrees[] = {
    {"Tree", 42.5f, 521, 1, 0},
    {"Tree", -15, 430, 1, 0},
    {"Tree", 31, 258, 1, 11},
    {"Tree", 553, 241.5f, 1, 0},
    {"Tree", 748.5f, 29.5f, 1, 0},
    {"Tree", 525.5f, 594, 0.5f, 0},
    {"Palm_Tree_1", 175.5f, 132, 1, 0},
    {"Palm_Tree_1", 1013.5f, 263.5f, 1, 0},
    {"Palm_Tree_2", 601.5f, -15, 1, 0},
    {"Palm_Tree_2", 115, 133.5f, 1, 0},
    {"Palm_Tree_2", 627, 602, 0.5f, 0},
    {"Tree", 381, 471, 1, 0},
};

} // namespace world_map
