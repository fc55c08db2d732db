/*
 * Runs an application inside the test process. Setting up installs recording audio, an in-process
 * host, a seeded random source and a writable folder; each step() then runs the director's main
 * loop once with a fixed time step. Touch and key calls queue an event and step, so that a frame
 * can take it. Listeners registered at set-up collect store writes, file writes and scene changes
 * meanwhile, and the queries walk the active scene's tree.
 */
#include "platform/harness/Harness.h"

#include <cxxabi.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/GLView.h"
#include "platform/core/LaunchReset.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/events/EventDispatcher.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Renderer.h"
#include "platform/host/Host.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"

namespace platform {

Harness::Harness() { setUp(Options()); }
Harness::Harness(const Options& options) { setUp(options); }

void Harness::setUp(const Options& options) {
    // Comes first, because the reset covers process-wide state that the lines below set.
    resetToLaunchState();
    options_ = options;
    Log::setEchoToStderr(options.echoLog);
    log_ = std::make_unique<LogCapture>();

    if (options.writableDir.empty()) {
        // mkdtemp replaces the six X's in place, so it needs a writable string. If it fails,
        // writable_ stays empty and ownsWritable_ false, and the destructor removes nothing.
        std::string tmpl = (std::filesystem::temp_directory_path() / "dino-harness-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            writable_ = made;
            ownsWritable_ = true;
        }
    } else {
        writable_ = options.writableDir;
        std::error_code ec;
        std::filesystem::create_directories(writable_, ec);
    }
    // Later code appends file names directly and strips this string as a prefix, so it has to end
    // in a slash.
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';

    FileUtils::instance().setWritablePath(writable_);
    KeyValueStore::instance().setFilePath(writable_ + "store.kv");
    storeListener_ = KeyValueStore::instance().addListener([this](const KeyValueStore::Write& w) {
        // step() counts a frame after running it, so a write made during the very first frame gets
        // the time 0.
        storeWrites_.push_back(StoreWrite{w.key, w.isBool, w.value, time()});
    });
    fileListener_ = FileUtils::instance().addWriteListener([this](const std::string& path) {
        std::string rel = path;
        // A path inside the folder is kept relative to it, such as "save/a.txt"; one outside is
        // kept whole.
        if (rel.rfind(writable_, 0) == 0) rel = rel.substr(writable_.size());
        filesWritten_.push_back(rel);
    });

    SimpleAudio::setBackend(std::make_unique<RecordingAudio>());
    AudioEngine::setBackend(std::make_unique<RecordingAudioEngine>());
    Host::setBackend(std::make_unique<InProcessHost>());

    Random::setSource({});
    Random::seed(options.seed);

    Director* d = Director::getInstance();
    GLView* view = GLView::createWithRect("harness", Rect(0, 0, options.frameSize.width, options.frameSize.height));
    d->setOpenGLView(view);
    d->setRenderer(&Renderer::instance());
    // Moves the recorded sound along with the frames' own time. The backend is looked up each time
    // and may be null.
    d->addFrameListener([](double dt) {
        if (RecordingAudio* a = RecordingAudio::current()) a->advance(dt);
        if (RecordingAudioEngine* e = RecordingAudioEngine::current()) e->advance(dt);
    });
    d->addSceneListener([this](Scene* s) { sceneHistory_.push_back(sceneName()); (void)s; });
}

// The director goes first, while the listeners are still registered and the members they write to
// still exist. The listeners hold this object's address, so they must be removed before it is
// gone.
Harness::~Harness() {
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
    KeyValueStore::instance().removeListener(storeListener_);
    FileUtils::instance().removeWriteListener(fileListener_);
    FileUtils::instance().reset();
    SimpleAudio::setBackend(std::make_unique<RecordingAudio>());
    AudioEngine::setBackend(std::make_unique<RecordingAudioEngine>());
    Host::setBackend(std::make_unique<InProcessHost>());
    Random::setSource({});
    // Only a folder made by setUp() is deleted; one passed in the options is left with its
    // contents.
    if (ownsWritable_) {
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }
    log_.reset();
    Log::setEchoToStderr(true);
}

bool Harness::launch() {
    Application* app = Application::getInstance();
    if (!app) {
        platform::log("Harness: no application to launch");
        return false;
    }
    return launch(*app);
}

bool Harness::launch(Application& app) { return app.launch(); }

void Harness::runScene(Scene* s) { Director::getInstance()->runWithScene(s); }

void Harness::step(int frames) {
    Director* d = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        d->mainLoop(kFrame);
        ++frames_;
    }
}

void Harness::advance(double seconds) {
    // 4.0 seconds gives 240 frames, 0.01 rounds up to 1, and 0.005 rounds down to none, so nothing
    // runs.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    step(frames);
}

void Harness::touchDown(const Vec2& p) {
    Director::getInstance()->queueTouchBegan(0, p);
    touchIsDown_ = true;
    step();
}

void Harness::touchMove(const Vec2& p) {
    Director::getInstance()->queueTouchMoved(0, p);
    step();
}

void Harness::touchUp(const Vec2& p) {
    Director::getInstance()->queueTouchEnded(0, p);
    touchIsDown_ = false;
    step();
}

void Harness::tap(float x, float y) {
    touchDown(Vec2(x, y));
    touchUp(Vec2(x, y));
}

// Takes one frame for the press, at least one for the moves and one for the release: 0.5 seconds
// is 32 frames. An empty path does nothing, and a single point is held in place.
void Harness::drag(const std::vector<Vec2>& path, double seconds) {
    if (path.empty()) return;
    touchDown(path.front());
    int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
    // Total length, so the finger moves at an even speed along the path.
    std::vector<float> cum{0};
    for (size_t i = 1; i < path.size(); ++i) cum.push_back(cum.back() + path[i].distance(path[i - 1]));
    float total = cum.back();
    for (int f = 1; f <= frames; ++f) {
        float at = total * static_cast<float>(f) / static_cast<float>(frames);
        // Finds the segment containing the distance `at`. In that example with 3 frames, frame 2
        // has at = 100, which lies in segment 2 with u = 0.5, so the finger is at (30, 90).
        size_t seg = 1;
        while (seg + 1 < path.size() && cum[seg] < at) ++seg;
        Vec2 p = path.back();
        if (path.size() > 1) {
            float len = cum[seg] - cum[seg - 1];
            // A repeated point makes a segment of length 0; taking its end avoids dividing by
            // zero.
            float u = len > 0 ? (at - cum[seg - 1]) / len : 1.0f;
            p = path[seg - 1].lerp(path[seg], std::clamp(u, 0.0f, 1.0f));
        }
        touchMove(p);
    }
    touchUp(path.back());
}

void Harness::back() {
    Director::getInstance()->queueKeyPressed(6);
    step();
    Director::getInstance()->queueKeyReleased(6);
    step();
}

void Harness::toBackground() {
    // Sent straight to the dispatcher, since no frame is stepped here to take a queued event.
    Director::getInstance()->getEventDispatcher().touchCancelled();
    touchIsDown_ = false;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void Harness::toForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

Scene* Harness::scene() const {
    Director* d = Director::peekInstance();
    return d ? d->getActiveScene() : nullptr;
}

std::string Harness::className(const Node* node) {
    if (!node) return "";
    // typeid on the dereferenced node gives its dynamic class, not Node.
    const char* raw = typeid(*node).name();
    int status = 0;
    char* dem = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = (status == 0 && dem) ? dem : raw;
    // The demangled text is allocated with malloc and has been copied into name by now; freeing
    // null is harmless.
    std::free(dem);
    // Keeps what follows the last "::", so "game::TitleLayer" becomes "TitleLayer".
    size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string Harness::sceneName() const { return sceneName(scene()); }

std::string Harness::sceneName(const Scene* s) {
    if (!s) return "";
    if (!s->getSceneName().empty()) return s->getSceneName();
    if (!s->getChildren().empty()) return className(s->getChildren().front());
    return className(s);
}

// Visits a node before its children, depth first in the order of getChildren(). The find functions
// that return one node thus give the first match in this order.
void Harness::walk(Node* n, const std::function<void(Node*)>& fn) {
    if (!n) return;
    fn(n);
    for (Node* c : n->getChildren()) walk(c, fn);
}

Node* Harness::findByTag(int tag) const {
    auto all = findAllByTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> Harness::findAllByTag(int tag) const {
    std::vector<Node*> out;
    walk(scene(), [&](Node* n) {
        if (n->getTag() == tag) out.push_back(n);
    });
    return out;
}

Node* Harness::findByName(const std::string& name) const {
    Node* found = nullptr;
    walk(scene(), [&](Node* n) {
        // The walk cannot be stopped early, so later matches are ignored instead.
        if (!found && n->getName() == name) found = n;
    });
    return found;
}

// These three dereference without a check: they rely on the backends installed by setUp() still
// being the current ones.
InProcessHost& Harness::host() const { return *InProcessHost::current(); }
RecordingAudio& Harness::audio() const { return *RecordingAudio::current(); }
RecordingAudioEngine& Harness::tracks() const { return *RecordingAudioEngine::current(); }

} // namespace platform
