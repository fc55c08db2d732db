#include "MaskNode.h"

#include "platform/core/Assert.h"
#include "platform/core/Director.h"
#include "platform/gfx/BlendFunc.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

// The mask keeps what lies under its opaque pixels and takes the rest away
// (blend {ZERO, SRC_ALPHA}; {ZERO, ONE_MINUS_SRC_ALPHA} would do the opposite
// and punch the mask's shape out of the object).
void makeCutter(Sprite* mask) {
    if (mask) mask->setBlendFunc(BlendFunc::KEEP);
}

// The new one is held before the former is let go, so that handing in the
// one already held keeps it alive.
template <typename T>
void hold(T*& slot, T* next) {
    if (next) next->retain();
    if (slot) slot->release();
    slot = next;
}

} // namespace

MaskNode* MaskNode::createMaskForObject(Node* object, Sprite* mask) {
    auto* node = new MaskNode();
    if (!node->initWithObject(object, mask)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool MaskNode::initWithObject(Node* object, Sprite* mask) {
    if (!Node::init()) return false;
    DINO_ASSERT(object != nullptr, "Invalid sprite for object");
    DINO_ASSERT(mask != nullptr, "Invalid sprite for mask");
    hold(object_, object);
    hold(mask_, mask);
    makeCutter(mask_);

    Size win = Director::getInstance()->getWinSize();
    RenderTexture* rt = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (rt) {
        rt->getSprite()->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        rt->setPosition(win.width / 2, win.height / 2);
        addChild(rt);
    }
    hold(masked_, rt);
    return true;
}

MaskNode::~MaskNode() {
    if (masked_) masked_->release();
    if (mask_) mask_->release();
    if (object_) object_->release();
}

void MaskNode::drawIntoTexture(const Color4F* clearTo, bool withObject) {
    if (!masked_ || !mask_ || (withObject && !object_)) return;
    Renderer& renderer = Renderer::instance();
    if (clearTo)
        masked_->beginWithClear(clearTo->r, clearTo->g, clearTo->b, clearTo->a);
    else
        masked_->begin();
    if (withObject) object_->visit(renderer, AffineTransform::identity(), 0);
    renderer.setColorMask(false, false, false, true);
    mask_->visit(renderer, AffineTransform::identity(), 0);
    renderer.setColorMask(true, true, true, true);
    masked_->end();
}

void MaskNode::mask() { drawIntoTexture(nullptr, true); }

void MaskNode::maskWithoutClear() { mask(); }

void MaskNode::maskWithClear(float r, float g, float b, float a) {
    const Color4F colour(r, g, b, a);
    drawIntoTexture(&colour, true);
}

void MaskNode::reDrawMask() { drawIntoTexture(nullptr, false); }

void MaskNode::setObject(Node* node) { hold(object_, node); }

void MaskNode::setMask(Sprite* sprite) {
    hold(mask_, sprite);
    makeCutter(mask_);
}

void MaskNode::setMasked(RenderTexture* renderTexture) { hold(masked_, renderTexture); }
