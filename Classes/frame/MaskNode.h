#pragma once
// A node that cuts an object to the shape of a mask sprite: both are drawn
// into a window-sized render texture, the object first, then the mask with
// colour writes kept to alpha, so that the texture keeps the object only
// where the mask is opaque. The render texture (`getMasked`) is the node's
// child and shows the result; the object and the mask themselves are not
// children (they are held, one reference each, and only drawn into it).
//
//     MaskNode* m = MaskNode::createMaskForObject(picture, Sprite::create("Star.png"));
//     layer->addChild(m);
//     m->maskWithClear(0, 0, 0, 0);
//
// A null object or mask is reported with the debug assertion ("Invalid sprite
// for object" / "Invalid sprite for mask") and leaves an empty node: nothing
// is drawn into the texture until both are set.
#include "platform/core/Color.h"
#include "platform/core/Node.h"

namespace platform {
class RenderTexture;
class Sprite;
} // namespace platform

class MaskNode : public platform::Node {
public:
    static MaskNode* createMaskForObject(platform::Node* object, platform::Sprite* mask);
    bool initWithObject(platform::Node* object, platform::Sprite* mask);
    ~MaskNode() override;

    // Draws the object into the texture (on what it holds) and cuts it by the mask.
    void mask();
    void maskWithoutClear();
    // The same, on a texture first cleared to the colour.
    void maskWithClear(float r, float g, float b, float a);
    // Cuts what the texture holds by the mask again.
    void reDrawMask();

    void setObject(platform::Node* node);
    platform::Node* getObject() const { return object_; }
    void setMask(platform::Sprite* sprite);
    platform::Sprite* maskSprite() const { return mask_; }

    virtual platform::RenderTexture* getMasked() const { return masked_; }
    // Holds the new render texture in place of the former one (it does not
    // move it into the node's children).
    virtual void setMasked(platform::RenderTexture* renderTexture);

private:
    // Begins on the texture (cleared first when a colour is given), draws the
    // object if asked, cuts by the mask, ends.
    void drawIntoTexture(const platform::Color4F* clearTo, bool withObject);

    platform::Node* object_ = nullptr;           // retained
    platform::Sprite* mask_ = nullptr;           // retained
    platform::RenderTexture* masked_ = nullptr;  // retained, and a child
};
