#!/usr/bin/env python3
"""The same run everywhere: runs recorded by the desktop build replay on the
browser build's code to the very same --report, and the other way round.

The browser's side is build-web/cmake/cratestack_node.js: the web build's
code, compiled by the same emscripten against the same libraries as the
page, run by Node.js with the desktop's command line (see
web/cmake/Program.cmake). Each run is the bot on a scene and seed, written
as a replay code (--share-code); the other build watches the code
(--watch @FILE --report), which also checks the end against the report the
code carries. Prints one line per direction with the share that agreed and
exits 1 when any run did not.

usage: cross_replay.py DESKTOP_BINARY NODE_JS [RUNS_EACH_WAY] [JOBS]
"""
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

# Scene, frames and who plays: the bot drops every crate over the stack; the
# loose hand taps at seeded random moments, so its towers lean and the
# physics solves them finely, as a sloppy player's are. Level10 usually ends
# sooner than its frames.
SCENES = [("Endless", 3000, "bot"), ("Level10", 4000, "bot"), ("Level5", 3000, "loose")]


def loose_taps(seed, frames):
    """Tap frames 70-160 apart from frame 60 on, the same for every build."""
    pick = random.Random(seed)
    taps, at = [], 60
    while True:
        at += pick.randint(70, 160)
        if at >= frames:
            return ",".join(str(t) for t in taps)
        taps.append(at)


def command(build, binary):
    if build == "web":
        return ["node", "--no-experimental-fetch", binary]
    return [binary]


def play(cmd, args):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    run = subprocess.run(cmd + args, capture_output=True, text=True, env=env, timeout=600)
    return run.returncode, run.stdout.strip(), run.stderr.strip()


def one_run(builds, recorder, watcher, scene, frames, player, seed, scratch):
    name = f"{recorder}-{scene}-{player}-{seed}"
    data_dir = os.path.join(scratch, name)
    os.makedirs(data_dir)
    code_file = os.path.join(scratch, name + ".code")
    hands = ["--autoplay"] if player == "bot" else ["--tap-at", loose_taps(seed, frames)]
    code, recorded, err = play(command(recorder, builds[recorder]),
                               ["--headless", *hands, "--scene", scene, "--seed", str(seed), "--frames",
                                str(frames), "--data-dir", data_dir, "--share-code", code_file, "--report"])
    if code != 0:
        return name, False, f"recording failed ({code}): {err}"
    code, watched, err = play(command(watcher, builds[watcher]), ["--headless", "--watch", "@" + code_file, "--report"])
    same = code == 0 and watched == recorded
    return name, same, "" if same else f"recorded {recorded}\n    watched  {watched}\n    {err}"


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    builds = {"desktop": os.path.abspath(sys.argv[1]), "web": os.path.abspath(sys.argv[2])}
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else max(2, (os.cpu_count() or 4) // 2)
    for b, path in builds.items():
        if not os.path.exists(path):
            print(f"cross-build replay: no {b} build at {path}")
            return 2
    failed = 0
    with tempfile.TemporaryDirectory(prefix="cratestack-cross-") as scratch, \
            concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for recorder, watcher in (("web", "desktop"), ("desktop", "web")):
            work = []
            for i in range(runs):
                scene, frames, player = SCENES[i % len(SCENES)]
                seed = 1 + i // len(SCENES)
                work.append(pool.submit(one_run, builds, recorder, watcher, scene, frames, player, seed, scratch))
            agreed = 0
            for future in work:
                name, same, detail = future.result()
                agreed += 1 if same else 0
                if not same:
                    print(f"  {name}: {detail}")
            failed += runs - agreed
            print(f"cross-build replay: {recorder} -> {watcher}: {agreed}/{runs} runs ended with the same report "
                  f"(the bot on Endless and Level10, loose taps on Level5; seeds 1-{(runs + len(SCENES) - 1) // len(SCENES)})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
