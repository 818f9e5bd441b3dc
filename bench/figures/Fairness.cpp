#include "bench/figures/Fairness.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench/fairness/DropSequences.h"
#include "platform/physics/Physics.h"

namespace cs::bench {

namespace {

using namespace fairness;

class GameWorld {
public:
    using Id = BodyId;

    explicit GameWorld(const PhysicsSettings& settings) : world_(settings)
    {
        BodyDef def;
        def.type = BodyType::Static;
        def.pose = {{0.0f, kGroundTop - 0.5f}, 0.0f};
        world_.createBody(def, {BoxShape{{kGroundWidth, 1.0f}, {0.0f, 0.0f}, kGroundFriction, 0.0f, 1.0f, false}});
    }

    Id addCrate(float x, float y)
    {
        BodyDef def;
        def.pose = {{x, y}, 0.0f};
        def.gravityScale = 0.0f;
        return world_.createBody(def, {BoxShape{{kCrate, kCrate}, {0.0f, 0.0f}, kCrateFriction, 0.0f, 1.0f, false}});
    }
    void setGravityScale(Id id, float scale) { world_.setGravityScale(id, scale); }
    void step(float seconds)
    {
        world_.step(seconds);
        world_.takeEvents();
    }
    float y(Id id) const { return world_.pose(id).position.y; }

private:
    PhysicsWorld world_;
};

// id -> stands, from the checked-in file; empty when it cannot be read.
std::map<int, bool> readReference(const std::string& path)
{
    std::map<int, bool> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int id = 0;
        int crates = 0;
        std::string outcome;
        if (fields >> id >> crates >> outcome)
            out[id] = outcome == "stands";
    }
    return out;
}

}  // namespace

int fairnessFigure(const PhysicsSettings& settings)
{
    const std::string path = std::string(CS_SOURCE_DIR) + "/bench/fairness/reference.txt";
    const std::map<int, bool> reference = readReference(path);
    const auto sequences = pinnedSequences();
    if (reference.size() != sequences.size()) {
        std::fprintf(stderr, "fairness: %s holds %zu outcomes for %zu sequences; run tools/fairness_reference.sh\n",
                     path.c_str(), reference.size(), sequences.size());
        return 1;
    }
    int agree = 0;
    int unfairFalls = 0;  // falls where the reference stands
    int falseStands = 0;  // stands where the reference falls
    int referenceStands = 0;
    for (const Sequence& s : sequences) {
        GameWorld world(settings);
        const bool stands = playAndJudge(world, s);
        const bool should = reference.at(s.id);
        referenceStands += should ? 1 : 0;
        agree += stands == should ? 1 : 0;
        unfairFalls += should && !stands ? 1 : 0;
        falseStands += !should && stands ? 1 : 0;
    }
    const double n = static_cast<double>(sequences.size());
    std::printf("depth=%d slices=%d iterations=%d/%d reference_stands=%d sequences=%zu agree_pct=%.1f "
                "unfair_falls_pct=%.1f false_stands_pct=%.1f\n",
                settings.freezeDepth, settings.subSteps, settings.velocityIterations, settings.positionIterations,
                referenceStands, sequences.size(), 100.0 * agree / n, 100.0 * unfairFalls / n,
                100.0 * falseStands / n);
    return 0;
}

}  // namespace cs::bench
