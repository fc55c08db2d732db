// The library's start: the host loads the library, the VM calls JNI_OnLoad.
#include <jni.h>

#include <memory>

#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/host/GameEntry.h"
#include "platform/host/HostClasses.h"
#include "platform/host/jni/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // The loading thread sees the application's classes; their loader is
    // kept for the threads that will not.
    platform::JniHost::onLoad(vm, env, platform::hostclass::kHostActivity);
    platform::Host::setBackend(std::make_unique<platform::JniHost>());
    // The director exists before any host callback can arrive, so that the
    // callbacks, on the host's threads, only ever read it.
    platform::Director::getInstance();
    // Every launch on a device draws its own numbers; the log names the seed.
    platform::Random::seedForLaunch(std::nullopt);
    // The game's start entry writes its own "main" line.
    platform::createGameApplication();
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) platform::JniHost::onUnload(env);
}
