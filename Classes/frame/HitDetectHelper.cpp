/*
 * Draws one sprite into a 1 x 1 texture and reads that pixel back to decide whether the sprite is
 * hit. hitTest() creates or reuses the shared objects, moves the sprite so the tested point falls
 * on the origin, visits the sprite and then the reading node, restores the sprite and renders. The
 * reading node has its four bytes only once the queued commands have run, so the result is looked
 * at last.
 */
#include "HitDetectHelper.h"

#include "platform/core/Director.h"
#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

RenderTexture* HitDetectHelper::_sharedRenderTexture = nullptr;
HitDetectHelper::HitDetectHelperNode* HitDetectHelper::_helperNode = nullptr;

namespace {
const ResetHook kReleaseHitTexture("hit test", [] { HitDetectHelper::releaseShared(); });
} // namespace

// Gives back the references hitTest() took with retain(). The null pointers are what makes the
// next test build both again, and a second call in a row does nothing.
void HitDetectHelper::releaseShared() {
    if (_sharedRenderTexture) _sharedRenderTexture->release();
    if (_helperNode) _helperNode->release();
    _sharedRenderTexture = nullptr;
    _helperNode = nullptr;
}

HitDetectHelper::HitDetectHelperNode* HitDetectHelper::HitDetectHelperNode::create(const Vec2& p) {
    return createWith<HitDetectHelperNode>(p);
}

bool HitDetectHelper::HitDetectHelperNode::init(const Vec2& p) {
    pixelPoint_ = p;
    reset();
    return Node::init();
}

void HitDetectHelper::HitDetectHelperNode::reset() {
    pixelRead_ = false;
    for (uint8_t& b : pixel_) b = 0;
}

uint8_t HitDetectHelper::HitDetectHelperNode::getPixelValue(int index) const {
    if (!pixelRead_) log("Pixel not read yet.");
    if (index < 0 || index > 3) {
        log("Out of bounds.");
        return 0;
    }
    return pixel_[index];
}

// The read is queued rather than done here, so that it takes its place in the renderer's command
// order behind the sprite visited before it.
void HitDetectHelper::HitDetectHelperNode::draw(Renderer& renderer, const AffineTransform&, uint32_t) {
    renderer.addCommand([this] { readPixel(); });
}

void HitDetectHelper::HitDetectHelperNode::readPixel() {
    Color4B c = Renderer::instance().readPixel(static_cast<int>(pixelPoint_.x), static_cast<int>(pixelPoint_.y));
    pixel_[0] = c.r;
    pixel_[1] = c.g;
    pixel_[2] = c.b;
    pixel_[3] = c.a;
    pixelRead_ = true;
}

bool HitDetectHelper::hitTest(Sprite* sprite, const Vec2& point) {
    if (!sprite) return false;
    if (!_sharedRenderTexture) {
        Size win = Director::getInstance()->getWinSize();
        _sharedRenderTexture = RenderTexture::create(1, 1, Texture2D::PixelFormat::RGBA8888);
        _sharedRenderTexture->retain();
        _sharedRenderTexture->setKeepMatrix(true);
        // One design point per pixel, whatever the screen: the point lands on pixel (0, 0).
        _sharedRenderTexture->setVirtualViewport(Vec2(0, 0), Rect(0, 0, win.width, win.height),
                                                 Rect(0, 0, win.width, win.height));
    }
    if (_helperNode) {
        // Clears the last test's bytes and flag, so an old reading cannot answer for this sprite.
        _helperNode->reset();
    } else {
        _helperNode = HitDetectHelperNode::create(Vec2(0, 0));
        _helperNode->retain();
    }

    _sharedRenderTexture->beginWithClear(0, 0, 0, 0);
    Vec2 position = sprite->getPosition();
    Vec2 anchor = sprite->getAnchorPoint();
    float rotX = sprite->getRotationSkewX(), rotY = sprite->getRotationSkewY();
    float skewX = sprite->getSkewX(), skewY = sprite->getSkewY();
    float scaleX = sprite->getScaleX(), scaleY = sprite->getScaleY();
    sprite->setAnchorPoint(Vec2(0, 0));
    // With the anchor at its corner, a sprite at (-30, -40) has its own point (30, 40) on the
    // origin, which is pixel (0, 0).
    sprite->setPosition(-point.x, -point.y);
    sprite->setRotationSkewX(0);
    sprite->setRotationSkewY(0);
    sprite->setSkewX(0);
    sprite->setSkewY(0);
    // The point is in the sprite's own space, so it is tested at scale 1.
    sprite->setScale(1, 1);

    Renderer& renderer = Renderer::instance();
    sprite->visit(renderer, AffineTransform::identity(), 0);
    // Must follow the sprite's visit and come before end(), so the read is queued while the
    // texture is the target.
    _helperNode->visit(renderer, AffineTransform::identity(), 0);

    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setRotationSkewX(rotX);
    sprite->setRotationSkewY(rotY);
    sprite->setSkewX(skewX);
    sprite->setSkewY(skewY);
    sprite->setScale(scaleX, scaleY);
    _sharedRenderTexture->end();
    renderer.render();

    if (!_helperNode->getPixelRead()) log("Pixel not read yet.");
    for (int i = 0; i < 4; ++i)
        if (_helperNode->getPixelValue(i) > 0) return true;
    return false;
}
