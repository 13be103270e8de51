#!/usr/bin/env python3
"""Writes the menu scene, assets/scenes/Menus.json, and the character screen's camera template,
assets/prefabs/CharacterCamera.json.

The scene holds: the character stage (six figures made of simple shapes, the camera's start pose
and the point it orbits), the menu's click and music sources, the game-services holder, and the
canvas with every menu screen and dialog. The layout keeps every screen inside 760 x 680 canvas
units around the centre, so it stays whole from a 600x900 portrait window to 1920x1080. Run it
again after editing; the output is deterministic.

    python3 scripts/make_menu_scene.py [--assets DIR] [--check]

--check writes nothing and fails when the files on disk differ from what the script makes.
"""

import argparse
import json
import pathlib
import sys

from scene_objects import comp, obj

# =============================================================================================
# Scene objects and bindings
# =============================================================================================


def call(target, type_name, handler, arg=None):
    """A widget event bound to `handler` of the `type_name` component on the object `target`."""
    b = {"target": target, "type": type_name, "handler": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def show(path):
    return {"target": path, "type": "SceneObject", "handler": "SetActive", "arg": True}


def hide(path):
    return {"target": path, "type": "SceneObject", "handler": "SetActive", "arg": False}


# =============================================================================================
# Layout (1280x720 reference; content kept within 760 x 680 units around the centre)
# =============================================================================================

MIDDLE_CENTER = 4
MIDDLE_LEFT = 3
MIDDLE_RIGHT = 5
UPPER_LEFT = 0

WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.84, 0.25, 1]
RED = [1.0, 0.40, 0.35, 1]
PALE = [0.82, 0.86, 0.92, 1]
BLUE = (0.16, 0.45, 0.80, 1)
GREEN = (0.18, 0.58, 0.30, 1)
ORANGE = (0.85, 0.52, 0.10, 1)
GREY = (0.32, 0.35, 0.40, 1)
PURPLE = (0.50, 0.32, 0.75, 1)
DARK_PANEL = (0.10, 0.12, 0.16, 0.96)
OPAQUE_PANEL = (0.10, 0.12, 0.16, 1)


def stretch(left=0, bottom=0, right=0, top=0):
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                anchoredPosition=[(left - right) / 2.0, (bottom - top) / 2.0],
                sizeDelta=[-(left + right), -(bottom + top)])


def at(x, y, w, h):
    """A fixed-size element centred at (x, y) from its parent's centre."""
    return comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5],
                anchoredPosition=[x, y], sizeDelta=[w, h])


def from_top(x, y, w, h):
    """As at(), but held at the same distance from the top edge as (x, y) is at 720 units tall."""
    return comp("UiRect", anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 0.5],
                anchoredPosition=[x, y - 360], sizeDelta=[w, h])


def from_bottom(x, y, w, h):
    """As at(), but held at the same distance from the bottom edge as (x, y) is at 720 units tall."""
    return comp("UiRect", anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0.5],
                anchoredPosition=[x, y + 360], sizeDelta=[w, h])


def top_strip(height):
    return comp("UiRect", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, 0],
                sizeDelta=[0, height])


def image(color, sprite=None, raycast=True, **more):
    fields = {"color": list(color)}
    if sprite:
        fields["sprite"] = sprite
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(more)
    return comp("Image", **fields)


def text(value, size=24, color=WHITE, alignment=MIDDLE_CENTER, bold=False):
    fields = {"text": value, "fontSize": size, "alignment": alignment, "raycastTarget": False, "color": color}
    if bold:
        fields["font"] = "DejaVuSans-Bold"
    return comp("Text", **fields)


def label(name, rect, value, size=24, color=WHITE, alignment=MIDDLE_CENTER, bold=False, active=True):
    return obj(name, [rect, text(value, size, color, alignment, bold)], active=active)


def button(name, rect, caption, on_click, color=BLUE, size=24, cancel=False, active=True, children=None):
    fields = {"onClick": on_click}
    if cancel:
        fields["cancel"] = True  # Escape, or a pad's B, presses it
    kids = [obj("Label", [stretch(8, 4, 8, 4), text(caption, size, WHITE, bold=True)])] if caption else []
    return obj(name, [rect, image(color, "rounded"), comp("Button", **fields)], kids + (children or []), active=active)


def backdrop(alpha=0.7):
    return image((0, 0, 0, alpha))


def plate(name, rect, children=None, color=DARK_PANEL, active=True):
    return obj(name, [rect, image(color, "rounded", raycast=False)], children, active=active)


def screen_background():
    return obj("Background", [stretch(), image((0.07, 0.09, 0.12, 1))])


def title(value):
    return label("Title", from_top(0, 258, 700, 50), value, 38, GOLD, bold=True)


# =============================================================================================
# Paths
# =============================================================================================

C = "@Canvas/"
MAIN = C + "MainMenu"
LEVELS = C + "LevelSelection"
CHARS = C + "CharacterScreen"
GEAR = C + "GearScreen"
SETTINGS = C + "SettingsPanel"
AIM = C + "AimSettingsPanel"
NAME = C + "NameDialog"
MENU_CASH = C + "MenuCashDialog"
LEVEL_CASH = C + "LevelCashDialog"
NEED_CASH = C + "NeedCashDialog"
PRIVACY = C + "PrivacyPanel"
LOADING = C + "Loading"
INFO = C + "InfoDialoge"
TOP_BAR = C + "TopBar"
TUTORIAL = C + "Tutorial"
STATISTICS = C + "StatisticsPanel"
CLICK = "@MenuAudio/ButtonAudio#AudioSource"
MUSIC = "@MenuAudio/Music#AudioSource"
GAME_DATA = "asset:data/GameData.json"


def on_main(handler, arg=None):
    return call(MAIN, "MainMenu", handler, arg)


def on_levels(handler, arg=None):
    return call(LEVELS, "LevelSelect", handler, arg)


def on_chars(handler, arg=None):
    return call(CHARS, "CharacterSelection", handler, arg)


def on_gear(handler, arg=None):
    return call(GEAR, "GearSelection", handler, arg)


def on_tutorial(handler):
    return call(TUTORIAL, "Tutorial", handler)


# =============================================================================================
# Top bar
# =============================================================================================

def top_bar():
    return obj("TopBar", [top_strip(64), image((0.05, 0.06, 0.08, 0.92), raycast=False),
                          comp("TopBarScript", nameText=C + "TopBar/NameButton/NameText#Text",
                               cashText=C + "TopBar/Cash/CashText#Text"),
                          comp("OnOffManager", buttonAudioSource=CLICK)], [
        # Pressing the name opens the name dialog, so a player can change it at any time.
        obj("NameButton", [comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5],
                                anchoredPosition=[-200, 0], sizeDelta=[340, 48]),
                           image((0.16, 0.19, 0.24, 1), "rounded"),
                           comp("Button", onClick=[call(TOP_BAR, "OnOffManager", "SetShown", NAME)])], [
            label("Caption", at(-118, 0, 90, 40), "Name", 16, PALE),
            label("NameText", at(40, 0, 220, 40), "Agent", 22, WHITE, MIDDLE_LEFT, bold=True),
        ]),
        obj("Cash", [at(230, 0, 260, 48), image((0.16, 0.19, 0.24, 1), "rounded", raycast=False)], [
            obj("Coin", [at(-100, 0, 30, 30), image(GOLD, "circle", raycast=False)]),
            label("CashText", at(20, 0, 190, 40), "0", 24, GOLD, MIDDLE_LEFT, bold=True),
        ]),
    ])


# =============================================================================================
# Main menu
# =============================================================================================

def notify(name, x, y, w, h):
    """A blinking gold frame around a button the tutorial points at."""
    return obj(name, [at(x, y, w + 12, h + 12), image(GOLD, "rounded", raycast=False),
                      comp("Blink", image="@Canvas/MainMenu/" + name + "#Image", interval=0.5)], active=False)


def main_menu():
    m = "@Canvas/MainMenu/"
    to_levels = [call(CLICK[:-len("#AudioSource")], "AudioSource", "Play"), hide(MAIN), show(LEVELS)]
    to_characters = [on_chars("TakeMyReference", MAIN), hide(MAIN), show(CHARS), on_tutorial("OnSelectCharacters")]
    to_weapons = [on_main("CharacterSelection"), on_tutorial("OnSelectGears")]
    small = 54
    children = [
        screen_background(),
        obj("Title", [at(0, 236, 700, 70), text("CROSSWIND", 56, GOLD), comp("FontFix", theFont="DejaVuSans-Bold")]),
        label("Subtitle", at(0, 192, 700, 30), "Sniper stories", 22, PALE),
        notify("CharacterNotify", -130, 50, 250, 72),
        notify("WeaponNotify", 130, 50, 250, 72),
        button("PlayButton", at(0, 142, 510, 76), "PLAY", to_levels, GREEN, 34),
        button("CharactersButton", at(-130, 50, 250, 72), "Characters", to_characters, BLUE, 26, children=[
            obj("Badge", [at(100, 24, 22, 22), image(GOLD, "circle", raycast=False)])]),
        button("WeaponsButton", at(130, 50, 250, 72), "Weapons", to_weapons, BLUE, 26, children=[
            obj("Badge", [at(100, 24, 22, 22), image(GOLD, "circle", raycast=False)])]),
        button("SettingsButton", at(-130, -28, 250, 66), "Settings", [on_main("ToggleObject", SETTINGS)], GREY),
        button("FreeCashButton", at(130, -28, 250, 66), "Free Cash", [on_main("ToggleObject", MENU_CASH)], ORANGE,
               children=[obj("NewBadge", [at(100, 22, 44, 22), image(RED, "rounded", raycast=False)],
                             [label("Label", stretch(), "NEW", 12, WHITE, bold=True)])]),
        button("RateButton", at(-285, -104, 170, small), "Rate Us", [on_main("RateUs")], PURPLE, 20),
        button("MoreGamesButton", at(-95, -104, 170, small), "More Games", [on_main("MoreGames")], PURPLE, 20),
        button("FacebookButton", at(95, -104, 170, small), "Facebook", [on_main("FaceBook")], PURPLE, 20),
        button("PrivacyButton", at(285, -104, 170, small), "Privacy", [on_main("ToggleObject", PRIVACY)], PURPLE, 20),
        button("PromotionButton", at(-130, -176, 250, small), "Try Skyline Racer",
               [on_main("Promotion", "com.crosswind.skyline")], GREY, 20),
        button("ExitButton", at(130, -176, 250, small), "Exit", [on_main("Exit")], (0.62, 0.18, 0.16, 1), 22),
        button("StatisticsButton", at(0, -240, 250, 54), "Statistics", [on_main("ToggleObject", STATISTICS)], GREY, 22),
        label("Version", at(0, -292, 600, 30), "Drag, tap, keys or a gamepad: every screen answers to each.", 16, PALE),
    ]
    fields = dict(buttonAudioSource=CLICK, mainMenuScreen=MAIN, levelSelection=LEVELS,
                  gearSelection=GEAR + "#GearSelection", topBar=TOP_BAR + "#TopBarScript",
                  settings=SETTINGS + "#Settings", nameDialouge=NAME, cashDia=MENU_CASH,
                  exitButton=m + "ExitButton", infoDialoge=INFO + "#InfoDialoge")
    return obj("MainMenu", [stretch(), comp("MainMenu", **fields),
                            comp("ShowEvents", onShown=[on_tutorial("Init")])], children)


# =============================================================================================
# Level select
# =============================================================================================

STORY_ONE = 30
STORY_TWO = 14
STORY_THREE = 10


def lock_icon():
    # A dark veil with a small padlock in the corner, so the number stays readable.
    return obj("Lock", [stretch(), image((0, 0, 0, 0.5), "rounded", raycast=False)], [
        obj("Shackle", [at(30, 18, 16, 16), image((0.85, 0.85, 0.88, 1), "ring", raycast=False)]),
        obj("Body", [at(30, 9, 22, 15), image((0.85, 0.85, 0.88, 1), "rounded", raycast=False)]),
    ])


def level_button(n, x, y, numbered_first, story):
    # Clear of the padlock at either side, so a larger text size cannot push the number under it.
    number = label("Number", stretch(30, 0, 30, 0), str(n) if not numbered_first else "", 28, WHITE, bold=True)
    kids = [number, lock_icon()] if numbered_first else [lock_icon(), number]
    return obj("Level%d" % n, [at(x, y, 100, 70), image(BLUE if story < 3 else GREY, "rounded"),
                               comp("Button", onClick=[on_levels("LoadLevel", n)])], kids)


def grid_positions(count, columns, top, pitch_x=116, pitch_y=82):
    rows = (count + columns - 1) // columns
    out = []
    for i in range(count):
        r, c = divmod(i, columns)
        in_row = min(columns, count - r * columns)
        x = (c - (in_row - 1) / 2.0) * pitch_x
        out.append((x, top - r * pitch_y))
    return out, rows


def story_tabs(current):
    grids = ["LevelsChap1", "LevelsChap2", "LevelsChap3"]
    tabs = []
    for i, caption in enumerate(["Story 1", "Story 2", "Story 3"]):
        story = i + 1
        bindings = [hide(LEVELS + "/" + g) for g in grids] + [on_levels("SetMap", story)]
        tabs.append(button("Story%dTab" % story, at((i - 1) * 220, 200, 200, 52), caption, bindings,
                           (0.80, 0.55, 0.10, 1) if story == current else GREY, 22))
    return tabs


def grid(name, story, count, columns, numbered_first, note=None):
    positions, _ = grid_positions(count, columns, 130)
    buttons = [level_button(i + 1, x, y, numbered_first, story) for i, (x, y) in enumerate(positions)]
    back = button("BackButton", from_bottom(-270, -290, 200, 60), "Back",
                  [hide(LEVELS + "/" + name), show(LEVELS + "/DifficultyScreen")], GREY, cancel=True)
    kids = story_tabs(story) + [obj("Buttons", [stretch()], buttons), back]
    if note:
        kids.append(label("Note", at(0, -130, 700, 40), note, 22, PALE))
    return obj(name, [stretch()], kids, active=False)


def difficulty_screen():
    d = LEVELS + "/"
    others = [hide(d + "LevelsChap2"), hide(d + "LevelsChap3")]

    def choice(name, y, caption, value, color):
        # Story one's grid opens, and the stored story follows it, so its buttons load story one.
        return button(name, at(0, y, 360, 72), caption, [on_levels("SetDifficulty", value)] + others +
                      [on_levels("SetMap", 1)], color, 28)

    return obj("DifficultyScreen", [stretch()], [
        label("Prompt", at(0, 190, 700, 44), "Choose a difficulty", 30, WHITE, bold=True),
        choice("EasyButton", 110, "Easy", 0, GREEN),
        choice("NormalButton", 26, "Normal", 1, BLUE),
        choice("HardButton", -58, "Hard", 2, (0.70, 0.20, 0.18, 1)),
        label("HardNote", at(0, -120, 700, 34), "Hard turns the look the other way round.", 20, PALE),
        button("BackButton", from_bottom(-270, -290, 200, 60), "Back", [hide(LEVELS), show(MAIN)], GREY, cancel=True),
    ])


def level_select():
    one = ["@Canvas/LevelSelection/LevelsChap1/Buttons/Level%d" % n for n in range(1, STORY_ONE + 1)]
    two = ["@Canvas/LevelSelection/LevelsChap2/Buttons/Level%d" % n for n in range(1, STORY_TWO + 1)]
    three = ["@Canvas/LevelSelection/LevelsChap3/Buttons/Level%d" % n for n in range(1, STORY_THREE + 1)]
    fields = dict(levelsOfStoryOne=one, levelsOfStoryTwo=two, levelsOfStoryThree=three,
                  difficultyScreen=LEVELS + "/DifficultyScreen", levelsScreenChap1=LEVELS + "/LevelsChap1",
                  levelsScreenChap2=LEVELS + "/LevelsChap2", levelsScreenChap3=LEVELS + "/LevelsChap3",
                  cashDia=LEVEL_CASH, gearSelection=GEAR + "#GearSelection", topBar=TOP_BAR + "#TopBarScript",
                  buttonAudioSource=CLICK, storySceneName_One="StoryOne_Levels", storySceneName_Two="StoryTwo_Levels",
                  Loading=LOADING, loadingRadial=LOADING + "/Radial#Image", loadingText=LOADING + "/Progress#Text",
                  infoDialoge=INFO + "#InfoDialoge")
    return obj("LevelSelection", [stretch(), comp("LevelSelect", **fields)], [
        screen_background(),
        title("Select Level"),
        difficulty_screen(),
        grid("LevelsChap1", 1, STORY_ONE, 6, True),
        grid("LevelsChap2", 2, STORY_TWO, 5, False),
        grid("LevelsChap3", 3, STORY_THREE, 5, False, "Story 3 is on its way."),
        # Every visit starts on the difficulty choice, which hides only story one's grid: the
        # others are put away before leaving.
        button("WeaponsButton", from_bottom(60, -290, 200, 60), "Weapons",
               [hide(LEVELS + "/LevelsChap2"), hide(LEVELS + "/LevelsChap3"), on_levels("CharacterSelection")], BLUE),
        button("FreeCashButton", from_bottom(270, -290, 200, 60), "Free Cash", [show(LEVEL_CASH)], ORANGE),
    ], active=False)


# =============================================================================================
# Character screen
# =============================================================================================

CHARACTERS = ["Agent", "Ranger", "Striker", "Ghost", "Veteran", "Shadow"]
STATS = [("Accuracy", "accuracySlider"), ("Health", "HealthSlider"), ("Damage", "damageSlider"),
         ("Armor", "armorSlider")]


def stat_row(i, caption):
    y = 70 - i * 62
    return obj(caption + "Row", [at(0, y, 210, 56)], [
        label("Caption", at(0, 14, 200, 24), caption, 18, PALE, MIDDLE_LEFT),
        obj("Bar", [at(0, -12, 200, 16), image((0.2, 0.22, 0.26, 1), "rounded", raycast=False)], [
            obj("Fill", [stretch(), image(GOLD, "rounded", raycast=False, type=1, fillMethod=0, fillAmount=0.5)]),
        ]),
    ])


def character_screen():
    s = CHARS + "/"
    names = [label("Name%d" % i, stretch(), n, 28, WHITE, bold=True, active=False) for i, n in enumerate(CHARACTERS)]
    fields = dict(gameData=GAME_DATA, topBar=TOP_BAR + "#TopBarScript", charCamera="prefab:prefabs/CharacterCamera.json",
                  charCameraIns="@Stage/CameraStart", charCameraViewPos="@Stage/ViewPoint",
                  characters=["@Stage/Characters/Character%d" % i for i in range(len(CHARACTERS))],
                  charNames=[s + "NamePlate/Name%d" % i for i in range(len(CHARACTERS))],
                  characterPriceText=s + "InfoPanel/PriceBox/PriceText#Text", lockImageOfChar=s + "InfoPanel/LockImage",
                  selectCharacterButton=s + "SelectButton", purchaseCharacterButton=s + "BuyButton",
                  rotHand=s + "InfoPanel/RotHand", tutorialGuide=s + "TutorialGuide",
                  guideText=s + "TutorialGuide/GuideText#TextTyper",
                  buttonAudioSource=CLICK, needCashDialoge=NEED_CASH, infoDialoge=INFO + "#InfoDialoge")
    for i, (caption, field) in enumerate(STATS):
        fields[field] = s + "StatsPanel/%sRow/Bar/Fill#Image" % caption
    guide = s + "TutorialGuide/GuideText"
    return obj("CharacterScreen", [stretch(), comp("CharacterSelection", **fields)], [
        plate("TitlePlate", from_top(0, 258, 360, 50), [label("Title", stretch(), "Characters", 32, GOLD, bold=True)]),
        plate("NamePlate", from_top(0, 204, 300, 46), names),
        plate("StatsPanel", at(-262, 20, 230, 300), color=OPAQUE_PANEL, children=[label("Heading", at(0, 124, 200, 30), "Stats", 22, GOLD, bold=True)] +
              [stat_row(i, caption) for i, (caption, _) in enumerate(STATS)]),
        plate("InfoPanel", at(262, 20, 230, 300), color=OPAQUE_PANEL, children=[
            label("Heading", at(0, 124, 200, 30), "Status", 22, GOLD, bold=True),
            label("RotHand", at(0, -122, 210, 30), "Drag to turn", 18, PALE),
            # Seen while the character is owned: the lock picture covers it otherwise.
            obj("Owned", [at(0, 45, 200, 124)], [
                obj("Badge", [at(0, 12, 56, 56), image(GREEN, "circle", raycast=False)]),
                label("Caption", at(0, -40, 200, 30), "Yours to play", 20, WHITE, bold=True),
            ]),
            obj("LockImage", [at(0, 45, 200, 124), image(OPAQUE_PANEL, raycast=False)], [
                obj("Shackle", [at(0, 28, 48, 48), image((0.85, 0.85, 0.88, 1), "ring", raycast=False)]),
                obj("Body", [at(0, -2, 64, 44), image((0.85, 0.85, 0.88, 1), "rounded", raycast=False)]),
                label("Caption", at(0, -42, 200, 28), "Locked", 20, RED, bold=True),
            ]),
            obj("PriceBox", [at(0, -58, 200, 80)], [
                label("Caption", at(0, 20, 190, 28), "Price", 18, PALE),
                obj("Coin", [at(-76, -14, 26, 26), image(GOLD, "circle", raycast=False)]),
                label("PriceText", at(22, -14, 140, 36), "0", 28, GOLD, MIDDLE_LEFT, bold=True),
            ]),
        ]),
        button("PreviousButton", from_top(-190, 204, 64, 52), "<", [on_chars("PreviousCharacter")], GREY, 30),
        button("NextButton", from_top(190, 204, 64, 52), ">", [on_chars("NextCharacter")], GREY, 30),
        button("BackButton", from_bottom(-262, -290, 200, 60), "Back", [on_chars("GoToPreviousScreen")], GREY,
               cancel=True),
        button("SelectButton", from_bottom(0, -290, 240, 64), "Select", [on_chars("SelectCharacter")], GREEN, 28),
        button("BuyButton", from_bottom(0, -290, 240, 64), "Buy", [on_chars("BuyCharacter")], ORANGE, 28),
        plate("TutorialGuide", from_bottom(0, -210, 620, 64), [
            obj("GuideText", [stretch(12, 4, 12, 4), text("", 20, WHITE),
                              comp("TextTyper", textt=guide + "#Text", letterPause=0.03,
                                   audioSource=CLICK, typingSound="clip:typing")]),
        ], active=False),
    ], active=False)


# =============================================================================================
# Gear screen
# =============================================================================================

# name, stock colour, body colour, barrel length, scope length, magazine, extra part
GUNS = [
    ("Scout", (0.55, 0.36, 0.20, 1), (0.25, 0.25, 0.27, 1), 62, 44, True, None),
    ("Hunter", (0.45, 0.28, 0.15, 1), (0.35, 0.30, 0.25, 1), 84, 52, False, None),
    ("Marksman", (0.12, 0.12, 0.13, 1), (0.18, 0.18, 0.20, 1), 80, 70, True, None),
    ("Viper", (0.28, 0.38, 0.20, 1), (0.34, 0.44, 0.24, 1), 60, 50, True, "suppressor"),
    ("Titan", (0.30, 0.30, 0.32, 1), (0.42, 0.42, 0.45, 1), 80, 60, True, "bipod"),
    ("Phantom", (0.90, 0.90, 0.92, 1), (0.80, 0.66, 0.25, 1), 72, 64, False, "muzzle"),
]


def gun_picture(stock, body, barrel, scope, magazine, extra):
    """A side view of a rifle in flat shapes, facing right, inside a 200 x 80 box."""
    def part(name, x, y, w, h, color, sprite="rounded"):
        return obj(name, [at(x, y, w, h), image(color, sprite, raycast=False)])
    left = -95
    parts = [
        part("Stock", left + 22, -6, 44, 26, stock),
        part("Body", left + 44 + 30, 0, 60, 18, body),
        part("Grip", left + 56, -20, 12, 22, stock),
        part("Barrel", left + 104 + barrel / 2.0, 3, barrel, 7, body, None),
        part("Scope", left + 60 + scope / 2.0, 18, scope, 12, (0.08, 0.08, 0.09, 1)),
    ]
    if magazine:
        parts.append(part("Magazine", left + 86, -18, 12, 22, (0.1, 0.1, 0.1, 1), None))
    tip = left + 104 + barrel
    if extra == "suppressor":
        parts.append(part("Suppressor", tip + 12, 3, 26, 12, (0.1, 0.12, 0.1, 1)))
    elif extra == "bipod":
        parts.append(part("BipodLeft", tip - 30, -14, 4, 26, (0.1, 0.1, 0.1, 1), None))
        parts.append(part("BipodRight", tip - 18, -14, 4, 26, (0.1, 0.1, 0.1, 1), None))
    elif extra == "muzzle":
        parts.append(part("Muzzle", tip + 5, 3, 12, 12, (0.80, 0.66, 0.25, 1)))
    # A light backing, so the dark rifles stand out.
    return obj("Picture", [at(0, 30, 210, 84), image((0.62, 0.68, 0.75, 1), "rounded", raycast=False)], parts)


def gun_entry(i, x, y):
    name, stock, body, barrel, scope, magazine, extra = GUNS[i]
    e = GEAR + "/Guns/Gun%d/" % i
    return obj("Gun%d" % i, [at(x, y, 236, 230), image(DARK_PANEL, "rounded", raycast=False),
                             comp("Gun", gunIndex=i, gearSelection=GEAR + "#GearSelection", gameData=GAME_DATA,
                                  topBar=TOP_BAR + "#TopBarScript", selectButton=e + "SelectButton",
                                  buyButton=e + "BuyButton", arrow=e + "Arrow", priceText=e + "Price#Text",
                                  needCashDialoge=NEED_CASH, buttonAudioSource=CLICK)], [
        label("Name", at(0, 92, 210, 32), name, 22, WHITE, bold=True),
        gun_picture(stock, body, barrel, scope, magazine, extra),
        obj("Price", [at(14, -36, 150, 34), text("0", 24, GOLD, MIDDLE_LEFT, bold=True)], [
            obj("Coin", [comp("UiRect", anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[1, 0.5],
                              anchoredPosition=[-8, 0], sizeDelta=[24, 24]), image(GOLD, "circle", raycast=False)]),
        ]),
        button("BuyButton", at(0, -84, 170, 48), "Buy", [call(e[:-1], "Gun", "BuyCharacter")], ORANGE, 22),
        button("SelectButton", at(0, -84, 170, 48), "Select", [call(e[:-1], "Gun", "SelectCharacter")], GREEN, 22),
        label("Arrow", at(-100, 92, 30, 30), "\u25B6", 24, GOLD, active=False),
    ])


def gear_screen():
    positions = [(-248, 105), (0, 105), (248, 105), (-248, -135), (0, -135), (248, -135)]
    return obj("GearScreen", [stretch(), comp("GearSelection", levelSelection=LEVELS,
                                              guns=[GEAR + "/Guns/Gun%d#Gun" % i for i in range(len(GUNS))],
                                              mainMenu=MAIN, cashDia=MENU_CASH, topBar=TOP_BAR + "#TopBarScript",
                                              infoDialoge=INFO + "#InfoDialoge")], [
        screen_background(),
        title("Weapons"),
        obj("Guns", [stretch()], [gun_entry(i, x, y) for i, (x, y) in enumerate(positions)]),
        button("BackButton", from_bottom(-262, -300, 200, 56), "Back", [on_gear("GoToPreviousScreen")], GREY, cancel=True),
    ], active=False)


# =============================================================================================
# Settings, dialogs and overlays
# =============================================================================================

def dialog(name, size, children, active=False, components=None):
    return obj(name, [stretch(), backdrop()] + (components or []), [
        obj("Panel", [at(0, 0, size[0], size[1]), image(DARK_PANEL, "rounded")], children),
    ], active=active)


def switch(name, y, caption, on_name, off_name, handler):
    p = SETTINGS + "/Panel/" + name
    return [
        label(name + "Caption", at(-170, y, 220, 40), caption, 24, WHITE, MIDDLE_LEFT),
        obj(name, [at(110, y, 130, 48), image((0.2, 0.22, 0.26, 1), "rounded"),
                   comp("Toggle", isOn=True, onValueChanged=[call(SETTINGS, "Settings", handler)])], [
            obj(on_name, [stretch(3, 3, 3, 3), image(GREEN, "rounded", raycast=False)],
                [label("Label", stretch(), "ON", 20, WHITE, bold=True)]),
            obj(off_name, [stretch(3, 3, 3, 3), image((0.62, 0.18, 0.16, 1), "rounded", raycast=False)],
                [label("Label", stretch(), "OFF", 20, WHITE, bold=True)], active=False),
        ]),
    ], p


def slider(name, y, caption, low, high, whole, value, bindings, value_label=None):
    p = SETTINGS + "/Panel/" + name
    fields = dict(minValue=low, maxValue=high, wholeNumbers=whole, value=value, onValueChanged=bindings,
                  fillRect=p + "/FillArea/Fill#UiRect", handleRect=p + "/HandleArea/Handle#UiRect")
    parts = [label(name + "Caption", at(-170, y, 220, 40), caption, 24, WHITE, MIDDLE_LEFT),
             obj(name, [at(60, y, 220, 18), image((0.2, 0.22, 0.26, 1), "rounded"), comp("Slider", **fields)], [
                 obj("FillArea", [stretch()], [
                     obj("Fill", [comp("UiRect", anchorMin=[0, 0], anchorMax=[0.5, 1], sizeDelta=[0, 0]),
                                  image(GOLD, "rounded", raycast=False)])]),
                 obj("HandleArea", [stretch()], [
                     obj("Handle", [comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[30, 30]),
                                    image(WHITE, "circle", raycast=False)])]),
             ])]
    if value_label:
        parts.append(label(value_label, at(235, y, 110, 40), "", 22, GOLD, MIDDLE_LEFT, bold=True))
    return parts


def kill_cam_switch():
    """The "Kill cam" row: the switch bound to the kill cam setting instead of the panel's Settings."""
    rows, p = switch("KillCamToggle", -100, "Kill cam", "KillCamOn", "KillCamOff", "OnValueChangeKillCam")
    toggle = rows[1]
    next(c for c in toggle["components"] if c["type"] == "Toggle")["fields"]["onValueChanged"] = [
        call(p, "KillCamSwitch", "OnValueChangeKillCam")]
    toggle["components"].append(comp("KillCamSwitch", toggle=p + "#Toggle", killCamOn=p + "/KillCamOn",
                                     killCamOff=p + "/KillCamOff", source=CLICK))
    return rows


def settings_panel():
    sound, _ = switch("SoundToggle", 200, "Sound", "SoundOn", "SoundOff", "OnValueChangeSound")
    music, _ = switch("MusicToggle", 140, "Music", "MusicOn", "MusicOff", "OnValueChangeMusic")
    p = SETTINGS + "/Panel/"
    children = [label("Title", at(0, 262, 560, 44), "Settings", 34, GOLD, bold=True)] + sound + music
    children += slider("QualitySlider", 80, "Quality", 0, 2, True, 0,
                       [call(SETTINGS, "Settings", "OnValueChangeQuality")], "QualityText")
    children += slider("ResolutionSlider", 20, "Resolution", 1, 3, True, 2,
                       [call(SETTINGS, "Settings", "OnValueChangeResolution")], "ResolutionText")
    sensitivity = slider("SensitivitySlider", -40, "Look speed", 0.1, 2.0, False, 0.4,
                         [call(p + "SensitivitySlider", "SenstivitySettings", "Test")])
    sensitivity[1]["components"].append(comp("SenstivitySettings", slider=p + "SensitivitySlider#Slider", source=CLICK))
    children += sensitivity
    children += kill_cam_switch()
    children.append(button("CloseButton", at(0, -240, 180, 64), "Close", [hide(SETTINGS)], GREY, cancel=True))
    children.append(button("AimButton", at(-215, -240, 190, 56), "Aim & keys", [show(AIM)], BLUE, 22))
    children.append(button("AccessibilityButton", at(215, -240, 190, 56), "Accessibility", [hide(SETTINGS), show(ACCESS)],
                           PURPLE, 22))
    fields = dict(AmbientSound=p + "SoundToggle#Toggle", soundOn=p + "SoundToggle/SoundOn",
                  soundOff=p + "SoundToggle/SoundOff", AmbientMusic=p + "MusicToggle#Toggle",
                  musicOn=p + "MusicToggle/MusicOn", musicOff=p + "MusicToggle/MusicOff",
                  qualitySlider=p + "QualitySlider#Slider", qualityText=p + "QualityText#Text",
                  resolutionSlider=p + "ResolutionSlider#Slider", resolutionText=p + "ResolutionText#Text",
                  buttonAudioSource=CLICK, bgMusicAudioSource=MUSIC)
    return dialog("SettingsPanel", (640, 600), children, components=[comp("Settings", **fields)])


# The aim page of the settings: drawn over the settings panel, its Close goes back to it.
# The action rows follow the input layer's order of actions (fire, zoom, jump, run, pause,
# forward, back, left, right): five in the left column, four in the right.
AIM_ACTIONS = ["Fire", "Zoom", "Jump", "Run", "Pause", "Forward", "Back", "Left", "Right"]


def on_aim(handler, arg=None):
    return call(AIM, "AimSettingsPanel", handler, arg)


def aim_switch(name, x, y, w, handler, caption, check=True):
    """A toggle whose own label the page sets ("ON"/"OFF", "Hold"/"Toggle"); green while on."""
    p = AIM + "/Panel/" + name
    fields = dict(isOn=False, onValueChanged=[on_aim(handler)])
    kids = []
    if check:
        fields["graphic"] = p + "/On#Image"
        kids.append(obj("On", [stretch(3, 3, 3, 3), image(GREEN, "rounded", raycast=False)]))
    kids.append(label("Label", stretch(), caption, 20, WHITE, bold=True))
    color = (0.45, 0.20, 0.18, 1) if check else BLUE
    return obj(name, [at(x, y, w, 44), image(color, "rounded"), comp("Toggle", **fields)], kids)


def aim_slider(name, x, y, w, low, high, value, handler):
    p = AIM + "/Panel/" + name
    fields = dict(minValue=low, maxValue=high, wholeNumbers=False, value=value, onValueChanged=[on_aim(handler)],
                  fillRect=p + "/FillArea/Fill#UiRect", handleRect=p + "/HandleArea/Handle#UiRect")
    return obj(name, [at(x, y, w, 18), image((0.2, 0.22, 0.26, 1), "rounded"), comp("Slider", **fields)], [
        obj("FillArea", [stretch()], [
            obj("Fill", [comp("UiRect", anchorMin=[0, 0], anchorMax=[0.5, 1], sizeDelta=[0, 0]),
                         image(GOLD, "rounded", raycast=False)])]),
        obj("HandleArea", [stretch()], [
            obj("Handle", [comp("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[28, 28]),
                           image(WHITE, "circle", raycast=False)])]),
    ])


def aim_rows():
    """Each action's caption, its key button and its pad button; the page writes what they show."""
    rows, keys, pads = [], [], []
    p = AIM + "/Panel/"
    for i, name in enumerate(AIM_ACTIONS):
        column, row = divmod(i, 5)
        x = -300 if column == 0 else 70
        y = 90 - 50 * row
        rows.append(label(name + "Caption", at(x, y, 120, 40), name, 20, WHITE, MIDDLE_LEFT))
        rows.append(button(name + "Key", at(x + 135, y, 140, 42), "", [on_aim("CaptureKey", i)], GREY, 18,
                           children=[label("Label", stretch(6, 2, 6, 2), "", 18, WHITE, bold=True)]))
        rows.append(button(name + "Pad", at(x + 250, y, 80, 42), "", [on_aim("CapturePadButton", i)], PURPLE, 18,
                           children=[label("Label", stretch(4, 2, 4, 2), "", 18, WHITE, bold=True)]))
        keys.append(p + name + "Key#Button")
        pads.append(p + name + "Pad#Button")
    for x in (-300, 70):
        rows.append(label("ActionHeader", at(x, 135, 120, 30), "Action", 16, PALE, MIDDLE_LEFT))
        rows.append(label("KeyHeader", at(x + 135, 135, 140, 30), "Key", 16, PALE))
        rows.append(label("PadHeader", at(x + 250, 135, 80, 30), "Pad", 16, PALE))
    return rows, keys, pads


def aim_capture():
    """Shown while the page waits for a key: it covers the page, so Escape presses its Cancel."""
    return obj("Capture", [stretch(), backdrop(0.6)], [
        plate("Box", at(0, 0, 620, 250), color=OPAQUE_PANEL, children=[
            label("Prompt", at(0, 55, 580, 80), "", 24, GOLD, bold=True),
            label("Hint", at(0, -5, 580, 34), "Escape, or the pad's B, cancels.", 20, PALE),
            button("CancelButton", at(0, -75, 200, 60), "Cancel", [on_aim("CancelCapture")], GREY, cancel=True),
        ]),
    ], active=False)


def aim_settings_panel():
    p = AIM + "/Panel/"
    children = [label("Title", at(0, 295, 600, 44), "Aim & keys", 32, GOLD, bold=True),
                label("ScopedCaption", at(-280, 240, 160, 40), "Zoomed look", 22, WHITE, MIDDLE_LEFT),
                aim_slider("ScopedSlider", -120, 240, 150, 0.1, 2.0, 1.0, "OnScopedSensitivityChanged"),
                label("ScopedText", at(-10, 240, 60, 40), "x1.0", 20, GOLD, MIDDLE_LEFT, bold=True),
                label("ZoomCaption", at(120, 240, 130, 40), "Zoom", 22, WHITE, MIDDLE_LEFT),
                aim_switch("ZoomHoldToggle", 270, 240, 140, "OnZoomModeChanged", "Toggle", check=False),
                label("InvertXCaption", at(-280, 185, 160, 40), "Invert X", 22, WHITE, MIDDLE_LEFT),
                aim_switch("InvertXToggle", -120, 185, 110, "OnInvertXChanged", "OFF"),
                label("InvertYCaption", at(120, 185, 130, 40), "Invert Y", 22, WHITE, MIDDLE_LEFT),
                aim_switch("InvertYToggle", 270, 185, 110, "OnInvertYChanged", "OFF"),
                label("LookByDraggingCaption", at(-95, -212, 230, 40), "Look by dragging", 22, WHITE, MIDDLE_LEFT),
                aim_switch("LookByDraggingToggle", 95, -212, 110, "OnLookByDraggingChanged", "OFF")]
    rows, keys, pads = aim_rows()
    children += rows
    children += [
        label("Message", at(0, -165, 700, 50), "", 20, GOLD),
        button("DefaultsButton", at(-120, -265, 200, 60), "Defaults", [on_aim("RestoreDefaults")], ORANGE),
        button("CloseButton", at(120, -265, 200, 60), "Close", [hide(AIM)], GREY, cancel=True),
    ]
    fields = dict(scopedSensitivitySlider=p + "ScopedSlider#Slider", scopedSensitivityText=p + "ScopedText#Text",
                  invertXToggle=p + "InvertXToggle#Toggle", invertYToggle=p + "InvertYToggle#Toggle",
                  zoomHoldToggle=p + "ZoomHoldToggle#Toggle", lookByDraggingToggle=p + "LookByDraggingToggle#Toggle",
                  keyButtons=keys, padButtons=pads,
                  capturePanel=AIM + "/Capture", captureText=AIM + "/Capture/Box/Prompt#Text",
                  messageText=p + "Message#Text", source=CLICK)
    page = dialog("AimSettingsPanel", (740, 660), children, components=[comp("AimSettingsPanel", **fields)])
    # Opaque: the settings panel it covers would show through.
    page["children"][0]["components"][1] = image(OPAQUE_PANEL, "rounded")
    page["children"].append(aim_capture())
    return page


def statistics_panel():
    """The lifetime figures: each row a caption on the left and its figure on the right."""
    p = STATISTICS + "/Panel/"
    rows = [("Kills", "Thugs killed", 180), ("Headshots", "Headshots", 132), ("Shots", "Shots fired", 84),
            ("Hits", "Hits", 36), ("Accuracy", "Accuracy", -12),
            ("StoryOne", "Story One levels", -72), ("StoryTwo", "Story Two levels", -120)]
    children = [label("Title", at(0, 250, 560, 44), "Statistics", 34, GOLD, bold=True)]
    for name, caption, y in rows:
        children.append(label(name + "Caption", at(-130, y, 260, 40), caption, 24, WHITE, MIDDLE_LEFT))
        # Room for a figure of ten digits.
        children.append(label(name + "Value", at(160, y, 260, 40), "0", 26, GOLD, MIDDLE_RIGHT, bold=True))
    children.append(label("LevelsNote", at(0, -166, 560, 36), "A level counts once, however often it is completed.",
                          17, PALE))
    close = button("CloseButton", at(0, -240, 180, 64), "Close",
                   [call(CLICK[:-len("#AudioSource")], "AudioSource", "Play"), hide(STATISTICS)], GREY, cancel=True)
    button_fields = next(c for c in close["components"] if c["type"] == "Button")["fields"]
    button_fields["primary"] = True  # Return closes the page at once; Escape too
    children.append(close)
    fields = {"killsText": p + "KillsValue#Text", "headshotsText": p + "HeadshotsValue#Text",
              "shotsText": p + "ShotsValue#Text", "hitsText": p + "HitsValue#Text",
              "accuracyText": p + "AccuracyValue#Text", "storyOneText": p + "StoryOneValue#Text",
              "storyTwoText": p + "StoryTwoValue#Text"}
    return dialog("StatisticsPanel", (640, 600), children, components=[comp("StatisticsPage", **fields)])


ACCESS = C + "AccessibilitySettingsPanel"


def accessibility_panel():
    """Text size, the reticle's colour and size, captions and reduced motion: one button per
    setting that steps it on and shows its value. It takes the settings panel's place; Close (or
    Escape) brings the settings back."""
    p = ACCESS + "/Panel/"
    rows = [("TextSize", "Text size", "NextTextSize"), ("ReticleColour", "Reticle colour", "NextReticleColour"),
            ("ReticleSize", "Reticle size", "NextReticleSize"), ("Captions", "Sound captions", "ToggleCaptions"),
            ("ReducedMotion", "Reduced motion", "ToggleReducedMotion")]
    children = [label("Title", at(0, 262, 560, 44), "Accessibility", 34, GOLD, bold=True)]
    for i, (name, caption, handler) in enumerate(rows):
        y = 190 - 80 * i
        children.append(label(name + "Caption", at(-150, y, 270, 44), caption, 24, WHITE, MIDDLE_LEFT))
        value = button(name + "Button", at(120, y, 220, 56), "", [call(ACCESS, "AccessibilitySettings", handler)], BLUE,
                       children=[label("Value", stretch(8, 4, 8, 4), "", 22, WHITE, bold=True)])
        if i == 0:
            value["components"][2]["fields"]["primary"] = True  # the focus starts here, for keys and pads
        children.append(value)
    children.append(obj("ReticleSwatch", [at(268, 110, 30, 30), image((0.02, 0.02, 0.02, 1), "circle", raycast=False)]))
    children.append(button("CloseButton", at(0, -240, 180, 64), "Close", [hide(ACCESS), show(SETTINGS)], GREY,
                           cancel=True))
    fields = dict(textSizeText=p + "TextSizeButton/Value#Text", reticleColourText=p + "ReticleColourButton/Value#Text",
                  reticleSwatch=p + "ReticleSwatch#Image", reticleSizeText=p + "ReticleSizeButton/Value#Text",
                  captionsText=p + "CaptionsButton/Value#Text", reducedMotionText=p + "ReducedMotionButton/Value#Text",
                  buttonAudioSource=CLICK)
    return dialog("AccessibilitySettingsPanel", (640, 600), children, components=[comp("AccessibilitySettings", **fields)])


def name_dialog():
    d = NAME + "/Panel/"
    fields = dict(namePanel=NAME, nameText=d + "Prompt#TextTyper", nameInput=d + "NameInput", okButton=d + "OkButton",
                  placeholderText=d + "NameInput/Placeholder", required=d + "Required", buttonAudioSource=CLICK)
    return dialog("NameDialog", (600, 340), [
        obj("Prompt", [at(0, 110, 540, 50), text("", 30, GOLD, bold=True),
                       comp("TextTyper", textt=d + "Prompt#Text", letterPause=0.05, audioSource=CLICK,
                            typingSound="clip:typing")]),
        obj("NameInput", [at(0, 30, 420, 60), image((0.95, 0.95, 0.97, 1), "rounded"),
                          comp("InputField", characterLimit=16, textComponent=d + "NameInput/Text#Text",
                               placeholder=d + "NameInput/Placeholder#Text")], [
            label("Text", stretch(16, 4, 16, 4), "", 26, [0.08, 0.08, 0.1, 1], MIDDLE_LEFT),
            label("Placeholder", stretch(16, 4, 16, 4), "Agent", 26, [0.5, 0.5, 0.55, 1], MIDDLE_LEFT),
        ], active=False),
        label("Required", at(0, -30, 540, 34), "A name is required.", 22, RED, active=False),
        button("OkButton", at(120, -110, 200, 64), "OK", [call(NAME, "NameManager", "SetName")], GREEN, 26,
               active=False),
        # Leaves the name as it is; a profile without one is asked again the next time.
        button("CancelButton", at(-120, -110, 200, 64), "Cancel", [hide(NAME)], GREY, 24, cancel=True),
    ], components=[comp("NameManager", **fields)])


def cash_dialog(name, handler_target):
    return dialog(name, (620, 320), [
        label("Title", at(0, 100, 560, 44), "Free Cash", 32, GOLD, bold=True),
        label("Message", at(0, 30, 560, 80), "Watch a short video and get 50 free cash!", 24, WHITE),
        button("WatchButton", at(-140, -95, 240, 64), "Watch Video", [handler_target], ORANGE),
        button("CloseButton", at(140, -95, 240, 64), "Close", [hide(C + name)], GREY, cancel=True),
    ])


def need_cash_dialog():
    return dialog("NeedCashDialog", (620, 320), [
        label("Title", at(0, 100, 560, 44), "Not enough cash", 32, RED, bold=True),
        label("Message", at(0, 30, 560, 80), "Play levels to earn more, or watch a video for free cash.", 24, WHITE),
        button("FreeCashButton", at(-140, -95, 240, 64), "Free Cash",
               [on_chars("GetFreeCoins"), hide(NEED_CASH), show(MENU_CASH)], ORANGE),
        button("CloseButton", at(140, -95, 240, 64), "Close", [hide(NEED_CASH)], GREY, cancel=True),
    ])


AGREEMENT = ("Crosswind keeps your progress, cash, name and settings on this device only. The game "
             "shows adverts from a stand-in service and counts level starts, completions and failures "
             "so that the levels can be balanced; no personal data leaves the device. Your advertising "
             "choice was asked once at the first start and is kept with your profile.")


def privacy_panel():
    p = PRIVACY + "/Panel/"
    return dialog("PrivacyPanel", (680, 460), [
        label("Title", at(0, 180, 600, 44), "Privacy Policy", 32, GOLD, bold=True),
        obj("Body", [at(0, 20, 600, 250), text("", 22, WHITE, UPPER_LEFT)]),
        button("CloseButton", at(0, -175, 220, 64), "Close", [call(PRIVACY, "HideGameobject", "HideThis")], GREY,
               cancel=True),
    ], components=[comp("PrivacyPolicy", m_Text_privacyPolicy=p + "Body#Text", AgrementText=AGREEMENT),
                   comp("HideGameobject")])


def loading_overlay():
    return obj("Loading", [stretch(), image((0, 0, 0, 1))], [
        obj("Radial", [at(0, 20, 200, 200), image(GOLD, "ring", raycast=False, type=1, fillMethod=2, fillOrigin=2,
                                                   fillAmount=0)]),
        label("Progress", at(0, 20, 160, 60), "", 40, WHITE, bold=True),
        label("Caption", at(0, -120, 500, 50), "Loading", 30, PALE),
        obj("Tip", [at(0, -180, 700, 40), text(" ", 20, PALE),
                    comp("Tips", tips=["Aim off with the wind marker.", "A headshot needs one bullet."])]),
    ], active=False)


def info_dialog():
    # The holder stays active (its component is reached at any time); its Menu is the dialog.
    return obj("InfoDialoge", [stretch(), comp("InfoDialoge", infoText=INFO + "/Menu/Panel/Message#Text",
                                                infoDialogeMenu=INFO + "/Menu")], [
        obj("Menu", [stretch(), backdrop(0.6)], [
            obj("Panel", [at(0, 0, 620, 300), image(DARK_PANEL, "rounded")], [
                label("Message", at(0, 40, 560, 150), "", 26, WHITE),
                button("CloseButton", at(0, -90, 220, 64), "OK", [call(INFO, "InfoDialoge", "HideDialoges")],
                       GREEN, cancel=True),
            ]),
        ], active=False),
    ])


def tutorial():
    m = MAIN + "/"
    locked = ["PlayButton", "CharactersButton", "WeaponsButton", "SettingsButton", "FreeCashButton", "RateButton",
              "MoreGamesButton", "FacebookButton", "PrivacyButton", "PromotionButton", "ExitButton", "StatisticsButton"]
    return obj("Tutorial", [comp("Tutorial", allButtons=[m + b + "#Button" for b in locked],
                                 extrasToHide=[m + "FreeCashButton/NewBadge", m + "CharactersButton/Badge",
                                               m + "WeaponsButton/Badge"],
                                 charSel=CHARS + "#CharacterSelection",
                                 characterButton=m + "CharactersButton#Button", characterButtonExtra=m + "CharactersButton/Badge",
                                 characterNotify=m + "CharacterNotify", weaponButton=m + "WeaponsButton#Button",
                                 weaponButtonExtra=m + "WeaponsButton/Badge", weaponNotify=m + "WeaponNotify")])


def canvas():
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)], [
        main_menu(),
        level_select(),
        character_screen(),
        gear_screen(),
        top_bar(),
        settings_panel(),
        aim_settings_panel(),
        statistics_panel(),
        accessibility_panel(),
        privacy_panel(),
        name_dialog(),
        cash_dialog("MenuCashDialog", on_main("GetFreeCoins")),
        cash_dialog("LevelCashDialog", on_levels("GetFreeCoins")),
        need_cash_dialog(),
        loading_overlay(),
        info_dialog(),
        tutorial(),
    ])


# =============================================================================================
# The character stage
# =============================================================================================

SKIN = [0.93, 0.76, 0.62, 1]
DARK_SKIN = [0.55, 0.38, 0.26, 1]


def shape(name, mesh, position, scale, color, rotation=None):
    t = {"position": position, "scale": scale}
    if rotation:
        t["rotation"] = rotation
    return obj(name, [comp("MeshRenderer", mesh=mesh, color=color)], transform=t)


def figure(i, body, legs, skin, head_extra, extras, build=1.0):
    """A person of simple shapes facing the camera (-Z), standing on the origin, about 1.85 m tall."""
    w = build
    parts = [
        shape("LegLeft", "Capsule", [-0.13, 0.45, 0], [0.2, 0.45, 0.2], legs),
        shape("LegRight", "Capsule", [0.13, 0.45, 0], [0.2, 0.45, 0.2], legs),
        shape("Body", "Capsule", [0, 1.15, 0], [0.5 * w, 0.45, 0.32], body),
        shape("ArmLeft", "Capsule", [-0.34 * w, 1.12, 0], [0.15, 0.36, 0.15], body, [0, 0, -8]),
        shape("ArmRight", "Capsule", [0.34 * w, 1.12, 0], [0.15, 0.36, 0.15], body, [0, 0, 8]),
        shape("Head", "Sphere", [0, 1.7, 0], [0.3, 0.32, 0.3], skin),
    ]
    parts += head_extra + extras
    return obj("Character%d" % i, children=parts, active=False)


def stage():
    figures = [
        figure(0, [0.12, 0.12, 0.14, 1], [0.1, 0.1, 0.12, 1], SKIN,
               [shape("Glasses", "Cube", [0, 1.72, -0.14], [0.24, 0.05, 0.04], [0.02, 0.02, 0.02, 1])],
               [shape("Tie", "Cube", [0, 1.2, -0.16], [0.06, 0.35, 0.02], [0.75, 0.08, 0.08, 1])]),
        figure(1, [0.25, 0.40, 0.18, 1], [0.35, 0.30, 0.20, 1], SKIN,
               [shape("HatBrim", "Cylinder", [0, 1.84, 0], [0.46, 0.02, 0.46], [0.40, 0.32, 0.18, 1]),
                shape("HatTop", "Cylinder", [0, 1.92, 0], [0.28, 0.08, 0.28], [0.40, 0.32, 0.18, 1])],
               [shape("Backpack", "Cube", [0, 1.2, 0.22], [0.36, 0.44, 0.16], [0.30, 0.26, 0.16, 1])]),
        figure(2, [0.15, 0.30, 0.65, 1], [0.12, 0.18, 0.35, 1], DARK_SKIN,
               [shape("Helmet", "Sphere", [0, 1.76, 0], [0.34, 0.24, 0.34], [0.15, 0.30, 0.65, 1])],
               [shape("Shoulders", "Capsule", [0, 1.42, 0], [0.24, 0.4, 0.24], [0.10, 0.20, 0.45, 1], [0, 0, 90])],
               1.15),
        figure(3, [0.85, 0.86, 0.88, 1], [0.7, 0.72, 0.75, 1], SKIN,
               [shape("Hood", "Sphere", [0, 1.72, 0.03], [0.36, 0.38, 0.36], [0.85, 0.86, 0.88, 1]),
                shape("Visor", "Cube", [0, 1.7, -0.17], [0.24, 0.08, 0.03], [0.05, 0.35, 0.45, 1])], []),
        figure(4, [0.62, 0.52, 0.36, 1], [0.40, 0.34, 0.24, 1], DARK_SKIN,
               [shape("Beret", "Cylinder", [0.03, 1.86, 0], [0.32, 0.04, 0.32], [0.65, 0.10, 0.12, 1], [0, 0, 10])],
               [shape("Belt", "Cube", [0, 0.92, 0], [0.52, 0.07, 0.34], [0.18, 0.14, 0.08, 1]),
                shape("Medal", "Sphere", [-0.12, 1.32, -0.16], [0.06, 0.06, 0.03], [0.95, 0.78, 0.2, 1])], 1.2),
        figure(5, [0.25, 0.12, 0.35, 1], [0.08, 0.06, 0.10, 1], SKIN,
               [shape("Goggles", "Cube", [0, 1.74, -0.15], [0.26, 0.07, 0.05], [0.9, 0.55, 0.1, 1]),
                shape("Mask", "Cube", [0, 1.6, -0.14], [0.2, 0.1, 0.04], [0.08, 0.06, 0.10, 1])],
               [shape("Cape", "Cube", [0, 1.05, 0.2], [0.6, 1.0, 0.04], [0.45, 0.05, 0.15, 1])], 0.9),
    ]
    return obj("Stage", children=[
        shape("Floor", "Cylinder", [0, -0.02, 0], [3.0, 0.02, 3.0], [0.22, 0.25, 0.30, 1]),
        shape("Ring", "Cylinder", [0, -0.04, 0], [3.3, 0.02, 3.3], [0.85, 0.65, 0.2, 1]),
        shape("Ground", "Plane", [0, -0.06, 0], [80, 1, 80], [0.10, 0.12, 0.15, 1]),
        obj("Characters", children=figures),
        # The camera's start: in front of the figure, a little above the chest, looking at it.
        obj("CameraStart", transform={"position": [0, 1.55, -4.6], "rotation": [6, 0, 0]}),
        obj("ViewPoint", transform={"position": [0, 1.05, 0]}),
    ])


def camera_prefab():
    return {
        "comment": "The character screen's camera, created at Stage/CameraStart each time the screen opens or the "
                   "character changes. Generated by scripts/make_menu_scene.py.",
        "name": "CharacterCamera",
        "tag": "MainCamera",
        "components": [
            comp("Camera", fieldOfView=50, nearClipPlane=0.1, farClipPlane=200),
            comp("DragMouseOrbit", distance=4.6, xSpeed=120, ySpeed=120, yMinLimit=-10, yMaxLimit=60,
                 distanceMin=2.5, distanceMax=8, smoothTime=2),
        ],
    }


def scene():
    return {
        "comment": "The menu scene (directly after the boot scene in the build list). Generated by "
                   "scripts/make_menu_scene.py; edit the script, not this file. Image type 1 = Filled, "
                   "fillMethod 2 = Radial360; Text alignment 3/4/5 = Middle Left/Center/Right.",
        "objects": [
            obj("Sun", [comp("Light", type="Directional", intensity=1.0)], transform={"rotation": [40, 30, 0]}),
            stage(),
            obj("MenuAudio", children=[
                obj("ButtonAudio", [comp("AudioSource", clip="clip:click")]),
                obj("Music", [comp("AudioSource", clip="clip:music", loop=True, playOnShow=True, volume=0.5)]),
            ]),
            obj("PlayServices", [comp("PlayServices")]),
            canvas(),
        ],
    }


# =============================================================================================
# Output
# =============================================================================================

def dump(value, indent=0):
    """JSON with every short object or array on one line, so the scene reads like a hand-written one."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def outputs(assets):
    return {assets / "scenes" / "Menus.json": dump(scene()) + "\n",
            assets / "prefabs" / "CharacterCamera.json": dump(camera_prefab()) + "\n"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parent.parent / "assets"))
    parser.add_argument("--check", action="store_true", help="fail when the files differ from the script's output")
    args = parser.parse_args()
    stale = []
    for path, content in outputs(pathlib.Path(args.assets)).items():
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != content:
                stale.append(str(path))
        else:
            path.write_text(content, encoding="utf-8")
            print("wrote %s" % path)
    if stale:
        print("out of date (run scripts/make_menu_scene.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
