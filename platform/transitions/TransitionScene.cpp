/*
 * Runs a timed change between two scenes that it retains. initWithDuration takes the incoming
 * scene and setOutScene the outgoing one, which has to be in place before onEnter if it is to be
 * told that its exit has begun. After onEnter, update sums the frame times and hands over to the
 * Director once the duration is reached. Drawing reads the same elapsed time: visit turns it into
 * a progress and passes that to the virtual drawTransition, where the subclasses choose how the
 * scenes are mixed.
 */
#include "platform/transitions/TransitionScene.h"

#include <algorithm>

#include "platform/actions/Action.h"
#include "platform/core/Director.h"
#include "platform/gfx/TransitionDraw.h"

namespace platform {

bool TransitionScene::initWithDuration(double seconds, Scene* in) {
    // Failing here leaves in_ null, so the destructor has nothing to release.
    if (!Scene::init() || !in) return false;
    duration_ = seconds < 0 ? 0 : seconds;
    in_ = in;
    in_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::setOutScene(Scene* out) {
    // Retaining before releasing keeps the scene alive when the one already held is passed in
    // again.
    if (out) out->retain();
    if (out_) out_->release();
    out_ = out;
}

float TransitionScene::getProgress() const {
    // A zero duration counts as complete, which also avoids dividing by zero below.
    if (duration_ <= 0) return 1.0f;
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    if (in_ && !in_->isRunning()) in_->onEnter();
    elapsed_ = 0;
    finished_ = false;
    scheduleUpdate();
}

void TransitionScene::update(double dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The tolerance lets the transition end on the frame where the summed steps fall just short of
    // the duration through rounding.
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        // Set before the call, so an update that arrives during or after it returns early and the
        // director is not told twice.
        finished_ = true;
        Director::getInstance()->finishTransition(this);
    }
}

void TransitionScene::onExit() { Scene::onExit(); }

void TransitionScene::cleanup() { Scene::cleanup(); }

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    drawTransition(renderer, parentTransform, parentFlags, getProgress());
}

void TransitionScene::drawTransition(Renderer& renderer, const AffineTransform& t, uint32_t flags, float) {
    if (out_) out_->visit(renderer, t, flags);
    if (in_) in_->visit(renderer, t, flags);
}

TransitionFade* TransitionFade::create(double seconds, Scene* in) { return create(seconds, in, Color3B::BLACK); }

TransitionFade* TransitionFade::create(double seconds, Scene* in, const Color3B& color) {
    return createWith<TransitionFade>(seconds, in, color);
}

bool TransitionFade::init(double seconds, Scene* in, const Color3B& color) {
    color_ = color;
    return initWithDuration(seconds, in);
}

uint8_t TransitionFade::veilOpacity() const {
    float p = getProgress();
    // Rises to 1 at the midpoint and falls back to 0. Progress 0.25 gives 0.5, and 0.5 * 255 + 0.5
    // is stored as 128.
    float a = p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f;
    return static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

TransitionCrossFade* TransitionCrossFade::create(double seconds, Scene* in) {
    return createWith<TransitionCrossFade>(seconds, in);
}

TransitionPageTurn* TransitionPageTurn::create(double seconds, Scene* in, bool backwards) {
    return createWith<TransitionPageTurn>(seconds, in, backwards);
}

bool TransitionPageTurn::init(double seconds, Scene* in, bool backwards) {
    backwards_ = backwards;
    return initWithDuration(seconds, in);
}

void TransitionFade::drawTransition(Renderer& r, const AffineTransform& t, uint32_t flags, float p) {
    // The scenes swap at progress 0.5, just where veilOpacity reaches 255.
    TransitionDraw::fade(r, p < 0.5f ? out_ : in_, t, flags, color_, veilOpacity());
}

void TransitionCrossFade::drawTransition(Renderer& r, const AffineTransform& t, uint32_t flags, float p) {
    TransitionDraw::crossFade(r, out_, in_, t, flags, p);
}

void TransitionPageTurn::drawTransition(Renderer& r, const AffineTransform& t, uint32_t flags, float p) {
    TransitionDraw::pageTurn(r, out_, in_, t, flags, p, backwards_);
}

} // namespace platform
