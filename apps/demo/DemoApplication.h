#pragma once
// The application the hosts run when no game is linked: it launches to one
// DemoLayer screen with looping music, goes to the background and back like
// the game does, and answers the host's callbacks with a host call of its own
// (logLevelStart with "rewardUser <text>" or "isFileDownloaded <text>"), so a
// host can see on which thread and in which order they were handled.
#include "platform/core/Application.h"

namespace demo {

class DemoApplication : public platform::Application {
public:
    // Makes a new demo application, destroying the previous one.
    static DemoApplication* start();

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace demo
