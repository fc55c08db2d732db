#pragma once
// Moves: MoveBy and MoveTo.
//
// Moves stack: each step adds only this move's own change since its previous
// step, so two moves (or a move and a jump) on one node add up, and a node
// moved by someone else mid-way carries on from where it was put. A finished
// move lands exactly on start + delta; a MoveTo exactly on its target. The
// bookkeeping is in doubles so that the float position is rounded once.
#include "platform/actions/Action.h"
#include "platform/core/Geometry.h"

namespace platform {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double duration, const Vec2& delta);
    bool init(double duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    // Puts the node at the start position plus (ox, oy), after taking over
    // whatever others moved it by since this action's previous step.
    void placeAt(double ox, double oy);

    double deltaX_ = 0, deltaY_ = 0;
    double startX_ = 0, startY_ = 0;
    Vec2 lastPlaced_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(double duration, const Vec2& position);
    bool init(double duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    // A move to a place has no way back: the reverse is a copy.
    MoveTo* reverse() const override;

private:
    Vec2 end_;
};

} // namespace platform
