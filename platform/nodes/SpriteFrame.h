#pragma once
// A rectangle of a texture that a sprite can show: one frame of a frame
// animation.
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The rectangle (pixels, origin top-left) of the picture `file`, loaded
    // through the texture cache (the placeholder when it is missing).
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    // The size a sprite showing this frame gets.
    const Size& getOriginalSize() const { return originalSize_; }
    SpriteFrame* clone() const;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    Size originalSize_;
};

} // namespace platform
