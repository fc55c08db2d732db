#pragma once
// The one application object: it configures the director, the search path,
// the design resolution and the music at launch, runs the title screen, and
// stops and restarts the frame loop and the sound around the background.
#include "platform/core/Application.h"

class GameApplication : public platform::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // The library's start entry: makes a new application object and destroys
    // the previous one, so exactly one is alive and registered.
    static GameApplication* start();
};
