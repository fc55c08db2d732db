#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {

struct InjectedDraws {
    explicit InjectedDraws(std::vector<uint32_t> d) : draws(std::move(d)) {
        Random::setSource([this] { return draws[i++ % draws.size()]; });
    }
    ~InjectedDraws() { Random::setSource({}); }
    std::vector<uint32_t> draws;
    size_t i = 0;
};

TEST(Random, DrawsFollowTheGamesFormulas) {
    InjectedDraws d({0, 5, 4294967295u, 2147483648u});
    EXPECT_EQ(Random::random1to(6), 1);           // 0 % 6 + 1
    EXPECT_EQ(Random::random1to(6), 6);           // 5 % 6 + 1
    EXPECT_EQ(Random::random1to(6), 4);           // 4294967295 % 6 + 1
    EXPECT_DOUBLE_EQ(Random::unit(), 0.5);        // 2^31 / 2^32
    EXPECT_FALSE(Random::coin());                 // 0 & 1
    EXPECT_TRUE(Random::coin());                  // 5 & 1
    EXPECT_LT(Random::unitFloat(), 1.0f);         // the largest draw stays below 1
    EXPECT_DOUBLE_EQ(Random::unitInclusive(), 0.5 * 4294967296.0 / 4294967295.0);
}

TEST(Random, SeedingRepeatsTheSequenceAndShufflesArePermutations) {
    Random::seed(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::next());
    Random::seed(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::next(), first[static_cast<size_t>(i)]);

    std::vector<int> v(12);
    std::iota(v.begin(), v.end(), 1);
    std::vector<int> shuffled = v;
    Random::shuffle(shuffled);
    EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), shuffled.begin()));
    EXPECT_NE(v, shuffled);
}

// What a launch draws first: the seed it used and the next eight numbers.
struct LaunchDraws {
    uint32_t seed;
    std::vector<uint32_t> draws;
};
LaunchDraws launch(std::optional<uint32_t> seed) {
    LaunchDraws l{Random::seedForLaunch(seed), {}};
    for (int i = 0; i < 8; ++i) l.draws.push_back(Random::next());
    return l;
}

TEST(Random, LaunchesWithoutASeedDrawDifferentlyAndOneSeedReplaysTheSameDraws) {
    LogCapture logs;
    LaunchDraws first = launch(std::nullopt), second = launch(std::nullopt);
    EXPECT_NE(first.seed, second.seed);
    EXPECT_NE(first.draws, second.draws);
    // Each launch names its seed, and that seed plays the run again.
    std::string s = std::to_string(first.seed);
    EXPECT_EQ(logs.count("Random: seed " + s + " drawn at launch (replay with --seed " + s + ")"), 1);
    EXPECT_EQ(launch(first.seed).draws, first.draws);

    LaunchDraws a = launch(42u), b = launch(42u);
    EXPECT_EQ(a.seed, 42u);
    EXPECT_EQ(a.draws, b.draws);
    EXPECT_EQ(logs.count("Random: seed 42 given at launch"), 2);
    Random::seed(42);
    EXPECT_EQ(Random::next(), a.draws[0]);
}

// The second engine: 0 to 2^31 - 1 for the vortex, seeded with the first and
// apart from it.
TEST(Random, TheSecondEngineIsSeededWithTheFirstAndDrawsApart) {
    auto ints = [](int n) {
        std::vector<int32_t> v;
        for (int i = 0; i < n; ++i) v.push_back(Random::random_int(0, 2147483647));
        return v;
    };
    Random::seed(9);
    uint32_t firstDraw = Random::next();
    std::vector<int32_t> a = ints(200);
    // The same seed replays it, whatever the first source drew in between.
    Random::seed(9);
    std::vector<int32_t> b = ints(100);
    for (int i = 0; i < 50; ++i) Random::next();
    std::vector<int32_t> rest = ints(100);
    b.insert(b.end(), rest.begin(), rest.end());
    EXPECT_EQ(a, b);
    // And its draws leave the first source where it was.
    uint32_t after = Random::next();
    Random::seed(9);
    std::vector<uint32_t> firsts;
    for (int i = 0; i < 51; ++i) firsts.push_back(Random::next());
    EXPECT_EQ(firsts[0], firstDraw);
    EXPECT_EQ(firsts[50], after);  // fifty draws, then this one
    // Within the range, and using the whole of it.
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](int32_t r) { return r >= 0; }));
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 1 << 30);
    // A launch seeds it too.
    LogCapture logs;
    Random::seedForLaunch(9u);
    EXPECT_EQ(ints(200), a);
    // Small ranges: every value, each end included; an empty range gives its low end.
    Random::seed(3);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) ++seen[Random::random_int(-1, 1) + 1];
    for (int count : seen) EXPECT_GT(count, 50);
    EXPECT_EQ(Random::random_int(5, 5), 5);
    EXPECT_EQ(Random::random_int(5, 2), 5);
}

} // namespace
