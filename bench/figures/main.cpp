// One figure of the benchmark table per run, printed as one line of
// key=value pairs for bench_table to read. Each figure runs in a process of
// its own, so that memory and caches of one do not colour another.
//
//   bench_figures frame-cost CRATES awake|settled
//   bench_figures random-towers TOWERS
//   bench_figures endless-scaling [--leaning[=AIM_ERROR]]
//   bench_figures fairness [depth=N slices=N iterations=V/P early_sleep=S still=S] [steady-gravity]
//   bench_figures win-curve TIMING_ERROR_MS RUNS
//   bench_figures level-run | endless-run | store-writes | save-frames | render | endless-memory | load-memory

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/figures/EndlessRun.h"
#include "bench/figures/EndlessScaling.h"
#include "bench/figures/Fairness.h"
#include "bench/figures/FrameCost.h"
#include "bench/figures/LevelRun.h"
#include "bench/figures/MemoryUse.h"
#include "bench/figures/RenderCost.h"
#include "bench/figures/SaveFrames.h"
#include "bench/figures/StoreWrites.h"
#include "bench/figures/TowerCount.h"
#include "bench/figures/WinCurve.h"

namespace {

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s frame-cost CRATES awake|settled\n"
                 "       %s random-towers TOWERS\n"
                 "       %s endless-scaling [--leaning[=AIM_ERROR]]\n"
                 "       %s fairness [depth=N slices=N iterations=V/P early_sleep=S still=S] [steady-gravity]\n"
                 "       %s win-curve TIMING_ERROR_MS RUNS\n"
                 "       %s level-run | endless-run | store-writes | save-frames | render | endless-memory | load-memory\n",
                 program, program, program, program, program, program);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage(argv[0]);
    const std::string figure = argv[1];
    if (figure == "frame-cost") {
        if (argc != 4 || std::atoi(argv[2]) < 1 ||
            (std::strcmp(argv[3], "awake") != 0 && std::strcmp(argv[3], "settled") != 0))
            return usage(argv[0]);
        return cs::bench::frameCostFigure(std::atoi(argv[2]), std::strcmp(argv[3], "awake") == 0);
    }
    if (figure == "random-towers") {
        if (argc != 3 || std::atoi(argv[2]) < 1)
            return usage(argv[0]);
        return cs::bench::randomTowersFigure(std::atoi(argv[2]));
    }
    if (figure == "endless-scaling") {
        // --leaning, or --leaning=AIM_ERROR to try another
        const std::string leaning = argc == 3 ? argv[2] : "";
        const std::string prefix = "--leaning=";
        float aimError = 0.0f;
        if (leaning == "--leaning")
            aimError = cs::bench::kLeaningAimError;
        else if (leaning.rfind(prefix, 0) == 0)
            aimError = std::strtof(leaning.c_str() + prefix.size(), nullptr);
        if (argc > 3 || (argc == 3 && !(aimError > 0.0f && aimError < 1.0f)))
            return usage(argv[0]);
        return cs::bench::endlessScalingFigure(aimError);
    }
    if (figure == "fairness") {
        const auto options = cs::bench::parseFairnessOptions({argv + 2, argv + argc});
        if (!options)
            return usage(argv[0]);
        return cs::bench::fairnessFigure(*options);
    }
    if (figure == "win-curve") {
        if (argc != 4 || std::atoi(argv[2]) < 0 || std::atoi(argv[3]) < 1)
            return usage(argv[0]);
        return cs::bench::winCurveFigure(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc != 2)
        return usage(argv[0]);
    if (figure == "level-run")
        return cs::bench::levelRunFigure();
    if (figure == "endless-run")
        return cs::bench::endlessRunFigure();
    if (figure == "store-writes")
        return cs::bench::storeWritesFigure();
    if (figure == "save-frames")
        return cs::bench::saveFramesFigure();
    if (figure == "render")
        return cs::bench::renderFigure();
    if (figure == "endless-memory")
        return cs::bench::endlessMemoryFigure();
    if (figure == "load-memory")
        return cs::bench::levelLoadsMemoryFigure();
    return usage(argv[0]);
}
