/*
 * Gives a node a texture that other nodes can be drawn into, and shows that texture through a
 * sprite. Beginning a pass works out a render target from the texture and the viewport settings
 * and pushes it on the renderer; ending pops it, so the two calls must pair up. Drawing in between
 * is only queued, which is why reading pixels back renders first and saving is itself a queued
 * command.
 */
#include "platform/gfx/RenderTexture.h"

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"

namespace platform {

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height, format)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format) {
    if (!Node::init()) return false;
    RefPtr<Texture2D> t(new Texture2D());
    // The RefPtr holds its own reference, so the one from new is dropped here; a failed return
    // below then frees the texture.
    t->release();
    if (!t->initAsRenderTarget(width, height, format)) return false;
    texture_ = t;
    Sprite* s = Sprite::createWithTexture(t.get());
    if (!s) return false;
    s->setFlippedY(true);
    sprite_ = s;
    return true;
}

RenderTexture::~RenderTexture() = default;

// Only stores the values: target() reads them at begin(), so a change made during a pass counts
// from the next begin().
void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    hasViewport_ = true;
    rtBegin_ = rtBegin;
    fullRect_ = fullRect;
    fullViewport_ = fullViewport;
}

// Scale is viewport size over projection size, and the offset is where the viewport starts in the
// texture. With a 400x300 texture, rtBegin (100, 50), fullRect 800x600 at the origin and
// fullViewport 1600x1200, the offset is (-200, -100) and the scale 4; keeping the matrix of an
// 800x600 window makes the scale 2.
RenderTarget RenderTexture::target() const {
    RenderTarget t;
    t.texture = texture_.get();
    t.bottomRowFirst = true;
    double tw = texture_->getPixelsWide(), th = texture_->getPixelsHigh();
    Size win = Renderer::instance().getWindowSize();
    double projW = keepMatrix_ ? win.width : tw, projH = keepMatrix_ ? win.height : th;
    double vx = 0, vy = 0, vw = tw, vh = th;
    // An empty fullRect would divide by zero below, so the viewport then stays the whole texture.
    if (hasViewport_ && fullRect_.size.width > 0 && fullRect_.size.height > 0) {
        vw = fullViewport_.size.width;
        vh = fullViewport_.size.height;
        vx = (fullRect_.origin.x - rtBegin_.x) * vw / fullRect_.size.width;
        vy = (fullRect_.origin.y - rtBegin_.y) * vh / fullRect_.size.height;
    }
    AffineTransform m;
    m.a = static_cast<float>(vw / projW);
    m.d = static_cast<float>(vh / projH);
    m.tx = static_cast<float>(vx);
    m.ty = static_cast<float>(vy);
    t.designToPixels = m;
    // GL clips drawing to the viewport.
    t.clipX = static_cast<int>(std::floor(vx));
    t.clipY = static_cast<int>(std::floor(vy));
    t.clipW = static_cast<int>(std::ceil(vw));
    t.clipH = static_cast<int>(std::ceil(vh));
    return t;
}

void RenderTexture::begin() { Renderer::instance().pushRenderTarget(target()); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // The target must be pushed first, or the clear would go to whichever one was current.
    begin();
    Renderer::instance().clear(Color4F(r, g, b, a));
}

void RenderTexture::end() { Renderer::instance().popRenderTarget(); }

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

Image* RenderTexture::newImage(bool flipImage) {
    Renderer::instance().render();
    std::vector<uint8_t> rgba = texture_->readPixels(flipImage);
    auto* image = new Image();
    if (!image->initWithRawData(rgba.data(), rgba.size(), texture_->getPixelsWide(), texture_->getPixelsHigh())) {
        image->release();
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    // Whole ".." path parts are refused, as in "a/../b" or "a/..", while dots inside a name, as in
    // "a..b", pass.
    bool escapes = fileName.empty() || fileName[0] == '/' || fileName == ".." || fileName.rfind("../", 0) == 0 ||
                   fileName.find("/../") != std::string::npos ||
                   (fileName.size() >= 3 && fileName.compare(fileName.size() - 3, 3, "/..") == 0);
    if (escapes) {
        log("RenderTexture: refused to save as \"%s\"", fileName.c_str());
        return false;
    }
    // Captured by the queued command and again by the deferred callback, this reference keeps the
    // node alive until both have run.
    RefPtr<RenderTexture> self(this);
    Renderer::instance().addCommand([self, fileName, isRGBA, callback] {
        std::vector<uint8_t> rgba = self->texture_->readPixels(true);
        RefPtr<Image> image(new Image());
        image->release();
        std::string fullPath = FileUtils::instance().getWritablePath() + fileName;
        if (!image->initWithRawData(rgba.data(), rgba.size(), self->texture_->getPixelsWide(),
                                    self->texture_->getPixelsHigh()) ||
            !image->saveToFile(fullPath, !isRGBA)) {
            log("RenderTexture: could not save \"%s\"", fullPath.c_str());
            return;
        }
        if (callback)
            Renderer::instance().deferToNextFrame([self, callback, fullPath] { callback(self.get(), fullPath); });
    });
    // True means the save was queued, not that the file was written.
    return true;
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    sprite_->visit(renderer, parentTransform * getNodeToParentTransform(), parentFlags);
}

} // namespace platform
