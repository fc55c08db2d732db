#pragma once
// A vertical scroll view that stacks its items from the top down, left
// aligned, itemsMargin points apart. The inner container grows to hold them.
//
// Selection: a touch that begins on an item (a touch-enabled widget, or a
// widget inside one) selects it at once (ON_SELECTED_ITEM_START); when the
// touch is released over that same item without having dragged the list,
// ON_SELECTED_ITEM_END follows. getCurSelectedIndex gives the item's index.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace platform::ui {

class ListView : public ScrollView {
public:
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using Callback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    bool init() override;

    // Lists only scroll vertically; other directions are refused with a log line.
    void setDirection(Direction d) override;

    void pushBackCustomItem(Widget* item);
    // nullptr when the index is out of range.
    Widget* getItem(ptrdiff_t index) const;
    // The items in list order.
    std::vector<Widget*> getItems() const;
    // The item's index, or -1.
    ptrdiff_t getIndex(const Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    // Restacks the items (done by pushBackCustomItem, setItemsMargin and
    // setContentSize, and each frame when the number of items changed).
    void doLayout();

    void addEventListener(const Callback& callback) { callback_ = callback; }
    // The index of the last item a touch began on, or -1.
    ptrdiff_t getCurSelectedIndex() const { return selected_; }

    void setContentSize(const Size& size) override;
    void update(double dt) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    // The item that `node` is or lies in, or nullptr.
    Widget* itemOf(Node* node) const;
    void fire(EventType type);

    float margin_ = 0;
    ptrdiff_t selected_ = -1;
    RefPtr<Widget> pressedItem_;  // the item the current touch began on
    size_t laidOut_ = 0;
    Callback callback_;
};

} // namespace platform::ui
