"""Building blocks for the ad objects of the scene files.

Each function returns plain scene-file objects (see scenekit.py) to put into a
scene's "objects" or into a panel's children:

- main menu:  menu_ad_objects() at the top level (the start-up ads and the
  reward), and rewarded_video_button(270, 836) under "Canvas";
- levels:     level_ad_objects() at the top level, and
  rewarded_video_button(0, 228, w=300, h=56) in the children of both end
  panels ("GameOver" and "LevelComplete"; the position is relative to the
  panel: below the three buttons of the 440x560 panel).

One AdManager per scene: every live AdManager pays the 50 coins, so a second
one (say, one per panel) would pay the reward twice.
"""
from scenekit import comp, obj, ref, text

REWARDED_PLACEMENT = "rewardedVideo"


def ad_controller():
    """The start-up ads: the video and the banner, shown if they are ready
    as the scene starts. Only the first AdController of a scene stays."""
    return obj("AdController", components=[comp("AdController")])


def ad_manager():
    """Pays the rewarded-video reward for this scene."""
    return obj("AdManager", components=[comp("AdManager")])


def menu_ad_objects():
    return [ad_controller(), ad_manager()]


def level_ad_objects():
    return [ad_manager()]


def video_icon(x, y):
    """A small 'play' sign on a dark tile."""
    return obj("VideoIcon", position=[x, y], components=[comp("Image", picture="", color=[40, 46, 74], size=[44, 34])],
               children=[text("Play", "\u25b6", 2, 0, w=40, h=32, size=22, color=(255, 221, 87))])


def rewarded_video_button(x, y, name="RewardedVideo", w=300, h=64, placement=REWARDED_PLACEMENT, click="Sounds/Click"):
    """A button that shows the rewarded video. Its click is wired by
    RewardedAdsButton itself, so it has no onClick bindings of its own; it can
    be pressed once the video is ready, and it clicks like the screen's
    other buttons (the scene's `click` sound)."""
    fields = {"ButtonSFX": ref(click)}
    if placement != REWARDED_PLACEMENT:
        fields["myPlacementId"] = placement
    return obj(name, position=[x, y], components=[
        comp("Button", size=[w, h], picture="button_blue.png"),
        comp("RewardedAdsButton", **fields),
    ], children=[
        video_icon(-w // 2 + 40, -2),
        # Beside the icon, with room on both sides; a narrow button takes a smaller size.
        text("Label", "+50 coins", 32, -2, w=w - 84, h=h - 10, size=28 if w >= 250 else 24),
    ])
