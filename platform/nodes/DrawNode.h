#pragma once
// A node that keeps a list of filled shapes in its content space and draws
// them every frame until cleared: the doctor's X-ray lens is a solid ellipse
// drawn here under the finger, and clearing the node makes it vanish.
//
// Shapes are kept as solid triangles in straight colour; the node's
// displayed opacity fades them all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Node.h"
#include "platform/gfx/BlendFunc.h"
#include "platform/gfx/Renderer.h"

namespace platform {

class DrawNode : public Node {
public:
    static DrawNode* create();

    void clear();

    // A filled polygon through `segments` points of the circle (at least 3),
    // the first at `angle` radians, stretched by scaleX and scaleY: an ellipse.
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color) {
        drawSolidCircle(center, radius, angle, segments, 1, 1, color);
    }
    // The rectangle with corners `origin` and `destination`.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A filled convex polygon (a fan from the first point), with a border of
    // `borderWidth` either side of each edge when the width is above 0.
    void drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, size_t count, const Color4F& color) {
        drawPolygon(vertices, count, color, 0, Color4F());
    }
    // A filled disc.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // A line from `from` to `to`, `radius` either side, with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);

    // Kept for the game's settings; shapes give their own widths.
    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Three vertices per triangle, in content space.
    const std::vector<TexturedVertex>& getTriangles() const { return vertices_; }
    size_t getTriangleCount() const { return vertices_.size() / 3; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void fan(const std::vector<Vec2>& points, const Color4B& color);

    std::vector<TexturedVertex> vertices_;
    std::vector<TexturedVertex> scratch_;
    float lineWidth_ = 1;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace platform
