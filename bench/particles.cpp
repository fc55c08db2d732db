// A busy emitter: 2,000 live particles (sparks of 8 px shrinking to 4,
// spread over the whole window, turning and changing colour, added to what
// is below), updated and drawn once per iteration: the simulation step, the
// drawing pass, the pixel work and the window's clear.
// Budget: under 1 ms per frame on one core.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/PlistValue.h"

using namespace platform;

namespace {

constexpr int kParticles = 2000;
constexpr double kDt = 1.0 / 60.0;

PlistValue definition() {
    PlistValue d = PlistValue::makeDict();
    auto real = [&d](const char* key, double v) { d.insert(key, PlistValue::makeReal(v)); };
    real("maxParticles", kParticles);
    real("particleLifespan", 2);
    real("particleLifespanVariance", 0.5);
    real("duration", -1);
    real("emitterType", 0);
    real("angle", 90);
    real("angleVariance", 180);
    real("speed", 20);
    real("speedVariance", 10);
    real("gravityy", -10);
    real("sourcePositionVariancex", 480);
    real("sourcePositionVariancey", 360);
    real("startParticleSize", 8);
    real("finishParticleSize", 4);
    real("rotationStart", 0);
    real("rotationEnd", 180);
    real("startColorRed", 1);
    real("startColorGreen", 0.8);
    real("startColorBlue", 0.2);
    real("startColorAlpha", 1);
    real("finishColorRed", 1);
    real("finishColorAlpha", 0.2);
    real("blendFuncSource", 770);
    real("blendFuncDestination", 1);
    d.insert("textureFileName", PlistValue::makeString("bench_spark.png"));
    return d;
}

// The emitter, warmed up until it holds its 2,000 particles.
ParticleSystem* busyEmitter() {
    Log::setEchoToStderr(false);
    Image::declareSolid("bench_spark.png", 8, 8, 255, 255, 255, 255);
    auto* ps = new ParticleSystem();
    ps->initWithDictionary(definition(), "");
    ps->setEmissionRate(100000);  // fill at once, then births follow deaths
    ps->setPosition(512, 384);
    ps->update(kDt);
    return ps;
}

void BM_ParticlesUpdateAndDraw(benchmark::State& state) {
    ParticleSystem* ps = busyEmitter();
    Renderer& r = Renderer::instance();
    r.setWindowSize(Size(1024, 768));
    for (auto _ : state) {
        ps->update(kDt);
        r.beginFrame(Color4F(0, 0, 0, 1));
        ps->visit(r, AffineTransform::identity(), 0);
        r.endFrame();
    }
    state.counters["particles"] = ps->getParticleCount();
    ps->release();
    AutoreleasePool::instance().clear();
}
BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The simulation step alone.
void BM_ParticlesUpdate(benchmark::State& state) {
    ParticleSystem* ps = busyEmitter();
    for (auto _ : state) {
        ps->update(kDt);
        benchmark::DoNotOptimize(ps->getParticleCount());
    }
    state.counters["particles"] = ps->getParticleCount();
    ps->release();
    AutoreleasePool::instance().clear();
}
BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMicrosecond);

// The frame's own cost (clearing the window) that the first benchmark includes.
void BM_EmptyFrame(benchmark::State& state) {
    Renderer& r = Renderer::instance();
    r.setWindowSize(Size(1024, 768));
    for (auto _ : state) {
        r.beginFrame(Color4F(0, 0, 0, 1));
        r.endFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
