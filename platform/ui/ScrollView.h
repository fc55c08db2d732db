#pragma once
// A clipped window onto a larger inner container that the finger drags.
//
// Geometry: the view's content size is the visible part; the inner container
// (at least the view's size) holds the children, placed in its own space. Its
// position runs from (view - inner) to 0 on each axis: x = 0 shows the left
// end, y = view height - inner height shows the top. A new view scrolls
// vertically, clips, shows its scroll bar, takes touches and does not bounce.
//
// Press versus drag: a touch only starts to drag once the finger has moved
// more than kDragThreshold points (in the view's own space, along the axes
// it scrolls) from where it went down. From then on the content follows the
// finger, and a button or item that the touch began on is cancelled (it gets
// CANCELED and then nothing); a shorter wobble leaves the press alone and the
// content still. A touch that begins while the view scrolls by itself stops
// that scroll.
//
// Bounce: with bounce on, the content can be dragged past its ends at half
// the finger's speed, and it settles back into range over kBounceBackSeconds
// (eased) after the release, or after an automatic scroll that ended out of
// range. With bounce off the content stays in range. The scrolled percentages
// read past 0 or 100 while the content is beyond an end. There is no coasting
// after a fling: the content stops where the finger lifts.
//
// Automatic scrolls (scrollTo...) started during frame N move from frame N+1
// on and land exactly on their target after their duration (the same rule as
// actions); attenuated ones ease out (1 - (1 - t)^3), the others are linear.
// Jumps (jumpTo...) move at once and stop an automatic scroll.
#include <cstdint>

#include "platform/ui/Layout.h"

namespace platform::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    // How far a finger moves before a press turns into a drag.
    static constexpr float kDragThreshold = 10.0f;
    static constexpr double kBounceBackSeconds = 0.3;
    static constexpr float kScrollBarWidth = 4.0f;
    static constexpr Color4B kScrollBarColor{60, 60, 60, 160};

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    // The inner size is raised to at least the view's size. The content keeps
    // its distance from the view's top-left corner, pulled back into range.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return inner_; }
    // Places the inner container as given (no range check).
    void setInnerContainerPosition(const Vec2& p);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    // A thin bar along the bottom (horizontal) or right (vertical) edge that
    // shows which part of the content is in view; on by default.
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    void jumpToLeft();
    void jumpToRight();
    void jumpToTop();
    void jumpToBottom();
    void scrollToLeft(double seconds, bool attenuated);
    void scrollToRight(double seconds, bool attenuated);
    void scrollToTop(double seconds, bool attenuated);
    void scrollToBottom(double seconds, bool attenuated);
    // 0 is the left end (top), 100 the right end (bottom). With bounce on, a
    // percentage beyond the ends is scrolled to and then settles back.
    void scrollToPercentHorizontal(float percent, double seconds, bool attenuated);
    void scrollToPercentVertical(float percent, double seconds, bool attenuated);
    // 0 at the left end (top), 100 at the right end (bottom), beyond while
    // bouncing; 0 when the content is no larger than the view on that axis.
    float getScrolledPercentHorizontal() const;
    float getScrolledPercentVertical() const;

    bool isAutoScrolling() const { return auto_.active; }
    void stopAutoScroll() { auto_.active = false; }
    // Whether the touch that is down (or the last one) turned into a drag.
    bool isDragging() const { return dragging_; }

    // The view size.
    void setContentSize(const Size& size) override;

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void onExit() override;
    void update(double dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    struct AutoScroll {
        bool active = false;
        Vec2 from, to;
        double duration = 0, elapsed = 0;
        bool attenuated = false;
        uint64_t startFrame = 0;
    };
    // How far the content's top edge stands above the view's top edge.
    float topOffset() const;
    void placeInner(const Size& size, float offset);
    // The inner container's range on each axis.
    float minX() const;
    float minY() const;
    Vec2 clampToRange(const Vec2& p) const;
    bool isOutOfRange(const Vec2& p) const;
    // Finger position to content position (half speed beyond the ends).
    Vec2 resist(const Vec2& raw) const;
    Vec2 unresist(const Vec2& pos) const;
    Vec2 onScrollAxes(const Vec2& v) const;
    void startAutoScroll(const Vec2& target, double seconds, bool attenuated);
    void jumpTo(const Vec2& target);

    void handlePress(Touch* touch);
    void handleMove(Touch* touch);
    void handleRelease();

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool scrollBar_ = true;
    bool touching_ = false;
    bool dragging_ = false;
    Vec2 touchStart_;  // in the view's space
    Vec2 pressRaw_;    // the un-resisted content position at the press
    AutoScroll auto_;
};

} // namespace platform::ui
