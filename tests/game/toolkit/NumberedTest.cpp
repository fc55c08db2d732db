/*
 * Checks that a number replaces the %d in a name pattern, with its minus sign and all its digits
 * kept and no padding added.
 */
#include <gtest/gtest.h>

#include "frame/Numbered.h"

namespace {

TEST(Numbered, FillsTheNumberIntoTheName) {
    const struct {
        const char* pattern;
        int n;
        const char* name;
    } cases[] = {{"Dino_%d_Dance.json", 3, "Dino_3_Dance.json"},
                 {"Dance%d.mp3", 1, "Dance1.mp3"},
                 {"Color_page%d.png", 25, "Color_page25.png"},
                 {"Fir_Play_%d.mp3", -1, "Fir_Play_-1.mp3"}};
    for (const auto& c : cases) EXPECT_EQ(numbered(c.pattern, c.n), c.name);
}

} // namespace
