/*
 * Turns file names into sprites and hands them to MenuItemSprite::init(), which does the rest; the
 * shorter create() and init() forms fill in empty names and end in the four-argument init().
 */
#include "platform/ui/MenuItemImage.h"

#include "platform/nodes/Sprite.h"

namespace platform {

namespace {
// An empty name gives nullptr, not a sprite, so the slot stays empty and updateImagesVisibility()
// can fall back to the normal picture.
Node* pictureOf(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
} // namespace

MenuItemImage* MenuItemImage::create() { return createWith<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const Callback& callback) {
    // With no disabled name, a disabled item goes on showing its normal picture.
    return create(normal, selected, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return createWith<MenuItemImage>(normal, selected, disabled, callback);
}

bool MenuItemImage::init() { return init(std::string(), std::string(), std::string(), Callback()); }

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         const Callback& callback) {
    return MenuItemSprite::init(pictureOf(normal), pictureOf(selected), pictureOf(disabled), callback);
}

} // namespace platform
