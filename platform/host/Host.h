#pragma once
// The host boundary: the game asks its host (the Android activity, or the
// stand-in that the desktop, the headless runner and the tests use) to show
// an ad, a dialog, a share sheet... by calling static methods of the host's
// classes, named the way JNI names them: a class path
// ("org/dinogame/app/HostActivity"), a method name ("showFullAd") and a JNI
// signature ("()V").
//
// Four shapes are carried: "()V", "()Z", "(Ljava/lang/String;)V" and
// "(Ljava/lang/String;)Z". A call with another signature, or with an argument
// that does not fit its signature, is refused (logged once) like a method the
// host lacks.
//
// A method the host lacks answers found == false, so the caller can skip what
// it would have done after the call. Calls are made on the frame thread.
#include <memory>
#include <string>

namespace platform {

struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    bool hasArgument = false;
    std::string argument;  // UTF-8
};

struct HostAnswer {
    bool found = false;  // the method exists and was called
    bool value = false;  // what a "Z" method returned; false otherwise
};

// The shape of a JNI signature, as far as the host boundary carries it.
struct HostSignature {
    bool valid = false;
    bool takesString = false;
    bool returnsBool = false;
    static HostSignature parse(const std::string& signature);
};

class Host {
public:
    virtual ~Host() = default;

    // Until a runner installs a backend (the JNI library its JniHost, the
    // desktop, the harness and the headless runner an InProcessHost), the
    // host lacks every method: each call answers found == false and nothing
    // is kept, with one log line for the process.
    static Host& instance();
    // nullptr installs that host without methods. The previous backend is
    // destroyed, so nobody keeps a reference to one across this call.
    static void setBackend(std::unique_ptr<Host> backend);

    HostAnswer call(const std::string& className, const std::string& method, const std::string& signature);
    HostAnswer call(const std::string& className, const std::string& method, const std::string& signature,
                    const std::string& argument);

protected:
    // Looks the method up and, when it exists, calls it. `call` is well formed.
    virtual HostAnswer invoke(const HostCall& call) = 0;

private:
    HostAnswer dispatch(const HostCall& call);
};

} // namespace platform
