// The reference outcomes of the fairness figure: the pinned drop sequences in
// plain Box2D, solved finely (8 slices of every 1/60 s step, 200 velocity and
// 80 position iterations, Box2D's own sleeping, no freezing). Writes one line
// per sequence, "ID CRATES stands|falls", to stdout:
//
//   bench_fairness_reference > bench/fairness/reference.txt        (all)
//   bench_fairness_reference SHARD SHARDS                          (every SHARDS-th, from SHARD)
//   bench_fairness_reference --steady-gravity [SHARD SHARDS]       (no re-roll at the taps)
//
// (tools/fairness_reference.sh runs the shards side by side and writes the file.)

#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/fairness/DropSequences.h"

namespace {

using namespace cs::bench::fairness;

constexpr int kSlices = 8;
constexpr int kVelocityIterations = 200;
constexpr int kPositionIterations = 80;

class ReferenceWorld {
public:
    using Id = b2Body*;

    ReferenceWorld() : world_({0.0f, kGravity})
    {
        b2BodyDef def;
        def.position = {0.0f, kGroundTop - 0.5f};
        b2Body* ground = world_.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f * kGroundWidth, 0.5f);
        b2FixtureDef f;
        f.shape = &box;
        f.friction = kGroundFriction;
        ground->CreateFixture(&f);
    }

    Id addCrate(float x, float y)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {x, y};
        def.gravityScale = 0.0f;
        b2Body* body = world_.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f * kCrate, 0.5f * kCrate);
        b2FixtureDef f;
        f.shape = &box;
        f.friction = kCrateFriction;
        f.density = 1.0f;
        body->CreateFixture(&f);
        return body;
    }
    // As the game's world does: a new gravity wakes the body.
    void setGravityScale(Id body, float scale)
    {
        body->SetGravityScale(scale);
        body->SetAwake(true);
    }
    void step(float seconds)
    {
        for (int i = 0; i < kSlices; ++i)
            world_.Step(seconds / kSlices, kVelocityIterations, kPositionIterations);
    }
    float y(Id body) const { return body->GetPosition().y; }

private:
    b2World world_;
};

}  // namespace

int main(int argc, char** argv)
{
    const bool steady = argc > 1 && std::strcmp(argv[1], "--steady-gravity") == 0;
    const int first = steady ? 2 : 1;
    const int rest = argc - first;
    const int shard = rest == 2 ? std::atoi(argv[first]) : 0;
    const int shards = rest == 2 ? std::atoi(argv[first + 1]) : 1;
    if ((rest != 0 && rest != 2) || shards < 1 || shard < 0) {
        std::fprintf(stderr, "usage: %s [--steady-gravity] [SHARD SHARDS]\n", argv[0]);
        return 2;
    }
    const Gravity gravity = steady ? Gravity::Steady : Gravity::RerolledEveryTap;
    const auto sequences = pinnedSequences();
    for (std::size_t i = static_cast<std::size_t>(shard); i < sequences.size(); i += static_cast<std::size_t>(shards)) {
        ReferenceWorld world;
        const bool stands = playAndJudge(world, sequences[i], gravity);
        std::printf("%d %zu %s\n", sequences[i].id, sequences[i].drops.size(), stands ? "stands" : "falls");
        std::fflush(stdout);
    }
    return 0;
}
