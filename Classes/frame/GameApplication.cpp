/*
 * Owns the single application object and carries it through launch, background and return. Launch
 * makes sure a view exists, picks a design size from the window's orientation, sets shared globals
 * and starts the music before the title scene runs. The two background handlers mirror each other.
 */
#include "GameApplication.h"

#include <memory>

#include "MainScreen.h"
#include "NativeCallbacks.h"
#include "SharedState.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/GLView.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/host/GameEntry.h"

using namespace platform;

namespace {
// The holder is allocated once and never deleted, so static destruction at exit does not destroy
// the application object.
std::unique_ptr<GameApplication>& theApp() {
    static auto* app = new std::unique_ptr<GameApplication>();
    return *app;
}
} // namespace

GameApplication* GameApplication::start() {
    log("main: GameApplication::start");
    // The new object registers itself first; the old one then goes quietly.
    std::unique_ptr<GameApplication> next(new GameApplication());
    // After the swap `next` holds the previous object and destroys it on return, when the new one
    // is already in place.
    theApp().swap(next);
    return theApp().get();
}

namespace platform {
// The caller gets a borrowed pointer; theApp() keeps ownership, so it must not be deleted.
Application* createGameApplication() { return GameApplication::start(); }
} // namespace platform

void GameApplication::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        view = GLView::create("SampleProject");
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);
    FileUtils::instance().setSearchPaths({FileUtils::instance().getWritablePath()});

    Size win = director->getWinSize();
    log("size sise X= %f Y=%f", win.width, win.height);
    // The longer side becomes 1024: a 1136 by 640 window gives 1024 by 768, a 640 by 1136 one 768
    // by 1024.
    float designW = win.width < win.height ? 768 : 1024;
    float designH = win.width > win.height ? 768 : 1024;
    log("IPAD_WIDTH %d IPAD_ORG_WIDTH %d ", static_cast<int>(designW), static_cast<int>(win.width));
    if (win.width > win.height) {
        log("Call...1");
        isIphone5 = static_cast<double>(win.height) / win.width <= 0.7;
    } else {
        float ratio = win.width / win.height;
        log("Call...2...IPAD_WIDTH/IPAD_HEIGHT %f", ratio);
        // 640 by 1136 has ratio 0.563 and takes this branch; 768 by 1024 has 0.75 and leaves
        // ScreenScal alone.
        if (ratio < 0.625f) {
            log("Call...3...%f", ratio);
            isIphone5 = 1;
            ScreenScal = 0.69f;
        } else {
            isIphone5 = 0;
        }
    }
    isIphone5 = 0;
    log("ScreenScal %f Iphone_Pos %f SCALE_RATIO_X %f ,SCALE_RATIO_Y %f", ScreenScal, Iphone_Pos,
        win.width / designW, win.height / designH);
    // EXACT_FIT scales each axis on its own, so 1136 by 640 is stretched 1.11 across and 0.83
    // down, with no borders.
    view->setDesignResolutionSize(designW, designH, ResolutionPolicy::EXACT_FIT);

    // The lowest random bit, 0 or 1, plus one: ToolSet is 1 or 2 for this launch.
    ToolSet = static_cast<int32_t>(Random::next() & 1u) + 1;
    SimpleAudio::instance().playBackgroundMusic("Main_BG.mp3", true);
    SimpleAudio::instance().setBackgroundMusicVolume(0.2f);
    NativeCallbacks::install();
    director->runWithScene(MainScreen::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    SimpleAudio::instance().pauseBackgroundMusic();
    SimpleAudio::instance().pauseAllEffects();
    // The band's and the dance party's tracks must not play on while hidden.
    AudioEngine::instance().pauseAll();
}

// Undoes each pause made on entering the background; a player paused there but not resumed here
// would stay silent.
void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    SimpleAudio::instance().resumeBackgroundMusic();
    SimpleAudio::instance().resumeAllEffects();
    AudioEngine::instance().resumeAll();
}
