#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Remembers one crate of the scene, found by its tag before the first frame.
class boxpos : public Described<boxpos, Behaviour> {
public:
    Handle<GameObject> Box;

    void start() override;

    static void describe(Describe<boxpos>& d) { d.name("boxpos").field("Box", &boxpos::Box); }
};

}  // namespace cs
