#pragma once
// Shuffle passes: an order list shuffled with the standard random shuffle
// (Fisher-Yates on the game's random source) for a random number of passes.
// The Parts word the rule two ways, and the order of the draws differs:
//
// - a draw before every pass, the first included; pass k (from 0) runs while
//   the rule holds for (k, draw), and the first draw that fails ends it:
//       ShufflePasses::drawBeforeEach(colours_, 12, [](uint32_t k, uint32_t r) { return k < r % 12 + 2; });
// - one pass first, then a draw after each pass; another pass follows while
//   the rule holds for (passes done, draw):
//       ShufflePasses::drawAfterEach(order, 10, [](uint32_t done, uint32_t r) { return done < r % 19 + 2; });
//
// Both return the number of passes made. A rule that would never end is cut
// after kMostPasses passes with a log line.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

class ShufflePasses {
public:
    static constexpr uint32_t kMostPasses = 1000;
    // Whether another pass runs: the passes made so far and a fresh draw.
    using Rule = std::function<bool(uint32_t passes, uint32_t draw)>;

    template <typename T>
    static uint32_t drawBeforeEach(T* first, size_t count, const Rule& rule) {
        uint32_t passes = 0;
        while (rule(passes, platform::Random::next())) {
            if (passes == kMostPasses) return cut(passes);
            platform::Random::shuffle(first, count);
            ++passes;
        }
        return passes;
    }

    template <typename T>
    static uint32_t drawAfterEach(T* first, size_t count, const Rule& rule) {
        uint32_t passes = 0;
        do {
            if (passes == kMostPasses) return cut(passes);
            platform::Random::shuffle(first, count);
            ++passes;
        } while (rule(passes, platform::Random::next()));
        return passes;
    }

private:
    static uint32_t cut(uint32_t passes) {
        platform::log("ShufflePasses: stopped after %u passes", passes);
        return passes;
    }
};
