// Labels: layout and content size, letters as sprites, alignment, wrapping,
// TTF rendering, and fonts that cannot be had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture2D.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void addFile(const std::string& name, const std::string& text) {
    FileUtils::instance().addMemoryFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// A tiny bitmap font: A, B and C on one 32 x 16 page, a space without a
// picture, lines 12 high, and A-B kerned closer by 2.
const char* kTinyFnt = R"(info face="Tiny" size=10 bold=0
common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1
page id=0 file="tiny.png"
chars count=4
char id=65   x=0  y=0 width=6 height=10 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15
char id=66   x=8  y=0 width=6 height=10 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15
char id=67   x=16 y=0 width=5 height=8  xoffset=0 yoffset=3 xadvance=6 page=0 chnl=15
char id=32   x=0  y=0 width=0 height=0  xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15
kernings count=1
kerning first=65 second=66 amount=-2
)";

class LabelTest : public gfxtest::GfxTest {
protected:
    void SetUp() override {
        gfxtest::GfxTest::SetUp();
        Image::declareSolid("fonts/tiny.png", 32, 16, 255, 255, 255, 255);
        addFile(font, kTinyFnt);
    }
    Label* tiny(const std::string& text, TextHAlignment h = TextHAlignment::LEFT, int maxWidth = 0) {
        Label* l = Label::createWithBMFont(font, text, h, maxWidth);
        EXPECT_TRUE(l->hasFont());
        return l;
    }
    std::string font = "fonts/tiny.fnt";
};

} // namespace

TEST_F(LabelTest, BitmapFontContentSizeFollowsTheText) {
    Label* l = tiny("AB C");
    // A 0..7, B kerned to 5..13, the space to 17, C to 23; one line of 12.
    EXPECT_EQ(l->getContentSize(), Size(23, 12));
    EXPECT_EQ(l->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    l->setString("A");
    EXPECT_EQ(l->getContentSize(), Size(7, 12));
    l->setString("A\nAB");
    EXPECT_EQ(l->getContentSize(), Size(13, 24));
    EXPECT_EQ(l->getStringNumLines(), 2);
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, EveryLetterWithAPictureIsASpriteOfItsOwn) {
    Label* l = tiny("AB C");
    ASSERT_EQ(l->getStringLength(), 4);
    Sprite* a = l->getLetter(0);
    Sprite* b = l->getLetter(1);
    Sprite* c = l->getLetter(3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(l->getLetter(2), nullptr);  // the space
    EXPECT_EQ(l->getLetter(4), nullptr);
    EXPECT_EQ(l->getLetter(-1), nullptr);
    EXPECT_EQ(a->getParent(), l);
    EXPECT_EQ(l->getChildrenCount(), 3u);
    // Centred on their pictures, in the label's content space (y up).
    EXPECT_EQ(a->getPosition(), Vec2(3, 6));
    EXPECT_EQ(b->getPosition(), Vec2(9, 6));
    EXPECT_EQ(c->getPosition(), Vec2(19.5f, 5));
    EXPECT_EQ(b->getTextureRect(), Rect(8, 0, 6, 10));
    EXPECT_EQ(c->getContentSize(), Size(5, 8));

    // Each letter goes its own way; the label's opacity and colour reach them all.
    b->setScale(2);
    b->setRotation(30);
    b->setOpacity(100);
    b->setPosition(b->getPosition() + Vec2(0, 10));
    EXPECT_EQ(a->getScale(), 1.0f);
    EXPECT_EQ(a->getRotation(), 0.0f);
    EXPECT_EQ(a->getPosition(), Vec2(3, 6));
    l->setOpacity(128);
    EXPECT_EQ(a->getDisplayedOpacity(), 128);
    EXPECT_EQ(b->getDisplayedOpacity(), 100 * 128 / 255);
    l->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(c->getDisplayedColor(), Color3B(255, 0, 0));

    // A new text puts the letters back in their places.
    l->setString("BA C");
    EXPECT_EQ(l->getLetter(1), b);
    EXPECT_EQ(b->getPosition(), Vec2(8 + 3, 6));  // now the A, after a B of 8 without kerning
    EXPECT_EQ(b->getTextureRect(), Rect(0, 0, 6, 10));
}

TEST_F(LabelTest, LinesWrapBetweenWordsAndInsideLongWords) {
    struct Case {
        const char* text;
        int maxWidth;
        int lines;
        Size size;
    } cases[] = {
        {"AB AB", 0, 1, Size(30, 12)},
        {"AB AB", 15, 2, Size(13, 24)},  // the second word moves down whole
        {"AB AB", 30, 1, Size(30, 12)},
        {"ABCABC", 15, 3, Size(14, 36)},  // AB / CA / BC: broken between letters
        {"A\n\nA", 15, 3, Size(7, 36)},
    };
    for (const Case& c : cases) {
        Label* l = tiny(c.text, TextHAlignment::LEFT, c.maxWidth);
        EXPECT_EQ(l->getStringNumLines(), c.lines) << c.text << " in " << c.maxWidth;
        EXPECT_EQ(l->getContentSize(), c.size) << c.text << " in " << c.maxWidth;
    }
    // The first letter of a wrapped line starts at the left edge.
    Label* l = tiny("AB AB", TextHAlignment::LEFT, 15);
    EXPECT_EQ(l->getLetter(3)->getPosition(), Vec2(3, 6));
    EXPECT_EQ(l->getLetter(0)->getPosition(), Vec2(3, 18));
}

TEST_F(LabelTest, AlignmentPlacesLinesInsideTheDimensions) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Vec2 firstLetter;  // "AB" is 13 wide and 12 high in a 40 x 30 box
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, Vec2(3, 24)},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, Vec2(16.5f, 15)},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, Vec2(30, 6)},
    };
    for (const Case& c : cases) {
        Label* l = tiny("AB");
        l->setDimensions(40, 30);
        l->setAlignment(c.h, c.v);
        EXPECT_EQ(l->getContentSize(), Size(40, 30));
        EXPECT_EQ(l->getLetter(0)->getPosition(), c.firstLetter) << static_cast<int>(c.h);
    }
    // Lines of one text align each on its own.
    Label* l = tiny("A\nAB", TextHAlignment::CENTER);
    EXPECT_EQ(l->getLetter(0)->getPosition(), Vec2(3 + 3, 18));
    EXPECT_EQ(l->getLetter(2)->getPosition(), Vec2(3, 6));
}

TEST_F(LabelTest, TTFSizeFollowsTextOutlineAndDimensions) {
    Label* l = Label::createWithTTF("Hello", kDejaVu, 30);
    ASSERT_TRUE(l->hasFont());
    Size one = l->getContentSize();
    EXPECT_GT(one.width, 40);
    EXPECT_NEAR(one.height, l->getLineHeight(), 0.01);
    EXPECT_NEAR(l->getLineHeight(), 35, 3);  // DejaVu's ascender and descender at 30 px
    l->setString("Hello Hello");
    EXPECT_GT(l->getContentSize().width, 2 * one.width);
    EXPECT_EQ(l->getLetter(5), nullptr);
    ASSERT_NE(l->getLetter(6), nullptr);
    EXPECT_EQ(l->getChildrenCount(), 10u);
    l->setString("Hello\nHello");
    EXPECT_NEAR(l->getContentSize().height, 2 * one.height, 0.01);
    EXPECT_NEAR(l->getContentSize().width, one.width, 0.01);

    Label* outlined = Label::createWithTTF("Hello", kDejaVu, 30);
    outlined->enableOutline(Color4B(72, 41, 17, 255), 2);
    EXPECT_NEAR(outlined->getContentSize().width, one.width + 4, 0.01);
    EXPECT_NEAR(outlined->getContentSize().height, one.height + 4, 0.01);

    // The thought bubble: a fixed box, text wrapped inside it.
    Label* bubble = Label::createWithTTF("I'm not feeling well,and I think it's because I have dirt on me.", kDejaVu,
                                         30, Size(470, 100), TextHAlignment::LEFT, TextVAlignment::TOP);
    EXPECT_EQ(bubble->getContentSize(), Size(470, 100));
    EXPECT_GE(bubble->getStringNumLines(), 2);
    for (int i = 0; i < bubble->getStringLength(); ++i) {
        if (Sprite* s = bubble->getLetter(i)) {
            Rect box = s->getBoundingBox();
            EXPECT_GE(box.getMinX(), -2) << i;
            EXPECT_LE(box.getMaxX(), 472) << i;
        }
    }
}

TEST_F(LabelTest, TTFLettersShowTheTextAndOutlineColours) {
    Label* l = Label::createWithTTF("I", kDejaVu, 40);
    l->setTextColor(Color4B(255, 0, 0, 255));
    l->enableOutline(Color4B(0, 0, 255, 255), 3);
    l->setPosition(32, 24);
    gfxtest::drawFrame(l);
    // Down the middle of the stroke: red; beside it, within the outline: blue.
    Sprite* i = l->getLetter(0);
    ASSERT_NE(i, nullptr);
    Rect box = i->getBoundingBox();
    Vec2 centre = l->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    Color4B mid = gfxtest::pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(mid.r, 200) << gfxtest::str(mid);
    EXPECT_LT(mid.b, 60) << gfxtest::str(mid);
    int blue = 0, red = 0;
    for (int x = 0; x < gfxtest::kWindowW; ++x) {
        Color4B p = gfxtest::pixel(x, static_cast<int>(centre.y));
        blue += p.b > 200 && p.r < 60;
        red += p.r > 200 && p.b < 60;
    }
    EXPECT_GE(blue, 4);  // both sides of the stroke
    EXPECT_GE(red, 2);
    // Nothing above or below the letter.
    EXPECT_EQ(gfxtest::pixel(32, 47), Color4B(0, 0, 0, 255));
}

TEST_F(LabelTest, FontsThatCannotBeHadLeaveALabelThatDrawsNothing) {
    addFile("fonts/garbage.fnt", "this is no font\n\x01\x02");
    addFile("fonts/nopage.fnt", "common lineHeight=12 base=10\npage id=0 file=\"nowhere.png\"\nchar id=65 width=4\n");
    addFile("fonts/escape.fnt", "common lineHeight=12\npage id=0 file=\"../tiny.png\"\n");
    addFile("fonts/junk.ttf", std::string(3000, '\x7f'));
    struct Case {
        const char* what;
        bool ttf;
        std::string file;
    } cases[] = {
        {"missing .fnt", false, "fonts/none.fnt"},
        {"malformed .fnt", false, "fonts/garbage.fnt"},
        {"missing page", false, "fonts/nopage.fnt"},
        {"page outside the folders", false, "fonts/escape.fnt"},
        {"missing TTF", true, "fonts/none.ttf"},
        {"TTF FreeType refuses", true, "fonts/junk.ttf"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        Label* l = c.ttf ? Label::createWithTTF("ABC", c.file, 20) : Label::createWithBMFont(c.file, "ABC");
        ASSERT_NE(l, nullptr) << c.what;
        EXPECT_FALSE(l->hasFont()) << c.what;
        EXPECT_EQ(l->getStringLength(), 3) << c.what;
        EXPECT_EQ(l->getLetter(0), nullptr) << c.what;
        EXPECT_EQ(l->getChildrenCount(), 0u) << c.what;
        EXPECT_EQ(l->getContentSize(), Size(0, 0)) << c.what;
        l->setString("ABCD");
        l->setPosition(32, 24);
        gfxtest::drawFrame(l);
        EXPECT_EQ(gfxtest::pixel(32, 24), Color4B(0, 0, 0, 255)) << c.what;
        EXPECT_EQ(log.count(c.file), 1) << c.what;
        // A second label of the same font logs nothing new.
        c.ttf ? Label::createWithTTF("A", c.file, 20) : Label::createWithBMFont(c.file, "A");
        EXPECT_EQ(log.count(c.file), 1) << c.what;
    }
    // The font setters say whether the font took.
    Label* l = Label::create();
    EXPECT_FALSE(l->setBMFontFilePath("fonts/none.fnt"));
    EXPECT_TRUE(l->setBMFontFilePath(font));
    l->setString("AB");
    EXPECT_NE(l->getLetter(1), nullptr);
}
