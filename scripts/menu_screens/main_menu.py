"""The main menu screen."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    BLUE, CHARS, CLICK, GEAR, GOLD, GREEN, GREY, INFO, LEVELS, MAIN, MENU_CASH, NAME, ORANGE, PALE, PRIVACY,
    PURPLE, RED, SETTINGS, STATISTICS, TOP_BAR, WHITE, at, button, call, hide, image,
    label, on_chars, on_main, on_tutorial, screen_background, show, stretch, text)


def notify(name, button_x, button_w, y, side, line):
    """The tutorial's marker for one step: a blinking arrow beside the button it points at, on the
    outer side, and a line at the foot of the menu saying what the step wants (where the input
    note stands, hidden while the tutorial runs). Never a frame round the button: a frame is how
    the keyboard focus looks."""
    sign = -1 if side == "left" else 1
    arrow_x = button_x + sign * (button_w / 2.0 + 24)
    arrow = obj("Arrow", [at(arrow_x, y, 36, 36),
                          image(GOLD, "arrow_right" if side == "left" else "arrow_left", raycast=False),
                          comp("Blink", image="@Canvas/MainMenu/%s/Arrow#Image" % name, interval=0.5)])
    words = label("Line", at(0, -292, 700, 30), line, 20, GOLD, bold=True)
    return obj(name, [stretch()], [arrow, words], active=False)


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
        notify("CharacterNotify", -130, 250, 50, "left", "Step 1 of 2: open Characters to meet your snipers."),
        notify("WeaponNotify", 130, 250, 50, "right", "Step 2 of 2: open Weapons to see your rifles."),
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
