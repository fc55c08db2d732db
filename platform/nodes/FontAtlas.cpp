/*
 * Makes, caches and fills the letter sets that labels draw from. Both makers look up a key built
 * from the font file and its settings; on a miss they build an atlas and store it in fonts(),
 * which holds a reference, while callers get a plain pointer. A bitmap font has its glyph table
 * filled at once; a TTF atlas starts empty and glyph() fills it through renderTTF(). Atlases of
 * one TTF file share a face whose current size is mutable state, so code that measures or loads
 * from it must set its own size first.
 */
#include "platform/nodes/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/BitmapFont.h"

namespace platform {

// A FreeType face with the bytes it reads from.
struct FontAtlas::FaceRef {
    FT_Face face = nullptr;
    // FreeType reads from this buffer for as long as the face is open and does not copy it, so the
    // bytes must not change or move. The destructor body closes the face before the members, and
    // so the bytes, are destroyed.
    std::vector<uint8_t> bytes;
    ~FaceRef() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

constexpr float kMaxFontSize = 512;
constexpr int kMaxOutline = 32;

// The library, the faces and the atlases, for the life of the process. The
// faces go before the library.
struct Fonts {
    FT_Library library = nullptr;
    // Set once FreeType has failed to start, so that later calls do not try again.
    bool libraryFailed = false;
    std::map<std::string, std::shared_ptr<FontAtlas::FaceRef>> faces;
    std::map<std::string, RefPtr<FontAtlas>> atlases;
    ~Fonts() {
        // Atlases hold shared pointers to their faces, so they let go first; clearing the face map
        // can then close faces nobody else holds.
        atlases.clear();
        faces.clear();
        if (library) FT_Done_FreeType(library);
    }
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

// The atlases hold glyph pictures of font files a new run may give other
// bytes; the library itself stays.
const ResetHook kForgetFonts("fonts", [] {
    // This drops just the cache's references. An atlas held elsewhere lives on, and its face with
    // it through face_.
    fonts().atlases.clear();
    fonts().faces.clear();
});

// A failed upload gives an empty handle; the glyph that gets it then counts as having no picture
// but keeps its advance.
RefPtr<Texture2D> textureOf(const std::vector<uint8_t>& rgba, int w, int h) {
    RefPtr<Texture2D> t(new Texture2D());
    t->release();  // the handle holds the one reference
    if (!t->initWithData(rgba.data(), rgba.size(), Texture2D::PixelFormat::RGBA8888, w, h,
                         Size(static_cast<float>(w), static_cast<float>(h))))
        return {};
    return t;
}

// The coverage of one pixel of a rendered glyph, 0 outside it.
struct Coverage {
    const FT_Bitmap* bitmap = nullptr;
    int left = 0, top = 0;  // of the bitmap, from the pen, y up
    int width() const { return bitmap ? static_cast<int>(bitmap->width) : 0; }
    int rows() const { return bitmap ? static_cast<int>(bitmap->rows) : 0; }
    // (x, y): pixels from the pen, x right, y up.
    uint8_t at(int x, int y) const {
        if (!bitmap || !bitmap->buffer || bitmap->pitch <= 0) return 0;
        // FreeType rows run downwards from the top while y runs up: with top = 10, y = 9 is row 0
        // and y = 8 is row 1.
        int col = x - left, row = top - 1 - y;
        if (col < 0 || row < 0 || col >= width() || row >= rows()) return 0;
        const uint8_t* line = bitmap->buffer + static_cast<ptrdiff_t>(row) * bitmap->pitch;
        if (bitmap->pixel_mode == FT_PIXEL_MODE_GRAY) return line[col];
        // One bit per pixel, highest bit first: column 10 is byte 1, mask 0x80 >> 2 = 0x20.
        if (bitmap->pixel_mode == FT_PIXEL_MODE_MONO) return (line[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
        return 0;
    }
};

// A glyph of the face rendered to a bitmap, stroked to its outer border of
// `radius` pixels when radius > 0.
FT_Glyph renderedGlyph(FT_Glyph source, FT_Stroker stroker) {
    FT_Glyph g = nullptr;
    // Works on a copy because the same source is rendered once for the fill and again for the
    // outline. The caller owns the result and must free it with FT_Done_Glyph.
    if (FT_Glyph_Copy(source, &g) != 0) return nullptr;
    if (stroker) {
        // Only outlines can be stroked. On success the call frees the old glyph and puts the new
        // one in g; on failure g is still the old one, so it has to be freed here. The bitmap
        // conversion below follows the same rule.
        if (g->format != FT_GLYPH_FORMAT_OUTLINE || FT_Glyph_StrokeBorder(&g, stroker, 0, 1) != 0) {
            FT_Done_Glyph(g);
            return nullptr;
        }
    }
    if (g->format != FT_GLYPH_FORMAT_BITMAP && FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(g);
        return nullptr;
    }
    return g;
}

// Multiplies two 0..255 values as fractions, rounding to nearest: 200 and 200 give (40000 + 127) /
// 255 = 157, where plain division would give 156.
uint8_t mul(int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); }

} // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

FontAtlas* FontAtlas::forBitmapFont(const std::string& fntFile, const Vec2& imageOffset) {
    char key[64];
    // The offset is part of the key because it is baked into the glyph rectangles: one .fnt file
    // used at two offsets needs two atlases.
    std::snprintf(key, sizeof key, ":%g:%g", static_cast<double>(imageOffset.x), static_cast<double>(imageOffset.y));
    std::string cacheKey = "fnt:" + fntFile + key;
    auto& cache = fonts().atlases;
    if (auto it = cache.find(cacheKey); it != cache.end()) return it->second.get();

    std::string text = FileUtils::instance().getStringFromFile(fntFile);
    if (text.empty()) {
        logOnce("font:" + fntFile, "Label: bitmap font \"%s\" not found; the label draws nothing", fntFile.c_str());
        return nullptr;
    }
    auto font = std::make_unique<BitmapFont>();
    std::string error;
    if (!BitmapFont::parse(text, *font, error)) {
        logOnce("font:" + fntFile, "Label: bitmap font \"%s\" refused (%s); the label draws nothing", fntFile.c_str(),
                error.c_str());
        return nullptr;
    }
    size_t slash = fntFile.rfind('/');
    std::string dir = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
    std::map<int, RefPtr<Texture2D>> pages;
    // One page that cannot be loaded refuses the whole font, and nothing is cached, so the next
    // call tries again. For "ui/menu.fnt" with page "menu.png" the order is "ui/menu.png", then
    // "menu.png".
    for (auto& [id, file] : font->pages) {
        Texture2D* page = nullptr;
        // Names from the file stay inside the resource folders.
        if (!file.empty() && file[0] != '/' && file.find("..") == std::string::npos) {
            for (const std::string& candidate : {dir + file, file}) {
                if (Image::isDeclared(candidate) || FileUtils::instance().isFileExist(candidate)) {
                    Texture2D* t = TextureCache::instance().addImage(candidate);
                    if (t && !TextureCache::instance().isPlaceholder(t)) {
                        page = t;
                        break;
                    }
                }
            }
        }
        if (!page) {
            logOnce("font:" + fntFile, "Label: bitmap font \"%s\": page picture \"%s\" missing; the label draws nothing",
                    fntFile.c_str(), file.c_str());
            return nullptr;
        }
        pages[id] = page;
    }

    RefPtr<FontAtlas> atlas(new FontAtlas());
    atlas->release();
    atlas->lineHeight_ = static_cast<float>(font->lineHeight);
    atlas->ascender_ = static_cast<float>(font->base);
    for (auto& [id, c] : font->chars) {
        Glyph g;
        g.offsetX = static_cast<float>(c.xOffset);
        g.offsetY = static_cast<float>(c.yOffset);
        g.advance = static_cast<float>(c.xAdvance);
        auto page = pages.find(c.page);
        if (page != pages.end() && c.width > 0 && c.height > 0) {
            Texture2D* t = page->second.get();
            // The offset moves the letter within the page picture, for a font page packed into a
            // larger image. The bounds check has to come after it.
            Rect r(static_cast<float>(c.x) + imageOffset.x, static_cast<float>(c.y) + imageOffset.y,
                   static_cast<float>(c.width), static_cast<float>(c.height));
            // A rectangle that leaves its page has no picture.
            if (r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= t->getPixelsWide() &&
                r.getMaxY() <= t->getPixelsHigh()) {
                g.texture = page->second;
                g.rect = r;
            }
        }
        // Stored even without a picture, so that a space or a refused rectangle still moves the
        // pen by its advance.
        atlas->glyphs_[id] = std::move(g);
    }
    // The parsed font is kept because kerning() reads its pairs later. It is moved only here,
    // after the loop over its chars has ended.
    atlas->bitmapFont_ = std::move(font);
    cache[cacheKey] = atlas;
    return atlas.get();
}

FontAtlas* FontAtlas::forTTF(const std::string& fontFile, float fontSize, int outlineSize, const Color4B& textColor,
                             const Color4B& outlineColor) {
    // Values are brought into range before the key is made, so sizes 600 and 512 share one atlas
    // and a NaN size becomes 1.
    if (!std::isfinite(fontSize) || fontSize <= 0) fontSize = 1;
    fontSize = std::min(fontSize, kMaxFontSize);
    outlineSize = std::clamp(outlineSize, 0, kMaxOutline);
    char key[160];
    std::snprintf(key, sizeof key, ":%g:%d:%02x%02x%02x%02x:%02x%02x%02x%02x", static_cast<double>(fontSize),
                  outlineSize, textColor.r, textColor.g, textColor.b, textColor.a, outlineColor.r, outlineColor.g,
                  outlineColor.b, outlineColor.a);
    std::string cacheKey = "ttf:" + fontFile + key;
    Fonts& f = fonts();
    if (auto it = f.atlases.find(cacheKey); it != f.atlases.end()) return it->second.get();

    std::shared_ptr<FaceRef> face;
    // One face serves all sizes and colours of a file; only the first request reads and opens it.
    if (auto it = f.faces.find(fontFile); it != f.faces.end()) {
        face = it->second;
    } else {
        if (!f.library && !f.libraryFailed && FT_Init_FreeType(&f.library) != 0) {
            f.library = nullptr;
            f.libraryFailed = true;
        }
        if (!f.library) {
            logOnce("font:freetype", "Label: FreeType did not start; TTF labels draw nothing");
            return nullptr;
        }
        auto made = std::make_shared<FaceRef>();
        made->bytes = FileUtils::instance().getDataFromFile(fontFile);
        if (made->bytes.empty()) {
            logOnce("font:" + fontFile, "Label: font \"%s\" not found; the label draws nothing", fontFile.c_str());
            return nullptr;
        }
        FT_Error err = FT_New_Memory_Face(f.library, made->bytes.data(), static_cast<FT_Long>(made->bytes.size()), 0,
                                          &made->face);
        if (err != 0 || !made->face || !FT_IS_SCALABLE(made->face)) {
            // The face opened but is not scalable. It is closed here and set to null, so that
            // ~FaceRef does not close it a second time.
            if (err == 0 && made->face) {
                FT_Done_Face(made->face);
            }
            made->face = nullptr;
            logOnce("font:" + fontFile, "Label: font \"%s\" refused by FreeType (error %d); the label draws nothing",
                    fontFile.c_str(), err);
            return nullptr;
        }
        // glyph() passes Unicode code points straight to the face's character lookup, which goes
        // through the selected map.
        FT_Select_Charmap(made->face, FT_ENCODING_UNICODE);
        face = made;
        f.faces[fontFile] = face;
    }
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: size 24 is passed as 1536 and
    // gives 24 pixels per em.
    if (FT_Set_Char_Size(face->face, 0, static_cast<FT_F26Dot6>(fontSize * 64), 72, 72) != 0) {
        logOnce("font:" + fontFile + key, "Label: font \"%s\" cannot be set to size %g; the label draws nothing",
                fontFile.c_str(), static_cast<double>(fontSize));
        return nullptr;
    }
    RefPtr<FontAtlas> atlas(new FontAtlas());
    atlas->release();
    atlas->face_ = face;
    atlas->fontSize_ = fontSize;
    atlas->outline_ = outlineSize;
    atlas->textColor_ = textColor;
    atlas->outlineColor_ = outlineColor;
    // Read straight after the size is set, since another atlas may resize the shared face. The
    // shift turns 1/64 pixels into whole ones, and the descender is negative below the baseline:
    // 1216 and -320 give an ascender of 19 and a line height of (1216 + 320) >> 6 = 24.
    const FT_Size_Metrics& m = face->face->size->metrics;
    atlas->ascender_ = static_cast<float>(m.ascender >> 6);
    atlas->lineHeight_ = static_cast<float>((m.ascender - m.descender) >> 6);
    atlas->padding_ = static_cast<float>(outlineSize);
    f.atlases[cacheKey] = atlas;
    return atlas.get();
}

const FontAtlas::Glyph* FontAtlas::glyph(uint32_t codePoint) {
    // The pointers returned stay valid while more letters are added, as unordered_map does not
    // move its elements when it grows.
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return &it->second;
    // A bitmap font has no face, so a letter absent from its table ends here. For a TTF font
    // missing_ remembers failures, and each is tried just once.
    if (!face_ || missing_.count(codePoint)) return nullptr;
    bool found = false;
    Glyph g = renderTTF(codePoint, found);
    if (!found) {
        missing_[codePoint] = true;
        return nullptr;
    }
    return &(glyphs_[codePoint] = std::move(g));
}

float FontAtlas::kerning(uint32_t first, uint32_t second) const {
    if (bitmapFont_) return static_cast<float>(bitmapFont_->kerning(first, second));
    if (!face_ || !FT_HAS_KERNING(face_->face)) return 0;
    // The first letter fills the high 32 bits, so the pairs (A, V) and (V, A) get separate
    // entries. A result of 0 is stored too, which saves asking FreeType again.
    const uint64_t pair = static_cast<uint64_t>(first) << 32 | second;
    if (auto it = kerning_.find(pair); it != kerning_.end()) return it->second;
    FT_Face face = face_->face;
    float k = 0;
    FT_UInt a = FT_Get_Char_Index(face, first), b = FT_Get_Char_Index(face, second);
    FT_Vector delta{};
    if (a && b && FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(fontSize_ * 64), 72, 72) == 0 &&
        FT_Get_Kerning(face, a, b, FT_KERNING_DEFAULT, &delta) == 0)
        k = static_cast<float>(delta.x >> 6);
    kerning_[pair] = k;
    return k;
}

FontAtlas::Glyph FontAtlas::renderTTF(uint32_t codePoint, bool& found) {
    found = false;
    Glyph out;
    FT_Face face = face_->face;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 is FreeType's answer for a character the font does not have.
    if (index == 0) return out;
    // The face is shared by every size of the font: set this atlas's size.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(fontSize_ * 64), 72, 72) != 0) return out;
    // Embedded bitmaps are skipped because the stroker needs an outline to work on.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return out;
    // From here on the letter exists. If a later step fails it is cached without a picture and
    // still takes up its advance.
    found = true;
    out.advance = static_cast<float>(face->glyph->advance.x >> 6);

    FT_Glyph source = nullptr;
    if (FT_Get_Glyph(face->glyph, &source) != 0) return out;
    FT_Glyph fill = renderedGlyph(source, nullptr);
    FT_Glyph border = nullptr;
    if (outline_ > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(fonts().library, &stroker) == 0) {
            // The radius is in 1/64 pixel as well: an outline of 2 is passed as 128.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline_) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            border = renderedGlyph(source, stroker);
            FT_Stroker_Done(stroker);
        }
    }
    FT_Done_Glyph(source);

    // These only point into the bitmaps of fill and border, so both glyphs must live until the
    // pixel loop is done.
    Coverage f, o;
    if (fill) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(fill);
        f = Coverage{&bg->bitmap, bg->left, bg->top};
    }
    if (border) {
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(border);
        o = Coverage{&bg->bitmap, bg->left, bg->top};
    }
    // The box holding both, from the pen (y up).
    int left = INT32_MAX, top = INT32_MIN, right = INT32_MIN, bottom = INT32_MAX;
    for (const Coverage* c : {&f, &o}) {
        if (c->width() <= 0 || c->rows() <= 0) continue;
        left = std::min(left, c->left);
        right = std::max(right, c->left + c->width());
        top = std::max(top, c->top);
        bottom = std::min(bottom, c->top - c->rows());
    }
    if (left < right && bottom < top) {
        int w = right - left, h = top - bottom;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        const Color4B& tc = textColor_;
        const Color4B& oc = outlineColor_;
        for (int row = 0; row < h; ++row) {
            int y = top - 1 - row;
            for (int col = 0; col < w; ++col) {
                int x = left + col;
                // The fill over the outline, in straight colour.
                int fa = mul(f.at(x, y), tc.a);
                int oa = border ? mul(o.at(x, y), oc.a) : 0;
                // With fill alpha 128 over a full outline, under = 255 * 127 / 255 = 127 and a =
                // 255. Red 255 over black then gives (255 * 128 + 0) / 255 = 128.
                int a = fa + oa * (255 - fa) / 255;
                uint8_t* px = &rgba[(static_cast<size_t>(row) * w + col) * 4];
                // The buffer starts as zeros, so an empty pixel is already right, and skipping it
                // avoids dividing by 0.
                if (a == 0) continue;
                int under = oa * (255 - fa) / 255;
                px[0] = static_cast<uint8_t>((tc.r * fa + oc.r * under) / a);
                px[1] = static_cast<uint8_t>((tc.g * fa + oc.g * under) / a);
                px[2] = static_cast<uint8_t>((tc.b * fa + oc.b * under) / a);
                px[3] = static_cast<uint8_t>(a);
            }
        }
        out.texture = textureOf(rgba, w, h);
        out.rect = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
        // The padding keeps the outline of the first letter inside the label.
        out.offsetX = static_cast<float>(left) + padding_;
        // Counts down from the top of the line: ascender 19, padding 2 and a top of 12 put the
        // picture 9 pixels down.
        out.offsetY = ascender_ + padding_ - static_cast<float>(top);
    }
    if (fill) FT_Done_Glyph(fill);
    if (border) FT_Done_Glyph(border);
    return out;
}

} // namespace platform
