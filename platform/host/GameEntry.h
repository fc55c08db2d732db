#pragma once
// The game's start entry. The hosts call it once as the library starts: the
// JNI library from JNI_OnLoad, the desktop and headless runners from main.
// It makes the one application object (which registers itself as
// Application::getInstance()) and keeps it for the life of the process; a
// second call makes a new object and destroys the previous one.
//
// The platform only declares it: the game defines it (Classes/frame), and a
// build without the game links the demo's entry instead (apps/demo), so the
// hosts can run on their own. A program links exactly one of the two.
namespace platform {

class Application;

Application* createGameApplication();

} // namespace platform
