#pragma once
// What one scene leaves for the next: the program-wide values every scene
// reads and writes, and the names of the stored keys. They start from these
// values at every launch; only the stored keys outlive the process.
#include <cstdint>

#include "platform/core/Geometry.h"

// Which egg, picture or maze a game shows (1 to 6); 8 the fossil dig, 9 the
// fish story; 0 while the level list is shown.
extern int32_t ImageNo;
// The level list's entry last started (1 to 18); 19 sends the celebration back to the list.
extern int32_t Selectrd_Level;
// Rounds finished in the current visit to a repeating game.
extern int32_t TryCount;
// 1 makes the next game show its how-to card first.
extern uint8_t HintSet;
// The dinosaur (1 to 6) of the two fossil games.
extern int32_t Dino_No;
// Cards in the next memory round (even, 4 to 14).
extern int32_t Memory_Cnt;
// The doctor game's tool round: 2 the first four tools, 1 the second four, 3 both done.
extern int32_t ToolSet;
// Which menu is home: 1 the world map, 2 the level list.
extern int32_t LevelScreenNo;
// The mini-game picked in the mini-game menu (1 to 10); 0 otherwise.
extern int32_t MiniGameNo;
extern uint8_t isSoundOnOff;  // sound effects muted
extern uint8_t isMusicOnOff;  // music muted
extern uint8_t isBgChange;    // a game has replaced the menu music
extern uint8_t isMainScreen;  // the title was shown since the last menu intro
extern uint8_t isMinigame;    // the mini-game menu has played its intro
// Saved position of the level list (a percentage) or of the world map (an x offset).
extern float Level_Scroll;
// Saved position of the mini-game menu (a percentage).
extern float Min_Scroll;
extern uint8_t isIphone5;  // device-shape flag of the launch probe; false after launch
extern float ScreenScal;   // only logged
extern float Iphone_Pos;   // offset of the overlay panel's buttons; stays 0
extern float DRAW_SX;      // x scale of the flood-fill brush
extern float DRAW_SY;      // y scale of the flood-fill brush
extern platform::Vec2 OUT_SCREEN;  // off-screen parking position of the flood fill

// Derived from the window size at each use.
float IPAD_WIDTH();
float IPAD_HEIGHT();
float SCALE_RATIO_X();
float SCALE_RATIO_Y();

// Stored keys.
inline constexpr const char* kKeyDiamond = "diamond";
inline constexpr const char* kKeyHoleBest = "Hole_Best";
inline constexpr const char* kKeyTreeJumpBest = "TreeJump_Best";
inline constexpr const char* kKeyWaterBest = "Water_Best";
inline constexpr const char* kKeyCurrentDownload = "Current_Download";
inline constexpr const char* kKeyIsDownloadStory = "isdownload_Story%d";

// Back to the values at process start (tests start every road from there).
void resetSharedState();
