// The reference outcomes of the fairness figure: the pinned drop sequences in
// plain Box2D, solved finely (8 slices of every 1/60 s step, 200 velocity and
// 80 position iterations, Box2D's own sleeping, no freezing). Writes one line
// per sequence, "ID CRATES stands|falls", to stdout:
//
//   bench_fairness_reference > bench/fairness/reference.txt        (all)
//   bench_fairness_reference SHARD SHARDS                          (every SHARDS-th, from SHARD)
//   bench_fairness_reference --steady-gravity [SHARD SHARDS]       (no re-roll at the taps)
//   bench_fairness_reference --slices 16 --iterations 400/80 ...   (solved finer still)
//
// The finer solutions tell which outcomes the reference has settled: a
// sequence whose outcome moves when the slices or the iterations double is
// decided by how far the solver got, not by how the crates were dropped.
// (tools/fairness_reference.sh runs the shards side by side and writes the files.)

#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/fairness/DropSequences.h"

namespace {

using namespace cs::bench::fairness;

struct Solver {
    int slices = 8;
    int velocityIterations = 200;
    int positionIterations = 80;
};

class ReferenceWorld {
public:
    using Id = b2Body*;

    explicit ReferenceWorld(const Solver& solver) : solver_(solver), world_({0.0f, kGravity})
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
        for (int i = 0; i < solver_.slices; ++i)
            world_.Step(seconds / static_cast<float>(solver_.slices), solver_.velocityIterations,
                        solver_.positionIterations);
    }
    float y(Id body) const { return body->GetPosition().y; }

private:
    Solver solver_;
    b2World world_;
};

}  // namespace

int main(int argc, char** argv)
{
    Gravity gravity = Gravity::RerolledEveryTap;
    Solver solver;
    std::vector<int> shardArgs;
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
        const std::string arg = argv[i];
        if (arg == "--steady-gravity")
            gravity = Gravity::Steady;
        else if (arg == "--slices" && i + 1 < argc)
            ok = std::sscanf(argv[++i], "%d", &solver.slices) == 1 && solver.slices > 0;
        else if (arg == "--iterations" && i + 1 < argc)
            ok = std::sscanf(argv[++i], "%d/%d", &solver.velocityIterations, &solver.positionIterations) == 2 &&
                 solver.velocityIterations > 0 && solver.positionIterations > 0;
        else
            shardArgs.push_back(std::atoi(argv[i]));
    }
    const int shard = shardArgs.size() == 2 ? shardArgs[0] : 0;
    const int shards = shardArgs.size() == 2 ? shardArgs[1] : 1;
    if (!ok || (shardArgs.size() != 0 && shardArgs.size() != 2) || shards < 1 || shard < 0) {
        std::fprintf(stderr, "usage: %s [--steady-gravity] [--slices N] [--iterations V/P] [SHARD SHARDS]\n", argv[0]);
        return 2;
    }
    const auto sequences = pinnedSequences();
    for (std::size_t i = static_cast<std::size_t>(shard); i < sequences.size(); i += static_cast<std::size_t>(shards)) {
        ReferenceWorld world(solver);
        const bool stands = playAndJudge(world, sequences[i], gravity);
        std::printf("%d %zu %s\n", sequences[i].id, sequences[i].drops.size(), stands ? "stands" : "falls");
        std::fflush(stdout);
    }
    return 0;
}
