#pragma once
// Jumps: JumpBy and JumpTo.
//
// A jump is a move with arcs on top: `jumps` hops of `height` (negative
// heights hop downwards) while the node travels the delta. Jumps stack with
// moves and other jumps like moves do, and land exactly on start + delta (a
// JumpTo exactly on its target).
#include "platform/actions/MoveBy.h"

namespace platform {

class JumpBy : public MoveBy {
public:
    static JumpBy* create(double duration, const Vec2& delta, double height, int jumps);
    bool init(double duration, const Vec2& delta, double height, int jumps);
    void update(double t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    double height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(double duration, const Vec2& position, double height, int jumps);
    bool init(double duration, const Vec2& position, double height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    // A jump to a place has no way back: the reverse is a copy.
    JumpTo* reverse() const override;

private:
    Vec2 end_;
};

} // namespace platform
