#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

class BoxScript;

// Makes crates: one at its own position before its first frame, then one each
// time a landed crate asks, while the run is on. Every crate template is an
// object with a spawner; only the active template's copy runs.
class BoxSpawner : public Described<BoxSpawner, Behaviour> {
public:
    static Handle<BoxSpawner> instance;  // the spawner that landed crates ask

    Handle<GameObject> box_Prefab;
    Handle<BoxScript> currentBox;  // kept for level data; the game does not use it

    void start() override;
    // A tap reaches the settled crates from here (CrateStack).
    void update() override;

    // Creates one crate now, whatever the run state.
    GameObject* SpawnBox();
    // Asks for the next crate in half a second, while the run is on.
    void SpawnNewBox();

    static void describe(Describe<BoxSpawner>& d);

private:
    void NewBox();
};

}  // namespace cs
