#pragma once
// The application object: the game subclasses it and fills launch, the two
// life-cycle callbacks and the surface attributes. One instance at a time is
// registered as the platform's application; a newer one replaces it.
#include <string>

namespace platform {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Runs initGLContextAttrs then applicationDidFinishLaunching, then waits
    // for the pictures the launch asked for (the first frame draws them).
    bool launch();

    // Opens a web or store address through the host's "openURL" method of
    // its surface class; false when the host has none. Only http(s) and
    // market addresses are passed on.
    static bool openURL(const std::string& url);
    // The app's version text.
    static std::string getVersion();
};

} // namespace platform
