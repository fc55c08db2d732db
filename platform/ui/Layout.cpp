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
    // Clipping: the layout and its children draw straight onto the frame,
    // inside the layout's rectangle snapped to whole pixels.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    Rect box = world.apply(Rect(0, 0, contentSize_.width, contentSize_.height));
    Rect px = renderer.windowDesignToPixels().apply(box);
    const Size& win = renderer.getWindowSize();
    float x0 = std::max(0.0f, std::round(px.getMinX())), y0 = std::max(0.0f, std::round(px.getMinY()));
    float x1 = std::min(win.width, std::round(px.getMaxX())), y1 = std::min(win.height, std::round(px.getMaxY()));
    if (x1 <= x0 || y1 <= y0) return;  // nothing of the content can show
    renderer.pushClipRect(box);
    Widget::visit(renderer, parentTransform, parentFlags);
    renderer.popClipRect();
}

} // namespace platform::ui
