/*
 * Keeps the ad client's listeners as pairs of a handle and a raw pointer, and follows the pointer
 * only after the handle shows that the component still lives.
 */
#include "platform/adnet/AdListenerList.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameObject.h"

namespace cs {

bool AdListenerList::alive(const Entry& entry)
{
    const Component* c = entry.life.get();
    return c != nullptr && !(c->owner() != nullptr && c->owner()->isDestroyed());
}

void AdListenerList::add(AdListener& listener)
{
    auto* component = dynamic_cast<Component*>(&listener);
    assert(component != nullptr && "an ad listener must be a component, so that it stops hearing when destroyed");
    if (component == nullptr)
        return;
    // Empty handles go first: a leftover entry at a reused address would make a new listener look
    // already known.
    std::erase_if(entries_, [](const Entry& e) { return e.life.empty(); });
    const bool known = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const Entry& e) { return e.listener == &listener; });
    if (!known)
        entries_.push_back({Handle<Component>(component), &listener});
}

void AdListenerList::notifyAll(const std::function<void(AdListener&)>& notify)
{
    // A handler may add listeners; they hear the next notification.
    const std::vector<Entry> snapshot = entries_;
    // Checked right before each call, since an earlier handler may have destroyed a later
    // listener.
    for (const Entry& e : snapshot)
        if (alive(e))
            notify(*e.listener);
}

}  // namespace cs
