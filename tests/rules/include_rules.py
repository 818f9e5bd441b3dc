#!/usr/bin/env python3
"""The house's include rules, checked on the include lines of the source tree.

    python3 tests/rules/include_rules.py SOURCE_DIR

Prints one line per broken rule (file:line: the include and the rule it
breaks) and exits 1; exits 0 when every rule holds. The rooms and their
floors are the ones platform/README.md describes; change both together.
"""
import os
import re
import sys

# Each room of platform/ and the rooms it may include: only rooms on the
# floors below it. Within a room, files include each other freely.
ROOMS = {
    "base": set(),
    "store": {"base"},
    "physics": {"base"},
    "core": {"base", "store", "physics"},
    "render": {"base", "core"},
    "adnet": {"base", "core", "render"},
    "sdl": {"base", "core", "render"},
    "data": {"base", "core", "adnet"},
}

# Arrows that still run the wrong way, each with why (platform/README.md).
# One that no include line uses any more is reported, so the rule turns
# strict as soon as the arrow is gone: then delete it here, in the rooms'
# READMEs and in CMakeLists.txt (the extra link of the room).
WRONG_WAY_ALLOWED = {
}

# Third-party libraries: what their include lines look like, and where they
# may appear (rooms of platform/, or single files by path).
LIBRARIES = {
    "SDL": (re.compile(r"^SDL2?(/|_|\.h)"), {"platform/render", "platform/sdl"}),
    "Box2D": (re.compile(r"^box2d/"), {"platform/physics"}),
    "SQLite": (re.compile(r"^sqlite3"), {"platform/store"}),
    "JSON": (re.compile(r"^nlohmann/"), {"platform/data/JsonReader.h"}),
}

GAME_FOLDERS = ["level", "stacking", "camera", "shop", "ads"]
# The rooms game code may use; the backends, the renderer and the loaders are app/'s to choose.
GAME_MAY_INCLUDE = {"base", "core", "store", "physics", "adnet"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def sources_under(root, folder):
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                full = os.path.join(dirpath, name)
                yield os.path.relpath(full, root).replace(os.sep, "/")


def library_of(header):
    for name, (pattern, _) in LIBRARIES.items():
        if pattern.match(header):
            return name
    return None


def library_allowed(name, path):
    places = LIBRARIES[name][1]
    return any(path == p or path.startswith(p + "/") for p in places)


def room_of(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "platform" else None


def check_platform_layout(root, faults):
    platform = os.path.join(root, "platform")
    for name in sorted(os.listdir(platform)):
        full = os.path.join(platform, name)
        if os.path.isdir(full):
            if name not in ROOMS:
                faults.append(f"platform/{name}: not a room of platform/README.md")
            elif not os.path.isfile(os.path.join(full, "README.md")):
                faults.append(f"platform/{name}: the room has no README.md")
        elif name != "README.md":
            faults.append(f"platform/{name}: files live in a room, not in platform/ itself")
    for room in ROOMS:
        if not os.path.isdir(os.path.join(platform, room)):
            faults.append(f"platform/{room}: a room of the rules that is not there")


def check_platform_file(root, path, faults, arrows_used):
    room = room_of(path)
    for number, header in includes_of(os.path.join(root, path)):
        where = f"{path}:{number}: #include {header}"
        top = header.split("/")[0]
        if top in GAME_FOLDERS or top in ("app", "tools", "tests", "bench"):
            faults.append(f"{where}: platform/ includes no game, app, tool or test folder")
        elif top == "platform":
            target = header.split("/")[1] if header.count("/") >= 2 else None
            if target not in ROOMS:
                faults.append(f"{where}: not a room of platform/")
            elif (room, target) in WRONG_WAY_ALLOWED:
                arrows_used.add((room, target))
            elif target != room and target not in ROOMS.get(room, set()):
                faults.append(f"{where}: {room} may include only {', '.join(sorted(ROOMS[room])) or 'no room'}")
        lib = library_of(header)
        if lib and not library_allowed(lib, path):
            faults.append(f"{where}: only {', '.join(sorted(LIBRARIES[lib][1]))} may include {lib}")


def check_outside_file(root, path, faults, may_include_app):
    for number, header in includes_of(os.path.join(root, path)):
        where = f"{path}:{number}: #include {header}"
        lib = library_of(header)
        if lib:
            faults.append(f"{where}: game code and app/ include no {lib} header; the platform wraps it")
        if may_include_app:
            continue
        if header.startswith("app/"):
            faults.append(f"{where}: game folders do not include app/")
        parts = header.split("/")
        if parts[0] == "platform" and len(parts) > 2 and parts[1] not in GAME_MAY_INCLUDE:
            faults.append(f"{where}: game folders include only the rooms {', '.join(sorted(GAME_MAY_INCLUDE))}")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = []
    check_platform_layout(root, faults)
    arrows_used = set()
    for path in sources_under(root, "platform"):
        check_platform_file(root, path, faults, arrows_used)
    for (room, target), why in WRONG_WAY_ALLOWED.items():
        if (room, target) not in arrows_used:
            faults.append(f"platform/{room}: no longer includes {target} ({why}); make the rule strict: "
                          f"delete the arrow from WRONG_WAY_ALLOWED, the READMEs and CMakeLists.txt")
    for folder in GAME_FOLDERS:
        for path in sources_under(root, folder):
            check_outside_file(root, path, faults, may_include_app=False)
    for path in sources_under(root, "app"):
        check_outside_file(root, path, faults, may_include_app=True)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include rule(s) broken; the rules are in platform/README.md")
        return 1
    print("include rules hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
