#pragma once
// Opacity that fades up or down in steps (foam lathered on, water rinsed
// off, a drop wiped dry): the step is worked out in int and held to 0..255
// before it goes back into the byte, so a fade never wraps round from
// nearly clear to opaque or from nearly opaque to clear.
//
//     foam->setOpacity(opacityStep(foam->getOpacity(), +20));   // 250 -> 255, not 14
//     foam->setOpacity(opacityStep(foam->getOpacity(), -5));    //   3 ->   0, not 254
#include <algorithm>
#include <cstdint>

constexpr uint8_t opacityStep(uint8_t opacity, int step) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(opacity) + step, 0, 255));
}
