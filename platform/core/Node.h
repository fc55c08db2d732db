#pragma once
// The scene-graph node.
//
// Rules the game relies on:
// - Children are placed in the parent's content space: origin at the parent's
//   bottom-left corner, whatever its anchor.
// - Draw order: children with negative z before the parent, then the parent,
//   then the rest; equal z in order of arrival, and changing a node's z gives it
//   a new arrival.
// - Opacity is a uint8_t that reads back exactly. It does not cascade to
//   children unless cascading is switched on (menu items switch it on).
//   Visibility cascades when drawing.
// - getBoundingBox is the axis-aligned box, in the parent's space, of the
//   node's own content rectangle under its transform; it excludes children and
//   ignores visibility.
// - Actions and timers registered on a node that is not running wait until it
//   enters. Removing a node with cleanup stops its actions and drops its timers.
// - Tags default to -1; getChildByTag returns the first child in child order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }
    // Nodes alive in the process right now, in a scene or not (the frame
    // thread's count: nodes are made and freed there only).
    static size_t liveCount();

    // --- geometry -----------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // Scenes and layers are placed by their bottom-left corner: the anchor only
    // serves as the centre of scale and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    // The x scale (the game reads getScale on uniformly scaled nodes).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise (as on screen). setRotation sets both rotation skews.
    virtual void setRotation(float deg);
    float getRotation() const { return rotationX_; }
    void setRotationSkewX(float deg);
    void setRotationSkewY(float deg);
    float getRotationSkewX() const { return rotationX_; }
    float getRotationSkewY() const { return rotationY_; }

    void setSkewX(float deg);
    void setSkewY(float deg);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // --- look -------------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- identity -----------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- children -----------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    template <typename T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }
    // Children in draw order (z, then arrival).
    std::vector<Node*> sortedChildren() const;
    // The scene this node is in, or nullptr.
    Scene* getScene() const;

    // --- transforms -------------------------------------------------------
    // Node content space (origin bottom-left of the content rect) to parent.
    virtual AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    virtual Rect getBoundingBox() const;

    // --- life cycle -------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and drops timers, here and in every child.
    virtual void cleanup();

    // --- actions ----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling -------------------------------------------------------
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(double dt) { (void)dt; }
    // A timer keyed by name on this node.
    void schedule(std::function<void(double)> cb, const std::string& key, double interval = 0,
                  unsigned repeat = 4294967295u, double delay = 0);
    void scheduleOnce(std::function<void(double)> cb, double delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Member-function timers, keyed by the member function itself, so that
    // scheduling the same method again re-arms its timer.
    template <typename T>
    void schedule(void (T::*method)(double), double interval = 0, unsigned repeat = 4294967295u,
                  double delay = 0) {
        T* self = static_cast<T*>(this);
        schedule([self, method](double dt) { (self->*method)(dt); }, methodKey(method), interval, repeat, delay);
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(double), double delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, method](double dt) { (self->*method)(dt); }, delay, methodKey(method));
    }
    template <typename T>
    void unschedule(void (T::*method)(double)) { unschedule(methodKey(method)); }
    template <typename T>
    bool isScheduled(void (T::*method)(double)) const { return isScheduled(methodKey(method)); }
    void unscheduleAllCallbacks();
    // Pauses or resumes this node's actions and timers (not its children's).
    virtual void pause();
    virtual void resume();

    // --- drawing ----------------------------------------------------------
    // Draw order traversal; `parentTransform` maps the parent's content space
    // to window design space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    // Draws the node's own content; `transform` maps this node's content space
    // to window design space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags);

    // The director's services, for convenience.
    Scheduler& getScheduler() const;
    ActionManager& getActionManager() const;
    EventDispatcher& getEventDispatcher() const;

    // The next order of arrival; shared by all nodes.
    static uint64_t nextArrival();

protected:
    template <typename M>
    static std::string methodKey(M method) {
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        return std::string("method:") + std::string(bytes, sizeof(M));
    }
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotationX_ = 0, rotationY_ = 0;
    float skewX_ = 0, skewY_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
};

} // namespace platform
