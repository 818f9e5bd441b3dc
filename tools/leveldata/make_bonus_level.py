#!/usr/bin/env python3
"""Writes the bonus round, data/scenes/Bonus.json.

A level with a goal like the others (manager, marker, crash zone, end panels),
plus a GameplayController beside its manager:

* The golden crate. It stands in the middle of the ground from the start and
  the tower is built on it. The controller drops its `currentBox` on every
  tap, and the swinging crate drops on the same tap: were the golden crate
  hanging, the player's first tap would drop both, and the swinging one would
  fall from wherever it was. Standing, a drop only gives it its weight. Its
  own BoxScript is switched off, so it neither swings with the held crate nor
  asks for crates of its own. It is tagged "Platform" because it is ground to
  the crates above it, which also keeps it out of the marker's count and out
  of the crash sensor's reach. Its rotation is fixed, so its two looks (child
  sprites) always sit on it.
* "Try the blue crate" runs BuyCrate1: the golden look (`DefaultCrate`) goes
  off and the blue look (`BuyCrate`) comes on, on the crate in play.
* The ruby is the controller's `Gem`: it is there in one start out of four,
  and then the climbing marker picks it up as in the other levels.
* The controller's counters sit in a pill under the goal: "x 0" and "0X".
* The end panels' Replay and Next run the controller's RestartGame and
  NextLevel.
* `box_Spawner` is a spawner at the spawn point that is switched off. Were it
  on, the controller's start and the spawner's own start would each put a
  crate on that spot beside the manager's first crate; switched off, it makes
  a crate only when SpawnNewBox asks, and nothing in this level asks.

The stack stands on the golden crate, one crate above the ground, so the
marker, the ruby and the finish line are placed from the crate's top.
"""
import os

import comforts
from adkit import level_ad_objects
from scenekit import DATA, button, comp, obj, ref, sound, text, write
from make_levels import (CRATE_PITCH, CREAM, GOLD, Level, below_ground, camera,
                         check_marker_clearance, check_spawn_clearance, clouds, end_buttons, end_panel_with, finish_line,
                         altitude, ground, hills, hud, image, manager, marker, ruby, sounds)

NAME = "Bonus"
NEXT_LEVEL = "Level6"
CONTROLLER = "BonusRound"
CRATE_REST = 0.01   # gap between the golden crate's bottom and the ground at load: it settles at once
PILL = "Canvas/HUD/BonusPill"


class StackBase(Level):
    """The bonus level measured from the top of the golden crate."""

    @property
    def ground_top(self):
        return Level.ground_top.fget(self) + CRATE_PITCH


def bonus_level(cls):
    return cls(NAME, "Bonus round", 6, 2.0, 2.3, spawn_height=3.2, zoom=False, ruby_at=3,
               next_level=NEXT_LEVEL, clouds=[(-2.6, 1.6, 2.4), (2.8, -1.6, 2.0)])


LEVEL = bonus_level(Level)
BASE = bonus_level(StackBase)


def golden_crate():
    return obj("GoldenCrate", tag="Platform", position=[0, LEVEL.ground_top + CRATE_REST + 0.5], components=[
        comp("Body", type="dynamic", fixedRotation=True),
        comp("BoxCollider", size=[1, 1], friction=0.9, restitution=0.0, density=1.0),
        comp("BoxScript", enabled=False),
        comp("BoxLandedAudio"),
        sound("land.wav"),
    ], children=[
        obj("GoldLook", components=[comp("Sprite", picture="crate05.png", size=[1, 1], order=10)]),
        obj("BlueLook", active=False, components=[comp("Sprite", picture="crate02.png", size=[1, 1], order=10)]),
    ])


def spare_spawner():
    spawner = comp("BoxSpawner", box_Prefab=ref("CrateBoxes/Default"), enabled=False)
    return obj("SpareSpawner", position=[0, LEVEL.spawn_height, 10], components=[spawner])


def controller():
    return obj(CONTROLLER, components=[comp(
        "GameplayController",
        LevelName=NEXT_LEVEL,
        box_Spawner=ref("Main Camera/SpareSpawner"),
        currentBox=ref("GoldenCrate"),
        CoinUi=ref(PILL + "/CoinIcon"),
        cointext=ref(PILL + "/Coins"),
        Gem=ref("Ruby"),
        gemsCounttxt=ref(PILL + "/Gems"),
        DefaultCrate=ref("GoldenCrate/GoldLook"),
        BuyCrate=ref("GoldenCrate/BlueLook"),
    )])


def bonus_hud():
    try_blue = button("TryBlueCrate", "Try the blue crate", 412, 800, [(CONTROLLER, "GameplayController.BuyCrate1")],
                      w=236, h=56, picture="button_blue.png", size=18)
    # A button of the running game, tapped beside the swinging crate: Enter
    # and the pad's A stay the game's, so the focus never rests here.
    try_blue["components"][0]["focusable"] = False
    h = hud(LEVEL)
    h["children"] += [
        text("Subtitle", "Gems appear one time in four", 270, 142, w=440, h=34, size=22, color=CREAM),
        obj("BonusPill", position=[270, 186], components=[
            comp("Image", picture="panel.png", size=[236, 48], color=[255, 255, 255, 190])], children=[
            obj("CoinIcon", position=[-92, 0], components=[comp("Image", picture="coin.png", size=[30, 30]),
                                                          sound("coin.wav")]),
            text("Coins", "x 0", -30, 0, w=84, h=40, size=26, align="left", color=GOLD),
            image("GemIcon", "ruby.png", 34, 0, 30, 30),
            text("Gems", "0X", 84, 0, w=70, h=40, size=26, align="left", color=CREAM),
        ]),
        try_blue,
    ]
    return h


CONTROLLER_CALLS = {"Next": [(CONTROLLER, "GameplayController.NextLevel")],
                    "Replay": [(CONTROLLER, "GameplayController.RestartGame")]}


def bonus_canvas():
    return obj("Canvas", children=[
        bonus_hud(),
        end_panel_with("GameOver", "Crashed!",
                       end_buttons("Replay", "Try again", "button_green.png", "Next", "Next level", "button_blue.png",
                                   CONTROLLER_CALLS)),
        end_panel_with("LevelComplete", "Bonus complete!",
                       end_buttons("Next", "Next level", "button_green.png", "Replay", "Replay", "button_blue.png",
                                   CONTROLLER_CALLS)),
    ])


def bonus_scene():
    check_spawn_clearance(BASE)
    check_marker_clearance(BASE)
    main_camera = camera(LEVEL)
    main_camera["children"].append(spare_spawner())
    objects = ([main_camera, hills(LEVEL)] + clouds(LEVEL) + [ground(LEVEL)] + below_ground(LEVEL) +
               [golden_crate(), marker(BASE), ruby(BASE), finish_line(BASE),
                manager(LEVEL, NEXT_LEVEL), controller(), sounds(), bonus_canvas(), altitude(LEVEL)] + level_ad_objects())
    return comforts.add_to_level({"scene": NAME, "objects": objects})


def main():
    write(os.path.join(DATA, "scenes", NAME + ".json"), bonus_scene())


if __name__ == "__main__":
    main()
