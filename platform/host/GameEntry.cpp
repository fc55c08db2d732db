#include "platform/host/GameEntry.h"

#include "platform/host/demo/DemoApplication.h"

namespace platform {

// Weak: the game's own definition, when it is linked, takes its place.
__attribute__((weak)) Application* createGameApplication() { return DemoApplication::start(); }

} // namespace platform
