#pragma once
// A numbered file or animation name: "Dino_%d_Dance.json" with 3 is
// "Dino_3_Dance.json". The pattern holds one %d; names are short.
#include <cstdio>
#include <string>

inline std::string numbered(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
