/*
 * Keeps the callback and the enabled and selected flags of a menu choice; activate() runs the
 * callback, and the flag setters only record state, so a subclass overrides them to change what is
 * shown.
 */
#include "platform/ui/MenuItem.h"

namespace platform {

MenuItem* MenuItem::create() { return createWith<MenuItem>(); }
MenuItem* MenuItem::create(const Callback& callback) { return createWith<MenuItem>(callback); }

bool MenuItem::init() { return init(Callback()); }

bool MenuItem::init(const Callback& callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may take the item off the screen
    // Runs a copy, because a callback that calls setCallback() on this item would otherwise
    // replace the function object while it is executing.
    Callback cb = callback_;
    cb(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool on) { enabled_ = on; }

} // namespace platform
