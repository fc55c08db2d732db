#pragma once
// One process-wide uniform 32-bit random source, seedable.
//
// `random1to(n)` is draw % n + 1, a coin is draw & 1, u = draw / 2^32; shuffles
// are Fisher-Yates on the same source. Tests seed it, or inject a source of
// their own to force particular draws.
//
// Seeding at launch, decided here once for every runner (the shared library,
// the desktop window, the headless runner): the runner calls seedForLaunch
// once, before the application launches. Given a seed (a replay), the source
// starts from it; without one, from a seed drawn from the system's entropy
// source mixed with the clock, so that no two launches draw alike (the toy
// set, the balloons, the pictures). Either way one log line names the seed,
//     "Random: seed 3141592653 drawn at launch (replay with --seed 3141592653)"
//     "Random: seed 42 given at launch"
// so that any run can be played again. The harness starts from its own fixed
// seed (1 unless told) and never draws one, so tests stay deterministic.
//
// A second engine, apart from the first, serves random_int (the vortex
// letters draw from it): a stream of its own, so that its draws never shift
// the first source's. seed() and seedForLaunch() seed both from the one seed
// (the second from the seed mixed with a constant, so the two streams differ);
// setSource() replaces only the first.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class Random {
public:
    static uint32_t next();
    static void seed(uint32_t seed);
    // The launch's seeding (above); returns the seed used.
    static uint32_t seedForLaunch(std::optional<uint32_t> given);
    // Replaces the generator; an empty function restores the seeded one.
    static void setSource(std::function<uint32_t()> source);

    // Uniform in [lo, hi] (both included) from the second engine; lo when hi < lo.
    static int32_t random_int(int32_t lo, int32_t hi);

    static int random1to(int n) { return n <= 0 ? 1 : static_cast<int>(next() % static_cast<uint32_t>(n)) + 1; }
    static bool coin() { return (next() & 1u) != 0; }
    // Uniform in [0, 1), single precision: r / 2^32. The top 128 draws would
    // round to 1.0 in single precision; they are held just below 1 so that an
    // index made from u * n stays below n.
    static float unitFloat() {
        float u = static_cast<float>(next()) / 4294967296.0f;
        return u < 1.0f ? u : 0.99999994f;
    }
    // Uniform in [0, 1), double precision: r / 2^32.
    static double unit() { return static_cast<double>(next()) / 4294967296.0; }
    // Uniform in [0, 1] in double precision: r / 4294967295.
    static double unitInclusive() { return static_cast<double>(next()) / 4294967295.0; }
    // Uniform in [-1, 1], as particle variances want.
    static float minus1to1() { return static_cast<float>(unitInclusive() * 2.0 - 1.0); }

    template <typename T>
    static void shuffle(std::vector<T>& v) { shuffle(v.data(), v.size()); }
    template <typename T>
    static void shuffle(T* first, size_t count) {
        for (size_t i = count; i > 1; --i) {
            size_t j = next() % i;
            std::swap(first[i - 1], first[j]);
        }
    }
};

} // namespace platform
