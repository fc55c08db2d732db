// Skeleton runtime budgets: loading a 1 MB skeleton file (50 MB/s or more),
// and updating and drawing six skeletons of 40 bones and 40 slots each
// (under 1.5 ms a frame on one core).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonJson.h"

using namespace platform;
using namespace platform::skeleton;

namespace {

// Bones and slots share this count; the colour loop in makeSkeletonJson also relies on it being
// 40.
constexpr int kBones = 40;

// Fixed four decimals keep the generated text the same size from run to run: f(0.5) gives
// "0.5000".
std::string f(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// A skeleton like the game's dinosaurs: a tree of 40 bones, a slot with a
// region on each, and animations keying every bone with eased rotations,
// translations and scales plus a colour per slot, until the text reaches
// `bytes`.
std::string makeSkeletonJson(size_t bytes, int animationsWanted = -1) {
    std::string s = R"({"skeleton": {"hash": "bench", "spine": "3.8.99", "width": 400, "height": 300}, "bones": [)";
    s += R"({"name": "root"})";
    // Bones 1 to 3 hang from the root and the others from bone i / 2, so bone 9 sits under bone 4,
    // then bone 2, then the root. A parent has a lower index than its child and is therefore
    // written first.
    for (int i = 1; i < kBones; ++i) {
        s += ", {\"name\": \"bone" + std::to_string(i) + "\", \"parent\": \"" +
             (i < 4 ? std::string("root") : "bone" + std::to_string(i / 2)) + "\", \"length\": 30, \"x\": " +
             f(10 + i) + ", \"y\": " + f(i * 0.5) + ", \"rotation\": " + f(i * 7.0) + "}";
    }
    s += "], \"slots\": [";
    // Slot i rides on bone i and shows part i % 8, so slot 9 shows part1.
    for (int i = 0; i < kBones; ++i) {
        s += std::string(i ? ", " : "") + "{\"name\": \"slot" + std::to_string(i) + "\", \"bone\": \"" +
             (i ? "bone" + std::to_string(i) : std::string("root")) + "\", \"attachment\": \"part" +
             std::to_string(i % 8) + "\"}";
    }
    s += "], \"skins\": {\"default\": {";
    // The attachment names here must follow the same i % 8 rule as the slots above, or a slot
    // would name a part its skin entry lacks.
    for (int i = 0; i < kBones; ++i) {
        s += std::string(i ? ", " : "") + "\"slot" + std::to_string(i) + "\": {\"part" + std::to_string(i % 8) +
             "\": {\"x\": 12, \"y\": 1.5, \"rotation\": -90, \"width\": 16, \"height\": 16}}";
    }
    s += "}}, \"animations\": {";
    // With a negative animationsWanted the size is tested before each animation, so the text ends
    // past `bytes` by up to one animation and the closing braces. With a count of 0 or more,
    // `bytes` plays no part beyond the default: (0, 4) writes anim0 to anim3.
    for (int a = 0; (animationsWanted < 0 && s.size() < bytes) || a < animationsWanted; ++a) {
        s += std::string(a ? ", " : "") + "\"anim" + std::to_string(a) + "\": {\"bones\": {";
        for (int b = 0; b < kBones; ++b) {
            std::string name = b ? "bone" + std::to_string(b) : "root";
            s += std::string(b ? ", " : "") + "\"" + name + "\": {\"rotate\": [";
            for (int k = 0; k < 4; ++k) {
                // Angles stay within -20 to 19 degrees: key 3 of bone 5 gives 44 % 40 - 20 = -16.
                s += std::string(k ? ", " : "") + "{\"time\": " + f(k * 0.3333) + ", \"angle\": " + f((k * 13 + b) % 40 - 20.0) +
                     ", \"curve\": 0.25, \"c2\": 0, \"c3\": 0.75}";
            }
            s += "], \"translate\": [{\"time\": 0}, {\"time\": 0.5, \"x\": " + f(b * 0.1) + ", \"y\": 2}, {\"time\": 1}]";
            s += ", \"scale\": [{\"time\": 0}, {\"time\": 0.5, \"x\": 1.05, \"y\": 0.95}, {\"time\": 1}]}";
        }
        s += "}, \"slots\": {";
        // Colour keys go to slots 0, 4 and so on up to 36, fading alpha from ff to 80. Ten steps
        // of four just fit in 40 slots.
        for (int i = 0; i < 10; ++i) {
            s += std::string(i ? ", " : "") + "\"slot" + std::to_string(i * 4) +
                 "\": {\"color\": [{\"time\": 0, \"color\": \"ffffffff\"}, {\"time\": 1, \"color\": \"ffffff80\"}]}";
        }
        s += "}}";
    }
    s += "}}";
    return s;
}

void BM_LoadSkeletonJson(benchmark::State& state) {
    Log::setEchoToStderr(false);
    // Built before the timed loop, so that only the reading is measured.
    const std::string text = makeSkeletonJson(1 << 20);
    for (auto _ : state) {
        // A fresh reader each time, without an atlas, so no state carries over between iterations.
        SkeletonJson reader;
        auto data = reader.readSkeletonData(text);
        if (!data) state.SkipWithError(reader.error().c_str());
        benchmark::DoNotOptimize(data.get());
    }
    // Total bytes read, from which the library reports the rate to hold against the 50 MB/s
    // budget.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSkeletonJson)->Unit(benchmark::kMillisecond);

// The scene both frame benchmarks share: six nodes playing animations from one SkeletonData. The
// destructor's body releases the nodes before the members go, so the data and the atlas are still
// there at that point.
struct SixSkeletons {
    std::shared_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    std::vector<SkeletonAnimation*> nodes;

    SixSkeletons() {
        Log::setEchoToStderr(false);
        // One 128 x 16 page: eight 16 x 16 parts.
        std::vector<uint8_t> px(128 * 16 * 4);
        // i counts bytes and i / 4 pixels. As the page is 128 wide, a multiple of 16, (i / 4) % 16
        // is the column inside a part, so the two left columns of each part are transparent.
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = static_cast<uint8_t>(i * 7);
            px[i + 1] = 200;
            px[i + 2] = 90;
            px[i + 3] = (i / 4) % 16 < 2 ? 0 : 255;
        }
        auto* texture = new Texture2D();
        texture->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, 128, 16, Size(128, 16));
        atlas = Atlas::createWithTexture(texture, "bench.png");
        texture->release();
        // Names part0 to part7 match the i % 8 attachment names in the generated JSON.
        for (int i = 0; i < 8; ++i) atlas->addRegion("part" + std::to_string(i), i * 16, 0, 16, 16);
        SkeletonJson reader(atlas);
        data = reader.readSkeletonData(makeSkeletonJson(0, 4));
        for (int i = 0; i < 6; ++i) {
            auto* node = SkeletonAnimation::createWithData(data.get());
            // Paired with the release in the destructor; it keeps the node alive while `nodes`
            // holds a bare pointer.
            node->retain();
            node->setPosition(Vec2(150.0f + 150.0f * i, 300));
            node->setAnimation(0, "anim" + std::to_string(i % 4), true);
            // A second track at half strength makes each update blend two animations: node 3 plays
            // anim3 with anim0 over it.
            node->setAnimation(1, "anim" + std::to_string((i + 1) % 4), true)->setAlpha(0.5f);
            nodes.push_back(node);
        }
    }
    ~SixSkeletons() {
        for (auto* n : nodes) n->release();
    }
};

// Updating alone; set against the next benchmark, it shows what drawing adds.
void BM_UpdateSixSkeletons(benchmark::State& state) {
    SixSkeletons six;
    for (auto _ : state) {
        for (auto* n : six.nodes) n->update(1.0 / 60.0);
    }
}
BENCHMARK(BM_UpdateSixSkeletons)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndDrawSixSkeletons(benchmark::State& state) {
    SixSkeletons six;
    Renderer& renderer = Renderer::instance();
    renderer.setWindowSize(Size(1024, 768));
    for (auto _ : state) {
        for (auto* n : six.nodes) n->update(1.0 / 60.0);
        // Every node is updated before the first is visited, and render() runs once after all six,
        // so one iteration is one whole frame.
        for (auto* n : six.nodes) n->visit(renderer, AffineTransform::identity(), 0);
        renderer.render();
    }
}
BENCHMARK(BM_UpdateAndDrawSixSkeletons)->Unit(benchmark::kMicrosecond);

} // namespace
