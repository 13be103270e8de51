"""The gear screen: one entry per gun of data/Guns.json, with its picture, its scope's
magnifications, price and buttons, and a mark on the gun in use."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    CLICK, DARK_PANEL, GAME_DATA, GEAR, GOLD, GREEN, GREY, INFO, LEVELS, MAIN, MENU_CASH, MIDDLE_LEFT, NEED_CASH,
    ORANGE, PALE, TOP_BAR, WHITE, at, button, call, from_bottom, image, label, on_gear, screen_background, stretch, text,
    title)


# The guns of data/Guns.json (set by main), in gun index order: each entry shows its name.
GUNS = []

# Each gun's picture by its name: stock colour, body colour, barrel length, scope length,
# magazine, extra part.
GUN_PICTURES = {
    "Scout": ((0.55, 0.36, 0.20, 1), (0.25, 0.25, 0.27, 1), 62, 44, True, None),
    "Hunter": ((0.45, 0.28, 0.15, 1), (0.35, 0.30, 0.25, 1), 84, 52, False, None),
    "Marksman": ((0.12, 0.12, 0.13, 1), (0.18, 0.18, 0.20, 1), 80, 70, True, None),
    "Viper": ((0.28, 0.38, 0.20, 1), (0.34, 0.44, 0.24, 1), 60, 50, True, "suppressor"),
    "Titan": ((0.30, 0.30, 0.32, 1), (0.42, 0.42, 0.45, 1), 80, 60, True, "bipod"),
    "Phantom": ((0.90, 0.90, 0.92, 1), (0.80, 0.66, 0.25, 1), 72, 64, False, "muzzle"),
}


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
    name = GUNS[i]["name"]
    if name not in GUN_PICTURES:
        raise SystemExit("data/Guns.json: gun %d, %s, has no picture: add one to GUN_PICTURES" % (i, name))
    stock, body, barrel, scope, magazine, extra = GUN_PICTURES[name]
    e = GEAR + "/Guns/Gun%d/" % i
    return obj("Gun%d" % i, [at(x, y, 236, 230), image(DARK_PANEL, "rounded", raycast=False),
                             comp("Gun", gunIndex=i, gearSelection=GEAR + "#GearSelection", gameData=GAME_DATA,
                                  topBar=TOP_BAR + "#TopBarScript", selectButton=e + "SelectButton",
                                  buyButton=e + "BuyButton", arrow=e + "Arrow", priceText=e + "Price#Text",
                                  needCashDialoge=NEED_CASH, buttonAudioSource=CLICK, zoomText=e + "Zoom#Text",
                                  inUseMark=e + "InUse")], [
        label("Name", at(0, 92, 210, 32), name, 22, WHITE, bold=True),
        gun_picture(stock, body, barrel, scope, magazine, extra),
        # The Gun component writes the magnifications from the gun table when it starts.
        label("Zoom", at(0, -23, 220, 20), "", 16, PALE),
        obj("Price", [at(14, -46, 150, 30), text("0", 24, GOLD, MIDDLE_LEFT, bold=True)], [
            obj("Coin", [comp("UiRect", anchorFrom=[0, 0.5], anchorTo=[0, 0.5], origin=[1, 0.5],
                              offset=[-8, 0], sizeOverAnchors=[24, 24]), image(GOLD, "circle", raycast=False)]),
        ]),
        button("BuyButton", at(0, -84, 170, 48), "Buy", [call(e[:-1], "Gun", "BuyCharacter")], ORANGE, 22),
        button("SelectButton", at(0, -84, 170, 48), "Select", [call(e[:-1], "Gun", "SelectCharacter")], GREEN, 22),
        label("Arrow", at(-100, 92, 30, 30), "\u25B6", 24, GOLD, active=False),
        # A badge on the card's top edge, never a frame round it (a frame is the keyboard focus).
        obj("InUse", [at(74, 113, 84, 26), image(GREEN, "rounded", raycast=False)],
            [label("Label", stretch(), "IN USE", 14, WHITE, bold=True)], active=False),
    ])


def gear_screen():
    positions = [(-248, 105), (0, 105), (248, 105), (-248, -135), (0, -135), (248, -135)]
    if len(GUNS) > len(positions):
        raise SystemExit("data/Guns.json: %d guns, but the gear screen has room for %d" % (len(GUNS), len(positions)))
    return obj("GearScreen", [stretch(), comp("GearSelection", levelSelection=LEVELS,
                                              guns=[GEAR + "/Guns/Gun%d#Gun" % i for i in range(len(GUNS))],
                                              mainMenu=MAIN, cashDia=MENU_CASH, topBar=TOP_BAR + "#TopBarScript",
                                              infoDialoge=INFO + "#InfoDialoge")], [
        screen_background(),
        title("Weapons"),
        obj("Guns", [stretch()], [gun_entry(i, x, y) for i, (x, y) in zip(range(len(GUNS)), positions)]),
        button("BackButton", from_bottom(-262, -300, 200, 56), "Back", [on_gear("GoToPreviousScreen")], GREY, cancel=True),
    ], active=False)
