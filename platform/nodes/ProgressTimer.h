#pragma once
// A bar that shows part of a sprite's picture: the game's progress bars.
//
// The shown part grows from the midpoint (in the sprite's content, 0 to 1 on
// each axis) as the percentage goes from 0 to 100. The bar change rate says
// how much each axis follows the percentage: (1, 0) is a horizontal bar that
// keeps its full height, (0, 1) a vertical one; a midpoint of (0, y) fills
// from the left, (x, 0) from the bottom, (0.5, y) from the middle outwards.
// The percentage is kept within 0 to 100.
#include <cstdint>

#include "platform/core/Node.h"

namespace platform {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // A bar over the sprite's picture, empty (0 %); null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return changeRate_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    // The sprite keeps its picture, colour and opacity; the bar draws them.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    // The part of the content rectangle that shows, in content space.
    Rect getVisibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    Type type_ = Type::BAR;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    float percentage_ = 0;
    Sprite* sprite_ = nullptr;
};

} // namespace platform
