#!/usr/bin/env python3
"""Writes the level scenes, data/scenes/Level*.json."""
import os

from scenekit import *  # noqa: F401,F403 - the building blocks are this script's vocabulary

# ---------------------------------------------------------------- levels

def level_scene(name, next_level, camera_size=7.0, spawn_height=5.0, ground_width=3.2, title=None,
                extra_objects=(), manager_fields=None):
    """One level: camera with follower, crate container riding on the camera,
    ground, manager, sounds and HUD with both end panels."""
    mf = {
        "LevelName": next_level,
        "ViewCam": ref("Main Camera"),
        "cameraScript": ref("Main Camera"),
        "CoinUi": ref("Canvas/HUD/CoinIcon"),
        "cointext": ref("Canvas/HUD/Coins"),
        "survv": ref("Canvas/HUD/Count"),
        "gameOverUI": ref("Canvas/GameOver"),
        "LevelCompleteUI": ref("Canvas/LevelComplete"),
        "Coinstxt": ref("Canvas/GameOver/Coins"),
        "Coinslvl": ref("Canvas/LevelComplete/Coins"),
        "GameSound": ref("Sounds/Music"),
        "LostSound": ref("Sounds/Lost"),
        "WonSound": ref("Sounds/Won"),
        "ButtonSFX": ref("Sounds/Click"),
        "Container": ref("Main Camera/Container"),
    }
    mf.update(manager_crate_fields())
    mf.update(manager_fields or {})
    ground_y = -camera_size + 1.5
    objects = [
        obj("Main Camera", position=[0, 0, -10], components=[
            comp("Camera", size=camera_size, background=[118, 186, 232]),
            comp("CameraFollow"),
        ], children=[
            # The crates ride on the camera, so the spawn point rises with each zoom step.
            obj("Container", position=[0, spawn_height, 10]),
        ]),
        obj("Ground", tag="Platform", position=[0, ground_y - 0.5], components=[
            comp("Sprite", picture="platform.png", size=[ground_width, 1.0], order=5),
            comp("BoxCollider", size=[ground_width, 1.0], friction=0.9),
        ]),
        obj("Manager", components=[comp("GameManager", **mf)]),
        obj("Sounds", children=[
            obj("Music", active=False, components=[sound("music.wav", play_on_awake=True, loop=True, volume=0.5)]),
            obj("Lost", components=[sound("lost.wav")]),
            obj("Won", active=False, components=[sound("won.wav", play_on_awake=True)]),
            obj("Click", components=[sound("click.wav")]),
        ]),
    ] + list(extra_objects) + [
        obj("Canvas", children=[
            obj("HUD", children=[
                obj("CoinIcon", position=[44, 44], components=[comp("Image", picture="coin.png", size=[52, 52]),
                                                               sound("coin.wav")]),
                text("Coins", "0", 150, 44, w=150, h=56, size=38, align="left", color=(255, 221, 87)),
                obj("CountIcon", position=[420, 44], components=[comp("Image", picture="icon_box.png", size=[44, 44])]),
                text("Count", "0", 490, 44, w=80, h=56, size=38, align="left"),
                text("Title", title or name, 270, 110, w=400, h=50, size=30, color=(255, 255, 255)),
            ]),
            end_panel("GameOver", "Crashed!", "Coins", [
                button("Replay", "Replay", 0, 40, [("Manager", "GameManager.RestartLevel")], picture="button.png"),
                button("Next", "Next level", 0, 140, [("Manager", "GameManager.NextLevel")], picture="button_blue.png"),
            ]),
            end_panel("LevelComplete", "Level complete!", "Coins", [
                button("Next", "Next level", 0, 40, [("Manager", "GameManager.NextLevel")], picture="button_green.png"),
                button("Replay", "Replay", 0, 140, [("Manager", "GameManager.RestartLevel")], picture="button.png"),
            ]),
        ]),
    ]
    return {"scene": name, "objects": objects}



def main():
    write(os.path.join(DATA, "scenes", "Level1.json"), level_scene("Level1", "Level1", title="Level 1"))


if __name__ == "__main__":
    main()
