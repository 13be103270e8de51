"""The dialogs and overlays over the menu screens: the name, the cash offers, too little cash,
the privacy text, the loading overlay, the information dialog and the tutorial."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    C, CHARS, CLICK, DARK_PANEL, GOLD, GREEN, GREY, INFO, MAIN, MENU_CASH, MIDDLE_LEFT, NAME, NEED_CASH, ORANGE,
    PALE, PRIVACY, RED, UPPER_LEFT, WHITE, at, backdrop, button, call, dialog, hide, image, label, on_chars, show,
    stretch, text)


def name_dialog():
    d = NAME + "/Panel/"
    fields = dict(namePanel=NAME, nameText=d + "Prompt#TextTyper", nameInput=d + "NameInput", okButton=d + "OkButton",
                  placeholderText=d + "NameInput/Placeholder", required=d + "Required", buttonAudioSource=CLICK)
    return dialog("NameDialog", (600, 340), [
        obj("Prompt", [at(0, 110, 540, 50), text("", 30, GOLD, bold=True),
                       comp("TextTyper", textt=d + "Prompt#Text", letterPause=0.05, audioSource=CLICK,
                            typingSound="clip:typing")]),
        obj("NameInput", [at(0, 30, 420, 60), image((0.95, 0.95, 0.97, 1), "rounded"),
                          # Return (or the on-screen keyboard's Done) is OK.
                          comp("InputField", maxLength=16, textComponent=d + "NameInput/Text#Text",
                               placeholder=d + "NameInput/Placeholder#Text",
                               onConfirm=[call(NAME, "NameManager", "SetName")])], [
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
        obj("Radial", [at(0, 20, 200, 200), image(GOLD, "ring", raycast=False, type="Filled", fillShape="FullCircle", fillStart=2,
                                                   fill=0)]),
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
                                               m + "WeaponsButton/Badge", m + "Version"],
                                 charSel=CHARS + "#CharacterSelection",
                                 characterButton=m + "CharactersButton#Button", characterButtonExtra=m + "CharactersButton/Badge",
                                 characterNotify=m + "CharacterNotify", weaponButton=m + "WeaponsButton#Button",
                                 weaponButtonExtra=m + "WeaponsButton/Badge", weaponNotify=m + "WeaponNotify")])
