#pragma once
// The headless driver: the real director on the fixed 1/60 s clock, the
// recording audio backends, a fresh writable folder, and queries that let a
// test read like the road a child takes:
//
//     Harness game;
//     game.launch();          // the title screen
//     game.tap(552, 328);     // Play
//     game.advance(4.0);
//     EXPECT_EQ(game.sceneName(), "Level_Screen2");
//
// One Harness at a time. Making one first returns the whole process to launch
// state (platform/core/LaunchReset: the director, the caches of pictures,
// skeletons and fonts, the renderer's state, the game's program-wide values
// and whatever else registers a reset), so a test starts as a freshly
// launched process would, whatever ran before it in the same process. It owns
// the director for its life and destroys it at the end.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace platform {

class Application;
class InProcessHost;
class RecordingAudio;
class RecordingAudioEngine;
class Scene;

class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Options {
        Size frameSize{1024, 768};  // the screen the app runs on
        uint32_t seed = 1;          // the random source's seed
        std::string writableDir;    // empty: a fresh temporary folder, removed at the end
        bool echoLog = false;       // also print the log to stderr
    };

    struct StoreWrite {
        std::string key;
        bool isBool;
        int value;
        double time;
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs the registered application's launch sequence (the game's
    // application object, created before); false when there is none.
    bool launch();
    bool launch(Application& app);
    // For platform tests: runs a scene without an application.
    void runScene(Scene* scene);

    // --- time -----------------------------------------------------------
    void step(int frames = 1);
    // Whole frames covering `seconds` (rounded to the nearest frame).
    void advance(double seconds);
    // Seconds of frames stepped since the harness was made.
    double time() const { return static_cast<double>(frames_) * kFrame; }
    uint64_t frames() const { return frames_; }

    // --- input (design space, y up) -----------------------------------------
    // Down in one frame, up in the next.
    void tap(float x, float y);
    void tap(const Vec2& p) { tap(p.x, p.y); }
    void touchDown(const Vec2& p);
    void touchMove(const Vec2& p);
    void touchUp(const Vec2& p);
    // Down at the first point, a move every frame along the path, up at the last.
    void drag(const std::vector<Vec2>& path, double seconds);
    void drag(const Vec2& from, const Vec2& to, double seconds) { drag(std::vector<Vec2>{from, to}, seconds); }
    // The device's back key: pressed in one frame, released in the next.
    void back();
    // The host's pause and resume: a held touch is cancelled, then the
    // application goes to the background (or comes back).
    void toBackground();
    void toForeground();

    // --- what is on screen ------------------------------------------------
    Scene* scene() const;
    // The running scene's name: the name it was given, else the class of its
    // first child (the game's layer), else its own class.
    std::string sceneName() const;
    // The same name of any scene ("" for none).
    static std::string sceneName(const Scene* scene);
    // Every scene that became the running one, in order.
    const std::vector<std::string>& sceneHistory() const { return sceneHistory_; }
    static std::string className(const Node* node);

    template <typename T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        walk(scene(), [&](Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        });
        return out;
    }
    template <typename T>
    T* find() const {
        auto all = findAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    Node* findByTag(int tag) const;
    Node* findByName(const std::string& name) const;
    std::vector<Node*> findAllByTag(int tag) const;

    // --- what the app did -------------------------------------------------
    // The in-process host: every host call the game made, by method name.
    InProcessHost& host() const;
    RecordingAudio& audio() const;
    RecordingAudioEngine& tracks() const;
    const std::vector<StoreWrite>& storeWrites() const { return storeWrites_; }
    const std::vector<std::string>& filesWritten() const { return filesWritten_; }
    const LogCapture& log() const { return *log_; }
    const std::string& writableDir() const { return writable_; }

private:
    static void walk(Node* n, const std::function<void(Node*)>& fn);
    void setUp(const Options& options);

    Options options_;
    std::unique_ptr<LogCapture> log_;
    std::string writable_;
    bool ownsWritable_ = false;
    uint64_t frames_ = 0;
    std::vector<std::string> sceneHistory_;
    std::vector<StoreWrite> storeWrites_;
    std::vector<std::string> filesWritten_;
    int storeListener_ = 0;
    int fileListener_ = 0;
    bool touchIsDown_ = false;
};

} // namespace platform
