#pragma once
// One value per pixel of the painter's largest picture: columns x 0 to 1249,
// rows y 0 to 769, y upward from the picture's bottom edge. Rows are stored
// one after another, so a scanline walks memory in order.
//
// get() answers the empty value outside the map and set() drops writes
// outside it, so no position, however far off, reaches past the map;
// operator() is for loops that stay inside it.
#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
class PixelMap {
public:
    static constexpr int kWidth = 1250;
    static constexpr int kHeight = 770;

    PixelMap() : cells_(static_cast<size_t>(kWidth) * kHeight) {}

    static bool contains(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
    T get(int x, int y) const { return contains(x, y) ? cells_[index(x, y)] : T{}; }
    void set(int x, int y, const T& v) {
        if (contains(x, y)) cells_[index(x, y)] = v;
    }
    T& operator()(int x, int y) { return cells_[index(x, y)]; }
    const T& operator()(int x, int y) const { return cells_[index(x, y)]; }
    void clear() { std::fill(cells_.begin(), cells_.end(), T{}); }

private:
    static size_t index(int x, int y) { return static_cast<size_t>(y) * kWidth + x; }
    std::vector<T> cells_;
};
