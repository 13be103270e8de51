"""The menu scene's building blocks: bindings, layout helpers (1280x720 reference; content kept
within 760 x 680 units around the centre), colours, the paths of the screens, and the dialog frame."""

from scene_objects import comp, obj


def call(target, type_name, handler, arg=None):
    """A widget event bound to `handler` of the `type_name` component on the object `target`."""
    b = {"target": target, "type": type_name, "handler": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def show(path):
    return {"target": path, "type": "SceneObject", "handler": "SetShown", "arg": True}


def hide(path):
    return {"target": path, "type": "SceneObject", "handler": "SetShown", "arg": False}


# =============================================================================================
# Layout (1280x720 reference; content kept within 760 x 680 units around the centre)
# =============================================================================================

MIDDLE_CENTER = "Centre"
MIDDLE_LEFT = "Left"
MIDDLE_RIGHT = "Right"
UPPER_LEFT = "TopLeft"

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
    return comp("UiRect", anchorFrom=[0, 0], anchorTo=[1, 1], origin=[0.5, 0.5],
                offset=[(left - right) / 2.0, (bottom - top) / 2.0],
                sizeOverAnchors=[-(left + right), -(bottom + top)])


def at(x, y, w, h):
    """A fixed-size element centred at (x, y) from its parent's centre."""
    return comp("UiRect", anchorFrom=[0.5, 0.5], anchorTo=[0.5, 0.5], origin=[0.5, 0.5],
                offset=[x, y], sizeOverAnchors=[w, h])


def from_top(x, y, w, h):
    """As at(), but held at the same distance from the top edge as (x, y) is at 720 units tall."""
    return comp("UiRect", anchorFrom=[0.5, 1], anchorTo=[0.5, 1], origin=[0.5, 0.5],
                offset=[x, y - 360], sizeOverAnchors=[w, h])


def from_bottom(x, y, w, h):
    """As at(), but held at the same distance from the bottom edge as (x, y) is at 720 units tall."""
    return comp("UiRect", anchorFrom=[0.5, 0], anchorTo=[0.5, 0], origin=[0.5, 0.5],
                offset=[x, y + 360], sizeOverAnchors=[w, h])


def top_strip(height):
    return comp("UiRect", anchorFrom=[0, 1], anchorTo=[1, 1], origin=[0.5, 1], offset=[0, 0],
                sizeOverAnchors=[0, height])


def image(color, sprite=None, raycast=True, **more):
    fields = {"color": list(color)}
    if sprite:
        fields["sprite"] = sprite
    if not raycast:
        fields["catchesPointer"] = False
    fields.update(more)
    return comp("Image", **fields)


def text(value, size=24, color=WHITE, alignment=MIDDLE_CENTER, bold=False):
    fields = {"text": value, "fontSize": size, "alignment": alignment, "catchesPointer": False, "color": color}
    if bold:
        fields["font"] = "DejaVuSans-Bold"
    return comp("Text", **fields)


def label(name, rect, value, size=24, color=WHITE, alignment=MIDDLE_CENTER, bold=False, active=True):
    return obj(name, [rect, text(value, size, color, alignment, bold)], active=active)


def button(name, rect, caption, on_click, color=BLUE, size=24, cancel=False, active=True, children=None):
    fields = {"onPress": on_click}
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
# Dialogs
# =============================================================================================

def dialog(name, size, children, active=False, components=None):
    return obj(name, [stretch(), backdrop()] + (components or []), [
        obj("Panel", [at(0, 0, size[0], size[1]), image(DARK_PANEL, "rounded")], children),
    ], active=active)
