/*
 * Starts from the indices of the whole list and tries the empty one once. After that it cuts the
 * kept list into n parts, tries each part alone and then the rest without each, and doubles n when
 * none of these fails. The closure that calls the caller's test remembers the lists already tried
 * and clears the budget flag that ends the loop.
 */
#include "apps/monkey/Reducer.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace monkey {

Reducer::Outcome Reducer::reduce(size_t count, const Test& fails, int maxTests) {
    Outcome out;
    out.kept.resize(count);
    std::iota(out.kept.begin(), out.kept.end(), size_t{0});
    // The full list goes in untested: the caller's word that it fails is the starting point.
    std::set<std::vector<size_t>> tried{out.kept};
    bool budget = true;
    auto test = [&](const std::vector<size_t>& c) {
        // A list met again must have passed before: one that failed became the kept list, and
        // later candidates are shorter.
        if (!tried.insert(c).second) return false;
        if (out.tests >= maxTests) {
            budget = false;
            return false;
        }
        ++out.tests;
        return fails(c);
    };

    if (test({})) {
        out.kept.clear();
        out.minimal = true;
        return out;
    }
    size_t n = 2;
    while (budget && out.kept.size() >= 2) {
        const std::vector<size_t>& c = out.kept;
        n = std::min(n, c.size());
        std::vector<std::vector<size_t>> parts(n);
        for (size_t i = 0; i < n; ++i) {
            // Five events in two parts give 0 to 2 and 2 to 5. As n never exceeds the size, no
            // part is empty.
            size_t from = c.size() * i / n, to = c.size() * (i + 1) / n;
            parts[i].assign(c.begin() + static_cast<long>(from), c.begin() + static_cast<long>(to));
        }
        bool reduced = false;
        for (size_t i = 0; i < n && !reduced && n > 2; ++i)
            if (test(parts[i])) {
                out.kept = parts[i];
                n = 2;
                reduced = true;
            }
        // With two parts, a part alone is also the rest without the other.
        for (size_t i = 0; i < n && !reduced; ++i) {
            std::vector<size_t> rest;
            for (size_t j = 0; j < n; ++j)
                if (j != i) rest.insert(rest.end(), parts[j].begin(), parts[j].end());
            if (test(rest)) {
                out.kept = rest;
                // Dropping one part of four leaves three of about the same size, so the cut stays
                // as fine as it was.
                n = std::max<size_t>(n - 1, 2);
                reduced = true;
            }
        }
        if (reduced) continue;
        // With single events, each rest has now been tried, so nothing more can be left out.
        if (n >= c.size()) break;
        n = std::min(c.size(), n * 2);
    }
    out.minimal = budget;
    return out;
}

} // namespace monkey
