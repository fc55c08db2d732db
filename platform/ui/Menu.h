#pragma once
// A full-window holder of menu items that handles their touches.
//
// The menu sits at the window centre by default, and its items are placed
// relative to that point. It claims a touch only when the touch begins on a
// visible, enabled item of a visible (with all its ancestors), enabled,
// running menu; any other touch falls through to the listeners below. The
// item under the finger shows its selected picture; moving off it unselects
// it (moving onto another item selects that one), and releasing over an item
// fires it. The topmost item wins where items overlap. Colour and opacity
// cascade to the items.
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/MenuItem.h"

namespace platform {

class EventListenerTouchOneByOne;
class Event;

class Menu : public Layer {
public:
    static Menu* create();
    // Menu::create(a, b, c, nullptr): the items up to the first null.
    template <typename... More>
    static Menu* create(MenuItem* item, More... more) {
        std::vector<MenuItem*> items;
        collect(items, item, more...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }

    Menu();
    ~Menu() override;
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item being pressed, or nullptr.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

protected:
    // The topmost visible, enabled item under the touch, or nullptr.
    MenuItem* getItemForTouch(const Touch* touch) const;
    void registerListener();
    void endTracking();

private:
    static void collect(std::vector<MenuItem*>&) {}
    template <typename... More>
    static void collect(std::vector<MenuItem*>& items, MenuItem* item, More... more) {
        if (!item) return;  // the list ends at the first null
        items.push_back(item);
        collect(items, more...);
    }

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selected_;
    EventListenerTouchOneByOne* listener_ = nullptr;
};

} // namespace platform
