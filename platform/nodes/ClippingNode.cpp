#include "platform/nodes/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include <pixman.h>

#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"

namespace platform {
namespace {

// Clears every pixel of `content` that the stencil in `mask` does not let
// through; both are window layers of one size, premultiplied ARGB.
void applyMask(Texture2D* content, Texture2D* mask, uint32_t minAlpha, bool inverted) {
    pixman_image_t* c = content->pixmanImage();
    pixman_image_t* m = mask->pixmanImage();
    if (!c || !m) return;
    if (pixman_image_get_format(c) != PIXMAN_a8r8g8b8) return;
    const bool maskHasAlpha = pixman_image_get_format(m) == PIXMAN_a8r8g8b8;
    int w = std::min(pixman_image_get_width(c), pixman_image_get_width(m));
    int h = std::min(pixman_image_get_height(c), pixman_image_get_height(m));
    auto* cBits = reinterpret_cast<uint8_t*>(pixman_image_get_data(c));
    auto* mBits = reinterpret_cast<const uint8_t*>(pixman_image_get_data(m));
    int cStride = pixman_image_get_stride(c), mStride = pixman_image_get_stride(m);
    for (int y = 0; y < h; ++y) {
        auto* cRow = reinterpret_cast<uint32_t*>(cBits + static_cast<ptrdiff_t>(y) * cStride);
        auto* mRow = reinterpret_cast<const uint32_t*>(mBits + static_cast<ptrdiff_t>(y) * mStride);
        for (int x = 0; x < w; ++x) {
            if (cRow[x] == 0) continue;
            uint32_t a = maskHasAlpha ? mRow[x] >> 24 : 255u;
            bool inside = a > minAlpha;
            if (inside == inverted) cRow[x] = 0;
        }
    }
    content->markChanged();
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
    // The content and the stencil each go into a window-sized layer; the
    // stencil's pixels then decide which content pixels survive.
    Texture2D* content = renderer.beginLayer();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.endLayer();
    Texture2D* mask = renderer.beginLayer();
    stencil_->visit(renderer, world, parentFlags);
    renderer.endLayer();

    float threshold = std::isfinite(alphaThreshold_) ? std::clamp(alphaThreshold_, 0.0f, 1.0f) : 1.0f;
    uint32_t minAlpha = threshold >= 1 ? 0u : static_cast<uint32_t>(threshold * 255.0f);
    bool inverted = inverted_;
    renderer.addCommand([content, mask, minAlpha, inverted] { applyMask(content, mask, minAlpha, inverted); });

    TexturedQuad q;
    q.texture = content;
    q.textureRect = Rect(0, 0, static_cast<float>(content->getPixelsWide()), static_cast<float>(content->getPixelsHigh()));
    q.size = renderer.getWindowSize();
    q.transform = AffineTransform::identity();
    renderer.drawQuad(q);
}

} // namespace platform
