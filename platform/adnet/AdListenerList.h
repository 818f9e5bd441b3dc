#pragma once

#include <functional>
#include <vector>

#include "platform/adnet/AdListener.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cs {

// The listeners of the ad client. Each is held by a handle to its component,
// so a destroyed listener (or one whose object is being destroyed) hears nothing.
class AdListenerList {
public:
    // Adds a listener once; it must be a component (a behaviour).
    void add(AdListener& listener);
    // Calls notify on every live listener, in the order they were added.
    void notifyAll(const std::function<void(AdListener&)>& notify);

private:
    struct Entry {
        Handle<Component> life;
        AdListener* listener;
    };
    static bool alive(const Entry& entry);

    std::vector<Entry> entries_;
};

}  // namespace cs
