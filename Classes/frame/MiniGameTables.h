#pragma once
// The mini-game menu's ten buttons, one row each: two rows of five columns,
// 330 apart from x = 180, odd buttons in the top row.
namespace minigame_menu {

struct ButtonRow {
    int tag;             // 300 + the button's number; MiniGameNo is tag - 300
    const char* file;    // the button's picture
    float x, y;          // in the strip
    const char* scene;   // the game it starts
    bool drawsImage;     // ImageNo drawn from 1 to 6 just before the start
};

inline constexpr ButtonRow kButtons[] = {
    {301, "Mini_Game_Level1.png", 180, 450, "Fire_Camp_Party", false},
    {302, "Mini_Game_Level2.png", 180, 140, "Water_Jump", false},
    {303, "Mini_Game_Level3.png", 510, 450, "Dance_View", false},
    {304, "Mini_Game_Level4.png", 510, 140, "Hole_Game_View", false},
    {305, "Mini_Game_Level5.png", 840, 450, "ABCD_Shadow", false},
    {306, "Mini_Game_Level6.png", 840, 140, "Pop_It_Puzzle", true},
    {307, "Mini_Game_Level7.png", 1170, 450, "MachingPuzzel_View1", false},
    {308, "Mini_Game_Level8.png", 1170, 140, "Maze_View", true},
    {309, "Mini_Game_Level9.png", 1500, 450, "Memory_View", false},
    {310, "Mini_Game_Level10.png", 1500, 140, "Color_Book", false},
};

// The strip: inner size 1800 by 618 behind a 1024 by 618 view at (0, 80).
inline constexpr float kInnerWidth = 1800;
inline constexpr float kViewWidth = 1024;
inline constexpr float kHeight = 618;
inline constexpr float kStripY = 80;

} // namespace minigame_menu
