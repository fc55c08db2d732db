#pragma once
// Delta reduction (ddmin) of a failing list of events: the shortest sublist,
// in the same order, that still fails the same way, so that a failure is a
// reproducer and not a seed.
//
// The list is cut into n parts; a part alone that still fails, or the rest
// without one part, becomes the list; when neither does, the parts are
// halved, until they are single events. The result is 1-minimal: leaving out
// any one of its events makes the failure go. Lists already tried are not
// tried again, and at most `maxTests` are tried: past that the shortest
// failing list found so far is the answer.
#include <cstddef>
#include <functional>
#include <vector>

namespace monkey {

class Reducer {
public:
    // True when the events at these indices (ascending) still fail.
    using Test = std::function<bool(const std::vector<size_t>& kept)>;

    struct Outcome {
        std::vector<size_t> kept;  // indices into the original list
        int tests = 0;             // how many lists were tried
        bool minimal = false;      // false when the budget ran out first
    };

    // `count` events that fail as they are.
    static Outcome reduce(size_t count, const Test& fails, int maxTests);
};

} // namespace monkey
