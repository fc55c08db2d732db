/*
 * Moves a node by computing its offset from a remembered start and writing start plus offset,
 * rather than adding small increments. Starting records the node's position; each update then goes
 * through placeAt, which shifts that start if the node was moved in between. MoveTo differs in
 * that its delta is derived at start from the end point.
 */
#include "platform/actions/MoveBy.h"

#include "platform/core/Node.h"

namespace platform {

MoveBy* MoveBy::create(double duration, const Vec2& delta) { return createWith<MoveBy>(duration, delta); }

bool MoveBy::init(double duration, const Vec2& delta) {
    deltaX_ = delta.x;
    deltaY_ = delta.y;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Vec2& p = target->getPosition();
    startX_ = p.x;
    startY_ = p.y;
    lastPlaced_ = p;
}

void MoveBy::placeAt(double ox, double oy) {
    if (!target_) return;
    const Vec2 now = target_->getPosition();
    // A position other than the one last written means something else moved the node, so the start
    // shifts by the same amount. If 5 was written and 8 is found, startX_ grows by 3 and the rest
    // of the path shifts with it.
    if (now != lastPlaced_) {
        startX_ += static_cast<double>(now.x) - lastPlaced_.x;
        startY_ += static_cast<double>(now.y) - lastPlaced_.y;
    }
    target_->setPosition(Vec2(static_cast<float>(startX_ + ox), static_cast<float>(startY_ + oy)));
    // Read back so that the next comparison uses what the node really holds; a stored value that
    // differed from the request would otherwise count as outside movement.
    lastPlaced_ = target_->getPosition();
}

void MoveBy::update(double t) { placeAt(deltaX_ * t, deltaY_ * t); }

MoveBy* MoveBy::clone() const {
    return create(duration_, Vec2(static_cast<float>(deltaX_), static_cast<float>(deltaY_)));
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, Vec2(static_cast<float>(-deltaX_), static_cast<float>(-deltaY_)));
}

MoveTo* MoveTo::create(double duration, const Vec2& position) { return createWith<MoveTo>(duration, position); }

bool MoveTo::init(double duration, const Vec2& position) {
    end_ = position;
    // The zero delta is a placeholder until startWithTarget computes the real one.
    return MoveBy::init(duration, Vec2());
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Exact in double, so that start + delta is the target itself.
    deltaX_ = static_cast<double>(end_.x) - startX_;
    deltaY_ = static_cast<double>(end_.y) - startY_;
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }
MoveTo* MoveTo::reverse() const { return clone(); }

} // namespace platform
