#include "platform/host/HostSurface.h"

#include <cmath>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/GLView.h"
#include "platform/core/Log.h"
#include "platform/events/EventDispatcher.h"
#include "platform/gfx/TextureCache.h"
#include "platform/store/KeyValueStore.h"

namespace platform {

namespace {
struct AndroidKey {
    int android;
    KeyCode key;
};
// Android's KeyEvent codes for the keys the game listens to.
constexpr AndroidKey kAndroidKeys[] = {
    {4, KeyCode::KEY_BACK},
    {82, KeyCode::KEY_MENU},
    {62, KeyCode::KEY_SPACE},
    {66, KeyCode::KEY_ENTER},
    {142, KeyCode::KEY_F12},
};

Vec2 toDesign(float x, float y) {
    Director* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    return view ? view->screenToDesign(Vec2(x, y)) : Vec2(x, y);
}
} // namespace

void HostSurface::init(int width, int height) {
    float w = static_cast<float>(width < 1 ? 1 : width);
    float h = static_cast<float>(height < 1 ? 1 : height);
    Director* d = Director::getInstance();
    if (GLView* view = d->getOpenGLView()) {
        view->setFrameSize(w, h);
    } else {
        d->setOpenGLView(GLView::createWithRect("Dino", Rect(0, 0, w, h)));
    }
    if (launched_) return;
    launched_ = true;
    d->setPictureWait(kPictureWait);
    KeyValueStore::instance().setSavesInBackground(true);
    TextureCache::instance().setDecodesInBackground(true);
    Application* app = Application::getInstance();
    if (!app) {
        log("HostSurface: no application to launch");
        return;
    }
    app->launch();
}

void HostSurface::frame(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    Director::getInstance()->mainLoop(seconds);
}

void HostSurface::touchBegan(int id, float x, float y) { Director::getInstance()->queueTouchBegan(id, toDesign(x, y)); }
void HostSurface::touchMoved(int id, float x, float y) { Director::getInstance()->queueTouchMoved(id, toDesign(x, y)); }
void HostSurface::touchEnded(int id, float x, float y) { Director::getInstance()->queueTouchEnded(id, toDesign(x, y)); }

void HostSurface::touchCancelled(int id, float x, float y) {
    // One touch at a time: whichever finger was down is cancelled.
    (void)id;
    (void)x;
    (void)y;
    Director::getInstance()->queueTouchCancelled();
}

void HostSurface::keyDown(KeyCode key) {
    if (key != KeyCode::KEY_NONE) Director::getInstance()->queueKeyPressed(static_cast<int>(key));
}

void HostSurface::keyUp(KeyCode key) {
    if (key != KeyCode::KEY_NONE) Director::getInstance()->queueKeyReleased(static_cast<int>(key));
}

KeyCode HostSurface::fromAndroidKey(int code) {
    for (const AndroidKey& k : kAndroidKeys)
        if (k.android == code) return k.key;
    logOnce("android-key:" + std::to_string(code), "HostSurface: Android key %d is not one the game uses; ignored",
            code);
    return KeyCode::KEY_NONE;
}

void HostSurface::pause() {
    if (!launched_ || paused_) return;
    paused_ = true;
    // Straight to the dispatcher: queued input is dropped while the frame
    // loop is stopped, and the game must hear that the finger is gone.
    Director::getInstance()->getEventDispatcher().touchCancelled();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    // The app may be ended while it is off the screen: what it saved is on disk first.
    KeyValueStore::instance().waitForSaves();
}

void HostSurface::resume() {
    if (!launched_ || !paused_) return;
    paused_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

} // namespace platform
