#pragma once
// A ribbon that trails behind a moving node and fades away: the fish's trail.
//
// Wherever the streak's position goes (set directly or by move actions), a
// new point is laid once the head is at least `minSeg` from the last one
// (minSeg -1: a fifth of the width). Each point fades from full to nothing
// over `fade` seconds and then leaves the ribbon. The ribbon is `stroke`
// wide, shows the texture stretched along it (u across, v along), tinted by
// the colour and faded point by point. Points live in the parent's space, so
// the ribbon stays where it was laid while the head moves on.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/gfx/BlendFunc.h"

namespace platform {

class Texture2D;

class MotionStreak : public Node {
public:
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    MotionStreak();
    ~MotionStreak() override;
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    float getFadeTime() const { return fade_; }
    float getMinSeg() const { return minSeg_; }
    float getStroke() const { return stroke_; }
    void setStroke(float stroke) { stroke_ = stroke; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Removes every point.
    void reset() { points_.clear(); }
    // Laid points still showing, oldest first; `fade` runs from 1 to 0.
    struct Point {
        Vec2 position;
        float fade;
    };
    const std::vector<Point>& getPoints() const { return points_; }

    void onEnter() override;
    void update(double dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    void drawRibbon(Renderer& renderer, const AffineTransform& parentTransform);

    float fade_ = 0;
    float minSeg_ = 0;
    float stroke_ = 0;
    size_t maxPoints_ = 2;
    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<Point> points_;
};

} // namespace platform
