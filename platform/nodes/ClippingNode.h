#pragma once
// Shows its children only where its stencil node draws (or, inverted, only
// where it does not), as a GL stencil buffer would.
//
// The stencil is any node (a draw node, a sprite), placed in this node's
// content space but not one of its children. A stencil pixel counts when its
// alpha is above the alpha threshold; at the default threshold of 1 every
// pixel the stencil covers at all counts. Without a visible stencil nothing
// shows, unless the node is inverted, when everything does. The edge of the
// clip is hard, pixel by pixel.
//
// A stencil that is a draw node holding one opaque axis-aligned rectangle
// on whole pixels (not inverted) clips by that rectangle, straight onto the
// frame; any other stencil goes through two window-sized layers. When the
// stencil is a plain sprite or draw node without children (not inverted),
// the content is drawn, and the stencil's pixels are read, only in the box
// the stencil can draw on: outside it nothing would show.
#include <cstdint>

#include "platform/core/Node.h"

namespace platform {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override { return true; }
    bool init(Node* stencil);

    Node* getStencil() const { return stencil_; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    // The stencil runs (its actions and timers) while this node does.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

} // namespace platform
