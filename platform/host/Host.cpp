/*
 * Carries calls by class, method and signature to one process-wide backend. Both call overloads
 * pack a HostCall and go through dispatch, which checks the signature and then hands over to the
 * backend's invoke. With no backend set, a NoHost stands in, so instance() has an object to
 * return.
 */
#include "platform/host/Host.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
// A local static is built on first use, so code that runs during static initialisation can reach
// it too.
std::unique_ptr<Host>& slot() {
    static std::unique_ptr<Host> backend;
    return backend;
}
constexpr const char* kStringType = "Ljava/lang/String;";

// The host of a process that has none installed: it lacks every method.
class NoHost : public Host {
protected:
    HostAnswer invoke(const HostCall&) override {
        logOnce("host-none", "Host: no host is installed; host calls find nothing");
        return HostAnswer();
    }
};
} // namespace

// "(Ljava/lang/String;)Z" sets takesString and leaves "Z", which sets returnsBool. "()I" leaves
// "I", which matches neither return type, so the result is invalid.
HostSignature HostSignature::parse(const std::string& s) {
    HostSignature sig;
    const std::string withString = std::string("(") + kStringType + ")";
    std::string ret;
    if (s.rfind("()", 0) == 0) {
        ret = s.substr(2);
    } else if (s.rfind(withString, 0) == 0) {
        sig.takesString = true;
        ret = s.substr(withString.size());
    } else {
        return HostSignature();
    }
    if (ret == "V") {
        sig.valid = true;
    } else if (ret == "Z") {
        sig.valid = true;
        sig.returnsBool = true;
    }
    // takesString may already be set here, so a bad return type yields a fresh, all-false result.
    return sig.valid ? sig : HostSignature();
}

Host& Host::instance() {
    if (!slot()) slot() = std::make_unique<NoHost>();
    return *slot();
}

void Host::setBackend(std::unique_ptr<Host> backend) {
    slot() = backend ? std::move(backend) : std::make_unique<NoHost>();
}

HostAnswer Host::call(const std::string& className, const std::string& method, const std::string& signature) {
    return dispatch(HostCall{className, method, signature, false, std::string()});
}

HostAnswer Host::call(const std::string& className, const std::string& method, const std::string& signature,
                      const std::string& argument) {
    // The flag is set even for an empty string, so an empty argument still needs a signature that
    // takes one.
    return dispatch(HostCall{className, method, signature, true, argument});
}

HostAnswer Host::dispatch(const HostCall& c) {
    HostSignature sig = HostSignature::parse(c.signature);
    if (!sig.valid || sig.takesString != c.hasArgument) {
        // The signature is part of the key, so each refused shape of a method gets its own line.
        logOnce("host-signature:" + c.className + "." + c.method + c.signature,
                "Host: %s.%s%s is not a call the host boundary carries (%s); skipped", c.className.c_str(),
                c.method.c_str(), c.signature.c_str(),
                sig.valid ? (c.hasArgument ? "an argument the signature has no room for" : "a missing argument")
                          : "unsupported signature");
        return HostAnswer();
    }
    return invoke(c);
}

} // namespace platform
