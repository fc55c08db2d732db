/*
 * Follows one touch at a time across the menu's items, through a listener that swallows the
 * touches it claims. onTouchBegan picks an item and starts tracking, onTouchMoved changes the
 * selection, and onTouchEnded activates what is selected; a cancelled touch or onExit drops the
 * selection without activating it. tracking_ is kept apart from selected_ because a tracked finger
 * may be over no item at all.
 */
#include "platform/ui/Menu.h"

#include "platform/core/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"

namespace platform {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = new Menu();
    if (!m->initWithArray(items)) {
        // autorelease has not been called yet, so a failed menu is deleted directly.
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

Menu::Menu() = default;

Menu::~Menu() {
    // Node's destructor takes the listener out of the dispatcher.
    if (listener_) listener_->release();
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items) addChild(item);
    // The menu keeps the reference that new gives until its destructor, so the listener survives
    // being dropped by the dispatcher and registerListener can add it again.
    listener_ = new EventListenerTouchOneByOne();
    listener_->setSwallowTouches(true);
    // The callbacks hold a plain pointer to the menu, so they must not run once it is destroyed.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    registerListener();
    return true;
}

void Menu::registerListener() {
    // A removal with cleanup drops the node's listeners; entering again brings
    // the listener back.
    if (listener_ && !listener_->isRegistered())
        getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onEnter() {
    Layer::onEnter();
    registerListener();
}

void Menu::onExit() {
    // Without this, the item would stay selected and tracking_ would make onTouchBegan refuse
    // touches after the menu enters again.
    endTracking();
    Layer::onExit();
}

void Menu::endTracking() {
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_.reset();
}

MenuItem* Menu::getItemForTouch(const Touch* touch) const {
    if (!touch) return nullptr;
    // Item rectangles are tested in the menu's own coordinates, so the touch is converted first.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    std::vector<Node*> kids = sortedChildren();
    // Going backwards meets the topmost child first. A hidden or disabled item is passed over, so
    // an item beneath it can still be hit.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while one is tracked, so selected_ belongs to a single touch.
    if (tracking_ || !enabled_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    MenuItem* item = getItemForTouch(touch);
    // Also true while the finger stays off the items, as both sides are then null.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (selected_) selected_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!tracking_) return;
    // The local reference is taken before endTracking clears selected_, and keeps the item alive
    // while it activates. Tracking ends first, so code run by the item finds no press in progress.
    RefPtr<MenuItem> item = selected_;
    endTracking();
    // The item fires only if it is still one of ours and may be pressed.
    if (item && item->getParent() == this && item->isVisible()) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) { endTracking(); }

} // namespace platform
