/*
 * Gives up references in two ways, at once through release or later through a pool that is cleared
 * as a whole.
 */
#include "platform/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace platform {

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::clear() {
    // Destructors run below may add to the pool, which would upset a loop over objects_ itself.
    std::vector<Ref*> drained;
    drained.swap(objects_);
    for (Ref* r : drained) r->release();
}

bool AutoreleasePool::contains(const Ref* ref) const {
    return std::find(objects_.begin(), objects_.end(), ref) != objects_.end();
}

} // namespace platform
