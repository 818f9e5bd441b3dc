/*
 * Ties a component to its owner's runtime and passes on changes of its enabled flag.
 */
#include "platform/core/Component.h"

#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"

namespace cs {

Runtime& Component::runtime() const
{
    assert(owner_ && owner_->runtime() && "this component is not part of a running scene");
    return *owner_->runtime();
}

void Component::setEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    // The runtime hears of the change before the component's own hook does.
    if (owner_ && owner_->isLive())
        owner_->runtime()->componentsChanged(*owner_);
    if (owner_ && owner_->isVisible())
        onEnabledChanged();
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && owner_ != nullptr && owner_->isVisible();
}

void Component::remapReferences(const CopyMap& map)
{
    // Fields without a remap function hold plain values. Button overrides this walk for its click
    // bindings.
    for (const auto& f : classInfo().fields)
        if (f.remap)
            f.remap(*this, map);
}

}  // namespace cs
