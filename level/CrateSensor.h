#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace cs {

// A trigger area that reacts to crates alone: objects tagged "Box" (level
// data and the crate templates tag every crate so). The markers, the crash
// zone and the icon holder each say what a crate entering them does;
// anything else that enters (the ground, a gem) passes unnoticed.
class CrateSensor : public Behaviour {
public:
    static constexpr std::string_view kCrateTag = "Box";

    void onTrigger(GameObject& other) final
    {
        if (other.tag() == kCrateTag)
            onCrateEntered(other);
    }

protected:
    virtual void onCrateEntered(GameObject& crate) = 0;
};

}  // namespace cs
