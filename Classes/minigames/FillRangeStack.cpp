/*
 * Keeps the runs in a vector used last in, first out, with its back as the top.
 */
#include "FillRangeStack.h"

void initStack(FillRangeStack& stack, size_t count) {
    std::vector<FillRange> fresh;
    fresh.reserve(count * 8 / sizeof(FillRange));
    stack.records.swap(fresh);
}

void pushRange(FillRangeStack& stack, const FillRange& range) { stack.records.push_back(range); }

FillRange popRange(FillRangeStack& stack) {
    if (stack.records.empty()) return FillRange{0, -1, 0};
    FillRange r = stack.records.back();
    stack.records.pop_back();
    return r;
}

bool checkStack(const FillRangeStack& stack) { return stack.records.empty(); }

void resetStack(FillRangeStack& stack) { stack.records.clear(); }

// clear() would keep the capacity; swapping with an empty temporary hands the buffer over to be
// freed.
void freeStack(FillRangeStack& stack) { std::vector<FillRange>().swap(stack.records); }
