#pragma once
// The setup state of one slot: the bone it hangs on, its colour, the
// attachment it shows and how it blends.
#include <string>

#include "platform/core/Color.h"

namespace platform::skeleton {

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color4F color{1, 1, 1, 1};
    bool hasDarkColor = false;
    Color4F darkColor{0, 0, 0, 1};
    std::string attachmentName;  // empty: none
    BlendMode blendMode = BlendMode::Normal;
};

} // namespace platform::skeleton
