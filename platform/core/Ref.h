#pragma once
// Reference counting with an autorelease pool that the director drains at the
// end of every frame.
//
// A new object starts with one reference. `autorelease` hands that reference
// to the pool, so an object made by a `create` function and not retained by
// the end of the frame is freed then. Parents retain their children, action
// managers their actions, sequences their steps.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* ref) { objects_.push_back(ref); }
    // Releases every object handed over since the last clear; objects that
    // autorelease themselves while the pool drains wait for the next clear.
    void clear();
    size_t size() const { return objects_.size(); }
    bool contains(const Ref* ref) const;

private:
    std::vector<Ref*> objects_;
};

// Owning handle for platform code that keeps a Ref alive outside the tree.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) { std::swap(p_, o.p_); }
private:
    T* p_ = nullptr;
};

// Builds T with `new`, runs `init(args...)` and autoreleases it; nullptr when
// init fails. The create functions of the platform's node types use it.
template <typename T, typename... Args>
T* createWith(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace platform
