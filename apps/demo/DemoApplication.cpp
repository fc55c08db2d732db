/*
 * Launches one scene on the Director with a 1024 by 768 design size and looping music, and
 * installs handlers that turn host callbacks into host calls or log lines. Going to the background
 * stops animation, music and effects; coming back restarts all three, so the two methods must stay
 * mirror images.
 */
#include "apps/demo/DemoApplication.h"

#include <memory>

#include "apps/demo/DemoLayer.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/GLView.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/HostClasses.h"

using namespace platform;

namespace demo {

DemoApplication* DemoApplication::start() {
    // The static pointer owns the application, so the returned raw pointer is good until the next
    // start() replaces it.
    static std::unique_ptr<DemoApplication> app;
    auto fresh = std::make_unique<DemoApplication>();
    app = std::move(fresh);  // the new object registers first, then the old one goes
    return app.get();
}

void DemoApplication::initGLContextAttrs() {
    GLContextAttrs attrs;
    GLView::setGLContextAttrs(attrs);
}

bool DemoApplication::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    // A view that is already set is kept, and one is made just when there is none.
    if (!d->getOpenGLView()) d->setOpenGLView(GLView::create("Dino demo"));
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60.0);
    // EXACT_FIT stretches the design area over the view, so DemoLayer can use fixed design points
    // at any window size.
    d->getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);

    HostCallbacks::Handlers& h = HostCallbacks::handlers();
    // The handlers capture nothing, so they hold no pointer to an application that start() may
    // later destroy.
    h.rewardUser = [](const std::string& text) {
        Host::instance().call(hostclass::kHostActivity, "logLevelStart", "(Ljava/lang/String;)V", "rewardUser " + text);
    };
    h.isFileDownloaded = [](const std::string& text) {
        Host::instance().call(hostclass::kHostActivity, "logLevelStart", "(Ljava/lang/String;)V",
                              "isFileDownloaded " + text);
    };
    h.bannerAdLoaded = [](float v) { log("Banner Ad Loaded %f", v); };
    h.adBannerSize = [] {};

    SimpleAudio::instance().playBackgroundMusic("Main_BG.mp3", true);
    SimpleAudio::instance().setBackgroundMusicVolume(0.2f);
    d->runWithScene(DemoLayer::createScene());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    SimpleAudio::instance().pauseBackgroundMusic();
    SimpleAudio::instance().pauseAllEffects();
}

void DemoApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    SimpleAudio::instance().resumeBackgroundMusic();
    SimpleAudio::instance().resumeAllEffects();
}

} // namespace demo
