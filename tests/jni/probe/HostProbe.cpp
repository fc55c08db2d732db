// A small library of its own that exposes the JNI host backend to the JVM
// test, so that its look-ups, strings and thread attachment are checked
// without the game in the way.
#include <jni.h>

#include <memory>
#include <thread>

#include "platform/host/Host.h"
#include "platform/host/HostClasses.h"
#include "platform/host/jni/JniHost.h"

using platform::Host;
using platform::HostAnswer;
using platform::JniHost;

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    JniHost::onLoad(vm, env, platform::hostclass::kHostActivity);
    // Set before loading ends, so both natives below find the backend when Java first calls them.
    Host::setBackend(std::make_unique<JniHost>());
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT jint JNICALL Java_org_dinogame_test_HostProbe_call(JNIEnv* env, jclass, jstring cls,
                                                                        jstring method, jstring sig, jstring arg,
                                                                        jboolean fromNativeThread) {
    const std::string c = JniHost::toUtf8(env, cls), m = JniHost::toUtf8(env, method), s = JniHost::toUtf8(env, sig);
    // Null and empty are told apart here: a null arg picks the three-argument call, while an empty
    // string still goes out as an argument.
    const bool hasArg = arg != nullptr;
    const std::string a = JniHost::toUtf8(env, arg);
    auto call = [&] { return hasArg ? Host::instance().call(c, m, s, a) : Host::instance().call(c, m, s); };
    HostAnswer answer;
    if (fromNativeThread) {
        // A JNIEnv belongs to one thread, so the lambda leaves env alone and uses only the
        // converted strings. The join must come before answer is read, as the thread writes it by
        // reference.
        std::thread t([&] { answer = call(); });
        t.join();
    } else {
        answer = call();
    }
    // -1 means not found, 0 found without a boolean result, 1 true and 2 false: "()V" gives 0 when
    // found.
    if (!answer.found) return -1;
    if (!platform::HostSignature::parse(s).returnsBool) return 0;
    return answer.value ? 1 : 2;
}

// Gives n when each look-up succeeds; a zero or negative n makes no call and gives 0.
extern "C" JNIEXPORT jint JNICALL Java_org_dinogame_test_HostProbe_callMany(JNIEnv*, jclass, jint n) {
    jint made = 0;
    for (jint i = 0; i < n; ++i)
        if (Host::instance().call(platform::hostclass::kHostActivity, "showFullAd", "()V").found) ++made;
    return made;
}
