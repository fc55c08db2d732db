#include "platform/core/Application.h"

namespace platform {

namespace {
Application*& current() {
    static Application* app = nullptr;
    return app;
}
} // namespace

Application::Application() { current() = this; }

Application::~Application() {
    if (current() == this) current() = nullptr;
}

Application* Application::getInstance() { return current(); }

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

} // namespace platform
