#pragma once
// The instant actions: each does its one thing on its first step and is done.
//
// Show, Hide, ToggleVisibility, Place, RemoveSelf, CallFunc and CallFuncN.
// Every create function returns an autoreleased action; clone and reverse
// return new autoreleased actions (an instant with no opposite reverses to a
// copy of itself).
#include <functional>

#include "platform/actions/Action.h"
#include "platform/core/Geometry.h"

namespace platform {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(double t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(double t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(double t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(double t) override;
    Place* clone() const override;
    Place* reverse() const override;

private:
    Vec2 position_;
};

// Takes its node out of the tree. With cleanup (the default) the node's
// actions stop too, including the sequence this action is a step of, so the
// steps after it do not run.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(double t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    bool cleanup_ = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(double t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    std::function<void()> fn_;
};

// A call-back that is handed the node running it.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    void update(double t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> fn_;
};

} // namespace platform
