#pragma once
// How a drawn picture is combined with what the target already holds, in the
// factors of the GL blend function (result = src * srcFactor + dst * dstFactor).
//
// The renderer works on premultiplied colour, so it draws these kinds of
// blending, whatever pair of factors names them:
//   normal    {ONE, ONE_MINUS_SRC_ALPHA} or {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}
//   additive  {ONE, ONE} or {SRC_ALPHA, ONE}
//   erase     {ZERO, ONE_MINUS_SRC_ALPHA}: removes colour and alpha of the
//             target in proportion to the picture's alpha
//   keep      {ZERO, SRC_ALPHA}: the target stays in proportion to the
//             picture's alpha (where the picture is opaque it stays whole,
//             where it is clear it goes); outside the picture's rectangle
//             nothing changes
// Any other pair is logged once and drawn as normal.
//
// A render texture's picture holds what was drawn into it, as GL keeps a
// framebuffer, and a colour mask can leave it with more colour than alpha
// (the alpha cut, the colour kept). Drawn with {SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA} it is blended as GL does: colour times its alpha, over
// the target by one minus that alpha (alpha likewise). Pictures loaded from
// files draw that pair as normal.
#include <cstdint>

namespace platform {

enum class BlendFactor : uint8_t {
    ZERO,
    ONE,
    SRC_ALPHA,
    ONE_MINUS_SRC_ALPHA,
    DST_ALPHA,
    ONE_MINUS_DST_ALPHA,
    SRC_COLOR,
    ONE_MINUS_SRC_COLOR,
    DST_COLOR,
    ONE_MINUS_DST_COLOR,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::ONE;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc ALPHA_PREMULTIPLIED;      // the default of every sprite
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // drawn the same on premultiplied pictures
    static const BlendFunc ADDITIVE;
    static const BlendFunc ERASE;
    static const BlendFunc KEEP;
};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
inline constexpr BlendFunc BlendFunc::ERASE{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::KEEP{BlendFactor::ZERO, BlendFactor::SRC_ALPHA};

} // namespace platform
