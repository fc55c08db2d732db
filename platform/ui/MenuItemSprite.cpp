/*
 * Shows one of up to three child nodes according to the item's state. The image setters go through
 * replace(), which keeps the slot pointers and the child list in step, and both they and the state
 * setters finish with updateImagesVisibility(), which picks the picture afresh from the flags.
 */
#include "platform/ui/MenuItemSprite.h"

#include "platform/core/Log.h"

namespace platform {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    return createWith<MenuItemSprite>(normal, selected, disabled, callback);
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!MenuItem::init(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replace(Node*& slot, Node* image) {
    if (image == slot) return;
    // A refused picture leaves the slot and its old picture as they were. This also covers one
    // node passed for two states: the second slot stays empty and falls back to the normal
    // picture.
    if (image && image->getParent()) {
        log("MenuItemSprite: the picture already has a parent; ignored");
        return;
    }
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image);
    // Removing the normal picture keeps the last content size, so the hit area does not collapse.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replace(selected_img_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replace(disabled_, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    // A disabled item without a disabled picture shows the normal one even if selected_ is still
    // set, since the next branch asks for enabled_ too.
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selected_img_) shown = selected_img_;
    for (Node* n : {normal_, selected_img_, disabled_})
        if (n) n->setVisible(n == shown);
}

} // namespace platform
