#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"

namespace cs {

class BoxScript;
class GameObject;
class Runtime;
struct StackSurvey;

// The crates the spawners have made, in the order made, and the top of the
// stack, tracked as crates land and fall: what the bot, the endless spawn
// point and its marker ask every frame, at a cost that follows the crates on
// their way (a handful), not the crates in the tower (a thousand).
//
// A crate is on its way from when it is made until its flags say it has
// landed; a landed crate stays landed. Of the landed crates only those that
// physics moved in the last frame can have changed height, so only those are
// looked at again.
class CrateStack {
public:
    // The crates of the spawners of the scene now playing; a spawner of a
    // new scene starts it afresh.
    static CrateStack& live();

    void clear();
    void add(BoxScript& crate);
    // Whether the crate is one of ours (a spawner made it in this scene).
    bool keeps(const BoxScript& crate) const;

    // The held crate, the highest landed one and whether any is on its way,
    // as a walk over every crate of the scene would find them.
    StackSurvey survey(Runtime& runtime);
    // The newest crate on the hook (game code swings it; physics does not), or none.
    GameObject* held() const;

    // A settled crate leaves the update hooks, and with them its own tap
    // check; from then on a tap reaches it from here.
    void settled(BoxScript& crate);
    // The tap check of the settled crates, at most once a frame: the crates
    // still updating follow it in the order made, as a tap reached them all
    // before.
    void tapSettled(Runtime& runtime);

    // Crates looked at by the surveys so far (for the checks that the work
    // does not grow with the tower; a tap reaches every crate, by the rules).
    std::uint64_t visits() const { return visits_; }

private:
    struct Landed {
        float y = 0.0f;
        std::uint64_t order = 0;
        Handle<BoxScript> crate;
        // Highest first; of two at one height the one made first, as a walk
        // in tree order keeps the first it finds.
        bool operator<(const Landed& other) const { return y != other.y ? y > other.y : order < other.order; }
    };
    struct Place {
        float y = 0.0f;
        std::uint64_t order = 0;
    };

    void takeLanded(Runtime& runtime);
    void followMoves(Runtime& runtime);
    void replace(const std::vector<Handle<GameObject>>& moved);
    void place(const GameObject& object, std::uint64_t order, const Handle<BoxScript>& crate);
    void resurvey();
    const GameObject* topCrate();

    std::vector<std::pair<std::uint64_t, Handle<BoxScript>>> onItsWay_;
    std::set<Landed> landed_;
    std::unordered_map<const GameObject*, Place> places_;  // where each landed crate stands in landed_
    std::vector<Handle<BoxScript>> settled_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t seenPhysicsFrame_ = 0;
    bool followed_ = false;  // seenPhysicsFrame_ is meaningful
    std::int64_t tappedFrame_ = -1;
    std::uint64_t visits_ = 0;
};

}  // namespace cs
