/*
 * Keeps one heap-allocated list per node that has actions, holding a reference on the node and on
 * its actions. A vector fixes the stepping order of the lists and a map finds them by node, so a
 * list has to enter and leave both. Removal goes through stopAndRelease, which stops and releases
 * the action at once but leaves its slot marked; sweep later compacts the lists and deletes the
 * empty ones. Outside a tick the removing call sweeps itself; during update the sweep waits for
 * the end, because it would shift the indexes the loops are using.
 */
#include "platform/actions/ActionManager.h"

#include <algorithm>

#include "platform/actions/Action.h"
#include "platform/core/Director.h"
#include "platform/core/Node.h"

namespace platform {

ActionManager::~ActionManager() { removeAllActions(); sweep(); }

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}
const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// The paused argument counts only when this call creates the target's list. An existing list keeps
// its own state, so adding with paused = false does not resume a paused node. A null action or
// target is ignored.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* el = find(target);
    if (!el || el->dead) {
        if (el) {
            // A list emptied earlier in this tick: start a fresh one at the end.
            byTarget_.erase(target);
        }
        el = new Element{target, {}, paused, false};
        // Held until sweep deletes the list, so the node outlives its entry in the map.
        target->retain();
        elements_.push_back(el);
        byTarget_[target] = el;
    }
    // Balanced by the release in stopAndRelease. The entry is stored before the start, so code run
    // by startWithTarget can already find the action by tag.
    action->retain();
    el->actions.push_back(Entry{action, currentFrame_, false});
    action->startWithTarget(target);
}

void ActionManager::stopAndRelease(Entry& e) {
    if (e.removed) return;
    // Marked before stop runs, so a nested removal of the same entry returns at the check above
    // instead of stopping and releasing the action twice.
    e.removed = true;
    dirty_ = true;
    Action* a = e.action;
    if (a->isRunning()) a->stop();
    a->release();
    e.action = nullptr;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element* el : elements_) {
        if (el->dead) continue;
        for (Entry& e : el->actions) {
            if (!e.removed && e.action == action) {
                stopAndRelease(e);
                if (!inTick_) sweep();
                return;
            }
        }
    }
}

// Takes out only the first match, in the order the actions were added; others with the same tag
// keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* el = find(target);
    if (!el || el->dead) return;
    for (Entry& e : el->actions) {
        if (!e.removed && e.action->getTag() == tag) {
            stopAndRelease(e);
            break;
        }
    }
    if (!inTick_) sweep();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* el = find(target);
    if (!el || el->dead) return;
    for (Entry& e : el->actions)
        if (!e.removed && e.action->getTag() == tag) stopAndRelease(e);
    if (!inTick_) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* el = find(target);
    if (!el || el->dead) return;
    // Stopping an action may run code that adds actions to the same target;
    // those are kept, so walk by index.
    for (size_t i = 0; i < el->actions.size(); ++i) stopAndRelease(el->actions[i]);
    if (!inTick_) sweep();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* el = elements_[i];
        for (size_t j = 0; j < el->actions.size(); ++j) stopAndRelease(el->actions[j]);
    }
    if (!inTick_) sweep();
}

// The returned pointer is borrowed: no reference is added, so a caller that keeps it must retain
// it.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* el = find(target);
    if (!el) return nullptr;
    for (const Entry& e : el->actions)
        if (!e.removed && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* el = find(target);
    if (!el) return 0;
    size_t n = 0;
    for (const Entry& e : el->actions)
        if (!e.removed) ++n;
    return n;
}

// Counts actions of paused targets too; only entries already marked as removed are left out.
size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const Element* el : elements_)
        for (const Entry& e : el->actions)
            if (!e.removed) ++n;
    return n;
}

// The flag lives in the list, so pausing a node without actions has no effect and is not
// remembered for actions added later. Set from a callback during the tick, it also holds back the
// node's remaining actions in that frame.
void ActionManager::pauseTarget(Node* target) {
    if (Element* el = find(target)) el->paused = true;
}
void ActionManager::resumeTarget(Node* target) {
    if (Element* el = find(target)) el->paused = false;
}
bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* el = find(target);
    return el && el->paused;
}

void ActionManager::update(double dt, uint64_t frame) {
    inTick_ = true;
    // Elements created during the tick are appended; their actions carry this
    // frame's stamp and wait for the next frame anyway.
    size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        Element* el = elements_[i];
        if (el->dead || el->paused) continue;
        el->target->retain();  // a callback may remove the node from the tree
        Director::CallerScope caller(el->target);
        // Fixed before stepping, so entries appended by a callback are not visited in this pass.
        size_t n = el->actions.size();
        for (size_t j = 0; j < n && !el->paused; ++j) {
            Entry& e0 = el->actions[j];
            // An action stamped with frame 7 is skipped by update(dt, 7) and first stepped by
            // update(dt, 8). This relies on the caller giving setCurrentFrame numbers from the
            // same count.
            if (e0.removed || e0.addedFrame >= frame) continue;
            Action* a = e0.action;
            // The step may remove this very action and drop the manager's reference; this one
            // keeps it alive until the checks below are done.
            a->retain();
            a->step(dt);
            // The vector may have grown during the step: look the entry up again.
            Entry& e = el->actions[j];
            if (!e.removed && a->isDone()) stopAndRelease(e);
            a->release();
        }
        el->target->release();
    }
    inTick_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (!dirty_) return;
    dirty_ = false;
    for (Element* el : elements_) {
        el->actions.erase(std::remove_if(el->actions.begin(), el->actions.end(),
                                         [](const Entry& e) { return e.removed; }),
                          el->actions.end());
        if (el->actions.empty()) el->dead = true;
    }
    // The predicate also frees what it rejects, which works because remove_if tests each pointer
    // exactly once.
    auto it = std::remove_if(elements_.begin(), elements_.end(), [this](Element* el) {
        if (!el->dead) return false;
        auto m = byTarget_.find(el->target);
        // The node may already map to a newer list; erasing without the comparison would leave
        // that one unreachable by lookup.
        if (m != byTarget_.end() && m->second == el) byTarget_.erase(m);
        el->target->release();
        delete el;
        return true;
    });
    elements_.erase(it, elements_.end());
}

} // namespace platform
