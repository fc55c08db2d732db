#pragma once
// The pictures of the scene transitions, for the transition scenes to call
// from their drawTransition:
//
//   fade       one scene under a veil of a colour (the caller picks the scene
//              and the veil's opacity for the progress)
//   crossFade  the incoming scene over the outgoing one, opacity = progress
//   pageTurn   the outgoing scene is a page folded from the right edge over to
//              the left: at progress p the fold stands at x = W * (1 - p), the
//              part right of it lies mirrored (its back, greyed) to the left
//              of the fold, and the incoming scene shows where the page has
//              left. Backwards, the incoming scene is the page, turned back
//              in from the left (the same fold played in reverse).
#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace platform {

class Node;
class Renderer;

class TransitionDraw {
public:
    static void fade(Renderer& renderer, Node* shown, const AffineTransform& t, uint32_t flags, const Color3B& color,
                     uint8_t veilOpacity);
    static void crossFade(Renderer& renderer, Node* out, Node* in, const AffineTransform& t, uint32_t flags,
                          float progress);
    static void pageTurn(Renderer& renderer, Node* out, Node* in, const AffineTransform& t, uint32_t flags,
                         float progress, bool backwards);
    // The shade of the page's back.
    static constexpr Color3B kPageBack{200, 200, 200};
};

} // namespace platform
