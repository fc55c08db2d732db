#pragma once
// The pending runs of a scanline fill: one horizontal run of a row per record,
// pushed when painted and popped to look at the rows above and below it.
//
// The stack grows as runs are pushed, so however many runs a region leaves
// pending (a comb of one-pixel teeth, a picture of one pixel) none is lost
// and nothing is written past the records; freeStack gives the memory back.
// initStack(stack, count) makes room for the runs a picture of count pixels
// usually needs (two thirds of a run per pixel) up front, so that a fill
// seldom allocates.
#include <cstddef>
#include <cstdint>
#include <vector>

struct FillRange {
    int32_t startX = 0;
    int32_t endX = 0;  // inclusive
    int32_t y = 0;
};

struct FillRangeStack {
    std::vector<FillRange> records;
};

// Empty, with room for count * 8 / 12 runs.
void initStack(FillRangeStack& stack, size_t count);
void pushRange(FillRangeStack& stack, const FillRange& range);
// The most recently pushed run; an empty stack gives an empty run {0, -1, 0}.
FillRange popRange(FillRangeStack& stack);
bool checkStack(const FillRangeStack& stack);  // true when empty
void resetStack(FillRangeStack& stack);        // empty, keeping its room
void freeStack(FillRangeStack& stack);         // empty, its memory released
