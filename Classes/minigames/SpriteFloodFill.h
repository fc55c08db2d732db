#pragma once
// A layer for colouring line-art pictures. A picture becomes a canvas (a
// mutable texture shown by a sprite at the layer's origin) and per-pixel maps
// of its colours, and the child colours it three ways: a brush under the
// finger, a fill of the region of one colour around a point, and recolouring
// every pixel of one colour. It also lays a pattern over the paint, restores
// the clean picture and reads a stencil picture to test points against.
//
// Coordinates are pixels of the picture: x right, y up, (0, 0) at the
// picture's bottom-left corner, which sits at the layer's origin. Brush
// strokes never paint outline pixels (red, green and blue all at most 15) and
// fills never start on a pixel whose red, green and blue are all at most 9.
// Pictures are read back from render textures as straight colour, so these
// thresholds judge a soft edge by its colour, not by its coverage.
//
// Pictures are at most 1249 x 769 pixels (the maps hold one column and one
// row more, which strokes reach): a larger picture is clipped to its
// bottom-left 1249 x 769 pixels, with a log line. A new picture replaces the
// canvas, its sprite and its render targets, and starts the maps from empty.
//
// No scene of the game opens the layer: scene() makes a scene holding it.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "FillRangeStack.h"
#include "PixelMap.h"
#include "frame/GameLayer.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {
class MutableTexture;
class RenderTexture;
} // namespace platform

class SpriteFloodFill : public GameLayer {
public:
    static constexpr int kMaxPictureWidth = PixelMap<uint8_t>::kWidth - 1;    // 1249
    static constexpr int kMaxPictureHeight = PixelMap<uint8_t>::kHeight - 1;  // 769
    static constexpr int kHistorySize = 1000;
    static constexpr int kColorCount = 1250;
    static constexpr int kStencilTag = 3333;

    static platform::Scene* scene();
    // Finishes a pending fill: drains the runs and uploads the canvas; the
    // update after that ends the fill's busy time.
    void update(double dt) override;

    // --- pictures and canvas ------------------------------------------------------
    // A black-and-white picture from the image file `name` (dark pixels, all
    // channels at most 79, become black); the template's content size is the
    // picture's size.
    void createTexture(platform::Sprite* templ, const std::string& name);
    // A colour picture from the image file `file`; `name` is not used.
    void createTexture1(platform::Sprite* templ, const std::string& file, const std::string& name);
    // The picture file with the overlay file drawn over its centre, as black
    // and white (channels at most 99 become black); records color.
    void Change_Picture(const std::string& picture, const std::string& overlay, const platform::Color4B& color);
    // Lays the pattern file over the painted pixels; records the brush colour.
    void Change_Texture(const std::string& file);
    // The canvas rewritten from the paint with alpha 0.
    void Refresh_Texture();
    // The clean picture as it was last made.
    void clearTexture();
    // Every painted pixel of colour `from` (red, green, blue) becomes `to`.
    void ChangeColorWithColor(const platform::Color4B& from, const platform::Color4B& to);
    void change_color(const platform::Color4B& color) { brushColor_ = color; }
    void setMultiColor();
    void TouchOn() { setTouchOn(); }
    void TouchOff() { setTouchOff(); }
    void resetSfxFlag() { sfxFlag_ = 0; }

    // --- fill ---------------------------------------------------------------------
    // Starts a fill at a point in the parent's coordinates; ignored while a
    // fill is busy (until the second update after it started).
    void fillFromPoint(const platform::Vec2& point, const platform::Color4B& color);
    // Takes the seed at a point in layer coordinates and paints its run.
    void floodFillTexture(const platform::Vec2& point, const platform::Color4B& color);
    // Paints the run of matching pixels through (x, y) and pushes it.
    void linearFillFromX(int x, int y, const platform::Color4B& color);
    void prepareFill();
    // A fill by pixels rather than runs (nothing in the layer uses it): the
    // pixel and, when the colour is the seed's, its eight neighbours, each
    // pushed as a run of one pixel.
    void fillPlace(int x, int y, const platform::Color4B& color);
    void fillPlace1(int x, int y, const platform::Color4B& color);
    // a's red, green and blue are the seed's (b plays no part).
    bool checkPixel(const platform::Color4B& a, const platform::Color4B& b) const;

    // --- brush and stencil ----------------------------------------------------------
    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;
    void setEnabledDrawing(bool flag) { drawingEnabled_ = flag; }
    // The brush image scaled by the two factors (set, not multiplied), rasterised again.
    void setBrushSize(float scaleX, float scaleY);
    // Reduces the brush to a run of inked rows per pixel column.
    void Get_BrushData();
    // Reads a stencil picture drawn at the window's centre; `position` plays
    // no part. The touch listener is off for the tap delay afterwards.
    void ReadStencilData(const std::string& file, float scale, const platform::Vec2& position);
    void setStencilPoint(const platform::Vec2& point, const platform::Rect& rect);
    bool isDrawInsideStencil(int x, int y);
    bool checkStencilCondition(int x, int y) const;
    void isStencilEnabled(bool flag) { stencilEnabled_ = flag; }
    void setTapDelay(float seconds) { tapDelay_ = seconds; }

    // --- what the layer holds (tests) --------------------------------------------------
    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    const platform::Size& canvasSize() const { return canvasSize_; }
    platform::MutableTexture* canvas() const { return canvas_.get(); }
    platform::Sprite* canvasSprite() const { return canvasSprite_; }
    platform::Sprite* brushSprite() const { return brushSprite_; }
    platform::Color4B paintAt(int x, int y) const { return paintMap_.get(x, y); }
    platform::Color4B pictureAt(int x, int y) const { return pictureMap_.get(x, y); }
    platform::Color4B patternAt(int x, int y) const { return patternMap_.get(x, y); }
    platform::Color4B stencilAt(int x, int y) const { return stencilMap_.get(x, y); }
    const platform::Color4B& brushColor() const { return brushColor_; }
    int colorHistoryCount() const { return colorHistoryCount_; }
    platform::Color4B colorHistory(int i) const {
        return i >= 0 && i < kHistorySize ? colorHistory_[i] : platform::Color4B();
    }
    platform::Color4B multiColor(int i) const { return i >= 0 && i < kColorCount ? multiColors_[i] : platform::Color4B(); }
    int colorIndex() const { return colorIndex_; }
    bool isDrawingEnabled() const { return drawingEnabled_; }
    bool isFillBusy() const { return fillBusy_; }
    const FillRangeStack& rangeStack() const { return rangeStack_; }
    int64_t brushColumns() const { return brushColumns_; }
    int64_t brushRunStart(int64_t c) const { return c >= 0 && c < brushColumns_ ? brushRunStart_[c] : -1; }
    int64_t brushRunCount(int64_t c) const { return c >= 0 && c < brushColumns_ ? brushRunCount_[c] : 0; }
    const platform::Vec2& touchPoint() const { return touchPoint_; }
    const platform::Rect& stencilRect() const { return stencilRect_; }
    int stencilOffsetX() const { return stencilOffsetX_; }
    int stencilOffsetY() const { return stencilOffsetY_; }
    bool isInsideStencil() const { return insideStencil_ != 0; }
    float tapDelay() const { return tapDelay_; }
    platform::EventListenerTouchOneByOne* touchListener() const { return touchListener_; }

protected:
    bool setUpScene() override;

private:
    // Stamp rules: a move paints the picture's pixels and the column and row
    // beyond them unless they are outlines (read from the paint); a release
    // paints the canvas's pixels unless they are dark on the canvas.
    enum class StampRule { MOVE, RELEASE };

    void makePicture(platform::Sprite* templ, const std::string& file, bool blackAndWhite);
    void dropPicture();
    void ensurePatternTarget();
    void recordColor(const platform::Color4B& color);
    // Draws node into target (cleared first when asked) and reads the target
    // back as a new RGBA texture, rows flipped so that row y is y pixels above
    // the bottom edge; uploaded. Null when the target gives no picture.
    platform::RefPtr<platform::MutableTexture> renderAndReadBack(platform::RenderTexture* target, platform::Node* node,
                                                                 bool clear);
    // Replaces a child node held by the layer (removed, cleaned up) by another.
    template <typename T>
    void replaceChild(T*& held, std::type_identity_t<T>* next = nullptr);

    uint8_t paintAlpha(int x, int y) const;
    void paintPixel(int x, int y, const platform::Color4B& color);
    int fillWidth() const;
    int fillHeight() const;

    void stamp(const platform::Vec2& centre, StampRule rule);
    void paintBrushPixel(int x, int y);

    // The maps, indexed by column then row.
    PixelMap<platform::Color4B> paintMap_;
    PixelMap<platform::Color4B> pictureMap_;
    PixelMap<platform::Color4B> patternMap_;
    PixelMap<uint8_t> visited_;
    PixelMap<platform::Color4B> stencilMap_;

    int pictureWidth_ = 0, pictureHeight_ = 0;
    platform::Size canvasSize_;
    platform::RefPtr<platform::MutableTexture> canvas_;
    platform::Sprite* canvasSprite_ = nullptr;
    platform::Sprite* pictureSprite_ = nullptr;
    platform::Sprite* overlaySprite_ = nullptr;
    platform::Sprite* patternSprite_ = nullptr;
    platform::RenderTexture* pictureTarget_ = nullptr;
    platform::RenderTexture* patternTarget_ = nullptr;
    int32_t patternTargetMade_ = 0;

    platform::Color4B brushColor_;
    platform::Color4B colorHistory_[kHistorySize];
    int32_t colorHistoryCount_ = 0;
    platform::Color4B multiColors_[kColorCount];
    int32_t colorIndex_ = 0;
    bool drawingEnabled_ = false;
    bool fillBusy_ = false;
    platform::Color4B seedColor_;
    FillRangeStack rangeStack_;
    uint8_t sfxFlag_ = 0;

    platform::Sprite* brushSprite_ = nullptr;
    platform::RenderTexture* brushTarget_ = nullptr;
    platform::RefPtr<platform::MutableTexture> brushTexture_;
    int64_t brushColumns_ = 0;
    std::vector<int64_t> brushRunStart_;
    std::vector<int64_t> brushRunCount_;

    platform::Vec2 touchPoint_, previousPoint_, currentPoint_, stampOrigin_;

    platform::Sprite* stencilSprite_ = nullptr;
    platform::RenderTexture* stencilTarget_ = nullptr;
    platform::RefPtr<platform::MutableTexture> stencilTexture_;
    platform::Vec2 stencilPoint_;
    platform::Rect stencilRect_;
    int32_t stencilOffsetX_ = 0, stencilOffsetY_ = 0;
    int32_t insideStencil_ = 0;
    bool stencilEnabled_ = false;
    float tapDelay_ = 0;
};
