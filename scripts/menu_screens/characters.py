"""The character screen: the figure on show, its stats, buying and choosing."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    CHARS, CLICK, GAME_DATA, GOLD, GREEN, GREY, INFO, MIDDLE_LEFT, NEED_CASH, OPAQUE_PANEL, ORANGE, PALE, RED,
    TOP_BAR, WHITE, at, button, from_bottom, from_top, image, label, on_chars, plate, stretch, text)


CHARACTERS = ["Agent", "Ranger", "Striker", "Ghost", "Veteran", "Shadow"]
STATS = [("Accuracy", "accuracySlider"), ("Health", "HealthSlider"), ("Damage", "damageSlider"),
         ("Armor", "armorSlider")]


def stat_row(i, caption):
    y = 70 - i * 62
    return obj(caption + "Row", [at(0, y, 210, 56)], [
        label("Caption", at(0, 14, 200, 24), caption, 18, PALE, MIDDLE_LEFT),
        obj("Bar", [at(0, -12, 200, 16), image((0.2, 0.22, 0.26, 1), "rounded", raycast=False)], [
            obj("Fill", [stretch(), image(GOLD, "rounded", raycast=False, type="Filled", fillShape="Horizontal", fill=0.5)]),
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
