#include "SharedState.h"

#include "platform/core/Director.h"

int32_t ImageNo = 2;
int32_t Selectrd_Level = 0;
int32_t TryCount = 0;
uint8_t HintSet = 0;
int32_t Dino_No = 1;
int32_t Memory_Cnt = 4;
int32_t ToolSet = 1;
int32_t LevelScreenNo = 1;
int32_t MiniGameNo = 0;
uint8_t isSoundOnOff = 0;
uint8_t isMusicOnOff = 0;
uint8_t isBgChange = 0;
uint8_t isMainScreen = 0;
uint8_t isMinigame = 0;
float Level_Scroll = 0;
float Min_Scroll = 0;
uint8_t isIphone5 = 0;
float ScreenScal = 0;
float Iphone_Pos = 0;
float DRAW_SX = 1.0f;
float DRAW_SY = 1.0f;
platform::Vec2 OUT_SCREEN(1800, 1800);

float IPAD_WIDTH() {
    platform::Size s = platform::Director::getInstance()->getWinSize();
    return s.width < s.height ? 768.0f : 1024.0f;
}

float IPAD_HEIGHT() {
    platform::Size s = platform::Director::getInstance()->getWinSize();
    return s.width > s.height ? 768.0f : 1024.0f;
}

float SCALE_RATIO_X() { return platform::Director::getInstance()->getWinSize().width / IPAD_WIDTH(); }
float SCALE_RATIO_Y() { return platform::Director::getInstance()->getWinSize().height / IPAD_HEIGHT(); }

void resetSharedState() {
    ImageNo = 2;
    Selectrd_Level = 0;
    TryCount = 0;
    HintSet = 0;
    Dino_No = 1;
    Memory_Cnt = 4;
    ToolSet = 1;
    LevelScreenNo = 1;
    MiniGameNo = 0;
    isSoundOnOff = 0;
    isMusicOnOff = 0;
    isBgChange = 0;
    isMainScreen = 0;
    isMinigame = 0;
    Level_Scroll = 0;
    Min_Scroll = 0;
    isIphone5 = 0;
    ScreenScal = 0;
    Iphone_Pos = 0;
    DRAW_SX = 1.0f;
    DRAW_SY = 1.0f;
    OUT_SCREEN = platform::Vec2(1800, 1800);
}
