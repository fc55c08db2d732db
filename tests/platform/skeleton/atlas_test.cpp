/*
 * Tests the atlas text parser and the JSON reader that skeleton files go through. Atlas tests
 * parse a literal, then check pages, regions found by name and texture coordinates worked out from
 * pixel positions, in both an older and a newer layout. JSON tests walk a document by key and by
 * iteration. Both parts end with tables of bad input, where a refusal must also leave an error
 * text or an absent root.
 */
#include <gtest/gtest.h>

#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/JsonDocument.h"

using platform::skeleton::Atlas;
using platform::skeleton::AtlasFilter;
using platform::skeleton::AtlasFormat;
using platform::skeleton::AtlasWrap;
using platform::skeleton::JsonDocument;

namespace {

// A blank line separates pages, and the literal itself opens with one, so blank lines before the
// first page have to be skipped.
const char* kOldStyle = R"(
dino.png
size: 256,128
format: RGBA4444
filter: Linear,Nearest
repeat: xy
head
  rotate: false
  xy: 2, 4
  size: 100, 50
  orig: 120, 60
  offset: 8, 6
  index: -1
tail
  rotate: true
  xy: 110, 0
  size: 40, 20
  orig: 40, 20
  offset: 0, 0
  index: 3

dino2.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
leaf
  rotate: false
  xy: 0, 0
  size: 64, 64
  orig: 64, 64
  offset: 0, 0
  index: -1
)";

TEST(Atlas, ReadsPagesAndRegionsOfTheOlderLayout) {
    std::string error;
    auto atlas = Atlas::parse(kOldStyle, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages().size(), 2u);
    const auto& p = atlas->pages()[0];
    EXPECT_EQ(p.name, "dino.png");
    EXPECT_EQ(p.width, 256);
    EXPECT_EQ(p.height, 128);
    EXPECT_EQ(p.format, AtlasFormat::RGBA4444);
    // The first filter name is for shrinking and the second for enlarging; the two differ here so
    // that a swap would be noticed.
    EXPECT_EQ(p.minFilter, AtlasFilter::Linear);
    EXPECT_EQ(p.magFilter, AtlasFilter::Nearest);
    EXPECT_EQ(p.uWrap, AtlasWrap::Repeat);
    EXPECT_EQ(p.vWrap, AtlasWrap::Repeat);
    EXPECT_EQ(atlas->pages()[1].uWrap, AtlasWrap::ClampToEdge);

    const auto* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->page, 0);
    EXPECT_EQ(head->x, 2);
    EXPECT_EQ(head->y, 4);
    EXPECT_EQ(head->width, 100);
    EXPECT_EQ(head->height, 50);
    EXPECT_EQ(head->originalWidth, 120);
    EXPECT_EQ(head->originalHeight, 60);
    EXPECT_FLOAT_EQ(head->offsetX, 8);
    EXPECT_FLOAT_EQ(head->offsetY, 6);
    EXPECT_FLOAT_EQ(head->u, 2 / 256.0f);
    // Coordinates use the packed size, not the original one: the bottom edge is 4 + 50 = 54 of
    // 128, although the original height is 60.
    EXPECT_FLOAT_EQ(head->v2, 54 / 128.0f);

    // A rotated region occupies height x width texels on its page.
    const auto* tail = atlas->findRegion("tail");
    ASSERT_TRUE(tail);
    EXPECT_TRUE(tail->rotate);
    EXPECT_EQ(tail->index, 3);
    // The region is 40 x 20 as a picture but lies turned on the page, so it spans 20 texels across
    // and 40 down.
    EXPECT_FLOAT_EQ(tail->u2, (110 + 20) / 256.0f);
    EXPECT_FLOAT_EQ(tail->v2, 40 / 128.0f);
    // Its image's top-left corner sits at the page rectangle's bottom-left.
    float uv[8];
    // cornerUVs fills eight floats, a u and v pair for each of the four corners; the top-left
    // corner is the second pair.
    tail->cornerUVs(uv);
    EXPECT_FLOAT_EQ(uv[2], tail->u);   // top-left u
    EXPECT_FLOAT_EQ(uv[3], tail->v2);  // top-left v

    EXPECT_EQ(atlas->findRegion("leaf")->page, 1);
    // Names are matched with their case, so a different capital finds nothing.
    EXPECT_EQ(atlas->findRegion("Leaf"), nullptr);
}

TEST(Atlas, ReadsTheNewerLayout) {
    std::string error;
    auto atlas = Atlas::parse(R"(page1.png
   size: 640, 480
   filter: Linear, Linear
   pma: true
dagger
   bounds: 372, 100, 26, 108
head
   index: 0
   bounds: 2, 21, 103, 81
   offsets: 1, 2, 105, 85
   rotate: 90
)",
                              &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_TRUE(atlas->pages()[0].pma);
    // Bounds hold x, y, width and height in one line. Without an offsets line the original size is
    // the packed size, hence 108.
    const auto* dagger = atlas->findRegion("dagger");
    ASSERT_TRUE(dagger);
    EXPECT_EQ(dagger->width, 26);
    EXPECT_EQ(dagger->originalHeight, 108);
    const auto* head = atlas->findRegion("head");
    EXPECT_TRUE(head->rotate);
    // Offsets give the two offsets first and then the original size: 1, 2, 105, 85. A rotate value
    // of 90 means the same as true.
    EXPECT_EQ(head->originalWidth, 105);
    EXPECT_FLOAT_EQ(head->offsetY, 2);
}

TEST(Atlas, RefusesBadOrUnsafeFiles) {
    // The first text names the rule a row breaks and is printed when the row fails. For example, a
    // region at 10 that is 8 wide ends at 18, past a page of 16.
    struct Case {
        const char* why;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"parent folder", "../secret.png\nsize: 4,4\n"},
        {"absolute path", "/etc/page.png\nsize: 4,4\n"},
        {"region past the page", "p.png\nsize: 16,16\nr\n xy: 10, 10\n size: 8, 8\n"},
        {"rotated region past the page", "p.png\nsize: 16,16\nr\n rotate: true\n xy: 0, 0\n size: 8, 20\n"},
        {"negative size", "p.png\nsize: 16,16\nr\n xy: 0, 0\n size: -1, 8\n"},
        {"not a number", "p.png\nsize: 16,16\nr\n xy: a, 0\n size: 1, 1\n"},
        {"too few values", "p.png\nsize: 16,16\nr\n xy: 0\n size: 1, 1\n"},
        {"too many values", "p.png\nsize: 16,16\nr\n xy: 0, 0, 0\n size: 1, 1\n"},
        {"huge page", "p.png\nsize: 99999999,16\n"},
        {"region without a size", "p.png\nsize: 16,16\nr\n xy: 0, 0\n"},
        {"odd rotation", "p.png\nsize: 16,16\nr\n rotate: 45\n xy: 0, 0\n size: 1, 1\n"},
        {"unknown format", "p.png\nformat: RGBA9999\n"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Atlas::parse(c.text, &error), nullptr) << c.why;
        // A refusal must also say why, so null with no message counts as a failure.
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(JsonDocument, ReadsValuesInFileOrder) {
    JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"( {"z": 1.5e1, "a": [true, false, null, "x\u00e9\n"], "m": {"k": -0}} )"));
    auto root = doc.root();
    ASSERT_TRUE(root.isObject());
    std::vector<std::string> keys;
    for (auto v : root) keys.emplace_back(v.key());
    // The keys are not in alphabetical order, so a reader that sorted them would fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_DOUBLE_EQ(root.get("z").asNumber(), 15);
    auto a = root.get("a");
    EXPECT_EQ(a.size(), 4u);
    auto it = a.begin();
    EXPECT_TRUE((*it).asBool());
    ++it;
    EXPECT_TRUE((*it).isBool());
    ++it;
    EXPECT_TRUE((*it).isNull());
    ++it;
    EXPECT_EQ((*it).asString(), "x\xc3\xa9\n");
    EXPECT_FALSE(root.get("missing").exists());
    // Looking up a key in a missing value gives another missing value, so callers can chain
    // lookups without checking each step.
    EXPECT_FALSE(root.get("missing").get("deeper").isNumber());
}

TEST(JsonDocument, RefusesMalformedText) {
    // Among these are trailing commas, a leading zero, a lone surrogate, a raw line break in a
    // string, text after the value and a number too large for a double.
    const char* bad[] = {
        "", "{", "[1,]", "{\"a\" 1}", "{\"a\":1,}", "01", "1.", ".5", "-", "1e", "tru", "\"abc", "\"\\x\"",
        "\"\\ud800\"", "\"a\nb\"", "[1] 2", "1e999", "{\"a\":}", "nul",
    };
    for (const char* text : bad) {
        JsonDocument doc;
        EXPECT_FALSE(doc.parse(text)) << text;
        EXPECT_FALSE(doc.root().exists()) << text;
    }
    // 200 nested arrays are well-formed JSON, so this is refused for its depth alone.
    std::string deep(200, '[');
    JsonDocument doc;
    EXPECT_FALSE(doc.parse(deep + std::string(200, ']')));
    // The same document is used again after a refusal, so a failed parse must not spoil the next
    // one.
    EXPECT_TRUE(doc.parse("1e-999"));  // underflow is zero
    EXPECT_EQ(doc.root().asNumber(), 0);
}

} // namespace
