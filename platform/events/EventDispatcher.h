#pragma once
// Hands touches and keys to listeners.
//
// Order: fixed-priority listeners below 0 (lowest first), then scene-graph
// listeners topmost first (the reverse of draw order in the running scene),
// then fixed-priority listeners above 0. One touch at a time: while a touch is
// down, other pointers are ignored. A cancelled touch (focus lost, app sent to
// the background) goes to the claimers' cancel handlers.
#include <cstddef>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/events/Event.h"

namespace platform {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeListenersForNode(Node* node);
    void removeAllEventListeners();
    void pauseListenersForNode(Node* node);
    void resumeListenersForNode(Node* node);
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Raw input, in design space. Returns whether a listener claimed a began touch.
    bool touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    // Cancels the touch that is down, if any.
    void touchCancelled();
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    bool isTouchDown() const { return touch_ != nullptr; }
    size_t listenerCount() const;

private:
    std::vector<EventListener*> ordered(int kind) const;
    bool listening(const EventListener* l) const;
    void finishTouch(int code, const Vec2* location);
    void sweep();

    std::vector<EventListener*> listeners_;
    std::vector<EventListenerTouchOneByOne*> claimers_;
    Touch* touch_ = nullptr;
    unsigned long long nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

} // namespace platform
