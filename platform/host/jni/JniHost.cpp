/*
 * Turns a host call into a static Java method call over JNI. onLoad() must run first: it stores
 * the VM, a global reference to the application's class loader and the loader's loadClass method,
 * which all later calls share. invoke() then gets the thread's environment from env(), resolves
 * the class with findClass(), looks the method up by name and signature, converts the argument
 * through UTF-16 and calls. A step that fails before the Java call clears its exception and leaves
 * the answer at "missing".
 */
#include "platform/host/jni/JniHost.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/host/Utf16.h"

namespace platform {

namespace {
// Written once by onLoad on the loading thread, before any host call.
JavaVM* gVm = nullptr;
jobject gLoader = nullptr;        // global reference
jmethodID gLoadClass = nullptr;  // ClassLoader.loadClass(String)

// Detaches, at thread exit, a thread that env() attached.
struct Attachment {
    // Set only by env() after it attached the thread itself, so a thread that the VM or other code
    // attached is never detached here.
    bool attached = false;
    ~Attachment() {
        if (attached && gVm) gVm->DetachCurrentThread();
    }
};
thread_local Attachment tAttachment;

// Deletes a local reference at the end of its scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject obj) : env_(env), obj_(obj) {}
    ~LocalRef() {
        // Null is accepted, so callers can wrap the result of a lookup before they test it.
        if (obj_) env_->DeleteLocalRef(obj_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return obj_; }

private:
    JNIEnv* env_;
    jobject obj_;
};

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    // A pending exception must be cleared before most other JNI functions may be called, so each
    // step that can throw is followed by this check.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}
} // namespace

bool JniHost::onLoad(JavaVM* vm, JNIEnv* env, const char* anchorClass) {
    gVm = vm;
    jclass anchor = env->FindClass(anchorClass);
    if (!anchor) {
        clearException(env);
        log("JniHost: the class %s is not there; host calls will find nothing", anchorClass);
        return false;
    }
    LocalRef anchorRef(env, anchor);
    jclass classClass = env->FindClass("java/lang/Class");
    LocalRef classClassRef(env, classClass);
    jmethodID getLoader = classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jobject loader = getLoader ? env->CallObjectMethod(anchor, getLoader) : nullptr;
    // clearException() stands first in the condition so that it runs even when the loader is null;
    // the other way round, a failed lookup would leave its exception pending.
    if (clearException(env) || !loader) {
        log("JniHost: no class loader for %s", anchorClass);
        return false;
    }
    LocalRef loaderRef(env, loader);
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    LocalRef loaderClassRef(env, loaderClass);
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (clearException(env) || !loadClass) {
        log("JniHost: ClassLoader.loadClass is not there");
        return false;
    }
    if (gLoader) env->DeleteGlobalRef(gLoader);
    // The local reference ends with loaderRef and is valid on this thread only; the global one can
    // be used later from any thread. The method ID is not a reference and needs no release.
    gLoader = env->NewGlobalRef(loader);
    gLoadClass = loadClass;
    return gLoader != nullptr;
}

void JniHost::onUnload(JNIEnv* env) {
    if (gLoader) env->DeleteGlobalRef(gLoader);
    gLoader = nullptr;
    gLoadClass = nullptr;
}

JNIEnv* JniHost::env() {
    if (!gVm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    // Only a detached thread can be helped by attaching it; any other result, such as an
    // unsupported JNI version, is final.
    if (got != JNI_EDETACHED) return nullptr;
    if (gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JniHost: could not attach this thread to the VM");
        return nullptr;
    }
    tAttachment.attached = true;
    return env;
}

jclass JniHost::findClass(JNIEnv* env, const std::string& classPath) {
    if (!env || !gLoader || !gLoadClass) return nullptr;
    std::string binaryName = classPath;
    // ClassLoader.loadClass expects dots where JNI paths have slashes: "java/lang/String" becomes
    // "java.lang.String".
    std::replace(binaryName.begin(), binaryName.end(), '/', '.');
    jstring name = newString(env, binaryName);
    if (!name) {
        clearException(env);
        return nullptr;
    }
    LocalRef nameRef(env, name);
    jobject cls = env->CallObjectMethod(gLoader, gLoadClass, name);
    if (clearException(env)) {
        if (cls) env->DeleteLocalRef(cls);
        return nullptr;
    }
    return static_cast<jclass>(cls);
}

std::string JniHost::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    jsize len = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return std::string();
    }
    // The length counts UTF-16 units, so a character outside the basic plane counts as two. It is
    // passed explicitly because the buffer need not end in a zero, and the text is copied before
    // the buffer is released.
    std::u16string u(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(len));
    env->ReleaseStringChars(text, chars);
    return Utf16::toUtf8(u);
}

jstring JniHost::newString(JNIEnv* env, const std::string& utf8) {
    std::u16string u = Utf16::fromUtf8(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

HostAnswer JniHost::invoke(const HostCall& c) {
    HostAnswer answer;
    JNIEnv* env = JniHost::env();
    if (!env) return answer;
    jclass cls = findClass(env, c.className);
    if (!cls) return answer;
    LocalRef clsRef(env, cls);
    jmethodID method = env->GetStaticMethodID(cls, c.method.c_str(), c.signature.c_str());
    // A failed lookup raises NoSuchMethodError in the VM; it is cleared here and the answer still
    // says "not found".
    if (clearException(env) || !method) return answer;

    HostSignature sig = HostSignature::parse(c.signature);
    jstring arg = nullptr;
    if (sig.takesString) {
        arg = newString(env, c.argument);
        if (!arg) {
            clearException(env);
            return answer;
        }
    }
    LocalRef argRef(env, arg);
    // Set before the call, so a method that throws still counts as found, with the value false.
    answer.found = true;
    if (sig.returnsBool) {
        jboolean v = sig.takesString ? env->CallStaticBooleanMethod(cls, method, arg)
                                     : env->CallStaticBooleanMethod(cls, method);
        answer.value = v == JNI_TRUE;
    } else if (sig.takesString) {
        env->CallStaticVoidMethod(cls, method, arg);
    } else {
        env->CallStaticVoidMethod(cls, method);
    }
    if (clearException(env)) {
        answer.value = false;
        log("JniHost: %s.%s threw; the exception was cleared", c.className.c_str(), c.method.c_str());
    }
    return answer;
}

} // namespace platform
