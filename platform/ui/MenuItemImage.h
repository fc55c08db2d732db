#pragma once
// A MenuItemSprite whose pictures are sprites made from file names. An empty
// name leaves that picture out; a missing file shows the placeholder picture.
#include <string>

#include "platform/ui/MenuItemSprite.h"

namespace platform {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& callback = Callback());
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& callback = Callback());
    using MenuItemSprite::init;
    bool init() override;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              const Callback& callback);
};

} // namespace platform
