#pragma once
// A node that shows a rectangle of a texture over its content size, tinted by
// its displayed colour and faded by its displayed opacity.
//
// Sprites are anchored at their centre. A missing picture shows the texture
// cache's placeholder (64 x 64), so nothing is ever drawn from nothing.
// Changing the texture (setTexture with a file or a texture) makes the whole
// new picture the texture rectangle and the content size.
#include <string>

#include "platform/core/Node.h"
#include "platform/gfx/BlendFunc.h"

namespace platform {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // No picture: draws nothing until it gets one.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    // A rectangle of the picture, in pixels from its top-left corner.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    virtual void setTexture(const std::string& file);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setSpriteFrame(SpriteFrame* frame);
    // A new frame of the current texture and rectangle.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace platform
