#include "platform/core/Random.h"

#include <atomic>
#include <chrono>
#include <random>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::mt19937& engine() {
    static std::mt19937 e(20261227u);
    return e;
}
std::mt19937& intEngine() {
    static std::mt19937 e(20261227u ^ 0x9E3779B9u);
    return e;
}
std::function<uint32_t()>& injected() {
    static std::function<uint32_t()> f;
    return f;
}

// A seed no other launch shares: the entropy source when there is one (it may
// be missing or throw), the clock and a counter in any case, mixed by the
// splitmix64 finaliser so that nearby clock values give unrelated seeds.
uint32_t drawnSeed() {
    static std::atomic<uint64_t> launches{0};
    uint64_t x = 0;
    try {
        std::random_device device;
        x = (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
    }
    x ^= static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    x ^= (launches.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<uint32_t>(x ^ (x >> 32));
}
} // namespace

uint32_t Random::next() {
    if (injected()) return injected()();
    return static_cast<uint32_t>(engine()());
}

void Random::seed(uint32_t s) {
    engine().seed(s);
    intEngine().seed(s ^ 0x9E3779B9u);
}

int32_t Random::random_int(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // 2 to 2^32
    // Draws at or above the last whole multiple of the range are drawn again,
    // so that every value is equally likely.
    const uint64_t limit = (1ull << 32) - (1ull << 32) % range;
    uint64_t r;
    do {
        r = intEngine()();
    } while (r >= limit);
    return static_cast<int32_t>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % range));
}

uint32_t Random::seedForLaunch(std::optional<uint32_t> given) {
    uint32_t s = given ? *given : drawnSeed();
    seed(s);
    if (given) log("Random: seed %u given at launch", s);
    else log("Random: seed %u drawn at launch (replay with --seed %u)", s, s);
    return s;
}

void Random::setSource(std::function<uint32_t()> source) { injected() = std::move(source); }

} // namespace platform
