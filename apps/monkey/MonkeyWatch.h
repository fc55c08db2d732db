#pragma once
// What must hold at every moment of a monkey run, checked every few events
// and at the end:
//
//   frames    while the app is in front, every frame the harness steps is a
//             frame of the director's loop;
//   scene     the scene on screen is a game scene (by default: it holds a
//             layer that is not one of the platform's own classes, so a
//             scene whose set-up failed, a bare scene, is not one);
//   stack     the scene stack holds at most 7 scenes;
//   nodes     the nodes alive in the process stay under a bound;
//   loop      no looping effect and no multi-track track plays on after the
//             scene that started it has gone (the scene whose action, timer
//             or listener made the call, else the scene on screen, and a
//             scene that came on in that same frame, which the call made);
//   store     the stored values, read again from their file by a second
//             store, equal those in memory.
//
// The way out of every scene and the clean teardown are checked in forked
// processes (MonkeyProbes); a crash or a sanitizer's report ends the run's
// own process. All of them are reported as a Failure of one of these kinds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Harness;
class Scene;
} // namespace platform

namespace headless {
struct ScriptCommand;
}

namespace monkey {

struct Failure {
    std::string kind;     // one of the kinds below
    std::string subject;  // what it is about (a scene, a sound, a key): a reduction keeps it
    std::string detail;   // one line for the reader
    int event = -1;       // the event after which it was seen; -1 at launch
};

namespace kind {
inline constexpr const char* kFrames = "frames";
inline constexpr const char* kScene = "scene";
inline constexpr const char* kStack = "stack";
inline constexpr const char* kNodes = "nodes";
inline constexpr const char* kLoop = "loop";
inline constexpr const char* kStore = "store";
inline constexpr const char* kWayOut = "way-out";
inline constexpr const char* kTeardown = "teardown";
inline constexpr const char* kCrash = "crash";
inline constexpr const char* kHang = "hang";
} // namespace kind

struct Limits {
    size_t maxStack = 7;
    size_t maxNodes = 5000;  // the game's scenes hold a few hundred
    // Empty: the default rule above.
    std::function<bool(platform::Scene*)> isGameScene;
};

class MonkeyWatch {
public:
    MonkeyWatch(platform::Harness& harness, const Limits& limits);
    ~MonkeyWatch();
    MonkeyWatch(const MonkeyWatch&) = delete;
    MonkeyWatch& operator=(const MonkeyWatch&) = delete;

    // After each command played, with the harness's frame count before it.
    void played(const headless::ScriptCommand& command, uint64_t framesBefore);
    bool inFront() const { return inFront_; }

    // The first invariant broken now, if any.
    std::optional<Failure> check();

    // The scene on screen holds a layer of a class outside the platform.
    static bool defaultGameScene(platform::Scene* scene);

private:
    // A sound belongs to the scene whose code started it, and to any scene
    // that came on in the same frame: a scene's set-up runs inside the
    // callback of the scene that opens it (the level list's tap makes the
    // band, whose set-up starts its tracks).
    struct Sound {
        std::string file;
        bool track = false;
        std::vector<const platform::Scene*> owners;
        std::string ownerNames;
        std::vector<const platform::Scene*> liveAtStart;  // until the frame is over
        bool open = true;                                 // scenes may still come on
        bool ownerGone = false;
        uint64_t goneAtFrame = 0;
    };
    void heard(bool track, const std::string& file, int64_t id, bool loop);
    void everyFrame();
    bool stillPlaying(int64_t id, const Sound& s) const;
    std::optional<Failure> checkStore() const;

    platform::Harness& harness_;
    Limits limits_;
    bool inFront_ = true;
    uint64_t frontFrames_ = 0;    // frames stepped in front since the watch began
    uint64_t directorStart_ = 0;  // the director's frame count then
    std::map<int64_t, Sound> effects_, tracks_;
    int effectListener_ = 0, trackListener_ = 0, frameListener_ = 0;
};

} // namespace monkey
