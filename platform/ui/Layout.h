#pragma once
// A widget that holds other nodes: the items of a list view, the inner
// container of a scroll view. With clipping on, its children are drawn only
// inside its content rectangle, and widgets inside it claim no touch that
// begins outside that rectangle.
#include "platform/ui/Widget.h"

namespace platform::ui {

class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    virtual void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    // The content rectangle in design space (its axis-aligned bounds).
    Rect getClippingRectInWorld() const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    bool clipping_ = false;
};

} // namespace platform::ui
