// `make bench`: runs every figure, each in a process of its own, and prints
// one table: figure | value | floor | ratio | goal | met?
//
//   build-bench/bench_table [--runs N] [--start-up]
//     --runs: start-up runs per program, default 9; --start-up: those rows only
//
// The programs it runs sit beside it: bench_figures, bench_raw_box2d,
// bench_bare_sdl and cratestack.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/table/Subprocess.h"
#include "bench/table/Table.h"

namespace {

namespace fs = std::filesystem;
using cs::bench::fixed;
using cs::bench::Table;
using cs::bench::yesNo;
using Values = std::map<std::string, std::string>;

constexpr double kFrameRatioGoal = 1.3;
constexpr double kLevelRawFramesGoal = 8.0;  // Level10's CPU time in raw 100-awake frames
constexpr int kMaxAwakeGoal = 16;
constexpr double kEndlessFrameRatioGoal = 5.0;
constexpr int kRandomTowersGoal = 145;  // what stood before buried crates rested as ground
constexpr double kWindowStartGoalMs = 150.0;
constexpr double kHeadlessStartGoalMs = 50.0;
constexpr double kWindowStartRatioGoal = 1.5;  // against the bare SDL window, in the same run
constexpr double kHeadlessStartRatioGoal = 2.0;
constexpr double kFrameBudgetMs = 16.7;
constexpr double kRenderGoalMs = 4.0;
constexpr double kMemoryGoalMb = 64.0;
constexpr double kFlatToleranceMb = 2.0;  // growth from load 10 to load 200 that still counts as flat
constexpr double kIdleGoalPercent = 5.0;   // of one core, for a menu where nothing moves
constexpr double kScalingMedianGoal = 1.3;  // the frame at 1000 crates against the frame at 50
constexpr double kScalingP99Goal = 2.0;
constexpr double kAgreeGoalPct = 95.0;      // with the reference, on whether the tower stands
constexpr double kUnfairFallsGoalPct = 2.0;
constexpr int kCurveRuns = 100;              // runs a level for the win curve
constexpr double kCurveLastLowest = 0.25;    // Level10's share of wins: about a third
constexpr double kCurveLastHighest = 0.45;
constexpr double kCurveStepLargest = 0.25;   // of the runs, between neighbouring levels

std::string programDir()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

std::string dir;  // where the programs are

std::string program(const std::string& name) { return (fs::path(dir) / name).string(); }

double number(const Values& v, const std::string& key)
{
    const auto it = v.find(key);
    return it == v.end() ? 0.0 : std::atof(it->second.c_str());
}

std::string text(const Values& v, const std::string& key)
{
    const auto it = v.find(key);
    return it == v.end() ? "?" : it->second;
}

// One figure from its program; nullopt (and a note on stderr) when it failed.
std::optional<Values> measure(std::vector<std::string> argv)
{
    std::string shown;
    for (const auto& a : argv) {
        if (!shown.empty())
            shown += ' ';
        shown += fs::path(a).filename().string();
    }
    std::fprintf(stderr, "bench: %s\n", shown.c_str());
    argv[0] = program(argv[0]);
    const cs::bench::Finished run = cs::bench::runProgram(argv);
    if (run.exitCode != 0) {
        std::fprintf(stderr, "bench: %s failed with exit code %d\n", shown.c_str(), run.exitCode);
        return std::nullopt;
    }
    return cs::bench::keyValues(run.output);
}

Table::Row failedRow(const std::string& figure, const std::string& goal)
{
    return {figure, "failed (see above)", "-", "-", goal, "NO"};
}

std::string ratioText(double value, double floor) { return floor > 0.0 ? fixed(value / floor, 2) + "x" : "-"; }

void frameCostRows(Table& table)
{
    for (int crates : {25, 100, 400})
        for (const char* state : {"settled", "awake"}) {
            const std::string name = "frame cost, " + std::to_string(crates) + " crates " + state;
            const bool hasGoal = crates == 100 && std::string(state) == "awake";
            const std::string goal = hasGoal ? "ratio <= 1.3" : "-";
            const auto game = measure({"bench_figures", "frame-cost", std::to_string(crates), state});
            const auto raw = measure({"bench_raw_box2d", std::to_string(crates), state});
            if (!game || !raw) {
                table.add(failedRow(name, goal));
                continue;
            }
            const double us = number(*game, "us_per_frame");
            const double floor = number(*raw, "us_per_frame");
            const std::string awake = " (" + text(*game, "awake_bodies") + " awake)";
            table.add({name, fixed(us, 1) + " us" + awake, fixed(floor, 1) + " us raw Box2D", ratioText(us, floor),
                       goal, hasGoal ? yesNo(floor > 0.0 && us / floor <= kFrameRatioGoal) : "-"});
        }
}

// Level10's CPU time against the raw Box2D frame of 100 awake crates that the
// same run measured after it (a machine twice as busy makes both slower).
void simSpeedRow(Table& table, const std::optional<Values>& level)
{
    const std::string name = "Level10 bot, load to complete";
    const std::string goal = "<= " + fixed(kLevelRawFramesGoal, 0) + " raw frames";
    if (!level) {
        table.add(failedRow(name, goal));
        return;
    }
    const double rawFrames = number(*level, "raw_frames");
    table.add({name,
               fixed(number(*level, "cpu_seconds") * 1000.0, 1) + " ms CPU (" +
                   fixed(number(*level, "sim_per_cpu"), 0) + " sim s/CPU s, " + text(*level, "frames") + " frames)",
               fixed(number(*level, "raw_frame_us"), 0) + " us raw 100 awake", fixed(rawFrames, 2) + " frames", goal,
               yesNo(rawFrames > 0.0 && rawFrames <= kLevelRawFramesGoal)});
}

// Milliseconds from spawning a program to the stamp it prints after its
// first frame.
std::optional<double> startUpMsOnce(const std::vector<std::string>& argv)
{
    const cs::bench::Finished run = cs::bench::runProgram(argv);
    const Values v = cs::bench::keyValues(run.output);
    if (run.exitCode != 0 || v.count("first_frame_us") == 0) {
        std::fprintf(stderr, "bench: %s gave no first-frame stamp (exit code %d)\n", argv[0].c_str(), run.exitCode);
        return std::nullopt;
    }
    return (number(v, "first_frame_us") - static_cast<double>(run.startedUs)) / 1000.0;
}

// The medians of `runs` start-ups of each program, after one round that warms
// the caches. The programs take turns, so that a change of load in the
// machine falls on all of them alike.
std::vector<std::optional<double>> startUpMs(std::vector<std::vector<std::string>> programs, int runs)
{
    for (auto& argv : programs)
        argv[0] = program(argv[0]);
    std::vector<std::vector<double>> ms(programs.size());
    std::vector<bool> failed(programs.size(), false);
    for (int i = 0; i <= runs; ++i)
        for (std::size_t p = 0; p < programs.size(); ++p) {
            if (failed[p])
                continue;
            const auto once = startUpMsOnce(programs[p]);
            failed[p] = !once;
            if (once && i > 0)
                ms[p].push_back(*once);
        }
    std::vector<std::optional<double>> medians(programs.size());
    for (std::size_t p = 0; p < programs.size(); ++p) {
        if (failed[p])
            continue;
        std::sort(ms[p].begin(), ms[p].end());
        medians[p] = ms[p][ms[p].size() / 2];
    }
    return medians;
}

void startUpRows(Table& table, int runs)
{
    const fs::path data = fs::temp_directory_path() / "cratestack-bench-start-up";
    fs::remove_all(data);
    std::fprintf(stderr, "bench: start-up, %d runs each\n", runs);
    const std::vector<std::string> game = {"cratestack", "--frames", "1", "--data-dir", data.string(),
                                           "--stamp-first-frame"};
    std::vector<std::string> headless = game;
    headless.push_back("--headless");
    const auto medians = startUpMs({{"bench_bare_sdl", "--stamp"}, game, headless}, runs);
    const auto& bare = medians[0];
    fs::remove_all(data);
    const std::string floor = bare ? fixed(*bare, 1) + " ms bare SDL" : "failed";
    auto row = [&](const std::string& name, const std::optional<double>& ms, double goalMs, double ratioGoal) {
        const std::string goal = "<= " + fixed(goalMs, 0) + " ms, <= " + fixed(ratioGoal, 1) + "x";
        if (!ms || !bare) {
            table.add(failedRow(name, goal));
            return;
        }
        table.add({name, fixed(*ms, 1) + " ms", floor, ratioText(*ms, *bare), goal,
                   yesNo(*ms <= goalMs && *ms <= ratioGoal * *bare)});
    };
    row("start-up to first frame, offscreen window", medians[1], kWindowStartGoalMs, kWindowStartRatioGoal);
    row("start-up to first frame, headless", medians[2], kHeadlessStartGoalMs, kHeadlessStartRatioGoal);
}

void storeRows(Table& table, const std::optional<Values>& level)
{
    const std::string goal = "< 16.7 ms";
    const auto writes = measure({"bench_figures", "store-writes"});
    if (writes) {
        const double maxMs = number(*writes, "max_us") / 1000.0;
        table.add({"store setInt p50 / p99 / max (10,000 writes)",
                   fixed(number(*writes, "p50_us"), 0) + " / " + fixed(number(*writes, "p99_us"), 0) + " / " +
                       fixed(number(*writes, "max_us"), 0) + " us",
                   "-", "-", "max " + goal, yesNo(maxMs < kFrameBudgetMs)});
        // What a save costs in waits for the disk on the game thread, and
        // what the checkpointer's thread takes off it.
        table.add({"store syncs per 1,000 saves, game thread / checkpointer (paced; back to back)",
                   fixed(number(*writes, "paced_game_thread_syncs_per_1000"), 1) + " / " +
                       fixed(number(*writes, "paced_other_thread_syncs_per_1000"), 1) + " (" +
                       fixed(number(*writes, "game_thread_syncs_per_1000"), 1) + " / " +
                       fixed(number(*writes, "other_thread_syncs_per_1000"), 1) + ")",
                   "-", "-", "-", "-"});
        table.add({"store longest sync on the game thread (paced)",
                   fixed(number(*writes, "paced_longest_game_thread_sync_us"), 0) + " us", "-", "-", goal,
                   yesNo(number(*writes, "paced_longest_game_thread_sync_us") / 1000.0 < kFrameBudgetMs)});
    } else {
        table.add(failedRow("store setInt p50 / p99 / max", goal));
    }
    // In play, on the wall clock: the frames that saved against the frames of
    // the same run that did not (the machine's own hiccups).
    const std::string saveName = "Endless longest frame with a save / without (1,000 saves)";
    if (const auto frames = measure({"bench_figures", "save-frames"})) {
        const double saveMs = number(*frames, "longest_save_frame_ms");
        table.add({saveName,
                   fixed(saveMs, 2) + " / " + fixed(number(*frames, "longest_other_frame_ms"), 2) + " ms (p99 " +
                       fixed(number(*frames, "p99_save_frame_ms"), 2) + " / " +
                       fixed(number(*frames, "p99_other_frame_ms"), 2) + ")",
                   "-", "-", goal, yesNo(saveMs < kFrameBudgetMs)});
        table.add({"Endless syncs on the game thread per 1,000 saves (longest)",
                   fixed(number(*frames, "game_thread_syncs_per_1000"), 1) + " (" +
                       fixed(number(*frames, "longest_game_thread_sync_ms"), 2) + " ms)",
                   "-", "-", "-", "-"});
    } else {
        table.add(failedRow(saveName, goal));
    }
    if (level) {
        const double writeMs = number(*level, "longest_write_frame_ms");
        table.add({"Level10 longest frame with a coin write",
                   fixed(writeMs, 2) + " ms (" + text(*level, "writes") + " writes)", "-", "-", goal,
                   yesNo(writeMs < kFrameBudgetMs)});
        table.add({"Level10 longest frame of all", fixed(number(*level, "longest_frame_ms"), 2) + " ms", "-", "-",
                   "-", "-"});
    } else {
        table.add(failedRow("Level10 longest frame with a coin write", goal));
    }
}

void renderRow(Table& table)
{
    const std::string name = "render Level10 + 100 crates, 540x960 software";
    const std::string goal = "<= 4 ms";
    const auto render = measure({"bench_figures", "render"});
    if (!render) {
        table.add(failedRow(name, goal));
        return;
    }
    const double ms = number(*render, "ms_per_frame");
    table.add({name, fixed(ms, 2) + " ms/frame", "-", "-", goal, yesNo(ms <= kRenderGoalMs)});
}

void memoryRows(Table& table)
{
    const std::string goal = "<= 64 MB";
    const auto endless = measure({"bench_figures", "endless-memory"});
    if (endless) {
        const double peak = number(*endless, "peak_rss_mb");
        table.add({"peak RSS, Endless 36,000 frames headless",
                   fixed(peak, 1) + " MB (" + text(*endless, "replays") + " replays)", "-", "-", goal,
                   yesNo(peak <= kMemoryGoalMb)});
    } else {
        table.add(failedRow("peak RSS, Endless 36,000 frames headless", goal));
    }
    const auto loads = measure({"bench_figures", "load-memory"});
    if (loads) {
        const double early = number(*loads, "rss_after_10_mb");
        const double late = number(*loads, "rss_after_200_mb");
        const double peak = number(*loads, "peak_rss_mb");
        table.add({"RSS after 10 / 200 level loads (peak)",
                   fixed(early, 1) + " / " + fixed(late, 1) + " MB (" + fixed(peak, 1) + ")", "-", "-",
                   goal + ", flat (+" + fixed(kFlatToleranceMb, 0) + " MB)",
                   yesNo(peak <= kMemoryGoalMb && late - early <= kFlatToleranceMb)});
    } else {
        table.add(failedRow("RSS after 10 / 200 level loads", goal));
    }
}

// CPU seconds used so far by the children that have been waited for.
double childCpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// The main menu in an offscreen window, nobody touching it: CPU share and
// frame rate over 300 frames, start-up left out (a run of 360 frames less a
// run of 60).
void idleMenuRow(Table& table)
{
    const std::string name = "idle main menu, offscreen window";
    const std::string goal = "<= 5 % of a core";
    const fs::path data = fs::temp_directory_path() / "cratestack-bench-idle";
    std::fprintf(stderr, "bench: idle main menu\n");
    double cpu[2] = {0, 0};
    double wall[2] = {0, 0};
    const long frames[2] = {60, 360};
    for (int i = 0; i < 2; ++i) {
        fs::remove_all(data);
        const double before = childCpuSeconds();
        const cs::bench::Finished run = cs::bench::runProgram(
            {program("cratestack"), "--frames", std::to_string(frames[i]), "--data-dir", data.string()});
        if (run.exitCode != 0) {
            table.add(failedRow(name, goal));
            return;
        }
        cpu[i] = childCpuSeconds() - before;
        wall[i] = static_cast<double>(run.exitedUs - run.startedUs) / 1e6;
    }
    fs::remove_all(data);
    const double seconds = wall[1] - wall[0];
    const double percent = seconds > 0.0 ? 100.0 * (cpu[1] - cpu[0]) / seconds : 0.0;
    const double fps = seconds > 0.0 ? static_cast<double>(frames[1] - frames[0]) / seconds : 0.0;
    table.add({name, fixed(std::max(percent, 0.0), 1) + " % of a core (" + fixed(fps, 0) + " frames/s)", "-", "-",
               goal, yesNo(percent <= kIdleGoalPercent)});
}

// Endless played by the bot in bench_figures, and its floor: 100 crates,
// all awake, stepped once a frame with Box2D's usual 8/3 iterations.
void endlessPhysicsRows(Table& table)
{
    const std::string awakeName = "Endless bot 60,000 frames, bodies awake (most)";
    const std::string frameName = "Endless bot 60,000 frames, p99 frame";
    const std::string awakeGoal = "<= " + std::to_string(kMaxAwakeGoal);
    const std::string frameGoal = "ratio <= " + fixed(kEndlessFrameRatioGoal, 0);
    const auto run = measure({"bench_figures", "endless-run"});
    const auto floor = measure({"bench_raw_box2d", "100", "awake", "box2d-defaults"});
    if (!run) {
        table.add(failedRow(awakeName, awakeGoal));
        table.add(failedRow(frameName, frameGoal));
        return;
    }
    const int awake = static_cast<int>(number(*run, "max_awake"));
    table.add({awakeName,
               std::to_string(awake) + " (" + text(*run, "counted") + " crates counted, " + text(*run, "replays") +
                   " replays)",
               "-", "-", awakeGoal, yesNo(awake <= kMaxAwakeGoal)});
    const double p99 = number(*run, "p99_frame_us");
    const double floorUs = floor ? number(*floor, "us_per_frame") : 0.0;
    table.add({frameName, fixed(p99, 1) + " us (" + fixed(number(*run, "sim_per_cpu"), 0) + " sim s/CPU s)",
               floor ? fixed(floorUs, 1) + " us 100 crates, Box2D 8/3" : "failed", ratioText(p99, floorUs), frameGoal,
               yesNo(floorUs > 0.0 && p99 / floorUs <= kEndlessFrameRatioGoal)});
}

// Random towers of 25 crates over the first 150 seeds a stack could take.
void randomTowersRow(Table& table)
{
    const std::string name = "random towers of 25 standing, 150 seeds";
    const std::string goal = ">= " + std::to_string(kRandomTowersGoal);
    const auto towers = measure({"bench_figures", "random-towers", "150"});
    if (!towers) {
        table.add(failedRow(name, goal));
        return;
    }
    const int standing = static_cast<int>(number(*towers, "standing"));
    table.add({name, std::to_string(standing) + " of " + text(*towers, "towers") + " (fell: " +
                         text(*towers, "fallen_seeds") + ")",
               "-", "-", goal, yesNo(standing >= kRandomTowersGoal)});
}

// A number after `"key":` in a --report line, or -1.
int reportField(const std::string& report, const std::string& key)
{
    const std::string quoted = "\"" + key + "\":";
    const auto at = report.find(quoted);
    return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + quoted.size());
}

// One headless run of the game with --report; its report line, or "" when it failed.
std::string reportOf(const std::string& label, std::vector<std::string> args)
{
    const fs::path data = fs::temp_directory_path() / ("cratestack-bench-" + label);
    fs::remove_all(data);
    args.insert(args.begin(), program("cratestack"));
    for (const char* extra : {"--headless", "--report", "--data-dir"})
        args.push_back(extra);
    args.push_back(data.string());
    const cs::bench::Finished run = cs::bench::runProgram(args);
    fs::remove_all(data);
    return run.exitCode == 0 ? run.output : "";
}

// The bot on the endless level, 60,000 frames (a bit over 16 minutes of play)
// for each of three seeds: the crates it got counted, through the whole ramp
// (its cap comes at 250 crates), and the share of them that landed perfect.
void endlessRow(Table& table)
{
    const std::string name = "Endless: crates the bot stacks in 60,000 frames, seeds 1 / 3 / 7";
    const std::string goal = ">= 300 each";
    std::string shown;
    bool met = true;
    int counted = 0;
    int perfects = 0;
    for (const char* seed : {"1", "3", "7"}) {
        std::fprintf(stderr, "bench: cratestack --scene Endless --autoplay --seed %s --frames 60000\n", seed);
        const std::string report = reportOf("endless-" + std::string(seed), {"--scene", "Endless", "--autoplay",
                                                                              "--seed", seed, "--frames", "60000"});
        const int crates = reportField(report, "counted");
        if (crates < 0) {
            table.add(failedRow(name, goal));
            return;
        }
        shown += (shown.empty() ? "" : " / ") + std::to_string(crates);
        met = met && crates >= 300;
        counted += crates;
        perfects += std::max(0, reportField(report, "perfects"));
    }
    const double share = counted > 0 ? 100.0 * perfects / counted : 0.0;
    table.add({name, shown + " crates (" + fixed(share, 1) + " % perfect)", "-", "-", goal, yesNo(met)});
}

// Taps at a steady beat, whatever the crate does: every level from Level3 on
// must be lost, and Endless before 10 crates, for taps every 3, 6 and 10 frames.
void mashingRow(Table& table)
{
    const std::string name = "mashing: taps every 3 / 6 / 10 frames, Level3-10 and Endless";
    const std::string goal = "every run lost (Endless < 10 crates)";
    const std::vector<std::string> scenes = {"Level3", "Level4", "Level5", "Level6", "Level7",
                                             "Level8", "Level9", "Level10", "Endless"};
    int runs = 0;
    int lost = 0;
    std::string won;
    for (const std::string& scene : scenes) {
        for (int every : {3, 6, 10}) {
            std::string taps;
            for (int frame = 2; frame < 3300; frame += every)
                taps += (taps.empty() ? "" : ",") + std::to_string(frame);
            const std::string report = reportOf("mash", {"--scene", scene, "--tap-at", taps, "--frames", "3300"});
            ++runs;
            const bool fails = report.find("\"result\":\"gameover\"") != std::string::npos &&
                               (scene != "Endless" || reportField(report, "counted") < 10);
            lost += fails ? 1 : 0;
            if (!fails)
                won += " " + scene + "/" + std::to_string(every);
        }
    }
    table.add({name, std::to_string(lost) + " of " + std::to_string(runs) + " lost" + (won.empty() ? "" : ", won:" + won),
               "-", "-", goal, yesNo(lost == runs)});
}

// A comma-separated list of whole numbers, as the win-curve figure prints them.
std::vector<int> numbers(const std::string& list)
{
    std::vector<int> out;
    for (std::size_t at = 0; at < list.size();) {
        out.push_back(std::atoi(list.c_str() + at));
        const std::size_t comma = list.find(',', at);
        at = comma == std::string::npos ? list.size() : comma + 1;
    }
    return out;
}

std::string spaced(const std::vector<int>& values)
{
    std::string out;
    for (int v : values)
        out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

// Whether the wins fall as a curve: every run of the first level won, the
// last level won about a third of the time, and no step between neighbours
// larger than a quarter of the runs.
bool isSmoothCurve(const std::vector<int>& wins, int runs)
{
    if (wins.size() != 10 || runs <= 0 || wins.front() != runs)
        return false;
    const double last = static_cast<double>(wins.back()) / runs;
    if (last < kCurveLastLowest || last > kCurveLastHighest)
        return false;
    for (std::size_t i = 1; i < wins.size(); ++i)
        if (std::abs(wins[i] - wins[i - 1]) > kCurveStepLargest * runs)
            return false;
    return true;
}

// The goal levels played by the simulated player (0.35 s reaction, a timing
// error of 30 or 60 ms): wins per level, Level1 to Level10, and the share of
// counted crates that landed perfect. The curve's goal is set at 60 ms.
void winCurveRows(Table& table)
{
    for (int errorMs : {30, 60}) {
        const std::string name = "player, " + std::to_string(errorMs) + " ms timing error: wins of " +
                                 std::to_string(kCurveRuns) + ", Level1-10";
        const bool hasGoal = errorMs == 60;
        const std::string goal = hasGoal ? "L1 all, L10 25-45 %, steps <= 25 %" : "-";
        const auto run = measure({"bench_figures", "win-curve", std::to_string(errorMs), std::to_string(kCurveRuns)});
        if (!run) {
            table.add(failedRow(name, goal));
            continue;
        }
        const std::vector<int> wins = numbers(text(*run, "wins"));
        table.add({name, spaced(wins) + " (perfect %: " + spaced(numbers(text(*run, "perfect_pct"))) + ")", "-", "-",
                   goal, hasGoal ? yesNo(isSmoothCurve(wins, kCurveRuns)) : "-"});
    }
}

// The Endless frame at 50 crates against the frame at 1000, in one run: the
// column bot, and the bot whose aim is off (its towers lean).
void endlessScalingRows(Table& table)
{
    for (const bool leaning : {false, true}) {
        const std::string who = leaning ? "leaning bot" : "column bot";
        const std::string medianName = "Endless " + who + ", median frame at 1000 / 50 crates";
        const std::string p99Name = "Endless " + who + ", p99 frame at 1000 / 50 crates";
        const std::string medianGoal = "ratio <= " + fixed(kScalingMedianGoal, 1);
        const std::string p99Goal = "ratio <= " + fixed(kScalingP99Goal, 1);
        std::vector<std::string> args = {"bench_figures", "endless-scaling"};
        if (leaning)
            args.push_back("--leaning");
        const auto run = measure(args);
        if (!run) {
            table.add(failedRow(medianName, medianGoal));
            table.add(failedRow(p99Name, p99Goal));
            continue;
        }
        const double m50 = number(*run, "median_50_us");
        const double m1000 = number(*run, "median_1000_us");
        const double p50 = number(*run, "p99_50_us");
        const double p1000 = number(*run, "p99_1000_us");
        table.add({medianName, fixed(m1000, 1) + " us (" + text(*run, "counted") + " crates counted)",
                   fixed(m50, 1) + " us at 50", ratioText(m1000, m50), medianGoal,
                   yesNo(m50 > 0.0 && m1000 / m50 <= kScalingMedianGoal)});
        table.add({p99Name, fixed(p1000, 1) + " us", fixed(p50, 1) + " us at 50", ratioText(p1000, p50), p99Goal,
                   yesNo(p50 > 0.0 && p1000 / p50 <= kScalingP99Goal)});
    }
}

// The pinned drop sequences in the game's world against plain Box2D solved
// finely; then only those whose outcome the reference keeps when solved with
// twice its slices and with twice its iterations.
void fairnessRows(Table& table)
{
    const std::string name = "towers standing as the fine solver says, 260 drop sequences";
    const std::string goal = ">= " + fixed(kAgreeGoalPct, 0) + " %, unfair falls <= " + fixed(kUnfairFallsGoalPct, 0) + " %";
    const auto run = measure({"bench_figures", "fairness"});
    if (!run) {
        table.add(failedRow(name, goal));
        return;
    }
    auto add = [&](const std::string& rowName, const std::string& prefix) {
        const double agree = number(*run, prefix + "agree_pct");
        const double unfair = number(*run, prefix + "unfair_falls_pct");
        table.add({rowName,
                   fixed(agree, 1) + " % agree (falls where it stands " + fixed(unfair, 1) + " %, stands where it falls " +
                       fixed(number(*run, prefix + "false_stands_pct"), 1) + " %)",
                   "-", "-", goal, yesNo(agree >= kAgreeGoalPct && unfair <= kUnfairFallsGoalPct)});
    };
    add(name, "");
    if (run->count("settled") != 0)
        add("the same, on the " + text(*run, "settled") + " the reference keeps when solved finer", "settled_");
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 9;
    bool startUpOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            runs = std::atoi(argv[++i]);
        } else if (arg == "--start-up") {
            startUpOnly = true;
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--start-up]\n", argv[0]);
            return 2;
        }
    }
    dir = programDir();
    // No display and no sound card: SDL's offscreen video and dummy audio.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    Table table;
    if (startUpOnly) {
        startUpRows(table, runs);
        std::printf("\n%s", table.text().c_str());
        return 0;
    }
    frameCostRows(table);
    const auto level = measure({"bench_figures", "level-run"});
    simSpeedRow(table, level);
    startUpRows(table, runs);
    storeRows(table, level);
    renderRow(table);
    idleMenuRow(table);
    memoryRows(table);
    endlessRow(table);
    mashingRow(table);
    winCurveRows(table);
    endlessPhysicsRows(table);
    randomTowersRow(table);
    endlessScalingRows(table);
    fairnessRows(table);
    std::printf("\n%s", table.text().c_str());
    return 0;
}
