#pragma once
// The base of the touchable UI controls (buttons, layouts, scroll and list
// views).
//
// Claim rules: a widget claims a touch only when it is touch enabled, enabled,
// running, visible with all of its ancestors, every widget above it is
// enabled, the touch begins inside its hit area (its content rectangle) and
// inside every clipping layout it sits in. Anything else falls through to the
// listeners below. A claimed touch is swallowed.
//
// Touch events: BEGAN when the touch is claimed, MOVED for each move, then
// ENDED when it is released over the widget, or CANCELED when it is released
// elsewhere, when the system cancels the touch, or at once when a scroll view
// above takes the touch over for a drag (no further event follows then).
//
// Every event is also handed to the nearest widget above (interceptTouchEvent),
// which is how a scroll view follows a drag that began on one of its buttons.
#include <functional>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace platform {
class EventListenerTouchOneByOne;
class Event;
}

namespace platform::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a picture comes from: a file found through the search paths.
    enum class TextureResType { LOCAL };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // Registers (or drops) the widget's touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget, and every widget below it, claims nothing.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // True while a claimed touch is over the widget.
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }

    // Whether a touch at this design-space point lands on the widget's content
    // rectangle (a collapsed widget, scaled to 0, is hit nowhere).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping layout above lets this point through.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Whether the widget may claim a touch now (everything but the position).
    bool canClaimTouch() const;

    // The nearest widget above, or nullptr.
    Widget* getWidgetParent() const;

    // Called with every touch event of a widget below; the default passes it
    // on to the widget above.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Ends this widget's press without a release: CANCELED fires now and the
    // rest of the touch fires nothing. Scroll views call it when a drag starts.
    void cancelPress();

    void onEnter() override;
    void onExit() override;

    // The listener's handlers (public so a container can forward to them).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    // The press state changed (pressed over the widget, or not): buttons
    // switch pictures and zoom here.
    virtual void onPressStateChanged() {}
    void setHighlighted(bool on);
    void fireTouchEvent(TouchEventType type);
    void propagate(TouchEventType type, Touch* touch);
    void registerListener();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool pressed_ = false;          // a touch claimed by this widget is down
    bool pressCancelled_ = false;   // ... and was taken over by a scroll view
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained while touch enabled
    TouchCallback touchCallback_;
};

} // namespace platform::ui
