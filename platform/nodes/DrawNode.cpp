/*
 * Turns each shape into coloured triangles when it is drawn, and hands the whole list to the
 * renderer every frame. Circles, rectangles and polygon fills become point lists that fan() cuts
 * into triangles, while a segment adds a quad and a disc at either end. It all lands in vertices_,
 * which grows until clear() and keeps the shapes in the order they were added.
 */
#include "platform/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
// More points than this in one shape are not kept.
constexpr unsigned kMaxSegments = 4096;

Color4B toBytes(const Color4F& c) {
    auto byte = [](float v) {
        // The finite test comes before the cast, since casting NaN to an integer is undefined;
        // such a channel becomes 0. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<uint8_t>(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f : 0.0f);
    };
    return Color4B(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

bool finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Points of a circle, enough to look round at its size.
std::vector<Vec2> circle(const Vec2& c, float radius, float angle, unsigned segments, float sx, float sy) {
    std::vector<Vec2> pts;
    pts.reserve(segments);
    const float step = 2 * kPi / static_cast<float>(segments);
    for (unsigned i = 0; i < segments; ++i) {
        float a = angle + step * static_cast<float>(i);
        pts.emplace_back(c.x + radius * std::cos(a) * sx, c.y + radius * std::sin(a) * sy);
    }
    return pts;
}

unsigned segmentsFor(float radius) {
    return static_cast<unsigned>(std::clamp(radius * 0.5f, 12.0f, 64.0f));
}

} // namespace

DrawNode* DrawNode::create() { return createWith<DrawNode>(); }

void DrawNode::clear() { vertices_.clear(); }

void DrawNode::triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    vertices_.push_back({a, Vec2::ZERO, color});
    vertices_.push_back({b, Vec2::ZERO, color});
    vertices_.push_back({c, Vec2::ZERO, color});
}

void DrawNode::fan(const std::vector<Vec2>& pts, const Color4B& color) {
    // Points are checked before the first triangle is added, so a bad one drops the whole shape
    // and not a part of it.
    for (const Vec2& p : pts)
        if (!finite(p)) return;
    // n points give n - 2 triangles sharing pts[0]: a rectangle gives (0,1,2) and (0,2,3). Writing
    // i + 1 < size() keeps an empty list from wrapping round to a huge count.
    for (size_t i = 1; i + 1 < pts.size(); ++i) triangle(pts[0], pts[i], pts[i + 1], color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (segments < 3) segments = 3;
    segments = std::min(segments, kMaxSegments);
    fan(circle(center, radius, angle, segments, scaleX, scaleY), toBytes(color));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    fan({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, toBytes(color));
}

void DrawNode::drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3 || count > kMaxSegments) return;
    std::vector<Vec2> pts(vertices, vertices + count);
    if (fillColor.a > 0) fan(pts, toBytes(fillColor));
    if (borderWidth > 0 && borderColor.a > 0) {
        // The modulo closes the outline: with 4 points the last edge runs from 3 back to 0.
        for (size_t i = 0; i < count; ++i) drawSegment(pts[i], pts[(i + 1) % count], borderWidth, borderColor);
    }
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    fan(circle(position, radius, 0, segmentsFor(radius), 1, 1), toBytes(color));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!finite(from) || !finite(to) || !std::isfinite(radius) || radius <= 0) return;
    Color4B c = toBytes(color);
    Vec2 n = (to - from).getNormalized();
    Vec2 side(-n.y * radius, n.x * radius);
    // With no direction between the ends there is no quad to build; the discs below still leave a
    // dot.
    if (n != Vec2::ZERO) {
        triangle(from + side, from - side, to - side, c);
        triangle(from + side, to - side, to + side, c);
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (vertices_.empty()) return;
    const TexturedVertex* verts = vertices_.data();
    uint8_t opacity = getDisplayedOpacity();
    if (opacity != 255) {
        // Fading works on a copy, so vertices_ keeps its own alpha for the next frame. Alpha 200
        // at opacity 128 becomes 200 * 128 / 255 = 100.
        scratch_ = vertices_;
        for (TexturedVertex& v : scratch_) v.color.a = static_cast<uint8_t>(v.color.a * opacity / 255);
        verts = scratch_.data();
    }
    TexturedTriangles t;
    t.texture = nullptr;
    t.vertices = verts;
    t.vertexCount = vertices_.size();
    t.transform = transform;
    t.blend = blend_;
    renderer.drawTriangles(t);
}

} // namespace platform
