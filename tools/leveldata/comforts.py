"""The comforts every screen gets on top of its own build: pausing, the back
key, the settings panel, the player's records and the on-screen feedback.

The scene scripts build their screens as before and hand the finished scene
to one of these functions, which adds beside what is there and changes
nothing of it:

- add_to_level(scene, level_number):  every level, the bonus round and the
  endless level (`endless=True`);
- add_to_menu(scene):  the main menu, after its layout;
- add_to_shop(scene):  the crate shop.
"""
from scenekit import PERFECT_NOTES, button, comp, obj, panel_fill, ref, sound, text

GOLD = (255, 221, 87)
CREAM = (255, 244, 214)
DIM = (8, 18, 40, 150)
LEVELS_IN_LIST = 10
PAUSE_PANEL = (400, 520)  # the pause panel, and the settings panel that opens over it
MENU_SETTINGS_PANEL = (400, 740)  # the main menu's settings, under the save code panel


def _child(o, name):
    return next(c for c in o.get("children", []) if c["name"] == name)


def _top(scene, name):
    return next(o for o in scene["objects"] if o["name"] == name)


def _add_component(o, component):
    o.setdefault("components", []).append(component)


def _image(name, picture, x, y, w, h, color=None):
    c = comp("Image", picture=picture, size=[w, h])
    if color is not None:
        c["color"] = list(color)
    return obj(name, position=[x, y], components=[c])


def _hidden(o):
    o["active"] = False
    return o


def _templates(scene):
    return scene.setdefault("templates", [])


# ---------------------------------------------------------------- pieces shared by the screens

def _panel(name, title, w, h, children, title_size=48):
    """A hidden panel over a dimmed screen: Canvas/<name>."""
    return _hidden(obj(name, position=[270, 480], children=[
        # The dimmed screen is a button that does nothing: a tap beside the
        # panel's buttons must not reach the buttons of the screen beneath.
        obj("Dim", components=[comp("Button", size=[540, 960], picture="", color=list(DIM))]),
        # The panel picture lets a little through; a solid fill under it keeps
        # a panel opened over another one readable.
        panel_fill(w, h),
        _image("Backing", "panel.png", 0, 0, w, h),
        text("Title", title, 0, -h // 2 + 56, w=w - 40, h=70, size=title_size, color=CREAM),
    ] + children))


def _settings_panel(endless=False):
    """Canvas/Settings, driven by the top-level object "Settings"; the
    endless levels also switch the best run's ghost tower."""
    calls = lambda op: [("Settings", "SettingsPanel." + op)]  # noqa: E731
    rows = [("Music", "Music: On", "ToggleMusic", 30), ("Sound", "Sound: On", "ToggleSound", 30),
            ("Motion", "Reduced motion: Off", "ToggleMotion", 24)]
    if endless:
        rows.append(("Ghost", "Best's ghost: On", "ToggleGhost", 26))
    pitch, h = (92, 72) if not endless else (76, 62)
    top = -96 if not endless else -124
    # As large as the pause panel it opens over, so that nothing of that one shows around it.
    return _panel("Settings", "Settings", PAUSE_PANEL[0], PAUSE_PANEL[1], [
        button(name, label, 0, top + i * pitch, calls(op), w=320, h=h, picture="button_blue.png", size=size)
        for i, (name, label, op, size) in enumerate(rows)
    ] + [button("Done", "Done", 0, 182, calls("Close"), w=200, h=64, picture="button_green.png")])


def _menu_settings_panel():
    """The main menu's Canvas/Settings, outside play: also vibration (on a
    phone), Export and Import of the save, adding the game to the home screen
    (in a browser) and how the browser keeps the saves."""
    calls = lambda op: [("Settings", "SettingsPanel." + op)]  # noqa: E731
    codes = lambda op: [("SaveCodes", "SaveCodePanel." + op)]  # noqa: E731
    return _panel("Settings", "Settings", MENU_SETTINGS_PANEL[0], MENU_SETTINGS_PANEL[1], [
        button("Music", "Music: On", 0, -234, calls("ToggleMusic"), w=320, h=72, picture="button_blue.png"),
        button("Sound", "Sound: On", 0, -154, calls("ToggleSound"), w=320, h=72, picture="button_blue.png"),
        button("Motion", "Reduced motion: Off", 0, -74, calls("ToggleMotion"), w=320, h=72, picture="button_blue.png",
               size=24),
        button("Vibration", "Vibration: On", 0, 6, calls("ToggleVibration"), w=320, h=72, picture="button_blue.png"),
        button("Export", "Export", -95, 86, codes("Export"), w=180, h=64, size=28),
        button("Import", "Import", 95, 86, codes("Import"), w=180, h=64, size=28),
        button("Install", "Add to Home Screen", 0, 166, calls("Install"), w=320, h=64, picture="button_green.png",
               size=24),
        text("Storage", "", 0, 230, w=360, h=52, size=17, color=CREAM, bold=False),
        button("Done", "Done", 0, 300, calls("Close"), w=200, h=64, picture="button_green.png"),
    ])


def _save_code_panel():
    """Canvas/SaveCode, over the settings: a code shown, a code's contents
    asked about, or why a code was refused. At least as tall as the menu's
    settings panel, so nothing of that one shows around it; its Done sits
    where the settings' Done does."""
    codes = lambda op: [("SaveCodes", "SaveCodePanel." + op)]  # noqa: E731
    return _panel("SaveCode", "Your save code", 480, MENU_SETTINGS_PANEL[1], [
        text("Message", "", 0, -60, w=440, h=260, size=22, bold=False),
        button("Yes", "Import", -100, 210, codes("ConfirmImport"), w=180, h=64, picture="button_green.png", size=28),
        button("No", "Cancel", 100, 210, codes("Close"), w=180, h=64, size=28),
        button("Done", "Done", 0, 300, codes("Close"), w=200, h=64, picture="button_green.png"),
    ], title_size=38)


def _watch_panel():
    """Canvas/Watch: why a pasted replay code plays nothing."""
    return _panel("Watch", "Watch a replay", 480, 400, [
        text("Message", "", 0, -10, w=440, h=200, size=22, bold=False),
        button("Done", "Done", 0, 130, [("WatchEntry", "WatchEntry.Close")], w=200, h=64, picture="button_green.png"),
    ], title_size=38)


def _settings_object(menu=False, endless=False):
    fields = dict(Panel=ref("Canvas/Settings"), MusicLabel=ref("Canvas/Settings/Music/Label"),
                  SoundLabel=ref("Canvas/Settings/Sound/Label"), MotionLabel=ref("Canvas/Settings/Motion/Label"),
                  ButtonSFX=ref("Sounds/Click"))
    if endless:
        fields.update(GhostLabel=ref("Canvas/Settings/Ghost/Label"))
    if menu:
        fields.update(VibrationButton=ref("Canvas/Settings/Vibration"),
                      VibrationLabel=ref("Canvas/Settings/Vibration/Label"),
                      InstallButton=ref("Canvas/Settings/Install"), StorageLabel=ref("Canvas/Settings/Storage"))
    return obj("Settings", components=[comp("SettingsPanel", **fields)])


def _save_code_object():
    return obj("SaveCodes", components=[comp(
        "SaveCodePanel", Panel=ref("Canvas/SaveCode"), TitleText=ref("Canvas/SaveCode/Title"),
        MessageText=ref("Canvas/SaveCode/Message"), YesButton=ref("Canvas/SaveCode/Yes"),
        NoButton=ref("Canvas/SaveCode/No"), DoneButton=ref("Canvas/SaveCode/Done"), ButtonSFX=ref("Sounds/Click"))])


def _notice(y, h=64, size=24):
    """Canvas/Notice: one line in a dark pill, shown for two seconds."""
    return _hidden(obj("Notice", position=[270, y], components=[
        comp("Image", picture="panel.png", size=[460, h], color=[255, 255, 255, 235])], children=[
        text("Label", "", 0, 0, w=440, h=h - 8, size=size, color=CREAM)]))


def _notice_objects():
    return [obj("Notices", components=[
        comp("Notice", Panel=ref("Canvas/Notice"), Label=ref("Canvas/Notice/Label")),
        comp("AdFailNotice", notice=ref("Notices")),
    ])]


def _reward_flight(scene, video_button, balance, from_point):
    _templates(scene).append(text("RewardPopup", "+50", 0, 0, w=140, h=60, size=44, color=GOLD))
    fields = {"Popup": ref("RewardPopup"), "Canvas": ref("Canvas"), "To": ref(balance), "FromPoint": list(from_point),
              "Sound": ref("RewardFlight")}
    if video_button:
        fields["From"] = ref(video_button)
    scene["objects"].append(obj("RewardFlight", components=[comp("RewardFlyIn", **fields), sound("reward.wav")]))


def _key_button(key, path):
    return comp("KeyButton", key=key, button=ref(path))


# ---------------------------------------------------------------- levels

def _pause_panel():
    calls = lambda op: [("Pause", "PauseMenu." + op)]  # noqa: E731
    return _panel("Pause", "Paused", PAUSE_PANEL[0], PAUSE_PANEL[1], [
        button("Resume", "Resume", 0, -90, calls("Resume"), w=260, h=76, picture="button_green.png"),
        button("Restart", "Restart", 0, -2, calls("Restart"), w=260, h=76, picture="button_blue.png"),
        button("SettingsButton", "Settings", 0, 86, [("Settings", "SettingsPanel.Open")], w=260, h=76,
               picture="button.png"),
        button("Menu", "Main menu", 0, 174, calls("MainMenu"), w=260, h=76, picture="button.png"),
    ])


def _pause_button():
    # Two bars on a small button, at the HUD's right edge under the count.
    # The keyboard and the pad pause with P and Start: Enter and A stay the
    # game's while a run is on, so the focus never rests here.
    pause = button("Pause", "II", 494, 108, [("Pause", "PauseMenu.Pause")], w=68, h=60, picture="button_blue.png",
                   size=30)
    pause["components"][0]["focusable"] = False
    return pause


def _endless_best(canvas):
    hud = _child(canvas, "HUD")
    hud["children"] += [
        # Wide enough for "Best 1040" with room at the rims.
        obj("BestPill", position=[270, 98], components=[
            comp("Image", picture="panel.png", size=[190, 50], color=[255, 255, 255, 190])], children=[
            text("Best", "Best 0", 0, 0, w=164, h=44, size=28, color=CREAM)]),
        _hidden(text("NewBest", "New best!", 270, 160, w=320, h=64, size=44, color=GOLD)),
    ]
    panel = _child(canvas, "GameOver")
    # The title and the coin line move up to leave the best and this run's
    # line their own rows, the run's clear of the first button's focus ring.
    _child(panel, "Title")["position"] = [0, -236]
    for name in ("CoinIcon", "Coins"):
        _child(panel, name)["position"][1] = -134
    panel["children"] += [
        text("Best", "Best: 0", 0, -184, w=300, h=36, size=26, color=CREAM),
        # Between the coin line and the first button: this run's height and streak.
        text("Run", "Height 0   Streak 0", 0, -93, w=360, h=28, size=22, color=CREAM),
        # A gold badge on the panel's top rim.
        _hidden(obj("NewBest", position=[0, -282], components=[
            comp("Image", picture="panel.png", size=[190, 44])], children=[
            text("Label", "New best!", 0, 0, w=170, h=38, size=26, color=GOLD)])),
    ]
    return obj("Best", components=[comp(
        "EndlessBest", HudBest=ref("Canvas/HUD/BestPill/Best"), PanelBest=ref("Canvas/GameOver/Best"),
        PanelRun=ref("Canvas/GameOver/Run"),
        NewBestHud=ref("Canvas/HUD/NewBest"), NewBestPanel=ref("Canvas/GameOver/NewBest"))])


def _crash_panel_row(canvas, buttons):
    """A row of buttons under the crash panel's video button; the panel grows down to hold it."""
    panel = _child(canvas, "GameOver")
    grown = panel_fill(440, 640)
    grown["position"] = [0, 40]
    panel["children"][panel["children"].index(_child(panel, "Fill"))] = grown
    backing = _child(panel, "Backing")
    backing["position"] = [0, 40]
    backing["components"][0]["size"] = [440, 640]
    panel["children"] += buttons


def _watch_again_button(x, w):
    return button("WatchAgain", "Watch again", x, 296, [("Fall", "FallReplay.WatchAgain")], w=w, h=56,
                  picture="button_blue.png", size=22)


def _share_run(canvas):
    """Share beside Watch again on the crash panel, and the panel that shows
    the shared text and where it went."""
    _crash_panel_row(canvas, [
        button("Share", "Share", -98, 296, [("Share", "ShareRun.Share")], w=190, h=56, picture="button_green.png",
               size=28),
        _watch_again_button(98, 190),
    ])
    canvas["children"].append(_panel("Share", "Share", 480, 460, [
        text("Message", "", 0, -20, w=440, h=240, size=24, bold=False),
        button("Done", "Done", 0, 160, [("Share", "ShareRun.Close")], w=200, h=64, picture="button_green.png"),
    ], title_size=38))
    return obj("Share", components=[comp("ShareRun", Panel=ref("Canvas/Share"), MessageText=ref("Canvas/Share/Message"),
                                         ButtonSFX=ref("Sounds/Click"))])


def _fall_replay(scene, canvas):
    """Watch again: the last seconds before the crash at a quarter of the
    speed, on sprites that play the crates, under a strip with its caption."""
    _templates(scene).extend([
        obj("FallActor", components=[comp("Sprite", picture="", size=[1.0, 1.0], order=10)]),
        obj("TipMark", components=[comp("Sprite", picture="ring.png", color=[235, 60, 50, 255], size=[1.7, 1.7],
                                        order=14)]),
        obj("ContactMark", components=[comp("Sprite", picture="", color=[235, 40, 40, 255], size=[0.3, 0.3],
                                            order=15)]),
    ])
    calls = lambda op: [("Fall", "FallReplay." + op)]  # noqa: E731
    # Clear of the strip a watched code shows at the canvas's foot (44 pixels).
    canvas["children"].append(_hidden(obj("FallWatch", position=[270, 828], components=[
        comp("Image", picture="panel.png", size=[520, 160], color=[255, 255, 255, 235])], children=[
        text("Caption", "", 0, -34, w=490, h=70, size=20, color=CREAM),
        button("Save", "Save", -98, 34, calls("Save"), w=180, h=56, picture="button_green.png", size=28),
        button("Back", "Back", 98, 34, calls("Back"), w=180, h=56, picture="button.png", size=28),
    ])))
    return obj("Fall", components=[comp(
        "FallReplay", Panel=ref("Canvas/FallWatch"), Caption=ref("Canvas/FallWatch/Caption"),
        EndPanel=ref("Canvas/GameOver"), Actor=ref("FallActor"), TipMark=ref("TipMark"),
        ContactMark=ref("ContactMark"), ButtonSFX=ref("Sounds/Click"), SaveButton=ref("Canvas/FallWatch/Save"),
        BackButton=ref("Canvas/FallWatch/Back"))])


def _best_ghost(scene):
    """The best run's tower, faint, behind the live one (drawn before the crates)."""
    _templates(scene).append(obj("GhostCrate", components=[
        comp("Sprite", picture="", color=[255, 255, 255, 70], size=[1.0, 1.0], order=-1)]))
    return obj("Ghost", components=[comp("BestGhost", GhostCrate=ref("GhostCrate"))])


def _tap_hint():
    return obj("TapHint", position=[270, 330], components=[
        comp("Image", picture="panel.png", size=[260, 60], color=[255, 255, 255, 200])], children=[
        text("Label", "Tap to drop", 0, 0, w=240, h=50, size=32, color=CREAM)])


PERFECT_WINDOW = 0.12  # world units between the centres of a crate and the one under it


def _perfect_drops(scene):
    """The judge of perfect drops, its "Perfect!", its ring and its notes, and
    the streak under the HUD's crate count."""
    _child(_top(scene, "Canvas"), "HUD")["children"].append(
        _hidden(obj("Streak", position=[72, 112], components=[
            comp("Image", picture="panel.png", size=[100, 48], color=[255, 255, 255, 190])], children=[
            text("Label", "", 0, 0, w=90, h=42, size=32, color=GOLD)])))
    _templates(scene).extend([
        obj("PerfectPopup", components=[
            comp("Text", text="Perfect!", fontSize=40, color=list(GOLD), size=[240, 56], bold=True),
            comp("FadeAway", velocity=[0, -60], grow=0.3, life=0.9)]),
        obj("PerfectRing", components=[
            comp("Sprite", picture="ring.png", color=[255, 236, 150, 230], size=[1.3, 1.3], order=12),
            comp("FadeAway", grow=1.8, life=0.5)]),
    ])
    notes = [obj("Note%d" % n, components=[sound("perfect%d.wav" % n)]) for n in range(1, PERFECT_NOTES + 1)]
    return obj("Perfects", components=[
        comp("PerfectDrops", window=PERFECT_WINDOW, Popup=ref("PerfectPopup"), Canvas=ref("Canvas/HUD"),
             Ring=ref("PerfectRing"), StreakPanel=ref("Canvas/HUD/Streak"),
             StreakText=ref("Canvas/HUD/Streak/Label"), Notes=ref("Perfects/Notes"),
             MissSound=ref("Perfects/Miss")),
    ], children=[obj("Notes", children=notes), obj("Miss", components=[sound("miss.wav")])])


def _level_stars(canvas):
    """Three stars on the complete panel's top rim, the middle one raised."""
    panel = _child(canvas, "LevelComplete")
    panel["children"] += [
        _image("Star1", "star.png", -74, -282, 60, 60),
        _image("Star2", "star.png", 0, -298, 74, 74),
        _image("Star3", "star.png", 74, -282, 60, 60),
        obj("StarSound", components=[sound("perfect5.wav")]),
    ]
    path = "Canvas/LevelComplete/"
    return obj("Stars", components=[comp(
        "LevelStars", Star1=ref(path + "Star1"), Star2=ref(path + "Star2"), Star3=ref(path + "Star3"),
        StarSound=ref(path + "StarSound"))])


def add_to_level(scene, level_number=0, endless=False):
    """level_number: N of "LevelN" (0 for the bonus round and the endless level)."""
    objects = scene["objects"]
    canvas = _top(scene, "Canvas")
    # Enter presses an end panel's first button (the other panel may show beneath it).
    _add_component(_child(canvas, "GameOver"), _key_button("enter", "Canvas/GameOver/Replay"))
    _add_component(_child(canvas, "LevelComplete"), _key_button("enter", "Canvas/LevelComplete/Next"))
    _child(canvas, "HUD")["children"].append(_pause_button())
    extra = []
    if level_number == 1:
        canvas["children"].append(_hidden(_tap_hint()))
        extra.append(obj("FirstDrop", components=[comp("TapHint", Hint=ref("Canvas/TapHint"))]))
    canvas["children"] += [_pause_panel(), _settings_panel(endless), _notice(150)]
    extra += [
        obj("Pause", components=[comp("PauseMenu", PausePanel=ref("Canvas/Pause"), PauseButton=ref("Canvas/HUD/Pause"),
                                      SettingsPanel=ref("Canvas/Settings"), ButtonSFX=ref("Sounds/Click"))]),
        _settings_object(endless=endless),
    ] + _notice_objects()
    # Also in the bonus round: completing it reaches the level it leads to.
    extra.append(obj("Progress", components=[comp("LevelProgress")]))
    if endless:
        extra.append(_endless_best(canvas))
        extra.append(_best_ghost(scene))
        extra.append(_share_run(canvas))
    else:
        _crash_panel_row(canvas, [_watch_again_button(0, 300)])
    extra.append(_fall_replay(scene, canvas))
    extra.append(_perfect_drops(scene))
    if level_number > 0:
        extra.append(_level_stars(canvas))
    objects += extra
    # A "+3" over every counted crate.
    _templates(scene).append(obj("ScorePopup", components=[
        comp("Text", text="+3", fontSize=36, color=list(GOLD), size=[120, 50], bold=True),
        comp("FadeAway", velocity=[0, -70], life=0.9)]))
    _add_component(_top(scene, "Marker"), comp("ScorePopup", Popup=ref("ScorePopup"), Canvas=ref("Canvas/HUD")))
    # A landing dips the camera a little (the crates bring their own dust).
    _add_component(_top(scene, "Main Camera"), comp("CameraNudge"))
    _reward_flight(scene, "Canvas/GameOver/RewardedVideo", "Canvas/HUD/CoinIcon", (270, 698))
    return scene


# ---------------------------------------------------------------- main menu

def _quit_panel():
    calls = lambda op: [("Quit", "QuitPrompt." + op)]  # noqa: E731
    return _panel("Quit", "Quit?", 380, 280, [
        text("Question", "Leave Crate Stack?", 0, -20, w=340, h=44, size=28, color=CREAM),
        button("Yes", "Yes", -84, 70, calls("Yes"), w=150, h=70, picture="button.png"),
        button("No", "No", 84, 70, calls("No"), w=150, h=70, picture="button_green.png"),
    ])


def _level_button(n):
    col, row = (n - 1) % 5, (n - 1) // 5
    b = button("Level%d" % n, str(n), -168 + 84 * col, -70 + 120 * row, [], w=76, h=76, picture="button_blue.png",
               size=34)
    b["components"][0]["onClick"] = [{"target": ref("Levels"), "call": "LevelList.Open", "arg": "Level%d" % n}]
    b["children"][0]["components"][0]["size"] = [70, 66]  # "10" keeps room on both sides
    b["children"].append(_hidden(text("Done", "done", 0, 52, w=80, h=26, size=18, color=GOLD)))
    # Its best stars, in place of "done" once it has some.
    b["children"] += [_hidden(_image("Star%d" % i, "star.png", -26 + 26 * (i - 1), 52, 24, 24)) for i in (1, 2, 3)]
    b["children"].append(_hidden(text("Locked", "locked", 0, 52, w=80, h=26, size=18, color=(150, 160, 185))))
    return b


def _levels_panel():
    return _panel("Levels", "Levels", 460, 480, [_level_button(n) for n in range(1, LEVELS_IN_LIST + 1)] + [
        button("Close", "Close", 0, 180, [("Levels", "LevelList.Hide")], w=200, h=64, picture="button_green.png"),
    ])


def _endless_and_stars():
    """Left of the menu's little tower: the Endless button (from the last
    level on) with its best under it, above the Watch button; right of it:
    the stars earned, above the Daily button."""
    return [
        _hidden(button("EndlessButton", "Endless", 108, 598, [("Levels", "LevelList.Endless")], w=176, h=60,
                       picture="button_blue.png", size=30)),
        # Between the Endless button and the Watch button under it.
        text("EndlessBest", "", 108, 644, w=176, h=24, size=20, color=CREAM),
        obj("Stars", position=[432, 598], components=[
            comp("Image", picture="panel.png", size=[160, 56], color=[255, 255, 255, 190])], children=[
            _image("Icon", "star.png", -50, 0, 40, 40),
            text("Total", "0 / 30", 18, 0, w=104, h=44, size=26, color=GOLD)]),
    ]


def add_to_menu(scene, play_alone_y):
    """play_alone_y: where Play stands on a fresh save, with no Continue under it."""
    canvas = _top(scene, "Canvas")
    canvas["children"] += _endless_and_stars()
    canvas["children"] += [_levels_panel(), _menu_settings_panel(), _save_code_panel(), _watch_panel(), _quit_panel(),
                           _notice(912)]
    scene["objects"] += [
        obj("Levels", components=[comp(
            "LevelList", Panel=ref("Canvas/Levels"), ContinueButton=ref("Canvas/Continue"),
            ContinueLabel=ref("Canvas/Continue/Label"), PlayButton=ref("Canvas/Play"), playAloneY=play_alone_y,
            ButtonSFX=ref("Sounds/Click"),
            EndlessButton=ref("Canvas/EndlessButton"), EndlessBest=ref("Canvas/EndlessBest"),
            StarsTotal=ref("Canvas/Stars/Total"))]),
        _settings_object(menu=True),
        _save_code_object(),
        obj("Quit", components=[comp(
            "QuitPrompt", Prompt=ref("Canvas/Quit"), SettingsPanel=ref("Canvas/Settings"),
            LevelsPanel=ref("Canvas/Levels"), ButtonSFX=ref("Sounds/Click"))]),
    ] + _notice_objects()
    _reward_flight(scene, "Canvas/RewardedVideo", "Canvas/Balance/CoinIcon", (270, 836))
    return scene


# ---------------------------------------------------------------- shop

def add_to_shop(scene):
    canvas = _top(scene, "Canvas")
    # In the strip between the cards' bottom row (to y 763) and the page row (from 822).
    canvas["children"].append(_notice(792, h=44, size=24))
    # The way back to the plain crate, in the same strip while no notice is up.
    canvas["children"].append(_hidden(text("UnequipHint", "Tap Equipped for the plain crate", 270, 792,
                                           w=460, h=40, size=22, color=CREAM)))
    shop = _top(scene, "Shop")
    _add_component(shop, comp("ShopFeedback", shop=ref("Shop"), notice=ref("Notices"), purchaseSound=ref("PurchaseSound"),
                              unequipHint=ref("Canvas/UnequipHint")))
    scene["objects"].append(obj("PurchaseSound", components=[sound("purchase.wav")]))
    # Escape leaves the shop for the menu, as its Menu button does.
    _add_component(shop, _key_button("back", "Canvas/Back"))
    scene["objects"] += _notice_objects()
    _reward_flight(scene, "Canvas/RewardedVideo", "Canvas/Balance/CoinIcon", (400, 134))
    return scene
