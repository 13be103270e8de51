#!/usr/bin/env python3
"""Writes the two story scenes, assets/scenes/StoryOne_Levels.json and StoryTwo_Levels.json,
from the per-level table assets/data/LevelSettings.json (each level's settings, people and
specials), the environments of assets/data/Environments.json and the guns of assets/data/Guns.json.

Each scene holds: the ten environments (built from primitives by scripts/story_environments.py),
one level root per level ("Level 1" ...) with its LevelManager and spawn marker, the level loader,
the level controller with its sound sources, and the canvas with every screen of a level run,
laid out for 1280x720. Run it again after editing the table; the output is deterministic.

    python3 scripts/make_story_scenes.py [--assets DIR] [--out DIR] [--schema FILE | --crosswind BIN]

--out writes the scenes into another folder (the default is the assets' scenes folder), so a test
can regenerate them and compare with the committed files. Every type and field written is checked
against the game's schema first (scripts/schema.py); nothing is written when one is unknown.
"""

import argparse
import json
import math
import pathlib

import content
import schema
from scene_objects import comp, obj

import story_environments
import story_people
from menu_screens import settings as menu_settings

# The environments of data/Environments.json, in the game's enumeration order (set by main).
TABLE = None
ENVIRONMENTS = []

STORIES = [("StoryOne", "StoryOne_Levels"), ("StoryTwo", "StoryTwo_Levels")]

CONTROLLER = "LevelController"
GSM = "@" + CONTROLLER + "#GameStateManager"


# =============================================================================================
# Scene objects
# =============================================================================================

def call(handler, target=GSM, type_name="GameStateManager", arg=None):
    """One binding of a widget event to a handler of a component ("@Path#Type" target)."""
    path = target.split("#")[0]
    b = {"target": path, "type": type_name, "handler": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def hide(path):
    return {"target": path, "type": "SceneObject", "handler": "SetShown", "arg": False}


def show(path):
    return {"target": path, "type": "SceneObject", "handler": "SetShown", "arg": True}


# =============================================================================================
# Environments
# =============================================================================================

# The widest slab a collider may be: a far shot grazing a box kilometres wide can slip past it
# (the ray test loses its footing over such a face), one of a couple of hundred metres it meets.
SLAB_TILE = 200.0


def colliders(mesh, scale):
    """The colliders that fill a primitive of that mesh: a shot stops at its surface and the rig
    walks round it. A plane is a metre-deep slab under its face, in tiles no wider than
    SLAB_TILE; a squashed sphere (a dish, a cockpit) is a box a little inside its bounds. Scenery
    holds still: queries need not follow it."""
    if mesh == "Cube":
        return [comp("BoxCollider", holdsStill=True)]
    if mesh == "Cylinder":
        return [comp("CylinderCollider", holdsStill=True)]
    if mesh == "Capsule":
        return [comp("CapsuleCollider", holdsStill=True)]
    if mesh == "Plane":
        nx, nz = (max(1, int(math.ceil(scale[i] / SLAB_TILE - 1e-9))) for i in (0, 2))
        depth = 1.0 / scale[1]
        return [comp("BoxCollider", size=[round(1.0 / nx, 6), depth, round(1.0 / nz, 6)],
                     center=[round((i + 0.5) / nx - 0.5, 6), -depth / 2.0, round((j + 0.5) / nz - 0.5, 6)], holdsStill=True)
                for i in range(nx) for j in range(nz)]
    if mesh == "Sphere":
        if max(scale) <= 1.02 * min(scale):
            return [comp("SphereCollider", holdsStill=True)]
        return [comp("BoxCollider", size=[0.85, 0.85, 0.85], holdsStill=True)]
    raise SystemExit("scripts/story_environments.py: no collider for a %s" % mesh)


def prop(name, mesh, position, scale, color, rotation=None, texture=None, solid=True, shadows=True):
    t = {"position": position, "scale": scale}
    if rotation:
        t["rotation"] = rotation
    fields = {"mesh": mesh, "color": color}
    if texture:
        fields["texture"] = texture
    if not shadows:
        fields["castShadows"] = False
    components = [comp("MeshRenderer", **fields)]
    if solid:
        components += colliders(mesh, scale)
    return obj(name, components, transform=t)


def ground(color, texture, extent):
    # One plane under every vantage point and target area that runs on out to the horizon.
    x0, z0, x1, z1 = extent
    return prop("Ground", "Plane", [(x0 + x1) / 2.0, 0, (z0 + z1) / 2.0], [x1 - x0, 1, z1 - z0], color, texture=texture)


def sky(look):
    """The place's fog and sky colours, shown while the place is (the first one shown counts)."""
    fields = {"skyTopColor": look.top, "skyHorizonColor": look.horizon or look.fog_color,
              "skyGroundColor": look.horizon or look.fog_color}
    if look.fog_density > 0:
        fields.update(fog=True, fogColor=look.fog_color, fogDensity=look.fog_density)
    return comp("RenderSettings", **fields)


# The invisible rails round the top of a vantage stand: the rig walks to its edge and no further,
# while shots, sight lines and the view pass them ("Ignore CastRay", the layer rays leave out).
STAND_RAIL_LAYER = 2
STAND_RAIL_HEIGHT = 2.0


def stand_rails(name, top, half):
    x, y, z = top
    rails = [([half, 0, 0], [0.2, STAND_RAIL_HEIGHT, 2 * half + 0.4]), ([-half, 0, 0], [0.2, STAND_RAIL_HEIGHT, 2 * half + 0.4]),
             ([0, 0, half], [2 * half + 0.4, STAND_RAIL_HEIGHT, 0.2]), ([0, 0, -half], [2 * half + 0.4, STAND_RAIL_HEIGHT, 0.2])]
    o = obj(name, [comp("BoxCollider", size=size, center=[c[0] + 0.0, STAND_RAIL_HEIGHT / 2.0, c[2] + 0.0], holdsStill=True)
                   for c, size in rails], transform={"position": [x, y, z]})
    o["layer"] = STAND_RAIL_LAYER
    return o


# Each environment: its ground, its landmarks and its sky (scripts/story_environments.py).
SCENERY = {}


def load_environments(assets, checks):
    global TABLE, ENVIRONMENTS, SCENERY
    TABLE = content.Environments(assets, checks)
    ENVIRONMENTS = TABLE.names
    SCENERY = {name: story_environments.build(name) for name in ENVIRONMENTS}


STAND_SIDE = 4.0


def environment(name, vantage_points):
    place = SCENERY[name]
    stand_color, stand_texture = place.stand
    children = [ground(place.ground_color, place.ground_texture, place.ground)]
    children += [prop(s.name, s.mesh, s.position, s.scale, s.color, s.rotation, s.texture, s.solid, s.shadows)
                 for s in place.shapes]
    # A stand under each spawn point of the levels set here, so the rig has something under it
    # (each level rails its own in: stands of two levels may touch).
    for i, (x, y, z) in enumerate(vantage_points):
        children.append(prop("Vantage%d" % (i + 1), "Cube", [x, y / 2.0, z], [STAND_SIDE, y, STAND_SIDE], stand_color,
                             texture=stand_texture))
    return obj(name, [sky(place.sky)], children=children)


# =============================================================================================
# Levels
# =============================================================================================

CHEST_HEIGHT = 1.3  # where a distance to a person is measured to


def level_root(story, level):
    n = level["level"]
    name = "Level %d" % n
    env = level["levelEnvironment"]
    manager = comp("LevelManager",
                   useTime=level["useTime"], seconds=level["seconds"], minutes=level["minutes"],
                   useMinimap=level["useMinimap"],
                   levelEnvironment=TABLE.name_of(env, "data/LevelSettings.json: %s level %d" % (story, n)),
                   environments=["@Environments/" + e for e in ENVIRONMENTS],
                   playerInsPos="@%s/SpawnPoint" % name,
                   windSpeed=level["windSpeed"], distance=0.0)  # announced ones: announce_distance
    spawn = obj("SpawnPoint", active=False,
                transform={"position": level["spawn"], "rotation": [0, level["spawnYaw"], 0]})
    return obj(name, [manager], [spawn, stand_rails("StandRails", level["spawn"], STAND_SIDE / 2.0)], active=False)


# =============================================================================================
# Canvas layout helpers (1280x720 reference)
# =============================================================================================

def stretch(left=0, bottom=0, right=0, top=0):
    """Fills the parent less the given margins."""
    return comp("UiRect", anchorFrom=[0, 0], anchorTo=[1, 1], origin=[0.5, 0.5],
                offset=[(left - right) / 2.0, (bottom - top) / 2.0],
                sizeOverAnchors=[-(left + right), -(bottom + top)])


def pin(anchor, position, size, origin=None):
    """A fixed-size element pinned at `anchor` of its parent (origin at the same point by default)."""
    return comp("UiRect", anchorFrom=anchor, anchorTo=anchor, origin=origin or anchor,
                offset=position, sizeOverAnchors=size)


def top_band(from_top, height, side=260):
    """A band across the top of its parent, `from_top` below its edge, `side` in from either side."""
    return comp("UiRect", anchorFrom=[0, 1], anchorTo=[1, 1], origin=[0.5, 1], offset=[0, -from_top],
                sizeOverAnchors=[-2 * side, height])


def image(color, sprite=None):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    return comp("Image", **fields)


MIDDLE_CENTER = "Centre"
MIDDLE_LEFT = "Left"
UPPER_LEFT = "TopLeft"


def text(value, size=24, color=None, alignment=MIDDLE_CENTER, bold=False):
    fields = {"text": value, "fontSize": size, "alignment": alignment, "catchesPointer": False}
    if color:
        fields["color"] = color
    if bold:
        fields["font"] = "DejaVuSans-Bold"
    return comp("Text", **fields)


def label(value, size=26):
    # Light on the buttons' saturated colours: the default dark grey reads poorly there.
    return obj("Label", [stretch(), text(value, size, WHITE, bold=True)])


def button(name, rect, caption, on_click, color=(0.16, 0.45, 0.80, 1), active=True, cancel=False):
    fields = {"onPress": on_click}
    if cancel:
        fields["cancel"] = True  # Escape presses it
    return obj(name, [rect, image(list(color)), comp("Button", **fields)], [label(caption)], active=active)


def control(name, rect, caption, input_button, color, size=26):
    caption_obj = label(caption, size)
    caption_obj["components"][0] = stretch(14, 14, 14, 14)  # inside the round control at any text size
    return obj(name, [rect, image(list(color), "circle"), comp("OnScreenButton", button=input_button)], [caption_obj])


def backdrop(alpha=0.75):
    return image([0, 0, 0, alpha])


def panel(size, children, color=(0.10, 0.12, 0.16, 0.95)):
    return obj("Panel", [pin([0.5, 0.5], [0, 0], size), image(list(color))], children)


def toggle(name, position, on_name, off_name, handler, caption):
    # Bound without "dynamic": the handlers read the toggle's state themselves.
    pictures = [
        obj(on_name, [stretch(6, 6, 6, 6), image([0.20, 0.70, 0.30, 1], "circle")],
            [obj("Caption", [stretch(6, 6, 6, 6), text(caption, 18, WHITE, bold=True)])]),
        obj(off_name, [stretch(6, 6, 6, 6), image([0.75, 0.20, 0.20, 1], "circle")],
            [obj("Caption", [stretch(4, 4, 4, 4), text(caption + "\noff", 14, WHITE, bold=True)])], active=False),
    ]
    return obj(name, [pin([1, 1], position, [90, 90]), image([0, 0, 0, 0.35], "circle"),
                      comp("Toggle", on=True, onChange=[call(handler)])], pictures)


WHITE = [1, 1, 1, 1]
HUD_TOP = 84  # top margin of the top-right controls and the minimap: under a banner and the timer
GOLD = [1.0, 0.84, 0.25, 1]
RED = [1.0, 0.35, 0.30, 1]


# =============================================================================================
# Screens
# =============================================================================================

def gameplay_screen():
    # Its group lets the kill cam fade the whole play screen out while it plays.
    play = "@Canvas/GameplayScreen/"
    touch = comp("TouchControls", controls=[play + n for n in ("FireButton", "ZoomButton", "SoundToggle", "MusicToggle")],
                 hideAfter=3.0)
    return obj("GameplayScreen", [stretch(), comp("UiGroup"), comp("PlayerUIManager", scope=play + "SniperScope"), touch], [
        obj("SniperScope", [pin([0.5, 0.5], [0, 0], [640, 640]), image([0, 0, 0, 0.9], "ring")], active=False),
        # Top left, clear of the banner's strip even in a narrow window; the minimap sits below it.
        obj("TimeBar", [pin([0, 1], [20, -20], [220, 60]), image([0, 0, 0, 0.55], "rounded")],
            [obj("TimeText", [stretch(), text("00:00", 36, WHITE, bold=True)])]),
        # Below the advert banner's strip (320x50 at the top right), so a banner covers none of them.
        button("PauseButton", pin([1, 1], [-20, -HUD_TOP], [90, 90]), "II", [call("PauseGame")]),
        toggle("SoundToggle", [-130, -HUD_TOP], "SoundOn", "SoundOff", "OnValueChangeSound", "SFX"),
        toggle("MusicToggle", [-240, -HUD_TOP], "MusicOn", "MusicOff", "OnValueChangeMusic", "Music"),
        obj("InfoPanel", [pin([0.5, 0], [0, 20], [440, 54]), image([0, 0, 0, 0.55], "rounded")],
            [obj("InfoGameText", [stretch(), text("", 26, WHITE, bold=True)])]),
        # The lines of information run between the minimap (left) and the top-right controls, below
        # both: in any window they cover neither.
        # The long wind or distance line fades after a while: it crosses the top of the lens.
        obj("LevelInfoText", [top_band(190, 110), text("", 24, WHITE),
                              comp("UiGroup", catchesPointer=False, interactable=False),
                              comp("FadeAfterShown", holdSeconds=6.0, fadeSeconds=1.5)], active=False),
        obj("InfoText", [top_band(305, 50), text("", 22, GOLD)], active=False),
        obj("KillingInfoText", [pin([0.5, 0.5], [0, 140], [800, 60]), text("", 30, RED, bold=True)], active=False),
        obj("MiniMap", [pin([0, 1], [20, -HUD_TOP], [220, 220]), image([0.10, 0.20, 0.15, 0.8], "circle")], active=False),
        # Touch controls: held down they stand for the fire and zoom buttons.
        control("FireButton", pin([1, 0], [-40, 40], [150, 150]), "FIRE", "Fire1", (0.78, 0.16, 0.12, 0.85)),
        control("ZoomButton", pin([1, 0], [-215, 60], [110, 110]), "ZOOM", "Zoom", (0.16, 0.45, 0.80, 0.85), size=22),
        # The controls in the marks of what the player holds: the mouse and keys, or the pad in use.
        obj("ControlsPrompt", [pin([0, 0], [20, 20], [420, 34], origin=[0, 0]), text("", 18, [1, 1, 1, 0.8], MIDDLE_LEFT),
                               comp("ButtonPrompt", prompt="{Fire1} fire    {Zoom} zoom    {Pause} pause")]),
    ], active=False)


def objective_screen():
    return obj("ObjectiveScreen", [stretch(), backdrop(0.6)], [
        # 700 wide: a portrait window still shows all of it.
        panel([700, 560], [
            obj("Title", [pin([0.5, 1], [0, -20], [660, 60]), text("MISSION BRIEFING", 36, GOLD, bold=True)]),
            obj("Objective", [pin([0.5, 1], [0, -90], [660, 260]), text("", 26, WHITE, UPPER_LEFT)]),
            obj("Hint", [pin([0.5, 0], [0, 125], [660, 80]), text("", 22, [0.75, 0.85, 1.0, 1], UPPER_LEFT)]),
            button("OkButton", pin([0.5, 0], [0, 30], [240, 80]), "OK", [call("OkButton")]),
            button("SkipLevelButton", pin([1, 0], [-20, 30], [190, 64]), "Skip Level",
                   [show("@Canvas/SkipLevel")], color=(0.85, 0.55, 0.10, 1)),
        ]),
    ], active=False)


# The pause screen's rows, top to bottom, PAUSE_ROW_STEP apart: each entry makes its row at the
# distance from the panel's top it is given, and the panel grows with them, so a new row is one
# more entry. Retry and Main Menu sit along the bottom.
PAUSE_ROW_TOP = 120
PAUSE_ROW_STEP = 76
SETTINGS_PANEL = "@Canvas/SettingsPanel"


def pause_button(name, caption, bindings, color=(0.16, 0.45, 0.80, 1)):
    return lambda top: button(name, pin([0.5, 1], [0, -top], [320, 64]), caption, bindings, color=color)


def pause_rows():
    return [
        pause_button("ResumeButton", "Resume", [call("ResumeGame")]),
        pause_button("WatchAdButton", "Watch Ad", [call("DisplayAds")], (0.55, 0.35, 0.80, 1)),
        pause_button("SkipLevelButton", "Skip Level", [show("@Canvas/SkipLevel")], (0.85, 0.55, 0.10, 1)),
        # The settings open over the pause screen and close back to it.
        pause_button("SettingsButton", "Settings",
                     [show(SETTINGS_PANEL), call("Initialization", SETTINGS_PANEL, "Settings")], (0.32, 0.35, 0.40, 1)),
        sensitivity_row,
        ballistics_row,
    ]


def pause_screen():
    rows = pause_rows()
    children = [obj("Title", [pin([0.5, 1], [0, -25], [520, 70]), text("PAUSED", 44, WHITE, bold=True)])]
    for i, row in enumerate(rows):
        made = row(PAUSE_ROW_TOP + PAUSE_ROW_STEP * i)
        children += made if isinstance(made, list) else [made]
    height = PAUSE_ROW_TOP + PAUSE_ROW_STEP * len(rows) + 100
    children += [
        button("RetryButton", pin([0.5, 0], [-120, 26], [220, 70]), "Retry", [call("RetryButton")]),
        button("MainMenuButton", pin([0.5, 0], [120, 26], [220, 70]), "Main Menu", [call("MainMenuButton")]),
    ]
    return obj("PauseScreen", [stretch(), backdrop(0.7)], [panel([640, height], children)], active=False)


def ballistics_row(top):
    """The "Ballistics" setting: a button that shows it and steps it (Arcade, Marksman)."""
    p = "@Canvas/PauseScreen/Panel/BallisticsButton"
    switch = comp("BallisticsSwitch", valueText=p + "/Value#Text", source="@%s/ButtonAudio#AudioSource" % CONTROLLER)
    value = button("BallisticsButton", pin([0.5, 1], [75, -top - 6], [190, 52]), "",
                   [call("NextBallistics", p, "BallisticsSwitch")], color=(0.20, 0.45, 0.75, 1))
    value["children"] = [obj("Value", [stretch(4, 4, 4, 4), text("", 22, WHITE, bold=True)])]
    value["components"].append(switch)
    return [obj("BallisticsCaption", [pin([0.5, 1], [-195, -top - 12], [180, 40]), text("Ballistics", 24, WHITE)]), value]


SENSITIVITY_SLIDER = "@Canvas/PauseScreen/Panel/SensitivitySlider"


def sensitivity_row(top):
    """The look speed, changed during a level: the slider stores it and hands it to the rig, and
    its value shows beside it."""
    p = SENSITIVITY_SLIDER
    slider = comp("Slider", minValue=0.1, maxValue=2.0, wholeSteps=False, value=0.4,
                  onChange=[call("Test", p, "SenstivitySettings")],
                  fillRect=p + "/FillArea/Fill#UiRect", handleRect=p + "/HandleArea/Handle#UiRect")
    look = comp("SenstivitySettings", slider=p + "#Slider",
                source="@%s/ButtonAudio#AudioSource" % CONTROLLER,
                valueText="@Canvas/PauseScreen/Panel/SensitivityText#Text")
    fill = obj("Fill", [comp("UiRect", anchorFrom=[0, 0], anchorTo=[0.5, 1], sizeOverAnchors=[0, 0]),
                        image(GOLD, "rounded")])
    handle = obj("Handle", [comp("UiRect", anchorFrom=[0.5, 0.5], anchorTo=[0.5, 0.5], sizeOverAnchors=[30, 30]),
                            image(WHITE, "circle")])
    for part in (fill, handle):
        part["components"][1]["fields"]["catchesPointer"] = False
    return [
        obj("SensitivityCaption", [pin([0.5, 1], [-195, -top - 12], [180, 40]), text("Look speed", 24, WHITE)]),
        obj("SensitivitySlider", [pin([0.5, 1], [40, -top - 23], [260, 18]), image([0.2, 0.22, 0.26, 1], "rounded"),
                                  slider, look],
            [obj("FillArea", [stretch()], [fill]), obj("HandleArea", [stretch()], [handle])]),
        obj("SensitivityText", [pin([0.5, 1], [235, -top - 12], [90, 40]), text("", 22, GOLD, MIDDLE_LEFT, bold=True)]),
    ]


def settings_screens():
    """The settings over the pause screen: the menu's panel and its volume, display and
    accessibility pages (the aim page is the menu's only), with this scene's click and music. Its
    Close brings the pause screen back with the level's own switches and look speed brought up to
    date."""
    click = "@%s/ButtonAudio#AudioSource" % CONTROLLER
    music = "@%s/Music#AudioSource" % CONTROLLER
    return [
        menu_settings.settings_panel(click, music, ("volume", "display", "access"), [call("InitializeSettings")]),
        menu_settings.volume_panel(click),
        menu_settings.display_panel(click),
        menu_settings.accessibility_panel(click),
    ]


# The reward buttons open their offer; the offer's Watch button asks the ad manager for the video.
def completed_screen():
    return obj("LevelCompletedScreen", [stretch(), backdrop(0.75),
                                        run_debrief("LevelCompletedScreen", reason=False, score=True)], [
        panel([700, 640], [
            obj("Title", [pin([0.5, 1], [0, -30], [660, 70]), text("LEVEL COMPLETED", 44, GOLD, bold=True)]),
            obj("CurrentEarnedCash", [pin([0.5, 1], [0, -110], [660, 60]), text("Cash earned : 0", 30, WHITE)]),
            # Counts up to what the run pays, one step a frame.
            obj("CoinCount", [pin([0.5, 1], [0, -172], [660, 48]), text("0", 36, GOLD, bold=True),
                              comp("CoinCounter", iterationText="@Canvas/LevelCompletedScreen/Panel/CoinCount#Text")]),
            run_figures(-232),
            # The run's score and stars, and the rule they are counted by.
            obj("RunScore", [pin([0.5, 1], [0, -300], [660, 48]), text("", 32, WHITE, bold=True)]),
            obj("ScoreRule", [pin([0.5, 1], [0, -352], [680, 56]), text("", 16, PALE)]),
            button("DoubleRewardBtn", pin([0.5, 0], [0, 134], [360, 72]), "Double Reward",
                   [show("@Canvas/DoubleReward")], color=(0.85, 0.55, 0.10, 1)),
            button("NextButton", pin([0.5, 0], [230, 40], [200, 80]), "Next", [call("NextButton")]),
            button("RetryButton", pin([0.5, 0], [0, 40], [200, 80]), "Retry", [call("RetryButton")]),
            button("MainMenuButton", pin([0.5, 0], [-230, 40], [200, 80]), "Menu", [call("MainMenuButton")]),
        ]),
    ], active=False)


def fail_screen():
    return obj("LevelFailScreen", [stretch(), backdrop(0.75), run_debrief("LevelFailScreen")], [
        panel([700, 600], [
            obj("Title", [pin([0.5, 1], [0, -30], [660, 70]), text("LEVEL FAILED", 44, RED, bold=True)]),
            obj("TimesUpText", [pin([0.5, 1], [0, -110], [660, 56]), text("Time Over.", 32, WHITE)], active=False),
            # Why the run failed, under the time-out line.
            obj("FailureReason", [pin([0.5, 1], [0, -170], [640, 84]), text("", 24, PALE)]),
            run_figures(-260),
            button("SkipLevelButton", pin([0.5, 0], [0, 140], [360, 80]), "Skip Level",
                   [show("@Canvas/SkipLevel")], color=(0.85, 0.55, 0.10, 1)),
            button("RetryButton", pin([0.5, 0], [230, 40], [200, 80]), "Retry", [call("RetryButton")]),
            button("LevelsButton", pin([0.5, 0], [0, 40], [200, 80]), "Levels", [call("LevelsButton")]),
            button("MainMenuButton", pin([0.5, 0], [-230, 40], [200, 80]), "Menu", [call("MainMenuButton")]),
        ]),
    ], active=False)


PALE = [0.85, 0.89, 0.95, 1]


def run_figures(top):
    """The run's shots, hits, headshots and accuracy on an end screen's panel: one line, two for
    figures in the thousands."""
    return obj("RunFigures", [pin([0.5, 1], [0, top], [660, 64]), text("", 24, GOLD)])


def run_debrief(screen, reason=True, score=False):
    """Fills the end screen's debrief lines from the run's record as the screen opens."""
    fields = {"figuresText": "@Canvas/%s/Panel/RunFigures#Text" % screen}
    if reason:
        fields["reasonText"] = "@Canvas/%s/Panel/FailureReason#Text" % screen
    if score:
        fields["scoreText"] = "@Canvas/%s/Panel/RunScore#Text" % screen
        fields["ruleText"] = "@Canvas/%s/Panel/ScoreRule#Text" % screen
    return comp("RunDebrief", **fields)


def run_record():
    """The record of the level run being played: its shots, hits and why it failed."""
    return obj("RunRecord", [comp("RunRecord")])


def scenery_impacts():
    """What a shot that strikes the scenery leaves: a puff of dust, a mark for a while, a thud."""
    return obj("SceneryImpacts", [comp("SceneryImpacts", puff="prefab:prefabs/SceneryHit.json", markLifetime=20.0,
                                       maxMarks=40, sounds=["clip:ricochet"])])


def rate_screen():
    rate = "@Canvas/GameRateScreen"
    return obj("GameRateScreen", [stretch(), backdrop(0.6), comp("RateUs", likeScreen=rate + "/Panel")], [
        panel([640, 360], [
            obj("Message", [pin([0.5, 1], [0, -40], [560, 120]), text("Enjoying the game? Rate it!", 32, WHITE)]),
            button("RateButton", pin([0.5, 0], [-150, 40], [240, 80]), "Rate",
                   [call("RateUsButton", rate, "RateUs")]),
            button("LaterButton", pin([0.5, 0], [150, 40], [240, 80]), "Later",
                   [call("SetRatePref", rate, "RateUs"), hide(rate)]),
        ]),
    ], active=False)


def offer(name, message, handler):
    return obj(name, [stretch(), backdrop(0.6)], [
        panel([640, 360], [
            obj("Message", [pin([0.5, 1], [0, -40], [560, 120]), text(message, 28, WHITE)]),
            button("WatchButton", pin([0.5, 0], [-150, 40], [240, 80]), "Watch Video", [call(handler)]),
            button("CloseButton", pin([0.5, 0], [150, 40], [240, 80]), "Close", [hide("@Canvas/" + name)],
                   cancel=True),
        ]),
    ], active=False)


def view_ad_menu():
    return obj("ViewAdMenu", [stretch(), backdrop(0.85)], [
        obj("CountdownText", [pin([0.5, 0.5], [0, 0], [900, 80]), text("", 36, WHITE, bold=True)]),
    ], active=False)


def loading_overlay():
    return obj("Loading", [stretch(), image([0, 0, 0, 1])], [
        obj("Caption", [pin([0.5, 0.5], [0, 0], [600, 80]), text("Loading...", 40, WHITE, bold=True)]),
    ], active=False)


def info_dialog():
    # The holder stays active (its component is reached at any time); its Menu is the dialog.
    return obj("InfoDialoge", [stretch(),
                               comp("InfoDialoge", infoText="@Canvas/InfoDialoge/Menu/Panel/Message#Text",
                                    infoDialogeMenu="@Canvas/InfoDialoge/Menu")], [
        obj("Menu", [stretch(), backdrop(0.6)], [
            panel([640, 320], [
                obj("Message", [pin([0.5, 1], [0, -30], [580, 150]), text("", 28, WHITE)]),
                button("CloseButton", pin([0.5, 0], [0, 30], [220, 80]), "OK",
                       [call("HideDialoges", "@Canvas/InfoDialoge#InfoDialoge", "InfoDialoge")], cancel=True),
            ]),
        ], active=False),
    ])


def canvas():
    return obj("Canvas", [comp("Canvas", designSize=[1280, 720], widthToHeightBalance=0.5)], [
        gameplay_screen(),
        objective_screen(),
        pause_screen(),
    ] + settings_screens() + [
        completed_screen(),
        fail_screen(),
        rate_screen(),
        offer("DoubleReward", "Watch a video to double the reward?", "DoubleRewardVideo"),
        offer("SkipLevel", "Watch a video to skip this level?", "SkipLevelWatchVideo"),
        view_ad_menu(),
        loading_overlay(),
        info_dialog(),
    ])


# =============================================================================================
# Rifle: the scope overlay of each gun, the wind markers, the rail-scope level
# =============================================================================================

LENS = 800          # the lens square, UI points (taller than the 720-point canvas)
SURROUND = 4000     # how far the black round the lens reaches past it on each side, UI points
GUNS = []           # the rows of data/Guns.json (set by main): one overlay per gun
SCOPE_PATH = "@Canvas/GameplayScreen/SniperScope"
HIP_MARK_PATH = "@Canvas/GameplayScreen/HipMark"
INK = [0.02, 0.02, 0.02, 1]
GLOW = [0.95, 0.15, 0.10, 1]


def mark(name, position, size, color=None, sprite=None):
    """One stroke of a reticle, centred `position` points from the lens centre."""
    return obj(name, [pin([0.5, 0.5], position, size, [0.5, 0.5]), image(color or INK, sprite)])


def cross(thickness=2, gap=0, reach=LENS / 2):
    """Horizontal and vertical hairlines through the centre, leaving `gap` points clear there."""
    if not gap:
        return [mark("LineH", [0, 0], [2 * reach, thickness]), mark("LineV", [0, 0], [thickness, 2 * reach])]
    arm = reach - gap
    mid = gap + arm / 2.0
    return [mark("Left", [-mid, 0], [arm, thickness]), mark("Right", [mid, 0], [arm, thickness]),
            mark("Top", [0, mid], [thickness, arm]), mark("Bottom", [0, -mid], [thickness, arm])]


def posts(width, inner, sides=("Left", "Right", "Top", "Bottom")):
    """Heavy posts from the lens edge in to `inner` points from the centre."""
    length = LENS / 2 - inner
    mid = inner + length / 2.0
    where = {"Left": ([-mid, 0], [length, width]), "Right": ([mid, 0], [length, width]),
             "Top": ([0, mid], [width, length]), "Bottom": ([0, -mid], [width, length])}
    return [mark("Post" + side, *where[side]) for side in sides]


def reticle_marks(reticle):
    """A gun's own reticle (its `reticle` in data/Guns.json), drawn from plain strokes, dots,
    rings and arrows."""
    if reticle == "fine":    # plain fine crosshair with a centre dot
        return cross(2) + [mark("Dot", [0, 0], [8, 8], sprite="circle")]
    if reticle == "duplex":  # heavy posts that thin out near the centre
        return posts(10, 110) + cross(2, reach=112)
    if reticle == "milDot":  # mil-dots along both hairlines
        dots = [mark("DotH%+d" % k, [40 * k, 0], [9, 9], sprite="circle") for k in range(-4, 5) if k]
        dots += [mark("DotV%+d" % k, [0, 40 * k], [9, 9], sprite="circle") for k in range(-4, 5) if k]
        return cross(2) + dots
    if reticle == "chevron":  # the tip marks the point of aim, a hairline and side posts for level
        return [mark("Chevron", [0, -22], [44, 44], sprite="arrow_up"), mark("LineH", [0, 0], [260, 2])] + \
            posts(10, 150, ("Left", "Right", "Bottom"))
    if reticle == "ringDot":  # circle and glowing dot inside a thin ring, posts from three sides
        return [mark("Ring", [0, 0], [130, 130], sprite="ring_thin"), mark("Dot", [0, 0], [10, 10], GLOW, "circle")] + \
            posts(12, 160, ("Left", "Right", "Bottom"))
    if reticle != "rangeFinder":
        raise SystemExit("data/Guns.json: no reticle named %s (fine, duplex, milDot, chevron, ringDot, rangeFinder)"
                         % json.dumps(reticle))
    # a hairline cross with stadia bars below the centre and a glowing centre
    stadia = [mark("Stadia%d" % k, [0, -45 * k], [20 + 22 * k, 3]) for k in range(1, 6)]
    ticks = [mark("Tick%+d" % k, [30 * k, 0], [2, 14 if k % 2 else 24]) for k in range(-8, 9) if k]
    return cross(2) + stadia + ticks + [mark("Dot", [0, 0], [6, 6], GLOW, "circle")]


def gun_overlay(gun):
    """The whole view through one gun's scope: the lens with its reticle, and black all round it.
    The surround reaches far past the lens on every side, so the lens stays framed in black at any
    window shape (a portrait window shows black above and below it, a wide one beside it)."""
    reach = SURROUND
    sides = [("SurroundLeft", [0, 0.5], [1, 0.5], [reach, LENS + 2 * reach]),
             ("SurroundRight", [1, 0.5], [0, 0.5], [reach, LENS + 2 * reach]),
             ("SurroundTop", [0.5, 1], [0.5, 0], [LENS, reach]),
             ("SurroundBottom", [0.5, 0], [0.5, 1], [LENS, reach])]
    surround = [obj(name, [pin(anchor, [0, 0], size, origin), image(INK)]) for name, anchor, origin, size in sides]
    lens = obj("Lens", [pin([0.5, 0.5], [0, 0], [LENS, LENS], [0.5, 0.5]), image(INK, "lens")],
               [obj("Reticle", [stretch()], reticle_marks(GUNS[gun]["reticle"]))] + surround)
    return obj("Gun%d" % gun, [stretch()], [lens], active=False)


def wind_marker(name, value, arrow):
    return obj(name, [pin([0.5, 0.5], [0, -230], [250, 52], [0.5, 0.5]), image([0, 0, 0, 0.6], "rounded")], [
        obj("Arrow", [pin([0, 0.5], [14, 0], [40, 34], [0, 0.5]), image(GOLD, arrow)]),
        obj("Caption", [comp("UiRect", anchorFrom=[0, 0], anchorTo=[1, 1], origin=[0.5, 0.5],
                             offset=[24, 0], sizeOverAnchors=[-60, 0]),
                        text("WIND %s km/h" % value, 22, GOLD, bold=True)]),
    ], active=False)


HOLD_RANGES = [50, 100, 150, 200, 300]  # metres: the holdover marks of the Marksman ballistics


def scope_craft():
    """What the scope shows under the Marksman ballistics (ScopeCraft places it each frame): a
    holdover mark per range below the centre, the range read-out and the wind's drift."""
    holds = []
    for i, r in enumerate(HOLD_RANGES):
        left = i % 2 == 1  # the labels alternate sides, so close marks stay readable
        caption = obj("Label", [pin([0 if left else 1, 0.5], [-4 if left else 4, 0], [40, 18], [1 if left else 0, 0.5]),
                                text(str(r), 13, INK, "Right" if left else MIDDLE_LEFT, bold=True)])
        holds.append(obj("Hold%d" % r, [pin([0.5, 0.5], [0, 0], [44 if r % 100 == 0 else 28, 2], [0.5, 0.5]), image(INK)],
                         [caption]))
    reading = obj("Range", [pin([0.5, 0.5], [200, -120], [150, 38], [0.5, 0.5]), image([0, 0, 0, 0.55], "rounded")],
                  [obj("Value", [stretch(), text("- m", 22, GOLD, bold=True)])])
    wind = [obj("WindMark", [pin([0.5, 0.5], [0, 0], [10, 10], [0.5, 0.5]), image(GLOW, "circle")], active=False),
            obj("WindDrift", [pin([0.5, 0.5], [0, -172], [380, 30], [0.5, 0.5]), text("", 19, GOLD, bold=True)])]
    for node in holds + [reading] + wind:
        for c in node["components"]:
            if c["type"] == "Image":
                c["fields"]["catchesPointer"] = False
    return obj("Craft", [stretch()], [obj("Holdover", [stretch()], holds), reading] + wind, active=False)


def sniper_scope():
    """The level controller's scope object: the gun display, the recoil animator and the view
    that shows it only through the scope. Sits on the play screen above the world."""
    states = [{"name": "Idle", "loop": True, "transitions": [{"trigger": "Shoot", "to": "Recoil"}]},
              {"name": "Recoil", "length": 0.3, "next": "Idle", "transitions": [{"trigger": "Shoot", "to": "Recoil"}]}]
    overlays = [gun_overlay(g) for g in range(len(GUNS))]
    markers = [wind_marker("Wind30", "30", "arrow_right"), wind_marker("WindMin30", "-30", "arrow_left")]
    return obj("SniperScope", [
        stretch(), comp("UiGroup", alpha=0, catchesPointer=False, interactable=False),
        comp("Animator", states=states, defaultState="Idle"),
        comp("ScopeView", recoilState="Recoil", recoilKick=30, hipMark=HIP_MARK_PATH),
        comp("SelectedGun", scopes=[SCOPE_PATH + "/Scopes/Gun%d" % g for g in range(len(GUNS))],
             wind30=SCOPE_PATH + "/WindMarkers/Wind30", windMin30=SCOPE_PATH + "/WindMarkers/WindMin30"),
        comp("ScopeCraft", craft=SCOPE_PATH + "/Craft", holdRanges=HOLD_RANGES,
             holdMarks=[SCOPE_PATH + "/Craft/Holdover/Hold%d#UiRect" % r for r in HOLD_RANGES],
             rangeText=SCOPE_PATH + "/Craft/Range/Value#Text", windMark=SCOPE_PATH + "/Craft/WindMark#UiRect",
             windText=SCOPE_PATH + "/Craft/WindDrift#Text"),
    ], [obj("Scopes", [stretch()], overlays), obj("WindMarkers", [stretch()], markers), scope_craft()])


def hip_mark():
    """The hip view's centre mark: a small light dot ringed in dark, seen on sky and ground alike.
    The scope view shows it while the rig is in play and not zoomed."""
    dot = [obj("Ring", [pin([0.5, 0.5], [0, 0], [10, 10]), image([0.05, 0.05, 0.05, 0.8], "circle")]),
           obj("Dot", [pin([0.5, 0.5], [0, 0], [6, 6]), image([1, 1, 1, 0.95], "circle")])]
    mark = obj("HipMark", [pin([0.5, 0.5], [0, 0], [10, 10])], dot, active=False)
    for child in mark["children"]:
        for c in child["components"]:
            if c["type"] == "Image":
                c["fields"]["catchesPointer"] = False
    return mark


def install_sniper_scope(canvas_obj):
    """Replaces the play screen's placeholder scope with the real one and the hip view's centre
    mark (drawn first, under the controls)."""
    screen = next(o for o in canvas_obj["children"] if o["name"] == "GameplayScreen")
    kids = [o for o in screen["children"] if o["name"] not in ("SniperScope", "HipMark")]
    screen["children"] = [sniper_scope(), hip_mark()] + kids


def wire_selected_gun(controller_obj):
    gsm = next(c for c in controller_obj["components"] if c["type"] == "GameStateManager")
    gsm["fields"]["selectedGun"] = SCOPE_PATH + "#SelectedGun"
    gsm["fields"]["sniperScope"] = SCOPE_PATH


def add_cover_looks(environment_objs):
    for env in environment_objs:
        for child in env.get("children", []):
            # Props that take a random look each time their level shows them (data/Environments.json).
            looks = next((m for prefix, m in TABLE.prop_looks.items() if child["name"].startswith(prefix)), None)
            if looks:
                path = "@Environments/%s/%s#MeshRenderer" % (env["name"], child["name"])
                child["components"].append(comp("CoverTexture", mats=looks, renderer=path))


# A level row's railScope (data/LevelSettings.json) plays the level through the rail scope instead
# of the rig. The heading must lie along the world z axis (spawnYaw 0 or 180): the rail runs along
# world x. Everyone on such a level stands within the rail's reach, 4 m short of its ends
# (scripts/story_people.py), so the wind's offset of the shot still leaves room to slide.


def rail_scope(level_name):
    path = "@%s/RailMount/RailScope" % level_name
    return obj("RailScope", [
        comp("Camera", fieldOfView=20, nearDistance=0.1, farDistance=1500), comp("AudioListener"),
        comp("AudioSource", volume=0.8),
        # slideGain 60: a unit of look movement slides `speed` metres, so a 500-pixel drag (50
        # units, 20 degrees of the rig's turn at the fresh sensitivity of 0.4) slides 20 m, about
        # what a 20-degree turn sweeps across at the rail levels' 50 to 60 m.
        comp("SniperController", smoothing=2, slideGain=60, shootClip="clip:shot", reloadClip="clip:reload",
             source=path + "#AudioSource"),
    ], active=False, tag="PlayerView")


def add_rail_scopes(levels, level_objs):
    for level, level_obj in zip(levels, level_objs):
        name = level_obj["name"]
        limits = level.get("railScope")
        if limits:
            setup = comp("RailScopeSetup", railScope="@%s/RailMount/RailScope#SniperController" % name, **limits)
            level_obj.setdefault("children", []).append(obj("RailMount", [setup], [rail_scope(name)]))


# =============================================================================================
# The kill cam: its camera, bullet and tracer, and its bars over the play screen
# =============================================================================================

KILL_CAM = "KillCam"
KILL_CAM_VIEW = "@Canvas/KillCamView"


def kill_cam():
    k = "@%s/" % KILL_CAM
    unlit = dict(castShadows=False, receiveShadows=False)
    return obj(KILL_CAM, [
        comp("KillCam", view=k + "View#Camera", bullet=k + "Bullet", tracer=k + "Tracer", overlay=KILL_CAM_VIEW,
             hiddenWhilePlaying=["@Canvas/GameplayScreen#UiGroup"]),
    ], [
        obj("View", [comp("Camera", fieldOfView=40, nearDistance=0.05, farDistance=1500, viewPriority=1)],
            active=False),
        # The bullet looks along its +z; the capsule's long axis is turned onto it.
        obj("Bullet", children=[
            obj("Shape", [comp("MeshRenderer", mesh="Capsule", color=[0.85, 0.62, 0.22, 1], **unlit)],
                transform={"rotation": [90, 0, 0], "scale": [0.025, 0.06, 0.025]}),
        ], active=False),
        obj("Tracer", [comp("MeshRenderer", mesh="Cube", color=[1.0, 0.92, 0.6, 1], **unlit)], active=False),
    ])


def add_kill_cam_view(canvas_obj):
    """Cinema bars and the skip hint, just above the play screen. The see-through backdrop is a
    button that skips: it takes the clicks while it shows, so the click that skips fires nothing."""
    def bar(name, edge, caption, size, color, alignment):
        rect = comp("UiRect", anchorFrom=[0, edge], anchorTo=[1, edge], origin=[0.5, edge], offset=[0, 0],
                    sizeOverAnchors=[0, 64])
        return obj(name, [rect, image([0, 0, 0, 0.85])],
                   [obj("Caption", [stretch(40, 0, 40, 0), text(caption, size, color, alignment, bold=True)])])
    skip = comp("Button", onPress=[call("Skip", "@%s#KillCam" % KILL_CAM, "KillCam")])
    view = obj("KillCamView", [stretch(), image([0, 0, 0, 0]), skip], [
        bar("TopBar", 1, "KILL CAM", 28, GOLD, MIDDLE_LEFT),
        bar("BottomBar", 0, "Press any key or click to skip", 22, WHITE, MIDDLE_CENTER),
    ], active=False)
    kids = canvas_obj["children"]
    kids.insert(next(i for i, o in enumerate(kids) if o["name"] == "GameplayScreen") + 1, view)


# =============================================================================================
# The level controller and the loader
# =============================================================================================

def controller():
    c = "@Canvas/"
    play = c + "GameplayScreen/"
    gsm = comp("GameStateManager",
               buttonAudioSource="@%s/ButtonAudio#AudioSource" % CONTROLLER,
               bgMusicAudioSource="@%s/Music#AudioSource" % CONTROLLER,
               gameData="asset:data/GameData.json",
               gameObjectiveScreen=c + "ObjectiveScreen",
               objectiveTextTyperwithOutCutScene=c + "ObjectiveScreen/Panel/Objective#TextTyper",
               hintText=c + "ObjectiveScreen/Panel/Hint#Text",
               pauseButton=play + "PauseButton",
               timeBar=play + "TimeBar",
               gameplayScreen=c + "GameplayScreen",
               sniperScope=play + "SniperScope",
               infoGameText=play + "InfoPanel/InfoGameText#Text",
               levelInfoText=play + "LevelInfoText",
               timeText=play + "TimeBar/TimeText#Text",
               infoText=play + "InfoText#Text",
               killingInfoText=play + "KillingInfoText#Text",
               winEffect="clip:win", loseEffect="clip:lose", alarm="clip:alarm",
               gamePauseScreen=c + "PauseScreen",
               sensitivity=SENSITIVITY_SLIDER + "#SenstivitySettings",
               ambientSound=play + "SoundToggle#Toggle",
               ambientMusic=play + "MusicToggle#Toggle",
               soundOn=play + "SoundToggle/SoundOn", soundOff=play + "SoundToggle/SoundOff",
               musicOn=play + "MusicToggle/MusicOn", musicOff=play + "MusicToggle/MusicOff",
               levelCompletedScreen=c + "LevelCompletedScreen",
               gameRateScreen=c + "GameRateScreen",
               currentEarnedCash=c + "LevelCompletedScreen/Panel/CurrentEarnedCash#Text",
               doubleRewardBtn=c + "LevelCompletedScreen/Panel/DoubleRewardBtn",
               levelFailScreen=c + "LevelFailScreen",
               timesUpText=c + "LevelFailScreen/Panel/TimesUpText#Text",
               miniMap=play + "MiniMap",
               skipLevel=c + "SkipLevel",
               doubleReward=c + "DoubleReward",
               infoDialoge=c + "InfoDialoge#InfoDialoge",
               canvasSceneName="Menus",
               loading=c + "Loading",
               viewAdMenu=c + "ViewAdMenu",
               countdownText=c + "ViewAdMenu/CountdownText#Text",
               countdownDuration=3)
    return obj(CONTROLLER, [gsm, comp("AudioSource")], [
        # The typewriter's source sits under the click source, so switching sound off silences it too.
        obj("ButtonAudio", [comp("AudioSource", clip="clip:click")], [
            obj("TypingAudio", [comp("AudioSource", volume=0.6)]),
        ]),
        obj("Music", [comp("AudioSource", clip="clip:music", loop=True, playOnShow=True, volume=0.5, group="Music")]),
    ])


def typer():
    # The briefing's typewriter sits on the objective text itself.
    return comp("TextTyper", textt="@Canvas/ObjectiveScreen/Panel/Objective#Text", letterPause=0.04,
                audioSource="@%s/ButtonAudio/TypingAudio#AudioSource" % CONTROLLER, typingSound="clip:typing")


def add_typer(canvas_obj):
    screen = next(o for o in canvas_obj["children"] if o["name"] == "ObjectiveScreen")
    panel_obj = screen["children"][0]
    objective = next(o for o in panel_obj["children"] if o["name"] == "Objective")
    objective["components"].append(typer())


# =============================================================================================
# Keyboard focus and the minimap
# =============================================================================================

# Each screen's main button: it takes the keyboard focus as its screen opens, so Return presses it.
MAIN_BUTTONS = [
    "ObjectiveScreen/Panel/OkButton",
    "PauseScreen/Panel/ResumeButton",
    "LevelCompletedScreen/Panel/NextButton",
    "LevelFailScreen/Panel/RetryButton",
    "DoubleReward/Panel/WatchButton",
    "SkipLevel/Panel/WatchButton",
    "InfoDialoge/Menu/Panel/CloseButton",
]
# Escape leaves these screens through the button named.
CANCEL_BUTTONS = ["GameRateScreen/Panel/LaterButton"]


def child_at(root, path):
    node = root
    for name in path.split("/"):
        node = next(o for o in node.get("children", []) if o["name"] == name)
    return node


def button_fields(node):
    return next(c for c in node["components"] if c["type"] == "Button").setdefault("fields", {})


def mark_focus_buttons(canvas_obj):
    for path in MAIN_BUTTONS:
        button_fields(child_at(canvas_obj, path))["primary"] = True
    for path in CANCEL_BUTTONS:
        button_fields(child_at(canvas_obj, path))["cancel"] = True


def add_minimap(canvas_obj):
    """The minimap seen from above: a range ring, the player's mark in the middle with a tick the
    way the player faces, and the living persons' dots that MiniMapView places each frame."""
    minimap = child_at(canvas_obj, "GameplayScreen/MiniMap")
    minimap["components"].append(comp("MiniMapView", range=80.0, dotSize=12.0))
    minimap["children"] = [
        obj("RangeRing", [stretch(8, 8, 8, 8), image([1, 1, 1, 0.25], "ring")]),
        obj("HalfRangeRing", [pin([0.5, 0.5], [0, 0], [102, 102]), image([1, 1, 1, 0.18], "ring")]),
        obj("Facing", [pin([0.5, 0.5], [0, 12], [4, 18]), image([1, 1, 1, 0.9])]),
        obj("PlayerMark", [pin([0.5, 0.5], [0, 0], [14, 14]), image([1, 1, 1, 1], "circle")]),
    ]
    for c in minimap["components"]:
        if c["type"] == "Image":
            c.setdefault("fields", {})["catchesPointer"] = False


# =============================================================================================
# Accessibility: captions for sound cues, the player's reticle style
# =============================================================================================

# The sounds that get a caption while captions are on: the alarm, shots, hits, a shot striking the
# scenery and the typing.
SOUND_CUES = [{"clip": "alarm", "caption": "[alarm]"}, {"clip": "shot", "caption": "[gunshot]"},
              {"clip": "pistol", "caption": "[gunshot]"}, {"clip": "hit_head", "caption": "[hit]"},
              {"clip": "hit_body", "caption": "[hit]"}, {"clip": "impact", "caption": "[hit]"},
              {"clip": "ricochet", "caption": "[ricochet]"},
              {"clip": "typing", "caption": "[typing]"}]


def caption_line(path, rect, size):
    """An always-active holder whose Line (a dark strip with the words) shows while a cue plays."""
    return obj("Captions", [rect, comp("SoundCaptions", line=path + "/Line", lineText=path + "/Line/Text#Text",
                                       cues=SOUND_CUES, holdSeconds=1.2)], [
        obj("Line", [stretch(), image([0, 0, 0, 0.7], "rounded")],
            [obj("Text", [stretch(8, 2, 8, 2), text("", size, WHITE, bold=True)])], active=False),
    ])


def add_captions(canvas_obj):
    """One caption line on the play screen (above the fire and zoom controls, clear of the info
    panel) and one in the briefing's panel (bottom left, beside the OK button)."""
    play = child_at(canvas_obj, "GameplayScreen")
    play["children"].append(caption_line("@Canvas/GameplayScreen/Captions", pin([0.5, 0], [0, 200], [420, 40]), 22))
    briefing = child_at(canvas_obj, "ObjectiveScreen/Panel")
    briefing["children"].append(caption_line("@Canvas/ObjectiveScreen/Panel/Captions",
                                             pin([0, 0], [20, 50], [170, 40]), 20))


def add_reticle_style(canvas_obj):
    scope = child_at(canvas_obj, "GameplayScreen/SniperScope")
    scope["components"].append(comp("ReticleStyle", ink=INK,
                                    reticles=[SCOPE_PATH + "/Scopes/Gun%d/Lens/Reticle" % g for g in range(len(GUNS))]))


def scene(story, levels):
    vantage = {e: [] for e in ENVIRONMENTS}
    for level in levels:
        env = level["levelEnvironment"]
        if 0 <= env < len(ENVIRONMENTS):
            x, y, z = level["spawn"]
            vantage[ENVIRONMENTS[env]].append((x, y, z))
    ui = canvas()
    add_typer(ui)
    install_sniper_scope(ui)
    environments = [environment(e, sorted(set(vantage[e]))) for e in ENVIRONMENTS]
    add_cover_looks(environments)
    mark_focus_buttons(ui)
    add_minimap(ui)
    add_captions(ui)
    add_reticle_style(ui)
    objects = [
        obj("Sun", [comp("Light", type="Directional", intensity=1.0)], transform={"rotation": [50, -30, 0]}),
        obj("Environments", children=environments),
    ]
    roots = [level_root(story, level) for level in levels]
    add_rail_scopes(levels, roots)
    objects += roots
    add_level_people(story, levels, objects, ui, vantage)
    level_controller = controller()
    wire_selected_gun(level_controller)
    objects += [
        obj("LevelLoader", [comp("LevelLoader", levels=["@Level %d" % l["level"] for l in levels])]),
        level_controller,
        kill_cam(),
        run_record(),
        scenery_impacts(),
        ui,
    ]
    add_kill_cam_view(ui)
    return {"comment": "Generated by scripts/make_story_scenes.py from data/LevelSettings.json (%s); edit the "
                       "script or the table, not this file." % story,
            "objects": objects}


def add_level_people(story, levels, objects, ui, vantage):
    """The people, props and progress tracker of each level root (scripts/story_people.py), and
    what the briefing's OK starts on each level."""
    ok = find(ui, "ObjectiveScreen/Panel/OkButton")
    on_click = next(c for c in ok["components"] if c["type"] == "Button")["fields"]["onPress"]
    for level in levels:
        root = next(o for o in objects if o["name"] == "Level %d" % level["level"])
        env = level["levelEnvironment"]  # checked by level_root
        name = ENVIRONMENTS[env]
        ground = (SCENERY[name].shapes, sorted(set(vantage[name])))
        children, components, bindings = story_people.populate(story, level, TABLE.row(env), ground,
                                                               level.get("railScope"))
        root["children"] = root.get("children", []) + children
        root["components"] = root.get("components", []) + components
        on_click += bindings
        announce_distance(story, level, root)


def announce_distance(story, level, root):
    """A level that announces its distance ("distance": "targets" in its row) announces the true
    one: the mean distance from the eye at the spawn to its thugs as they stand at the start,
    rounded to 5 m."""
    wanted = level["distance"]
    if wanted in (0, None):
        return
    if wanted != "targets":
        raise SystemExit('data/LevelSettings.json: %s level %d: distance is 0 (none) or "targets" (the distance '
                         "from the spawn to the thugs, worked out from where they stand), got %r"
                         % (story, level["level"], wanted))
    x, y, z = level["spawn"]
    eye = [x, y + story_people.EYE_HEIGHT, z]

    def thugs(o):
        if o.get("prefab") == "prefabs/Thug.json":
            yield o["transform"]["position"]
        for c in o.get("children", []):
            yield from thugs(c)
    spots = list(thugs(root))
    mean = sum(math.dist(eye, [p[0], p[1] + CHEST_HEIGHT, p[2]]) for p in spots) / len(spots)
    manager = next(c for c in root["components"] if c["type"] == "LevelManager")
    manager["fields"]["distance"] = float(5 * round(mean / 5.0))


def find(o, path):
    for part in path.split("/"):
        o = next(c for c in o["children"] if c["name"] == part)
    return o


def dump(value, indent=0):
    """JSON with every short object or array on one line, so the scene reads like a hand-written one."""
    flat = json.dumps(value)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parent.parent / "assets"))
    parser.add_argument("--out", help="the folder the scenes are written to (default: the assets' scenes folder)")
    schema.add_arguments(parser)
    args = parser.parse_args()
    checks = schema.use(schema.load(args))
    assets = pathlib.Path(args.assets)
    out_dir = pathlib.Path(args.out) if args.out else assets / "scenes"
    if not out_dir.is_dir():
        raise SystemExit("%s: no such folder" % out_dir)
    load_environments(assets, checks)
    GUNS[:] = content.guns(assets)
    table = content.read(assets, "LevelSettings.json")
    documents = []
    for story, scene_name in STORIES:
        levels = sorted(table[story], key=lambda l: l["level"])
        numbers = [l["level"] for l in levels]
        if numbers != list(range(1, len(levels) + 1)):
            raise SystemExit("%s: levels must be numbered 1..%d without gaps, got %s" % (story, len(levels), numbers))
        for level in levels:
            story_people.level_specials(story, level)  # every row's keys and specials, before any is used
        document = scene(story, levels)
        checks.check_document(document, scene_name + ".json")
        documents.append((out_dir / (scene_name + ".json"), document, len(levels)))
    # Written once both are made and checked: a name the schema lacks leaves every file as it was.
    for out, document, count in documents:
        out.write_text(dump(document) + "\n")
        print("wrote %s (%d levels)" % (out, count))

if __name__ == "__main__":
    main()
