/*
 * Draws a part of a sprite's texture, chosen by a percentage, as one quad. The setters clamp their
 * input, getVisibleRect() turns midpoint, change rate and percentage into a rectangle in content
 * space, and draw() maps that onto the sprite's texture rectangle with its flips, colour, opacity
 * and blend. The timer retains the sprite and reads it at each draw, but takes over its content
 * size in setSprite().
 */
#include "platform/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"

namespace platform {
namespace {

// std::clamp would let NaN through; infinities also become 0 here, not the nearer bound.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The shown interval [lo, hi] of one axis: `extent` long, centred on the
// midpoint and pushed back inside 0..1.
void axisInterval(float midpoint, float extent, float& lo, float& hi) {
    lo = midpoint - extent * 0.5f;
    hi = midpoint + extent * 0.5f;
    // The shift keeps the length: midpoint 0 with extent 0.4 gives -0.2 to 0.2, moved to 0 to 0.4.
    if (lo < 0) {
        hi -= lo;
        lo = 0;
    }
    if (hi > 1) {
        lo -= hi - 1;
        hi = 1;
    }
    lo = std::max(lo, 0.0f);
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = new ProgressTimer();
    timer->initWithSprite(sprite);
    timer->autorelease();
    return timer;
}

ProgressTimer::ProgressTimer() { anchor_ = Vec2::ANCHOR_MIDDLE; }

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setSprite(sprite);
    percentage_ = 0;
    return sprite != nullptr;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    // Retaining first keeps the new sprite alive if the old one held the last reference to it.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& m) { midpoint_ = Vec2(clamp01(m.x), clamp01(m.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& r) { changeRate_ = Vec2(clamp01(r.x), clamp01(r.y)); }

void ProgressTimer::setPercentage(float p) {
    percentage_ = std::isfinite(p) ? std::clamp(p, 0.0f, 100.0f) : 0.0f;
}

Rect ProgressTimer::getVisibleRect() const {
    float alpha = percentage_ / 100.0f;
    // A rate of 0 keeps the axis at full length and 1 follows the percentage; a rate of 0.5 at 25
    // % gives 0.5 + 0.5 * 0.25 = 0.625.
    float ex = (1 - changeRate_.x) + changeRate_.x * alpha;
    float ey = (1 - changeRate_.y) + changeRate_.y * alpha;
    float x0, x1, y0, y1;
    axisInterval(midpoint_.x, ex, x0, x1);
    axisInterval(midpoint_.y, ey, y0, y1);
    const Size& s = contentSize_;
    return Rect(x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const Size& s = contentSize_;
    // Also guards the divisions by width and height below.
    if (s.width <= 0 || s.height <= 0) return;
    Rect shown = getVisibleRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    // The same part of the sprite's texture rectangle; texture rows run from the top.
    const Rect& tex = sprite_->getTextureRect();
    float fx0 = shown.getMinX() / s.width, fx1 = shown.getMaxX() / s.width;
    float fy0 = shown.getMinY() / s.height, fy1 = shown.getMaxY() / s.height;
    // A flipped sprite shows its texture rectangle mirrored, so the fractions are mirrored too: 0
    // to 0.3 becomes 0.7 to 1. The swap keeps fx0 the smaller one.
    if (sprite_->isFlippedX()) {
        std::swap(fx0, fx1);
        fx0 = 1 - fx0;
        fx1 = 1 - fx1;
    }
    if (sprite_->isFlippedY()) {
        std::swap(fy0, fy1);
        fy0 = 1 - fy0;
        fy1 = 1 - fy1;
    }
    TexturedQuad q;
    q.texture = sprite_->getTexture();
    q.textureRect = Rect(tex.origin.x + fx0 * tex.size.width, tex.origin.y + (1 - fy1) * tex.size.height,
                         (fx1 - fx0) * tex.size.width, (fy1 - fy0) * tex.size.height);
    q.size = shown.size;
    q.transform = transform * AffineTransform::translation(shown.origin.x, shown.origin.y);
    q.flipX = sprite_->isFlippedX();
    q.flipY = sprite_->isFlippedY();
    const Color3B& mine = getDisplayedColor();
    const Color3B& its = sprite_->getColor();
    q.color = Color3B(static_cast<uint8_t>(mine.r * its.r / 255), static_cast<uint8_t>(mine.g * its.g / 255),
                      static_cast<uint8_t>(mine.b * its.b / 255));
    q.opacity = static_cast<uint8_t>(getDisplayedOpacity() * sprite_->getOpacity() / 255);
    q.blend = sprite_->getBlendFunc();
    renderer.drawQuad(q);
}

} // namespace platform
