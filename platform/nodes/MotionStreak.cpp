/*
 * Ages a trail of points laid behind a moving node and draws them as one textured strip of
 * triangles. Creation stores the settings and takes a reference on the texture; entering the scene
 * schedules update, which first wears out old points and then lays a new one at the node's
 * position. visit draws whatever points update left, before the node's children. The list runs
 * oldest first, and the expiry, the point cap and the texture mapping rely on that order.
 */
#include "platform/nodes/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"

namespace platform {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    // A missing picture shows the cache's placeholder, as sprites do.
    return create(fade, minSeg, stroke, color, TextureCache::instance().addImage(textureFile));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    auto* s = new MotionStreak();
    s->initWithFade(fade, minSeg, stroke, color, texture);
    s->autorelease();
    return s;
}

MotionStreak::MotionStreak() = default;

MotionStreak::~MotionStreak() {
    if (texture_) texture_->release();
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    fade_ = std::isfinite(fade) && fade > 0 ? fade : 0;
    stroke_ = std::isfinite(stroke) ? std::max(0.0f, stroke) : 0;
    // Only exactly -1 asks for the fifth: a stroke of 20 gives 4. Any other negative becomes 0,
    // which lays a point at every update even while the node stands still.
    minSeg_ = minSeg == -1 ? stroke_ / 5 : (std::isfinite(minSeg) ? std::max(0.0f, minSeg) : 0);
    // About one point a frame for as long as a point lives.
    maxPoints_ = static_cast<size_t>(std::min(fade_, 60.0f) * 60.0f) + 2;
    setColor(color);
    setTexture(texture);
    points_.clear();
    return true;
}

void MotionStreak::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // The streak holds one reference on its texture until it is replaced or the destructor runs;
    // null just drops the old one.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(double dt) {
    // Fade is kept as a share of life: with a fade of 0.5 s, a step of 0.1 s takes off 0.2. A zero
    // fade takes off everything at once.
    float age = fade_ > 0 ? static_cast<float>(dt) / fade_ : 1.0f;
    for (Point& p : points_) p.fade -= age;
    // Points age alike, so the spent ones are the oldest.
    auto firstAlive = std::find_if(points_.begin(), points_.end(), [](const Point& p) { return p.fade > 0; });
    points_.erase(points_.begin(), firstAlive);

    const Vec2& head = position_;
    bool far = points_.empty() || points_.back().position.distanceSquared(head) >= minSeg_ * minSeg_;
    if (far && fade_ > 0) {
        if (points_.size() >= maxPoints_) points_.erase(points_.begin());
        points_.push_back({head, 1.0f});
    }
}

void MotionStreak::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    // The ribbon is laid in the parent's space; only children move with the head.
    drawRibbon(renderer, parentTransform);
    Node::visit(renderer, parentTransform, parentFlags);
}

void MotionStreak::drawRibbon(Renderer& renderer, const AffineTransform& parentTransform) {
    const size_t n = points_.size();
    if (n < 2 || !texture_ || stroke_ <= 0) return;
    const float half = stroke_ * 0.5f;
    const Color3B& c = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    std::vector<TexturedVertex> verts;
    verts.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // The first point has no predecessor, so it borrows the direction towards the second.
        Vec2 along = i == 0 ? points_[1].position - points_[0].position : points_[i].position - points_[i - 1].position;
        Vec2 dir = along.getNormalized();
        // A quarter turn of the direction, half a stroke long: heading (1, 0) with stroke 10 gives
        // (0, 5).
        Vec2 side(-dir.y * half, dir.x * half);
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        Color4B col(c, static_cast<uint8_t>(std::clamp(points_[i].fade, 0.0f, 1.0f) * opacity * 255.0f));
        verts.push_back({points_[i].position + side, Vec2(0, v), col});
        verts.push_back({points_[i].position - side, Vec2(1, v), col});
    }
    std::vector<uint16_t> indices;
    indices.reserve((n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The point cap allows at most 3602 points (60 s at 60 a second, plus 2), so the highest
        // index is 7203 and fits 16 bits.
        auto a = static_cast<uint16_t>(i * 2), b = static_cast<uint16_t>(i * 2 + 1);
        auto c2 = static_cast<uint16_t>(i * 2 + 2), d = static_cast<uint16_t>(i * 2 + 3);
        indices.insert(indices.end(), {a, b, c2, b, d, c2});
    }
    TexturedTriangles t;
    t.texture = texture_;
    t.vertices = verts.data();
    t.vertexCount = verts.size();
    t.indices = indices.data();
    t.indexCount = indices.size();
    t.transform = parentTransform;
    t.blend = blend_;
    renderer.drawTriangles(t);
}

} // namespace platform
