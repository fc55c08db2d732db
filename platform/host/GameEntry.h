#pragma once
// The game's start entry. The hosts call it once as the library starts: the
// JNI library from JNI_OnLoad, the desktop and headless runners from main.
// It makes the one application object (which registers itself as
// Application::getInstance()) and keeps it for the life of the process; a
// second call makes a new object and destroys the previous one.
//
// The game provides it. A build without the game links the platform's demo
// application instead (DemoApplication), so the hosts can run on their own.
namespace platform {

class Application;

Application* createGameApplication();

} // namespace platform
