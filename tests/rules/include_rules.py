#!/usr/bin/env python3
"""The house's include rules, checked on the include lines of the source tree.

    python3 tests/rules/include_rules.py SOURCE_DIR

Prints one line per broken rule (file:line: the include and the rule it
breaks) and exits 1; exits 0 when every rule holds. The rooms of platform/
and their floors are the ones platform/README.md describes, the game's
folders and their floors the ones README.md describes ("The game's floors");
the check compares both tables with the ones here, so change them together.
"""
import os
import re
import sys

# Each room of platform/ and the rooms it may include: only rooms on the
# floors below it. Within a room, files include each other freely.
ROOMS = {
    "base": set(),
    "recovery": {"base"},
    "store": {"base", "recovery"},
    "physics": {"base"},
    "core": {"base", "store", "physics"},
    "adnet": {"base", "core"},
    "render": {"base", "core"},
    "sdl": {"base", "core", "render"},
    "data": {"base", "core", "adnet"},
}

# Each game folder and the game folders it stands on: only folders on the
# floors below it (README.md, "The game's floors").
GAME_FLOORS = {
    "tower": set(),
    "level": {"tower"},
    "stacking": {"level", "tower"},
    "camera": {"level", "stacking", "tower"},
    "shop": {"level"},
    "progress": {"level", "stacking"},
    "menu": {"level"},
    "ads": {"level", "shop"},
    "feedback": {"level", "shop"},
}

# The rooms of platform/ game code may use; the backends, the renderer and
# the loaders are app/'s to choose.
GAME_MAY_INCLUDE = {"base", "core", "store", "physics", "adnet"}

# The programs: they know every room and every game folder, and start the loop.
PROGRAMS = {"app", "web"}

# Folders outside the rules: checks, measurements and tools reach into
# whatever they check or build. Any other folder that holds code must be in
# one of the tables, so a new one cannot slip past the rules.
OUTSIDE_THE_RULES = {"tests", "bench", "tools", "fuzz"}

# Arrows that still run the wrong way, each with why: (from, to) for rooms
# of platform/ and for game folders alike. One that no include line uses any
# more is reported, so the rule turns strict as soon as the arrow is gone:
# then delete it here and in the README that lists it.
WRONG_WAY_ALLOWED = {}

# Third-party libraries: what their include lines look like, and where they
# may appear (rooms of platform/, or single files by path).
LIBRARIES = {
    "SDL": (re.compile(r"^SDL2?(/|_|\.h)"), {"platform/render", "platform/sdl"}),
    "Box2D": (re.compile(r"^box2d/"), {"platform/physics"}),
    "SQLite": (re.compile(r"^sqlite3"), {"platform/store", "platform/recovery"}),
    "JSON": (re.compile(r"^nlohmann/"), {"platform/data/JsonReader.h"}),
    "fontconfig": (re.compile(r"^fontconfig/"), {"platform/render"}),
}

# Headers of the system itself that platform/ may use (files, locks,
# processes, the browser build's hooks), beside the C++ library.
SYSTEM_HEADERS = re.compile(r"^(unistd|fcntl|signal|spawn|errno)\.h$|^sys/|^emscripten")

# The C++ standard library: game code includes these and nothing else with <>.
STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp
csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
execution expected filesystem format forward_list fstream functional future initializer_list iomanip
ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex new
numbers numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span sstream stack stdexcept stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
utility valarray variant vector version
""".split())

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# "class X;" or "struct X;" (also "friend class X;"), but not "enum class X;".
FORWARD_DECLARATION = re.compile(r"(?<!enum )\b(?:class|struct)\s+([A-Za-z_]\w*)\s*;")
DEFINITION = re.compile(r"(?<!enum )\b(?:class|struct)\s+([A-Za-z_]\w*)\s*(?:final\s*)?[:{]")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == "<", m.group(2)


def code_of(path):
    """The file's text with its comments blanked out, lines kept."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    return COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def sources_under(root, folder):
    for dirpath, dirnames, names in os.walk(os.path.join(root, folder)):
        dirnames.sort()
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


def place_of(path):
    """The room ("platform/core") or folder ("level") a file of the tree belongs to."""
    parts = path.split("/")
    if parts[0] == "platform":
        return "platform/" + parts[1] if len(parts) > 2 else "platform"
    return parts[0] if len(parts) > 1 else None


def may_use(place, target):
    """Whether code in `place` may include or name what lives in `target`."""
    if place == target:
        return True
    if place in PROGRAMS:
        return target in PROGRAMS or target.startswith("platform/") or target in GAME_FLOORS
    if place.startswith("platform/"):
        room = place.split("/")[1]
        return target.startswith("platform/") and target.split("/")[1] in ROOMS.get(room, set())
    if place in GAME_FLOORS:
        if target.startswith("platform/"):
            return target.split("/")[1] in GAME_MAY_INCLUDE
        return target in GAME_FLOORS[place]
    return True


def arrow_of(place, target):
    strip = lambda p: p.split("/")[1] if p.startswith("platform/") else p
    return strip(place), strip(target)


def rule_for(place):
    if place.startswith("platform/"):
        room = place.split("/")[1]
        return f"{room} may include only {', '.join(sorted(ROOMS[room])) or 'no room'}"
    if place in GAME_FLOORS:
        return (f"{place} stands on {', '.join(sorted(GAME_FLOORS[place])) or 'no game folder'} and "
                f"platform's {', '.join(sorted(GAME_MAY_INCLUDE))} (README.md, \"The game's floors\")")
    return "see the floors in README.md"


# ---- the tables in the READMEs --------------------------------------------------

TABLE_ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*\[?`([a-z]+)/`")


def readme_table(path):
    """{folder: (floor, set of what it stands on)} from the floors table of a README."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = TABLE_ROW.match(line)
            if not m:
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            below = {w for w in re.findall(r"[a-z]+", cells[3].replace("`", "")) if w != "nothing"}
            table[m.group(2)] = (int(m.group(1)), below)
    return table


def check_table(root, name, rules, faults):
    """The README's table says what the rules here say, and its floors run one way."""
    readme = os.path.join(root, name)
    if not os.path.isfile(readme):
        faults.append(f"{name}: missing; it holds a floors table of the include rules")
        return
    table = readme_table(readme)
    for folder in sorted(set(table) | set(rules)):
        if folder not in table:
            faults.append(f"{name}: the floors table has no row for {folder}/")
        elif folder not in rules:
            faults.append(f"{name}: the floors table lists {folder}/, which the include rules do not know")
        elif table[folder][1] != rules[folder]:
            faults.append(f"{name}: the floors table says {folder}/ stands on "
                          f"{', '.join(sorted(table[folder][1])) or 'nothing'}, the include rules say "
                          f"{', '.join(sorted(rules[folder])) or 'nothing'}")
        else:
            for below in table[folder][1]:
                if below in table and table[below][0] >= table[folder][0]:
                    faults.append(f"{name}: {folder}/ (floor {table[folder][0]}) stands on {below}/, "
                                  f"which is not on a floor below it (floor {table[below][0]})")


# ---- the layout -------------------------------------------------------------------

def is_build_tree(full):
    name = os.path.basename(full)
    return name == "build" or name.startswith("build-") or os.path.isfile(os.path.join(full, "CMakeCache.txt"))


def check_layout(root, faults):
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
    known = set(GAME_FLOORS) | PROGRAMS | OUTSIDE_THE_RULES | {"platform"}
    for name in sorted(os.listdir(root)):
        full = os.path.join(root, name)
        if name.startswith(".") or not os.path.isdir(full) or name in known or is_build_tree(full):
            continue
        if next(sources_under(root, name), None) is not None:
            faults.append(f"{name}/: holds code but is no folder of the floors in README.md; "
                          f"add it to the table there and to GAME_FLOORS here (or to OUTSIDE_THE_RULES "
                          f"for a tool or a check)")
    for folder in sorted(GAME_FLOORS):
        if not os.path.isdir(os.path.join(root, folder)):
            faults.append(f"{folder}/: a game folder of the rules that is not there")


# ---- include lines ------------------------------------------------------------------

def check_angle_include(path, place, where, header, faults):
    lib = library_of(header)
    if place.startswith("platform/"):
        if lib and not library_allowed(lib, path):
            faults.append(f"{where}: only {', '.join(sorted(LIBRARIES[lib][1]))} may include {lib}")
        elif not lib and header not in STANDARD_HEADERS and not SYSTEM_HEADERS.match(header):
            faults.append(f"{where}: a library the rules do not know; add it to LIBRARIES with the room that owns it")
    elif lib:
        faults.append(f"{where}: game code and the programs include no {lib} header; the platform wraps it")
    elif place in GAME_FLOORS and header not in STANDARD_HEADERS:
        faults.append(f"{where}: game code includes only the C++ library with <>, never a third-party "
                      f"or system header")


def check_quoted_include(place, where, header, faults, arrows_used):
    target = place_of(header)
    known = target is not None and (target in GAME_FLOORS or target in PROGRAMS or
                                    (target.startswith("platform/") and target.split("/")[1] in ROOMS))
    if not known:
        if target in OUTSIDE_THE_RULES:
            faults.append(f"{where}: {target}/ is not included by the game or the platform")
        else:
            faults.append(f"{where}: not a header of a room or folder of the rules")
    elif arrow_of(place, target) in WRONG_WAY_ALLOWED:
        arrows_used.add(arrow_of(place, target))
    elif not may_use(place, target):
        if place.startswith("platform/") and not target.startswith("platform/"):
            faults.append(f"{where}: platform/ includes no game folder or program")
        else:
            faults.append(f"{where}: {rule_for(place)}")


def check_includes(root, path, faults, arrows_used):
    place = place_of(path)
    for number, angle, header in includes_of(os.path.join(root, path)):
        where = f"{path}:{number}: #include {'<' if angle else chr(34)}{header}{'>' if angle else chr(34)}"
        if angle:
            check_angle_include(path, place, where, header, faults)
        else:
            check_quoted_include(place, where, header, faults, arrows_used)


# ---- forward declarations ---------------------------------------------------------

def class_homes(root, paths):
    """{class name: set of places that define it}."""
    homes = {}
    for path in paths:
        for m in DEFINITION.finditer(code_of(os.path.join(root, path))):
            homes.setdefault(m.group(1), set()).add(place_of(path))
    return homes


def check_forward_declarations(root, path, homes, faults, arrows_used):
    """A class declared ahead is one the file could include: naming it is using it."""
    place = place_of(path)
    text = code_of(os.path.join(root, path))
    for m in FORWARD_DECLARATION.finditer(text):
        name = m.group(1)
        where_defined = homes.get(name, set())
        if not where_defined or place in where_defined:
            continue
        if any(may_use(place, home) for home in where_defined):
            continue
        arrows = {arrow_of(place, home) for home in where_defined} & set(WRONG_WAY_ALLOWED)
        if arrows:
            arrows_used.update(arrows)
            continue
        homes_text = ", ".join(sorted(h + "/" for h in where_defined))
        faults.append(f"{path}:{line_of(text, m.start())}: declares class {name} of {homes_text} ahead, "
                      f"which it may not use: {rule_for(place)}")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = []
    check_layout(root, faults)
    check_table(root, "platform/README.md", ROOMS, faults)
    check_table(root, "README.md", GAME_FLOORS, faults)
    checked = [p for folder in ["platform", *sorted(GAME_FLOORS), *sorted(PROGRAMS)]
               for p in sources_under(root, folder)]
    homes = class_homes(root, checked)
    arrows_used = set()
    for path in checked:
        check_includes(root, path, faults, arrows_used)
        check_forward_declarations(root, path, homes, faults, arrows_used)
    for (source, target), why in WRONG_WAY_ALLOWED.items():
        if (source, target) not in arrows_used:
            faults.append(f"{source}/: no longer reaches {target}/ ({why}); make the rule strict: "
                          f"delete the arrow from WRONG_WAY_ALLOWED and from the README that lists it")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include rule(s) broken; the floors are in README.md and platform/README.md")
        return 1
    print("include rules hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
