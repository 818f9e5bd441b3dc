/*
 * Plays the pinned drop sequences in the game's physics world and compares which towers stand with
 * the outcomes in the reference files. Options become physics settings, then playAll() forks
 * workers that each play a share and send outcomes and frame times back through pipes.
 * fairnessFigure() tallies the agreement over all sequences and, when both finer references load,
 * over those where all three references agree. Disagreeing ids go to stderr, the figures to
 * stdout.
 */
#include "bench/figures/Fairness.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/Clocks.h"
#include "bench/fairness/DropSequences.h"
#include "bench/floors/RawTower.h"
#include "platform/physics/Physics.h"

namespace cs::bench {

namespace {

using namespace fairness;

// The CPU time of each frame (a step and its events), kept apart for the
// frames while the tower still stands (a player's game) and those after a
// crate has come down (the run is over; the wreck is still solved).
struct FrameTimes {
    std::vector<float> standing;
    std::vector<float> fallen;
};

// The world that playAndJudge() drives, with the Id, addCrate, setGravityScale, step and y its
// template calls. One object plays one sequence; the times it refers to gather over several and
// must outlive it.
class GameWorld {
public:
    using Id = BodyId;

    GameWorld(const PhysicsSettings& settings, FrameTimes& times) : world_(settings), times_(times)
    {
        BodyDef def;
        def.type = BodyType::Static;
        // The ground is 1 high, so a centre half a unit down puts its top at kGroundTop.
        def.pose = {{0.0f, kGroundTop - 0.5f}, 0.0f};
        world_.createBody(def, {BoxShape{{kGroundWidth, 1.0f}, {0.0f, 0.0f}, kGroundFriction, 0.0f, 1.0f, false}});
    }

    Id addCrate(float x, float y)
    {
        BodyDef def;
        def.pose = {{x, y}, 0.0f};
        // The crate hangs without gravity until playAndJudge() sets its scale at the tap.
        def.gravityScale = 0.0f;
        const Id id = world_.createBody(def, {BoxShape{{kCrate, kCrate}, {0.0f, 0.0f}, kCrateFriction, 0.0f, 1.0f, false}});
        // Kept in the order of creation, so that index i is also the crate's level for restingY().
        crates_.push_back(id);
        return id;
    }
    void setGravityScale(Id id, float scale) { world_.setGravityScale(id, scale); }
    // A crate has come down once it is half a crate below its place: crate 1 rests at 1.4775 and
    // counts as fallen below 0.985. The flag is never cleared, so every later frame of this world
    // is a fallen one.
    void step(float seconds)
    {
        const double start = cpuSeconds();
        world_.step(seconds);
        world_.takeEvents();
        // Filed by the flag as it was before this step, so the frame in which the first crate
        // comes down still counts as standing.
        const auto us = static_cast<float>((cpuSeconds() - start) * 1e6);
        (fallen_ ? times_.fallen : times_.standing).push_back(us);
        // Only the crates that have landed (all but the one held) can have come down.
        for (std::size_t i = 0; !fallen_ && i + 1 < crates_.size(); ++i)
            fallen_ = y(crates_[i]) < restingY(static_cast<int>(i)) - 0.5f * kCrate;
    }
    float y(Id id) const { return world_.pose(id).position.y; }

private:
    PhysicsWorld world_;
    FrameTimes& times_;
    std::vector<Id> crates_;
    bool fallen_ = false;
};

// id -> stands, from the checked-in file; empty when it cannot be read.
std::map<int, bool> readReference(const std::string& path)
{
    // Lines without three readable fields are skipped, a repeated id keeps its last outcome, and
    // any word but "stands" means a fall. Skipped and repeated lines leave the map smaller, which
    // is why fairnessFigure() compares its size with the number of sequences.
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

// Takes whole numbers from 0 to 10000, zero included; the slices and jobs keys turn zero away
// themselves. Trailing characters fail, as in 8x, and a number too big for long saturates in
// strtol and fails the range. On failure `out` is untouched.
bool parsePositive(const std::string& text, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 10000)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Also reads the margins, which are not times.
bool parseSeconds(const std::string& text, float& out)
{
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (text.empty() || *end != '\0' || !(v >= 0.0f && v < 100.0f))
        return false;
    out = v;
    return true;
}

// What the game's world made of the sequences: whether each stands, and the
// CPU time of every frame (a step and its events) of all of them: towers
// that lean, as a player's do.
struct Played {
    std::vector<bool> stands;
    FrameTimes frames;
};

// A pipe may hand over fewer bytes than asked, so reading goes on until the block is full. The end
// of the stream or an error before that gives false, with the buffer partly filled.
bool readAll(int fd, void* data, std::size_t bytes)
{
    auto* at = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t n = read(fd, at, bytes);
        if (n <= 0)
            return false;
        at += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

// Goes on from where a partial write stopped. An empty block succeeds without a call, which serves
// a worker that has no fallen frames.
bool writeAll(int fd, const void* data, std::size_t bytes)
{
    const auto* at = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = write(fd, at, bytes);
        if (n <= 0)
            return false;
        at += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

// Played by `jobs` processes side by side (each world is independent;
// processes keep Box2D's global counters apart). Each sends a byte per
// sequence as it ends, then the count and times of its frames.
Played playAll(const std::vector<Sequence>& sequences, const PhysicsSettings& settings, Gravity gravity, int jobs)
{
    Played out;
    out.stands.assign(sequences.size(), false);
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
            FrameTimes frames;
            // Each worker takes every jobs-th sequence: of 260 with 8 jobs, worker 3 plays 3, 11,
            // 19 and so on to 259. The parent reads back with the same stride, so no index needs
            // sending.
            for (std::size_t i = static_cast<std::size_t>(job); i < sequences.size(); i += static_cast<std::size_t>(jobs)) {
                GameWorld world(settings, frames);
                const char stands = playAndJudge(world, sequences[i], gravity) ? 1 : 0;
                if (write(fds[1], &stands, 1) != 1)
                    _exit(1);
            }
            // Standing, then fallen, each as a 64-bit count and that many raw floats. The parent
            // must read them in this order and with these sizes.
            for (const std::vector<float>* times : {&frames.standing, &frames.fallen}) {
                const std::uint64_t count = times->size();
                if (!writeAll(fds[1], &count, sizeof count) || !writeAll(fds[1], times->data(), count * sizeof(float)))
                    _exit(1);
            }
            // Unlike exit(), _exit() neither flushes the stdio buffers copied from the parent nor
            // runs its exit handlers a second time.
            _exit(0);
        }
        // Closed before the next fork so that no later worker inherits it. The worker then holds
        // the only write end, and if it dies the parent's read sees the end of the stream instead
        // of waiting forever.
        close(fds[1]);
        workers.emplace_back(pid, fds[0]);
    }
    // The workers run at once but are read one after another; one whose pipe is full waits in
    // write until its turn comes.
    for (int job = 0; job < jobs; ++job) {
        const int fd = workers[static_cast<std::size_t>(job)].second;
        for (std::size_t i = static_cast<std::size_t>(job); i < sequences.size(); i += static_cast<std::size_t>(jobs)) {
            char stands = 0;
            if (read(fd, &stands, 1) != 1) {
                std::fprintf(stderr, "fairness: a worker stopped early\n");
                std::exit(1);
            }
            out.stands[i] = stands != 0;
        }
        for (std::vector<float>* times : {&out.frames.standing, &out.frames.fallen}) {
            std::uint64_t count = 0;
            // The times already gathered stay in front: after 500 of them, a worker with 300 fills
            // places 500 to 799.
            const std::size_t had = times->size();
            const bool counted = readAll(fd, &count, sizeof count);
            times->resize(had + (counted ? count : 0));
            if (!counted || !readAll(fd, times->data() + had, count * sizeof(float))) {
                std::fprintf(stderr, "fairness: a worker's frame times stopped early\n");
                std::exit(1);
            }
        }
        close(fd);
        int status = 0;
        // Collects the ended worker, which would otherwise stay behind as a zombie.
        waitpid(workers[static_cast<std::size_t>(job)].first, &status, 0);
    }
    return out;
}

}  // namespace

// A key that is left out keeps the value FairnessOptions starts with, and a repeated key takes its
// last value. The first word that cannot be read ends the parse with the usage line and nullopt.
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
        // Without '=' the position is npos, so the whole word becomes the key and the value is
        // empty, which both number parsers refuse.
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        const auto slash = value.find('/');
        // The chain picks the key and stores its value in one go; an unknown key ends at false.
        // For V/P pairs, 200/80 splits into 200 velocity and 80 position iterations, and a missing
        // slash fails before either is parsed.
        const bool ok = key == "depth"         ? parsePositive(value, s.freezeDepth)
                        : key == "slices"      ? parsePositive(value, s.subSteps) && s.subSteps > 0
                        : key == "early_sleep" ? parseSeconds(value, s.earlySleepSeconds)
                        : key == "still"       ? parseSeconds(value, s.freezeStillSeconds)
                        : key == "margin"      ? parseSeconds(value, s.balanceMargin)
                        : key == "calm"        ? parsePositive(value, s.calmLevels)
                        : key == "lean"        ? parseSeconds(value, s.leanMargin)
                        : key == "fine_depth"  ? parsePositive(value, s.fineFreezeDepth)
                        : key == "fine_margin" ? parseSeconds(value, s.fineBalanceMargin)
                        : key == "fine_calm"   ? parsePositive(value, s.fineCalmLevels)
                        : key == "fine_slices" ? parsePositive(value, s.fineSubSteps)
                        : key == "fine_iterations" ? slash != std::string::npos &&
                                                    parsePositive(value.substr(0, slash), s.fineVelocityIterations) &&
                                                    parsePositive(value.substr(slash + 1), s.finePositionIterations)
                        : key == "jobs"        ? parsePositive(value, options.jobs) && options.jobs > 0 && options.jobs <= 64
                        : key == "iterations"  ? slash != std::string::npos &&
                                                    parsePositive(value.substr(0, slash), s.velocityIterations) &&
                                                    parsePositive(value.substr(slash + 1), s.positionIterations)
                                               : false;
        if (!ok) {
            std::fprintf(stderr, "fairness: cannot read '%s' (depth=N slices=N iterations=V/P early_sleep=S still=S margin=M calm=N lean=M fine_depth=N fine_margin=M fine_calm=N fine_slices=N fine_iterations=V/P jobs=N "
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

    // Each pair of outcomes raises `sequences` and exactly one of the other three, so those three
    // add up to `sequences`.
    void add(bool stands, bool should)
    {
        ++sequences;
        agree += stands == should ? 1 : 0;
        unfairFalls += should && !stands ? 1 : 0;
        falseStands += !should && stands ? 1 : 0;
    }
    // No sequences give 0 rather than a division by zero; 13 of 260 give 5.0.
    double pct(int count) const { return sequences > 0 ? 100.0 * count / sequences : 0.0; }
};

// The spread of the frame times.
struct FrameCost {
    std::size_t frames = 0;
    double mean = 0.0;
    double p99 = 0.0;
    double max = 0.0;

    // Sorts its own copy, so the caller's order stays. Of 1,000 times, the 99th percentile is the
    // one at index 990. No frames give all zeros, as for fallen frames when every tower stands.
    static FrameCost of(std::vector<float> us)
    {
        FrameCost c;
        c.frames = us.size();
        if (us.empty())
            return c;
        std::sort(us.begin(), us.end());
        // A double, because a float total would round away more of each small time as it grows.
        double sum = 0.0;
        for (float v : us)
            sum += v;
        c.mean = sum / static_cast<double>(us.size());
        c.p99 = us[us.size() * 99 / 100];
        c.max = us.back();
        return c;
    }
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
    // Checked before the long play. The pinned set has 200 + 60 = 260 sequences, and
    // reference.at() below would throw for an id that is not in the map.
    if (reference.size() != sequences.size()) {
        std::fprintf(stderr, "fairness: %s holds %zu outcomes for %zu sequences; run tools/fairness_reference.sh\n",
                     path.c_str(), reference.size(), sequences.size());
        return 1;
    }
    // The same towers solved finer still: where either of them comes out
    // otherwise, the reference's outcome is the solver's, not the drops'.
    std::vector<std::map<int, bool>> finer;
    // The finer outcomes are optional and used with re-rolled gravity alone. A file that is absent
    // or short is passed over, and the settled figures need both.
    if (!options.steadyGravity)
        for (const char* name : {"reference_16_slices.txt", "reference_400_iterations.txt"})
            if (auto outcomes = readReference(folder + name); outcomes.size() == sequences.size())
                finer.push_back(std::move(outcomes));
    const bool haveFiner = finer.size() == 2;

    // Every worker has ended when this returns, so none competes with the plain Box2D timing that
    // follows.
    const Played played = playAll(sequences, settings, gravity, options.jobs);
    const std::vector<bool>& outcomes = played.stands;
    // The yardstick of the other CPU figures, taken in this run: a frame of
    // plain Box2D with 100 crates awake.
    const RawFrames raw = rawAwakeFrames(100);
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
        // If the reference stands but the 16-slice solution falls, the sequence counts in `all`
        // and not in `settled`.
        if (haveFiner && finer[0].at(id) == should && finer[1].at(id) == should)
            settled.add(stands, should);
        if (stands != should)
            disagreeing += " " + std::to_string(id) + (stands ? "s" : "f");
    }
    // Which ones, for a look at them: the id, and s where the game's world
    // stood a tower that should fall, f where it dropped one that should stand.
    std::fprintf(stderr, "fairness: disagree on%s\n", disagreeing.c_str());
    // The figures form a single line built by two or three prints, so the newline waits until the
    // end.
    std::printf("gravity=%s depth=%d margin=%.2f calm=%d slices=%d iterations=%d/%d early_sleep=%.2f "
                "lean=%.2f fine_slices=%d fine_iterations=%d/%d fine_depth=%d fine_margin=%.2f fine_calm=%d reference_stands=%d sequences=%d agree_pct=%.1f unfair_falls_pct=%.1f false_stands_pct=%.1f",
                options.steadyGravity ? "steady" : "rerolled", settings.freezeDepth, settings.balanceMargin,
                settings.calmLevels, settings.subSteps, settings.velocityIterations, settings.positionIterations,
                settings.earlySleepSeconds, settings.leanMargin, settings.fineSubSteps,
                settings.fineVelocityIterations, settings.finePositionIterations, settings.fineFreezeDepth, settings.fineBalanceMargin,
                settings.fineCalmLevels, referenceStands, all.sequences, all.pct(all.agree),
                all.pct(all.unfairFalls), all.pct(all.falseStands));
    // The frames of a tower in play: what a player's frame costs.
    const FrameCost cost = FrameCost::of(played.frames.standing);
    const FrameCost wreck = FrameCost::of(played.frames.fallen);
    std::printf(" frames=%zu frame_mean_us=%.1f frame_p99_us=%.1f frame_max_us=%.1f fallen_frames=%zu "
                "fallen_mean_us=%.1f fallen_p99_us=%.1f raw_frame_us=%.1f",
                cost.frames, cost.mean, cost.p99, cost.max, wreck.frames, wreck.mean, wreck.p99, raw.usPerFrame);
    if (haveFiner)
        std::printf(" settled=%d settled_agree_pct=%.1f settled_unfair_falls_pct=%.1f settled_false_stands_pct=%.1f",
                    settled.sequences, settled.pct(settled.agree), settled.pct(settled.unfairFalls),
                    settled.pct(settled.falseStands));
    std::printf("\n");
    return 0;
}

}  // namespace cs::bench
