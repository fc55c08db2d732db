// The natives of org.dinogame.app.GameSurface, which the activity's GL surface
// calls on its GL thread (the frame thread): the surface's size, one frame,
// touches in screen pixels, keys with Android key codes, pause and resume.
#include <jni.h>

#include "platform/host/HostSurface.h"

namespace {
platform::HostSurface& surface() {
    static platform::HostSurface s;
    return s;
}
} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    surface().init(width, height);
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeRender(JNIEnv*, jclass, jdouble seconds) {
    surface().frame(seconds);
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
