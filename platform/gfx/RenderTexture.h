#pragma once
// A framebuffer of its own that nodes are drawn into, shown by its sprite.
//
//     rt->beginWithClear(0, 0, 0, 0);      // or begin(): keep what it holds
//     node->visit(Renderer::instance(), AffineTransform::identity(), 0);
//     rt->end();
//     Renderer::instance().render();       // if the pixels are needed now
//
// Drawing between begin and end is queued like all drawing and lands in this
// texture. Design point (x, y) lands on the texture's pixel (x, y) counted
// from its bottom-left corner, unless keep-matrix or a virtual viewport says
// otherwise:
// - keep matrix: the window's projection is kept, so the whole window maps
//   onto the viewport;
// - virtual viewport (rtBegin, fullRect, fullViewport): the viewport is
//   fullViewport's size, placed at (fullRect.origin - rtBegin) scaled by
//   fullViewport / fullRect (the hit test maps the window 1:1 this way).
// The texture keeps its rows bottom-first, as GL does, so its sprite is drawn
// flipped in y to show it upright. The node itself is placed by its centre:
// at the window centre, a window-sized render texture covers the window.
#include <functional>
#include <string>

#include "platform/core/Node.h"
#include "platform/gfx/Texture2D.h"

namespace platform {

class Image;
class Sprite;
struct RenderTarget;

class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;

    // RGBA8888 or RGB888 (any other format is taken as RGBA8888).
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888);
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the texture to the colour (a begin with clear and an end).
    void clear(float r, float g, float b, float a);

    void setKeepMatrix(bool keepMatrix) { keepMatrix_ = keepMatrix; }
    bool isKeepMatrix() const { return keepMatrix_; }
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);

    Sprite* getSprite() const { return sprite_.get(); }

    // The pixels drawn so far (queued drawing is rendered first) as a new
    // image the caller releases: straight RGBA, row 0 at the top when
    // flipImage (the picture as its sprite shows it), else the bottom row first.
    // Straight, not premultiplied: a soft edge reads back as its colour with
    // a low alpha, so colour thresholds (an outline is dark, an inked brush
    // pixel is bright) judge the colour and not how much of the pixel is
    // covered. Renderer::readPixel gives the stored premultiplied value
    // instead, as glReadPixels does; the two agree on every opaque pixel and
    // on whether a pixel holds anything at all (all bytes 0 or not), which is
    // all the pixel hit test and an opaque pick texture ask.
    Image* newImage(bool flipImage = true);

    // Queues writing the picture as a PNG (RGBA, or RGB) named fileName in the
    // writable directory. The file is written, whole and closed, when the
    // queue runs: in the drawing of the frame the save was asked in (or at
    // an earlier render now). The callback runs once, in the next frame, at
    // the start of its drawing: after that frame's input, actions and timers,
    // before any of its nodes draw; the render texture is kept alive until
    // then. So a callback that hands the file on (to the host's album or
    // share dialog) always finds it written. A name with ".." or an absolute
    // path is refused. A failed write is logged and no callback runs.
    bool saveToFile(const std::string& fileName, bool isRGBA = true, SaveCallback callback = nullptr);

    // Draws the sprite (not the children: nothing draws itself into the texture).
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    RenderTarget target() const;

    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    bool keepMatrix_ = false;
    bool hasViewport_ = false;
    Vec2 rtBegin_;
    Rect fullRect_, fullViewport_;
};

} // namespace platform
