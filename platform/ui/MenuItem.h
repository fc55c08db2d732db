#pragma once
// One choice of a Menu: a node with a callback, enabled or not, selected while
// a touch that began on it is over it. Its hit area is its bounding box in
// the menu's space. Colour and opacity cascade to what it shows.
#include <functional>

#include "platform/core/Node.h"

namespace platform {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool init() override;
    bool init(const Callback& callback);

    void setCallback(const Callback& callback) { callback_ = callback; }
    // Calls the callback with the item (when enabled).
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The bounding box in the parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

protected:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

} // namespace platform
