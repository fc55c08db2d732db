/*
 * Drawing calls are recorded as commands in a queue and turned into pixels later, in software,
 * through a pixman-backed rasterizer. A frame runs from beginFrame, through any number of draw,
 * clip, target and layer calls, to endFrame, which plays the queue back in order. While it plays,
 * a stack of bound targets, with the window at its bottom, decides where each command lands and
 * how design units become pixels. Before that, a pass over the queue marks commands that a later
 * opaque picture covers completely, so that they can be skipped. The reading functions see pixels
 * already drawn, not what is still queued.
 */
#include "platform/gfx/Renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/core/Director.h"
#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Rasterizer.h"
#include "platform/gfx/Texture2D.h"

namespace platform {

// One record serves every kind of command, and kind decides which fields count. Textures are held
// by reference, so a picture its owner drops after queueing still exists when the command runs.
// POP undoes either a PUSH or a CLIP, whichever is newest on the stack.
struct Renderer::Command {
    enum Kind { QUAD, TRIANGLES, RECT, CLEAR, MASK, CUSTOM, OFFSCREEN, PUSH, POP, CLIP } kind = QUAD;
    RefPtr<Texture2D> texture;
    TexturedQuad quad;
    std::vector<TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    AffineTransform transform;
    BlendFunc blend;
    Rect rect;
    Color4B color;
    Color4F clearColor;
    bool mask[4] = {true, true, true, true};
    std::function<void()> fn;
    RenderTarget target;
};

// An entry of the target stack: where pixels go, the map from design space to them, and the clip
// in pixel coordinates. With no raster image, quads, rectangles and triangles draw nothing while
// the entry is on top.
struct Renderer::Bound {
    RefPtr<Texture2D> texture;
    Affine2D view;
    RasterTarget raster;
    bool bottomRowFirst = false;
    bool clipped = false;  // a clip rectangle: clears stay inside it too
};

namespace {

Affine2D toAffine(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

// Whether a w x h texel rectangle placed by `f` may touch a pixel inside the
// target's clip. False only when it surely cannot (squashed to nothing, or
// two pixels or more outside, past any rounding or filtering of the
// rasterizer), so that skipping such a quad changes no pixel.
bool mayCover(const RasterTarget& t, int w, int h, const Affine2D& f) {
    // Only a map with all four linear terms zero counts as squashed here; one that flattens a
    // single axis goes on to the corner test.
    if (f.a == 0 && f.b == 0 && f.c == 0 && f.d == 0) return false;
    // Rotation or mirroring can make any corner the outermost one, so all four are mapped before
    // the bounds are taken.
    const double xs[4] = {f.tx, f.applyX(w, 0), f.applyX(0, h), f.applyX(w, h)};
    const double ys[4] = {f.ty, f.applyY(w, 0), f.applyY(0, h), f.applyY(w, h)};
    const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    constexpr double kMargin = 2;
    // With clipX0 at 0, a quad whose right edge is at -2 is skipped, while one ending at -1.5 is
    // still handed to the rasterizer.
    return !(maxX <= t.clipX0 - kMargin || minX >= t.clipX1 + kMargin || maxY <= t.clipY0 - kMargin ||
             minY >= t.clipY1 + kMargin);
}

// Where a quad's texel rectangle lands on a target: texels [u0, u1) x
// [v0, v1) of the picture, mapped by texelToPixel.
struct QuadPlacement {
    int u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Affine2D texelToPixel;
};

// Fills in the placement, or returns false when no texel is left to draw. The texture must not be
// null. Drawing and the search for covered commands both use this, so they agree on where a quad
// lands.
bool placeQuad(const TexturedQuad& q, const Texture2D* tex, const Affine2D& view, QuadPlacement& at) {
    int pw = tex->getPixelsWide(), ph = tex->getPixelsHigh();
    // Edges are rounded to whole texels and then kept inside the picture: a rectangle from 10.4 to
    // 20.6 becomes texels 10 to 21, eleven columns. The quad's size is later spread over the
    // texels that remain, so clamping changes the scale, not the size drawn.
    at.u0 = std::clamp(static_cast<int>(std::lround(q.textureRect.getMinX())), 0, pw);
    at.v0 = std::clamp(static_cast<int>(std::lround(q.textureRect.getMinY())), 0, ph);
    at.u1 = std::clamp(static_cast<int>(std::lround(q.textureRect.getMaxX())), 0, pw);
    at.v1 = std::clamp(static_cast<int>(std::lround(q.textureRect.getMaxY())), 0, ph);
    if (at.u1 <= at.u0 || at.v1 <= at.v0) return false;
    // Texel (s, t) of the rectangle, t down from its top row, to content
    // space, y up; flips mirror inside the quad.
    double sx = q.size.width / (at.u1 - at.u0), sy = q.size.height / (at.v1 - at.v0);
    Affine2D local;
    // For ten texel rows on a quad 20 high, sy is 2: unflipped, row 0 lands at y 20 and the bottom
    // edge at 0; with flipY, row 0 lands at 0 and the bottom edge at 20. Columns work the same way
    // along x.
    local.a = q.flipX ? -sx : sx;
    local.tx = q.flipX ? q.size.width : 0;
    local.d = q.flipY ? sy : -sy;
    local.ty = q.flipY ? 0 : q.size.height;
    // Applied from right to left: texels to the quad's own space, then its transform to design
    // space, then the view to pixels.
    at.texelToPixel = view * toAffine(q.transform) * local;
    return true;
}

// Reduces a pair of blend factors to one of the rasterizer's modes. ONE and SRC_ALPHA as source
// give the same mode here; the QUAD case tells them apart for render textures.
BlendMode modeOf(const BlendFunc& f) {
    using F = BlendFactor;
    if (f.dst == F::ONE_MINUS_SRC_ALPHA) {
        if (f.src == F::ONE || f.src == F::SRC_ALPHA) return BlendMode::NORMAL;
        if (f.src == F::ZERO) return BlendMode::ERASE;
    }
    if (f.dst == F::ONE && (f.src == F::ONE || f.src == F::SRC_ALPHA)) return BlendMode::ADDITIVE;
    if (f == BlendFunc::KEEP) return BlendMode::KEEP;
    // Both factors are part of the key, so each unsupported pair is reported under its own key.
    logOnce("renderer:blend:" + std::to_string(static_cast<int>(f.src)) + ":" + std::to_string(static_cast<int>(f.dst)),
            "Renderer: blend function (%d, %d) is drawn as normal blending", static_cast<int>(f.src),
            static_cast<int>(f.dst));
    return BlendMode::NORMAL;
}

// 8-bit premultiplied channels of a stored pixel as RGBA (alpha 255 for
// targets without alpha).
Color4B unpackStored(uint32_t p, bool hasAlpha) {
    // The word is laid out as alpha, red, green, blue from the top byte down: 0x80402010 gives red
    // 0x40, green 0x20, blue 0x10 and alpha 0x80.
    return Color4B(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                   hasAlpha ? static_cast<uint8_t>(p >> 24) : 255);
}

} // namespace

namespace {
// A colour mask or a render target left by one run must not reach the next.
const ResetHook kResetRenderer("renderer", [] { Renderer::instance().reset(); });
} // namespace

Renderer& Renderer::instance() {
    static Renderer renderer;
    return renderer;
}

Renderer::Renderer() = default;

// The window and layer textures are raw pointers that each carry a reference, so they have to be
// released by hand.
Renderer::~Renderer() { reset(); }

void Renderer::reset() {
    // Taken out first: what they release (a render texture kept for its save
    // callback, a queued picture) may reach the renderer as it goes.
    std::vector<Command> queue = std::move(queue_);
    auto deferred = std::move(deferred_);
    std::vector<Texture2D*> layers = std::move(layers_);
    Texture2D* window = std::exchange(window_, nullptr);
    // A vector that has been moved from is valid but its contents are unspecified, so each is
    // cleared explicitly.
    queue_.clear();
    deferred_.clear();
    layers_.clear();
    stack_.clear();
    layersUsed_ = 0;
    std::fill(colorMask_, colorMask_ + 4, true);
    executing_ = false;
    queuedDepth_ = 0;
    queuedClips_ = 0;
    executed_ = 0;
    skipped_ = 0;
    framesEnded_ = 0;
    windowSize_ = Size(kDefaultWindowWidth, kDefaultWindowHeight);
    // The old contents go only now, when the fields already hold their starting values; whatever
    // the releases call back into finds an empty renderer rather than a half-reset one.
    queue.clear();
    deferred.clear();
    for (Texture2D* t : layers) t->release();
    if (window) window->release();
}

// --- frame -------------------------------------------------------------------

void Renderer::setWindowSize(const Size& designSize) {
    // Whole pixels, and at least one each way, so that the window texture never has an empty side:
    // 960.7 x 0.4 becomes 960 x 1.
    windowSize_ = Size(std::max(1.0f, std::floor(designSize.width)), std::max(1.0f, std::floor(designSize.height)));
}

// Keeps the window texture, and the pixels in it, as long as the size is unchanged. A new size
// reinitialises the same object rather than replacing it.
void Renderer::ensureWindow() {
    int w = static_cast<int>(windowSize_.width), h = static_cast<int>(windowSize_.height);
    if (window_ && window_->getPixelsWide() == w && window_->getPixelsHigh() == h) return;
    if (!window_) window_ = new Texture2D();
    window_->initAsRenderTarget(w, h, Texture2D::PixelFormat::RGBA8888);
}

// Design space has y up and pixel rows run down, so y is mirrored about the height: in a window
// 640 high, design y 100 lands at pixel y 540.
AffineTransform Renderer::windowDesignToPixels() const {
    AffineTransform t;
    t.a = 1;
    t.d = -1;
    t.ty = windowSize_.height;
    return t;
}

void Renderer::beginFrame(const Color4F& clearColour) {
    // This changes only the recorded size; the texture follows in ensureWindow when the queue is
    // next rendered.
    if (Director* d = Director::peekInstance()) setWindowSize(d->getWinSize());
    // Deferred callbacks run before the unbalanced targets are dropped and before the clear is
    // queued, so a target they leave bound is dropped too, and what they queue comes ahead of the
    // frame's clear.
    runDeferred();
    // A frame starts on the window: any target left bound by unbalanced
    // begin/end calls is dropped.
    dropUnbalanced(queuedClips_, "clip rectangles were left set");
    dropUnbalanced(queuedDepth_, "render targets were left bound");
    clear(clearColour);
}

// Besides drawing what is left, this makes the layer textures available for reuse and advances the
// frame count that releases deferred callbacks. Emptying the stack also makes readPixel fall back
// to the window.
void Renderer::endFrame() {
    render();
    if (!stack_.empty()) stack_.clear();
    queuedDepth_ = 0;
    queuedClips_ = 0;
    layersUsed_ = 0;
    ++framesEnded_;
}

// May be called in the middle of a frame: the stack outlives the call, so a target pushed before
// it stays bound for commands queued after it. Only the window's entry is refreshed, since
// ensureWindow may have changed its image.
void Renderer::render() {
    if (executing_) return;  // a command asking for render now: already rendering
    executing_ = true;
    ensureWindow();
    // The window lies at the bottom of the target stack, bound whenever no
    // render target is.
    if (stack_.empty())
        stack_.push_back(windowBound());
    else
        stack_.front() = windowBound();
    const std::vector<char> hidden = hiddenCommands();
    // Commands may queue more (a callback that draws); those run in this pass.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Moved out of the queue first, because a callback may queue more commands and make the
        // vector reallocate, which would leave a reference into it dangling.
        Command c = std::move(queue_[i]);
        // Commands queued during this pass lie beyond the end of the flags and are therefore run.
        // An empty list of flags means nothing is hidden.
        if (i >= hidden.size() || !hidden[i]) execute(c);
        // Skipped commands are counted here as well; skipped_ counts them separately.
        ++executed_;
    }
    queue_.clear();
    executing_ = false;
}

// Whether a quad surely replaces every pixel inside the target's clip. Any doubt gives false,
// which costs only time, whereas a wrong true would remove visible drawing.
bool Renderer::coversWindow(const Command& c, const Bound& window) const {
    Texture2D* tex = c.texture.get();
    const TexturedQuad& q = c.quad;
    if (!tex || tex == window.texture.get() || q.opacity != 255) return false;
    // Plain blending only: a picture whose every pixel is opaque then
    // replaces what lies under it, whatever its tint.
    using F = BlendFactor;
    if (q.blend.dst != F::ONE_MINUS_SRC_ALPHA || (q.blend.src != F::ONE && q.blend.src != F::SRC_ALPHA)) return false;
    // Commands still in the queue may draw into a render target, so its pixels now say nothing
    // certain about its pixels when the quad runs.
    if (tex->isRenderTarget()) return false;
    QuadPlacement at;
    if (!placeQuad(q, tex, window.view, at)) return false;
    const Affine2D& f = at.texelToPixel;
    // Only upright quads and quarter turns fill their bounding box. A square turned by 45 degrees
    // can have a box that spans the target and still leave the corners bare.
    if (!((f.b == 0 && f.c == 0) || (f.a == 0 && f.d == 0))) return false;
    const double w = at.u1 - at.u0, h = at.v1 - at.v0;
    const double xs[4] = {f.tx, f.applyX(w, 0), f.applyX(0, h), f.applyX(w, h)};
    const double ys[4] = {f.ty, f.applyY(w, 0), f.applyY(0, h), f.applyY(w, h)};
    const RasterTarget& t = window.raster;
    // Touching the edge is enough, falling short of it by any amount is not: on a target 960 wide,
    // 0 to 960 covers, 0.5 to 960 does not.
    if (*std::min_element(xs, xs + 4) > t.clipX0 || *std::max_element(xs, xs + 4) < t.clipX1 ||
        *std::min_element(ys, ys + 4) > t.clipY0 || *std::max_element(ys, ys + 4) < t.clipY1)
        return false;
    return tex->isOpaque();  // asked last: it waits for the picture's pixels
}

// Returns one flag per queued command, or an empty vector when none can be skipped. For a clear, a
// small quad and then a covering quad, the flags are 1, 1, 0. The stack is followed in a copy, so
// nothing is really bound here.
std::vector<char> Renderer::hiddenCommands() {
    std::vector<char> hidden;
    // The search is made only when playback starts directly on the window; a target or clip still
    // bound from an earlier render gives it up.
    if (stack_.size() != 1 || !stack_.front().raster.image || stack_.front().clipped) return hidden;
    if (!std::all_of(colorMask_, colorMask_ + 4, [](bool on) { return on; })) return hidden;
    // The targets as they will be bound when each command runs: the window,
    // render targets pushed on it, clips (in which nothing counts as hidden).
    struct Level {
        Bound bound;
        bool judged;     // covers in it are looked for
        size_t runStart;  // the first command of its present run
    };
    std::vector<Level> levels;
    levels.push_back({stack_.front(), true, 0});
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Command& c = queue_[i];
        if (c.kind == Command::OFFSCREEN) continue;  // runs whatever covers the window
        Level& level = levels.back();
        if (c.kind == Command::PUSH || c.kind == Command::CLIP) {
            // A clip's level stays unjudged, since a quad that fills the clip need not cover what
            // was drawn outside it before.
            Level inner{{}, false, i + 1};
            if (c.kind == Command::PUSH) {
                inner.bound = targetBound(c);
                // A render target judged as the window is: the whole of its
                // texture drawn into (a clear of it clears all of it).
                const RasterTarget& r = inner.bound.raster;
                inner.judged = r.image && r.clipX0 == 0 && r.clipY0 == 0 &&
                               r.clipX1 == pixman_image_get_width(r.image) &&
                               r.clipY1 == pixman_image_get_height(r.image);
            }
            // Adding a level may move the others in memory, so the reference `level` must not be
            // used after this.
            levels.push_back(std::move(inner));
            continue;
        }
        if (c.kind == Command::POP) {
            // What the target or the clip drew goes on to be used after it:
            // drawing before it stays.
            if (levels.size() > 1) levels.pop_back();
            // The level underneath starts a new run. A surplus POP leaves the bottom level in
            // place, just as execute does.
            levels.back().runStart = i + 1;
            continue;
        }
        bool plain = c.kind == Command::QUAD || c.kind == Command::TRIANGLES || c.kind == Command::RECT ||
                     c.kind == Command::CLEAR;
        if (!plain) {
            // A callback may read the framebuffer; masks change what drawing
            // does: drawing before them stays.
            level.runStart = i + 1;
            // Since a mask command ends the run, the colour mask is the same throughout a run: a
            // covering quad writes exactly the channels that the commands it hides would have
            // written.
            continue;
        }
        // Only quads are tried as covers; triangles, rectangles and clears can be hidden but hide
        // nothing themselves.
        if (level.judged && c.kind == Command::QUAD && coversWindow(c, level.bound)) {
            // Sized when the first cover is found; later calls change nothing and keep the flags
            // already set.
            hidden.resize(queue_.size(), 0);
            // The run holds no push, pop, clip, mask or framebuffer callback, as each of those
            // moves its start forward. Skipping from it therefore cannot unbalance the stack or
            // lose a change of state.
            for (size_t k = level.runStart; k < i; ++k)
                if (queue_[k].kind != Command::OFFSCREEN) {
                    hidden[k] = 1;
                    ++skipped_;
                }
            // The cover itself opens the next run, so a later cover can hide it in turn. Commands
            // before it are not visited again, which keeps skipped_ from counting one twice.
            level.runStart = i;
        }
    }
    return hidden;
}

// The callback is stored with the number of frames ended so far, which tells runDeferred whether a
// frame has ended since.
void Renderer::deferToNextFrame(std::function<void()> fn) {
    if (fn) deferred_.emplace_back(framesEnded_, std::move(fn));
}

void Renderer::runDeferred() {
    std::vector<std::function<void()>> due;
    // Entries not yet due move to the front and both groups keep their order. A callback deferred
    // at count 5 stays while the count is 5 and is due from 6 on.
    auto it = std::stable_partition(deferred_.begin(), deferred_.end(),
                                    [this](const auto& d) { return d.first >= framesEnded_; });
    for (auto j = it; j != deferred_.end(); ++j) due.push_back(std::move(j->second));
    deferred_.erase(it, deferred_.end());
    // Called only once they are out of deferred_, so a callback may defer another without
    // disturbing the iteration; the new one waits for a further frame to end.
    for (auto& fn : due) fn();
}

// --- queueing ------------------------------------------------------------------

void Renderer::enqueue(Command&& c) { queue_.push_back(std::move(c)); }

// Quads without a texture or with a zero side are dropped here; negative sizes pass. The quad is
// copied, so the caller may change its own at once.
void Renderer::drawQuad(const TexturedQuad& quad) {
    if (!quad.texture || quad.size.width == 0 || quad.size.height == 0) return;
    Command c;
    c.kind = Command::QUAD;
    c.texture = quad.texture;
    c.quad = quad;
    enqueue(std::move(c));
}

void Renderer::drawTriangles(const TexturedTriangles& t) {
    if (!t.vertices || t.vertexCount == 0) return;
    Command c;
    c.kind = Command::TRIANGLES;
    c.texture = t.texture;
    // The arrays are copied because the caller's may be gone by the time the queue is played.
    c.vertices.assign(t.vertices, t.vertices + t.vertexCount);
    if (t.indices) c.indices.assign(t.indices, t.indices + t.indexCount);
    c.transform = t.transform;
    c.blend = t.blend;
    enqueue(std::move(c));
}

void Renderer::drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color, BlendFunc blend) {
    if (rect.isEmpty()) return;
    Command c;
    c.kind = Command::RECT;
    c.rect = rect;
    c.transform = transform;
    c.color = color;
    c.blend = blend;
    enqueue(std::move(c));
}

// Queued like any drawing, so it clears the target bound at that point of playback, not the one
// bound when this is called.
void Renderer::clear(const Color4F& color) {
    Command c;
    c.kind = Command::CLEAR;
    c.clearColor = color;
    enqueue(std::move(c));
}

// Takes effect for the commands queued after it and lasts across frames until another mask command
// or a reset.
void Renderer::setColorMask(bool red, bool green, bool blue, bool alpha) {
    Command c;
    c.kind = Command::MASK;
    c.mask[0] = red;
    c.mask[1] = green;
    c.mask[2] = blue;
    c.mask[3] = alpha;
    enqueue(std::move(c));
}

void Renderer::addCommand(std::function<void()> fn) { enqueueCallback(true, std::move(fn)); }

void Renderer::addOffscreenCommand(std::function<void()> fn) { enqueueCallback(false, std::move(fn)); }

// Both kinds run the same way and in their place in the queue. They differ in the search for
// hidden commands: CUSTOM keeps all drawing before it, OFFSCREEN does not. Empty functions are
// refused because calling one would throw.
void Renderer::enqueueCallback(bool onFramebuffer, std::function<void()> fn) {
    if (!fn) return;
    Command c;
    c.kind = onFramebuffer ? Command::CUSTOM : Command::OFFSCREEN;
    c.fn = std::move(fn);
    enqueue(std::move(c));
}

// The depth is counted when queueing, not when playing, so an unmatched pop is caught at the call
// that makes it. Targets and clips share one stack and must be ended in the reverse of the order
// they were begun.
void Renderer::pushRenderTarget(const RenderTarget& target) {
    Command c;
    c.kind = Command::PUSH;
    c.texture = target.texture;
    c.target = target;
    ++queuedDepth_;
    enqueue(std::move(c));
}

void Renderer::popRenderTarget() { popQueued(queuedDepth_, "render target"); }

// The rectangle is in the design space of the target bound when the command runs, and it narrows
// the clip already in force rather than replacing it.
void Renderer::pushClipRect(const Rect& designRect) {
    Command c;
    c.kind = Command::CLIP;
    c.rect = designRect;
    ++queuedClips_;
    enqueue(std::move(c));
}

void Renderer::popClipRect() { popQueued(queuedClips_, "clip rectangle"); }

// Queues one POP for each begin still open, so a depth of 2 adds two and ends at 0.
void Renderer::dropUnbalanced(int& depth, const char* what) {
    if (depth == 0) return;
    log("Renderer: %d %s; dropped", depth, what);
    for (; depth > 0; --depth) {
        Command c;
        c.kind = Command::POP;
        queue_.push_back(std::move(c));
    }
}

// Refusing at depth 0 matters because a stray POP would take whatever is newest on the stack,
// perhaps another caller's target or clip.
void Renderer::popQueued(int& depth, const char* what) {
    if (depth == 0) {
        log("Renderer: %s ended that was never begun", what);
        return;
    }
    --depth;
    Command c;
    c.kind = Command::POP;
    enqueue(std::move(c));
}

// Lends a window-sized texture and queues the commands that bind and clear it. The renderer keeps
// ownership, and the texture is not lent again before endFrame, so it can be drawn at any later
// point of the same frame. Nested and successive layers each get their own.
Texture2D* Renderer::beginLayer() {
    int w = static_cast<int>(windowSize_.width), h = static_cast<int>(windowSize_.height);
    if (layersUsed_ == layers_.size()) layers_.push_back(new Texture2D());
    Texture2D* layer = layers_[layersUsed_++];
    if (layer->getPixelsWide() != w || layer->getPixelsHigh() != h)
        layer->initAsRenderTarget(w, h, Texture2D::PixelFormat::RGBA8888);
    RenderTarget t;
    t.texture = layer;
    t.designToPixels = windowDesignToPixels();
    t.clipW = w;
    t.clipH = h;
    pushRenderTarget(t);
    // A reused layer still holds its earlier drawing, so it is made fully transparent before
    // anything else lands in it.
    clear(Color4F(0, 0, 0, 0));
    return layer;
}

void Renderer::endLayer() { popRenderTarget(); }

// --- execution -----------------------------------------------------------------

const Renderer::Bound& Renderer::bound() const {
    // Static, so that the reference returned stays valid when the stack is empty.
    static const Bound none;
    return stack_.empty() ? none : stack_.back();
}

// A target without an image still yields an entry, so that the matching POP removes this one and
// not the target beneath.
Renderer::Bound Renderer::targetBound(const Command& push) {
    Bound b;
    b.texture = push.texture;
    b.view = toAffine(push.target.designToPixels);
    b.bottomRowFirst = push.target.bottomRowFirst;
    Texture2D* t = push.texture.get();
    if (t && t->pixmanImage()) {
        b.raster.image = t->pixmanImage();
        // The requested clip is cut to the texture: clipX -10 with clipW 100 on a texture 64 wide
        // gives 0 to 64.
        b.raster.clipX0 = std::max(0, push.target.clipX);
        b.raster.clipY0 = std::max(0, push.target.clipY);
        b.raster.clipX1 = std::min(t->getPixelsWide(), push.target.clipX + push.target.clipW);
        b.raster.clipY1 = std::min(t->getPixelsHigh(), push.target.clipY + push.target.clipH);
    }
    return b;
}

Renderer::Bound Renderer::windowBound() const {
    Bound b;
    if (!window_ || !window_->pixmanImage()) return b;
    b.texture = window_;
    b.view = toAffine(windowDesignToPixels());
    b.raster.image = window_->pixmanImage();
    b.raster.clipX1 = window_->getPixelsWide();
    b.raster.clipY1 = window_->getPixelsHigh();
    return b;
}

void Renderer::execute(Command& c) {
    RasterPaint paint;
    std::copy(colorMask_, colorMask_ + 4, paint.mask);
    switch (c.kind) {
    case Command::PUSH:
        // The new target brings its own clip and view; a clip set on the outer target applies
        // again once this one is popped.
        stack_.push_back(targetBound(c));
        break;
    case Command::POP:
        // The window's entry at the bottom is never removed.
        if (stack_.size() > 1) stack_.pop_back();
        break;
    case Command::CLIP: {
        // A copy, not a reference: it is changed below, and pushing onto the stack may move the
        // entries it came from.
        Bound b = bound();
        const Rect& r = c.rect;
        double xs[4], ys[4];
        const double cx[4] = {r.getMinX(), r.getMaxX(), r.getMaxX(), r.getMinX()};
        const double cy[4] = {r.getMinY(), r.getMinY(), r.getMaxY(), r.getMaxY()};
        // All four corners are mapped because the view may mirror or turn. In a window 640 high,
        // design y 100 to 200 becomes pixel rows 440 to 540, with the edges swapped.
        for (int i = 0; i < 4; ++i) {
            xs[i] = b.view.applyX(cx[i], cy[i]);
            ys[i] = b.view.applyY(cx[i], cy[i]);
        }
        // Limited before the cast, since converting a double outside the range of int is
        // undefined.
        auto edge = [](double v) { return static_cast<int>(std::clamp(std::round(v), -1.0e8, 1.0e8)); };
        RasterTarget& t = b.raster;
        t.clipX0 = std::max(t.clipX0, edge(*std::min_element(xs, xs + 4)));
        t.clipY0 = std::max(t.clipY0, edge(*std::min_element(ys, ys + 4)));
        // The outer max turns a clip that misses the current one into an empty range, not a
        // reversed one: 1000 to 1200 against 0 to 960 gives 1000 to 1000.
        t.clipX1 = std::max(t.clipX0, std::min(t.clipX1, edge(*std::max_element(xs, xs + 4))));
        t.clipY1 = std::max(t.clipY0, std::min(t.clipY1, edge(*std::max_element(ys, ys + 4))));
        b.clipped = true;
        stack_.push_back(std::move(b));
        break;
    }
    case Command::MASK:
        std::copy(c.mask, c.mask + 4, colorMask_);
        break;
    case Command::CUSTOM:
    case Command::OFFSCREEN:
        // Whatever the callback queues goes to the end of the queue, so it is drawn after the
        // commands already waiting there, not right after this one.
        c.fn();
        break;
    case Command::CLEAR: {
        const Bound& b = bound();
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        // As glClear: the colour is stored as given, not premultiplied.
        auto wide = [&](float v) { return static_cast<uint16_t>(byte(v) * 257); };
        // Multiplying by 257 repeats the byte in both halves of pixman's 16-bit channel: 0.5
        // becomes 128, then 32896, and 1 becomes exactly 65535.
        pixman_color_t col{wide(c.clearColor.r), wide(c.clearColor.g), wide(c.clearColor.b), wide(c.clearColor.a)};
        Rasterizer::clear(b.raster, col, colorMask_, b.clipped);
        if (b.texture) b.texture->markChanged();
        break;
    }
    case Command::QUAD: {
        const Bound& b = bound();
        Texture2D* tex = c.texture.get();
        // The picture's pixels are asked for last: a quad that draws nothing
        // (hidden by its opacity, squashed, outside the target or its clip)
        // never waits for a picture still decoding.
        if (!b.raster.image || !tex || tex == b.texture.get()) break;
        const TexturedQuad& q = c.quad;
        QuadPlacement at;
        if (!placeQuad(q, tex, b.view, at)) break;
        const Affine2D& f = at.texelToPixel;
        int u0 = at.u0, v0 = at.v0, u1 = at.u1, v1 = at.v1;
        paint.r = q.color.r;
        paint.g = q.color.g;
        paint.b = q.color.b;
        paint.opacity = q.opacity;
        paint.mode = modeOf(q.blend);
        // A render texture is blended by its straight-alpha factors as GL would (BlendFunc.h).
        if (q.blend == BlendFunc::ALPHA_NON_PREMULTIPLIED && tex->isRenderTarget()) paint.mode = BlendMode::STRAIGHT;
        // This depends on the final mode, so it has to follow the choice of STRAIGHT above.
        if (paint.opacity == 0 && paint.mode != BlendMode::ADDITIVE) break;
        if (!mayCover(b.raster, u1 - u0, v1 - v0, f) || !tex->pixmanImage()) break;
        Rasterizer::drawImage(b.raster, tex->pixmanImage(), u0, v0, u1 - u0, v1 - v0, f, tex->isAntiAlias(), paint,
                              tex->halfShiftedCopies());
        if (b.texture) b.texture->markChanged();
        break;
    }
    case Command::RECT: {
        const Bound& b = bound();
        if (!b.raster.image) break;
        Affine2D m = b.view * toAffine(c.transform);
        const Rect& r = c.rect;
        double xs[4] = {r.getMinX(), r.getMaxX(), r.getMaxX(), r.getMinX()};
        double ys[4] = {r.getMinY(), r.getMinY(), r.getMaxY(), r.getMaxY()};
        // The corners are listed in order around the rectangle, so they still outline one unbroken
        // shape after rotation or skew.
        PixelPoint corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = {m.applyX(xs[i], ys[i]), m.applyY(xs[i], ys[i])};
        paint.mode = modeOf(c.blend);
        pixman_color_t col = Rasterizer::premultiplied(c.color.r, c.color.g, c.color.b, c.color.a);
        Rasterizer::drawSolidQuad(b.raster, corners, col, paint);
        if (b.texture) b.texture->markChanged();
        break;
    }
    case Command::TRIANGLES: {
        const Bound& b = bound();
        Texture2D* tex = c.texture.get();
        // A null texture is allowed and means plain colour. A texture without pixels, or one that
        // is itself the target, is skipped, as reading and writing the same pixels would mix old
        // and new.
        if (!b.raster.image || (tex && (!tex->pixmanImage() || tex == b.texture.get()))) break;
        Affine2D m = b.view * toAffine(c.transform);
        // Vertices or indices left over after the last full three are ignored: seven unindexed
        // vertices make two triangles.
        size_t count = c.indices.empty() ? c.vertices.size() / 3 : c.indices.size() / 3;
        BlendMode mode = modeOf(c.blend);
        double pw = tex ? tex->getPixelsWide() : 0, ph = tex ? tex->getPixelsHigh() : 0;

        // Consecutive triangles with one texture mapping and one colour (the
        // two halves of a skeleton's region, a fan of one colour) share a pass.
        std::vector<PixelPoint> group;
        Affine2D groupMap;
        Color4B groupColor;
        // Draws the collected triangles in one pass and empties the group. The shared paint is
        // copied, so the colour of one group does not leak into the next.
        auto flush = [&] {
            if (group.empty()) return;
            RasterPaint p = paint;
            p.mode = mode;
            if (tex) {
                p.r = groupColor.r;
                p.g = groupColor.g;
                p.b = groupColor.b;
                p.opacity = groupColor.a;
                Rasterizer::drawTriangles(b.raster, tex->pixmanImage(), groupMap, tex->isAntiAlias(), group.data(),
                                          group.size() / 3, p);
            } else {
                pixman_color_t col =
                    Rasterizer::premultiplied(groupColor.r, groupColor.g, groupColor.b, groupColor.a);
                Rasterizer::drawTriangles(b.raster, nullptr, Affine2D(), false, group.data(), group.size() / 3, p, &col);
            }
            group.clear();
        };
        // The two halves of one region are solved separately and differ by rounding, so an exact
        // comparison would split them. Linear terms may differ by less than 0.0001 and offsets by
        // less than 0.01 pixel.
        auto sameMap = [](const Affine2D& x, const Affine2D& y) {
            return std::fabs(x.a - y.a) < 1e-4 && std::fabs(x.b - y.b) < 1e-4 && std::fabs(x.c - y.c) < 1e-4 &&
                   std::fabs(x.d - y.d) < 1e-4 && std::fabs(x.tx - y.tx) < 1e-2 && std::fabs(x.ty - y.ty) < 1e-2;
        };
        for (size_t i = 0; i < count; ++i) {
            size_t idx[3];
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                idx[k] = c.indices.empty() ? i * 3 + k : c.indices[i * 3 + k];
                // An index past the end of the vertices costs only its own triangle; the rest are
                // still drawn.
                valid &= idx[k] < c.vertices.size();
            }
            if (!valid) continue;
            const TexturedVertex* v[3] = {&c.vertices[idx[0]], &c.vertices[idx[1]], &c.vertices[idx[2]]};
            PixelPoint p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = {m.applyX(v[k]->position.x, v[k]->position.y), m.applyY(v[k]->position.x, v[k]->position.y)};
            // The first vertex colours the whole triangle; colours are not blended between
            // corners.
            Color4B col = v[0]->color;
            if (col.a == 0 && mode != BlendMode::ADDITIVE) continue;
            Affine2D map;
            if (tex) {
                // The affine map taking the triangle's texels onto its pixels.
                double s0 = v[0]->texCoord.x * pw, t0 = v[0]->texCoord.y * ph;
                double s1 = v[1]->texCoord.x * pw - s0, t1 = v[1]->texCoord.y * ph - t0;
                double s2 = v[2]->texCoord.x * pw - s0, t2 = v[2]->texCoord.y * ph - t0;
                double det = s1 * t2 - s2 * t1;
                // The texture corners lie on a line or coincide, so no single map takes them onto
                // the pixels and the division below would fail.
                if (std::fabs(det) < 1e-9) continue;
                double x1 = p[1].x - p[0].x, y1 = p[1].y - p[0].y, x2 = p[2].x - p[0].x, y2 = p[2].y - p[0].y;
                // Solves for the map from two edges. Texels (0,0), (10,0), (0,10) going to pixels
                // (5,5), (25,5), (5,25) give det 100, a and d 2, b and c 0, and an offset of 5
                // both ways.
                map.a = (x1 * t2 - x2 * t1) / det;
                map.c = (x2 * s1 - x1 * s2) / det;
                map.b = (y1 * t2 - y2 * t1) / det;
                map.d = (y2 * s1 - y1 * s2) / det;
                map.tx = p[0].x - map.a * s0 - map.c * t0;
                map.ty = p[0].y - map.b * s0 - map.d * t0;
            }
            // The flush must come before the two assignments below, as it draws with the old map
            // and colour. Each triangle is compared with the one before it, and the group is drawn
            // with the map of its latest member.
            if (!group.empty() && (col != groupColor || (tex && !sameMap(map, groupMap)))) flush();
            groupMap = map;
            groupColor = col;
            group.insert(group.end(), p, p + 3);
        }
        // The last group has no following triangle to trigger its flush.
        flush();
        if (b.texture) b.texture->markChanged();
        break;
    }
    }
}

// --- texture upload ---------------------------------------------------------------

void Renderer::bindTexture2D(unsigned name) { boundTexture2D_ = Texture2D::forName(name) ? name : 0; }

// Maps the GL format and type to one of the texture's pixel formats and uploads into the bound
// texture. Unsupported combinations are logged and return false before the texture is touched.
bool Renderer::texImage2D(GLTexFormat internalFormat, int width, int height, GLTexFormat format, GLTexType type,
                          const void* pixels) {
    using PF = Texture2D::PixelFormat;
    // Looked up by name on each upload, so a texture that has gone since it was bound is reported
    // instead of being reached through a stale pointer.
    Texture2D* tex = Texture2D::forName(boundTexture2D_);
    if (!tex) {
        log("Renderer: texImage2D with no texture bound");
        return false;
    }
    if (internalFormat != format) {
        log("Renderer: texImage2D internal format 0x%x differs from the format 0x%x", static_cast<unsigned>(internalFormat),
            static_cast<unsigned>(format));
        return false;
    }
    // AUTO stands for no match: a pair the switch does not accept leaves it in place and is
    // refused below.
    PF pf = PF::AUTO;
    switch (type) {
    case GLTexType::UNSIGNED_BYTE:
        switch (format) {
        case GLTexFormat::RGBA: pf = PF::RGBA8888; break;
        case GLTexFormat::RGB: pf = PF::RGB888; break;
        case GLTexFormat::ALPHA: pf = PF::A8; break;
        case GLTexFormat::LUMINANCE: pf = PF::I8; break;
        case GLTexFormat::LUMINANCE_ALPHA: pf = PF::AI88; break;
        }
        break;
    case GLTexType::UNSIGNED_SHORT_4_4_4_4:
        if (format == GLTexFormat::RGBA) pf = PF::RGBA4444;
        break;
    case GLTexType::UNSIGNED_SHORT_5_5_5_1:
        if (format == GLTexFormat::RGBA) pf = PF::RGB5A1;
        break;
    case GLTexType::UNSIGNED_SHORT_5_6_5:
        if (format == GLTexFormat::RGB) pf = PF::RGB565;
        break;
    }
    if (pf == PF::AUTO) {
        log("Renderer: texImage2D of format 0x%x with type 0x%x is refused", static_cast<unsigned>(format),
            static_cast<unsigned>(type));
        return false;
    }
    // A content size already set is kept, so the uploaded picture may have more or fewer pixels
    // than the size it is drawn at; only an unset one follows the pixel dimensions.
    Size content = tex->getContentSize();
    if (content.width <= 0 || content.height <= 0) content = Size(static_cast<float>(width), static_cast<float>(height));
    // The first factor is a size_t, so the product does not overflow int. Rows are counted without
    // padding: 5 x 2 pixels at 24 bits are 30 bytes.
    size_t len = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * (Texture2D::bitsPerPixel(pf) / 8);
    return tex->initWithData(pixels, len, pf, width, height, content);
}

// --- reading -------------------------------------------------------------------

Color4B Renderer::readPixel(int x, int y) const {
    // With an empty stack, as after endFrame, the window is read; otherwise the target on top of
    // the stack is. Coordinates outside the image give transparent black.
    Bound window;
    if (stack_.empty()) window = windowBound();
    const Bound& b = stack_.empty() ? window : bound();
    pixman_image_t* img = b.raster.image;
    if (!img) return Color4B(0, 0, 0, 0);
    int w = pixman_image_get_width(img), h = pixman_image_get_height(img);
    if (x < 0 || y < 0 || x >= w || y >= h) return Color4B(0, 0, 0, 0);
    // y counts from the bottom, as in GL: in an image 640 high stored top row first, y 0 is row
    // 639.
    int row = b.bottomRowFirst ? y : h - 1 - y;
    const uint32_t* bits = pixman_image_get_data(img);
    // The stride is in bytes and is divided by 4 to step in 32-bit words. The wider type keeps the
    // product from overflowing int in a large image.
    uint32_t p = bits[static_cast<ptrdiff_t>(row) * (pixman_image_get_stride(img) / 4) + x];
    return unpackStored(p, PIXMAN_FORMAT_A(pixman_image_get_format(img)) > 0);
}

// The buffer must hold width * height * 4 bytes, filled without row padding and from the bottom
// row up. The area may reach outside the target; those pixels come out as zeros.
bool Renderer::readPixels(int x, int y, int width, int height, GLTexFormat format, GLTexType type,
                          void* pixels) const {
    if (format != GLTexFormat::RGBA || type != GLTexType::UNSIGNED_BYTE || width < 0 || height < 0 || !pixels) {
        log("Renderer: readPixels of format 0x%x with type 0x%x (%d x %d) is refused", static_cast<unsigned>(format),
            static_cast<unsigned>(type), width, height);
        return false;
    }
    auto* out = static_cast<uint8_t*>(pixels);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col, out += 4) {
            Color4B p = readPixel(x + col, y + row);
            // Stored channels are premultiplied, while the caller gets straight ones: red 64 under
            // alpha 128 stands for about half red.
            out[0] = Texture2D::straightChannel(p.r, p.a);
            out[1] = Texture2D::straightChannel(p.g, p.a);
            out[2] = Texture2D::straightChannel(p.b, p.a);
            out[3] = p.a;
        }
    }
    return true;
}

// Reads the window even while another target is bound, unlike readPixel, with y again counted from
// the bottom.
Color4B Renderer::windowPixel(int x, int y) const {
    if (!window_ || !window_->pixmanImage()) return Color4B(0, 0, 0, 0);
    pixman_image_t* img = window_->pixmanImage();
    int w = pixman_image_get_width(img), h = pixman_image_get_height(img);
    if (x < 0 || y < 0 || x >= w || y >= h) return Color4B(0, 0, 0, 0);
    const uint32_t* bits = pixman_image_get_data(img);
    return unpackStored(bits[static_cast<ptrdiff_t>(h - 1 - y) * (pixman_image_get_stride(img) / 4) + x], true);
}

// Before any window exists the result is the starting value. The size is not mixed in, only the
// pixels are.
uint64_t Renderer::framebufferHash() const {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a, over RGBA bytes, top row first
    if (!window_ || !window_->pixmanImage()) return hash;
    pixman_image_t* img = window_->pixmanImage();
    int w = pixman_image_get_width(img), h = pixman_image_get_height(img);
    const uint32_t* bits = pixman_image_get_data(img);
    int stride = pixman_image_get_stride(img) / 4;
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride but read only to the width, so padding bytes cannot change the
        // hash.
        const uint32_t* row = bits + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            // Channels are taken out by shifts, so the result does not depend on the machine's
            // byte order.
            uint8_t bytes[4] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                                static_cast<uint8_t>(p >> 24)};
            for (uint8_t byte : bytes) {
                hash ^= byte;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

// Saves the window as last rendered, whatever target is bound. Returns false if there is no window
// yet, or if building or writing the image fails.
bool Renderer::saveFramebufferPNG(const std::string& path) const {
    if (!window_ || !window_->pixmanImage()) {
        log("Renderer: no frame to save as \"%s\"", path.c_str());
        return false;
    }
    std::vector<uint8_t> rgba = window_->readPixels(false);
    RefPtr<Image> image(new Image());
    image->release();  // the handle holds the only reference
    if (!image->initWithRawData(rgba.data(), rgba.size(), window_->getPixelsWide(), window_->getPixelsHigh()))
        return false;
    return image->saveToFile(path, false);
}

// Copies the window into a caller's 32-bit buffer, scaling when the sizes differ. The stride is in
// bytes, as pixman expects. Bad arguments or a missing window leave the buffer as it was.
void Renderer::presentTo(uint32_t* pixels, int width, int height, int stride) const {
    if (!pixels || width <= 0 || height <= 0 || !window_ || !window_->pixmanImage()) return;
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, stride);
    if (!out) return;
    pixman_image_t* src = window_->pixmanImage();
    int w = window_->getPixelsWide(), h = window_->getPixelsHigh();
    // A second image over the same pixels, so that the transform, filter and repeat set below do
    // not stay on the window's own image. No pixels are copied.
    pixman_image_t* view = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixman_image_get_data(src),
                                                    pixman_image_get_stride(src));
    if (view) {
        if (w != width || h != height) {
            pixman_transform_t t;
            // Pixman's transform goes from destination to source, so the factor is window size
            // over output size: 960 shown at 1920 gives 0.5.
            pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(w) / width),
                                        pixman_double_to_fixed(static_cast<double>(h) / height));
            pixman_image_set_transform(view, &t);
            pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            // Bilinear samples at the border reach outside the picture; repeating the edge pixels
            // keeps them from mixing in transparent black.
            pixman_image_set_repeat(view, PIXMAN_REPEAT_PAD);
        }
        pixman_image_composite32(PIXMAN_OP_SRC, view, nullptr, out, 0, 0, 0, 0, 0, 0, width, height);
        pixman_image_unref(view);
    }
    // This frees only pixman's wrapper; the buffer was supplied by the caller and stays theirs.
    pixman_image_unref(out);
}

} // namespace platform
