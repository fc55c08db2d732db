// The flood-fill painter on a 1024 x 768 picture.
//
//   BM_FillLargestRegion   a tap that fills the whole picture (one region of
//                          786,432 pixels): the seed's run, then the update
//                          that drains the runs and uploads the canvas
//                          (target: < 2 ms)
//   BM_BrushMove           one touch move of a stroke across the picture: a
//                          30-pixel round brush stamped every 4 pixels along
//                          20 pixels of the finger's path, then the canvas
//                          uploaded, as each move event does
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "minigames/SpriteFloodFill.h"
#include "platform/core/Director.h"
#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/events/Touch.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/MutableTexture.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

constexpr int kW = 1024, kH = 768;
constexpr double kDt = 1.0 / 60.0;

// A painter holding a white 1024 x 768 picture, its brush a round dot of
// `brush` pixels across.
SpriteFloodFill* openPainter(int brush) {
    Log::setEchoToStderr(false);
    resetToLaunchState();
    std::vector<uint8_t> dot(static_cast<size_t>(brush) * brush * 4, 0);
    double r = brush / 2.0;
    for (int y = 0; y < brush; ++y)
        for (int x = 0; x < brush; ++x)
            if (std::hypot(x + 0.5 - r, y + 0.5 - r) <= r)
                for (int k = 0; k < 4; ++k) dot[(static_cast<size_t>(y) * brush + x) * 4 + k] = 255;
    Image::declare("dummy_dot.png", brush, brush, std::move(dot));
    Image::declareSolid("bench_picture.png", kW, kH, 255, 255, 255, 255);

    Director* director = Director::getInstance();
    Scene* scene = SpriteFloodFill::scene();
    director->runWithScene(scene);
    director->mainLoop(kDt);
    auto* layer = dynamic_cast<SpriteFloodFill*>(scene->getChildren().front());
    Sprite* templ = Sprite::create("bench_picture.png");
    layer->addChild(templ);
    layer->createTexture(templ, "bench_picture.png");
    return layer;
}

void closePainter() {
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
    Image::forgetDeclared();
    TextureCache::instance().removeAllTextures();
}

void BM_FillLargestRegion(benchmark::State& state) {
    SpriteFloodFill* layer = openPainter(1);
    const Color4B colours[2] = {Color4B(230, 20, 20, 255), Color4B(20, 20, 230, 255)};
    int turn = 0;
    for (auto _ : state) {
        layer->fillFromPoint(Vec2(512, 384), colours[turn ^= 1]);
        layer->update(kDt);  // drains and uploads
        state.PauseTiming();
        layer->update(kDt);  // the fill's busy time ends
        state.ResumeTiming();
    }
    if (layer->paintAt(kW - 1, kH - 1) != colours[turn]) state.SkipWithError("the fill did not reach the corner");
    state.counters["pixels"] = static_cast<double>(kW) * kH;
    closePainter();
}
BENCHMARK(BM_FillLargestRegion)->Unit(benchmark::kMillisecond);

void BM_BrushMove(benchmark::State& state) {
    SpriteFloodFill* layer = openPainter(30);
    const Color4B colours[2] = {Color4B(230, 20, 20, 255), Color4B(20, 20, 230, 255)};
    int turn = 0;
    float x = 0;
    Touch touch;
    touch.setTouchInfo(0, Vec2(x, 384));
    layer->onTouchBegan(&touch, nullptr);
    for (auto _ : state) {
        // Back and forth across the picture, a new colour each way.
        x += 20;
        if (x > kW) {
            x = 0;
            layer->change_color(colours[turn ^= 1]);
            touch.setTouchInfo(0, Vec2(x, 384));
        }
        touch.setTouchInfo(0, Vec2(x, 384));
        layer->onTouchMoved(&touch, nullptr);
    }
    closePainter();
}
BENCHMARK(BM_BrushMove)->Unit(benchmark::kMicrosecond);

} // namespace
