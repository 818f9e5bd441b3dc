#include "bench/figures/Fairness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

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

bool parsePositive(const std::string& text, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 10000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool parseSeconds(const std::string& text, float& out)
{
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(v >= 0.0f && v < 100.0f))
        return false;
    out = v;
    return true;
}

// Whether each sequence stands, played by `jobs` processes side by side
// (each world is independent; processes keep Box2D's global counters apart).
std::vector<bool> playAll(const std::vector<Sequence>& sequences, const PhysicsSettings& settings, Gravity gravity,
                          int jobs)
{
    std::vector<bool> out(sequences.size(), false);
    std::vector<std::pair<pid_t, int>> workers;  // pid, read end of its pipe
    for (int job = 0; job < jobs; ++job) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("fairness: pipe");
            std::exit(1);
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fairness: fork");
            std::exit(1);
        }
        if (pid == 0) {
            close(fds[0]);
            for (std::size_t i = static_cast<std::size_t>(job); i < sequences.size(); i += static_cast<std::size_t>(jobs)) {
                GameWorld world(settings);
                const char stands = playAndJudge(world, sequences[i], gravity) ? 1 : 0;
                if (write(fds[1], &stands, 1) != 1)
                    _exit(1);
            }
            _exit(0);
        }
        close(fds[1]);
        workers.emplace_back(pid, fds[0]);
    }
    for (int job = 0; job < jobs; ++job) {
        const int fd = workers[static_cast<std::size_t>(job)].second;
        for (std::size_t i = static_cast<std::size_t>(job); i < sequences.size(); i += static_cast<std::size_t>(jobs)) {
            char stands = 0;
            if (read(fd, &stands, 1) != 1) {
                std::fprintf(stderr, "fairness: a worker stopped early\n");
                std::exit(1);
            }
            out[i] = stands != 0;
        }
        close(fd);
        int status = 0;
        waitpid(workers[static_cast<std::size_t>(job)].first, &status, 0);
    }
    return out;
}

}  // namespace

std::optional<FairnessOptions> parseFairnessOptions(const std::vector<std::string>& args)
{
    FairnessOptions options;
    PhysicsSettings& s = options.settings;
    for (const std::string& arg : args) {
        if (arg == "steady-gravity") {
            options.steadyGravity = true;
            continue;
        }
        const auto eq = arg.find('=');
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        const auto slash = value.find('/');
        const bool ok = key == "depth"         ? parsePositive(value, s.freezeDepth)
                        : key == "slices"      ? parsePositive(value, s.subSteps) && s.subSteps > 0
                        : key == "early_sleep" ? parseSeconds(value, s.earlySleepSeconds)
                        : key == "still"       ? parseSeconds(value, s.freezeStillSeconds)
                        : key == "margin"      ? parseSeconds(value, s.balanceMargin)
                        : key == "calm"        ? parsePositive(value, s.calmLevels)
                        : key == "jobs"        ? parsePositive(value, options.jobs) && options.jobs > 0 && options.jobs <= 64
                        : key == "iterations"  ? slash != std::string::npos &&
                                                    parsePositive(value.substr(0, slash), s.velocityIterations) &&
                                                    parsePositive(value.substr(slash + 1), s.positionIterations)
                                               : false;
        if (!ok) {
            std::fprintf(stderr, "fairness: cannot read '%s' (depth=N slices=N iterations=V/P early_sleep=S still=S margin=M calm=N jobs=N "
                                 "steady-gravity)\n", arg.c_str());
            return std::nullopt;
        }
    }
    return options;
}

namespace {

// How the game's outcomes compare with the reference's over some sequences.
struct Tally {
    int sequences = 0;
    int agree = 0;
    int unfairFalls = 0;  // falls where the reference stands
    int falseStands = 0;  // stands where the reference falls

    void add(bool stands, bool should)
    {
        ++sequences;
        agree += stands == should ? 1 : 0;
        unfairFalls += should && !stands ? 1 : 0;
        falseStands += !should && stands ? 1 : 0;
    }
    double pct(int count) const { return sequences > 0 ? 100.0 * count / sequences : 0.0; }
};

}  // namespace

int fairnessFigure(const FairnessOptions& options)
{
    const PhysicsSettings& settings = options.settings;
    const Gravity gravity = options.steadyGravity ? Gravity::Steady : Gravity::RerolledEveryTap;
    const std::string folder = std::string(CS_SOURCE_DIR) + "/bench/fairness/";
    const std::string path = folder + (options.steadyGravity ? "reference_steady_gravity.txt" : "reference.txt");
    const std::map<int, bool> reference = readReference(path);
    const auto sequences = pinnedSequences();
    if (reference.size() != sequences.size()) {
        std::fprintf(stderr, "fairness: %s holds %zu outcomes for %zu sequences; run tools/fairness_reference.sh\n",
                     path.c_str(), reference.size(), sequences.size());
        return 1;
    }
    // The same towers solved finer still: where either of them comes out
    // otherwise, the reference's outcome is the solver's, not the drops'.
    std::vector<std::map<int, bool>> finer;
    if (!options.steadyGravity)
        for (const char* name : {"reference_16_slices.txt", "reference_400_iterations.txt"})
            if (auto outcomes = readReference(folder + name); outcomes.size() == sequences.size())
                finer.push_back(std::move(outcomes));
    const bool haveFiner = finer.size() == 2;

    const std::vector<bool> outcomes = playAll(sequences, settings, gravity, options.jobs);
    Tally all;
    Tally settled;
    int referenceStands = 0;
    std::string disagreeing;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const int id = sequences[i].id;
        const bool stands = outcomes[i];
        const bool should = reference.at(id);
        referenceStands += should ? 1 : 0;
        all.add(stands, should);
        if (haveFiner && finer[0].at(id) == should && finer[1].at(id) == should)
            settled.add(stands, should);
        if (stands != should)
            disagreeing += " " + std::to_string(id) + (stands ? "s" : "f");
    }
    // Which ones, for a look at them: the id, and s where the game's world
    // stood a tower that should fall, f where it dropped one that should stand.
    std::fprintf(stderr, "fairness: disagree on%s\n", disagreeing.c_str());
    std::printf("gravity=%s depth=%d margin=%.2f calm=%d slices=%d iterations=%d/%d early_sleep=%.2f "
                "reference_stands=%d sequences=%d agree_pct=%.1f unfair_falls_pct=%.1f false_stands_pct=%.1f",
                options.steadyGravity ? "steady" : "rerolled", settings.freezeDepth, settings.balanceMargin,
                settings.calmLevels, settings.subSteps, settings.velocityIterations, settings.positionIterations,
                settings.earlySleepSeconds, referenceStands, all.sequences, all.pct(all.agree),
                all.pct(all.unfairFalls), all.pct(all.falseStands));
    if (haveFiner)
        std::printf(" settled=%d settled_agree_pct=%.1f settled_unfair_falls_pct=%.1f settled_false_stands_pct=%.1f",
                    settled.sequences, settled.pct(settled.agree), settled.pct(settled.unfairFalls),
                    settled.pct(settled.falseStands));
    std::printf("\n");
    return 0;
}

}  // namespace cs::bench
