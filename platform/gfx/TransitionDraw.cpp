/*
 * Draws one frame of a scene transition from the scene nodes and the values for that frame, with
 * no state kept between calls. A scene that can appear as it stands is visited straight away; one
 * that has to be blended or folded as a whole is first visited between beginLayer and endLayer,
 * and the resulting layer is drawn as textured quads. Null nodes are skipped.
 */
#include "platform/gfx/TransitionDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"

namespace platform {

namespace {

// Clamped before the cast so it stays in range: 1.2 gives 255, -0.1 gives 0, 0.5 gives 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A strip [x0, x1) of a window-sized layer, drawn at design x `at`.
void drawStrip(Renderer& r, Texture2D* layer, float x0, float x1, float at, bool mirrored, const Color3B& tint) {
    const Size& win = r.getWindowSize();
    TexturedQuad q;
    q.texture = layer;
    q.textureRect = Rect(x0, 0, x1 - x0, win.height);
    q.size = Size(x1 - x0, win.height);
    q.transform = AffineTransform::translation(at, 0);
    q.flipX = mirrored;
    q.color = tint;
    r.drawQuad(q);
}

} // namespace

void TransitionDraw::fade(Renderer& r, Node* shown, const AffineTransform& t, uint32_t flags, const Color3B& color,
                          uint8_t veilOpacity) {
    if (shown) shown->visit(r, t, flags);
    const Size& win = r.getWindowSize();
    if (veilOpacity > 0)
        r.drawSolidRect(Rect(0, 0, win.width, win.height), AffineTransform::identity(), Color4B(color, veilOpacity));
}

void TransitionDraw::crossFade(Renderer& r, Node* out, Node* in, const AffineTransform& t, uint32_t flags,
                               float progress) {
    if (out) out->visit(r, t, flags);
    if (!in) return;
    uint8_t opacity = toByte(progress);
    if (opacity == 0) return;
    // Opacity goes on the flattened scene, so overlapping nodes do not show through one another.
    Texture2D* layer = r.beginLayer();
    in->visit(r, t, flags);
    r.endLayer();
    const Size& win = r.getWindowSize();
    TexturedQuad q;
    q.texture = layer;
    q.textureRect = Rect(0, 0, win.width, win.height);
    q.size = win;
    q.opacity = opacity;
    r.drawQuad(q);
}

void TransitionDraw::pageTurn(Renderer& r, Node* out, Node* in, const AffineTransform& t, uint32_t flags,
                              float progress, bool backwards) {
    Node* page = backwards ? in : out;
    Node* behind = backwards ? out : in;
    float turned = std::clamp(backwards ? 1.0f - progress : progress, 0.0f, 1.0f);
    if (behind) behind->visit(r, t, flags);
    if (!page || turned >= 1.0f) return;
    Texture2D* layer = r.beginLayer();
    page->visit(r, t, flags);
    r.endLayer();
    float w = r.getWindowSize().width;
    float fold = w * (1.0f - turned);
    // The flat part, left of the fold, then the folded part mirrored over it.
    if (fold > 0) drawStrip(r, layer, 0, fold, 0, false, Color3B::WHITE);
    // With w = 1024 and turned = 0.25 the fold is at 768: the strip is 256 wide and starts at 512,
    // so it ends at the fold. Past the halfway point the start is negative and the strip runs off
    // the left edge.
    if (fold < w) drawStrip(r, layer, fold, w, 2 * fold - w, true, kPageBack);
}

} // namespace platform
