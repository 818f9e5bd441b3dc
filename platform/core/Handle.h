#pragma once

#include <cassert>
#include <memory>

namespace cs {

// Anything a handle can point at carries a life token; the token dies with the target.
class Lived {
public:
    Lived() = default;
    Lived(const Lived&) : life_(std::make_shared<char>(0)) {}
    Lived& operator=(const Lived&) { return *this; }
    virtual ~Lived() = default;

    std::weak_ptr<const void> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

// A reference that tests empty once its target has been destroyed. Every
// reference that can outlive its target (statics, level-data fields, pending
// calls, listener registrations) is one of these.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target)  // NOLINT(google-explicit-constructor): a handle is made from a pointer freely
        : life_(target ? target->lifeToken() : std::weak_ptr<const void>()), ptr_(target)
    {
    }
    template <class U>
    Handle(const Handle<U>& other)  // NOLINT(google-explicit-constructor): upcast
        : Handle(static_cast<T*>(other.get()))
    {
    }

    T* get() const { return (ptr_ != nullptr && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    T* operator->() const
    {
        T* p = get();
        assert(p && "dereferenced an empty handle: test it first or set the reference in level data");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Handle(); }

    // The raw target regardless of liveness; only for remapping copies.
    T* rawTarget() const { return ptr_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<const void> life_;
    T* ptr_ = nullptr;
};

}  // namespace cs
