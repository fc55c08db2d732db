/*
 * Small value types for placing and testing things on a plane, all in floats and free of shared
 * state. Points and sizes make up rectangles, and a transform maps points, displacements or whole
 * rectangles from one space to another. Transforms chain by multiplication with the inner one on
 * the right, and the inverse leads back. Operations return new values, apart from the compound
 * assignments on vectors, and equality compares floats exactly, without a tolerance.
 */
#pragma once
// Points, sizes, rectangles and 2D affine transforms of the design space
// (y up, origin bottom-left).
#include <algorithm>
#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector, negative when clockwise and 0 when
    // they are parallel: (1, 0) with (0, 1) gives 1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // A zero vector has no direction, so it comes back as zero instead of being divided by its
    // length.
    Vec2 getNormalized() const { float l = length(); return l > 0 ? Vec2{x / l, y / l} : Vec2{}; }
    // Angle of the vector in radians, counter-clockwise from +x.
    float getAngle() const { return std::atan2(y, x); }
    // t is not clamped: from (0, 0) to (10, 0), 0.5 gives x = 5 and 1.5 overshoots to x = 15.
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};
// Defined out here because a class is still incomplete inside its own body, so it can't hold a
// constexpr member of its own type. Being inline lets every file that includes this header share
// one definition.
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    // One side of exactly zero is enough; the tests and the union below rely on this to leave such
    // rectangles out.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Edges are inside; an empty rect contains nothing.
    bool containsPoint(const Vec2& p) const {
        if (isEmpty()) return false;
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as meeting; an empty rect meets nothing.
    bool intersectsRect(const Rect& r) const {
        if (isEmpty() || r.isEmpty()) return false;
        // Two rectangles are apart when one ends before the other begins on either axis. The
        // strict comparisons are what make a shared edge count as meeting.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() ||
                 getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
    }
    // The smallest rectangle that holds both. An empty one is skipped, since its origin would
    // otherwise stretch the result. (0, 0, 10, 10) with (20, 5, 10, 10) gives (0, 0, 30, 15).
    Rect unionWithRect(const Rect& r) const {
        if (isEmpty()) return r;
        if (r.isEmpty()) return *this;
        float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults are the identity, and translation() and scaling() start from them and set just
    // the fields they need.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { AffineTransform t; t.tx = x; t.ty = y; return t; }
    static AffineTransform scaling(float sx, float sy) { AffineTransform t; t.a = sx; t.d = sy; return t; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, because a displacement or direction doesn't change when the space is
    // shifted.
    Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after `inner`: (this * inner)(p) = this(inner(p)).
    AffineTransform operator*(const AffineTransform& inner) const {
        // The inner translation passes through this transform's linear part before tx and ty are
        // added, so order matters. translation(10, 0) * scaling(2, 2) takes (1, 1) to (12, 2),
        // while the reverse order takes it to (22, 2).
        AffineTransform t;
        t.a = a * inner.a + c * inner.b;
        t.b = b * inner.a + d * inner.b;
        t.c = a * inner.c + c * inner.d;
        t.d = b * inner.c + d * inner.d;
        t.tx = a * inner.tx + c * inner.ty + tx;
        t.ty = b * inner.tx + d * inner.ty + ty;
        return t;
    }
    float determinant() const { return a * d - b * c; }
    // The inverse; a singular transform (zero scale) inverts to all zeros.
    AffineTransform inverse() const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

inline Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are mapped, because a rotation or skew can make any of them the extreme
    // one. A quarter turn counter-clockwise takes (0, 0, 4, 2) to (-2, 0, 2, 4).
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

inline AffineTransform AffineTransform::inverse() const {
    float det = determinant();
    AffineTransform t;
    // There is nothing to divide by here, and the fields must be cleared by hand because a new
    // transform starts as the identity.
    if (det == 0) {
        t.a = t.b = t.c = t.d = t.tx = t.ty = 0;
        return t;
    }
    float inv = 1.0f / det;
    t.a = d * inv;
    t.b = -b * inv;
    t.c = -c * inv;
    t.d = a * inv;
    // The translation is undone through the inverted linear part. For a scale of 2 with tx = 10,
    // det is 4 and the inverse has a = 0.5 and tx = -5, so 12 goes back to 1.
    t.tx = (c * ty - d * tx) * inv;
    t.ty = (b * tx - a * ty) * inv;
    return t;
}

inline float degreesToRadians(float deg) { return deg * 0.01745329252f; }
inline float radiansToDegrees(float rad) { return rad * 57.29577951f; }

} // namespace platform
