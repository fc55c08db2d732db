// Placeholder drawing of the transitions until the renderer draws them: the
// outgoing scene for the first half, the incoming one for the second.
#include "platform/transitions/TransitionScene.h"

namespace platform {

void TransitionFade::drawTransition(Renderer& r, const AffineTransform& t, uint32_t flags, float p) {
    Scene* s = p < 0.5f ? out_ : in_;
    if (s) s->visit(r, t, flags);
}

void TransitionCrossFade::drawTransition(Renderer& r, const AffineTransform& t, uint32_t flags, float p) {
    TransitionScene::drawTransition(r, t, flags, p);
}

void TransitionPageTurn::drawTransition(Renderer& r, const AffineTransform& t, uint32_t flags, float p) {
    TransitionScene::drawTransition(r, t, flags, p);
}

} // namespace platform
