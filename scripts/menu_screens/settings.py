"""The settings panel (sound, music, quality, resolution, look speed, kill cam, ballistics) and its
accessibility page."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    AIM, BLUE, C, CLICK, GOLD, GREEN, GREY, MIDDLE_LEFT, MUSIC, PURPLE, SETTINGS, WHITE, at, button, call, dialog,
    hide, image, label, show, stretch)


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


def slider(name, y, caption, low, high, whole, value, bindings, value_label=None):
    p = SETTINGS + "/Panel/" + name
    fields = dict(minValue=low, maxValue=high, wholeSteps=whole, value=value, onChange=bindings,
                  fillRect=p + "/FillArea/Fill#UiRect", handleRect=p + "/HandleArea/Handle#UiRect")
    parts = [label(name + "Caption", at(-170, y, 220, 40), caption, 24, WHITE, MIDDLE_LEFT),
             obj(name, [at(60, y, 220, 18), image((0.2, 0.22, 0.26, 1), "rounded"), comp("Slider", **fields)], [
                 obj("FillArea", [stretch()], [
                     obj("Fill", [comp("UiRect", anchorFrom=[0, 0], anchorTo=[0.5, 1], sizeOverAnchors=[0, 0]),
                                  image(GOLD, "rounded", raycast=False)])]),
                 obj("HandleArea", [stretch()], [
                     obj("Handle", [comp("UiRect", anchorFrom=[0.5, 0.5], anchorTo=[0.5, 0.5], sizeOverAnchors=[30, 30]),
                                    image(WHITE, "circle", raycast=False)])]),
             ])]
    if value_label:
        parts.append(label(value_label, at(235, y, 110, 40), "", 22, GOLD, MIDDLE_LEFT, bold=True))
    return parts


def kill_cam_switch():
    """The "Kill cam" row: the switch bound to the kill cam setting instead of the panel's Settings."""
    rows, p = switch("KillCamToggle", -100, "Kill cam", "KillCamOn", "KillCamOff", "OnValueChangeKillCam",
                     "KillCamSwitch")
    toggle = rows[1]
    toggle["components"].append(comp("KillCamSwitch", toggle=p + "#Toggle", killCamOn=p + "/KillCamOn",
                                     killCamOff=p + "/KillCamOff", source=CLICK))
    return rows


def ballistics_row():
    """The "Ballistics" row: a button that shows the setting and steps it (Arcade, Marksman)."""
    p = SETTINGS + "/Panel/BallisticsButton"
    value = button("BallisticsButton", at(110, -160, 170, 48), "", [call(p, "BallisticsSwitch", "NextBallistics")], BLUE,
                   children=[label("Value", stretch(6, 4, 6, 4), "", 20, WHITE, bold=True)])
    value["components"].append(comp("BallisticsSwitch", valueText=p + "/Value#Text", source=CLICK))
    return [label("BallisticsCaption", at(-170, -160, 220, 40), "Ballistics", 24, WHITE, MIDDLE_LEFT), value]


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
    children += ballistics_row()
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
