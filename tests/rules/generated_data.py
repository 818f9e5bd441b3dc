#!/usr/bin/env python3
"""The scene files in data/ are exactly what tools/leveldata writes.

    python3 tests/rules/generated_data.py SOURCE_DIR

Runs every generator (tools/leveldata/make_*.py) on a copy of the tools in a
scratch tree, so the real data/ is never touched, and compares each file it
writes with the one in data/. A difference means a scene file was edited by
hand or a generator changed without its output being regenerated: run the
generators and commit both. Exits 1 with one line per difference.
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    tools = os.path.join(root, "tools", "leveldata")
    generators = sorted(n for n in os.listdir(tools) if n.startswith("make_") and n.endswith(".py"))
    faults = []
    with tempfile.TemporaryDirectory(prefix="cratestack-leveldata-") as scratch:
        # The generators write to <their folder>/../../data.
        shutil.copytree(tools, os.path.join(scratch, "tools", "leveldata"))
        for name in generators:
            run = subprocess.run([sys.executable, os.path.join(scratch, "tools", "leveldata", name)],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                faults.append(f"tools/leveldata/{name} failed:\n{run.stderr.strip()}")
        written = os.path.join(scratch, "data")
        count = 0
        for dirpath, _, names in os.walk(written):
            for file_name in sorted(names):
                made = os.path.join(dirpath, file_name)
                relative = os.path.relpath(made, written)
                shipped = os.path.join(root, "data", relative)
                count += 1
                if not os.path.isfile(shipped):
                    faults.append(f"data/{relative}: written by the generators but not in data/")
                elif not filecmp.cmp(made, shipped, shallow=False):
                    faults.append(f"data/{relative}: differs from what the generators write now")
        if count == 0:
            faults.append("the generators wrote no files")
    for fault in faults:
        print(fault)
    if faults:
        print("run python3 tools/leveldata/make_*.py and commit the scene files with the scripts")
        return 1
    print(f"{count} generated data files match their generators")
    return 0


if __name__ == "__main__":
    sys.exit(main())
