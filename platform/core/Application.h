#pragma once
// The application object: the game subclasses it and fills launch, the two
// life-cycle callbacks and the surface attributes. One instance at a time is
// registered as the platform's application; a newer one replaces it.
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

    // Runs initGLContextAttrs then applicationDidFinishLaunching.
    bool launch();
};

} // namespace platform
