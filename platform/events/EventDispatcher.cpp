/*
 * Keeps the registered listeners and carries each touch from its beginning to its end. A began
 * touch is offered to the listeners in order, and those whose handler returns true become
 * claimers; later moves and the end or cancel go to the claimers alone. Keys have no claimers and
 * are offered afresh each time. The listener list and each claim hold a reference of their own.
 * Handlers may add or remove listeners while they run, so the loops work on copies, and removed
 * entries leave the list when the outermost dispatch finishes.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"

namespace platform {

// The pool owns the only reference at first, so a listener that is not added before the pool is
// next cleared is freed then.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    sweep();
    if (touch_) touch_->release();
    for (auto* c : claimers_) c->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    if (!l || !node || l->registered_) return;
    l->retain();
    l->registered_ = true;
    l->node_ = node;
    l->fixedPriority_ = 0;
    l->order_ = ++nextOrder_;
    // A listener on a node that is not yet running starts paused and hears nothing until
    // resumeListenersForNode is called for that node.
    l->paused_ = !node->isRunning();
    listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    if (!l || l->registered_) return;
    l->retain();
    l->registered_ = true;
    l->node_ = nullptr;
    l->fixedPriority_ = priority == 0 ? 1 : priority;  // 0 belongs to the scene graph
    l->order_ = ++nextOrder_;
    listeners_.push_back(l);
}

void EventDispatcher::removeEventListener(EventListener* l) {
    if (!l || !l->registered_) return;
    l->registered_ = false;
    l->node_ = nullptr;
    // Removal in the middle of a touch also ends the claim, so no move or end follows. The claim's
    // reference is dropped here, the list's own in sweep.
    auto c = std::find(claimers_.begin(), claimers_.end(), l);
    if (c != claimers_.end()) {
        claimers_.erase(c);
        l->release();
    }
    // During a dispatch the entry stays in the list, where the cleared registered_ flag makes
    // listening turn it away.
    if (!dispatching_) sweep();
}

// Each removal may sweep the list, so the listeners to remove are picked first.
void EventDispatcher::removeListenersForNode(Node* node) {
    std::vector<EventListener*> going;
    for (EventListener* l : listeners_)
        if (l->registered_ && l->node_ == node) going.push_back(l);
    for (EventListener* l : going) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> going;
    for (EventListener* l : listeners_)
        if (l->registered_) going.push_back(l);
    for (EventListener* l : going) removeEventListener(l);
}

void EventDispatcher::pauseListenersForNode(Node* node) {
    for (EventListener* l : listeners_)
        if (l->node_ == node) l->paused_ = true;
}

void EventDispatcher::resumeListenersForNode(Node* node) {
    for (EventListener* l : listeners_)
        if (l->node_ == node) l->paused_ = false;
}

size_t EventDispatcher::listenerCount() const {
    size_t n = 0;
    for (const EventListener* l : listeners_)
        if (l->registered_) ++n;
    return n;
}

void EventDispatcher::sweep() {
    auto it = std::remove_if(listeners_.begin(), listeners_.end(), [](EventListener* l) {
        if (l->registered_) return false;
        l->release();
        return true;
    });
    listeners_.erase(it, listeners_.end());
}

namespace {
// Numbers children with negative z first, then the node, then its other children, which relies on
// sortedChildren being in ascending z. A node with children at z -1 and 2 gives them 0 and 2 and
// takes 1 itself.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order, size_t& next) {
    if (!node) return;
    std::vector<Node*> kids = node->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(kids[i], order, next);
    order[node] = next++;
    for (; i < kids.size(); ++i) numberInDrawOrder(kids[i], order, next);
}
} // namespace

// Asked when the order is built and again just before a began or key handler is called, since an
// earlier handler may have removed, disabled or paused this listener or stopped its node.
bool EventDispatcher::listening(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    if (l->node_ && !l->node_->isRunning()) return false;
    return true;
}

// Sorts the listeners of one kind into three groups and joins them. The result holds plain
// pointers, so callers retain each one before running any handler.
std::vector<EventListener*> EventDispatcher::ordered(int kind) const {
    std::vector<EventListener*> neg, graph, pos;
    for (EventListener* l : listeners_) {
        if (static_cast<int>(l->getKind()) != kind || !listening(l)) continue;
        if (l->node_) graph.push_back(l);
        else if (l->fixedPriority_ < 0) neg.push_back(l);
        else pos.push_back(l);
    }
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(neg.begin(), neg.end(), byFixed);
    std::sort(pos.begin(), pos.end(), byFixed);
    // The walk over the whole scene tree is made only when some scene-graph listener is there to
    // need it.
    if (!graph.empty()) {
        std::unordered_map<const Node*, size_t> drawOrder;
        size_t next = 0;
        Director* d = Director::getInstance();
        numberInDrawOrder(d->getRunningScene(), drawOrder, next);
        // Listeners outside the running scene (a covered scene) hear nothing.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](EventListener* l) { return !drawOrder.count(l->node_); }),
                    graph.end());
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            // Each node left here is in the map, so the [] lookups find an entry and add none.
            size_t da = drawOrder[a->node_], db = drawOrder[b->node_];
            if (da != db) return da > db;  // topmost first
            return a->order_ > b->order_;  // the later listener of one node first
        });
    }
    std::vector<EventListener*> out;
    out.reserve(neg.size() + graph.size() + pos.size());
    out.insert(out.end(), neg.begin(), neg.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), pos.begin(), pos.end());
    return out;
}

bool EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (!enabled_ || touch_) return false;  // one touch at a time
    touch_ = new Touch();
    touch_->setTouchInfo(id, location);
    EventTouch ev(EventTouch::EventCode::BEGAN, touch_);
    ++dispatching_;
    std::vector<EventListener*> ls = ordered(static_cast<int>(EventListener::Kind::TOUCH_ONE_BY_ONE));
    // A handler may remove listeners further down the list; these references keep the pointers
    // valid until the loop is over.
    for (EventListener* l : ls) l->retain();
    for (EventListener* base : ls) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (!listening(l) || !l->onTouchBegan) continue;
        Director::CallerScope caller(l->node_);
        if (l->onTouchBegan(touch_, &ev)) {
            // The handler may have removed its own listener, and a claim made then would never be
            // told of the touch again.
            if (l->registered_) {
                l->retain();
                claimers_.push_back(l);
            }
            // Swallowing counts only together with a claim. A claimer that does not swallow lets
            // the following listeners claim the same touch as well.
            if (l->isSwallowTouches()) break;
        }
        if (ev.isStopped()) break;
    }
    for (EventListener* l : ls) l->release();
    --dispatching_;
    if (!dispatching_) sweep();
    bool claimed = !claimers_.empty();
    // With no claimer the touch is dropped at once, which leaves the way open for the next
    // pointer.
    if (!claimed) {
        touch_->release();
        touch_ = nullptr;
    }
    return claimed;
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    if (!touch_ || touch_->getID() != id) return;
    // Updated even while dispatch is disabled, so the touch holds its latest position when
    // handlers are called again.
    touch_->setTouchInfo(id, location);
    if (!enabled_) return;
    EventTouch ev(EventTouch::EventCode::MOVED, touch_);
    ++dispatching_;
    // A handler that removes a claimer shrinks claimers_, which would break a loop running over it
    // directly.
    std::vector<EventListenerTouchOneByOne*> cs = claimers_;
    for (auto* l : cs) l->retain();
    for (auto* l : cs)
        if (l->registered_ && l->onTouchMoved) {
            Director::CallerScope caller(l->node_);
            l->onTouchMoved(touch_, &ev);
        }
    for (auto* l : cs) l->release();
    --dispatching_;
    if (!dispatching_) sweep();
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
    if (!touch_ || touch_->getID() != id) return;
    touch_->setTouchInfo(id, location);
    finishTouch(static_cast<int>(EventTouch::EventCode::ENDED), &location);
}

void EventDispatcher::touchCancelled() {
    if (!touch_) return;
    finishTouch(static_cast<int>(EventTouch::EventCode::CANCELLED), nullptr);
}

// Ends the touch for ENDED and CANCELLED alike. The claims are swapped out first, so a listener
// removed by a handler is no longer found in claimers_ and its claim is released once, by the loop
// here.
void EventDispatcher::finishTouch(int code, const Vec2*) {
    std::vector<EventListenerTouchOneByOne*> cs;
    cs.swap(claimers_);
    Touch* t = touch_;
    // Cleared before the handlers run, so they see no touch down and a new one can begin; t holds
    // the reference until the last line.
    touch_ = nullptr;
    auto ec = static_cast<EventTouch::EventCode>(code);
    EventTouch ev(ec, t);
    ++dispatching_;
    for (auto* l : cs) {
        // A paused claimer still hears the end, so it can finish what it began. With dispatch
        // disabled the handlers are skipped, but the claims are still released.
        if (l->registered_ && enabled_) {
            Director::CallerScope caller(l->node_);
            if (ec == EventTouch::EventCode::ENDED && l->onTouchEnded) l->onTouchEnded(t, &ev);
            if (ec == EventTouch::EventCode::CANCELLED && l->onTouchCancelled) l->onTouchCancelled(t, &ev);
        }
        l->release();
    }
    --dispatching_;
    if (!dispatching_) sweep();
    t->release();
}

// Each listening keyboard listener hears the key until one stops the event; handling a key does
// not by itself keep it from the others.
void EventDispatcher::keyPressed(KeyCode key) {
    if (!enabled_) return;
    EventKeyboard ev(key, true);
    ++dispatching_;
    std::vector<EventListener*> ls = ordered(static_cast<int>(EventListener::Kind::KEYBOARD));
    for (EventListener* l : ls) l->retain();
    for (EventListener* base : ls) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (listening(l) && l->onKeyPressed) {
            Director::CallerScope caller(l->node_);
            l->onKeyPressed(key, &ev);
        }
        if (ev.isStopped()) break;
    }
    for (EventListener* l : ls) l->release();
    --dispatching_;
    if (!dispatching_) sweep();
}

// The order is built anew and no press is remembered, so a listener that was added or resumed in
// between can get a release without its press.
void EventDispatcher::keyReleased(KeyCode key) {
    if (!enabled_) return;
    EventKeyboard ev(key, false);
    ++dispatching_;
    std::vector<EventListener*> ls = ordered(static_cast<int>(EventListener::Kind::KEYBOARD));
    for (EventListener* l : ls) l->retain();
    for (EventListener* base : ls) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (listening(l) && l->onKeyReleased) {
            Director::CallerScope caller(l->node_);
            l->onKeyReleased(key, &ev);
        }
        if (ev.isStopped()) break;
    }
    for (EventListener* l : ls) l->release();
    --dispatching_;
    if (!dispatching_) sweep();
}

} // namespace platform
