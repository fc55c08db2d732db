#pragma once
// The natives of org.dinogame.app.GameSurface (SurfaceNatives.cpp). The VM
// finds them by name; this header keeps their signatures in one place for
// the library and for the C++ test that calls them as the GL thread does.
#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeInit(JNIEnv*, jclass, jint width, jint height);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeRender(JNIEnv*, jclass, jdouble seconds);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeTouchBegan(JNIEnv*, jclass, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeTouchMoved(JNIEnv*, jclass, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeTouchEnded(JNIEnv*, jclass, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeTouchCancelled(JNIEnv*, jclass, jint id, jfloat x,
                                                                             jfloat y);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeKeyDown(JNIEnv*, jclass, jint keyCode);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeKeyUp(JNIEnv*, jclass, jint keyCode);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeOnPause(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_org_dinogame_app_GameSurface_nativeOnResume(JNIEnv*, jclass);
}
