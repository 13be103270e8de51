"""The settings panel (sound, music, quality, resolution, look speed, kill cam, ballistics) and its pages:
volume, display and accessibility (the aim page has its own module). The menu scene has them all;
a story scene has them over its pause screen, without the aim page."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    AIM, BLUE, C, CLICK, GOLD, GREEN, GREY, MIDDLE_LEFT, MUSIC, ORANGE, PURPLE, SETTINGS, WHITE, at, button, call,
    dialog, hide, image, label, show, stretch)


def switch(name, y, caption, on_name, off_name, handler, handler_type="Settings"):
    """A row with an on/off switch bound to `handler` of the panel's Settings, or of the
    `handler_type` component on the switch itself."""
    p = SETTINGS + "/Panel/" + name
    target = SETTINGS if handler_type == "Settings" else p
    return [
        label(name + "Caption", at(-170, y, 220, 40), caption, 24, WHITE, MIDDLE_LEFT),
        obj(name, [at(110, y, 130, 48), image((0.2, 0.22, 0.26, 1), "rounded"),
                   comp("Toggle", on=True, onChange=[call(target, handler_type, handler)])], [
            obj(on_name, [stretch(3, 3, 3, 3), image(GREEN, "rounded", raycast=False)],
                [label("Label", stretch(), "ON", 20, WHITE, bold=True)]),
            obj(off_name, [stretch(3, 3, 3, 3), image((0.62, 0.18, 0.16, 1), "rounded", raycast=False)],
                [label("Label", stretch(), "OFF", 20, WHITE, bold=True)], active=False),
        ]),
    ], p


def slider_track(name, y, width, fields):
    """A slider's track with its gold fill and round handle (the Slider moves both)."""
    return obj(name, [at(60, y, width, 18), image((0.2, 0.22, 0.26, 1), "rounded"), comp("Slider", **fields)], [
        obj("FillArea", [stretch()], [
            obj("Fill", [comp("UiRect", anchorFrom=[0, 0], anchorTo=[0.5, 1], sizeOverAnchors=[0, 0]),
                         image(GOLD, "rounded", raycast=False)])]),
        obj("HandleArea", [stretch()], [
            obj("Handle", [comp("UiRect", anchorFrom=[0.5, 0.5], anchorTo=[0.5, 0.5], sizeOverAnchors=[30, 30]),
                           image(WHITE, "circle", raycast=False)])]),
    ])


def slider(name, y, caption, low, high, whole, value, bindings, value_label=None):
    p = SETTINGS + "/Panel/" + name
    fields = dict(minValue=low, maxValue=high, wholeSteps=whole, value=value, onChange=bindings,
                  fillRect=p + "/FillArea/Fill#UiRect", handleRect=p + "/HandleArea/Handle#UiRect")
    parts = [label(name + "Caption", at(-170, y, 220, 40), caption, 24, WHITE, MIDDLE_LEFT),
             slider_track(name, y, 220, fields)]
    if value_label:
        parts.append(label(value_label, at(235, y, 110, 40), "", 22, GOLD, MIDDLE_LEFT, bold=True))
    return parts


def kill_cam_switch(y, click=CLICK):
    """The "Kill cam" row: the switch bound to the kill cam setting instead of the panel's Settings."""
    rows, p = switch("KillCamToggle", y, "Kill cam", "KillCamOn", "KillCamOff", "OnValueChangeKillCam",
                     "KillCamSwitch")
    toggle = rows[1]
    toggle["components"].append(comp("KillCamSwitch", toggle=p + "#Toggle", killCamOn=p + "/KillCamOn",
                                     killCamOff=p + "/KillCamOff", source=click))
    return rows


def ballistics_row(y, click=CLICK):
    """The "Ballistics" row: a button that shows the setting and steps it (Arcade, Marksman)."""
    p = SETTINGS + "/Panel/BallisticsButton"
    value = button("BallisticsButton", at(110, y, 170, 48), "", [call(p, "BallisticsSwitch", "NextBallistics")], BLUE,
                   children=[label("Value", stretch(6, 4, 6, 4), "", 20, WHITE, bold=True)])
    value["components"].append(comp("BallisticsSwitch", valueText=p + "/Value#Text", source=click))
    return [label("BallisticsCaption", at(-170, y, 220, 40), "Ballistics", 24, WHITE, MIDDLE_LEFT), value]


def sensitivity_slider(y, click):
    """The look speed, its value beside it; in a level it is handed to the rig at once."""
    p = SETTINGS + "/Panel/"
    rows = slider("SensitivitySlider", y, "Look speed", 0.1, 2.0, False, 0.4,
                  [call(p + "SensitivitySlider", "SenstivitySettings", "Test")], "SensitivityText")
    rows[1]["components"].append(comp("SenstivitySettings", slider=p + "SensitivitySlider#Slider", source=click,
                                      valueText=p + "SensitivityText#Text"))
    return rows


# The panel's rows, top to bottom, ROW_STEP apart from ROW_TOP: each entry makes its row at the
# height it is given, so a new setting is one more entry (one row is still free above the pages).
ROW_TOP = 235
ROW_STEP = 60


def settings_rows(click):
    return [
        lambda y: switch("SoundToggle", y, "Sound", "SoundOn", "SoundOff", "OnValueChangeSound")[0],
        lambda y: switch("MusicToggle", y, "Music", "MusicOn", "MusicOff", "OnValueChangeMusic")[0],
        lambda y: slider("QualitySlider", y, "Quality", 0, 2, True, 0,
                         [call(SETTINGS, "Settings", "OnValueChangeQuality")], "QualityText"),
        lambda y: slider("ResolutionSlider", y, "Resolution", 1, 3, True, 2,
                         [call(SETTINGS, "Settings", "OnValueChangeResolution")], "ResolutionText"),
        lambda y: sensitivity_slider(y, click),
        lambda y: kill_cam_switch(y, click),
        lambda y: ballistics_row(y, click),
    ]


VOLUME = C + "VolumeSettingsPanel"
DISPLAY = C + "DisplaySettingsPanel"

# The pages the panel opens, left to right: (button, caption, page, colour). A page takes the
# panel's place and its Close brings the panel back.
PAGES = {
    "volume": ("VolumeButton", "Volume", VOLUME, GREEN),
    "display": ("DisplayButton", "Display", DISPLAY, ORANGE),
    "aim": ("AimButton", "Aim & keys", AIM, BLUE),
    "access": ("AccessibilityButton", "Accessibility", C + "AccessibilitySettingsPanel", PURPLE),
}


def settings_panel(click=CLICK, music=MUSIC, pages=("volume", "display", "aim", "access"), on_close=()):
    """The settings: the menu's (by default), or a level's over its pause screen, with that scene's
    click and music sources, the pages it has and what its Close does besides closing."""
    p = SETTINGS + "/Panel/"
    children = [label("Title", at(0, 300, 560, 44), "Settings", 34, GOLD, bold=True)]
    for i, row in enumerate(settings_rows(click)):
        children += row(ROW_TOP - ROW_STEP * i)
    # The page buttons, two to a row (a row alone is centred), above Close.
    width = 230
    for i, key in enumerate(pages):
        name, caption, page, colour = PAGES[key]
        # The aim page is drawn over the panel; the others take its place.
        opens = [show(page)] if key == "aim" else [hide(SETTINGS), show(page)]
        in_row = min(2, len(pages) - 2 * (i // 2))
        x = ((i % 2) - (in_row - 1) / 2.0) * (width + 10)
        children.append(button(name, at(x, -188 - 54 * (i // 2), width, 48), caption, opens, colour, 22))
    children.append(button("CloseButton", at(0, -300, 180, 52), "Close", [hide(SETTINGS)] + list(on_close), GREY,
                           cancel=True))
    fields = dict(AmbientSound=p + "SoundToggle#Toggle", soundOn=p + "SoundToggle/SoundOn",
                  soundOff=p + "SoundToggle/SoundOff", AmbientMusic=p + "MusicToggle#Toggle",
                  musicOn=p + "MusicToggle/MusicOn", musicOff=p + "MusicToggle/MusicOff",
                  qualitySlider=p + "QualitySlider#Slider", qualityText=p + "QualityText#Text",
                  resolutionSlider=p + "ResolutionSlider#Slider", resolutionText=p + "ResolutionText#Text",
                  buttonAudioSource=click, bgMusicAudioSource=music)
    return dialog("SettingsPanel", (640, 680), children, components=[comp("Settings", **fields)])


def page_slider(page, name, y, low, high, handler, type_name, value):
    """A page's slider of whole steps, its value to the right."""
    p = page + "/Panel/" + name
    fields = dict(minValue=low, maxValue=high, wholeSteps=True, value=value, onChange=[call(page, type_name, handler)],
                  fillRect=p + "/FillArea/Fill#UiRect", handleRect=p + "/HandleArea/Handle#UiRect")
    return [
        slider_track(name, y, 200, fields),
        label(name.replace("Slider", "Text"), at(258, y, 90, 40), "", 22, GOLD, MIDDLE_LEFT, bold=True),
    ]


def page_frame(name, title, children, component):
    """A settings page: its title, its rows, and a Close (or Escape) that brings the settings back."""
    path = C + name
    kids = [label("Title", at(0, 262, 560, 44), title, 34, GOLD, bold=True)] + children
    kids.append(button("CloseButton", at(0, -240, 180, 64), "Close", [hide(path), show(SETTINGS)], GREY, cancel=True))
    return dialog(name, (640, 600), kids, components=[component])


def volume_panel(click=CLICK):
    """Master, music and effects volume, 0 to 100 %."""
    p = VOLUME + "/Panel/"
    rows = [("Master", "Master volume"), ("Music", "Music volume"), ("Effects", "Effects volume")]
    children = []
    for i, (name, caption) in enumerate(rows):
        y = 160 - 90 * i
        children.append(label(name + "Caption", at(-170, y, 240, 40), caption, 24, WHITE, MIDDLE_LEFT))
        children += page_slider(VOLUME, name + "Slider", y, 0, 100, "OnValueChange" + name, "VolumeSettings", 100)
    fields = {}
    for name, _ in rows:
        fields[name.lower() + "Slider"] = p + name + "Slider#Slider"
        fields[name.lower() + "Text"] = p + name + "Text#Text"
    fields["buttonAudioSource"] = click
    return page_frame("VolumeSettingsPanel", "Volume", children, comp("VolumeSettings", **fields))


def display_panel(click=CLICK):
    """Windowed or fullscreen, vsync, the frame cap, the field of view and pausing on focus loss: a
    button per setting that steps it on and shows its value (the field of view is a slider)."""
    p = DISPLAY + "/Panel/"
    rows = [("WindowMode", "Window", "ToggleFullscreen"), ("Vsync", "Vsync", "ToggleVsync"),
            ("FrameCap", "Frame cap", "NextFrameCap"), ("FieldOfView", "Field of view", None),
            ("PauseOnFocusLoss", "Pause on focus loss", "TogglePauseOnFocusLoss")]
    children = []
    for i, (name, caption, handler) in enumerate(rows):
        y = 190 - 80 * i
        children.append(label(name + "Caption", at(-150, y, 270, 44), caption, 24, WHITE, MIDDLE_LEFT))
        if handler is None:
            children += page_slider(DISPLAY, name + "Slider", y, 60, 100, "OnValueChangeFieldOfView",
                                    "DisplaySettingsPanel", 60)
            continue
        value = button(name + "Button", at(120, y, 220, 56), "", [call(DISPLAY, "DisplaySettingsPanel", handler)], BLUE,
                       children=[label("Value", stretch(8, 4, 8, 4), "", 22, WHITE, bold=True)])
        if i == 0:
            value["components"][2]["fields"]["primary"] = True  # the focus starts here, for keys and pads
        children.append(value)
    fields = dict(windowModeText=p + "WindowModeButton/Value#Text", vsyncText=p + "VsyncButton/Value#Text",
                  frameCapText=p + "FrameCapButton/Value#Text", fieldOfViewSlider=p + "FieldOfViewSlider#Slider",
                  fieldOfViewText=p + "FieldOfViewText#Text", pauseOnFocusLossText=p + "PauseOnFocusLossButton/Value#Text",
                  buttonAudioSource=click)
    return page_frame("DisplaySettingsPanel", "Display", children, comp("DisplaySettingsPanel", **fields))


ACCESS = C + "AccessibilitySettingsPanel"


def accessibility_panel(click=CLICK):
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
                  buttonAudioSource=click)
    return dialog("AccessibilitySettingsPanel", (640, 600), children, components=[comp("AccessibilitySettings", **fields)])
