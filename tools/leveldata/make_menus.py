#!/usr/bin/env python3
"""Writes the two menu screens: data/scenes/Mainmenu.json and data/scenes/Shop.json."""
import os

import comforts
from adkit import level_ad_objects, menu_ad_objects, rewarded_video_button
from scenekit import *  # noqa: F401,F403 - the building blocks are this script's vocabulary

# What each shop crate costs, crate 1 first. The Shop class charges the same.
PRICES = [50, 100, 200, 350, 500, 1000, 5000, 10000, 24000, 35000, 50000, 50000]
CRATES_PER_PAGE = 6

GOLD = (255, 221, 87)
CREAM = (255, 244, 214)

CARD_W, CARD_H = 236, 188
CARD_X = (-128, 128)
CARD_Y = (-211, -11, 189)  # a strip under the bottom row is left for the shop's notice
PAGE_CENTRE = (270, 480)
PAGE_ROW_Y = 850   # Prev, "Page 1 of 2", Next
NAV_ROW_Y = 920    # Menu, Shop, Play


def hidden(o):
    o["active"] = False
    return o


def camera():
    return obj("Main Camera", position=[0, 0, -10], components=[
        comp("Camera", size=7.0, background=[118, 186, 232], backdrop="sky.png")])


def menu_sounds():
    return obj("Sounds", children=[obj("Click", components=[sound("click.wav")]),
                                   obj("Music", components=[music()])])


def image(name, picture, x, y, w, h, color=None):
    c = comp("Image", picture=picture, size=[w, h])
    if color is not None:
        c["color"] = list(color)
    return obj(name, position=[x, y], components=[c])


def balance(x, y):
    """The coin balance in a small dark pill: Balance/Coins is the label."""
    return obj("Balance", position=[x, y], components=[comp("Image", picture="panel.png", size=[220, 64])],
               children=[image("CoinIcon", "coin.png", -70, 0, 46, 46),
                         text("Coins", "0", 22, 0, w=130, h=52, size=36, align="left", color=GOLD)])


def nav_button(name, label, x, y, call, picture):
    return button(name, label, x, y, [("Shop", "Shop." + call)], w=150, h=64, picture=picture, size=28)


# ---------------------------------------------------------------- the shop

def card_name(n):
    return "Crate%02d" % n


def page_of(n):
    return 1 + (n - 1) // CRATES_PER_PAGE


def card_path(n):
    return "Canvas/Page%d/%s" % (page_of(n), card_name(n))


def crate_card(n):
    """Crate n: its picture, its price, its buy button and its (hidden) equip
    button that holds the equip label (hidden) and the equipped label (shown)."""
    slot = (n - 1) % CRATES_PER_PAGE
    x, y = CARD_X[slot % 2], CARD_Y[slot // 2]
    equip_button = hidden(obj("Equip", position=[0, 62], components=[
        comp("Button", size=[170, 50], picture="button_blue.png",
             onClick=[{"target": ref("Shop"), "call": "Shop.EquipCrate%02d" % n}])],
        children=[hidden(text("Equip", "Equip", 0, -2, w=160, h=40, size=24)),
                  text("Equipped", "Equipped", 0, -2, w=160, h=40, size=24, color=GOLD)]))
    return obj(card_name(n), position=[x, y], components=[comp("Image", picture="panel.png", size=[CARD_W, CARD_H])],
               children=[
                   image("Picture", crate_picture(n), 0, -40, 88, 88),
                   image("PriceCoin", "coin.png", -44, 20, 26, 26),
                   text("Price", str(PRICES[n - 1]), 30, 20, w=110, h=32, size=24, align="left", color=GOLD),
                   # Takes the place of the coin and the price once the crate is owned.
                   hidden(text("Owned", "Owned", 0, 20, w=180, h=32, size=24, color=GOLD)),
                   button("Buy", "Buy", 0, 62, [("Shop", "Shop.Crate%d" % n)], w=170, h=50, size=26),
                   equip_button,
               ])


def shop_page(page):
    first = 1 + (page - 1) * CRATES_PER_PAGE
    crates = [crate_card(n) for n in range(first, first + CRATES_PER_PAGE)]
    number = text("PageNumber", "Page %d of 2" % page, 0, PAGE_ROW_Y - PAGE_CENTRE[1], w=170, h=36, size=22,
                  color=CREAM)
    return obj("Page%d" % page, position=list(PAGE_CENTRE), components=[comp("ListPage", shown=(page == 1))],
               children=crates + [number])


def page_button(name, label, x, shop_call, leaving, coming):
    calls = [("Shop", "Shop." + shop_call), ("Canvas/" + leaving, "ListPage.Hide"),
             ("Canvas/" + coming, "ListPage.Show")]
    return button(name, label, x, PAGE_ROW_Y, calls, w=150, h=56, picture="button_blue.png", size=26)


def shop_fields():
    fields = {
        "DefaultCrate": ref(spawner_name(0)),
        "buttsfx": ref("Sounds/Click"),
        "Up": ref("Canvas/Up"),
        "down": ref("Canvas/Down"),
    }
    for n in range(1, SHOP_CRATES + 1):
        card = card_path(n)
        number = "" if n == 1 else str(n)
        fields["BuyCrate%02d" % n] = ref(spawner_name(n))
        fields["buycrate%dbut" % n] = ref(card + "/Buy")
        fields["equipbutcrate%d" % n] = ref(card + "/Equip")
        fields["equip" + number] = ref(card + "/Equip/Equip")
        fields["Equiped" + number] = ref(card + "/Equip/Equipped")
    fields["TotalCoinstxt"] = ref("Canvas/Balance/Coins")
    return fields


def shop_scene():
    objects = [
        camera(),
        menu_sounds(),
        obj("Shop", components=[comp("Shop", **shop_fields())]),
        obj("Canvas", children=[
            text("Title", "Crate Shop", 270, 58, w=460, h=80, size=56),
            balance(140, 134),
            # Short of coins? A rewarded video right here, beside the balance.
            rewarded_video_button(400, 134, w=230, h=60),
            shop_page(1),
            shop_page(2),
            # Up leads back to page 1 and is offered on page 2; Down leads on to page 2.
            hidden(page_button("Up", "< Prev", 100, "UpButton", "Page2", "Page1")),
            page_button("Down", "Next >", 440, "DownButton", "Page1", "Page2"),
            nav_button("Back", "Menu", 100, NAV_ROW_Y, "Back", "button.png"),
            nav_button("Shop", "Shop", 270, NAV_ROW_Y, "shop", "button_blue.png"),
            nav_button("Play", "Play", 440, NAV_ROW_Y, "PlayOn", "button_green.png"),
        ]),
    ]
    return comforts.add_to_shop({"scene": "Shop", "objects": objects + level_ad_objects()})


# ---------------------------------------------------------------- the main menu

def crate_stack():
    """A little tower of three crates on a strip of ground, under the buttons,
    narrow enough to leave the daily tower's second line its room."""
    return obj("Stack", position=[270, 717], children=[
        image("Ground", "platform.png", 0, 58, 160, 56),
        image("Bottom", crate_picture(0), -5, 0, 60, 60),
        image("Middle", crate_picture(1), 4, -60, 60, 60),
        image("Top", crate_picture(7), -2, -120, 60, 60),
    ])


def still_clouds():
    """Two clouds in the sky behind the menu, clear of the title and the buttons.
    They stay put: a menu where nothing moves is drawn once, not every frame,
    and costs next to no CPU while it waits for the player."""
    return [obj("Cloud%d" % (i + 1), position=[x, y, 5], components=[
        comp("Sprite", picture="cloud.png", size=[size, size / 2], order=1)])
        for i, (x, y, size) in enumerate([(-2.2, -1.8, 2.4), (2.6, 6.2, 1.8)])]


BALANCE_Y, BALANCE_H = 252, 64
PLAY_H = 96
ROW_Y, ROW_H = 524, 64
# On a fresh save there is no Continue: Play stands midway between the
# balance and the row of buttons, so no gap is left where Continue will be.
PLAY_ALONE_Y = ((BALANCE_Y + BALANCE_H // 2) + (ROW_Y - ROW_H // 2)) // 2


def mainmenu_scene():
    objects = [
        camera(),
    ] + still_clouds() + [
        menu_sounds(),
        # The menu's balance label and its Play and shop buttons are the shop's
        # own; the menu has no crates for the rest of it to act on.
        obj("DailyEntry", components=[comp("DailyEntry", Info=ref("Canvas/DailyInfo"),
                                           Streak=ref("Canvas/DailyStreak"), ButtonSFX=ref("Sounds/Click"))]),
        obj("WatchEntry", components=[comp("WatchEntry", Panel=ref("Canvas/Watch"), MessageText=ref("Canvas/Watch/Message"),
                                           ButtonSFX=ref("Sounds/Click"))]),
        obj("Menu", components=[comp("Shop", buttsfx=ref("Sounds/Click"), TotalCoinstxt=ref("Canvas/Balance/Coins"))]),
        obj("Canvas", children=[
            text("Title", "Crate Stack", 270, 118, w=520, h=100, size=74),
            text("Tagline", "Swing, drop, stack them high!", 270, 188, w=460, h=36, size=26, color=CREAM),
            balance(270, BALANCE_Y),
            button("Play", "Play", 270, 346, [("Menu", "Shop.Play")], w=300, h=PLAY_H, picture="button_green.png",
                   size=46),
            # Shown once a level has been played (LevelList sets its label).
            button("Continue", "Continue", 270, 440, [("Levels", "LevelList.Continue")], w=340, h=68,
                   picture="button_blue.png", size=28),
            button("Shop", "Crate Shop", 105, ROW_Y, [("Menu", "Shop.shop")], w=190, h=ROW_H, picture="button.png",
                   size=24),
            button("LevelsButton", "Levels", 280, ROW_Y, [("Levels", "LevelList.Show")], w=150, h=ROW_H,
                   picture="button.png", size=28),
            button("SettingsButton", "Settings", 440, ROW_Y, [("Settings", "SettingsPanel.Open")], w=160, h=ROW_H,
                   picture="button.png", size=26),
            crate_stack(),
            # The daily tower, right of the little stack under the stars; its line under it.
            button("Daily", "Daily", 432, 688, [("DailyEntry", "DailyEntry.Play")], w=160, h=60,
                   picture="button_green.png", size=30),
            text("DailyInfo", "", 432, 733, w=184, h=24, size=18, color=CREAM),
            text("DailyStreak", "", 432, 757, w=160, h=24, size=18, color=CREAM),
            # Its mirror on the left: a shared run's replay code, played in the window.
            button("WatchButton", "Watch", 108, 688, [("WatchEntry", "WatchEntry.Watch")], w=160, h=60,
                   picture="button_blue.png", size=30),
            text("WatchInfo", "Paste a replay", 108, 733, w=184, h=24, size=18, color=CREAM),
            # Below the tower: the rewarded video; the banner takes the bottom strip.
            rewarded_video_button(270, 836),
        ]),
    ] + menu_ad_objects()
    return comforts.add_to_menu({"scene": "Mainmenu", "objects": objects}, PLAY_ALONE_Y)


def main():
    write(os.path.join(DATA, "scenes", "Shop.json"), shop_scene())
    write(os.path.join(DATA, "scenes", "Mainmenu.json"), mainmenu_scene())


if __name__ == "__main__":
    main()
