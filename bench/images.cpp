// Decoding the package's pictures: a 1024 x 768 opaque background and a
// 300 x 300 sprite with transparent corners, made as the full-size stand-in
// package makes them (a gradient with a light grain, about as costly as
// painted pictures), decoded by ImageCodec::decodePng (the quick road for
// 8-bit files, PlainPng.h) and, beside it in the same run, by libpng alone;
// and the whole of what a decoding thread does with a picture file: decoded
// and stored premultiplied as a texture's pixels.
//
//   taskset -c 9 build/release/bench_images
#include <benchmark/benchmark.h>

#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/fullsize/FullSizePackage.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Texture2D.h"

namespace {

std::vector<uint8_t> file(int which) {
    const fullsize::Picture p = which == 0 ? fullsize::Picture{"Bench_bg.png", 1024, 768, true}
                                           : fullsize::Picture{"Bench_sprite.png", 300, 300, false};
    const std::vector<unsigned char> px = fullsize::FullSizePackage::pixels(p);
    std::vector<uint8_t> out;
    std::string error;
    platform::ImageCodec::encodePng(px.data(), p.width, p.height, !p.opaque, out, error);
    return out;
}

void label(benchmark::State& state, size_t bytes) {
    state.SetLabel(state.range(0) == 0 ? "1024x768 background" : "300x300 sprite");
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_DecodePng(benchmark::State& state) {
    const std::vector<uint8_t> png = file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::ImageCodec::Decoded d;
        std::string error;
        bool ok = platform::ImageCodec::decodePng(png.data(), png.size(), 4096, d, error);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(d.rgba.get());
    }
    label(state, png.size());
}
BENCHMARK(BM_DecodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeToTexturePixels(benchmark::State& state) {
    const std::vector<uint8_t> png = file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::ImageCodec::Decoded d;
        std::string error;
        platform::ImageCodec::decodePng(png.data(), png.size(), 4096, d, error);
        auto pixels = platform::Texture2D::PreparedPixels::fromRGBA(std::move(d.rgba), d.width, d.height);
        benchmark::DoNotOptimize(&pixels);
    }
    label(state, png.size());
}
BENCHMARK(BM_DecodeToTexturePixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// libpng's own reading of the same file into RGBA (its simplified API).
void BM_DecodePngByLibpng(benchmark::State& state) {
    const std::vector<uint8_t> png = file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, px.data(), 0, nullptr);
        benchmark::DoNotOptimize(px.data());
    }
    label(state, png.size());
}
BENCHMARK(BM_DecodePngByLibpng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
