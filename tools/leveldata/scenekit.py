"""Building blocks for the game's scene files (data/*.json).

The scene files are plain JSON that the game loads; these scripts are only how
we keep thirteen crates and a dozen screens consistent. Edit a script, run it
(`python3 tools/leveldata/make_templates.py`, `make_levels.py`, ...), and
commit both the script and the JSON it writes.
"""
import json
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")

SHOP_CRATES = 12
CRATE_COLLIDER = 0.985


def ref(path):
    return {"ref": path}


def obj(name, components=(), children=(), position=None, tag=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    c = {"kind": kind}
    c.update(fields)
    return c


# How loud each clip plays. Every generated sound peaks at -1 dBFS, so these
# numbers are the whole mix: the music sits under the effects, and what can
# sound at one moment (the music, two landing knocks, a coin, a jingle) adds
# up to less than full scale. tests/app/sound_test.cpp mixes shipped runs.
VOLUMES = {
    "music.wav": 0.35,
    "land.wav": 0.45,
    "coin.wav": 0.35,
    "crash.wav": 0.6,
    "gem.wav": 0.5,
    "lost.wav": 0.6,
    "won.wav": 0.6,
    "click.wav": 0.6,
    "miss.wav": 0.3,
    "drop.wav": 0.35,
    "reward.wav": 0.55,
    "purchase.wav": 0.55,
}
# The perfect-drop notes, perfect1.wav (lowest) to perfect8.wav (an octave up):
# a perfect's note, its knock, the coin and the music can meet in one moment.
PERFECT_NOTES = 8
for _n in range(1, PERFECT_NOTES + 1):
    VOLUMES["perfect%d.wav" % _n] = 0.25
# Under an end panel the music goes on, a little softer than in play.
PANEL_MUSIC_VOLUME = 0.25

# panel.png lets a little through, so a panel over a screen has a solid fill
# under it, inset this far on every side to stay inside the picture's rounded
# corners (its square corners would poke out of a large panel's).
PANEL_FILL_INSET = 16
PANEL_FILL_COLOR = (22, 30, 58)


def panel_fill(w, h):
    """Fill, the solid under a panel picture w x h at the same place."""
    size = [w - 2 * PANEL_FILL_INSET, h - 2 * PANEL_FILL_INSET]
    return obj("Fill", position=[0, 0], components=[comp("Image", picture="", size=size, color=list(PANEL_FILL_COLOR))])


def sound(clip, play_on_awake=False, loop=False, enabled=True, volume=None):
    volume = VOLUMES[clip] if volume is None else volume
    c = comp("SoundSource", clip=clip, playOnAwake=play_on_awake, loop=loop, volume=volume)
    if not enabled:
        c["enabled"] = False
    return c


def music(volume=None):
    """The game's music loop, starting when its object is shown."""
    return sound("music.wav", play_on_awake=True, loop=True, volume=volume)


# ---------------------------------------------------------------- crates (names shared by every scene)

def crate_picture(n):
    return "crate_default.png" if n == 0 else "crate%02d.png" % n


def box_template(name, picture):
    """A 1x1 crate: dynamic body, box collider, BoxScript, and its landing sound."""
    return obj(name, tag="Box", components=[
        comp("Sprite", picture=picture, size=[1, 1], order=10),
        comp("Body", type="dynamic"),
        # Box2D keeps a thin skin around every polygon; a collider this much
        # smaller makes stacked 1x1 crates rest exactly one unit apart, as they look.
        comp("BoxCollider", size=[CRATE_COLLIDER, CRATE_COLLIDER], friction=0.9, restitution=0.0, density=1.0),
        comp("BoxScript", boxFall=ref("CrateBoxes/%s/boxFall" % name), dropSound=ref("CrateBoxes/%s/dropSound" % name)),
        comp("LandingDust", Puff=ref("Dust")),
    ], children=[
        obj("boxFall", components=[sound("land.wav", play_on_awake=True, enabled=False)]),
        obj("dropSound", components=[sound("drop.wav")]),
    ])


def spawner_template(name, box_name, active):
    return obj(name, active=active, position=[0, 0, 0], components=[
        comp("BoxSpawner", box_Prefab=ref("CrateBoxes/" + box_name)),
    ])


def box_name(n):
    return "Default" if n == 0 else "Crate%02d" % n


def spawner_name(n):
    return "DefaultCrate" if n == 0 else "BuyCrate%02d" % n


def templates():
    boxes = obj("CrateBoxes", children=[box_template(box_name(n), crate_picture(n)) for n in range(SHOP_CRATES + 1)])
    spawners = [spawner_template(spawner_name(n), box_name(n), active=(n == 0)) for n in range(SHOP_CRATES + 1)]
    return {"templates": [boxes] + spawners + [dust_puff()]}


def dust_puff():
    """The puff a landing crate raises (LandingDust sizes it by the impact)."""
    return obj("Dust", components=[
        comp("Sprite", picture="cloud.png", color=[236, 222, 196, 210], size=[1.1, 0.45], order=11),
        comp("FadeAway", velocity=[0, 0.35], grow=1.6, life=0.45),
    ])


def manager_crate_fields():
    fields = {"DefaultCrateSpawner": ref("DefaultCrate")}
    for n in range(1, SHOP_CRATES + 1):
        fields["BuyCrateSpawner" if n == 1 else "BuyCrateSpawner%d" % n] = ref(spawner_name(n))
    return fields


# ---------------------------------------------------------------- UI helpers

def text(name, value, x, y, w=300, h=60, size=32, align="center", color=(255, 255, 255), bold=True):
    return obj(name, position=[x, y], components=[
        comp("Text", text=value, fontSize=size, align=align, size=[w, h], color=list(color), bold=bold)])


def button(name, label, x, y, calls, w=220, h=80, picture="button.png", size=30):
    on_click = [{"target": ref(target), "call": call} for target, call in calls]
    return obj(name, position=[x, y], components=[
        comp("Button", size=[w, h], picture=picture, onClick=on_click)],
        children=[text("Label", label, 0, -2, w=w - 20, h=h - 10, size=size)])


def end_panel(name, title, coin_line_name, buttons):
    return obj(name, position=[270, 470], components=[comp("Image", picture="panel.png", size=[440, 520])],
               children=[text("Title", title, 0, -190, w=400, h=70, size=44),
                         obj("CoinIcon", position=[-60, -95], components=[comp("Image", picture="coin.png", size=[56, 56])]),
                         text(coin_line_name, "+0", 30, -95, w=160, h=60, size=40, align="left",
                              color=(255, 221, 87))] + buttons)


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(content, indent=1)
    # Keep short lists of numbers (positions, sizes, colours) on one line.
    text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")
    print("wrote", os.path.relpath(path, ROOT))


