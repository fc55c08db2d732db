#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Renderer.h"

namespace platform::ui {

Layout* Layout::create() { return createWith<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

Rect Layout::getClippingRectInWorld() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!clipping_ || !visible_) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Clipping: the layout and its children are drawn into an offscreen layer
    // of the window's size, and only the pixels of the layout's rectangle are
    // copied onto the frame. The rectangle is snapped to whole pixels, so the
    // copy is exact.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    Rect box = world.apply(Rect(0, 0, contentSize_.width, contentSize_.height));
    AffineTransform toPixels = renderer.windowDesignToPixels();
    Rect px = toPixels.apply(box);
    const Size& win = renderer.getWindowSize();
    float x0 = std::max(0.0f, std::round(px.getMinX())), y0 = std::max(0.0f, std::round(px.getMinY()));
    float x1 = std::min(win.width, std::round(px.getMaxX())), y1 = std::min(win.height, std::round(px.getMaxY()));
    if (x1 <= x0 || y1 <= y0) return;  // nothing of the content can show
    Rect pixels(x0, y0, x1 - x0, y1 - y0);
    Texture2D* layer = renderer.beginLayer();
    Widget::visit(renderer, parentTransform, parentFlags);
    renderer.endLayer();
    Rect onScreen = toPixels.inverse().apply(pixels);
    TexturedQuad quad;
    quad.texture = layer;
    quad.textureRect = pixels;
    quad.size = onScreen.size;
    quad.transform = AffineTransform::translation(onScreen.getMinX(), onScreen.getMinY());
    renderer.drawQuad(quad);
}

} // namespace platform::ui
