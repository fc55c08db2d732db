/*
 * Follows a touch from claim to release and reports it to a callback and to the widgets above. The
 * listener calls the onTouch handlers, which keep the press in pressed_, pressCancelled_ and
 * highlighted_. Each handler sends the event up through propagate() first and to the widget's own
 * callback second, so a container above can call cancelPress() in between and the callback does
 * not hear that event. Since such calls can change or release the widget, the handlers hold a
 * reference to it and check the flags again before firing.
 */
#include "platform/ui/Widget.h"

#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/ui/Layout.h"

namespace platform::ui {

Widget* Widget::create() { return createWith<Widget>(); }

Widget::Widget() = default;

Widget::~Widget() {
    // Node's destructor takes the listener out of the dispatcher.
    if (listener_) listener_->release();
}

bool Widget::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Widget::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (on) {
        registerListener();
    } else if (listener_) {
        if (listener_->isRegistered()) getEventDispatcher().removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
        // The rest of a press that is down will not be heard: end it here.
        if (pressed_) {
            RefPtr<Widget> keep(this);
            // The flags are saved and cleared before anything is called, so code that comes back
            // into this widget finds no press to end twice. A press already cancelled has had its
            // CANCELED.
            bool fire = !pressCancelled_;
            pressed_ = false;
            pressCancelled_ = false;
            propagate(TouchEventType::CANCELED, nullptr);
            setHighlighted(false);
            if (fire) fireTouchEvent(TouchEventType::CANCELED);
        }
    }
}

void Widget::registerListener() {
    if (!listener_) {
        listener_ = new EventListenerTouchOneByOne();
        listener_->setSwallowTouches(true);
        // The handlers capture a plain this, not a RefPtr; a counted one would make widget and
        // listener keep each other alive.
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    // A removal with cleanup drops the node's listeners; entering again brings
    // the listener back.
    if (!listener_->isRegistered()) getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    // A press that is still down when the widget leaves the screen ends here,
    // for the widget above too; the rest of the touch is not heard.
    if (pressed_) {
        pressed_ = false;
        pressCancelled_ = false;
        // Sent before Node::onExit(), with no touch, so receivers must accept nullptr. The
        // widget's own touch callback is not called on this path.
        propagate(TouchEventType::CANCELED, nullptr);
    }
    setHighlighted(false);
    Node::onExit();
}

// Disabling during a press leaves pressed_ set: the highlight goes off, moves cannot bring it back
// while disabled, and the release then reports CANCELED.
void Widget::setEnabled(bool on) {
    enabled_ = on;
    if (!on && highlighted_) setHighlighted(false);
}

void Widget::setHighlighted(bool on) {
    // onPressStateChanged() runs on real changes only, so a finger moving about inside the widget
    // does not trigger it again and again.
    if (on == highlighted_) return;
    highlighted_ = on;
    onPressStateChanged();
}

Widget* Widget::getWidgetParent() const {
    // Plain nodes in between are skipped, so widgets need not be direct children of each other.
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    return nullptr;
}

bool Widget::canClaimTouch() const {
    if (!touchEnabled_ || !enabled_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent())
        if (!w->isEnabled()) return false;
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    if (toWorld.determinant() == 0) return false;  // collapsed: no area to hit
    // The point is taken into the widget's own space, so rotation and scale of the widget and its
    // ancestors are accounted for.
    Vec2 p = toWorld.inverse().apply(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (touchCallback_) {
        TouchCallback cb = touchCallback_;  // the callback may replace itself
        cb(this, type);
    }
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Hands on the original sender, not this widget, so that a scroll view higher up cancels the
    // widget that was really pressed.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::cancelPress() {
    if (!pressed_ || pressCancelled_) return;
    RefPtr<Widget> keep(this);
    // pressed_ stays true on purpose: later moves and the release still go up through propagate(),
    // which the scroll view needs to carry on its drag.
    pressCancelled_ = true;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !canClaimTouch()) return false;
    const Vec2& at = touch->getLocation();
    if (!hitTest(at) || !isClippingParentContainsPoint(at)) return false;
    RefPtr<Widget> keep(this);
    pressed_ = true;
    pressCancelled_ = false;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    // The highlight change or a widget above may have ended the press already. The touch stays
    // claimed either way.
    if (pressed_ && !pressCancelled_) fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> keep(this);
    if (!pressCancelled_) {
        const Vec2& at = touch->getLocation();
        // Sliding off the widget removes the highlight and sliding back restores it; the release
        // relies on this to choose between ENDED and CANCELED.
        setHighlighted(enabled_ && hitTest(at) && isClippingParentContainsPoint(at));
    }
    propagate(TouchEventType::MOVED, touch);
    if (pressed_ && !pressCancelled_) fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> keep(this);
    propagate(TouchEventType::ENDED, touch);
    // Worked out after propagate(), which may cancel the press, and before the resets below, which
    // would wipe both answers.
    bool fire = pressed_ && !pressCancelled_;
    bool over = highlighted_ && enabled_;
    pressed_ = false;
    pressCancelled_ = false;
    setHighlighted(false);
    if (fire) fireTouchEvent(over ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> keep(this);
    propagate(TouchEventType::CANCELED, touch);
    bool fire = pressed_ && !pressCancelled_;
    pressed_ = false;
    pressCancelled_ = false;
    setHighlighted(false);
    if (fire) fireTouchEvent(TouchEventType::CANCELED);
}

} // namespace platform::ui
