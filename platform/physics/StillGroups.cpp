#include "platform/physics/StillGroups.h"

#include <numeric>

namespace cs::physics {

namespace {

// Union-find over the awake bodies, by their place in `awake`.
class Groups {
public:
    explicit Groups(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }

    std::size_t root(std::size_t i)
    {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void join(std::size_t a, std::size_t b) { parent_[root(a)] = root(b); }

private:
    std::vector<std::size_t> parent_;
};

// Box2D lets an island sleep only once its position solver has pushed the
// shapes apart to within its tolerance; a group put to sleep sunk into
// another would be shoved apart when it wakes.
bool sunkIn(b2Contact& contact)
{
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    for (int i = 0; i < contact.GetManifold()->pointCount; ++i)
        if (manifold.separations[i] < -3.0f * b2_linearSlop)
            return true;
    return false;
}

}  // namespace

void sleepStillGroups(const std::vector<BodyRecord*>& records, double now, double seconds)
{
    std::vector<BodyRecord*> awake;
    for (BodyRecord* r : records)
        if (r->isAwake()) {
            r->node = static_cast<int>(awake.size());
            awake.push_back(r);
        }
    Groups groups(awake.size());
    std::vector<char> overlapping(awake.size(), 0);
    for (BodyRecord* record : awake)
        for (b2ContactEdge* edge = record->body->GetContactList(); edge != nullptr; edge = edge->next) {
            b2Contact& contact = *edge->contact;
            if (!contact.IsTouching() || !contact.IsEnabled() || contact.GetFixtureA()->IsSensor() ||
                contact.GetFixtureB()->IsSensor())
                continue;
            if (sunkIn(contact))
                overlapping[static_cast<std::size_t>(record->node)] = 1;
            const BodyRecord* other = recordOf(*edge->other);
            if (other->node >= 0 && other->isAwake())
                groups.join(static_cast<std::size_t>(record->node), static_cast<std::size_t>(other->node));
        }
    // A group sleeps only when all of its bodies may.
    std::vector<char> restless(awake.size(), 0);
    for (std::size_t i = 0; i < awake.size(); ++i) {
        const BodyRecord& record = *awake[i];
        const bool still = record.stillSince >= 0.0 && now - record.stillSince + 1e-6 >= seconds;
        if (!still || overlapping[i] != 0 || !record.body->IsSleepingAllowed())
            restless[groups.root(i)] = 1;
    }
    for (std::size_t i = 0; i < awake.size(); ++i) {
        if (restless[groups.root(i)] == 0)
            awake[i]->body->SetAwake(false);
        awake[i]->node = -1;
    }
}

}  // namespace cs::physics
