/*
 * Stacks widgets inside a ScrollView's inner container and turns touches on them into selection
 * callbacks. The items are not stored separately but read from the container's children on each
 * request, so an index follows child order and shifts when earlier items go. doLayout sizes the
 * container and places the items, and update repeats it when their number has changed.
 * interceptTouchEvent lets ScrollView handle a touch first, then follows the pressed item until
 * the touch ends or is cancelled.
 */
#include "platform/ui/ListView.h"

#include "platform/core/Log.h"
#include "platform/events/Touch.h"

namespace platform::ui {

ListView* ListView::create() { return createWith<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    // Assigned directly, because setDirection in this class never stores a direction.
    direction_ = Direction::VERTICAL;
    return true;
}

void ListView::setDirection(Direction d) {
    if (d != Direction::VERTICAL) log("ListView: lists scroll vertically only; direction kept");
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> items;
    // Children that are not widgets are skipped and take up no index.
    for (Node* c : inner_->getChildren())
        if (auto* w = dynamic_cast<Widget*>(c)) items.push_back(w);
    return items;
}

Widget* ListView::getItem(ptrdiff_t index) const {
    std::vector<Widget*> items = getItems();
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
    return items[static_cast<size_t>(index)];
}

ptrdiff_t ListView::getIndex(const Widget* item) const {
    std::vector<Widget*> items = getItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return static_cast<ptrdiff_t>(i);
    return -1;
}

void ListView::pushBackCustomItem(Widget* item) {
    if (!item) return;
    // An item is not moved over from another parent; the caller has to remove it from there first.
    if (item->getParent()) {
        log("ListView::pushBackCustomItem: the item already has a parent; ignored");
        return;
    }
    inner_->addChild(item);
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    // doLayout uses inner_ unchecked, so while there is no container only the size is set.
    if (inner_) doLayout();
}

void ListView::doLayout() {
    std::vector<Widget*> items = getItems();
    float total = 0;
    for (Widget* w : items) total += w->getBoundingBox().size.height;
    // Margins lie between items only: three items 40 high with a margin of 10 need 120 + 20 = 140.
    if (!items.empty()) total += margin_ * static_cast<float>(items.size() - 1);
    setInnerContainerSize(Size(contentSize_.width, total));
    // Each item's box goes below the one before, its left edge on the list's.
    float top = inner_->getContentSize().height;
    for (Widget* w : items) {
        Rect box = w->getBoundingBox();
        float bottom = top - box.size.height;
        // Moves the item by the distance from its present box to its slot, so its anchor needs no
        // separate handling. From a top of 140, items 40 high with a margin of 10 get their
        // bottoms at 100, 50 and 0.
        w->setPosition(w->getPosition() + Vec2(-box.getMinX(), bottom - box.getMinY()));
        top = bottom - margin_;
    }
    laidOut_ = items.size();
}

void ListView::update(double dt) {
    // Only the count is compared, so after an item changes its height doLayout has to be called.
    if (getItems().size() != laidOut_) doLayout();
    ScrollView::update(dt);
}

Widget* ListView::itemOf(Node* node) const {
    // Climbs until it meets a direct child of the container, so a touch on a nested widget counts
    // for the whole item.
    for (Node* n = node; n; n = n->getParent())
        if (n->getParent() == inner_) return dynamic_cast<Widget*>(n);
    return nullptr;
}

void ListView::fire(EventType type) {
    if (!callback_) return;
    // Running a copy lets the listener replace callback_ without destroying the function being
    // executed.
    Callback cb = callback_;
    cb(this, type);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A callback may drop the last outside reference to the list, which is still used afterwards.
    RefPtr<ListView> keep(this);
    // Read before the base class handles the event, since that may change dragging_.
    bool dragged = dragging_;
    ScrollView::interceptTouchEvent(type, sender, touch);
    switch (type) {
    case TouchEventType::BEGAN:
        pressedItem_ = itemOf(sender);
        if (pressedItem_) {
            selected_ = getIndex(pressedItem_.get());
            fire(EventType::ON_SELECTED_ITEM_START);
        }
        break;
    case TouchEventType::MOVED:
        break;
    case TouchEventType::ENDED: {
        RefPtr<Widget> item = pressedItem_;
        pressedItem_.reset();
        // An item taken out of the list during the touch is no longer its own itemOf result, so no
        // end event is fired.
        if (!item || dragged || !touch || itemOf(item.get()) != item.get()) break;
        const Vec2& at = touch->getLocation();
        if (!item->hitTest(at) || !item->isClippingParentContainsPoint(at)) break;
        // Looked up again, because items may have been added or removed since the touch began.
        selected_ = getIndex(item.get());
        fire(EventType::ON_SELECTED_ITEM_END);
        break;
    }
    case TouchEventType::CANCELED:
        pressedItem_.reset();
        break;
    }
}

} // namespace platform::ui
