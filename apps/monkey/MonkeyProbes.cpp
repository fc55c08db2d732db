#include "apps/monkey/MonkeyProbes.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "apps/monkey/ChildProcess.h"
#include "apps/monkey/EventMix.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/files/FileUtils.h"
#include "platform/harness/Harness.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"

// LeakSanitizer's check, when the program is built with it.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace monkey {

namespace fs = std::filesystem;
using platform::Director;
using platform::Harness;

namespace {

constexpr int kFrames4s = 240, kFrames5s = 300, kFrames10s = 600, kFrames12s = 720;
constexpr size_t kMostTaps = 40;

int dialogs(Harness& h) { return h.host().count("showExitDialog") + h.host().count("OpenKeyBackDialog"); }

// Does what the child does, then steps up to `frames` frames; true as soon
// as `scene` is no longer on screen or a dialog that leaves the game came up.
bool leaves(Harness& h, const platform::Scene* scene, int frames, const std::function<void()>& act = {}) {
    const int before = dialogs(h);
    if (act) act();
    for (int i = 0; i <= frames; ++i) {
        if (h.scene() != scene || dialogs(h) > before) return true;
        if (i < frames) h.step();
    }
    return false;
}

// Tries one way out on a copy; true when it left.
bool tried(const std::function<bool()>& attempt) {
    return ChildProcess::run([&] { return attempt() ? 0 : 1; }, MonkeyProbes::kProbeSeconds).ok();
}

} // namespace

bool MonkeyProbes::settled() {
    Director* d = Director::getInstance();
    return !d->isInTransition() && !d->hasPendingSceneChange();
}

void MonkeyProbes::settle(Harness& harness) {
    for (int i = 0; i < kFrames5s && !settled(); ++i) harness.step();
}

MonkeyProbes::OwnFiles::OwnFiles() {
    std::string tmpl = (fs::temp_directory_path() / "dino-monkey-probe-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    dir_ = tmpl;
    platform::KeyValueStore& store = platform::KeyValueStore::instance();
    platform::FileUtils& files = platform::FileUtils::instance();
    std::error_code ec;
    // Everything the game wrote; the store keeps its place in it, or comes in
    // beside it when it lives elsewhere.
    const fs::path writable = files.getWritablePath();
    if (!writable.empty()) fs::copy(writable, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    const fs::path from = store.getFilePath();
    fs::path inside = writable.empty() ? fs::path() : from.lexically_relative(writable);
    std::string to = dir_ + "/store.kv";
    if (!inside.empty() && *inside.begin() != "..") {
        to = (fs::path(dir_) / inside).string();
    } else {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    files.setWritablePath(dir_ + "/");
    store.setFilePath(to);
}

MonkeyProbes::OwnFiles::~OwnFiles() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

int MonkeyProbes::tearDownHere(std::unique_ptr<Harness>& harness) {
    harness.reset();
    if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0) return kLeaked;
    return 0;
}

std::optional<Failure> MonkeyProbes::teardown(std::unique_ptr<Harness>& harness) {
    std::string scene = harness->sceneName();
    ChildStatus s = ChildProcess::run(
        [&] {
            OwnFiles own;
            return tearDownHere(harness);
        },
        kProbeSeconds);
    if (s.ok()) return std::nullopt;
    std::string how = s.exited && s.code == kLeaked ? "leaked (LeakSanitizer's report is on standard error)" : "ended with " + s.describe();
    return Failure{kind::kTeardown, scene, "tearing the game down in " + scene + " " + how};
}

std::optional<Failure> MonkeyProbes::wayOut(Harness& harness) {
    platform::Scene* scene = harness.scene();
    if (!scene) return std::nullopt;
    std::string name = harness.sceneName();
    auto copy = [&](const std::function<bool()>& attempt) {
        return tried([&] {
            OwnFiles own;
            scene->retain();  // the copy compares against it to the end
            return attempt();
        });
    };
    // The back key at once.
    auto back = [&] { harness.back(); };
    if (copy([&] { return leaves(harness, scene, kFrames10s, back); })) return std::nullopt;
    // Leaving by itself, the back key later, or any of its buttons later.
    if (copy([&] {
            if (leaves(harness, scene, kFrames12s)) return true;
            if (tried([&] { return leaves(harness, scene, kFrames10s, back); })) return true;
            std::vector<platform::Vec2> centres =
                EventMix::touchableCentres(scene, Director::getInstance()->getWinSize());
            for (size_t i = 0; i < centres.size() && i < kMostTaps; ++i)
                if (tried([&] { return leaves(harness, scene, kFrames4s, [&] { harness.tap(centres[i]); }); }))
                    return true;
            return false;
        }))
        return std::nullopt;
    return Failure{kind::kWayOut, name,
                   "no way out of " + name +
                       ": neither the back key nor a tap on any of its touchable nodes left it, now or 12 s later"};
}

} // namespace monkey
