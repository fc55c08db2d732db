#pragma once
// A menu item that shows one of three pictures (any nodes, usually sprites):
// the normal one, the selected one while pressed (the normal one when it has
// none) and the disabled one while disabled (again the normal one when it has
// none). Its content size is the normal picture's; the pictures sit with
// their bottom-left corner on the item's.
#include "platform/ui/MenuItem.h"

namespace platform {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    // Each replaces the picture of its state (nullptr removes it).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_img_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void replace(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normal_ = nullptr;
    Node* selected_img_ = nullptr;
    Node* disabled_ = nullptr;
};

} // namespace platform
