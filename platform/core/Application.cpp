/*
 * Keeps the registered application, runs its launch steps in order and passes permitted addresses
 * to the host. Construction registers an object and destruction removes it.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"
#include "platform/gfx/TextureCache.h"
#include "platform/host/Host.h"
#include "platform/host/HostClasses.h"

namespace platform {

namespace {
Application*& current() {
    static Application* app = nullptr;
    return app;
}
} // namespace

Application::Application() { current() = this; }

Application::~Application() {
    // An older object destroyed after a newer one was registered leaves the newer one in place.
    if (current() == this) current() = nullptr;
}

Application* Application::getInstance() { return current(); }

bool Application::launch() {
    initGLContextAttrs();
    const bool launched = applicationDidFinishLaunching();
    // The first scene's pictures are decoded before its first frame.
    TextureCache::instance().finishLoads();
    return launched;
}

bool Application::openURL(const std::string& url) {
    // rfind from position 0 matches only at the start; the comparison is case-sensitive.
    bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
    if (!allowed) {
        log("Application::openURL: refused \"%s\"", url.c_str());
        return false;
    }
    HostAnswer a = Host::instance().call(hostclass::kGameSurface, "openURL", "(Ljava/lang/String;)Z", url);
    // True needs both a host method that was found and its own true result.
    return a.found && a.value;
}

std::string Application::getVersion() {
#ifdef DINO_VERSION
    return DINO_VERSION;
#else
    return "1.0";
#endif
}

} // namespace platform
