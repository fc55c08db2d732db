#pragma once
// The desktop runner: the game in a resizable SDL2 window, the software frame
// stretched over it (exact fit). The mouse is the one finger; Escape and
// Backspace are the back key; losing the focus or minimising sends the app
// to the background (the finger is lifted) and back. Sound plays through
// SDL2_mixer when there is an audio device. Each host call is a log line and
// a note in the top-left corner for two seconds. F12 writes a screenshot of
// the window.
//
// With --gl the window draws through SDL's OpenGL ES 2 renderer and the frame
// goes onto it through the GL presenter, as on a device; the notes are drawn
// by SDL over it in the same context. The X11 window then takes its context
// from EGL, which the presenter asks for the current context; a machine
// without an OpenGL ES 2 renderer refuses to start with a message.
#include <SDL.h>

#include <string>
#include <vector>

#include "apps/desktop/DesktopOptions.h"
#include "apps/desktop/DesktopTestScript.h"
#include "apps/desktop/NoteOverlay.h"
#include "platform/gfx/gles/GlesPresenter.h"
#include "platform/host/HostSurface.h"

namespace desktop {

class DesktopRunner {
public:
    static constexpr int kOk = 0, kFailed = 1, kBadInput = 2;

    explicit DesktopRunner(const DesktopOptions& options) : options_(options) {}
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Runs until the window is closed; returns an exit code.
    int run();

    static int main(const std::vector<std::string>& args);

private:
    bool start();
    bool makeRenderer();
    void shutdown();
    void handle(const SDL_Event& e);
    void pushTestEvents();
    void present();
    void copyFrame(int w, int h);
    void screenshot();
    double now() const;

    DesktopOptions options_;
    std::vector<TestEvent> testEvents_;
    size_t nextTestEvent_ = 0;
    long lastTestFrame_ = -1;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool sdlUp_ = false, mixerUp_ = false;

    platform::HostSurface surface_;
    platform::GlesPresenter presenter_;  // with --gl
    NoteOverlay notes_;
    int hostListener_ = 0;
    bool running_ = false;
    bool mouseDown_ = false;
    bool shotPending_ = false;
    int shotsTaken_ = 0;
    long frame_ = 0;
    uint64_t clockStart_ = 0;
};

} // namespace desktop
