/*
 * Carries out one-off effects on a node, or calls a function, from update, whose progress argument
 * is ignored. What an action needs is stored by init and passed on again by clone. Those that
 * touch the node do nothing while there is no target.
 */
#include "platform/actions/InstantActions.h"

#include <utility>

#include "platform/core/Node.h"

namespace platform {

Show* Show::create() { return createWith<Show>(); }
void Show::update(double) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createWith<Hide>(); }
void Hide::update(double) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createWith<ToggleVisibility>(); }
void ToggleVisibility::update(double) {
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the visibility, so the action is its own opposite.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

Place* Place::create(const Vec2& position) { return createWith<Place>(position); }
bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}
void Place::update(double) {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }
// The node's earlier position is not recorded, so the reverse places it at the same point again.
Place* Place::reverse() const { return clone(); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createWith<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}
void RemoveSelf::update(double) {
    // Copied to a local because the member may be null after the removal, when the release still
    // needs the node.
    Node* node = target_;
    if (!node) return;
    // The cleanup stops this action (and the sequence holding it), which
    // clears target_; hold the node until the removal is over.
    node->retain();
    node->removeFromParentAndCleanup(cleanup_);
    node->release();
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
RemoveSelf* RemoveSelf::reverse() const { return clone(); }

CallFunc* CallFunc::create(std::function<void()> fn) { return createWith<CallFunc>(std::move(fn)); }
bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}
void CallFunc::update(double) {
    // An empty function is skipped; calling it would throw std::bad_function_call.
    if (!fn_) return;
    // The call-back may stop the sequence that holds this action; the
    // callable must outlive the call.
    RefPtr<CallFunc> hold(this);
    fn_();
}
// Copies the callable with whatever it captured: values are duplicated, while captured pointers
// and references still lead to the same objects.
CallFunc* CallFunc::clone() const { return create(fn_); }
CallFunc* CallFunc::reverse() const { return clone(); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createWith<CallFuncN>(std::move(fn)); }
bool CallFuncN::init(std::function<void(Node*)> fn) {
    fn_ = std::move(fn);
    return true;
}
// Unlike CallFunc this also needs a target, so the call-back is not handed a null node.
void CallFuncN::update(double) {
    if (!fn_ || !target_) return;
    // Keeps fn_ alive if the call-back stops or removes the action that is running it.
    RefPtr<CallFuncN> hold(this);
    fn_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(fn_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }

} // namespace platform
