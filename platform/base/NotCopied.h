#pragma once

namespace cs {

// A member that a copy of its owner does not take over: the copy starts from
// the initial value (engine-side pointers, play counters and the like).
template <class T, T Initial = T{}>
struct NotCopied {
    T value = Initial;
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    operator T() const { return value; }  // NOLINT(google-explicit-constructor)
    NotCopied& operator=(T v)
    {
        value = v;
        return *this;
    }
};

}  // namespace cs
