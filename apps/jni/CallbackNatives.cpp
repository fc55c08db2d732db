// The game's native callbacks, declared by the host's activities. They come
// on the host's threads: the Java string is read here, on the calling thread
// (its JNIEnv is good for that thread only), and the rest is handed to the
// frame loop.
#include <jni.h>

#include "platform/host/HostCallbacks.h"
#include "platform/host/jni/JniHost.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_dinogame_app_HostActivity_rewardUser(JNIEnv* env, jclass, jstring text) {
    platform::HostCallbacks::rewardUser(platform::JniHost::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_org_dinogame_app_HostActivity_BannerAdLoaded(JNIEnv*, jclass, jfloat value) {
    platform::HostCallbacks::bannerAdLoaded(value);
}

JNIEXPORT void JNICALL Java_org_dinogame_app_HostActivity_adBannerSize(JNIEnv*, jclass) {
    platform::HostCallbacks::adBannerSize();
}

JNIEXPORT void JNICALL Java_org_dinogame_app_GameActivity_isFileDownloaded(JNIEnv* env, jclass, jstring text) {
    platform::HostCallbacks::isFileDownloaded(platform::JniHost::toUtf8(env, text));
}

} // extern "C"
