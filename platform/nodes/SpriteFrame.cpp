/*
 * Pairs a texture with a rectangle as a reference-counted frame; the factories and clone() all go
 * through initWithTexture(), which refuses a null texture.
 */
#include "platform/nodes/SpriteFrame.h"

#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"

namespace platform {

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::instance().addImage(file), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* f = new SpriteFrame();
    if (!f->initWithTexture(texture, rect)) {
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    originalSize_ = rect.size;
    return true;
}

// The copy shares the texture and is autoreleased, so a caller that keeps it must retain it.
SpriteFrame* SpriteFrame::clone() const { return createWithTexture(texture_.get(), rect_); }

} // namespace platform
