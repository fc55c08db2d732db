/*
 * Shows a rectangle of a texture as one quad. The initialisers that take a picture all end in
 * initWithTexture(texture, rect), and the factories for them share a helper that autoreleases the
 * new sprite or deletes it on failure. Texture, rectangle and content size belong together, so the
 * setters that change the picture also set the size, and draw() passes the current state to the
 * renderer.
 */
#include "platform/nodes/Sprite.h"

#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/SpriteFrame.h"

namespace platform {

namespace {

// A null texture gives an empty rectangle, so setting one also empties the content size.
Rect wholePicture(const Texture2D* t) { return t ? Rect(Vec2::ZERO, t->getContentSize()) : Rect::ZERO; }

// Builds a sprite with one of its init functions; autoreleased, or null when
// the init fails.
template <typename Init>
Sprite* make(Init init) {
    auto* s = new Sprite();
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

} // namespace

Sprite* Sprite::create() { return createWith<Sprite>(); }
Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = TextureCache::instance().addImage(file);
    return initWithTexture(t, wholePicture(t));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithTexture(TextureCache::instance().addImage(file), rect);
}

bool Sprite::initWithTexture(Texture2D* texture) { return initWithTexture(texture, wholePicture(texture)); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    // Not the virtual init: a subclass's init may call back into here.
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    texture_ = texture;
    // The texture is stored first because setTextureRect() is virtual and an override may read it.
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect())) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::instance().addImage(file)); }

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // This drops any smaller rectangle chosen before; a caller that wants one sets it after the
    // texture.
    setTextureRect(wholePicture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

// A null frame leaves the current picture in place. The members are written directly, so overrides
// of setTexture() and setTextureRect() do not run here.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    setContentSize(frame->getOriginalSize());
}

// Each call builds a new autoreleased frame, so comparing pointers does not tell whether a frame
// is shown; isFrameDisplayed() compares texture and rectangle instead.
SpriteFrame* Sprite::getSpriteFrame() const {
    return texture_ ? SpriteFrame::createWithTexture(texture_.get(), rect_) : nullptr;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (!texture_) return;
    TexturedQuad q;
    q.texture = texture_.get();
    q.textureRect = rect_;
    // The quad takes the content size, not the rectangle's, so a content size set separately
    // stretches the picture.
    q.size = contentSize_;
    q.transform = transform;
    q.flipX = flipX_;
    q.flipY = flipY_;
    q.color = getDisplayedColor();
    q.opacity = getDisplayedOpacity();
    q.blend = blend_;
    renderer.drawQuad(q);
}

} // namespace platform
