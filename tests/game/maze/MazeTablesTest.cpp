// The six path tables against what is known of the mazes: their grids, their
// cell counts, the one route from the start to the goal and its length, the
// dead ends, where the dinosaur, the egg and the picture stand, and the cells
// in table order as the maze drawings list them ("D1/0" is column D, row 1,
// rotation 0; columns are lettered from the left, rows numbered from the top).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "maze/MazeTables.h"

namespace {

using platform::Vec2;

// Filled by position in mazeFacts(), so the field order matters: five Vec2 stand in a row, and two
// of them swapped would still compile.
struct MazeFacts {
    // Passed to maze::mazeRecord and used as the key of the decoded listings, so no two entries
    // may share a number: the second would be checked against the first one's cells.
    int maze;
    int cells;     // N
    int route;     // cells from the start to the goal, both included
    int deadEnds;  // cells but the start and the goal with one neighbour
    Vec2 start;
    Vec2 goal;
    Vec2 dino;
    Vec2 egg;
    // Measured from the window centre: MazeViewTest expects maze 2's picture at (512, 384) plus
    // (5, -47), which is (517, 337).
    Vec2 pictureOffset;
    const char* footprint;
    std::vector<float> columns;  // A, B, C, ... from the left
    // The values fall as the index rises, because y grows upwards: in maze 1 row 1 is 590 and row
    // 11 is 90.
    std::vector<float> rows;     // 1, 2, 3, ... from the top
    // Each column is one capital letter, and both letter and row number must lie inside the two
    // lists above.
    const char* listing;
};

const std::vector<MazeFacts>& mazeFacts() {
    static const std::vector<MazeFacts> facts = {
    {1, 81, 60, 8, {270.4f, 590.0f}, {909.5f, 90.0f}, {296.0f, 663.5f}, {918.0f, 55.0f}, {0.0f, -50.0f}, "Maze_leg.png",
     {96.1f, 154.2f, 212.3f, 270.4f, 328.5f, 386.6f, 444.7f, 502.8f, 560.9f, 619.0f, 677.1f, 735.2f, 793.3f, 851.4f, 909.5f},
     {590.0f, 540.0f, 490.0f, 440.0f, 390.0f, 340.0f, 290.0f, 240.0f, 190.0f, 140.0f, 90.0f},
     "D1/0 D2/0 D3/0 D4/0 C4/90 C2/90 B2/90 A2/0 A3/0 A4/0 A5/0 A6/270 B6/0 B7/0 B8/0 "
     "A8/360 C8/270 D8/540 D7/540 D6/270 E6/270 A9/0 A10/270 B10/270 C10/270 D10/270 "
     "E10/270 F10/180 F9/540 F8/270 G8/270 H8/0 H9/0 H10/0 I10/270 I8/540 I7/180 I6/180 "
     "G7/180 G6/180 G5/180 G4/90 F4/180 F3/540 F2/270 G2/270 H2/270 I2/0 I3/0 I4/0 J4/270 "
     "K4/0 K5/0 K3/180 L4/270 K6/0 L6/270 K2/270 L2/270 M2/270 N2/270 O2/0 O3/0 O4/90 N4/0 "
     "N5/0 N6/270 O6/0 O7/0 O8/90 N8/90 M8/90 L8/0 K8/90 L9/0 L10/270 K10/90 M10/270 "
     "N10/270 O10/0 O11/0"},
    {2, 76, 48, 10, {428.6f, 590.0f}, {835.3f, 90.0f}, {436.0f, 662.5f}, {838.0f, 55.0f}, {5.0f, -47.0f}, "Maze_leg.png",
     {138.1f, 196.2f, 254.3f, 312.4f, 370.5f, 428.6f, 486.7f, 544.8f, 602.9f, 661.0f, 719.1f, 777.2f, 835.3f, 893.4f},
     {590.0f, 540.0f, 490.0f, 440.0f, 390.0f, 340.0f, 290.0f, 240.0f, 190.0f, 140.0f, 90.0f},
     "F1/0 F2/90 E2/0 E3/0 E4/0 F4/270 D4/90 C4/90 D5/0 C3/180 C2/450 B2/90 A2/90 B4/90 "
     "A4/90 D6/0 D7/0 D8/0 C8/90 E8/270 B8/90 A8/90 B7/180 B6/90 A6/90 F8/270 D9/0 D10/0 "
     "C10/90 B10/90 A10/90 F7/180 F9/0 F10/0 G10/270 H10/270 F6/180 G6/270 H6/270 I6/270 "
     "H7/0 H8/0 I8/270 J6/270 J5/540 J4/90 I4/90 H4/90 H3/180 H2/270 I2/270 J2/270 K2/270 "
     "L2/270 M2/270 N2/0 N3/0 N4/90 M4/90 L4/0 L5/0 L6/0 M6/270 N6/0 N7/0 N8/90 M8/90 "
     "L8/90 K8/0 K9/0 K10/0 J10/90 L10/270 M10/270 N10/270 M11/0"},
    {3, 79, 48, 10, {492.8f, 580.0f}, {783.3f, 80.0f}, {503.0f, 658.5f}, {793.0f, 55.0f}, {-10.0f, -41.0f}, "Maze_leg.png",
     {86.1f, 144.2f, 202.3f, 260.4f, 318.5f, 376.6f, 434.7f, 492.8f, 550.9f, 609.0f, 667.1f, 725.2f, 783.3f, 841.4f, 899.5f},
     {580.0f, 530.0f, 480.0f, 430.0f, 380.0f, 330.0f, 280.0f, 230.0f, 180.0f, 130.0f, 80.0f},
     "H1/0 H2/0 H3/0 H4/90 G4/90 F4/90 F3/180 F2/180 E4/90 D4/180 D3/180 D2/90 C2/90 B2/90 "
     "A2/360 A3/0 A4/0 B4/270 A5/0 A6/0 A7/0 A8/270 B8/270 C8/180 C7/540 C6/270 D6/270 "
     "E6/0 E7/0 E8/0 F8/270 E9/0 E10/90 D10/90 C10/90 B10/90 A10/90 G8/0 G7/180 G9/0 "
     "G6/540 G10/0 H10/270 I10/270 J10/270 K10/270 H8/270 I8/270 J8/270 K8/270 I7/540 "
     "I6/270 J6/270 K6/270 J5/180 J4/540 L6/540 L5/180 L4/270 M4/270 N4/0 O4/180 O3/180 "
     "O2/450 N2/90 M2/90 L2/90 K2/90 J2/90 N5/0 N6/0 O6/270 N7/0 N8/90 O8/270 M8/0 M9/0 "
     "M10/0 M11/0"},
    {4, 66, 37, 8, {893.4f, 560.0f}, {138.1f, 110.0f}, {896.0f, 633.5f}, {135.0f, 70.0f}, {0.0f, -50.0f}, "White_leg.png",
     {138.1f, 196.2f, 254.3f, 312.4f, 370.5f, 428.6f, 486.7f, 544.8f, 602.9f, 661.0f, 719.1f, 777.2f, 835.3f, 893.4f},
     {560.0f, 510.0f, 460.0f, 410.0f, 360.0f, 310.0f, 260.0f, 210.0f, 160.0f, 110.0f},
     "N1/0 N2/0 N3/0 N4/0 N5/0 N6/0 N7/0 N8/0 N9/0 M9/90 L9/180 L8/180 L7/180 L6/90 K6/180 "
     "K5/180 K4/90 L4/180 L3/180 L2/90 K2/90 J2/90 J4/90 I4/0 I5/0 I6/0 I7/90 H7/90 G7/180 "
     "H8/0 H9/90 G9/90 F9/90 E9/90 G6/90 H4/180 H3/180 H2/90 G2/90 F2/90 E2/90 F6/90 E7/0 "
     "E5/180 E6/0 E4/270 F4/270 D5/90 C5/0 C4/180 C6/0 C7/0 B7/90 A7/0 A6/180 A5/180 "
     "A4/180 A3/180 A2/270 B2/270 C2/270 A8/0 A9/0 B9/270 C9/270 A10/0"},
    {5, 86, 54, 8, {254.0f, 628.0f}, {882.0f, 128.0f}, {250.0f, 690.5f}, {890.0f, 70.0f}, {0.0f, -5.0f}, "White_leg.png",
     {86.0f, 142.0f, 198.0f, 254.0f, 310.0f, 366.0f, 422.0f, 478.0f, 534.0f, 592.0f, 650.0f, 708.0f, 766.0f, 824.0f, 882.0f, 940.0f},
     {628.0f, 578.0f, 528.0f, 478.0f, 428.0f, 378.0f, 328.0f, 278.0f, 228.0f, 178.0f, 128.0f},
     "D1/0 D2/0 D3/0 C2/90 D4/0 C4/90 B2/90 A2/0 A3/0 A4/0 A5/0 A6/270 B6/360 B7/0 B8/90 "
     "C8/270 A8/0 A9/0 A10/270 B10/270 C10/270 D10/270 D8/540 D7/180 D6/270 E6/270 F6/270 "
     "G6/0 G5/180 H6/270 G7/0 G8/0 F8/90 G4/450 F4/180 F3/180 F2/270 I6/270 I7/0 I8/270 "
     "J8/0 J9/0 J10/90 I10/90 H10/90 G10/90 F10/90 G2/270 H2/270 I2/0 I3/0 I4/0 J4/270 "
     "K4/540 K3/180 K2/270 L2/270 M2/270 N2/270 O2/270 P2/0 P3/0 P4/90 O4/90 N4/90 M4/0 "
     "M5/0 M6/90 N6/0 O6/0 P6/0 N7/0 N8/270 O8/270 P8/270 L6/360 K6/90 L7/0 L8/0 L9/0 "
     "L10/270 M10/270 N10/270 O10/0 P10/270 O11/0"},
    {6, 81, 29, 13, {396.6f, 635.0f}, {861.4f, 135.0f}, {400.0f, 710.5f}, {870.0f, 83.0f}, {0.0f, -5.0f}, "Maze_leg.png",
     {106.1f, 164.2f, 222.3f, 280.4f, 338.5f, 396.6f, 454.7f, 512.8f, 570.9f, 629.0f, 687.1f, 745.2f, 803.3f, 861.4f, 919.5f},
     {635.0f, 585.0f, 535.0f, 485.0f, 435.0f, 385.0f, 335.0f, 285.0f, 235.0f, 185.0f, 135.0f},
     "F1/0 F2/0 G2/270 H2/270 E2/90 D2/360 D3/0 D4/0 C4/90 B4/90 A4/90 B3/180 B2/90 A2/90 "
     "E4/270 F4/0 G4/270 H4/360 F5/0 H5/0 F6/0 F7/0 F8/0 E8/90 D8/180 E9/0 E10/90 D10/90 "
     "C10/90 B10/90 A10/90 D7/540 D6/90 C6/90 B6/90 A6/90 B7/0 B8/90 A8/90 H6/270 I6/270 "
     "J6/180 J5/180 J4/270 K4/270 L4/270 M4/0 M5/0 M6/0 M7/0 L6/90 N6/270 O6/540 M3/180 "
     "M2/90 L2/90 K2/90 J2/90 M8/0 L8/90 K8/90 J8/90 I8/90 H8/90 N8/270 O8/270 O5/180 "
     "O4/180 O3/180 O2/180 L9/0 G10/90 H10/90 I10/90 J10/90 K10/90 L10/0 M10/270 N10/0 "
     "O10/270 N11/0"},
    };
    return facts;
}

// Zero-based indices into the columns and rows of MazeFacts; -1 stays where a coordinate matches
// none of them.
struct GridCell {
    int column = -1;
    int row = -1;
};

// Compares floats exactly, with no tolerance, so the grid lists must hold the same values as the
// table to the last digit. In maze 1 the point (270.4, 590) gives column 3, row 0. Each axis is
// looked up on its own, so a point may have a column and no row.
GridCell onGrid(const Vec2& p, const MazeFacts& f) {
    GridCell c;
    for (size_t i = 0; i < f.columns.size(); ++i)
        if (p.x == f.columns[i]) c.column = static_cast<int>(i);
    for (size_t i = 0; i < f.rows.size(); ++i)
        if (p.y == f.rows[i]) c.row = static_cast<int>(i);
    return c;
}

// The cells of the listing, decoded on the grid written above.
std::vector<maze::PathEntry> decodeListing(const MazeFacts& f) {
    std::vector<maze::PathEntry> cells;
    const char* s = f.listing;
    while (*s) {
        while (*s == ' ') ++s;
        // Spaces at the end of a listing lead here; without this stop the terminating zero would
        // be read as a column letter.
        if (!*s) break;
        int column = *s++ - 'A';
        char* end = nullptr;
        long row = std::strtol(s, &end, 10);
        // The argument end + 1 is worked out before strtol stores the new end, so one pointer
        // serves both. For "D1/0" the first call stops at the slash, and this one reads 0 and
        // stops at the space after it.
        long rotation = std::strtol(end + 1, &end, 10);  // past the slash
        s = end;
        // In maze 1 "C4/90" becomes the point (212.3, 440) with rotation 90. A letter or row
        // outside the grid makes at() throw; row 0 does too, since -1 turns into a huge index.
        cells.push_back({{f.columns.at(static_cast<size_t>(column)), f.rows.at(static_cast<size_t>(row - 1))},
                         static_cast<int32_t>(rotation)});
    }
    return cells;
}

// The listing decoded once a maze.
const std::vector<maze::PathEntry>& listedCells(const MazeFacts& f) {
    // Kept between calls because the slip test runs faultsOf for each altered digit. A std::map
    // does not move its elements when others are added, so the references handed out stay valid.
    static std::map<int, std::vector<maze::PathEntry>> decoded;
    auto it = decoded.find(f.maze);
    if (it == decoded.end()) it = decoded.emplace(f.maze, decodeListing(f)).first;
    return it->second;
}

// Everything wrong with a path table, one line a fault; empty when it holds.
// With firstOnly the check ends at the first fault it finds (the cheap checks
// come first).
std::vector<std::string> faultsOf(std::span<const maze::PathEntry> path, const MazeFacts& f,
                                  bool firstOnly = false) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(what); };
    const int n = static_cast<int>(path.size());
    if (n != f.cells) fault("cells " + std::to_string(n));
    // The checks below read the first and last entries as two different cells. A path this short
    // has already earned the cell count fault, so the result is not empty.
    if (n < 2) return faults;

    std::vector<GridCell> grid;
    for (int i = 0; i < n; ++i) {
        // Pushed for cells off the grid as well, so that grid[i] and path[i] stay the same cell in
        // the step check below.
        grid.push_back(onGrid(path[i].point, f));
        if (grid.back().column < 0 || grid.back().row < 0) fault("entry " + std::to_string(i) + " is off the grid");
        int r = path[i].rotation;
        // Quarter turns up to 540 are distinct values here: 0 and 360 look alike on screen, yet
        // the listing check below tells them apart.
        if (r != 0 && r != 90 && r != 180 && r != 270 && r != 360 && r != 450 && r != 540)
            fault("entry " + std::to_string(i) + " has rotation " + std::to_string(r));
    }
    if (path.front().point != f.start) fault("the start cell is elsewhere");
    if (path.back().point != f.goal) fault("the goal cell is elsewhere");
    if (path.front().rotation != 0) fault("the start cell is turned");
    // The shape counts below survive a slip that moves a dead end onto another
    // free cell of the grid; the listing does not.
    const std::vector<maze::PathEntry>& listed = listedCells(f);
    // Compares only as many entries as both lists have; a path of the wrong length is reported by
    // the cell count above.
    for (int i = 0; i < n && i < static_cast<int>(listed.size()); ++i)
        if (path[i].point != listed[i].point || path[i].rotation != listed[i].rotation)
            fault("entry " + std::to_string(i) + " differs from the listing");
    // The linear checks have all run by now, so several faults may come back even with firstOnly;
    // what it saves is the comparison of every pair below. A path with no fault so far still goes
    // through the rest.
    if (firstOnly && !faults.empty()) return faults;

    // Neighbours: less than 60 apart, and then exactly one grid step apart.
    std::vector<std::vector<int>> next(static_cast<size_t>(n));
    int pairs = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Rows lie 50 apart and columns 56 to 58.1, while the closest diagonal is about 75, so
            // 60 lets through a single step along one axis and nothing longer.
            float d = path[i].point.distance(path[j].point);
            if (d == 0) fault("entries " + std::to_string(i) + " and " + std::to_string(j) + " share a point");
            if (d >= 60) continue;
            int steps = std::abs(grid[i].column - grid[j].column) + std::abs(grid[i].row - grid[j].row);
            // Two entries on the same point are reported here too, with 0 steps, and still count
            // as a pair.
            if (steps != 1) fault("entries " + std::to_string(i) + " and " + std::to_string(j) + " are not one step apart");
            next[i].push_back(j);
            next[j].push_back(i);
            ++pairs;
        }
    }
    // A connected graph of n cells with n - 1 links has no loop, so this count and the
    // reachability check below together prove a tree. Maze 1 has 81 cells and needs 80 pairs.
    if (pairs != n - 1) fault("neighbour pairs " + std::to_string(pairs));

    // A tree from the start: every cell reached, one route to the goal.
    std::vector<int> parent(static_cast<size_t>(n), -2);
    std::vector<int> queue{0};
    // In parent, -2 marks a cell not reached yet and -1 the start, which has no parent; both are
    // negative, and the walk back from the goal relies on that to end.
    parent[0] = -1;
    // The queue grows inside the loop, so it is walked by index: push_back may move its storage
    // and would invalidate iterators.
    for (size_t q = 0; q < queue.size(); ++q)
        for (int j : next[queue[q]])
            if (parent[j] == -2) {
                parent[j] = queue[q];
                queue.push_back(j);
            }
    // A cell is queued only when first reached, so the queue length is the number of cells
    // reached.
    if (static_cast<int>(queue.size()) != n) fault("cells unreachable from the start");
    if (next[0].size() != 1) fault("the start cell has " + std::to_string(next[0].size()) + " neighbours");
    if (next[n - 1].size() != 1) fault("the goal cell has " + std::to_string(next[n - 1].size()) + " neighbours");
    int route = 0;
    // Counts back from the goal through the parents, both ends included. An unreached goal has
    // parent -2 and gives a route of 1; the bound on route keeps the walk finite.
    for (int c = n - 1; c >= 0 && route <= n; c = parent[c]) ++route;
    if (route != f.route) fault("route " + std::to_string(route));
    int deadEnds = 0;
    // Adds 1 for each true comparison. The start and the goal are left out, as each must have one
    // neighbour anyway, and a cell with no neighbour is not counted.
    for (int i = 1; i < n - 1; ++i) deadEnds += next[i].size() == 1;
    if (deadEnds != f.deadEnds) fault("dead ends " + std::to_string(deadEnds));

    return faults;
}

// An empty list gives an empty string, so comparing with "" passes when there is no fault and
// otherwise prints every fault in the failure message.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(MazeTables, EachMazeHoldsItsGridTreeRouteAndPlaces) {
    for (const MazeFacts& f : mazeFacts()) {
        SCOPED_TRACE("maze " + std::to_string(f.maze));
        const maze::MazeRecord* record = maze::mazeRecord(f.maze);
        ASSERT_NE(record, nullptr);
        // Checks the expected data itself: faultsOf compares only the entries both lists have, so
        // a listing that lost its tail would otherwise go unnoticed.
        EXPECT_EQ(decodeListing(f).size(), static_cast<size_t>(f.cells));
        EXPECT_EQ(joined(faultsOf(record->path, f)), "");
        EXPECT_EQ(record->dino, f.dino);
        EXPECT_EQ(record->egg, f.egg);
        EXPECT_EQ(record->pictureOffset, f.pictureOffset);
        EXPECT_STREQ(record->footprint, f.footprint);
    }
    // The numbers just outside 1 to 6, and a negative one, must give no record.
    EXPECT_EQ(maze::mazeRecord(0), nullptr);
    EXPECT_EQ(maze::mazeRecord(7), nullptr);
    EXPECT_EQ(maze::mazeRecord(-1), nullptr);
}

// A value as it is typed in the table ("270.4", "590").
std::string typed(float v) {
    char buf[32];
    // One decimal hides the float's rounding: 270.4f prints as "270.4", and "590.0" is then cut to
    // "590". A coordinate with more decimals would not come back as it was typed.
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    std::string s = buf;
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

// Tries the nine other digits in each digit place of both coordinates. For maze 1's start cell
// "270.4" gives 36 slips and "590" gives 27.
TEST(MazeTables, EveryOneDigitSlipInACoordinateIsCaught) {
    int slips = 0;
    for (const MazeFacts& f : mazeFacts()) {
        const maze::MazeRecord* record = maze::mazeRecord(f.maze);
        ASSERT_NE(record, nullptr);
        std::vector<maze::PathEntry> copy(record->path.begin(), record->path.end());
        for (size_t i = 0; i < copy.size(); ++i) {
            for (int axis = 0; axis < 2; ++axis) {
                // Points into copy, which must not change size while this reference is in use.
                float& value = axis == 0 ? copy[i].point.x : copy[i].point.y;
                const float kept = value;
                const std::string text = typed(kept);
                for (size_t at = 0; at < text.size(); ++at) {
                    if (text[at] < '0' || text[at] > '9') continue;
                    for (char digit = '0'; digit <= '9'; ++digit) {
                        // The digit already there is no slip; faultsOf would rightly find nothing
                        // and the expectation would fail.
                        if (digit == text[at]) continue;
                        std::string slipped = text;
                        slipped[at] = digit;
                        value = std::strtof(slipped.c_str(), nullptr);
                        ++slips;
                        // Some slips land on another grid line: in maze 1, entry 1 with 540 typed
                        // as 440 is still on the grid, and it is the listing comparison that
                        // reports it.
                        EXPECT_FALSE(faultsOf(copy, f, true).empty())
                            << "maze " << f.maze << " entry " << i << ": " << text << " typed as " << slipped;
                    }
                }
                // Put back before the next coordinate, so that just one value is wrong at a time
                // and a fault can only come from that slip.
                value = kept;
            }
        }
    }
    // Without this the test would pass having checked nothing if the loops never ran, for instance
    // on empty paths.
    EXPECT_GT(slips, 0);
}

} // namespace
