#pragma once
// The software renderer: premultiplied RGBA8 framebuffers drawn on the CPU with
// pixman, standing in for OpenGL ES 2.
//
// Frame protocol (the director, once per frame):
//     renderer.beginFrame(clearColour);     // runs last frame's deferred callbacks,
//                                           // queues: bind the window framebuffer, clear it
//     scene->visit(renderer, identity, 0);  // nodes queue their drawing in draw order
//     renderer.endFrame();                  // runs the queue
// Drawing is queued and runs in queue order at endFrame, or at once on
// render() ("render now": the hit test and the painter need pixels before
// their touch handler returns). Queued commands keep their textures alive.
//
// The window framebuffer has the window's design size (1024 x 768 unless told
// otherwise): beginFrame takes the director's getWinSize() when there is a
// director; without one, setWindowSize decides (tests, tools).
//
// Coordinates: design space is y up, origin bottom-left. Pictures (textures,
// images) keep row 0 at the top. A node's `transform` maps its content space
// (origin at the bottom-left of its content rectangle) to design space; the
// renderer maps design space onto the bound framebuffer.
//
// Drawing API for nodes (sprites, labels, particles, skeletons, draw nodes):
//   drawQuad(TexturedQuad)            a texture rectangle on a content-space
//                                     rectangle under an affine transform
//   drawTriangles(TexturedTriangles)  textured (or solid) triangles with a
//                                     colour per triangle: skeleton meshes
//   drawSolidRect                     a filled rectangle (layers, fades)
//   clear                             the bound framebuffer (honours the mask)
//   setColorMask                      which channels later drawing writes
//   addCommand                        a callback run in queue order; it may
//                                     readPixel the bound framebuffer
//   addOffscreenCommand               a callback that only draws into
//                                     pictures of its own (a particle
//                                     system's canvas), never the framebuffer
// Colour arguments are straight (not premultiplied): the colour multiplies
// the picture (tint) and the opacity scales it. Textures keep pixels
// premultiplied; sampling is the texture's (bilinear or nearest). A picture
// never draws into itself (its command is skipped).
//
// The process has one renderer, instance(): render textures draw through it,
// so the director's renderer must be this one.
//
// For screenshots and golden checks: saveFramebufferPNG(path) and
// framebufferHash() read the window framebuffer as the last frame left it;
// presentTo() stretches it onto a screen.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/gfx/BlendFunc.h"

namespace platform {

class Node;
class Texture2D;

// The GL ES 2 names of the texture formats and types that texImage2D takes.
enum class GLTexFormat : uint32_t {
    ALPHA = 0x1906,
    RGB = 0x1907,
    RGBA = 0x1908,
    LUMINANCE = 0x1909,
    LUMINANCE_ALPHA = 0x190A,
};
enum class GLTexType : uint32_t {
    UNSIGNED_BYTE = 0x1401,
    UNSIGNED_SHORT_4_4_4_4 = 0x8033,
    UNSIGNED_SHORT_5_5_5_1 = 0x8034,
    UNSIGNED_SHORT_5_6_5 = 0x8363,
};

struct TexturedQuad {
    Texture2D* texture = nullptr;  // retained until the quad is drawn; null draws nothing
    Rect textureRect;              // in texture pixels, origin at the top-left pixel
    Size size;                     // the quad: (0, 0) to size, in content space
    AffineTransform transform;     // content space to design space
    bool flipX = false, flipY = false;
    Color3B color = Color3B::WHITE;
    uint8_t opacity = 255;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

struct TexturedVertex {
    Vec2 position;  // content space
    Vec2 texCoord;  // 0 to 1 across the texture's pixels, v down from the top row
    Color4B color;  // straight colour; a triangle takes its first vertex's
};

struct TexturedTriangles {
    Texture2D* texture = nullptr;             // null: solid triangles in the vertex colours
    const TexturedVertex* vertices = nullptr; // copied when queued
    size_t vertexCount = 0;
    const uint16_t* indices = nullptr;        // three per triangle; null: vertices in threes
    size_t indexCount = 0;
    AffineTransform transform;                // content space to design space
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

// A framebuffer the renderer draws into and how design space maps onto it.
struct RenderTarget {
    Texture2D* texture = nullptr;
    // Design space to the target's pixel grid (x right, row index down).
    AffineTransform designToPixels;
    // Drawing stays inside this pixel rectangle (and the texture).
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    // Row 0 is the bottom of the picture (render textures, as GL keeps them)
    // rather than the top (the window). readPixel counts rows from the bottom
    // in both cases.
    bool bottomRowFirst = false;
};

class Renderer {
public:
    static Renderer& instance();
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- frame ----------------------------------------------------------------
    void setWindowSize(const Size& designSize);
    const Size& getWindowSize() const { return windowSize_; }
    void beginFrame(const Color4F& clear);
    void endFrame();
    // Runs every queued command now.
    void render();
    // Runs fn at the start of the next frame (beginFrame), after this frame's
    // drawing: a render texture's save completion callback.
    void deferToNextFrame(std::function<void()> fn);
    // Runs the deferred callbacks that are due; beginFrame calls it, a frame
    // loop may call it earlier in its frame.
    void runDeferred();
    // Back to the state of a new renderer: nothing queued, bound or deferred
    // (dropped, not run), every channel written, no window framebuffer yet,
    // the default window size and the counters at 0. Between frames only.
    void reset();

    // --- drawing (queued) -------------------------------------------------------
    void drawQuad(const TexturedQuad& quad);
    void drawTriangles(const TexturedTriangles& triangles);
    void drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                       BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED);
    // Stores the colour as given (as glClear does; not premultiplied).
    void clear(const Color4F& color);
    // GL's colour-write mask: channels switched off keep their values under
    // later drawing and clears, until switched on again.
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    void addCommand(std::function<void()> fn);
    void addOffscreenCommand(std::function<void()> fn);

    // --- render targets (queued; render textures use them) ---------------------
    void pushRenderTarget(const RenderTarget& target);
    void popRenderTarget();
    // A window-sized offscreen picture, cleared to transparent, that drawing
    // goes into until endLayer; then draw it with drawQuad (rows from the top,
    // like the window). Valid until the end of the frame (transitions).
    Texture2D* beginLayer();
    void endLayer();
    // The mapping of the window framebuffer.
    AffineTransform windowDesignToPixels() const;

    // --- clipping by a rectangle (queued) -------------------------------------------
    // Until popClipRect, drawing and clears of the bound framebuffer stay
    // inside this design-space rectangle (its axis-aligned bounds, edges
    // rounded to the nearest pixel of the framebuffer), within any clip
    // already set. No layer is needed: clipping layouts and rectangular
    // stencils draw straight onto the frame. A render target pushed inside
    // keeps its own clip.
    void pushClipRect(const Rect& designRect);
    void popClipRect();
    // Window layers taken this frame (tests see that a clip needs none).
    size_t layersInUse() const { return layersUsed_; }

    // --- texture upload, shaped like GL ES 2's ------------------------------------
    // Binds the texture of that name (Texture2D::getName) as the 2D texture;
    // 0, or a name no live texture has, unbinds.
    void bindTexture2D(unsigned name);
    unsigned boundTexture2D() const { return boundTexture2D_; }
    // Specifies the bound texture's image: width x height pixels of the format
    // and type, rows from the top, copied at once (later changes to the
    // buffer show only after the next call). The pairs taken are GL ES 2's:
    // RGBA with unsigned byte, 4-4-4-4 or 5-5-5-1; RGB with unsigned byte or
    // 5-6-5; ALPHA, LUMINANCE and LUMINANCE_ALPHA with unsigned byte; the
    // internal format must equal the format. The texture keeps its content
    // size (a texture without one takes width x height). Anything else, or no
    // bound texture, is refused with a log line and changes nothing: false.
    bool texImage2D(GLTexFormat internalFormat, int width, int height, GLTexFormat format, GLTexType type,
                    const void* pixels);

    // --- reading ---------------------------------------------------------------
    // One pixel of the bound framebuffer (the window when none is bound), as
    // stored (premultiplied RGBA); x from the left, y from the bottom row, as
    // glReadPixels counts. Outside the framebuffer: transparent black.
    // Whole pictures read back from render textures are straight colour
    // (RenderTexture::newImage says why).
    Color4B readPixel(int x, int y) const;
    // glReadPixels's shape: the width x height pixels from (x, y) of the
    // framebuffer bound now (the one a queued command runs on, or, after
    // render(), the render texture begun and not yet ended: begin, render,
    // read, end), written to `pixels` as 4 bytes each, bottom row first, x
    // from the left. The one pair taken is RGBA with UNSIGNED_BYTE, the pair
    // GL ES 2 always reads; any other, a negative size or no buffer is
    // refused with a log line and writes nothing: false. Pixels outside the
    // framebuffer read as transparent black.
    // The colour is straight, not premultiplied, like the whole read-back of
    // a render texture: a soft edge of a red brush reads (255, 0, 0, 64),
    // its own colour with little alpha, not (64, 0, 0, 64), so a colour
    // picked under the finger is the colour painted there. Opaque pixels,
    // and every pixel of a target without alpha (alpha reads 255), read the
    // same either way; readPixel keeps the stored value.
    bool readPixels(int x, int y, int width, int height, GLTexFormat format, GLTexType type, void* pixels) const;
    // A pixel of the window framebuffer (design point, y up).
    Color4B windowPixel(int x, int y) const;
    // The window framebuffer (rows from the top), e.g. for presenting.
    Texture2D* windowTexture() const { return window_; }
    // Golden checks: a hash of the window's pixels, stable across runs.
    uint64_t framebufferHash() const;
    // The window framebuffer as a PNG; a relative path lands in the writable
    // directory. False (logged) when it cannot be written.
    bool saveFramebufferPNG(const std::string& path) const;
    // The window stretched over an output of width x height (exact fit), as
    // premultiplied 32-bit ARGB words (SDL's ARGB8888); stride in bytes.
    void presentTo(uint32_t* pixels, int width, int height, int stride) const;

    // Commands run since the renderer was made (tests see "render now").
    uint64_t executedCommands() const { return executed_; }
    // Drawing commands skipped since the renderer was made because a later
    // opaque picture over the whole window hid them (see hiddenCommands).
    uint64_t hiddenDrawing() const { return skipped_; }

private:
    struct Command;
    struct Bound;
    void enqueue(Command&& c);
    void enqueueCallback(bool onFramebuffer, std::function<void()> fn);
    // Drawing on the window that a later opaque picture covering the whole
    // window hides is never seen, so render() skips it (its pictures are not
    // even decoded): runs of plain drawing (quads, triangles, rectangles,
    // clears) on the unclipped window under such a quad, with nothing else
    // between (a callback may read the framebuffer; render targets, clips and
    // colour masks change what drawing does); an off-screen callback neither
    // breaks a run nor is skipped (what it draws may show elsewhere). The
    // same holds inside a render target drawn into whole (a transition's
    // picture of a scene): drawing on it that a later opaque picture covering
    // all of it hides. Inside a clip nothing is skipped. One flag a queued
    // command.
    // Pictures are judged opaque before the queue runs. The pictures queued
    // callbacks change (particle canvases, clip layers) are render targets,
    // which never count as covers; a callback that changed another picture's
    // pixels would need the covers after it judged when it has run.
    std::vector<char> hiddenCommands();
    bool coversWindow(const Command& c, const Bound& window) const;
    void execute(Command& c);
    const Bound& bound() const;
    Bound windowBound() const;
    static Bound targetBound(const Command& push);
    void ensureWindow();
    // Queues the end of a render target or clip rectangle counted by depth.
    void popQueued(int& depth, const char* what);
    // Ends every render target or clip rectangle still counted by depth.
    void dropUnbalanced(int& depth, const char* what);

    static constexpr float kDefaultWindowWidth = 1024, kDefaultWindowHeight = 768;
    Size windowSize_{kDefaultWindowWidth, kDefaultWindowHeight};
    Texture2D* window_ = nullptr;
    std::vector<Command> queue_;
    std::vector<Bound> stack_;
    std::vector<Texture2D*> layers_;
    size_t layersUsed_ = 0;
    bool colorMask_[4] = {true, true, true, true};
    bool executing_ = false;
    int queuedDepth_ = 0;
    int queuedClips_ = 0;
    uint64_t executed_ = 0;
    uint64_t skipped_ = 0;
    // Deferred callbacks with the number of frames ended when they were added;
    // one is due once a frame has ended after it.
    std::vector<std::pair<uint64_t, std::function<void()>>> deferred_;
    uint64_t framesEnded_ = 0;
    unsigned boundTexture2D_ = 0;
};

} // namespace platform
