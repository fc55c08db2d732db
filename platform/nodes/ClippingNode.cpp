#include "platform/nodes/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include <pixman.h>

#include "platform/gfx/Renderer.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Sprite.h"
#include "platform/gfx/Texture2D.h"

namespace platform {
namespace {

// A box of layer pixels, rows from the top, exclusive right and bottom.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
};

// Clears every pixel of `content` inside `box` that the stencil in `mask`
// does not let through; both are window layers of one size, premultiplied
// ARGB.
void applyMask(Texture2D* content, Texture2D* mask, uint32_t minAlpha, bool inverted, const PixelBox& box) {
    pixman_image_t* c = content->pixmanImage();
    pixman_image_t* m = mask->pixmanImage();
    if (!c || !m) return;
    if (pixman_image_get_format(c) != PIXMAN_a8r8g8b8) return;
    const bool maskHasAlpha = pixman_image_get_format(m) == PIXMAN_a8r8g8b8;
    int w = std::min({pixman_image_get_width(c), pixman_image_get_width(m), box.x1});
    int h = std::min({pixman_image_get_height(c), pixman_image_get_height(m), box.y1});
    auto* cBits = reinterpret_cast<uint8_t*>(pixman_image_get_data(c));
    auto* mBits = reinterpret_cast<const uint8_t*>(pixman_image_get_data(m));
    int cStride = pixman_image_get_stride(c), mStride = pixman_image_get_stride(m);
    for (int y = std::max(box.y0, 0); y < h; ++y) {
        auto* cRow = reinterpret_cast<uint32_t*>(cBits + static_cast<ptrdiff_t>(y) * cStride);
        auto* mRow = reinterpret_cast<const uint32_t*>(mBits + static_cast<ptrdiff_t>(y) * mStride);
        for (int x = std::max(box.x0, 0); x < w; ++x) {
            if (cRow[x] == 0) continue;
            uint32_t a = maskHasAlpha ? mRow[x] >> 24 : 255u;
            bool inside = a > minAlpha;
            if (inside == inverted) cRow[x] = 0;
        }
    }
    content->markChanged();
}

// The stencil's rectangle in design space when the stencil is a draw node
// holding one opaque axis-aligned rectangle on whole pixels: then it lets
// through exactly the pixels of that rectangle, and a clip rectangle does
// the same work without layers.
bool wholePixelRectangle(Node* stencil, const AffineTransform& world, Rect& out) {
    auto* shape = dynamic_cast<DrawNode*>(stencil);
    if (!shape || shape->getChildrenCount() != 0 || shape->getDisplayedOpacity() != 255) return false;
    if (!(shape->getBlendFunc() == BlendFunc::ALPHA_PREMULTIPLIED)) return false;
    const std::vector<TexturedVertex>& v = shape->getTriangles();
    if (v.size() != 6) return false;
    AffineTransform m = world * shape->getNodeToParentTransform();
    if (m.b != 0 || m.c != 0) return false;
    Vec2 p[6];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 6; ++i) {
        if (v[i].color.a != 255) return false;
        p[i] = m.apply(v[i].position);
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    auto whole = [](float f) { return std::isfinite(f) && std::fabs(f - std::round(f)) < 1e-3f; };
    if (!whole(minX) || !whole(minY) || !whole(maxX) || !whole(maxY) || maxX <= minX || maxY <= minY) return false;
    // Every corner on the rectangle's corners, and the two triangles fill it.
    double area = 0;
    for (int i = 0; i < 6; ++i) {
        bool cornerX = std::fabs(p[i].x - minX) < 1e-3f || std::fabs(p[i].x - maxX) < 1e-3f;
        bool cornerY = std::fabs(p[i].y - minY) < 1e-3f || std::fabs(p[i].y - maxY) < 1e-3f;
        if (!cornerX || !cornerY) return false;
    }
    for (int t = 0; t < 6; t += 3) {
        Vec2 a = p[t + 1] - p[t], b = p[t + 2] - p[t];
        area += std::fabs(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x) / 2;
    }
    double full = (static_cast<double>(maxX) - minX) * (static_cast<double>(maxY) - minY);
    if (std::fabs(area - full) > 1e-3 * full) return false;
    out = Rect(std::round(minX), std::round(minY), std::round(maxX) - std::round(minX), std::round(maxY) - std::round(minY));
    return true;
}

// The window pixels a stencil can draw on, when it is a plain sprite (its
// quad) or a plain draw node (its triangles) without children, a pixel
// wider each way than the points' box and within the window; false for any
// other stencil, which may draw anywhere.
bool stencilPixels(Node* stencil, const AffineTransform& world, const Renderer& renderer, PixelBox& out) {
    if (stencil->getChildrenCount() != 0) return false;
    std::vector<Vec2> points;
    if (typeid(*stencil) == typeid(DrawNode)) {
        for (const TexturedVertex& v : static_cast<DrawNode*>(stencil)->getTriangles()) points.push_back(v.position);
    } else if (typeid(*stencil) == typeid(Sprite)) {
        const Size& size = stencil->getContentSize();
        points = {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)};
    } else {
        return false;
    }
    const AffineTransform m = renderer.windowDesignToPixels() * world * stencil->getNodeToParentTransform();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 p = m.apply(points[i]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        minX = i ? std::min<double>(minX, p.x) : p.x;
        maxX = i ? std::max<double>(maxX, p.x) : p.x;
        minY = i ? std::min<double>(minY, p.y) : p.y;
        maxY = i ? std::max<double>(maxY, p.y) : p.y;
    }
    const Size& window = renderer.getWindowSize();
    auto within = [](double v, double most) { return static_cast<int>(std::clamp(v, 0.0, most)); };
    out.x0 = within(std::floor(minX) - 1, window.width);
    out.y0 = within(std::floor(minY) - 1, window.height);
    out.x1 = std::max(out.x0, within(std::ceil(maxX) + 1, window.width));
    out.y1 = std::max(out.y0, within(std::ceil(maxY) + 1, window.height));
    return true;
}

} // namespace

ClippingNode* ClippingNode::create() { return createWith<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createWith<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ && running_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    AffineTransform world = parentTransform * getNodeToParentTransform();
    Rect rectangle;
    if (!inverted_ && wholePixelRectangle(stencil_, world, rectangle)) {
        renderer.pushClipRect(rectangle);
        Node::visit(renderer, parentTransform, parentFlags);
        renderer.popClipRect();
        return;
    }
    // The content and the stencil each go into a window-sized layer; the
    // stencil's pixels then decide which content pixels survive. Where the
    // stencil's pixels are known to lie in a box (not inverted), content
    // outside it never shows: it is not drawn, and the layer stays clear
    // there.
    PixelBox box;
    const bool boxed = !inverted_ && stencilPixels(stencil_, world, renderer, box);
    Texture2D* content = renderer.beginLayer();
    if (boxed) {
        const float windowH = renderer.getWindowSize().height;
        renderer.pushClipRect(Rect(static_cast<float>(box.x0), windowH - static_cast<float>(box.y1),
                                   static_cast<float>(box.x1 - box.x0), static_cast<float>(box.y1 - box.y0)));
    }
    Node::visit(renderer, parentTransform, parentFlags);
    if (boxed) renderer.popClipRect();
    renderer.endLayer();
    Texture2D* mask = renderer.beginLayer();
    stencil_->visit(renderer, world, parentFlags);
    renderer.endLayer();

    float threshold = std::isfinite(alphaThreshold_) ? std::clamp(alphaThreshold_, 0.0f, 1.0f) : 1.0f;
    uint32_t minAlpha = threshold >= 1 ? 0u : static_cast<uint32_t>(threshold * 255.0f);
    bool inverted = inverted_;
    renderer.addCommand([content, mask, minAlpha, inverted, box] { applyMask(content, mask, minAlpha, inverted, box); });

    TexturedQuad q;
    q.texture = content;
    q.textureRect = Rect(0, 0, static_cast<float>(content->getPixelsWide()), static_cast<float>(content->getPixelsHigh()));
    q.size = renderer.getWindowSize();
    q.transform = AffineTransform::identity();
    renderer.drawQuad(q);
}

} // namespace platform
