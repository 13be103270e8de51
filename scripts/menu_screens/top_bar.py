"""The top bar over every menu screen: the player's name (a button that opens the name dialog) and cash."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    C, CLICK, GOLD, MIDDLE_LEFT, NAME, PALE, TOP_BAR, WHITE, at, call, image, label, top_strip)


def top_bar():
    return obj("TopBar", [top_strip(64), image((0.05, 0.06, 0.08, 0.92), raycast=False),
                          comp("TopBarScript", nameText=C + "TopBar/NameButton/NameText#Text",
                               cashText=C + "TopBar/Cash/CashText#Text"),
                          comp("OnOffManager", buttonAudioSource=CLICK)], [
        # Pressing the name opens the name dialog, so a player can change it at any time.
        obj("NameButton", [comp("UiRect", anchorFrom=[0.5, 0.5], anchorTo=[0.5, 0.5], origin=[0.5, 0.5],
                                offset=[-200, 0], sizeOverAnchors=[340, 48]),
                           image((0.16, 0.19, 0.24, 1), "rounded"),
                           comp("Button", onPress=[call(TOP_BAR, "OnOffManager", "SetShown", NAME)])], [
            label("Caption", at(-118, 0, 90, 40), "Name", 16, PALE),
            label("NameText", at(40, 0, 220, 40), "Agent", 22, WHITE, MIDDLE_LEFT, bold=True),
        ]),
        obj("Cash", [at(230, 0, 260, 48), image((0.16, 0.19, 0.24, 1), "rounded", raycast=False)], [
            obj("Coin", [at(-100, 0, 30, 30), image(GOLD, "circle", raycast=False)]),
            label("CashText", at(20, 0, 190, 40), "0", 24, GOLD, MIDDLE_LEFT, bold=True),
        ]),
    ])
