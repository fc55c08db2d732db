// One 1024 x 768 frame of a typical scene: a full-screen opaque background,
// 38 sprites with alpha of 50 to 300 pixels, and one sprite rotated and
// scaled. The renderer (nodes visited, commands queued and run) is measured
// against the same quads composited by calling pixman directly.
//
//   BM_RawPixmanFrame       the pixman calls alone
//   BM_RendererFrame        the frame through the renderer (target: < 3 ms)
//   BM_RendererOverhead     both, interleaved in one run; the counter
//                           overhead_pct is the renderer's cost over pixman's
//                           (target: < 15), differing_pixels compares
//                           the two pictures (only the turned sprite's
//                           edge may differ: the same work was done)
//
// Pictures under a map, each drawn by pixman and by our span loop in one run
// (interleaved, so both see the same machine); the counters give ns a pixel
// of the box each draw covers, and the span loop's speed-up:
//   BM_TurnedQuads          a 300 x 300 picture turned 17 degrees, scaled
//                           1.1 (target: 2.5 ns a pixel or less, about 3.5
//                           times pixman's generic affine bilinear path)
//   BM_HalfPixelQuads       the same picture unscaled at a half pixel in x
//                           and in y, against the whole-pixel 1:1 blend,
//                           and drawn from its half-shifted copy ("copied",
//                           as a sprite drawn there again is)
//   BM_ScaledQuads          a picture only scaled, faded and not: pixman's
//                           scaled path against ours
//   BM_ScaledSpans          the span loop alone on it, SSE2 against AVX2
//   BM_ScaledBackground     a window-sized picture without alpha grown 1.1
//                           and 1.25 times, plain and faded: pixman against
//                           both forms of the span loop
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <cmath>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/gfx/BilinearSpans.h"
#include "platform/gfx/Rasterizer.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

constexpr int kW = 1024, kH = 768;

struct Scene {
    RefPtr<Node> root;
    std::vector<RefPtr<Texture2D>> textures;
    // The raw path: each sprite's picture, where it goes and, for the turned
    // one, the pixman transform from window pixels to its texels.
    struct Quad {
        pixman_image_t* image;
        int x, y, w, h;
        bool transformed;
        pixman_transform_t inverse;
    };
    std::vector<Quad> quads;
    pixman_image_t* raw = nullptr;

    Scene() {
        root = Node::create();
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        // Background: opaque, full screen.
        std::vector<uint8_t> bg(static_cast<size_t>(kW) * kH * 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint8_t* p = &bg[(static_cast<size_t>(y) * kW + x) * 4];
                p[0] = static_cast<uint8_t>(x / 4);
                p[1] = static_cast<uint8_t>(y / 3);
                p[2] = static_cast<uint8_t>((x + y) / 7);
                p[3] = 255;
            }
        add(bg, kW, kH, 0, 0, false);
        // 38 soft-edged round pictures with alpha, 50 to 300 px, plus the turned one.
        for (int i = 0; i < 39; ++i) {
            int size = 50 + static_cast<int>(next() % 251);
            std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
            float r = size / 2.0f;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
                    uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
                    p[0] = static_cast<uint8_t>(40 + i * 5);
                    p[1] = static_cast<uint8_t>(x * 255 / size);
                    p[2] = static_cast<uint8_t>(y * 255 / size);
                    p[3] = static_cast<uint8_t>(d >= 1 ? 0 : std::min(255.0f, (1 - d) * 600));
                }
            int x = static_cast<int>(next() % (kW - size)), y = static_cast<int>(next() % (kH - size));
            add(px, size, size, x, y, i == 38);
        }
        raw = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, nullptr, 0);
    }
    ~Scene() { pixman_image_unref(raw); }

    void add(const std::vector<uint8_t>& px, int w, int h, int x, int y, bool turned) {
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        t->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, w, h,
                        Size(static_cast<float>(w), static_cast<float>(h)));
        textures.push_back(t);
        Sprite* s = Sprite::createWithTexture(t.get());
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(static_cast<float>(x), static_cast<float>(y));
        Quad q{t->pixmanImage(), x, kH - y - h, w, h, false, {}};
        if (turned) {
            // Turned 30 degrees and scaled 1.3 about its centre.
            s->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            s->setPosition(x + w / 2.0f, y + h / 2.0f);
            s->setRotation(30);
            s->setScale(1.3f);
            // Texel -> pixel is the node's transform with y flipped twice
            // (texture rows down, window rows down); invert it for pixman.
            AffineTransform m = s->getNodeToParentTransform();
            double a = m.a, b = -m.b, c = -m.c, d = m.d;
            double tx = m.a * 0 + m.c * h + m.tx, ty = kH - (m.b * 0 + m.d * h + m.ty);
            double det = a * d - b * c;
            double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
            double itx = (c * ty - d * tx) / det, ity = (b * tx - a * ty) / det;
            pixman_transform_t tr = {{{pixman_double_to_fixed(ia), pixman_double_to_fixed(ic), pixman_double_to_fixed(itx)},
                                      {pixman_double_to_fixed(ib), pixman_double_to_fixed(id), pixman_double_to_fixed(ity)},
                                      {0, 0, pixman_fixed_1}}};
            q.transformed = true;
            q.inverse = tr;
            // The screen box of the turned picture.
            Rect box = m.apply(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
            q.x = static_cast<int>(std::floor(box.getMinX()));
            q.y = static_cast<int>(std::floor(kH - box.getMaxY()));
            q.w = static_cast<int>(std::ceil(box.getMaxX())) - q.x;
            q.h = static_cast<int>(std::ceil(kH - box.getMinY())) - q.y;
        }
        quads.push_back(q);
        root->addChild(s);
    }

    void rawFrame() {
        pixman_color_t clear{0, 0, 0, 0xFFFF};
        pixman_rectangle16_t all{0, 0, kW, kH};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, raw, &clear, 1, &all);
        for (const Quad& q : quads) {
            if (!q.transformed) {
                pixman_image_composite32(PIXMAN_OP_OVER, q.image, nullptr, raw, 0, 0, 0, 0, q.x, q.y, q.w, q.h);
            } else {
                pixman_image_set_transform(q.image, &q.inverse);
                pixman_image_set_filter(q.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
                pixman_image_composite32(PIXMAN_OP_OVER, q.image, nullptr, raw, q.x, q.y, 0, 0, q.x, q.y, q.w, q.h);
                pixman_image_set_transform(q.image, nullptr);
            }
        }
    }

    void rendererFrame() {
        Renderer& r = Renderer::instance();
        r.beginFrame(Color4F(0, 0, 0, 1));
        root->visit(r, AffineTransform::identity(), 0);
        r.endFrame();
    }
};

Scene& scene() {
    static Scene* s = [] {
        Renderer::instance().setWindowSize(Size(kW, kH));
        auto* made = new Scene();
        AutoreleasePool::instance().clear();
        return made;
    }();
    return *s;
}

void BM_RawPixmanFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.rawFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawPixmanFrame)->Unit(benchmark::kMillisecond);

void BM_RendererFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.rendererFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);

void BM_RendererOverhead(benchmark::State& state) {
    Scene& s = scene();
    using Clock = std::chrono::steady_clock;
    double raw = 0, rendered = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.rawFrame();
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        s.rendererFrame();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        double r = std::chrono::duration<double>(t1 - t0).count(), f = std::chrono::duration<double>(t2 - t1).count();
        raw += r;
        rendered += f;
        state.SetIterationTime(f);
    }
    // Both paths must have drawn the same picture for the comparison to hold.
    const uint32_t* a = pixman_image_get_data(s.raw);
    const uint32_t* b = pixman_image_get_data(Renderer::instance().windowTexture()->pixmanImage());
    double differing = 0;
    for (int i = 0; i < kW * kH; ++i) differing += a[i] != b[i];
    state.counters["differing_pixels"] = differing;
    double n = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = raw / n * 1e3;
    state.counters["renderer_ms"] = rendered / n * 1e3;
    state.counters["overhead_pct"] = raw > 0 ? (rendered / raw - 1.0) * 100.0 : 0;
}
BENCHMARK(BM_RendererOverhead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- pictures under a map ----------------------------------------------------------

struct MappedQuad {
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, nullptr, 0);
    RefPtr<Texture2D> picture;
    MappedQuad() {
        // A soft round picture with alpha, like a balloon.
        const int n = 300;
        std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
                uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 120;
                p[3] = static_cast<uint8_t>(d >= 1 ? 0 : std::min(255.0f, (1 - d) * 600));
            }
        picture = RefPtr<Texture2D>(new Texture2D());
        picture->release();
        picture->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, n, n, Size(n, n));
        pixman_color_t grey{0x8000, 0x8000, 0x8000, 0xFFFF};
        pixman_rectangle16_t all{0, 0, kW, kH};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, target, &grey, 1, &all);
    }
    ~MappedQuad() { pixman_image_unref(target); }
    // Texel to pixel: centred on (512, 384) plus the offset, scaled, turned.
    static Affine2D map(double degrees, double scale, double dx, double dy) {
        double r = degrees * M_PI / 180.0, c = std::cos(r) * scale, s = std::sin(r) * scale;
        return Affine2D{c, s, -s, c, 512 + dx, 384 + dy} * Affine2D{1, 0, 0, 1, -150, -150};
    }
    // The pixels of the box the map's picture covers.
    static double boxPixels(const Affine2D& f) {
        double xs[4] = {f.tx, f.applyX(300, 0), f.applyX(0, 300), f.applyX(300, 300)};
        double ys[4] = {f.ty, f.applyY(300, 0), f.applyY(0, 300), f.applyY(300, 300)};
        return (std::ceil(*std::max_element(xs, xs + 4)) - std::floor(*std::min_element(xs, xs + 4))) *
               (std::ceil(*std::max_element(ys, ys + 4)) - std::floor(*std::min_element(ys, ys + 4)));
    }
    void draw(const Affine2D& f, uint8_t opacity, bool throughCopies = false) {
        RasterTarget t;
        t.image = target;
        t.clipX1 = kW;
        t.clipY1 = kH;
        RasterPaint p;
        p.opacity = opacity;
        Rasterizer::drawImage(t, picture->pixmanImage(), 0, 0, 300, 300, f, true, p,
                              throughCopies ? picture->halfShiftedCopies() : nullptr);
    }
};

// Runs the variants by turns in every iteration and reports each one's ns a
// pixel; the iteration time is the last variant's (the span loop), and the
// speed-up is the first's time over the last's.
void byTurns(benchmark::State& state, double pixels,
             const std::vector<std::pair<const char*, std::function<void()>>>& variants) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> spent(variants.size(), 0.0);
    for (auto _ : state) {
        double last = 0;
        for (size_t i = 0; i < variants.size(); ++i) {
            auto t0 = Clock::now();
            variants[i].second();
            benchmark::ClobberMemory();
            last = std::chrono::duration<double>(Clock::now() - t0).count();
            spent[i] += last;
        }
        state.SetIterationTime(last);
    }
    Rasterizer::setSpanLoop(true);
    double n = static_cast<double>(state.iterations()) * pixels;
    for (size_t i = 0; i < variants.size(); ++i)
        state.counters[std::string(variants[i].first) + "_ns_px"] = spent[i] / n * 1e9;
    state.counters["speedup"] = spent.back() > 0 ? spent.front() / spent.back() : 0;
}

// The drawing by pixman's path, then by the span loop.
std::function<void()> byPixman(std::function<void()> draw) {
    return [draw] {
        Rasterizer::setSpanLoop(false);
        draw();
    };
}
std::function<void()> bySpans(std::function<void()> draw) {
    return [draw] {
        Rasterizer::setSpanLoop(true);
        draw();
    };
}

void BM_TurnedQuads(benchmark::State& state) {
    MappedQuad q;
    Affine2D f = MappedQuad::map(17, 1.1, 0, 0);
    auto draw = [&] { q.draw(f, 230); };
    byTurns(state, MappedQuad::boxPixels(f), {{"pixman", byPixman(draw)}, {"spans", bySpans(draw)}});
}
BENCHMARK(BM_TurnedQuads)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HalfPixelQuads(benchmark::State& state) {
    MappedQuad q;
    Affine2D half = MappedQuad::map(0, 1, 0.5, 0.5), whole = MappedQuad::map(0, 1, 0, 0);
    auto halfDraw = [&] { q.draw(half, 255); };
    byTurns(state, 300.0 * 300.0,
            {{"pixman", byPixman(halfDraw)},
             {"one_to_one", [&] { q.draw(whole, 255); }},
             {"copied", bySpans([&] { q.draw(half, 255, true); })},
             {"spans", bySpans(halfDraw)}});
}
BENCHMARK(BM_HalfPixelQuads)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Unscaled at a third of a pixel (a dragged piece), faded and not.
void BM_ShiftedQuads(benchmark::State& state) {
    MappedQuad q;
    Affine2D shifted = MappedQuad::map(0, 1, 0.3, 0.7), whole = MappedQuad::map(0, 1, 0, 0);
    const uint8_t opacity = static_cast<uint8_t>(state.range(0));
    auto draw = [&] { q.draw(shifted, opacity); };
    byTurns(state, 300.0 * 300.0,
            {{"pixman", byPixman(draw)}, {"one_to_one", [&] { q.draw(whole, opacity); }}, {"spans", bySpans(draw)}});
}
BENCHMARK(BM_ShiftedQuads)->Arg(255)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Only scaled (a layer grown or shrunk), faded and not.
void BM_ScaledQuads(benchmark::State& state) {
    MappedQuad q;
    Affine2D f = MappedQuad::map(0, state.range(0) / 100.0, 0.25, 0.25);
    const uint8_t opacity = static_cast<uint8_t>(state.range(1));
    auto draw = [&] { q.draw(f, opacity); };
    byTurns(state, MappedQuad::boxPixels(f), {{"pixman", byPixman(draw)}, {"spans", bySpans(draw)}});
}
BENCHMARK(BM_ScaledQuads)->Args({137, 255})->Args({137, 200})->Args({70, 255})->Args({70, 200})
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

// The span loop alone on the same scaled picture, by its SSE2 and its AVX2
// forms (the same where the processor has no AVX2).
void BM_ScaledSpans(benchmark::State& state) {
    MappedQuad q;
    Affine2D f = MappedQuad::map(0, state.range(0) / 100.0, 0.25, 0.25);
    RasterPaint paint;
    paint.opacity = static_cast<uint8_t>(state.range(1));
    Affine2D inv = f.inverse();
    const double pixels = MappedQuad::boxPixels(f);
    const int side = static_cast<int>(std::sqrt(pixels));
    SpanTarget t;
    t.bits = pixman_image_get_data(q.target);
    t.strideWords = kW;
    t.x0 = 512 - side / 2;
    t.y0 = 384 - side / 2;
    t.x1 = t.x0 + side;
    t.y1 = t.y0 + side;
    SpanSource s = BilinearSpans::sourceOf(q.picture->pixmanImage(), 0, 0, 300, 300, SpanSource::kPad);
    auto by = [&](SpanKernel k) {
        return [&, k] { BilinearSpans::draw(s, FixedAffine::fromDouble(inv), t, SpanPaint::from(paint), k); };
    };
    byTurns(state, static_cast<double>(side) * side, {{"sse2", by(SpanKernel::kSse2)}, {"best", by(SpanKernel::kBest)}});
}
// A window-sized background without alpha, grown as the egg's zoom grows
// it: pixman's scaled path against the span loop's two forms.
void BM_ScaledBackground(benchmark::State& state) {
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, nullptr, 0);
    pixman_image_t* background = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, nullptr, 0);
    uint32_t* px = pixman_image_get_data(background);
    for (int i = 0; i < kW * kH; ++i) px[i] = static_cast<uint32_t>(i) * 2654435761u;
    const double scale = state.range(0) / 100.0;
    Affine2D f{scale, 0, 0, scale, kW / 2.0 - scale * kW / 2, kH / 2.0 - scale * kH / 2};
    RasterPaint paint;
    paint.opacity = static_cast<uint8_t>(state.range(1));
    RasterTarget rt;
    rt.image = target;
    rt.clipX1 = kW;
    rt.clipY1 = kH;
    SpanTarget t;
    t.bits = pixman_image_get_data(target);
    t.strideWords = kW;
    t.x1 = kW;
    t.y1 = kH;
    SpanSource s = BilinearSpans::sourceOf(background, 0, 0, kW, kH, SpanSource::kPad);
    const FixedAffine inv = FixedAffine::fromDouble(f.inverse());
    auto by = [&](SpanKernel k) { return [&, k] { BilinearSpans::draw(s, inv, t, SpanPaint::from(paint), k); }; };
    byTurns(state, double(kW) * kH,
            {{"pixman", byPixman([&] { Rasterizer::drawImage(rt, background, 0, 0, kW, kH, f, true, paint); })},
             {"sse2", by(SpanKernel::kSse2)},
             {"best", by(SpanKernel::kBest)}});
    pixman_image_unref(background);
    pixman_image_unref(target);
}
BENCHMARK(BM_ScaledBackground)->Args({110, 255})->Args({125, 255})->Args({110, 254})
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ScaledSpans)->Args({137, 255})->Args({137, 200})->Args({70, 200})->Args({104, 254})
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
