// Whole frames of real scenes: every road of roads/ (the typical road first)
// played once on the full-size stand-in package (bench/fullsize: 1024 x 768
// backgrounds and layers, 200 to 400 px sprites), drawn by the software
// renderer. For each road, a table per scene of the update and the draw
// (median, 95th percentile, largest) and of the whole frame, the road's
// largest frame and the launch; at the end the process's peak memory over
// the whole level list. A frame counts for the scene that was on screen when
// it began (the frame that builds the next scene counts for the one leaving).
// Pictures decode on threads of their own (TextureCache.h); between frames the
// benchmark gives those threads the rest of each 1/60 s, as a device's display
// leaves it, and counts the pictures a frame had to decode itself
// ("decoded_in_frame"; "taken_over": those of them a starved decoding thread
// was on). As on the device's surface (HostSurface.h), a scene change waits
// for the next scene's pictures (Director.h), the store saves in the
// background (KeyValueStore.h) and pictures decode at a background priority
// (TextureCache.h).
//
//     taskset -c 3 build/release/bench_roads            # one core
//     taskset -c 3-6 build/release/bench_roads          # four, as a phone has
//     build/release/bench_roads --benchmark_filter=typical
//
// The package is written into build/<preset>/fullsize when it is missing
// (DINO_FULLSIZE=DIR uses another). Targets: every scene's 95th percentile
// frame under 4 ms on one core, no frame of a road over 16.7 ms, peak memory
// under 150 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/fullsize/FullSizePackage.h"
#include "bench/fullsize/RoadPlay.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/host/HostSurface.h"
#include "platform/store/KeyValueStore.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string packageDir() {
    const char* env = std::getenv("DINO_FULLSIZE");
    return env && *env ? env : DINO_FULLSIZE_DIR;
}

double ms(double seconds) { return seconds * 1e3; }

struct Series {
    std::vector<double> update, draw, frame;
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void printTable(const std::string& road, const std::vector<std::string>& order, const std::map<std::string, Series>& scenes,
                double launch, double worst, const std::string& worstScene, uint64_t worstFrame) {
    std::printf("\n%s: launch %.1f ms, largest frame %.2f ms (%s, frame %llu)\n", road.c_str(), ms(launch), ms(worst),
                worstScene.c_str(), static_cast<unsigned long long>(worstFrame));
    std::printf("  %-22s %6s | %-20s | %-20s | %-20s\n", "scene", "frames", "update p50/p95/max", "draw p50/p95/max",
                "frame p50/p95/max ms");
    for (const std::string& name : order) {
        const Series& s = scenes.at(name);
        std::printf("  %-22s %6zu | %6.2f %6.2f %6.2f | %6.2f %6.2f %6.2f | %6.2f %6.2f %6.2f\n", name.c_str(),
                    s.frame.size(), ms(quantile(s.update, 0.5)), ms(quantile(s.update, 0.95)), ms(largest(s.update)),
                    ms(quantile(s.draw, 0.5)), ms(quantile(s.draw, 0.95)), ms(largest(s.draw)),
                    ms(quantile(s.frame, 0.5)), ms(quantile(s.frame, 0.95)), ms(largest(s.frame)));
    }
    std::fflush(stdout);
}

void BM_Road(benchmark::State& state, const std::string& road) {
    platform::Log::setEchoToStderr(false);
    std::string message;
    if (!fullsize::FullSizePackage::ensure(packageDir(), message)) {
        state.SkipWithError(message.c_str());
        return;
    }
    for (auto _ : state) {
        std::map<std::string, Series> scenes;
        std::vector<std::string> order;
        double worst = 0;
        std::string worstScene;
        uint64_t worstFrame = 0;
        std::vector<double> all;

        fullsize::RoadPlay play(road, packageDir(), /*draw=*/true);
        std::string failure;
        const Clock::time_point start = Clock::now();
        if (!play.launch(failure)) {
            state.SkipWithError(failure.c_str());
            return;
        }
        const double launch = std::chrono::duration<double>(Clock::now() - start).count();
        platform::Harness& game = play.harness();
        platform::Director* director = platform::Director::getInstance();
        director->setPictureWait(platform::HostSurface::kPictureWait);
        platform::KeyValueStore::instance().setSavesInBackground(true);
        platform::TextureCache::instance().setDecodesInBackground(true);
        // At the start of each frame: the last frame's cost, for the scene
        // that was on screen when it began.
        std::string current = game.sceneName();
        auto record = [&] {
            if (director->getTotalFrames() == 0) return;
            const platform::Director::FrameCost& c = director->getLastFrameCost();
            auto [it, fresh] = scenes.try_emplace(current);
            if (fresh) order.push_back(current);
            it->second.update.push_back(c.update);
            it->second.draw.push_back(c.draw);
            it->second.frame.push_back(c.update + c.draw);
            all.push_back(c.update + c.draw);
            if (c.update + c.draw > worst) {
                worst = c.update + c.draw;
                worstScene = current;
                worstFrame = director->getTotalFrames();
            }
        };
        // Between frames the display's idle rest of each 1/60 s goes to the
        // picture decoding threads, as on a device (frames here follow one
        // another at once); the frame listeners are outside the frame's cost.
        int listener = director->addFrameListener([&](double) {
            record();
            const platform::Director::FrameCost& c = director->getLastFrameCost();
            const double idle = 1.0 / 60 - c.update - c.draw;
            if (director->getTotalFrames() > 1 && idle > 0) platform::TextureCache::instance().waitForLoads(idle);
            current = game.sceneName();
        });
        const uint64_t decodedHere = platform::TextureCache::instance().picturesDecodedOnFrameThread();
        const uint64_t takenOver = platform::TextureCache::instance().picturesTakenOver();
        bool finished = play.playToEnd(failure);
        record();
        platform::KeyValueStore::instance().waitForSaves();  // before the road's folder goes
        director->removeFrameListener(listener);
        printTable(road, order, scenes, launch, worst, worstScene, worstFrame);
        if (!finished) std::printf("  the road stalled: %s\n", failure.c_str());

        size_t over4 = static_cast<size_t>(std::count_if(all.begin(), all.end(), [](double f) { return f > 0.004; }));
        size_t over16 = static_cast<size_t>(std::count_if(all.begin(), all.end(), [](double f) { return f > 1.0 / 60; }));
        state.counters["frames"] = static_cast<double>(all.size());
        state.counters["frame_p50_ms"] = ms(quantile(all, 0.5));
        state.counters["frame_p95_ms"] = ms(quantile(all, 0.95));
        state.counters["frame_max_ms"] = ms(worst);
        state.counters["over_4ms"] = static_cast<double>(over4);
        state.counters["over_16.7ms"] = static_cast<double>(over16);
        state.counters["launch_ms"] = ms(launch);
        state.counters["peak_rss_MB"] = static_cast<double>(peakRssKb()) / 1024.0;
        state.counters["finished"] = finished ? 1 : 0;
        state.counters["decoded_in_frame"] = static_cast<double>(
            platform::TextureCache::instance().picturesDecodedOnFrameThread() - decodedHere);
        state.counters["taken_over"] =
            static_cast<double>(platform::TextureCache::instance().picturesTakenOver() - takenOver);
    }
}

// One benchmark a road, each played once.
const bool kRegistered = [] {
    for (const std::string& road : fullsize::RoadPlay::roads())
        benchmark::RegisterBenchmark(("BM_Road/" + road).c_str(), BM_Road, road)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
