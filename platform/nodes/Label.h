#pragma once
// A text node: TTF text rendered with FreeType, or text in a bitmap font
// (.fnt).
//
// The text is laid out whenever it or its look changes: lines break at "\n"
// and, when a width is given (the dimensions' width, else the maximum line
// width), between words so that no line is wider (a word wider than the
// width alone is broken between letters). Lines are aligned left, centred or
// right within the width of the text (or of the dimensions), and the block
// of lines at the top, centre or bottom of the dimensions' height. The
// content size is the dimensions where they are given, else the laid-out
// text's size (plus a TTF outline on each side).
//
// Every letter that has a picture is a Sprite child of the label, reachable
// by its index in the text (counted in characters, spaces and line breaks
// included) and free to be moved, scaled, turned, tinted and faded on its
// own; letters without a picture (spaces, line breaks, characters the font
// lacks) have no sprite. The label's colour and opacity cascade to its
// letters. Laying the text out again puts every letter back in its place.
//
// A font that cannot be had (a missing file, a .fnt that does not parse, a
// font FreeType refuses, a missing page picture) is logged once and leaves
// a label that draws nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Node.h"

namespace platform {

class FontAtlas;
class Sprite;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    int outlineSize = 0;
    TTFConfig(const std::string& path = "", float size = 12, int outline = 0)
        : fontFilePath(path), fontSize(size), outlineSize(outline) {}
};

class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);

    Label();
    ~Label() override;

    // --- font -------------------------------------------------------------
    // False (logged, the label then draws nothing) when the font cannot be had.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttf_; }
    bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return bmFontFile_; }
    // Whether a font is set and usable.
    bool hasFont() const { return atlas_ != nullptr; }

    // --- text -------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters in the text, spaces and line breaks included.
    int getStringLength() const { return static_cast<int>(codePoints_.size()); }
    int getStringNumLines() const { return lineCount_; }
    // The letter's sprite; null out of range and for letters without a picture.
    Sprite* getLetter(int index) const;

    // --- look -------------------------------------------------------------
    // TTF text colour (alpha included); bitmap fonts keep their pictures' colours.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // A TTF outline of `outlineSize` pixels (-1: the size set before, at least 1).
    void enableOutline(const Color4B& color, int outlineSize = -1);
    const Color4B& getOutlineColor() const { return outlineColor_; }

    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // 0 on an axis: that axis follows the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // Lines wrap at this width when no dimensions' width is given (0: never).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    float getLineHeight() const;

private:
    void refreshFont();
    void layout();
    void placeLetter(size_t index, FontAtlas& atlas, uint32_t codePoint, float left, float top, float contentHeight);

    enum class Kind { NONE, TTF, BMFONT };
    Kind kind_ = Kind::NONE;
    TTFConfig ttf_;
    std::string bmFontFile_;
    Vec2 imageOffset_;
    FontAtlas* atlas_ = nullptr;  // kept alive by the atlas cache
    std::string text_;
    std::vector<uint32_t> codePoints_;
    std::vector<RefPtr<Sprite>> letters_;  // by index; null where a letter has no picture
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int lineCount_ = 0;
};

} // namespace platform
