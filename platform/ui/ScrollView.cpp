/*
 * Turns finger drags, jumps and timed scrolls into positions of one inner container, which takes
 * the children in place of the view itself. Touches arrive in two ways, through the view's own
 * handlers and through interceptTouchEvent() for presses on widgets below, and both lead to
 * handlePress(), handleMove() and handleRelease(). A timed scroll is a record in auto_ that
 * startAutoScroll() fills and update() plays back; a press or a jump ends it. The limits are
 * worked out from the two sizes at each call, so they follow a resize. init() has to run first,
 * because inner_ is null until then.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/actions/Action.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/events/Touch.h"
#include "platform/gfx/Renderer.h"

namespace platform::ui {

ScrollView* ScrollView::create() { return createWith<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    // The base version is named on purpose: this class's own addChild() would put the container
    // into itself.
    Layout::addChild(inner_, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// --- geometry -----------------------------------------------------------------

float ScrollView::topOffset() const {
    return inner_->getPositionY() + inner_->getContentSize().height - contentSize_.height;
}

// Sets the inner size before the position, because clampToRange() reads that size. With a view
// height of 100, an inner height of 200 and an offset of 50, y becomes 100 - 200 + 50 = -50,
// inside the range -100 to 0.
void ScrollView::placeInner(const Size& size, float offset) {
    Size s(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height));
    inner_->setContentSize(s);
    inner_->setPosition(clampToRange(Vec2(inner_->getPositionX(), contentSize_.height - s.height + offset)));
}

void ScrollView::setContentSize(const Size& size) {
    // Covers a size set before init() has made the container.
    if (!inner_) {
        Layout::setContentSize(size);
        return;
    }
    // Taken before the view's size changes, as topOffset() depends on it. A view growing from 100
    // to 150 over content of 300 at y = -200 has offset 0, so y becomes -150 and the top stays in
    // view.
    float offset = topOffset();
    Layout::setContentSize(size);
    placeInner(inner_->getContentSize(), offset);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (inner_) placeInner(size, topOffset());
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// A running automatic scroll is not stopped, and its next step overwrites this position.
void ScrollView::setInnerContainerPosition(const Vec2& p) { inner_->setPosition(p); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// Capped at 0 so that content smaller than the view cannot scroll, and so that std::clamp gets a
// lower bound no greater than its upper one.
float ScrollView::minX() const { return std::min(0.0f, contentSize_.width - inner_->getContentSize().width); }
float ScrollView::minY() const { return std::min(0.0f, contentSize_.height - inner_->getContentSize().height); }

Vec2 ScrollView::clampToRange(const Vec2& p) const {
    return Vec2(std::clamp(p.x, minX(), 0.0f), std::clamp(p.y, minY(), 0.0f));
}

bool ScrollView::isOutOfRange(const Vec2& p) const { return clampToRange(p) != p; }

namespace {
// With lo = -200, a raw position of -240 is 40 past the end and is shown 20 past it, at -220.
float resistAxis(float raw, float lo, float hi) {
    if (raw < lo) return lo - (lo - raw) * 0.5f;
    if (raw > hi) return hi + (raw - hi) * 0.5f;
    return raw;
}
// The inverse of resistAxis(): -220 with lo = -200 gives back -240. The two factors, 0.5 and 2,
// must stay reciprocal.
float unresistAxis(float pos, float lo, float hi) {
    if (pos < lo) return lo - (lo - pos) * 2.0f;
    if (pos > hi) return hi + (pos - hi) * 2.0f;
    return pos;
}
} // namespace

Vec2 ScrollView::resist(const Vec2& raw) const {
    if (!bounce_) return clampToRange(raw);
    return Vec2(resistAxis(raw.x, minX(), 0), resistAxis(raw.y, minY(), 0));
}

Vec2 ScrollView::unresist(const Vec2& pos) const {
    return Vec2(unresistAxis(pos.x, minX(), 0), unresistAxis(pos.y, minY(), 0));
}

Vec2 ScrollView::onScrollAxes(const Vec2& v) const {
    switch (direction_) {
    case Direction::HORIZONTAL: return Vec2(v.x, 0);
    case Direction::VERTICAL: return Vec2(0, v.y);
    case Direction::BOTH: return v;
    case Direction::NONE: break;
    }
    return Vec2();
}

// --- jumps and automatic scrolls ------------------------------------------------

void ScrollView::jumpTo(const Vec2& target) {
    auto_.active = false;
    // The jumps keep the other axis as it is, and that may be beyond an end during a bounce; with
    // bounce off it is pulled into range here.
    inner_->setPosition(bounce_ ? target : clampToRange(target));
}

void ScrollView::jumpToLeft() { jumpTo(Vec2(0, inner_->getPositionY())); }
void ScrollView::jumpToRight() { jumpTo(Vec2(minX(), inner_->getPositionY())); }
void ScrollView::jumpToTop() { jumpTo(Vec2(inner_->getPositionX(), minY())); }
void ScrollView::jumpToBottom() { jumpTo(Vec2(inner_->getPositionX(), 0)); }

// Starts from the current position, so a scroll that replaces a running one carries on without a
// leap. A negative time counts as 0 and lands on the first update after this frame.
void ScrollView::startAutoScroll(const Vec2& target, double seconds, bool attenuated) {
    auto_.active = true;
    auto_.from = inner_->getPosition();
    auto_.to = bounce_ ? target : clampToRange(target);
    auto_.duration = std::max(0.0, seconds);
    auto_.elapsed = 0;
    auto_.attenuated = attenuated;
    auto_.startFrame = getScheduler().currentFrame();
}

void ScrollView::scrollToLeft(double s, bool att) { startAutoScroll(Vec2(0, inner_->getPositionY()), s, att); }
void ScrollView::scrollToRight(double s, bool att) { startAutoScroll(Vec2(minX(), inner_->getPositionY()), s, att); }
void ScrollView::scrollToTop(double s, bool att) { startAutoScroll(Vec2(inner_->getPositionX(), minY()), s, att); }
void ScrollView::scrollToBottom(double s, bool att) { startAutoScroll(Vec2(inner_->getPositionX(), 0), s, att); }

void ScrollView::scrollToPercentHorizontal(float percent, double s, bool att) {
    startAutoScroll(Vec2(minX() * percent / 100.0f, inner_->getPositionY()), s, att);
}

// Runs against the y axis, as the top is the lowest position: with minY() = -200, 0 percent gives
// -200, 25 gives -150 and 100 gives 0.
void ScrollView::scrollToPercentVertical(float percent, double s, bool att) {
    float lo = minY();
    startAutoScroll(Vec2(inner_->getPositionX(), lo - lo * percent / 100.0f), s, att);
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = minX();
    // Nothing to scroll on this axis; returning here also avoids dividing by zero.
    if (lo >= 0) return 0;
    return inner_->getPositionX() / lo * 100.0f;
}

float ScrollView::getScrolledPercentVertical() const {
    float lo = minY();
    if (lo >= 0) return 0;
    return (inner_->getPositionY() - lo) / -lo * 100.0f;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    Layout::onExit();
    // The end of the touch may not reach the view once it is off the screen, and a stale flag
    // would let later moves drag the content and hold back the settling in update().
    touching_ = false;
}

void ScrollView::update(double dt) {
    if (!auto_.active) return;
    // Like an action: a scroll asked for in this frame moves from the next.
    if (getScheduler().currentFrame() == auto_.startFrame) return;
    auto_.elapsed += dt;
    // Testing for the end first keeps a duration of 0 out of the division below.
    bool done = auto_.elapsed >= auto_.duration - kTimeEpsilon;
    double t = done ? 1.0 : auto_.elapsed / auto_.duration;
    if (auto_.attenuated) t = 1.0 - std::pow(1.0 - t, 3.0);
    // The last step takes the target itself, so rounding in the interpolation cannot leave the
    // content slightly off. Halfway through, an attenuated scroll has covered 1 - 0.5^3 = 0.875 of
    // the way.
    Vec2 p = done ? auto_.to : auto_.from + (auto_.to - auto_.from) * static_cast<float>(t);
    inner_->setPosition(p);
    if (!done) return;
    auto_.active = false;
    // Cleared just above and started anew here, so the order matters. The new target is in range,
    // so settling does not repeat; with a finger down, handleRelease() sees to it instead.
    if (bounce_ && !touching_ && isOutOfRange(p)) startAutoScroll(clampToRange(p), kBounceBackSeconds, true);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    Layout::visit(renderer, parentTransform, parentFlags);
    if (!visible_ || !scrollBar_) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    const Size& view = contentSize_;
    const Size& inner = inner_->getContentSize();
    bool across = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    bool down = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    // The bar's length is the part of the content in view; it stays inside
    // the view while the content bounces.
    if (across && inner.width > view.width) {
        // For a view 100 wide over content 400 wide the bar is 25 long, and at 50 percent it
        // starts at 0.5 * 75 = 37.5.
        float length = std::max(kScrollBarWidth, view.width * view.width / inner.width);
        float at = std::clamp(getScrolledPercentHorizontal() / 100.0f, 0.0f, 1.0f) * (view.width - length);
        renderer.drawSolidRect(Rect(at, 0, length, kScrollBarWidth), world, kScrollBarColor);
    }
    if (down && inner.height > view.height) {
        float length = std::max(kScrollBarWidth, view.height * view.height / inner.height);
        float fromTop = std::clamp(getScrolledPercentVertical() / 100.0f, 0.0f, 1.0f) * (view.height - length);
        // y counts from the bottom, so the distance from the top is subtracted: at 0 percent the
        // bar touches the upper edge.
        renderer.drawSolidRect(Rect(view.width - kScrollBarWidth, view.height - length - fromTop, kScrollBarWidth,
                                    length),
                               world, kScrollBarColor);
    }
}

// --- touches ------------------------------------------------------------------

void ScrollView::handlePress(Touch* touch) {
    if (!touch) return;
    touching_ = true;
    dragging_ = false;
    auto_.active = false;
    // Measured in the view's space, which stays put while the inner container moves under the
    // finger.
    touchStart_ = convertToNodeSpace(touch->getLocation());
    // Content caught beyond an end is converted back to a raw position; otherwise resist() would
    // halve the overshoot a second time and the content would jump at the first drag step.
    pressRaw_ = unresist(inner_->getPosition());
}

void ScrollView::handleMove(Touch* touch) {
    if (!touching_ || !touch || direction_ == Direction::NONE) return;
    Vec2 moved = onScrollAxes(convertToNodeSpace(touch->getLocation()) - touchStart_);
    if (!dragging_) {
        // Checked only until the drag starts, so moving back towards the start does not end it.
        // Exactly 10 points is still a press; at 12 the content moves by the full 12.
        if (moved.length() <= kDragThreshold) return;
        dragging_ = true;
    }
    inner_->setPosition(resist(pressRaw_ + moved));
}

void ScrollView::handleRelease() {
    if (!touching_) return;
    touching_ = false;
    Vec2 p = inner_->getPosition();
    // Does not ask for dragging_, because a plain tap can stop a bounce halfway and the content
    // must still settle.
    if (bounce_ && isOutOfRange(p)) startAutoScroll(clampToRange(p), kBounceBackSeconds, true);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    bool mine = pressed_;
    Layout::onTouchMoved(touch, event);
    if (mine) handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    // Read before the base handler, which clears pressed_ and would make the release go unnoticed.
    bool mine = pressed_;
    Layout::onTouchEnded(touch, event);
    if (mine) handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    bool mine = pressed_;
    Layout::onTouchCancelled(touch, event);
    if (mine) handleRelease();
}

// Does not pass the event on, so a scroll view further up does not follow touches that began on
// widgets inside this one.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN:
        handlePress(touch);
        break;
    case TouchEventType::MOVED:
        handleMove(touch);
        // Repeated on each move of the drag, but cancelPress() does nothing after the first. The
        // sender stays pressed and keeps sending its moves here.
        if (dragging_ && sender && sender != this) sender->cancelPress();
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleRelease();
        break;
    }
}

// --- children -----------------------------------------------------------------

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The geometry, the scrolling and the child methods all work through inner_, so it must not be
    // taken out.
    if (child == inner_) {
        log("ScrollView: the inner container stays; ignored");
        return;
    }
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

} // namespace platform::ui
