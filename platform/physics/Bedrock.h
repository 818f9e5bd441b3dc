#pragma once

// Inside the physics room only.

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/ContactLedger.h"

namespace cs::physics {

// One static body that holds the shapes of the frozen crates deep in a tall
// tower. Box2D walks its whole list of bodies several times in every step,
// static ones too, so a thousand frozen crates each on a body of their own
// cost a frame about as much as the three loose ones on top. Merged, they
// are one body. A merged crate keeps its record (and its shapes name it, so
// contacts and the stack graph still see that crate); it goes back to a
// frozen body of its own before anything changes it.
class Bedrock {
public:
    Bedrock() = default;
    Bedrock(const Bedrock&) = delete;
    Bedrock& operator=(const Bedrock&) = delete;

    // A frozen crate whose neighbours are all static: its shapes move onto
    // the bedrock and its own body goes. Its pairs in the ledger follow its
    // shapes. False, and nothing changes, when it may not merge.
    bool merge(BodyRecord& record, b2World& world, ContactLedger& ledger);
    // Back on a frozen body of its own, at the same place, with its pairs.
    void restore(BodyRecord& record, b2World& world, ContactLedger& ledger);

    // What bodies touching a merged crate's shapes belong to: static ground.
    const BodyRecord& record() const { return record_; }

private:
    static bool mayMerge(const BodyRecord& record, const ContactLedger& ledger);
    b2Body& body(b2World& world);

    b2Body* body_ = nullptr;
    BodyRecord record_;
};

}  // namespace cs::physics
