#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// The zoom switch: a level that holds one has zoom steps on every third
// counted crate. It only ever switches them on; the next level's manager
// clears the switch again when it is created.
class CameraCaller : public Described<CameraCaller, Behaviour> {
public:
    void start() override;

    static void describe(Describe<CameraCaller>& d) { d.name("CameraCaller"); }
};

}  // namespace cs
