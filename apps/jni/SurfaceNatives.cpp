// The natives of org.dinogame.app.GameSurface, which the activity's GL surface
// calls on its GL thread (the frame thread): the surface's size, one frame,
// touches in screen pixels, keys with Android key codes, pause and resume.
//
// Each frame is drawn by the software renderer; when the calling thread has a
// current GL context (the activity's surface) the frame is then presented on
// it through OpenGL ES 2. Without one (the JVM tests, a headless host) the
// frame stays in the renderer, as before.
#include "SurfaceNatives.h"

#include <algorithm>

#include "platform/core/Director.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/gles/GlesPresenter.h"
#include "platform/host/HostSurface.h"

namespace {
struct Screen {
    platform::HostSurface surface;
    platform::GlesPresenter presenter;
    int width = 1, height = 1;  // the surface in pixels, as nativeInit gave it
};

Screen& screen() {
    static Screen s;
    return s;
}

platform::HostSurface& surface() { return screen().surface; }
} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    Screen& s = screen();
    s.width = std::max(1, static_cast<int>(width));
    s.height = std::max(1, static_cast<int>(height));
    s.surface.init(width, height);
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeRender(JNIEnv*, jclass, jdouble seconds) {
    Screen& s = screen();
    s.surface.frame(seconds);
    if (!platform::GlesPresenter::contextIsCurrent()) return;
    platform::Renderer* renderer = platform::Director::getInstance()->getRenderer();
    if (platform::Texture2D* frame = renderer ? renderer->windowTexture() : nullptr)
        s.presenter.present(*frame, s.width, s.height);
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeTouchBegan(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    surface().touchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeTouchMoved(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    surface().touchMoved(id, x, y);
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeTouchEnded(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    surface().touchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeTouchCancelled(JNIEnv*, jclass, jint id, jfloat x,
                                                                             jfloat y) {
    surface().touchCancelled(id, x, y);
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    surface().keyDown(platform::HostSurface::fromAndroidKey(keyCode));
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeKeyUp(JNIEnv*, jclass, jint keyCode) {
    surface().keyUp(platform::HostSurface::fromAndroidKey(keyCode));
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeOnPause(JNIEnv*, jclass) { surface().pause(); }

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeOnResume(JNIEnv*, jclass) { surface().resume(); }

} // extern "C"
