// One frame presented on a GL surface: the 1024 x 768 software frame
// uploaded into the presenter's texture and drawn over the surface, on Mesa's
// software rasteriser (an offscreen context of the surfaceless platform).
// glFinish ends each iteration, so the driver's deferred work is counted.
//
//   BM_PresentFrame/1024/768    the frame on a surface of its own size
//   BM_PresentFrame/2048/1536   stretched over a surface twice as large
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <vector>

#include "fixtures/GlesContext.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/gles/GlesPresenter.h"

using namespace platform;

namespace {

void BM_PresentFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    glestest::GlesContext gl;
    if (!gl.make(width, height)) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    // A frame with some of everything: opaque, translucent and empty pixels.
    constexpr int kW = 1024, kH = 768;
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        size_t p = i / 4;
        rgba[i] = static_cast<uint8_t>(p % kW);
        rgba[i + 1] = static_cast<uint8_t>(p / kW);
        rgba[i + 2] = static_cast<uint8_t>(p * 7);
        rgba[i + 3] = static_cast<uint8_t>((p / 64) % 3 == 0 ? 128 : 255);
    }
    RefPtr<Texture2D> frame(new Texture2D());
    frame->release();
    frame->initWithData(rgba.data(), rgba.size(), Texture2D::PixelFormat::RGBA8888, kW, kH, Size(kW, kH));

    GlesPresenter presenter;
    presenter.present(*frame, width, height);  // the objects, made once
    glFinish();
    for (auto _ : state) {
        presenter.present(*frame, width, height);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFrame)->Args({1024, 768})->Args({2048, 1536})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
