#!/usr/bin/env python3
"""Writes the level scenes: data/scenes/Level1.json ... Level10.json, Endless.json and Daily.json.

Geometry of a level (world units, y up; the camera starts at y 0):

* The ground's top is at GROUND_TOP = -camera_size + 1.5, so the view's bottom
  edge (-camera_size) stays the same through every zoom step: each step widens
  the half-height by 2 and lifts the camera by 2.
* The crates hang at spawn_height above the camera. The crate container rides
  on the camera, so the spawn point rises 2 per zoom step (one step per three
  counted crates) while the stack rises 3; `check_spawn_clearance` makes sure
  the held crate stays clear of the stack for every crate a level asks for.
* The marker is a thin trigger band as wide as the ground, starting just above
  the ground's top: a falling crate crosses it, is counted, and the band climbs
  one unit to just above where that crate will rest. It never climbs onto a
  crate at rest, so every crate is counted exactly once. Stacked crates stand
  CRATE_PITCH apart, a little more than their size (the physics keeps a thin
  skin around every shape), while the band climbs exactly one unit per crate,
  so the band starts high enough above the ground that the tower's top never
  catches up with it (`check_marker_clearance`).
* A ruby floats just above the resting place of one crate of the stack. The
  gem pickup rides on the marker: when that crate is counted the band climbs
  onto the ruby and picks it up, just as the falling crate passes over it.
* Below the ground: the "GameOver" hazard band, then the crash zone, then a
  floor that catches lost crates out of sight.

The endless level has no last crate, so it is built to grow without bound:

* Its crate container does not ride on the camera: SpawnAboveStack keeps it
  ENDLESS_SPAWN_CLEARANCE above the stack's landed top (and never below where
  it starts), so a new crate is never made inside a tall tower.
* The view widens every third crate only up to MAX_VIEW_SIZE, where a crate is
  still CRATE_MIN_PIXELS wide in the 540x960 view; the camera keeps the spawn
  point ENDLESS_HEADROOM below the view's top edge, so from there it climbs
  with the tower. Both that and the stack's margin above the bottom edge are
  given at the starting size and grow with the view (they keep their pixels,
  clear of the HUD); the stack's top, or the ground's, never leaves the view.
* Its marker climbs to MARKER_LIFT above where the counted crate will rest,
  measured from the landed stack, instead of one unit per crate: whole units
  would fall behind the tower's real pitch and into it after some 45 crates.
* The icon column keeps the last ENDLESS_ICONS icons, with the count above it.
"""
import os

import comforts
from adkit import level_ad_objects, rewarded_video_button
from scenekit import *  # noqa: F401,F403 - the building blocks are this script's vocabulary

GOLD = (255, 221, 87)
SKY_DAY = (118, 186, 232)
PULL_BACK_SECONDS = 1.5  # after a crash the camera pulls back to the whole tower, then the panel comes
CREAM = (255, 244, 214)

GROUND_WIDTH = 3.2
GROUND_ABOVE_VIEW_BOTTOM = 1.5
MARKER_BAND = 0.2          # height of the marker's trigger band
MARKER_LIFT = 0.8          # band centre above the top of the stack it waits on
CRATE_PITCH = 1.015        # how far apart stacked 1x1 crates rest, measured in play
ZOOM_EVERY = 3             # counted crates per zoom step (the manager's rule)
ZOOM_STEP = 2.0            # camera lift and widening per zoom step
HUD_BOTTOM = 140           # canvas y under the HUD's lowest part (the goal pill, the pause button)
SPAWN_INSIDE_LIMIT = 0.1   # a new crate appears this far inside the swing's right limit
MIN_DROP = 2.0             # least room between the held crate and the stack top
WORLD_WIDTH = 80.0         # of the hazard, the crash zone and the floor: wider than any zoomed view
CANVAS_HEIGHT = 960        # pixels of the reference view
CRATE_MIN_PIXELS = 24      # the endless view stops widening before a crate gets smaller than this
MAX_VIEW_SIZE = CANVAS_HEIGHT / (2.0 * CRATE_MIN_PIXELS)  # orthographic half-height: 20 units
ENDLESS_SPAWN_CLEARANCE = 3.5  # spawn point above the endless stack's top edge
ENDLESS_HEADROOM = 3.0     # spawn point below the endless view's top edge at the starting size: clear of the HUD
ENDLESS_ICONS = 21         # icons the endless level's column shows: one column, as many as fit

# The endless level's ramp: (from counted crates, swing speed, strongest gust,
# what the screen says). Each step begins when the next crate appears after
# that count, never while a crate falls; the last step is the cap, reached by
# 300 crates. A gust (one per crate, seeded) blows the whole swing, its limits
# and the spawn point, -wind .. +wind world units aside.
ENDLESS_RAMP = [
    (0, 3.0, 0.0, ""),
    (25, 3.4, 0.0, "Faster!"),
    (50, 3.8, 0.0, "Faster!"),
    (75, 3.8, 0.8, "Wind!"),
    (100, 4.2, 0.8, "Faster!"),
    (150, 4.6, 1.2, "Faster!"),
    (200, 5.0, 1.2, "Faster!"),
    (250, 5.4, 1.6, "Faster!"),
]
WIND_CLOUDS = [(-6.0, 4.0, 2.4), (1.5, 7.5, 2.0), (6.5, -3.0, 2.6), (-2.5, -7.0, 2.2)]  # around the camera


class Level:
    def __init__(self, name, title, goal, speed, limit, camera_size=7.0, spawn_height=4.5, zoom=True,
                 ruby_at=None, next_level=None, endless=False, clouds=()):
        self.name = name
        self.title = title
        self.goal = goal                  # crates to stack; for the endless level, crates it must have room for
        self.speed = speed                # GameManager.move_Speed
        self.limit = limit                # GameManager.max_X, and -limit for min_X
        self.camera_size = camera_size
        self.spawn_height = spawn_height  # of the held crate above the camera
        self.zoom = zoom
        self.ruby_at = ruby_at            # the ruby is picked up with this counted crate
        self.next_level = next_level
        self.endless = endless
        self.clouds = clouds              # (x, y, size)

    @property
    def spawn_x(self):
        """Each crate appears just inside the swing's right limit, not over
        the stack: a tap the moment it appears drops it beside the ground, so
        taps must be timed (mashing fails from Level 3 on, and in Endless at
        once). Just inside: a crate made exactly on a limit can, by a rounding,
        step out one frame and back out the next, and never come back."""
        return self.limit - SPAWN_INSIDE_LIMIT

    @property
    def ground_top(self):
        return -self.camera_size + GROUND_ABOVE_VIEW_BOTTOM

    def zoom_steps(self, counted):
        return counted // ZOOM_EVERY if self.zoom else 0


def check_spawn_clearance(level):
    """The held crate's bottom stays MIN_DROP above the stack top while the
    stack holds 0 .. goal-1 crates (with the camera at rest on its target)."""
    if level.endless:
        assert ENDLESS_SPAWN_CLEARANCE - 0.5 >= MIN_DROP, "Endless: the spawn point is too close to the stack"
        # Where the level puts the camera, the spawn point has its headroom
        # already: the view starts still, the ground in it.
        assert level.camera_size - level.spawn_height >= ENDLESS_HEADROOM, "Endless: the view would start climbing"
        return
    for stacked in range(level.goal):
        held_bottom = level.spawn_height + level.zoom_steps(stacked) * ZOOM_STEP - 0.5
        stack_top = level.ground_top + stacked * CRATE_PITCH
        room = held_bottom - stack_top
        assert room >= MIN_DROP, "%s: with %d crates stacked the held crate is only %.2f above the stack" % (
            level.name, stacked, room)


def check_marker_clearance(level):
    """After each counted crate the band waits above the tower's top, clear of
    the crate resting there, for every crate the level asks for."""
    if level.endless:
        # Placed from the landed top: one crate higher, plus the lift.
        assert 1.0 + MARKER_LIFT - MARKER_BAND / 2 - CRATE_PITCH > 0.05, "Endless: the marker touches the tower"
        return
    for counted in range(1, level.goal + 1):
        band_bottom = level.ground_top + counted + MARKER_LIFT - MARKER_BAND / 2
        stack_top = level.ground_top + counted * CRATE_PITCH
        assert band_bottom - stack_top > 0.05, "%s: after %d crates the marker touches the tower" % (
            level.name, counted)


# The swing speeds are tuned to a curve, measured by `bench_figures win-curve
# 60 100` (a simulated player: 0.35 s reaction, a 60 ms spread of timing
# error): Level1 is always won, then the wins fall in small steps to about a
# third at Level10. The goals grow by about two crates a level, so the speeds
# rise only a little. The wins move a lot with small changes of speed (Level8
# is barely faster than Level7), and with the solver; measure again after
# either. Leaning towers are solved as finely as the fairness reference
# solves them, which drops more of the off-centre towers that the coarse
# solver held up: at the old speeds (2.0 to 2.41) Level10 fell to 11 wins of
# 100, and the swings are 0.5 units/s slower for it.
LEVELS = [
    Level("Level1", "Level 1", 5, 1.5, 2.3, zoom=False,
          clouds=[(-3.0, 3.2, 2.6), (2.2, -0.5, 2.0)]),
    Level("Level2", "Level 2", 7, 1.55, 2.4, zoom=False, ruby_at=4,
          clouds=[(-1.5, 3.6, 2.6), (3.5, 0.5, 2.0), (-4.5, -2.2, 1.8)]),
    Level("Level3", "Level 3", 9, 1.6, 2.5,
          clouds=[(-2.5, 3.0, 2.6), (3.0, 0.0, 2.2), (0.5, 9.0, 2.6)]),
    Level("Level4", "Level 4", 11, 1.65, 2.6, ruby_at=7,
          clouds=[(1.0, 3.4, 2.6), (-4.0, 0.8, 2.2), (4.5, 8.5, 2.6), (-2.0, 12.0, 2.4)]),
    # Level 5 leads to the bonus round (make_bonus_level.py), which leads on to Level 6.
    Level("Level5", "Level 5", 13, 1.7, 2.7, next_level="Bonus",
          clouds=[(-1.0, 2.6, 2.6), (5.0, 6.5, 2.2), (-5.0, 10.5, 2.6), (2.0, 14.0, 2.8)]),
    Level("Level6", "Level 6", 15, 1.75, 2.8, camera_size=8.0, spawn_height=5.0, ruby_at=10,
          clouds=[(2.5, 3.8, 2.6), (-3.5, 0.5, 2.2), (0.0, 10.0, 2.8), (-6.0, 14.0, 2.6), (6.0, 18.0, 3.0)]),
    Level("Level7", "Level 7", 18, 1.78, 2.9, camera_size=8.0, spawn_height=5.0,
          clouds=[(-2.0, 4.0, 2.6), (4.0, 1.0, 2.2), (-6.0, 9.0, 2.8), (3.0, 13.0, 2.6), (-1.0, 19.0, 3.0)]),
    Level("Level8", "Level 8", 20, 1.8, 3.0, camera_size=8.0, spawn_height=5.0, ruby_at=14,
          clouds=[(1.5, 3.4, 2.6), (-4.5, 0.2, 2.2), (5.5, 9.5, 2.8), (-3.0, 14.0, 2.8), (2.0, 20.0, 3.2)]),
    Level("Level9", "Level 9", 22, 1.85, 3.1, camera_size=8.0, spawn_height=5.0,
          clouds=[(-3.0, 3.8, 2.6), (3.5, 0.8, 2.2), (-0.5, 10.0, 2.8), (6.0, 15.0, 3.0), (-5.5, 21.0, 3.2)]),
    Level("Level10", "Level 10", 25, 1.9, 3.2, camera_size=8.5, spawn_height=5.5, ruby_at=18,
          clouds=[(0.5, 4.0, 2.6), (-4.5, 1.2, 2.2), (4.5, 9.0, 2.8), (-2.5, 15.0, 3.0), (5.0, 21.0, 3.2),
                  (-6.0, 26.0, 3.4)]),
    Level("Endless", "Endless", 31, 3.0, 2.8, camera_size=9.5, spawn_height=6.4, endless=True,
          next_level="Level1",
          clouds=[(-2.0, 4.5, 2.6), (3.5, 1.0, 2.2), (-5.0, 10.0, 2.8), (1.0, 15.0, 3.0), (6.0, 21.0, 3.2),
                  (-4.0, 27.0, 3.4)]),
]


def next_of(i):
    level = LEVELS[i]
    if level.next_level:
        return level.next_level
    return LEVELS[i + 1].name


# Scenes of other scripts that a level can lead to.
OTHER_TITLES = {"Bonus": "Bonus round"}


def title_of(name):
    return next((l.title for l in LEVELS if l.name == name), None) or OTHER_TITLES[name]


# ---------------------------------------------------------------- world

def image(name, picture, x, y, w, h, color=None):
    c = comp("Image", picture=picture, size=[w, h])
    if color is not None:
        c["color"] = list(color)
    return obj(name, position=[x, y], components=[c])


def trigger_area(size):
    return comp("BoxCollider", size=list(size), isTrigger=True)


def camera(level):
    if level.endless:
        return obj("Main Camera", position=[0, 0, -10], components=[
            comp("Camera", size=level.camera_size, background=list(SKY_DAY)),
            comp("CameraFollow", keepInView=ref("Container"), headroom=ENDLESS_HEADROOM,
                 keepStackInView=True, stackMargin=GROUND_ABOVE_VIEW_BOTTOM),
            sky_by_height(clouds="Main Camera/WindClouds"),
            comp("CrashPullBack", seconds=PULL_BACK_SECONDS),
        ], children=sky_layers(level) + [wind_clouds()])
    return obj("Main Camera", position=[0, 0, -10], components=[
        comp("Camera", size=level.camera_size, background=list(SKY_DAY)),
        comp("CameraFollow"),
        sky_by_height(),
        comp("CrashPullBack", seconds=PULL_BACK_SECONDS),
    ], children=sky_layers(level) + [
        # The crates ride on the camera, so the spawn point rises with each zoom step.
        obj("Container", position=[level.spawn_x, level.spawn_height, 10]),
    ])


def sky_by_height(clouds=None):
    """Day, evening, night with stars and space, by how far the view has climbed
    (world units; a crate is about one): evening by 150 crates, night by 300,
    space by 600. The wind's clouds, if given, are gone by space."""
    sky = comp("SkyByHeight", Day=ref("Main Camera/SkyDay"), Stars=ref("Main Camera/SkyStars"),
               day=list(SKY_DAY), evening=[236, 138, 96], night=[22, 30, 74], space=[4, 4, 14],
               eveningAt=120.0, nightAt=260.0, spaceAt=480.0)
    if clouds is not None:
        sky["Clouds"] = ref(clouds)
    return sky


def sky_layers(level):
    """The day's sky and the stars, riding on the camera and filling its view."""
    view = [2 * level.camera_size * 540 / 960, 2 * level.camera_size]
    return [
        obj("SkyDay", position=[0, 0, 10], components=[comp("Sprite", picture="sky_day.png", size=view, order=-30)]),
        obj("SkyStars", active=False, position=[0, 0, 10], components=[
            comp("Sprite", picture="stars.png", color=[255, 255, 255, 0], size=view, order=-29)]),
    ]


def hills(level):
    """The far hills stand on the world's floor: as the view climbs they fall away below."""
    height = 3.0
    return obj("Hills", position=[0, -level.camera_size + height / 2, 5], components=[
        comp("Sprite", picture="hills.png", size=[height * 5.4, height], order=-20)])


def wind_clouds():
    """Clouds that ride with the camera and drift with the wind, once it blows."""
    return obj("WindClouds", active=False, position=[0, 0, 15], children=[
        obj("WindCloud%d" % (i + 1), position=[x, y, 0], components=[
            comp("Sprite", picture="cloud.png", color=[255, 255, 255, 200], size=[size, size / 2], order=1)])
        for i, (x, y, size) in enumerate(WIND_CLOUDS)])


def ramp():
    """The endless level's SwingRamp and its steps, one child each."""
    stages = [obj("Stage%d" % (i + 1), components=[
        comp("RampStage", fromCrate=at, speed=speed, wind=wind, announce=words)])
        for i, (at, speed, wind, words) in enumerate(ENDLESS_RAMP)]
    return obj("Ramp", components=[comp(
        "SwingRamp", Banner=ref("Canvas/HUD/RampBanner"), BannerText=ref("Canvas/HUD/RampBanner"), SpawnPoint=ref("Container"), WindPole=ref("Canvas/HUD/WindPole"),
        Streamer=ref("Canvas/HUD/WindPole/Streamer"),
        WindClouds=ref("Main Camera/WindClouds"))], children=stages)


def container_path(level):
    return "Container" if level.endless else "Main Camera/Container"


def endless_container(level):
    return obj("Container", position=[level.spawn_x, level.spawn_height, 0],
               components=[comp("SpawnAboveStack", clearance=ENDLESS_SPAWN_CLEARANCE)])


def ground(level):
    top = level.ground_top
    return obj("Ground", tag="Platform", position=[0, top - 0.5], components=[
        comp("Sprite", picture="platform.png", size=[GROUND_WIDTH, 1.0], order=5),
        comp("BoxCollider", size=[GROUND_WIDTH, 1.0], friction=0.9),
        comp("BoxLandedAudio"),
        sound("land.wav"),
    ])


def below_ground(level):
    """Hazard band, crash zone and a floor for lost crates, all out of sight."""
    top = level.ground_top
    return [
        # Crates falling past the ground lose their landing call here.
        obj("Hazard", tag="GameOver", position=[0, top - 2.25], components=[trigger_area([WORLD_WIDTH, 1.5])]),
        obj("CrashZone", position=[0, top - 4.0], components=[
            trigger_area([WORLD_WIDTH, 2.0]),
            sound("crash.wav", play_on_awake=True, enabled=False),
            comp("BoxDie"),
        ]),
        obj("Floor", position=[0, top - 9.0], components=[comp("BoxCollider", size=[WORLD_WIDTH, 1.0])]),
    ]


def marker(level):
    components = [trigger_area([GROUND_WIDTH, MARKER_BAND])]
    if level.endless:
        components += [comp("Survival", stackLift=MARKER_LIFT),
                       comp("UiHolder", BoxesUI=ref("BoxIcon"), PanelBox=ref("Canvas/HUD/Tower"),
                            capacity=ENDLESS_ICONS, countText=ref("Canvas/HUD/TowerCount"))]
    else:
        components.append(comp("Checkpoint", boxesLeft=level.goal, count=ref("Canvas/HUD/GoalPill/Goal")))
    if level.ruby_at:
        components += [comp("GemPickup", gem=ref("Ruby")),
                       sound("gem.wav", play_on_awake=True, enabled=False)]
    return obj("Marker", position=[0, level.ground_top + MARKER_LIFT], components=components)


def ruby(level):
    # Counting crate n lifts the band to n units above the ground, onto the ruby.
    y = level.ground_top + level.ruby_at + MARKER_LIFT
    return obj("Ruby", tag="Ruby", position=[0, y], components=[
        comp("Sprite", picture="ruby.png", size=[0.7, 0.7], order=8),
        comp("Body", type="dynamic", gravityScale=0.0, fixedRotation=True),
        trigger_area([0.5, 0.5]),
    ])


def finish_line(level):
    """A faint line where the finished tower's top will be. While the view
    puts it at the HUD's height (Level4 starts with it across "X 11") it
    is not drawn; it shows once it comes down into the play area."""
    return obj("FinishLine", position=[0, level.ground_top + level.goal], components=[
        comp("Sprite", color=[255, 255, 255, 110], size=[GROUND_WIDTH + 1.6, 0.08], order=2),
        comp("KeepOutOfHud", playTop=HUD_BOTTOM)])


def clouds(level):
    return [obj("Cloud%d" % (i + 1), position=[x, y, 5], components=[
        comp("Sprite", picture="cloud.png", size=[size, size / 2], order=1),
        comp("Cloud"),
    ]) for i, (x, y, size) in enumerate(level.clouds)]


def sounds():
    return obj("Sounds", children=[
        obj("Music", active=False, components=[music()]),
        obj("Lost", components=[sound("lost.wav")]),
        obj("Won", active=False, components=[sound("won.wav", play_on_awake=True)]),
        obj("Click", components=[sound("click.wav")]),
    ])


def manager(level, next_level):
    mf = {
        "LevelName": next_level,
        "min_X": -level.limit,
        "max_X": level.limit,
        "move_Speed": level.speed,
        "ViewCam": ref("Main Camera"),
        "cameraScript": ref("Main Camera"),
        "CoinUi": ref("Canvas/HUD/CoinIcon"),
        "cointext": ref("Canvas/HUD/Coins"),
        "survv": ref("Canvas/HUD/Count"),
        "gameOverUI": ref("Canvas/GameOver"),
        "gameOverPanelAfter": PULL_BACK_SECONDS,
        "LevelCompleteUI": ref("Canvas/LevelComplete"),
        "Coinstxt": ref("Canvas/GameOver/Coins"),
        "Coinslvl": ref("Canvas/LevelComplete/Coins"),
        "GameSound": ref("Sounds/Music"),
        "LostSound": ref("Sounds/Lost"),
        "WonSound": ref("Sounds/Won"),
        "ButtonSFX": ref("Sounds/Click"),
        "Container": ref(container_path(level)),
    }
    if level.endless:
        mf["maxViewSize"] = MAX_VIEW_SIZE
    mf.update(manager_crate_fields())
    return obj("Manager", components=[
        comp("GameManager", **mf),
        comp("MenuButton", ButtonSFX=ref("Sounds/Click")),
    ])


# ---------------------------------------------------------------- screen

def altitude(level):
    """Height marks every 50 crates up the left edge and, in the endless
    level, the flag of the best run."""
    fields = {"Marks": ref("Canvas/HUD/Marks"), "every": 50, "pitch": CRATE_PITCH, "markX": 30.0}
    if level.endless:
        fields["BestFlag"] = ref("Canvas/HUD/BestFlag")
    return obj("Altitude", components=[comp("AltitudeMarks", **fields)])


def altitude_hud(level):
    marks = obj("Marks", children=[
        obj("Mark%d" % (i + 1), active=False, components=[
            comp("Text", text="", fontSize=22, color=[255, 255, 255, 200], size=[56, 28], bold=True)])
        for i in range(4)])
    if not level.endless:
        return [marks]
    flag = obj("BestFlag", active=False, position=[350, 480], components=[
        comp("Image", picture="panel.png", size=[92, 34], color=[255, 255, 255, 255])], children=[
        text("Label", "Best", 0, 0, w=80, h=30, size=22, color=GOLD)])
    return [marks, flag]


def hud(level):
    children = altitude_hud(level) + [
        obj("CoinIcon", position=[40, 42], components=[comp("Image", picture="coin.png", size=[50, 50]),
                                                       sound("coin.wav")]),
        text("Coins", "0", 148, 42, w=150, h=56, size=38, align="left", color=GOLD),
        text("Title", level.title, 270, 42, w=200, h=50, size=30 if len(level.title) <= 8 else 26, color=CREAM),
        # The count's box ends 10 short of the right edge: four digits shrink to fit inside it.
        obj("CountIcon", position=[426, 42], components=[comp("Image", picture="icon_box.png", size=[42, 42])]),
        text("Count", "0", 491, 42, w=78, h=56, size=38, align="left"),
    ]
    if level.endless:
        # A column of crate icons, one per counted crate, growing up the right edge.
        children.append(obj("Tower", position=[500, 560], components=[
            comp("Image", picture="panel.png", size=[72, 620], color=[255, 255, 255, 150]),
            comp("PanelLayout", first=[0, 282], rowStep=[0, -28], columnStep=[30, 0],
                 perColumn=ENDLESS_ICONS),
        ]))
        children.append(text("TowerCount", "0", 500, 230, w=72, h=36, size=26, color=CREAM))
        # What a new step of the ramp says ("Faster!"), big, for a moment.
        children.append(obj("RampBanner", active=False, position=[270, 300], components=[
            comp("Text", text="", fontSize=60, color=list(GOLD), size=[400, 80], bold=True)]))
        # The wind's streamer on a short pole, left under the coins; it flies downwind.
        children.append(obj("WindPole", active=False, position=[72, 176], components=[
            comp("Image", picture="", size=[4, 44], color=[235, 235, 240, 230])], children=[
            obj("Streamer", position=[10, -16], components=[
                comp("Image", picture="", size=[20, 10], color=[230, 70, 60, 235])])]))
    else:
        children.append(obj("GoalPill", position=[270, 98], components=[
            comp("Image", picture="panel.png", size=[150, 50], color=[255, 255, 255, 190])], children=[
            image("GoalIcon", "icon_box.png", -38, 0, 30, 30),
            text("Goal", "X %d" % level.goal, 24, 0, w=92, h=44, size=30, align="left", color=CREAM),
        ]))
    return obj("HUD", children=children)


MANAGER_CALLS = {"Next": [("Manager", "GameManager.NextLevel")], "Replay": [("Manager", "GameManager.RestartLevel")]}


def end_buttons(first, first_label, first_picture, second, second_label, second_picture, calls=MANAGER_CALLS):
    """Three buttons down the panel, clear of each other and of the rewarded
    video button under them (rewarded_video_button at y 228, 56 high)."""
    def size(label):  # "Play Bonus round" and its kind are long for the buttons' 30
        return 26 if label.startswith("Play ") else 30
    return [
        button(first, first_label, 0, -26, calls[first], w=300, h=76, picture=first_picture, size=size(first_label)),
        button(second, second_label, 0, 62, calls[second], w=300, h=76, picture=second_picture,
               size=size(second_label)),
        button("Menu", "Main menu", 0, 150, [("Manager", "MenuButton.MainMenu")], w=300, h=76,
               picture="button.png"),
    ]


def end_panel_with(name, title, buttons):
    """The field dimmed behind a panel with its title, the run's coin line and its buttons.
    The level music stops when a panel shows; the panel's own music carries on."""
    return obj(name, position=[270, 470], components=[music(PANEL_MUSIC_VOLUME)], children=[
        image("Dim", "", 0, 10, 540, 960, color=(8, 18, 40, 120)),
        # The tower and the "+3"s beneath do not show through the panel.
        panel_fill(440, 560),
        image("Backing", "panel.png", 0, 0, 440, 560),
        text("Title", title, 0, -212, w=420, h=70, size=42, color=CREAM),
        image("CoinIcon", "coin.png", -58, -124, 56, 56),
        text("Coins", "+0", 50, -124, w=140, h=60, size=42, align="left", color=GOLD),
    ] + buttons + [rewarded_video_button(0, 228, w=300, h=56)])


def next_label_of(level, next_level):
    """What the Next button says: "Next level" on the way up the levels,
    otherwise where it goes (the endless level starts Level 1 again)."""
    if next_level.startswith("Level") and not level.endless:
        return "Next level"
    return "Play " + title_of(next_level)


def canvas(level, next_level):
    next_label = next_label_of(level, next_level)
    return obj("Canvas", children=[
        hud(level),
        end_panel_with("GameOver", "Crashed!",
                       end_buttons("Replay", "Try again", "button_green.png", "Next", next_label, "button_blue.png")),
        end_panel_with("LevelComplete", "Level complete!",
                       end_buttons("Next", next_label, "button_green.png", "Replay", "Replay", "button_blue.png")),
    ])


def level_scene(i):
    level = LEVELS[i]
    check_spawn_clearance(level)
    check_marker_clearance(level)
    next_level = next_of(i)
    objects = [camera(level), hills(level)] + clouds(level) + [ground(level)] + below_ground(level) + [marker(level)]
    objects.append(altitude(level))
    if level.endless:
        objects.append(endless_container(level))
        objects.append(ramp())
    if level.ruby_at:
        objects.append(ruby(level))
    if not level.endless:
        objects.append(finish_line(level))
    if level.zoom:
        objects.append(obj("Zoom", components=[comp("CameraCaller")]))
    objects += [manager(level, next_level), sounds(), canvas(level, next_level)] + level_ad_objects()
    scene = {"scene": level.name, "objects": objects}
    if level.endless:
        scene["templates"] = [image("BoxIcon", "icon_box.png", 0, 0, 26, 26)]
    number = int(level.name[len("Level"):]) if level.name.startswith("Level") else 0
    return comforts.add_to_level(scene, number, endless=level.endless)


def _find(objects, name):
    return next(o for o in objects if o["name"] == name)


def daily_scene():
    """The daily tower: the endless level as it is, under its own name and
    title. The game gives it the day's seed as it starts; its best is the
    day's (EndlessBest with perDay), and DailyTower keeps the days played in
    a row. Its Next button leads to the endless level."""
    i = next(i for i, level in enumerate(LEVELS) if level.name == "Endless")
    endless = LEVELS[i]
    daily = Level("Daily", "Daily", endless.goal, endless.speed, endless.limit, camera_size=endless.camera_size,
                  spawn_height=endless.spawn_height, zoom=endless.zoom, next_level="Endless", endless=True,
                  clouds=endless.clouds)
    LEVELS.append(daily)
    try:
        scene = level_scene(len(LEVELS) - 1)
    finally:
        LEVELS.pop()
    best = _find(scene["objects"], "Best")["components"][0]
    best["perDay"] = True
    best["label"] = "Today"
    _find(scene["objects"], "Ghost")["components"][0]["perDay"] = True
    _find(scene["objects"], "Share")["components"][0]["title"] = "Daily"
    scene["objects"].append(obj("Daily", components=[comp("DailyTower")]))
    return scene


def main():
    for i, level in enumerate(LEVELS):
        write(os.path.join(DATA, "scenes", level.name + ".json"), level_scene(i))
    write(os.path.join(DATA, "scenes", "Daily.json"), daily_scene())


if __name__ == "__main__":
    main()
