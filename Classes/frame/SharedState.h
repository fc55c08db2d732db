#pragma once
// What one scene leaves for the next: the program-wide values every scene
// reads and writes, and the names of the stored keys. They start from the
// values of the table below at every launch; only the stored keys outlive the
// process.
#include <cstdint>

#include "platform/core/Geometry.h"

// The program-wide values, one row each: type, name, value at launch. The
// header declares them, SharedState.cpp defines them with these values and
// puts them back to these values at every reset to launch state (tests start
// every road there). Comments inside the table are block comments: every row
// but the last continues the macro.
#define DINO_SHARED_STATE(X)                                                                 \
    /* Which egg, picture or maze a game shows (1 to 6); 8 the fossil dig, 9 the */          \
    /* fish story; 0 while the level list is shown. */                                       \
    X(int32_t, ImageNo, 2)                                                                   \
    /* The level list's entry last started (1 to 18); 19 sends the celebration */            \
    /* back to the list. */                                                                  \
    X(int32_t, Selectrd_Level, 0)                                                            \
    /* Rounds finished in the current visit to a repeating game. */                          \
    X(int32_t, TryCount, 0)                                                                  \
    /* 1 makes the next game show its how-to card first. */                                  \
    X(uint8_t, HintSet, 0)                                                                   \
    /* The dinosaur (1 to 6) of the two fossil games. */                                     \
    X(int32_t, Dino_No, 1)                                                                   \
    /* Cards in the next memory round (even, 4 to 14). */                                    \
    X(int32_t, Memory_Cnt, 4)                                                                \
    /* The doctor game's tool round: 2 the first four tools, 1 the second four, */           \
    /* 3 both done. */                                                                       \
    X(int32_t, ToolSet, 1)                                                                   \
    /* Which menu is home: 1 the world map, 2 the level list. */                             \
    X(int32_t, LevelScreenNo, 1)                                                             \
    /* The mini-game picked in the mini-game menu (1 to 10); 0 otherwise. */                 \
    X(int32_t, MiniGameNo, 0)                                                                \
    X(uint8_t, isSoundOnOff, 0) /* sound effects muted */                                    \
    X(uint8_t, isMusicOnOff, 0) /* music muted */                                            \
    X(uint8_t, isBgChange, 0)   /* a game has replaced the menu music */                     \
    X(uint8_t, isMainScreen, 0) /* the title was shown since the last menu intro */          \
    X(uint8_t, isMinigame, 0)   /* the mini-game menu has played its intro */                \
    /* Saved position of the level list (a percentage) or of the world map (an */            \
    /* x offset). */                                                                         \
    X(float, Level_Scroll, 0)                                                                \
    /* Saved position of the mini-game menu (a percentage). */                               \
    X(float, Min_Scroll, 0)                                                                  \
    X(uint8_t, isIphone5, 0) /* device-shape flag of the launch probe; false after launch */ \
    X(float, ScreenScal, 0)  /* only logged */                                               \
    X(float, Iphone_Pos, 0)  /* offset of the overlay panel's buttons; stays 0 */            \
    X(float, DRAW_SX, 1.0f)  /* x scale of the flood-fill brush */                           \
    X(float, DRAW_SY, 1.0f)  /* y scale of the flood-fill brush */                           \
    /* Off-screen parking position of the flood fill. */                                     \
    X(platform::Vec2, OUT_SCREEN, (platform::Vec2(1800, 1800)))

#define DINO_DECLARE_SHARED(type, name, launch) extern type name;
DINO_SHARED_STATE(DINO_DECLARE_SHARED)
#undef DINO_DECLARE_SHARED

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
