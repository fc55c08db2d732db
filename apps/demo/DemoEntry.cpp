// The start entry of a build without the game: the hosts run the demo.
#include "apps/demo/DemoApplication.h"
#include "platform/host/GameEntry.h"

platform::Application* platform::createGameApplication() { return demo::DemoApplication::start(); }
