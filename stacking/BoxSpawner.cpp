/*
 * Copies the crate template into the scene and lists each copy that carries a BoxScript in the
 * shared CrateStack. The first crate comes from start; a landed crate then calls SpawnNewBox,
 * which leads to NewBox half a second later. Each frame it also passes taps on to the settled
 * crates.
 */
#include "stacking/BoxSpawner.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/base/Log.h"
#include "stacking/BoxScript.h"
#include "stacking/CrateStack.h"

namespace cs {

Handle<BoxSpawner> BoxSpawner::instance;

namespace {
constexpr float kNextBoxDelay = 0.5f;
}

void BoxSpawner::describe(Describe<BoxSpawner>& d)
{
    d.name("BoxSpawner")
        .field("box_Prefab", &BoxSpawner::box_Prefab)
        .field("currentBox", &BoxSpawner::currentBox)
        .operation("SpawnBox", [](BoxSpawner& s) { s.SpawnBox(); })
        .operation("SpawnNewBox", &BoxSpawner::SpawnNewBox)
        .operation("NewBox", &BoxSpawner::NewBox);
}

void BoxSpawner::start()
{
    // A handle to a spawner of a level that has been left tests empty.
    if (!instance) {
        instance = Handle<BoxSpawner>(this);
        // Must run before SpawnBox below, which adds the first crate to this stack; a second
        // spawner skips it and so keeps the crates already listed.
        CrateStack::live().clear();  // the crates of a level that has been left
    }
    SpawnBox();
}

void BoxSpawner::update() { CrateStack::live().tapSettled(runtime()); }

GameObject* BoxSpawner::SpawnBox()
{
    const GameObject* original = box_Prefab.get();
    if (original == nullptr) {
        log().warning("spawner '" + owner()->name() + "' has no box_Prefab; no crate made");
        return nullptr;
    }
    GameObject* box = instantiate(*original, nullptr);
    const Vec3 here = owner()->position();
    box->setPosition({here.x, here.y, 0.0f});
    if (auto* crate = box->get<BoxScript>())
        CrateStack::live().add(*crate);
    return box;
}

void BoxSpawner::SpawnNewBox()
{
    if (GameManager::runIsOn())
        invoke("NewBox", kNextBoxDelay);
}

void BoxSpawner::NewBox()
{
    // The run may have ended during the half-second delay, so it is tested again.
    if (GameManager::runIsOn())
        SpawnBox();
}

}  // namespace cs
