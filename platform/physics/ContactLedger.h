#pragma once

// Inside the physics room only.

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/Physics.h"

namespace cs::physics {

// The pairs of shapes that touch (or overlap, for sensors) as the game sees
// them, and the begin events that come of new ones.
//
// Box2D forgets the contacts of a body whose type changes and finds them
// again a step or two later, and it keeps no contacts at all between two
// static bodies. So a freeze or a thaw would end and begin every contact of
// the body. The ledger keeps such pairs while Box2D has no contact for them
// and takes the contact that Box2D makes again for the one it had: no begin
// event goes out for a pair that never came apart.
class ContactLedger : public b2ContactListener {
public:
    // Box2D steps within which a contact it dropped at a re-typing comes back
    // if the shapes still touch: it is found at the end of the next step and
    // updated in the one after.
    static constexpr std::int64_t kReturnSteps = 3;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Brackets a type change of the body: Box2D's end callbacks in between
    // are not ends, and the body's pairs then wait for their contacts.
    void beginRetype() { retyping_ = true; }
    void endRetype(const b2Body& body);

    // Around every Box2D step: pairs whose contact Box2D did not bring back
    // are settled (kept while it cannot, dropped once it could have).
    void beforeWorldStep();
    void afterWorldStep();

    // The body is gone from the world (destroyed or disabled): its pairs end.
    void forgetBody(const b2Body& body);
    void dropEventsOf(BodyId id);
    // A static body that game code moved: its pairs with bodies that Box2D
    // will not look at again end when the shapes no longer overlap.
    void recheckMovedStatic(const b2Body& body);

    // The body's shapes are being replaced by others (a frozen crate going
    // onto the bedrock, or back): its pairs move to the shape each old one
    // maps onto, in the state they were in, with no event and no parting.
    // Shapes it does not map keep their pairs, and so does a pair whose two
    // shapes end up on one body (two merged crates: the one under still holds
    // up the one over it once that gets its own body again).
    void rehome(const b2Body& body, const std::unordered_map<const b2Fixture*, const b2Fixture*>& onto);

    std::vector<ContactEvent> takeEvents();
    // A solid (non-sensor) pair began or ended since the last call.
    bool takeSolidChange();
    // The bodies of the solid pairs that ended since the last call (a body
    // that lost what rested on it may have to thaw).
    std::vector<BodyId> takeParted();

    // Every solid pair that touches now, as far as the game knows.
    void forEachSolidPair(const std::function<void(const b2Fixture&, const b2Fixture&)>& visit) const;
    // The solid pairs of one body: its shape first, then the other's.
    void forEachSolidPairOf(const b2Body& body,
                            const std::function<void(const b2Fixture& mine, const b2Fixture& other)>& visit) const;
    // Every pair of one body, sensors too: its shape first, then the other's.
    void forEachPairOf(const b2Body& body,
                       const std::function<void(const b2Fixture& mine, const b2Fixture& other)>& visit) const;
    // The bodies that touch this one in solid pairs.
    void forEachSolidNeighbour(const b2Body& body, const std::function<void(b2Body&)>& visit) const;

private:
    enum class State {
        Touching,  // Box2D reports the contact
        Awaiting,  // dropped at a re-typing, expected back before `deadline`
        Buried,    // between two static bodies: Box2D keeps no contact
        Sleeping,  // one side asleep: Box2D does not update the contact
        Checking,  // the sleeping side woke: Box2D looks at it in this step
    };
    struct Key {
        const b2Fixture* a = nullptr;
        const b2Fixture* b = nullptr;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            const auto a = reinterpret_cast<std::uintptr_t>(k.a);
            const auto b = reinterpret_cast<std::uintptr_t>(k.b);
            return std::hash<std::uintptr_t>()(a * 31u + b);
        }
    };
    struct Pair {
        State state = State::Touching;
        std::int64_t deadline = 0;
    };

    static Key keyOf(const b2Fixture* a, const b2Fixture* b) { return a < b ? Key{a, b} : Key{b, a}; }
    static bool solid(const Key& k) { return !k.a->IsSensor() && !k.b->IsSensor(); }
    static bool involves(const Key& k, const b2Body& body)
    {
        return k.a->GetBody() == &body || k.b->GetBody() == &body;
    }
    void watch(const Key& key, Pair& pair, State state);
    // Every change of pairs_ goes through these, so that the pairs of each
    // body are found without a walk over all of them.
    void indexPair(const Key& key);
    void unindexPair(const Key& key);
    bool erasePair(const Key& key);
    std::vector<Key> pairsOf(const b2Body& body) const;
    void settleOverdue(const Key& key, Pair& pair);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::unordered_map<const b2Body*, std::vector<Key>> byBody_;
    std::vector<Key> watched_;  // pairs not Touching, that a step may settle
    std::vector<ContactEvent> events_;
    std::vector<BodyId> parted_;
    std::int64_t worldSteps_ = 0;
    bool retyping_ = false;
    bool solidChange_ = false;
};

}  // namespace cs::physics
