/*
 * Keeps a table of shape pairs that can outlive Box2D's own contacts, fed by the begin and end
 * callbacks and corrected around each step. pairs_ holds the state of each pair, byBody_ lists the
 * same keys by body, and watched_ lists those a later step may settle, so the three have to change
 * together. A retyped body's pairs wait as Awaiting until a callback or their deadline settles
 * them. Keys are raw shape pointers, so pairs must be forgotten or rehomed before their shapes are
 * destroyed.
 */
#include "platform/physics/ContactLedger.h"

#include <algorithm>

namespace cs::physics {

namespace {

bool isStatic(const b2Fixture& f) { return f.GetBody()->GetType() == b2_staticBody; }

// Box2D updates a contact only while one of its bodies is awake and not static.
bool activeInBox2d(const b2Fixture& f) { return !isStatic(f) && f.GetBody()->IsAwake(); }

}  // namespace

// An event goes out only if try_emplace adds the key. A pair kept through a retype just returns to
// Touching, and afterWorldStep() drops it from watched_.
void ContactLedger::BeginContact(b2Contact* contact)
{
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    const Key key = keyOf(a, b);
    auto [it, added] = pairs_.try_emplace(key);
    it->second.state = State::Touching;  // a pair we kept is taken back silently
    if (!added)
        return;
    indexPair(key);
    solidChange_ = solidChange_ || solid(key);
    events_.push_back({recordOf(*a)->id, recordOf(*b)->id, a->IsSensor() || b->IsSensor()});
}

void ContactLedger::EndContact(b2Contact* contact)
{
    if (retyping_)
        return;  // Box2D drops the contact to find it again; the shapes did not part
    const Key key = keyOf(contact->GetFixtureA(), contact->GetFixtureB());
    if (erasePair(key))
        solidChange_ = solidChange_ || solid(key);
}

void ContactLedger::indexPair(const Key& key)
{
    byBody_[key.a->GetBody()].push_back(key);
    if (key.b->GetBody() != key.a->GetBody())
        byBody_[key.b->GetBody()].push_back(key);
}

// Returns false for a pair not in the table, such as one already rehomed when Box2D ends the
// contact of its old shape.
bool ContactLedger::erasePair(const Key& key)
{
    if (pairs_.erase(key) == 0)
        return false;
    if (solid(key)) {
        parted_.push_back(recordOf(*key.a)->id);
        parted_.push_back(recordOf(*key.b)->id);
    }
    unindexPair(key);
    return true;
}

// Finds the lists through the shapes' bodies, so both shapes must still exist. With both on one
// body, the second round has nothing left to remove.
void ContactLedger::unindexPair(const Key& key)
{
    for (const b2Body* body : {key.a->GetBody(), key.b->GetBody()}) {
        auto it = byBody_.find(body);
        if (it == byBody_.end())
            continue;
        std::erase(it->second, key);
        if (it->second.empty())
            byBody_.erase(it);
    }
}

// If touching crates A and B are both merged, their pair is (a, b), both shapes on the bedrock,
// and is listed once. Restoring B maps b to its new shape c: the pair becomes (a, c) and is listed
// under two bodies.
void ContactLedger::rehome(const b2Body& body, const std::unordered_map<const b2Fixture*, const b2Fixture*>& onto)
{
    auto mapped = [&](const b2Fixture* f) {
        auto it = onto.find(f);
        return it == onto.end() ? f : it->second;
    };
    for (const Key& old : pairsOf(body)) {
        const Key key = keyOf(mapped(old.a), mapped(old.b));
        if (key == old)
            continue;
        auto it = pairs_.find(old);
        const Pair pair = it->second;
        // Not erasePair(), which would report the two bodies of a solid pair as parted.
        pairs_.erase(it);
        unindexPair(old);
        std::erase(watched_, old);
        pairs_[key] = pair;
        indexPair(key);
        if (pair.state != State::Touching && pair.state != State::Buried)
            watched_.push_back(key);
    }
}

std::vector<ContactLedger::Key> ContactLedger::pairsOf(const b2Body& body) const
{
    auto it = byBody_.find(&body);
    return it == byBody_.end() ? std::vector<Key>{} : it->second;
}

// Adds the key only when the pair leaves Touching or Buried; in the other states it is already
// listed.
void ContactLedger::watch(const Key& key, Pair& pair, State state)
{
    const bool wasWatched = pair.state != State::Touching && pair.state != State::Buried;
    pair.state = state;
    if (!wasWatched)
        watched_.push_back(key);
}

void ContactLedger::endRetype(const b2Body& body)
{
    retyping_ = false;
    for (const Key& key : pairsOf(body)) {
        Pair& pair = pairs_.at(key);
        watch(key, pair, State::Awaiting);
        // With worldSteps_ at 10 the deadline is 13, so the pair falls due at the end of the third
        // step from now.
        pair.deadline = worldSteps_ + kReturnSteps;
    }
}

void ContactLedger::beforeWorldStep()
{
    for (const Key& key : watched_) {
        auto it = pairs_.find(key);
        // Marked before the step so that a begin callback can still turn it to Touching; a pair
        // left in Checking afterwards had none.
        if (it != pairs_.end() && it->second.state == State::Sleeping &&
            (activeInBox2d(*key.a) || activeInBox2d(*key.b)))
            it->second.state = State::Checking;
    }
}

// An overdue pair: Box2D had its chance to bring the contact back.
void ContactLedger::settleOverdue(const Key& key, Pair& pair)
{
    // Buried pairs leave the watch list, while Sleeping ones stay on it until a side is active
    // again.
    if (isStatic(*key.a) && isStatic(*key.b))
        pair.state = State::Buried;
    else if (activeInBox2d(*key.a) || activeInBox2d(*key.b))
        erasePair(key);  // Box2D looked and found them apart
    else
        pair.state = State::Sleeping;
}

void ContactLedger::afterWorldStep()
{
    ++worldSteps_;
    if (watched_.empty())
        return;
    std::vector<Key> still;
    for (const Key& key : watched_) {
        auto it = pairs_.find(key);
        if (it == pairs_.end())
            continue;
        Pair& pair = it->second;
        if (pair.state == State::Checking) {
            // Box2D updated the contact in this step and did not call it a begin: apart.
            erasePair(key);
            solidChange_ = solidChange_ || solid(key);
            continue;
        }
        if (pair.state == State::Awaiting && pair.deadline <= worldSteps_)
            settleOverdue(key, pair);
        // settleOverdue() may have erased the pair and left the reference above dangling, so it is
        // looked up anew.
        auto again = pairs_.find(key);
        if (again != pairs_.end() && again->second.state != State::Touching && again->second.state != State::Buried)
            still.push_back(key);
    }
    watched_ = std::move(still);
}

void ContactLedger::forgetBody(const b2Body& body)
{
    for (const Key& key : pairsOf(body))
        erasePair(key);
    std::erase_if(watched_, [&](const Key& k) { return involves(k, body); });
    solidChange_ = true;
}

void ContactLedger::dropEventsOf(BodyId id)
{
    std::erase_if(events_, [&](const ContactEvent& e) { return e.a == id || e.b == id; });
}

void ContactLedger::recheckMovedStatic(const b2Body& body)
{
    for (const Key& k : pairsOf(body)) {
        const State state = pairs_.at(k).state;
        // Touching pairs are left to Box2D's callbacks and Awaiting ones to their deadline.
        if (state != State::Buried && state != State::Sleeping)
            continue;
        const bool apart = !b2TestOverlap(k.a->GetAABB(0), k.b->GetAABB(0));
        solidChange_ = solidChange_ || (apart && solid(k));
        if (apart)
            erasePair(k);
    }
}

std::vector<ContactEvent> ContactLedger::takeEvents()
{
    std::vector<ContactEvent> out;
    out.swap(events_);
    return out;
}

// An id appears once for each solid pair its body lost, and that body may be destroyed by now.
std::vector<BodyId> ContactLedger::takeParted()
{
    std::vector<BodyId> out;
    out.swap(parted_);
    return out;
}

bool ContactLedger::takeSolidChange()
{
    const bool changed = solidChange_;
    solidChange_ = false;
    return changed;
}

void ContactLedger::forEachSolidPair(const std::function<void(const b2Fixture&, const b2Fixture&)>& visit) const
{
    for (const auto& [key, pair] : pairs_)
        if (solid(key))
            visit(*key.a, *key.b);
}

// Walks the live list, so visit must not add or remove pairs; collect first and change things
// afterwards.
void ContactLedger::forEachSolidPairOf(const b2Body& body,
                                       const std::function<void(const b2Fixture&, const b2Fixture&)>& visit) const
{
    auto it = byBody_.find(&body);
    if (it == byBody_.end())
        return;
    for (const Key& key : it->second)
        if (solid(key))
            key.a->GetBody() == &body ? visit(*key.a, *key.b) : visit(*key.b, *key.a);
}

void ContactLedger::forEachPairOf(const b2Body& body,
                                  const std::function<void(const b2Fixture&, const b2Fixture&)>& visit) const
{
    auto it = byBody_.find(&body);
    if (it == byBody_.end())
        return;
    for (const Key& key : it->second)
        key.a->GetBody() == &body ? visit(*key.a, *key.b) : visit(*key.b, *key.a);
}

// A body that touches through several shapes is visited once per pair, and for a merged neighbour
// visit gets the bedrock's body.
void ContactLedger::forEachSolidNeighbour(const b2Body& body, const std::function<void(b2Body&)>& visit) const
{
    auto it = byBody_.find(&body);
    if (it == byBody_.end())
        return;
    for (const Key& key : it->second) {
        if (!solid(key))
            continue;
        const b2Body* other = key.a->GetBody() == &body ? key.b->GetBody() : key.a->GetBody();
        visit(const_cast<b2Body&>(*other));  // the pair holds const shapes; the bodies are the world's
    }
}

}  // namespace cs::physics
