/*
 * Paints on a picture pixel by pixel, by flood fill or by brush, and keeps a stencil mask that
 * callers can query. The current colours live in two places that have to change together:
 * paintMap_, which the fill searches, and the canvas_ texture, which is shown and needs apply()
 * after a batch of writes. pictureMap_ holds the unpainted state for clearing, and patternMap_
 * supplies the alpha of new paint. A fill starts in fillFromPoint, which paints one run and pushes
 * it on rangeStack_; update then spreads it row by row on the next frame. Brush strokes instead
 * stamp columns measured beforehand by Get_BrushData. A picture has to be made first, since a null
 * canvas_ makes the painting methods return early.
 */
#include "SpriteFloodFill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "SpriteFloodFillRamps.h"
#include "frame/SharedState.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/MutableTexture.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

using PF = Texture2D::PixelFormat;

// Red, green and blue equal (alpha aside), compared as one word: the fill
// asks this of every pixel it passes.
inline bool sameColour(const Color4B& a, const Color4B& b) {
    static_assert(sizeof(Color4B) == 4, "a colour is its four bytes r, g, b, a");
    // Alpha is the fourth byte in memory, so it is the top byte of the word on a little-endian
    // machine and the lowest on a big-endian one; the mask drops it in both cases.
    constexpr uint32_t kRgb = std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return ((x ^ y) & kRgb) == 0;
}
// Alpha is ignored. With v = 0 only pure black passes; larger limits also take in the dark edge
// pixels of an outline.
bool allAtMost(const Color4B& c, int v) { return c.r <= v && c.g <= v && c.b <= v; }
bool anyByte(const Color4B& c) { return c.r || c.g || c.b || c.a; }
Vec2 at(int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(y)); }

// A new RGBA texture that takes over the image's pixels, uploaded; null when
// the image is empty. The content size is the image's unless given.
RefPtr<MutableTexture> textureOver(Image* image, std::optional<Size> contentSize = std::nullopt) {
    if (!image || !image->getData()) return {};
    int w = image->getWidth(), h = image->getHeight();
    Size content = contentSize.value_or(Size(static_cast<float>(w), static_cast<float>(h)));
    RefPtr<MutableTexture> texture(new MutableTexture());
    texture->release();  // the handle holds the only reference
    // From here the pixel buffer no longer belongs to the image, so the failure path below has to
    // delete it.
    uint8_t* pixels = image->releaseData();
    if (!texture->initWithData(pixels, PF::RGBA8888, w, h, content)) {
        delete[] pixels;
        return {};
    }
    texture->apply();
    return texture;
}

// The design width of the canvas once a picture is made.
const Size kCanvasSize(1024, 768);
// Each picture made successfully starts with this opaque red, whatever the brush held before.
const Color4B kFirstBrushColor(255, 50, 50, 255);

} // namespace

Scene* SpriteFloodFill::scene() { return createSceneWith<SpriteFloodFill>(); }

bool SpriteFloodFill::setUpScene() {
    // One touch listener, which lets touches through to whatever lies under
    // the painter; no back key (the painter declares no exit).
    skipListeners();
    registerTouch();
    touchListener_->setSwallowTouches(false);

    // Starts as busy: fillFromPoint ignores taps until update has run once and found the range
    // stack empty.
    fillBusy_ = true;
    drawingEnabled_ = true;
    colorIndex_ = 1;
    tapDelay_ = 0;

    brushSprite_ = Sprite::create("dummy_dot.png");
    brushSprite_->setPosition(0, 0);
    brushSprite_->setAnchorPoint(Vec2(0, 0));
    addChild(brushSprite_, -1);
    setMultiColor();
    // The scale has to be set before Get_BrushData, which measures the scaled bounding box.
    brushSprite_->setScale(DRAW_SX, DRAW_SY);
    Get_BrushData();

    scheduleUpdate();
    return true;
}

// T is deduced from held alone, so next may be nullptr or a pointer to a derived type. The old
// node leaves its parent and must not be used afterwards; the new one is only stored, and the
// caller adds it as a child.
template <typename T>
void SpriteFloodFill::replaceChild(T*& held, std::type_identity_t<T>* next) {
    if (held && held->getParent()) held->getParent()->removeChild(held, true);
    held = next;
}

// --- pictures and canvas ------------------------------------------------------------

void SpriteFloodFill::setMultiColor() {
    // Fills entries 1 to 1200, a hundred for each ramp; entry 0 is not written. Since c is even,
    // step * c / 2 is exactly step * (i - 1): for k = 2 and i = 5, c is 8 and entry 205 gets base
    // + 4 * step. A ramp has to stay within 0 to 255 over its 99 steps, or the cast to a byte
    // wraps.
    for (int k = 0; k < 12; ++k) {
        const ColorRamp& ramp = kColorRamps[k];
        for (int i = 1; i <= 100; ++i) {
            int c = 2 * (i - 1);
            auto channel = [c](int base, int step) { return static_cast<uint8_t>(base + step * c / 2); };
            multiColors_[100 * k + i] = Color4B(channel(ramp.redBase, ramp.redStep),
                                                channel(ramp.greenBase, ramp.greenStep),
                                                channel(ramp.blueBase, ramp.blueStep), 255);
        }
    }
}

// Keeps the earliest kHistorySize colours in order. Once full, new ones are dropped rather than
// written past the end of the array.
void SpriteFloodFill::recordColor(const Color4B& color) {
    if (colorHistoryCount_ >= kHistorySize) {
        logOnce("SpriteFloodFill:history", "SpriteFloodFill: the colour history is full (%d); later colours are not kept",
                kHistorySize);
        return;
    }
    colorHistory_[colorHistoryCount_++] = color;
}

// Draws the node into the target and returns the result as a new texture that the CPU can read and
// write, or null when no image comes back. render() has to run before newImage, so that the
// drawing has been carried out when the pixels are read.
RefPtr<MutableTexture> SpriteFloodFill::renderAndReadBack(RenderTexture* target, Node* node, bool clear) {
    Renderer& renderer = Renderer::instance();
    const Size& size = node->getContentSize();
    // Centres the target on the node, which holds for a node anchored at its lower left corner, as
    // the callers here set it: one at (0, 0) of 600 x 400 puts the target at (300, 200).
    target->setPosition(node->getPosition() + Vec2(size.width / 2, size.height / 2));
    if (clear)
        target->beginWithClear(0, 0, 0, 0);
    else
        target->begin();
    node->visit(renderer, AffineTransform::identity(), 0);
    target->end();
    renderer.render();
    RefPtr<Image> image(target->newImage(true));
    if (!image) return {};
    image->release();  // the handle holds the only reference
    return textureOver(image.get());
}

// Leaves the painter with no picture: the null canvas_ is what the other methods test for. The raw
// node pointers become null along with the removal, so none is left pointing at a removed child.
void SpriteFloodFill::dropPicture() {
    overlaySprite_ = nullptr;  // a child of the picture, it goes with it
    replaceChild(pictureSprite_);
    replaceChild(patternSprite_);
    replaceChild(canvasSprite_);
    replaceChild(pictureTarget_);
    replaceChild(patternTarget_);
    canvas_.reset();
    paintMap_.clear();
    pictureMap_.clear();
    patternMap_.clear();
}

// Builds the canvas and the maps from the picture file, while the template gives only the size.
// The old picture is dropped before the size is checked for emptiness, so an empty template or a
// failed read-back leaves no picture at all rather than the previous one.
void SpriteFloodFill::makePicture(Sprite* templ, const std::string& file, bool blackAndWhite) {
    if (!templ) {
        log("SpriteFloodFill: no template for the picture \"%s\"", file.c_str());
        return;
    }
    // Lets ensurePatternTarget make a new target, since dropPicture removes the old one and the
    // next picture may have another size.
    patternTargetMade_ = 0;
    canvasSize_ = kCanvasSize;
    int w = static_cast<int>(templ->getContentSize().width);
    int h = static_cast<int>(templ->getContentSize().height);
    // Clipping keeps the pixel loops below, which index the maps directly, inside their fixed
    // size.
    if (w > kMaxPictureWidth || h > kMaxPictureHeight) {
        log("SpriteFloodFill: the picture \"%s\" of %d x %d is larger than %d x %d; clipped", file.c_str(), w, h,
            kMaxPictureWidth, kMaxPictureHeight);
        w = std::min(w, kMaxPictureWidth);
        h = std::min(h, kMaxPictureHeight);
    }
    dropPicture();
    pictureWidth_ = std::max(w, 0);
    pictureHeight_ = std::max(h, 0);
    if (w <= 0 || h <= 0) {
        log("SpriteFloodFill: the picture \"%s\" has no pixels", file.c_str());
        pictureWidth_ = pictureHeight_ = 0;
        return;
    }
    initStack(rangeStack_, static_cast<size_t>(w) * h);

    templ->setPosition(0, 0);
    templ->setAnchorPoint(Vec2(0, 0));
    templ->setFlippedY(true);

    pictureSprite_ = Sprite::create(file);
    pictureSprite_->setPosition(0, 0);
    pictureSprite_->setAnchorPoint(Vec2(0, 0));
    addChild(pictureSprite_);
    pictureSprite_->setFlippedY(true);

    pictureTarget_ = RenderTexture::create(w, h);
    addChild(pictureTarget_);
    canvas_ = renderAndReadBack(pictureTarget_, pictureSprite_, false);
    if (!canvas_) {
        log("SpriteFloodFill: the picture \"%s\" could not be read back", file.c_str());
        pictureWidth_ = pictureHeight_ = 0;
        return;
    }

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B p = canvas_->pixelAt(at(x, y));
            if (blackAndWhite) {
                // Splits the picture into black outline and white area: (79, 79, 79) becomes
                // black, while (80, 0, 0) already becomes white.
                p = allAtMost(p, 79) ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255);
                canvas_->setPixelAt(at(x, y), p);
            } else {
                // Alpha 0 marks a pixel of a coloured picture as not painted yet;
                // ChangeColorWithColor skips such pixels.
                p.a = 0;
            }
            paintMap_(x, y) = p;
            pictureMap_(x, y) = p;
        }
    }

    // The sprite shows canvas_ itself, so later pixel writes followed by apply() appear without
    // making a new sprite.
    canvasSprite_ = Sprite::createWithTexture(canvas_.get());
    canvasSprite_->setPosition(0, 0);
    canvasSprite_->setAnchorPoint(Vec2(0, 0));
    addChild(canvasSprite_);
    canvasSprite_->setFlippedY(true);

    // Sets the canvas to alpha 0 everywhere, while paintMap_ keeps the colours that the fill
    // compares. Painting then gives single pixels their alpha back.
    Refresh_Texture();

    pictureSprite_->setVisible(false);
    templ->setVisible(false);
    pictureTarget_->setVisible(false);
    if (blackAndWhite) Renderer::instance().render();
    brushColor_ = kFirstBrushColor;
}

// The name serves as the picture file here, and the result is reduced to black and white.
void SpriteFloodFill::createTexture(Sprite* templ, const std::string& name) { makePicture(templ, name, true); }

// Keeps the file's own colours; name has no effect.
void SpriteFloodFill::createTexture1(Sprite* templ, const std::string& file, const std::string& name) {
    (void)name;
    makePicture(templ, file, false);
}

// Makes the target at most once for each picture. The flag is set before the attempt, so a failed
// creation is not repeated, and callers have to test patternTarget_ for null.
void SpriteFloodFill::ensurePatternTarget() {
    if (patternTargetMade_ != 0) return;
    patternTargetMade_ = 1;
    patternTarget_ = RenderTexture::create(pictureWidth_, pictureHeight_);
    if (patternTarget_) addChild(patternTarget_);
}

// Swaps the drawing under the existing canvas, whose size stays that of the picture made before.
// The colour goes into the history even when there is no picture.
void SpriteFloodFill::Change_Picture(const std::string& picture, const std::string& overlay, const Color4B& color) {
    recordColor(color);
    if (!canvas_) {
        log("SpriteFloodFill: no picture to change to \"%s\"", picture.c_str());
        return;
    }
    // The earlier picture (hidden) goes with its overlay.
    overlaySprite_ = nullptr;
    replaceChild(pictureSprite_, Sprite::create(picture));
    pictureSprite_->setPosition(0, 0);
    pictureSprite_->setAnchorPoint(Vec2(0, 0));
    addChild(pictureSprite_);
    pictureSprite_->setFlippedY(true);
    const Size& size = pictureSprite_->getContentSize();
    overlaySprite_ = Sprite::create(overlay);
    overlaySprite_->setPosition(size.width / 2, size.height / 2);
    // As a child of the picture, the overlay is drawn into the target together with it and so ends
    // up in the pixels read back.
    pictureSprite_->addChild(overlaySprite_);
    overlaySprite_->setFlippedY(true);

    ensurePatternTarget();
    if (!patternTarget_) return;
    patternTarget_->setVisible(true);
    // Not cleared: the new picture lies over whatever the target holds.
    RefPtr<MutableTexture> drawn = renderAndReadBack(patternTarget_, pictureSprite_, false);
    if (drawn) {
        // The smaller of the two sizes keeps the loop inside both the drawn texture and the
        // canvas.
        int w = std::min(drawn->getPixelsWide(), pictureWidth_), h = std::min(drawn->getPixelsHigh(), pictureHeight_);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The limit is higher than in makePicture: (99, 99, 99) becomes black and (100, 0,
                // 0) white. Both results are opaque, so here the canvas shows the white area too.
                Color4B p = allAtMost(drawn->pixelAt(at(x, y)), 99) ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255);
                paintMap_(x, y) = p;
                canvas_->setPixelAt(at(x, y), p);
                // Updated as well, so that clearTexture goes back to this picture and not to the
                // earlier one.
                pictureMap_(x, y) = p;
            }
        }
    }
    canvas_->apply();
    patternTarget_->setVisible(false);
    pictureSprite_->setVisible(false);
    overlaySprite_->setVisible(false);
}

// Loads a pattern into patternMap_, where later fills and strokes look up their alpha, and
// refreshes the alpha of paint already on the canvas.
void SpriteFloodFill::Change_Texture(const std::string& file) {
    recordColor(brushColor_);
    if (!canvas_) {
        log("SpriteFloodFill: no picture to lay the pattern \"%s\" on", file.c_str());
        return;
    }
    ensurePatternTarget();
    replaceChild(patternSprite_, Sprite::create(file));
    patternSprite_->setPosition(0, 0);
    patternSprite_->setAnchorPoint(Vec2(0, 0));
    addChild(patternSprite_);
    patternSprite_->setFlippedY(true);

    if (patternTarget_) {
        patternTarget_->setVisible(true);
        // Cleared first, because Change_Picture draws into the same target and its pixels would
        // otherwise show through a transparent pattern.
        RefPtr<MutableTexture> pattern = renderAndReadBack(patternTarget_, patternSprite_, true);
        for (int y = 0; pattern && y < pictureHeight_; ++y) {
            for (int x = 0; x < pictureWidth_; ++x) {
                // The pattern is kept without its red, so the paint stays opaque.
                Color4B p = pattern->pixelAt(at(x, y));
                p.r = 0;
                patternMap_(x, y) = p;
                Color4B c = canvas_->pixelAt(at(x, y));
                // Touches only canvas pixels that are already visible and are not outline, which
                // means above 15 in some channel of paintMap_. With red just stored as 0,
                // paintAlpha gives them 255.
                if (c.a != 0 && !allAtMost(paintMap_(x, y), 15)) {
                    c.a = paintAlpha(x, y);
                    canvas_->setPixelAt(at(x, y), c);
                }
            }
        }
        patternTarget_->setVisible(false);
    }
    canvas_->apply();
    patternSprite_->setVisible(false);
    brushSprite_->setPosition(OUT_SCREEN);
}

// Copies the colours of paintMap_ to the canvas with alpha 0; paintMap_ itself keeps its alpha.
void SpriteFloodFill::Refresh_Texture() {
    if (!canvas_) return;
    for (int y = 0; y < pictureHeight_; ++y)
        for (int x = 0; x < pictureWidth_; ++x) {
            Color4B p = paintMap_(x, y);
            canvas_->setPixelAt(at(x, y), Color4B(p.r, p.g, p.b, 0));
        }
    canvas_->apply();
}

// Takes back all painting. Both copies are restored, because a fill started afterwards would
// otherwise still compare against the old paint.
void SpriteFloodFill::clearTexture() {
    if (!canvas_) return;
    for (int y = 0; y < pictureHeight_; ++y)
        for (int x = 0; x < pictureWidth_; ++x) {
            canvas_->setPixelAt(at(x, y), pictureMap_(x, y));
            paintMap_(x, y) = pictureMap_(x, y);
        }
    canvas_->setDirty(true);
    canvas_->apply();
}

// Recolours every matching pixel wherever it lies, connected or not. The alpha of from is ignored,
// and to is stored with its own alpha instead of one taken from the pattern.
void SpriteFloodFill::ChangeColorWithColor(const Color4B& from, const Color4B& to) {
    if (!canvas_) return;
    for (int y = 0; y < pictureHeight_; ++y)
        for (int x = 0; x < pictureWidth_; ++x) {
            const Color4B& p = paintMap_(x, y);
            if (sameColour(p, from) && p.a != 0) {
                paintMap_(x, y) = to;
                canvas_->setPixelAt(at(x, y), to);
            }
        }
    canvas_->apply();
}

// --- fill ---------------------------------------------------------------------------

uint8_t SpriteFloodFill::paintAlpha(int x, int y) const { return static_cast<uint8_t>(255 - patternMap_.get(x, y).r); }

// The fill's pixels are inside the maps (linearFillFromX and fillPlace start
// inside, runs stop at the fill's extent), so its loops index them directly.
void SpriteFloodFill::paintPixel(int x, int y, const Color4B& color) {
    // Alpha is 255 less the pattern's red. Change_Texture stores that red as 0, which gives 255.
    Color4B c(color.r, color.g, color.b, static_cast<uint8_t>(255 - patternMap_(x, y).r));
    if (canvas_) canvas_->setPixelAt(x, y, c);
    paintMap_(x, y) = c;
    visited_(x, y) = 1;
}

// The fill spans the layer's content size, never beyond the maps.
int SpriteFloodFill::fillWidth() const {
    return std::clamp(static_cast<int>(getContentSize().width), 0, PixelMap<uint8_t>::kWidth);
}
int SpriteFloodFill::fillHeight() const {
    return std::clamp(static_cast<int>(getContentSize().height), 0, PixelMap<uint8_t>::kHeight);
}

// Takes a point in the parent's coordinates and starts at most one fill at a time. After a tap,
// the next update spreads the whole fill and the one after it finds the stack empty and clears
// fillBusy_; taps in between are ignored.
void SpriteFloodFill::fillFromPoint(const Vec2& point, const Color4B& color) {
    if (fillBusy_) return;
    Vec2 world = getParent() ? getParent()->convertToWorldSpace(point) : point;
    Vec2 local = convertToNodeSpace(world);
    float fx = local.x, fy = local.y;
    // Stored before the bounds test, so a tap beside the picture still changes the brush colour.
    // update also reads it to carry on the fill, so it has to equal the colour of the first run.
    brushColor_ = color;
    // Written as a negated condition so that a NaN coordinate is turned away too.
    if (!(fx >= 0 && fx <= pictureWidth_ && fy >= 0 && fy <= pictureHeight_)) return;
    int x = static_cast<int>(fx), y = static_cast<int>(fy);
    if (allAtMost(paintMap_.get(x, y), 0)) return;
    if (checkStack(rangeStack_)) floodFillTexture(local, color);
    fillBusy_ = true;
}

void SpriteFloodFill::floodFillTexture(const Vec2& point, const Color4B& color) {
    int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    // The seed has to be read before the first run is painted, because that run overwrites this
    // pixel.
    seedColor_ = paintMap_.get(x, y);
    // Near-black counts as outline: a seed of (9, 9, 9) is refused, while (10, 0, 0) is filled.
    if (allAtMost(seedColor_, 9)) return;
    prepareFill();
    linearFillFromX(x, y, color);
}

void SpriteFloodFill::prepareFill() {
    resetStack(rangeStack_);
    // The marks are needed besides the colour test: when the new colour equals the seed colour,
    // painted pixels still match, and without the marks the fill would never end.
    visited_.clear();
}

// Paints one horizontal run and queues it. The pixel at (x, y) is not compared here, so callers
// check first that it matches the seed and is unvisited.
void SpriteFloodFill::linearFillFromX(int x, int y, const Color4B& color) {
    if (!PixelMap<uint8_t>::contains(x, y)) return;
    // The run reaches left and right while pixels match and are not yet
    // painted by this fill; all of it, (x, y) included, takes the colour.
    const Color4B seed = seedColor_;
    Color4B* paint = &paintMap_(0, y);
    uint8_t* seen = &visited_(0, y);
    // If columns 3 to 7 of the row match and x is 5, left stops at 3, right at 7, and the range
    // {3, 7, y} is pushed.
    int left = x;
    while (left - 1 >= 0 && !seen[left - 1] && sameColour(paint[left - 1], seed)) --left;
    int width = fillWidth();
    int right = x;
    while (right + 1 < width && !seen[right + 1] && sameColour(paint[right + 1], seed)) ++right;
    const Color4B* pattern = &patternMap_(0, y);
    for (int cx = left; cx <= right; ++cx) {
        paint[cx] = Color4B(color.r, color.g, color.b, static_cast<uint8_t>(255 - pattern[cx].r));
        seen[cx] = 1;
    }
    // The canvas takes the painted run as the paint has it.
    if (canvas_) canvas_->setPixelsInRow(left, y, paint + left, right - left + 1);
    // The queued run tells update which columns to look at in the two neighbouring rows.
    pushRange(rangeStack_, FillRange{left, right, y});
}

// Spreads the waiting fill to its end within one frame and uploads the canvas once. A frame that
// starts with an empty stack only reopens the painter for the next fill.
void SpriteFloodFill::update(double) {
    if (checkStack(rangeStack_)) {
        fillBusy_ = false;
        return;
    }
    int height = fillHeight();
    while (!checkStack(rangeStack_)) {
        FillRange r = popRange(rangeStack_);
        if (r.startX > r.endX) continue;
        // Each column of the run looks at the row before it (y - 1), then the
        // row after it (y + 1), where they exist.
        const bool hasPrev = r.y >= 1, hasNext = r.y < height - 1;
        const Color4B* paintPrev = hasPrev ? &paintMap_(0, r.y - 1) : nullptr;
        const uint8_t* seenPrev = hasPrev ? &visited_(0, r.y - 1) : nullptr;
        const Color4B* paintNext = hasNext ? &paintMap_(0, r.y + 1) : nullptr;
        const uint8_t* seenNext = hasNext ? &visited_(0, r.y + 1) : nullptr;
        // linearFillFromX marks pixels in the rows these pointers read, so the tests see the new
        // state. With a run of 3 to 7 under a fully matching row, x = 3 paints that whole row's
        // run and x = 4 to 7 are skipped as seen.
        for (int x = r.startX; x <= r.endX; ++x) {
            if (hasPrev && !seenPrev[x] && sameColour(paintPrev[x], seedColor_))
                linearFillFromX(x, r.y - 1, brushColor_);
            if (hasNext && !seenNext[x] && sameColour(paintNext[x], seedColor_))
                linearFillFromX(x, r.y + 1, brushColor_);
        }
    }
    if (canvas_) {
        canvas_->setDirty(true);
        canvas_->apply();
    }
}

// Paints a single pixel and queues it as a one-pixel range for update to extend. Only when the
// colour equals the seed colour does it go on to the eight neighbours, kept within the picture.
void SpriteFloodFill::fillPlace(int x, int y, const Color4B& color) {
    if (!PixelMap<uint8_t>::contains(x, y)) return;
    paintPixel(x, y, color);
    pushRange(rangeStack_, FillRange{x, x, y});
    if (!sameColour(color, seedColor_)) return;
    static constexpr int kNeighbours[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : kNeighbours) {
        int nx = x + d[0], ny = y + d[1];
        if (nx < 0 || ny < 0 || nx >= pictureWidth_ || ny >= pictureHeight_) continue;
        fillPlace1(nx, ny, color);
    }
}

// Handles one neighbour for fillPlace and does not recurse; further spreading is left to the
// ranges on the stack.
void SpriteFloodFill::fillPlace1(int x, int y, const Color4B& color) {
    if (!sameColour(color, seedColor_) || !PixelMap<uint8_t>::contains(x, y)) return;
    paintPixel(x, y, color);
    pushRange(rangeStack_, FillRange{x, x, y});
}

// Compares a with the seed of the latest fill; b plays no part.
bool SpriteFloodFill::checkPixel(const Color4B& a, const Color4B& b) const {
    (void)b;
    return sameColour(a, seedColor_);
}

// --- brush ----------------------------------------------------------------------------

void SpriteFloodFill::setBrushSize(float scaleX, float scaleY) {
    brushSprite_->setScale(scaleX, scaleY);
    Get_BrushData();
}

// Draws the scaled brush off screen and records, for each pixel column, the first lit row and the
// number of lit rows. stamp uses these lists instead of reading the texture for each dab.
void SpriteFloodFill::Get_BrushData() {
    Rect box = brushSprite_->getBoundingBox();
    float w = box.size.width, h = box.size.height;
    brushColumns_ = 0;
    brushRunStart_.clear();
    brushRunCount_.clear();
    replaceChild(brushTarget_, RenderTexture::create(static_cast<int>(w), static_cast<int>(h)));
    if (!brushTarget_) {
        log("SpriteFloodFill: a brush of %g x %g has no pixels", static_cast<double>(w), static_cast<double>(h));
        return;
    }
    brushTarget_->setPosition(w / 2, h / 2);
    addChild(brushTarget_);

    Renderer& renderer = Renderer::instance();
    // The previous call left the brush hidden, so it is shown just for this drawing.
    brushSprite_->setVisible(true);
    brushTarget_->begin();
    // Drawn with its box at the target's origin, wherever the brush is parked.
    AffineTransform toOrigin = AffineTransform::identity();
    toOrigin.tx = -box.origin.x;
    toOrigin.ty = -box.origin.y;
    brushSprite_->visit(renderer, toOrigin, 0);
    brushTarget_->end();
    renderer.render();
    brushSprite_->setVisible(false);

    RefPtr<Image> image(brushTarget_->newImage(true));
    if (image) image->release();
    brushTexture_ = textureOver(image.get(), Size(w, h));

    // Kept in growable columns: a brush may be any width.
    for (int c = 0; c < w; ++c) {
        int64_t first = -1, count = 0;
        for (int r = 0; r < h; ++r) {
            Color4B p = brushTexture_ ? brushTexture_->pixelAt(at(c, r)) : Color4B();
            // A pixel is part of the brush when any channel reaches 26. Lit rows 2, 3 and 4 give
            // start 2 and count 3; the pair describes one unbroken run, so a brush shape should
            // have no vertical gaps.
            if (p.r >= 26 || p.g >= 26 || p.b >= 26) {
                ++count;
                if (first < 0) first = r;
            }
        }
        // Empty columns are stored too, with start -1, so that the list index stays equal to the
        // column's offset from the brush's left edge.
        brushRunStart_.push_back(first);
        brushRunCount_.push_back(count);
    }
    brushColumns_ = static_cast<int64_t>(brushRunStart_.size());
    brushTarget_->setVisible(false);
}

// Paints nothing yet; returning true claims the touch, so that its moves and its end are delivered
// here.
bool SpriteFloodFill::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void SpriteFloodFill::paintBrushPixel(int x, int y) {
    // A brush with alpha 0 keeps it and so paints transparently; any other brush takes its alpha
    // from the pattern at each pixel.
    if (brushColor_.a != 0) brushColor_.a = paintAlpha(x, y);
    paintMap_.set(x, y, brushColor_);
    canvas_->setPixelAt(at(x, y), brushColor_);
}

// Lays the brush shape centred on the point. A 20 x 10 brush at (100, 60) has its origin at (90,
// 55), so column 3 paints at X = 93. Pixels that already have the brush colour are skipped.
void SpriteFloodFill::stamp(const Vec2& centre, StampRule rule) {
    Rect box = brushSprite_->getBoundingBox();
    stampOrigin_ = Vec2(static_cast<float>(static_cast<double>(centre.x) - static_cast<double>(box.size.width) / 2),
                        static_cast<float>(static_cast<double>(centre.y) - static_cast<double>(box.size.height) / 2));
    bool metOutline = false;
    for (int64_t c = 0; c < brushColumns_; ++c) {
        int64_t first = brushRunStart_[static_cast<size_t>(c)];
        if (first < 0) continue;
        int64_t last = first + brushRunCount_[static_cast<size_t>(c)];
        int X = static_cast<int>(static_cast<double>(stampOrigin_.x) + static_cast<double>(c));
        for (int64_t r = first; r < last; ++r) {
            int Y = static_cast<int>(static_cast<double>(stampOrigin_.y) + static_cast<double>(r));
            // While moving, the picture's bounds and paintMap_ decide what is painted; on release
            // the canvas pixel decides. Both leave outline alone, meaning pixels with no channel
            // above 15.
            if (rule == StampRule::MOVE) {
                if (X < 0 || X > pictureWidth_ || Y < 0 || Y > pictureHeight_) continue;
                const Color4B& p = paintMap_(X, Y);
                if (allAtMost(p, 15)) {
                    metOutline = true;
                    continue;
                }
                if (sameColour(p, brushColor_)) continue;
            } else {
                Color4B onCanvas = canvas_->pixelAt(at(X, Y));
                if (onCanvas.r < 16 && onCanvas.g < 16 && onCanvas.b < 16) continue;
                if (sameColour(paintMap_.get(X, Y), brushColor_)) continue;
            }
            paintBrushPixel(X, Y);
        }
    }
    // Once a stamp, however many outline pixels it meets.
    if (metOutline) log("RGB_MAIN");
}

// Fills the gap between two touch positions with stamps along the line, then uploads the canvas
// once for all of them.
void SpriteFloodFill::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    previousPoint_ = convertToNodeSpace(touch->getPreviousLocation());
    if (!drawingEnabled_ || !canvas_) return;
    currentPoint_ = touchPoint_;
    double dx = static_cast<double>(currentPoint_.x) - previousPoint_.x;
    double dy = static_cast<double>(currentPoint_.y) - previousPoint_.y;
    double d = std::sqrt(dx * dx + dy * dy);
    // Shorter moves lay no stamp, which also keeps the divisions by d below away from zero.
    if (d > 1) {
        Renderer& renderer = Renderer::instance();
        int steps = static_cast<int>(d);
        // Stamps lie 4 units apart: a move of 10.7 gives 10 steps and stamps at 0, 4 and 8. The
        // end point itself is left to the next move or to the release.
        for (int s = 0; s < steps; s += 4) {
            // As s goes up in fours, it is divisible by 10 only at 0, 20, 40 and so on, so the
            // index advances once every 20 units of a move. Past 1189 it starts again at 1.
            if (s % 10 == 0) colorIndex_ = colorIndex_ > 1189 ? 1 : colorIndex_ + 1;
            Vec2 c(static_cast<float>(previousPoint_.x + dx * s / d), static_cast<float>(previousPoint_.y + dy * s / d));
            stamp(c, StampRule::MOVE);
            renderer.render();
        }
        previousPoint_ = currentPoint_;
    }
    canvas_->apply();
}

// Stamps at the lifting point, so a tap without movement also leaves a mark.
void SpriteFloodFill::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    if (!drawingEnabled_ || !canvas_) return;
    stamp(touchPoint_, StampRule::RELEASE);
    canvas_->apply();
    colorIndex_ += 3;
}

// --- stencil ----------------------------------------------------------------------------

void SpriteFloodFill::ReadStencilData(const std::string& file, float scale, const Vec2& position) {
    (void)position;
    // Replaces the old stencil, then draws the new one off screen, centred in the window, and
    // copies its pixels into stencilMap_. The position argument does not affect this;
    // setStencilPoint supplies the offset separately.
    if (Node* old = getChildByTag(kStencilTag)) removeChild(old, true);
    stencilSprite_ = nullptr;
    Size win = Director::getInstance()->getWinSize();
    Vec2 centre(win.width / 2, win.height / 2);

    stencilSprite_ = Sprite::create(file);
    stencilSprite_->setScale(scale);
    stencilSprite_->setPosition(centre);
    stencilSprite_->setTag(kStencilTag);
    stencilSprite_->setFlippedY(true);
    addChild(stencilSprite_);
    replaceChild(stencilTarget_, RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height)));
    if (stencilTarget_) {
        stencilTarget_->setPosition(centre);
        addChild(stencilTarget_);
        stencilSprite_->setVisible(true);
        stencilTarget_->setVisible(true);
        Renderer& renderer = Renderer::instance();
        stencilTarget_->begin();
        stencilSprite_->visit(renderer, AffineTransform::identity(), 0);
        stencilTarget_->end();
        renderer.render();
        RefPtr<Image> image(stencilTarget_->newImage(true));
        if (image) image->release();
        // The rows are the read-back's; the readable area is the canvas's
        // (none before a picture is made).
        stencilTexture_ = textureOver(image.get(), canvasSize_);
        Rect box = stencilSprite_->getBoundingBox();
        // Only the stencil's bounding box is copied, using window coordinates as map indices.
        for (int x = static_cast<int>(box.getMinX()); x < box.getMaxX(); ++x)
            for (int y = static_cast<int>(box.getMinY()); y < box.getMaxY(); ++y)
                stencilMap_.set(x, y, stencilTexture_ ? stencilTexture_->pixelAt(at(x, y)) : Color4B());
        stencilTarget_->setVisible(false);
    }
    stencilSprite_->setVisible(false);

    TouchOff();
    // Removing a pending timer first means that a second stencil loaded in quick succession starts
    // the wait anew, with touches staying off until it ends.
    unschedule("SpriteFloodFill:TouchOn");
    scheduleOnce([this](double) { TouchOn(); }, tapDelay_, "SpriteFloodFill:TouchOn");
}

void SpriteFloodFill::setStencilPoint(const Vec2& point, const Rect& rect) {
    stencilPoint_ = point;
    // Insets the rectangle by 5 at the left, right and bottom, while the top stays: (100, 200,
    // 300, 400) becomes (105, 205, 290, 395), whose top edge is still at 600.
    stencilRect_ = Rect(rect.origin.x + 5, rect.origin.y + 5, rect.size.width - 10, rect.size.height - 5);
    if (point.x != 384) stencilOffsetX_ = static_cast<int32_t>(point.x - 384);
    if (point.y != 512) stencilOffsetY_ = static_cast<int32_t>(point.y - 512);
}

// Tells whether (x, y) lies on a fully zero stencil pixel below the top margin. It also sets
// insideStencil_ once a point falls in the rectangle, and checkStencilCondition relies on that
// flag.
bool SpriteFloodFill::isDrawInsideStencil(int x, int y) {
    int sx = 0, sy = 0;
    if (stencilRect_.containsPoint(at(x, y))) {
        sx = stencilOffsetX_;
        sy = stencilOffsetY_;
        insideStencil_ = 1;
    }
    // Subtracting the offset leads back to where the stencil was read: with an offset of 16, x =
    // 400 looks up column 384.
    if (anyByte(stencilMap_.get(x - sx, y - sy))) return false;
    if (insideStencil_ == 0) return false;
    // Keeps a 30 unit margin below the top edge: for a rectangle starting at y = 205 with height
    // 395, y has to be under 570.
    return y < stencilRect_.origin.y + stencilRect_.size.height - 30;
}

// Looks up the map without any offset and changes nothing; its answer depends on an earlier
// isDrawInsideStencil call having set the flag.
bool SpriteFloodFill::checkStencilCondition(int x, int y) const {
    if (anyByte(stencilMap_.get(x, y))) return false;
    return insideStencil_ != 0;
}
