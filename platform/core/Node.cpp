/*
 * Keeps a tree of nodes in which a parent holds a reference to its children and a child points
 * back with a plain pointer. Setters mark the local transform dirty, and it is rebuilt when next
 * asked for; opacity and colour are instead pushed down at once. Adding to or removing from a
 * running parent drives the enter and exit calls, which in turn resume or pause the node's timers,
 * actions and listeners. Those live in the director's services, keyed by the node's address.
 * Drawing walks the tree from the top, multiplying transforms on the way.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/actions/Action.h"
#include "platform/actions/ActionManager.h"
#include "platform/core/Log.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Touch.h"

namespace platform {

// Starts at 1, so the default of 0 marks a node that has not been given a place yet.
uint64_t Node::nextArrival() {
    static uint64_t arrival = 0;
    return ++arrival;
}

Node* Node::create() { return createWith<Node>(); }

namespace {
size_t liveNodes = 0;
} // namespace

Node::Node() { ++liveNodes; }

size_t Node::liveCount() { return liveNodes; }

Node::~Node() {
    --liveNodes;
    for (Node* child : children_) {
        // Someone else may still hold the child, so its back pointer is cleared before this node's
        // reference goes.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Timer callbacks hold this node's raw address, so they have to be dropped before the memory
    // goes. The director is only peeked at here, and a null result skips the step.
    if (Director* d = Director::peekInstance()) {
        d->getScheduler().unscheduleAllForTarget(this);
        d->getEventDispatcher().removeListenersForNode(this);
    }
}

Scheduler& Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager& Node::getActionManager() const { return getScheduler().actionManager(); }
EventDispatcher& Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float deg) {
    rotationX_ = rotationY_ = deg;
    markTransformDirty();
}
void Node::setRotationSkewX(float deg) {
    rotationX_ = deg;
    markTransformDirty();
}
void Node::setRotationSkewY(float deg) {
    rotationY_ = deg;
    markTransformDirty();
}
void Node::setSkewX(float deg) {
    skewX_ = deg;
    markTransformDirty();
}
void Node::setSkewY(float deg) {
    skewY_ = deg;
    markTransformDirty();
}

AffineTransform Node::getNodeToParentTransform() const {
    // The cache covers this node's own transform only. A moved parent does not make it stale,
    // because world transforms are multiplied afresh from the chain of parents.
    if (!transformDirty_) return transform_;
    // Rotation is clockwise on screen; rotation skew x turns the y axis and
    // rotation skew y the x axis, so equal angles are a plain rotation.
    float rx = -degreesToRadians(rotationX_);
    // The minus sign turns clockwise degrees into the counter-clockwise angles that cos and sin
    // expect. At 90 degrees and scale 1, a = 0 and b = -1, so the x axis points down.
    float ry = -degreesToRadians(rotationY_);
    float cx = std::cos(rx), sx = std::sin(rx);
    float cy = std::cos(ry), sy = std::sin(ry);
    AffineTransform rs;
    rs.a = cy * scaleX_;
    rs.b = sy * scaleX_;
    rs.c = -sx * scaleY_;
    rs.d = cx * scaleY_;
    if (skewX_ != 0 || skewY_ != 0) {
        AffineTransform k;
        k.b = std::tan(degreesToRadians(skewY_));
        k.c = std::tan(degreesToRadians(skewX_));
        // Skew is the right-hand factor, so it acts on a point before scale and rotation do.
        rs = rs * k;
    }
    Vec2 ap = getAnchorPointInPoints();
    Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
    // Read right to left: move the anchor to the origin, scale and turn, then move to the
    // position. With size 40x20, anchor (0.5, 0.5) and position (100, 50), an unrotated node has
    // its corner at (80, 40). When the anchor is ignored for position, ap is added first, and the
    // corner lands on (100, 50) itself.
    AffineTransform t = AffineTransform::translation(origin.x, origin.y) * rs *
                        AffineTransform::translation(-ap.x, -ap.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, since its transform applies after those below it.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives a default Vec2 instead of being dereferenced.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- look -------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // 255 stands for "no influence": it is used for a root node and under a parent that does not
    // cascade.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so 255 * 255 does not overflow, and the division rounds
    // down: 128 under 128 gives 16384 / 255 = 64. Only the displayed value changes; opacity_ keeps
    // what was set.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // Switching off passes 255 down, which gives the children back their own opacity instead of
    // leaving the last cascaded value in place.
    for (Node* c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& p) {
    // Works per channel like opacity: 200 under 100 gives 78, and a white parent leaves the colour
    // unchanged.
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                              static_cast<uint8_t>(color_.b * p.b / 255));
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    for (Node* c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

// --- children ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int z) {
    if (!child) return;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Set before inserting, because insertion may run the child's onEnter, which can then already
    // read the tag.
    child->tag_ = tag;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, z);
}

void Node::insertChild(Node* child, int z) {
    // A node has at most one parent, so moving it means removing it from the old one first.
    if (child->parent_) {
        log("Node::addChild: child already has a parent; ignored");
        return;
    }
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextArrival();
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // Entering comes last, so the child's handlers see a finished link: parent, z, arrival and
    // displayed look are set. With no transition to wait for, both enter calls follow each other
    // directly.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // The exit handlers run while the child is still linked, so they can reach the parent and the
    // scene.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // The child may have been moved while exiting; find it again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it == children_.end()) return;
        index = static_cast<size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    // Comes last because this may be the final reference and destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // Only direct children are searched; a deeper descendant or a stranger is ignored.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Removes one match per call, so children that share a tag need a call each.
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's release may destroy this node, so nothing may touch its members after this
    // call.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> kids;
    // The swap empties the list first, so handlers that add or remove children cannot disturb the
    // loop, and a child added meanwhile stays. The references move to kids along with the
    // pointers, which is why each is released once below.
    kids.swap(children_);
    for (Node* child : kids) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = z;
    // Takes a new arrival even when z is unchanged: with A and B both at 0, reordering A to 0 puts
    // it after B. The stored child order, which tag and name lookups follow, does not change.
    child->orderOfArrival_ = nextArrival();
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    orderOfArrival_ = nextArrival();
}

std::vector<Node*> Node::sortedChildren() const {
    // Sorts a copy, leaving children_ in insertion order.
    std::vector<Node*> v = children_;
    std::stable_sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    return v;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor counts only if it really is a Scene; a detached subtree gives nullptr.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- life cycle -------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added here by a handler is entered by insertChild
    // at once. The running_ test in the loop then keeps a child from entering twice.
    running_ = true;
    resume();
    // Children may be added or removed while entering: walk a copy.
    std::vector<Node*> kids = children_;
    // The extra reference keeps a child alive if a sibling's handler removes it; the parent test
    // then skips it.
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->onExitTransitionDidStart();
}

void Node::onExit() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // Children exit before this node pauses and stops running. One that a handler has already
        // removed is no longer running, and is skipped.
        if (c->running_) c->onExit();
        c->release();
    }
    pause();
    running_ = false;
}

// Leaves the tree and running_ alone: it only drops registrations, listeners included, through the
// whole subtree.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher().removeListenersForNode(this);
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

// --- actions ------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument is the paused flag: on a node that is not running the action waits for the
    // resume() in onEnter.
    getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager().getNumberOfRunningActionsInTarget(this); }

// --- scheduling ---------------------------------------------------------------

void Node::scheduleUpdate() {
    getScheduler().scheduleUpdate(
        [this](double dt) {
            // Names this node as the caller until update returns, as asCaller does for the keyed
            // timers.
            Director::CallerScope caller(this);
            update(dt);
        },
        this, !running_);
}

void Node::unscheduleUpdate() { getScheduler().unscheduleUpdate(this); }

namespace {
// Timers run with their node as the caller, so that a scene change they ask
// for is traced to their scene.
std::function<void(double)> asCaller(const Node* node, std::function<void(double)> cb) {
    return [node, cb = std::move(cb)](double dt) {
        Director::CallerScope caller(node);
        cb(dt);
    };
}
} // namespace

void Node::schedule(std::function<void(double)> cb, const std::string& key, double interval, unsigned repeat,
                    double delay) {
    getScheduler().schedule(asCaller(this, std::move(cb)), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(double)> cb, double delay, const std::string& key) {
    getScheduler().scheduleOnce(asCaller(this, std::move(cb)), this, key, delay, !running_);
}

void Node::unschedule(const std::string& key) { getScheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return getScheduler().isScheduled(this, key); }
void Node::unscheduleAllCallbacks() { getScheduler().unscheduleAllForTarget(this); }

// Leaves running_ set, so an action or timer added while a running node is paused by hand is
// registered as not paused.
void Node::pause() {
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
    getEventDispatcher().pauseListenersForNode(this);
}

void Node::resume() {
    getScheduler().resumeTarget(this);
    getActionManager().resumeTarget(this);
    getEventDispatcher().resumeListenersForNode(this);
}

// --- drawing ------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Returning before the children are reached is what hides the whole subtree.
    if (!visible_) return;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    // A leaf skips the copy and sort below.
    if (children_.empty()) {
        draw(renderer, world, parentFlags);
        return;
    }
    std::vector<Node*> kids = sortedChildren();
    size_t i = 0;
    // The index carries on into the second loop. With z of -1, 0 and 2, the first child is drawn
    // here, then this node, then the other two.
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) kids[i]->visit(renderer, world, parentFlags);
    draw(renderer, world, parentFlags);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world, parentFlags);
}

// A plain node has no content of its own and serves to group and place its children.
void Node::draw(Renderer&, const AffineTransform&, uint32_t) {}

} // namespace platform
