"""The settings' aim page: zoomed look, inverted axes, hold-to-zoom and the key and pad bindings."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    AIM, BLUE, CLICK, GOLD, GREEN, GREY, MIDDLE_LEFT, OPAQUE_PANEL, ORANGE, PALE, PURPLE, WHITE, at, backdrop,
    button, call, dialog, hide, image, label, plate, stretch, text)


# The aim page of the settings: drawn over the settings panel, its Close goes back to it.
# The action rows follow the input layer's order of actions (fire, zoom, jump, run, pause,
# forward, back, left, right): five in the left column, four in the right.
AIM_ACTIONS = ["Fire", "Zoom", "Jump", "Run", "Pause", "Forward", "Back", "Left", "Right"]


def on_aim(handler, arg=None):
    return call(AIM, "AimSettingsPanel", handler, arg)


def aim_switch(name, x, y, w, handler, caption, check=True):
    """A toggle whose own label the page sets ("ON"/"OFF", "Hold"/"Toggle"); green while on."""
    p = AIM + "/Panel/" + name
    fields = dict(on=False, onChange=[on_aim(handler)])
    kids = []
    if check:
        fields["graphic"] = p + "/On#Image"
        kids.append(obj("On", [stretch(3, 3, 3, 3), image(GREEN, "rounded", raycast=False)]))
    kids.append(label("Label", stretch(), caption, 20, WHITE, bold=True))
    color = (0.45, 0.20, 0.18, 1) if check else BLUE
    return obj(name, [at(x, y, w, 44), image(color, "rounded"), comp("Toggle", **fields)], kids)


def aim_slider(name, x, y, w, low, high, value, handler):
    p = AIM + "/Panel/" + name
    fields = dict(minValue=low, maxValue=high, wholeSteps=False, value=value, onChange=[on_aim(handler)],
                  fillRect=p + "/FillArea/Fill#UiRect", handleRect=p + "/HandleArea/Handle#UiRect")
    return obj(name, [at(x, y, w, 18), image((0.2, 0.22, 0.26, 1), "rounded"), comp("Slider", **fields)], [
        obj("FillArea", [stretch()], [
            obj("Fill", [comp("UiRect", anchorFrom=[0, 0], anchorTo=[0.5, 1], sizeOverAnchors=[0, 0]),
                         image(GOLD, "rounded", raycast=False)])]),
        obj("HandleArea", [stretch()], [
            obj("Handle", [comp("UiRect", anchorFrom=[0.5, 0.5], anchorTo=[0.5, 0.5], sizeOverAnchors=[28, 28]),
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
            # Written for the device in hand: "Esc cancels.", or the pad's own mark for B.
            obj("Hint", [at(0, -5, 580, 34), text("", 20, PALE), comp("ButtonPrompt", prompt="{Back} cancels.")]),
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
