// One frame tick of a busy scene: 1,000 nodes running 10,000 actions between
// them (plain moves, sequences and forever-loops) and 1,000 timers. Budget:
// well under 1 ms per tick on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"

using namespace platform;

namespace {

constexpr int kNodes = 1000;
constexpr int kActionsPerNode = 10;
constexpr int kTimers = 1000;
constexpr double kDt = 1.0 / 60.0;
// Long enough that nothing finishes while the benchmark runs.
constexpr double kLong = 1e6;

void fillScene(Scene* scene, long* fired) {
    for (int i = 0; i < kNodes; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
        scene->addChild(n);
        for (int k = 0; k < kActionsPerNode; ++k) {
            switch (k % 3) {
            case 0: n->runAction(MoveBy::create(kLong, Vec2(1, 1))); break;
            case 1:
                n->runAction(Sequence::create(MoveBy::create(kLong, Vec2(1, 0)), CallFunc::create([fired] { ++*fired; })));
                break;
            default:
                n->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(0.5, Vec2(2, 0)), MoveBy::create(0.5, Vec2(-2, 0)))));
                break;
            }
        }
        // One timer per node: every frame, every 0.1 s, or once a second.
        const double interval = (i % 3 == 0) ? 0 : (i % 3 == 1) ? 0.1 : 1.0;
        if (i < kTimers) n->schedule([fired](double) { ++*fired; }, "tick", interval);
    }
}

void BM_FrameTick(benchmark::State& state) {
    Log::setEchoToStderr(false);
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    long fired = 0;
    fillScene(scene, &fired);
    director->mainLoop(kDt);  // settle: drains the autorelease pool
    Scheduler& scheduler = director->getScheduler();
    uint64_t frame = director->getTotalFrames();
    for (auto _ : state) {
        scheduler.update(kDt, ++frame);
        benchmark::DoNotOptimize(fired);
    }
    state.counters["actions"] = static_cast<double>(scheduler.actionManager().getNumberOfRunningActions());
    state.counters["timers"] = static_cast<double>(scheduler.timerCount());
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
}

} // namespace

BENCHMARK(BM_FrameTick)->Unit(benchmark::kMicrosecond);
