/*
 * Keeps no timer or flag of its own: the lock is simply the actions running on one borrowed node,
 * so overlapping holds need no bookkeeping.
 */
#include "BusyLock.h"

#include "platform/actions/Actions.h"
#include "platform/core/Node.h"

using namespace platform;

void BusyLock::hold(double seconds) const {
    if (node_) node_->runAction(DelayTime::create(seconds));
}

void BusyLock::hold(FiniteTimeAction* action) const {
    if (node_ && action) node_->runAction(action);
}

void BusyLock::holdThen(double seconds, std::function<void()> then) const {
    if (node_) node_->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then))));
}

void BusyLock::release() const {
    // Drops a call still pending from holdThen too, since it sits in the same sequence.
    if (node_) node_->stopAllActions();
}

bool BusyLock::isBusy() const { return node_ && node_->getNumberOfRunningActions() > 0; }
