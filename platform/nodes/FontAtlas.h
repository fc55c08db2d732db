#pragma once
// The pictures and metrics of one font's letters, shared by every label that
// uses the font in the same way.
//
// Two kinds:
//   - a bitmap font (.fnt): letters are rectangles of the font's page
//     pictures, looked up beside the .fnt file first;
//   - a TTF font at a size, rendered with FreeType, in the label's text
//     colour with an optional outline of a colour and width: letters are
//     rendered when first asked for, each into a picture of its own.
// Atlases are made once per font, size, outline and colours and kept for
// the life of the process.
//
// A font file that is missing, malformed or refused by FreeType, or a page
// picture that is missing, is logged once and gives no atlas (null).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

class BitmapFont;
class Texture2D;

class FontAtlas : public Ref {
public:
    struct Glyph {
        RefPtr<Texture2D> texture;  // null for a letter without a picture (a space)
        Rect rect;                  // in the texture, pixels from its top-left
        // The picture's top-left corner from the pen position (x) and from the
        // top of the line (y, downwards).
        float offsetX = 0, offsetY = 0;
        float advance = 0;
        bool hasPicture() const { return texture && rect.size.width > 0 && rect.size.height > 0; }
    };

    // Null when the font cannot be had (logged once per file).
    static FontAtlas* forBitmapFont(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    static FontAtlas* forTTF(const std::string& fontFile, float fontSize, int outlineSize, const Color4B& textColor,
                             const Color4B& outlineColor);

    FontAtlas();
    ~FontAtlas() override;

    // The letter, or null when the font has none for this code point.
    const Glyph* glyph(uint32_t codePoint);
    // Extra advance between two letters (kerning), 0 when none.
    float kerning(uint32_t first, uint32_t second) const;
    float getLineHeight() const { return lineHeight_; }
    // Room left around the text for what letters draw beyond their advance
    // (a TTF outline), on each side.
    float getPadding() const { return padding_; }

    // The FreeType face behind TTF atlases (shared by every size of a font).
    struct FaceRef;

private:
    Glyph renderTTF(uint32_t codePoint, bool& found);

    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint32_t, bool> missing_;
    mutable std::unordered_map<uint64_t, float> kerning_;  // TTF pairs asked for so far
    std::unique_ptr<BitmapFont> bitmapFont_;
    std::shared_ptr<FaceRef> face_;
    float fontSize_ = 0;
    int outline_ = 0;
    Color4B textColor_, outlineColor_;
    float lineHeight_ = 0;
    float ascender_ = 0;
    float padding_ = 0;
};

} // namespace platform
