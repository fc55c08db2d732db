#pragma once
// Runs the actions of every node, once per frame.
//
// Targets are stepped in the order their action lists were created, and each
// target's actions in the order they were added. An action added in frame N
// is first stepped in frame N+1. Finished actions leave the list in the step
// they finish (after their `stop`). Stopping actions from inside an action's
// own callback (stopAllActions from a CallFunc) is safe: removed entries are
// only marked during the tick and swept afterwards.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One frame: steps every action that was added before this frame.
    void update(double dt, uint64_t frame);
    // The frame number that new actions are stamped with.
    void setCurrentFrame(uint64_t frame) { currentFrame_ = frame; }

private:
    struct Entry {
        Action* action;
        uint64_t addedFrame;
        bool removed;
    };
    struct Element {
        Node* target;
        std::vector<Entry> actions;
        bool paused;
        bool dead;  // no actions left; swept after the tick
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void stopAndRelease(Entry& e);
    void sweep();

    std::vector<Element*> elements_;  // creation order
    std::unordered_map<const Node*, Element*> byTarget_;
    uint64_t currentFrame_ = 0;
    bool inTick_ = false;
    bool dirty_ = false;  // something was removed since the last sweep
};

} // namespace platform
