/*
 * Lays text out as one child sprite per visible letter. Setters store their value, then call
 * refreshFont() when the letter pictures change, or layout() when only the text or its arrangement
 * does; refreshFont() ends in layout() too. layout() decodes the text, walks it to find pens,
 * breaks and line widths, then walks it again to align the lines and pass each letter to
 * placeLetter(), which reuses, makes or drops its sprite. codePoints_ and letters_ run in step,
 * newlines included, so an index means the same letter in both.
 */
#include "platform/nodes/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Texture2D.h"
#include "platform/nodes/FontAtlas.h"
#include "platform/nodes/Sprite.h"

namespace platform {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// UTF-8 to code points; a byte that starts no valid sequence becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; 0 marks a byte that cannot start a sequence. 0xC3 0xA9
        // has length 2 and decodes to (0x03 << 6) | 0x29 = 0xE9.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses values written with more bytes than they need, surrogates and values past the
        // Unicode range. Only one byte is skipped, so the following ones are tried afresh: 0xC0
        // 0x80 becomes two replacement characters.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

} // namespace

Label* Label::create() { return createWith<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->kind_ = Kind::TTF;
    label->ttf_ = TTFConfig(fontFile, fontSize);
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlignment;
    label->vAlign_ = vAlignment;
    label->text_ = text;
    // Has to come after the fields above, because it picks the atlas and lays out from them.
    label->refreshFont();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* label = new Label();
    label->kind_ = Kind::TTF;
    label->ttf_ = config;
    label->hAlign_ = hAlignment;
    label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
    label->text_ = text;
    label->refreshFont();
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new Label();
    label->kind_ = Kind::BMFONT;
    label->bmFontFile_ = fntFile;
    label->imageOffset_ = imageOffset;
    label->hAlign_ = hAlignment;
    label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
    label->text_ = text;
    label->refreshFont();
    label->autorelease();
    return label;
}

Label::Label() {
    anchor_ = Vec2::ANCHOR_MIDDLE;
    cascadeOpacity_ = true;
    cascadeColor_ = true;
}

Label::~Label() = default;

bool Label::setTTFConfig(const TTFConfig& config) {
    kind_ = Kind::TTF;
    ttf_ = config;
    bmFontFile_.clear();
    refreshFont();
    // On false the label keeps its text but has no letter sprites until a font loads.
    return atlas_ != nullptr;
}

bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset) {
    kind_ = Kind::BMFONT;
    bmFontFile_ = fntFile;
    imageOffset_ = imageOffset;
    refreshFont();
    return atlas_ != nullptr;
}

void Label::setString(const std::string& text) {
    if (text == text_ && !codePoints_.empty()) return;
    text_ = text;
    layout();
}

// The index counts code points, not bytes. Newlines, spaces and letters the font lacks have a slot
// too, which gives null.
Sprite* Label::getLetter(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= letters_.size()) return nullptr;
    return letters_[static_cast<size_t>(index)].get();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    // A TTF atlas has the colour baked into its letter pictures, so a new colour means another
    // atlas.
    if (kind_ == Kind::TTF) refreshFont();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    outlineColor_ = color;
    if (kind_ != Kind::TTF) return;
    // A size of 0 or less keeps the current outline, or starts one of width 1 when there was none.
    ttf_.outlineSize = outlineSize > 0 ? outlineSize : std::max(1, ttf_.outlineSize);
    refreshFont();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    layout();
}

void Label::setDimensions(float width, float height) {
    // Cleaned before the comparison, so a negative or non-finite side counts as 0, which leaves
    // that side to follow the text.
    Size d(std::isfinite(width) ? std::max(0.0f, width) : 0, std::isfinite(height) ? std::max(0.0f, height) : 0);
    if (d == dimensions_) return;
    dimensions_ = d;
    layout();
}

void Label::setMaxLineWidth(float width) {
    float w = std::isfinite(width) ? std::max(0.0f, width) : 0;
    if (w == maxLineWidth_) return;
    maxLineWidth_ = w;
    layout();
}

float Label::getLineHeight() const { return atlas_ ? atlas_->getLineHeight() : 0; }

void Label::refreshFont() {
    switch (kind_) {
    case Kind::NONE: atlas_ = nullptr; break;
    case Kind::TTF:
        atlas_ = FontAtlas::forTTF(ttf_.fontFilePath, ttf_.fontSize, ttf_.outlineSize, textColor_, outlineColor_);
        break;
    case Kind::BMFONT: atlas_ = FontAtlas::forBitmapFont(bmFontFile_, imageOffset_); break;
    }
    layout();
}

void Label::layout() {
    codePoints_ = decodeUtf8(text_);
    const size_t n = codePoints_.size();
    // Drop the sprites of letters that are gone; the rest are placed again below.
    auto dropLetter = [this](size_t i) {
        if (i < letters_.size() && letters_[i]) {
            if (letters_[i]->getParent() == this) removeChild(letters_[i].get(), true);
            letters_[i].reset();
        }
    };
    // Must run before the resize, which would otherwise discard the handles while the sprites were
    // still children.
    for (size_t i = n; i < letters_.size(); ++i) dropLetter(i);
    letters_.resize(n);

    if (!atlas_) {
        for (size_t i = 0; i < n; ++i) dropLetter(i);
        lineCount_ = n == 0 ? 0 : 1 + static_cast<int>(std::count(codePoints_.begin(), codePoints_.end(), '\n'));
        setContentSize(dimensions_);
        return;
    }
    FontAtlas& atlas = *atlas_;
    const float pad = atlas.getPadding();
    const float lineHeight = atlas.getLineHeight();
    // The width is for text alone: a 200 wide label with padding 2 wraps at 196. A result of 0
    // turns wrapping off.
    const float wrap = dimensions_.width > 0 ? std::max(0.0f, dimensions_.width - 2 * pad) : maxLineWidth_;

    // Where each letter's pen stands, and on which line.
    std::vector<float> penX(n, 0);
    std::vector<int> lineOf(n, 0);
    std::vector<float> lineWidth;
    int line = 0;
    size_t lineStart = 0;
    size_t lastSpace = SIZE_MAX;
    float x = 0;
    uint32_t prev = 0;
    lineWidth.push_back(0);
    auto newLine = [&](size_t start) {
        ++line;
        lineWidth.push_back(0);
        lineStart = start;
        lastSpace = SIZE_MAX;
        x = 0;
        prev = 0;
    };
    // There is no step in the loop header because a line break can send i back to the start of a
    // word.
    for (size_t i = 0; i < n;) {
        uint32_t cp = codePoints_[i];
        lineOf[i] = line;
        if (cp == '\n') {
            penX[i] = x;
            newLine(i + 1);
            ++i;
            continue;
        }
        const FontAtlas::Glyph* g = atlas.glyph(cp);
        if (!g) {
            penX[i] = x;
            ++i;
            continue;
        }
        float k = prev ? atlas.kerning(prev, cp) : 0;
        // The right edge is the larger of the advance and the drawn picture. offsetX already
        // contains the left padding, so it is taken off again to compare with wrap.
        float right = x + k + std::max(g->advance, g->hasPicture() ? g->offsetX + g->rect.size.width - pad : 0.0f);
        // The first letter of a line is placed even when too wide; without i > lineStart the loop
        // would never move on. Spaces do not wrap and may hang over the end.
        if (wrap > 0 && right > wrap && i > lineStart && !isSpace(cp)) {
            if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
                // Break after the last space: the word moves down whole.
                size_t start = lastSpace + 1;
                float w = 0;
                for (size_t j = lineStart; j < lastSpace; ++j) {
                    if (const FontAtlas::Glyph* gj = atlas.glyph(codePoints_[j]); gj && !isSpace(codePoints_[j]))
                        w = std::max(w, penX[j] + gj->advance);
                }
                lineWidth[static_cast<size_t>(line)] = w;
                newLine(start);
                i = start;
                continue;
            }
            newLine(i);  // a word wider than the line: break between letters
            lineOf[i] = line;
            k = 0;
        }
        penX[i] = x + k;
        x = penX[i] + g->advance;
        // Trailing spaces do not widen the line, so they do not shift centred or right-aligned
        // text.
        if (!isSpace(cp)) lineWidth[static_cast<size_t>(line)] = std::max(lineWidth[static_cast<size_t>(line)], x);
        if (isSpace(cp)) lastSpace = i;
        prev = cp;
        ++i;
    }
    // Text that ends in a newline counts the empty line after it.
    const int lines = n == 0 ? 0 : line + 1;
    lineCount_ = lines;
    float textWidth = 0;
    for (float w : lineWidth) textWidth = std::max(textWidth, w);
    const float textHeight = lines * lineHeight;
    const float contentW = dimensions_.width > 0 ? dimensions_.width : (lines ? textWidth + 2 * pad : 0);
    const float contentH = dimensions_.height > 0 ? dimensions_.height : (lines ? textHeight + 2 * pad : 0);
    const float avail = dimensions_.width > 0 ? std::max(0.0f, dimensions_.width - 2 * pad) : textWidth;
    float blockTop = 0;
    if (dimensions_.height > 0) {
        // Negative when the text is taller than the box: height 100, text 120 and padding 2 give
        // -24, so centred text starts at -12 and sticks out equally at both ends.
        float spare = contentH - textHeight - 2 * pad;
        if (vAlign_ == TextVAlignment::CENTER) blockTop = spare / 2;
        else if (vAlign_ == TextVAlignment::BOTTOM) blockTop = spare;
    }
    // Needs a second walk, since a line's offset depends on its final width: 100 wide in 196
    // available, centred, starts at 48.
    for (size_t i = 0; i < n; ++i) {
        float lw = lineWidth[static_cast<size_t>(lineOf[i])];
        float hOff = hAlign_ == TextHAlignment::CENTER ? (avail - lw) / 2 : hAlign_ == TextHAlignment::RIGHT ? avail - lw : 0;
        placeLetter(i, atlas, codePoints_[i], hOff + penX[i], blockTop + lineOf[i] * lineHeight, contentH);
    }
    setContentSize(Size(contentW, contentH));
}

void Label::placeLetter(size_t i, FontAtlas& atlas, uint32_t cp, float penX, float lineTop, float contentHeight) {
    const FontAtlas::Glyph* g = cp == '\n' ? nullptr : atlas.glyph(cp);
    if (!g || !g->hasPicture()) {
        if (letters_[i]) {
            if (letters_[i]->getParent() == this) removeChild(letters_[i].get(), true);
            letters_[i].reset();
        }
        return;
    }
    const Rect& r = g->rect;
    float left = penX + g->offsetX;
    float top = lineTop + g->offsetY;
    // Layout measures down from the top but node positions go up from the bottom: in a height of
    // 60, a letter 20 high at top 10 has its centre at y = 40.
    Vec2 centre(left + r.size.width / 2, contentHeight - (top + r.size.height / 2));
    Sprite* s = letters_[i].get();
    if (!s) {
        s = Sprite::createWithTexture(g->texture.get(), r);
        if (!s) return;
        letters_[i] = s;
        addChild(s);
    } else {
        if (s->getTexture() != g->texture.get()) s->setTexture(g->texture.get());
        s->setTextureRect(r);
        // A letter sprite that was moved under another parent is left there; one without a parent
        // is added back.
        if (s->getParent() != this && !s->getParent()) addChild(s);
    }
    s->setPosition(centre);
}

} // namespace platform
