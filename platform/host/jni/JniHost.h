#pragma once
// Host calls through a real JVM: static methods of the host's Java classes.
//
// The VM and a class loader are kept from JNI_OnLoad. Classes are resolved
// through that loader, because a thread that the native code started (or
// attached) sees only the system class loader and cannot find the
// application's classes on its own. Every call looks its method up afresh
// and releases every local reference it made; a thread that is not attached
// to the VM is attached for the call and detached when it ends.
#include <jni.h>

#include <string>

#include "platform/host/Host.h"

namespace platform {

class JniHost : public Host {
public:
    // From JNI_OnLoad, on the loading thread: keeps the VM and the class
    // loader of `anchorClass` (a class path of the application, such as
    // "org/dinogame/app/HostActivity"). False, with a log line, when the
    // anchor cannot be found; host calls then answer "missing".
    static bool onLoad(JavaVM* vm, JNIEnv* env, const char* anchorClass);
    // From JNI_OnUnload: lets the class loader go.
    static void onUnload(JNIEnv* env);

    // The calling thread's environment, attaching the thread when needed;
    // nullptr when there is no VM.
    static JNIEnv* env();
    // An application class by its path, as a local reference; nullptr (and no
    // pending exception) when it cannot be found.
    static jclass findClass(JNIEnv* env, const std::string& classPath);

    // Java strings and UTF-8, through UTF-16 (see Utf16).
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local reference; nullptr if the VM is out of memory.
    static jstring newString(JNIEnv* env, const std::string& utf8);

protected:
    HostAnswer invoke(const HostCall& call) override;
};

} // namespace platform
