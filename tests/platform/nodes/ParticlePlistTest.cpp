// The property-list reader under the particle definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/nodes/PlistReader.h"
#include "platform/nodes/PlistValue.h"

using platform::PlistReader;
using platform::PlistValue;

// Feeds property-list text to PlistReader and checks the PlistValue tree it fills. A parse reports
// success by its return value and fills either the value or the error text; the tree is then read
// through typed accessors, whose argument is the fallback for an absent key or a value that does
// not convert. The last test calls the base64 decoder directly, with no plist around it.
TEST(PlistReader, ReadsEveryKindOfValue) {
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>real</key><real>-2.5</real>
  <key>integer</key><integer>42</integer>
  <key>textNumber</key><string> 3.75 </string>
  <key>integerWritten</key><integer>7.9</integer>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>name</key><string>spark &amp; star.png</string>
  <key>blob</key><data>aGVs
    bG8=</data>
  <key>when</key><date>2014-05-01T10:00:00Z</date>
  <key>list</key><array><integer>1</integer><dict><key>inner</key><string>x</string></dict></array>
  <key>repeated</key><integer>1</integer>
  <key>repeated</key><integer>2</integer>
  <key>dangling</key>
</dict>
</plist>)";
    PlistValue v;
    std::string error;
    ASSERT_TRUE(PlistReader::parse(text, v, error)) << error;
    ASSERT_TRUE(v.isDict());
    EXPECT_FLOAT_EQ(v["real"].asFloat(), -2.5f);
    EXPECT_EQ(v["integer"].asInt(), 42);
    EXPECT_FLOAT_EQ(v["integer"].asFloat(), 42.0f);
    EXPECT_FLOAT_EQ(v["textNumber"].asFloat(), 3.75f);
    // The fraction is cut off, not rounded: 7.9 reads as 7.
    EXPECT_EQ(v["integerWritten"].asInt(), 7);
    EXPECT_TRUE(v["yes"].asBool());
    // The fallback is true, so only a false that was really read can pass.
    EXPECT_FALSE(v["no"].asBool(true));
    EXPECT_EQ(v["name"].asString(), "spark & star.png");
    // The base64 text is split over two indented lines, so the whitespace inside it has to be
    // skipped.
    EXPECT_EQ(std::string(v["blob"].asData().begin(), v["blob"].asData().end()), "hello");
    EXPECT_EQ(v["when"].type(), PlistValue::Type::DATE);
    ASSERT_EQ(v["list"].size(), 2u);
    EXPECT_EQ(v["list"].at(1)["inner"].asString(), "x");
    // Of two equal keys the later one wins.
    EXPECT_EQ(v["repeated"].asInt(), 2);
    // A key with no value before the dictionary closes is dropped without failing the parse.
    EXPECT_EQ(v.find("dangling"), nullptr);
    // Missing keys and wrong types read as the fallback.
    EXPECT_FLOAT_EQ(v["absent"].asFloat(-1), -1.0f);
    EXPECT_FLOAT_EQ(v["name"].asFloat(9), 9.0f);
    EXPECT_EQ(v["list"].asInt(5), 5);
}

TEST(PlistReader, UnusableNumbersReadAsTheFallback) {
    PlistValue v;
    std::string error;
    ASSERT_TRUE(PlistReader::parse("<plist><dict><key>a</key><real>nan</real><key>b</key><real>1e39</real>"
                                   "<key>c</key><real>abc</real><key>d</key><integer>99999999999</integer>"
                                   "<key>e</key><real>1e300</real></dict></plist>",
                                   v, error));
    EXPECT_FLOAT_EQ(v["a"].asFloat(4), 4.0f);
    EXPECT_FLOAT_EQ(v["b"].asFloat(4), 4.0f);  // beyond float
    EXPECT_FLOAT_EQ(v["c"].asFloat(4), 4.0f);
    // Too large for a 32-bit int, so it stops at the largest one. Key e does the same through
    // asInt, while b, too large for a float, gives the fallback instead.
    EXPECT_EQ(v["d"].asInt(), 2147483647);
    EXPECT_EQ(v["e"].asInt(), 2147483647);
}

TEST(PlistReader, RefusesWhatIsNoPlist) {
    std::string deep;
    // Every tag is closed again, so it is the depth that has to be refused.
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist>",
        "<plist></plist>",
        "<plist><dict><key>a</key><real>1</real></dict>",  // unclosed
        "<plist><dict><key>a</key><blob>1</blob></dict></plist>",
        "<plist><data>**notbase64**</data></plist>",
        "<plist>" + deep + "</plist>",
    };
    for (const std::string& text : cases) {
        PlistValue v;
        std::string error;
        EXPECT_FALSE(PlistReader::parse(text, v, error)) << text.substr(0, 40);
        EXPECT_FALSE(error.empty());
        // Holds even for the unclosed dictionary, where a whole key and value were read before the
        // error.
        EXPECT_TRUE(v.isNone());
    }
}

TEST(PlistReader, DecodesBase64) {
    struct Case {
        const char* text;
        const char* bytes;
        bool ok;
    } cases[] = {
        {"", "", true},
        {"TQ==", "M", true},
        {"TWE=", "Ma", true},
        {"TWFu", "Man", true},
        {"TW\nFu\r\n", "Man", true},
        {"TWFu=x", "", false},
        {"TW-u", "", false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(PlistReader::decodeBase64(c.text, std::strlen(c.text), out), c.ok) << c.text;
        // The bytes are compared on success only; what a failed decode leaves in out is not fixed
        // here.
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
        }
    }
}
