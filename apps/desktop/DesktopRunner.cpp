/*
 * Brings up the window, sound, host and game in start(), then loops in run() until the window
 * closes. A pass pushes the test events that are due into SDL's queue, hands queued events to
 * handle(), advances the game through surface_ by the time elapsed and presents the frame with the
 * notes on top. Real and scripted input thus share one path. shutdown() undoes as much as start()
 * reached, taking the game down before the host, sound and window it uses.
 */
#include "apps/desktop/DesktopRunner.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "apps/demo/DemoApplication.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/audio/sdl/SdlAudioEngine.h"
#include "platform/audio/sdl/SdlMixer.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/host/GameEntry.h"
#include "platform/host/inprocess/InProcessHost.h"

namespace desktop {

namespace fs = std::filesystem;
using platform::log;

namespace {
constexpr double kFrame = 1.0 / 60.0;
// Passes allowed after the last scripted event, about ten seconds at 60 a second. With a last
// event at frame 120, the run is given up once frame_ reaches 721.
constexpr long kTestGraceFrames = 600;
} // namespace

// run() has usually shut down already; that call reset the handles and flags, so this one finds
// nothing left to free.
DesktopRunner::~DesktopRunner() { shutdown(); }

double DesktopRunner::now() const {
    // The ticks are subtracted as integers before the conversion, which keeps the precision of a
    // large counter. At 10,000,000 ticks a second, a difference of 25,000,000 is 2.5 s. start()
    // must have set clockStart_ first.
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

int DesktopRunner::main(const std::vector<std::string>& args) {
    // Help is recognised only as the sole argument; next to others it reaches parse(), which
    // refuses it as unknown.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << DesktopOptions::usage();
        return kOk;
    }
    DesktopOptions options;
    std::string message;
    if (!DesktopOptions::parse(args, options, message)) {
        std::cerr << "dino_desktop: " << message << "\n" << DesktopOptions::usage();
        return kBadInput;
    }
    DesktopRunner runner(options);
    return runner.run();
}

// On failure it returns with things half up; run() then calls shutdown(), which uses the handles
// and flags set so far. The script is read before SDL starts, so a bad one fails without opening a
// window.
bool DesktopRunner::start() {
    if (!options_.testScript.empty()) {
        std::ifstream in(options_.testScript, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string message;
        if (!in || !DesktopTestScript::parse(text.str(), testEvents_, message)) {
            std::cerr << "dino_desktop: test script " << options_.testScript << ": "
                      << (in ? message : "cannot be read") << "\n";
            return false;
        }
        // pushTestEvents() walks the list once and needs ascending frames. The stable sort keeps
        // events of the same frame in their parsed order, so a key placed before a close still
        // comes first.
        std::stable_sort(testEvents_.begin(), testEvents_.end(),
                         [](const TestEvent& a, const TestEvent& b) { return a.frame < b.frame; });
        // An empty script gives 0, not the -1 that means no script, so the grace limit still ends
        // the run.
        lastTestFrame_ = testEvents_.empty() ? 0 : testEvents_.back().frame;
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "dino_desktop: no display: " << SDL_GetError() << "\n";
        return false;
    }
    sdlUp_ = true;
    clockStart_ = SDL_GetPerformanceCounter();
    if (!makeRenderer()) return false;

    std::string audioError;
    // Sound is optional: without a mixer the backends are not installed and the start goes on.
    // mixerUp_ tells shutdown() whether there is anything to undo.
    if (platform::SdlMixer::open(audioError)) {
        mixerUp_ = true;
        platform::SimpleAudio::setBackend(std::make_unique<platform::SdlAudio>());
        platform::AudioEngine::setBackend(std::make_unique<platform::SdlAudioEngine>());
    } else {
        log("Desktop: no sound (%s); the game plays silent", audioError.c_str());
    }

    platform::Host::setBackend(std::make_unique<platform::InProcessHost>());
    // The host is in place before the application is created, so calls made during launch are
    // noted too. The listener captures this and must be removed before the runner goes; shutdown()
    // takes a non-zero id to mean it is installed.
    hostListener_ = platform::InProcessHost::current()->addListener([this](const platform::InProcessHost::Record& r) {
        std::string text = r.call.method;
        if (r.call.hasArgument) text += " \"" + r.call.argument + "\"";
        log("Desktop: host call %s", text.c_str());
        notes_.add("host: " + text, now());
    });

    platform::FileUtils& files = platform::FileUtils::instance();
    if (!options_.writable.empty()) files.setWritablePath(options_.writable);
    if (!options_.assets.empty()) files.addResourceRoot(options_.assets);
    // Without --seed an empty optional is passed, so a seed of 0 from the command line stays
    // distinct from none.
    platform::Random::seedForLaunch(options_.hasSeed ? std::optional<uint32_t>(options_.seed) : std::nullopt);

    platform::Director::getInstance()->setRenderer(&platform::Renderer::instance());
    if (options_.demo) demo::DemoApplication::start();
    else platform::createGameApplication();
    int w = 0, h = 0;
    // The window may not have got the size asked for, so the surface starts from the size it
    // really has.
    SDL_GetWindowSize(window_, &w, &h);
    surface_.init(w, h);
    return true;
}

bool DesktopRunner::makeRenderer() {
    // The presenter finds the context through EGL, which X11 windows use only when told.
    if (options_.gl) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    window_ = SDL_CreateWindow("Dino", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                               SDL_WINDOW_RESIZABLE | (options_.gl ? SDL_WINDOW_OPENGL : 0));
    if (!window_) {
        std::cerr << "dino_desktop: no window: " << SDL_GetError() << "\n";
        return false;
    }
    if (!options_.gl) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        // If no driver offers vertical sync, SDL's software renderer is tried before giving up;
        // run() then paces the loop by its own delay.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::cerr << "dino_desktop: no renderer: " << SDL_GetError() << "\n";
            return false;
        }
        return true;
    }
    // Driver numbers differ between SDL builds, so the driver is found by name. The search ends
    // with the first renderer that can be created.
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n && !renderer_; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengles2") == 0)
            renderer_ = SDL_CreateRenderer(window_, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    // A renderer alone is not enough, because presenter_ draws in the current EGL context. On
    // failure the window and renderer stay in their fields for shutdown() to destroy.
    if (!renderer_ || !platform::GlesPresenter::contextIsCurrent()) {
        std::cerr << "dino_desktop: --gl: no OpenGL ES 2 context through EGL"
                  << (renderer_ ? "" : std::string(": ") + SDL_GetError()) << "\n";
        return false;
    }
    log("Desktop: the frame goes through OpenGL ES 2");
    return true;
}

void DesktopRunner::shutdown() {
    // There may be no Director yet if start() failed early. The pool is cleared right after it, so
    // objects still waiting for release go while the backends and the renderer exist.
    if (platform::Director::peekInstance()) {
        platform::Director::destroyInstance();
        platform::AutoreleasePool::instance().clear();
    }
    if (hostListener_) {
        if (auto* host = platform::InProcessHost::current()) host->removeListener(hostListener_);
        hostListener_ = 0;
        platform::Host::setBackend(nullptr);
    }
    // The backends play through the mixer, so they are dropped before it closes.
    if (mixerUp_) {
        platform::SimpleAudio::setBackend(nullptr);
        platform::AudioEngine::setBackend(nullptr);
        platform::SdlMixer::close();
        mixerUp_ = false;
    }
    // The texture goes before its renderer: SDL frees a renderer's textures with it, which would
    // leave texture_ dangling.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
}

void DesktopRunner::pushTestEvents() {
    Uint32 win = window_ ? SDL_GetWindowID(window_) : 0;
    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = win;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    // An event is due once its frame is no later than frame_, so one for frame 0 arrives before
    // the first game frame. nextTestEvent_ only moves forward, so an event is pushed once.
    while (nextTestEvent_ < testEvents_.size() && testEvents_[nextTestEvent_].frame <= frame_) {
        const TestEvent& t = testEvents_[nextTestEvent_++];
        switch (t.kind) {
        case TestEvent::Kind::Click:
            // Press and release go into the queue together, so both are handled before the next
            // game frame.
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.windowID = win;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = t.x;
                e.button.y = t.y;
                SDL_PushEvent(&e);
            }
            break;
        case TestEvent::Kind::Key: {
            // A key name other than "escape" or "backspace" is sent as F12.
            SDL_Keycode sym = t.key == "escape" ? SDLK_ESCAPE : t.key == "backspace" ? SDLK_BACKSPACE : SDLK_F12;
            for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event e{};
                e.type = type;
                e.key.windowID = win;
                e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.key.keysym.sym = sym;
                e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
                SDL_PushEvent(&e);
            }
            break;
        }
        case TestEvent::Kind::FocusLost: windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); break;
        case TestEvent::Kind::FocusGained: windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); break;
        case TestEvent::Kind::Minimized: windowEvent(SDL_WINDOWEVENT_MINIMIZED); break;
        case TestEvent::Kind::Restored: windowEvent(SDL_WINDOWEVENT_RESTORED); break;
        case TestEvent::Kind::Close: windowEvent(SDL_WINDOWEVENT_CLOSE); break;
        }
    }
}

void DesktopRunner::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: running_ = false; break;
        // SDL sends this for resizes by the user and by the program alike; data1 and data2 are the
        // new width and height.
        case SDL_WINDOWEVENT_SIZE_CHANGED: surface_.init(e.window.data1, e.window.data2); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!surface_.isPaused()) log("Desktop: to the background");
            // Pausing lifts the finger, so the flag is cleared with it; a mouse button released
            // later is then ignored, not reported as a second end. Minimising can bring both
            // events, and the isPaused() test keeps that to one log line.
            mouseDown_ = false;
            surface_.pause();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (surface_.isPaused()) log("Desktop: back to the foreground");
            surface_.resume();
            break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // mouseDown_ pairs the touches: a second press is ignored while one is held, and motion
        // counts only in between. The mouse is always finger 0.
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            surface_.touchBegan(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_) surface_.touchMoved(0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            surface_.touchEnded(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key repeats its key-down events; dropping the repeats gives the game one down and
        // one up.
        if (e.key.repeat) break;
        SDL_Keycode k = e.key.keysym.sym;
        bool down = e.type == SDL_KEYDOWN;
        if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
            if (down) surface_.keyDown(platform::KeyCode::KEY_BACK);
            else surface_.keyUp(platform::KeyCode::KEY_BACK);
        } else if (k == SDLK_F12 && down) {
            // Only noted here, because the picture has to be read in present(), after drawing and
            // before the buffer is shown.
            shotPending_ = true;
        }
        break;
    }
    default: break;
    }
}

void DesktopRunner::copyFrame(int w, int h) {
    // The texture matches the output pixel for pixel, so it is remade when the size changes and
    // reused otherwise.
    if (!texture_ || w != textureW_ || h != textureH_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        textureW_ = w;
        textureH_ = h;
        // The frame is copied as it is; with blending, its alpha values would mix it with the
        // black behind.
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (texture_ && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        // A locked texture's old contents are undefined, so it is blacked out first and pixels
        // that presentTo() leaves alone stay black. The size uses pitch, not w * 4, since rows may
        // be padded.
        std::memset(pixels, 0, static_cast<size_t>(pitch) * static_cast<size_t>(h));
        platform::Renderer::instance().presentTo(static_cast<uint32_t*>(pixels), w, h, pitch);
        SDL_UnlockTexture(texture_);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void DesktopRunner::present() {
    int w = 0, h = 0;
    // Without a usable output size the whole step is skipped; a pending screenshot stays pending
    // until a later pass can draw.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (options_.gl) {
        // SDL's own drawing first (it may hold some back), in its context,
        // which stays current; then the frame over the whole window.
        SDL_RenderFlush(renderer_);
        if (platform::Texture2D* frame = platform::Renderer::instance().windowTexture())
            presenter_.present(*frame, w, h);
    } else {
        copyFrame(w, h);
    }
    // Drawn after the frame so that the notes lie on top, and before the screenshot so that they
    // appear in it.
    notes_.update(now());
    notes_.draw(renderer_);
    if (shotPending_) {
        // Cleared before the attempt, so a screenshot that fails is not tried again on the next
        // pass.
        shotPending_ = false;
        screenshot();
    }
    SDL_RenderPresent(renderer_);
}

void DesktopRunner::screenshot() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Four bytes a pixel: 1024 by 768 needs 3,145,728 bytes in rows of 4096. A zero size leaves
    // the buffer empty, which the next test refuses.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (rgba.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        log("Desktop: the window could not be read for a screenshot: %s", SDL_GetError());
        return;
    }
    // Alpha is the fourth byte of a pixel (3, 7, 11 and so on). It is forced opaque, as what
    // drawing left there would make the PNG see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    std::error_code ec;
    fs::path dir = fs::absolute(options_.shots.empty() ? "." : options_.shots, ec);
    fs::create_directories(dir, ec);
    fs::path path;
    // Counting goes on from the last number used in this run and passes over names already taken:
    // with dino-001.png and dino-002.png in the folder, the next is dino-003.png.
    for (int n = shotsTaken_ + 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "dino-%03d.png", n);
        path = dir / name;
        if (!fs::exists(path, ec)) {
            shotsTaken_ = n;
            break;
        }
    }
    platform::RefPtr<platform::Image> image(new platform::Image());
    // The RefPtr holds its own reference, so the one from new is given up here; otherwise the
    // image would outlive the pointer.
    image->release();
    if (image->initWithRawData(rgba.data(), rgba.size(), w, h) && image->saveToFile(path.string(), true))
        log("Desktop: screenshot %s", path.string().c_str());
    else
        log("Desktop: the screenshot %s could not be written", path.string().c_str());
}

int DesktopRunner::run() {
    if (!start()) {
        shutdown();
        return kFailed;
    }
    running_ = true;
    double last = now();
    int code = kOk;
    while (running_) {
        double frameStart = now();
        pushTestEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        // A close seen in this pass ends the loop at once, without running another game frame.
        if (!running_) break;
        double t = now();
        // The step is capped at 0.1 s, so after a stall of 2 s the game moves on by 0.1 s and the
        // rest is dropped, not caught up.
        surface_.frame(std::clamp(t - last, 0.0, 0.1));
        last = t;
        present();
        // Counted after presenting, so during a pass frame_ is the number of passes already
        // completed, which is what scripted frames are compared with.
        ++frame_;
        if (lastTestFrame_ >= 0 && frame_ > lastTestFrame_ + kTestGraceFrames) {
            std::cerr << "dino_desktop: the test script did not close the window\n";
            code = kFailed;
            break;
        }
        double spent = now() - frameStart;
        // The wait for vertical sync is part of the time spent, so the two do not add up. After 5
        // ms of work, 11.67 ms remain and the delay is cut to 11 whole milliseconds.
        if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
    }
    log("Desktop: closed after %ld frames", frame_);
    shutdown();
    return code;
}

} // namespace desktop
