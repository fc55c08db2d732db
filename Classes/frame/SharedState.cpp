/*
 * Defines the program-wide values from the header's table and works out the scale from the design
 * size to the window.
 */
#include "SharedState.h"

#include "platform/core/Director.h"
#include "platform/core/LaunchReset.h"

#define DINO_DEFINE_SHARED(type, name, launch) type name = launch;
DINO_SHARED_STATE(DINO_DEFINE_SHARED)
#undef DINO_DEFINE_SHARED

namespace {
// Every value back to launch when the process is reset to launch state.
const platform::ResetHook kResetSharedState("shared state", [] {
#define DINO_RESET_SHARED(type, name, launch) name = launch;
    // Expanding the same table again means a new row is reset without further code here.
    DINO_SHARED_STATE(DINO_RESET_SHARED)
#undef DINO_RESET_SHARED
});
} // namespace

float IPAD_WIDTH() {
    platform::Size s = platform::Director::getInstance()->getWinSize();
    // A square window gets 1024 here and in IPAD_HEIGHT.
    return s.width < s.height ? 768.0f : 1024.0f;
}

float IPAD_HEIGHT() {
    platform::Size s = platform::Director::getInstance()->getWinSize();
    return s.width > s.height ? 768.0f : 1024.0f;
}

// A 1536 by 1152 window gives 1536 / 1024 = 1.5.
float SCALE_RATIO_X() { return platform::Director::getInstance()->getWinSize().width / IPAD_WIDTH(); }
float SCALE_RATIO_Y() { return platform::Director::getInstance()->getWinSize().height / IPAD_HEIGHT(); }
