"""The level select screen: the difficulty choice, the story tabs and each story's grid of levels."""

from scene_objects import comp, obj
from menu_screens.widgets import (
    BLUE, CLICK, GEAR, GOLD, GREEN, GREY, INFO, LEVELS, LEVEL_CASH, LOADING, MAIN, ORANGE, PALE, PURPLE, TOP_BAR,
    WHITE, at, button, call, from_bottom, hide, image, label, on_levels, screen_background, show, stretch, title)


STORY_ONE = 30
STORY_TWO = 14
STORY_THREE = 10


def opened_by(n, story):
    """What a locked level's button says opens it: winning the level before it; the third
    group has no levels yet, so nothing opens it."""
    return "Soon" if story == 3 else "Win level %d" % (n - 1)


def lock_icon(n, story):
    # A dark veil with a small padlock in the corner, so the number stays readable, and a line
    # under the number saying what opens the level.
    return obj("Lock", [stretch(), image((0, 0, 0, 0.5), "rounded", raycast=False)], [
        obj("Shackle", [at(37, 19, 14, 14), image((0.85, 0.85, 0.88, 1), "ring", raycast=False)]),
        obj("Body", [at(37, 11, 20, 13), image((0.85, 0.85, 0.88, 1), "rounded", raycast=False)]),
        label("OpenedBy", at(0, -24, 96, 18), opened_by(n, story), 13, PALE, bold=True),
    ])


def level_button(n, x, y, numbered_first, story):
    # Clear of the padlock at either side, so a larger text size cannot push the number under it.
    number = label("Number", stretch(30, 0, 30, 0), str(n) if not numbered_first else "", 28, WHITE, bold=True)
    kids = [number, lock_icon(n, story)] if numbered_first else [lock_icon(n, story), number]
    if story < 3:
        # The level's best score and stars, under the number (BestRunsPanel fills it); an open
        # level's lock, which says there what opens it, is hidden.
        kids.append(label("Best", at(0, -24, 96, 20), "", 13, GOLD))
    return obj("Level%d" % n, [at(x, y, 100, 70), image(BLUE if story < 3 else GREY, "rounded"),
                               comp("Button", onPress=[on_levels("LoadLevel", n)])], kids)


def watch_best_run(story):
    """Plays the best run of the story's latest level that has one, in the window."""
    return button("WatchBestRun", at(0, -238, 320, 36), "", [call(LEVELS, "BestRunsPanel", "WatchBestRun", story)],
                  PURPLE, children=[label("Label", stretch(8, 2, 8, 2), "", 16, WHITE, bold=True)], active=False)


def best_runs_panel(one, two):
    grids = {1: LEVELS + "/LevelsChap1/WatchBestRun", 2: LEVELS + "/LevelsChap2/WatchBestRun"}
    return comp("BestRunsPanel", levelsOfStoryOne=one, levelsOfStoryTwo=two,
                watchButtonOne=grids[1] + "#Button", watchTextOne=grids[1] + "/Label#Text",
                watchButtonTwo=grids[2] + "#Button", watchTextTwo=grids[2] + "/Label#Text",
                infoDialoge=INFO + "#InfoDialoge", buttonAudioSource=CLICK)


def grid_positions(count, columns, top, pitch_x=116, pitch_y=82):
    rows = (count + columns - 1) // columns
    out = []
    for i in range(count):
        r, c = divmod(i, columns)
        in_row = min(columns, count - r * columns)
        x = (c - (in_row - 1) / 2.0) * pitch_x
        out.append((x, top - r * pitch_y))
    return out, rows


def story_tabs(current):
    grids = ["LevelsChap1", "LevelsChap2", "LevelsChap3"]
    tabs = []
    for i, caption in enumerate(["Story 1", "Story 2", "Story 3"]):
        story = i + 1
        bindings = [hide(LEVELS + "/" + g) for g in grids] + [on_levels("SetMap", story)]
        tabs.append(button("Story%dTab" % story, at((i - 1) * 220, 200, 200, 52), caption, bindings,
                           (0.80, 0.55, 0.10, 1) if story == current else GREY, 22))
    return tabs


def grid(name, story, count, columns, numbered_first, note=None):
    # Rows close enough to leave the watch button room under the fifth.
    positions, _ = grid_positions(count, columns, 130, pitch_y=78)
    buttons = [level_button(i + 1, x, y, numbered_first, story) for i, (x, y) in enumerate(positions)]
    back = button("BackButton", from_bottom(-270, -290, 200, 60), "Back",
                  [hide(LEVELS + "/" + name), show(LEVELS + "/DifficultyScreen")], GREY, cancel=True)
    kids = story_tabs(story) + [obj("Buttons", [stretch()], buttons), back]
    if story < 3:
        kids.append(watch_best_run(story))
    if note:
        kids.append(label("Note", at(0, -130, 700, 40), note, 22, PALE))
    return obj(name, [stretch()], kids, active=False)


def difficulty_screen():
    d = LEVELS + "/"
    others = [hide(d + "LevelsChap2"), hide(d + "LevelsChap3")]

    def choice(name, y, caption, value, color):
        # Story one's grid opens, and the stored story follows it, so its buttons load story one.
        return button(name, at(0, y, 360, 72), caption, [on_levels("SetDifficulty", value)] + others +
                      [on_levels("SetMap", 1)], color, 28)

    return obj("DifficultyScreen", [stretch()], [
        label("Prompt", at(0, 190, 700, 44), "Choose a difficulty", 30, WHITE, bold=True),
        choice("EasyButton", 110, "Easy", 0, GREEN),
        choice("NormalButton", 26, "Normal", 1, BLUE),
        choice("HardButton", -58, "Hard", 2, (0.70, 0.20, 0.18, 1)),
        label("HardNote", at(0, -120, 700, 34), "Hard turns the look the other way round.", 20, PALE),
        button("BackButton", from_bottom(-270, -290, 200, 60), "Back", [hide(LEVELS), show(MAIN)], GREY, cancel=True),
    ])


def level_select():
    one = ["@Canvas/LevelSelection/LevelsChap1/Buttons/Level%d" % n for n in range(1, STORY_ONE + 1)]
    two = ["@Canvas/LevelSelection/LevelsChap2/Buttons/Level%d" % n for n in range(1, STORY_TWO + 1)]
    three = ["@Canvas/LevelSelection/LevelsChap3/Buttons/Level%d" % n for n in range(1, STORY_THREE + 1)]
    fields = dict(levelsOfStoryOne=one, levelsOfStoryTwo=two, levelsOfStoryThree=three,
                  difficultyScreen=LEVELS + "/DifficultyScreen", levelsScreenChap1=LEVELS + "/LevelsChap1",
                  levelsScreenChap2=LEVELS + "/LevelsChap2", levelsScreenChap3=LEVELS + "/LevelsChap3",
                  cashDia=LEVEL_CASH, gearSelection=GEAR + "#GearSelection", topBar=TOP_BAR + "#TopBarScript",
                  buttonAudioSource=CLICK, storySceneName_One="StoryOne_Levels", storySceneName_Two="StoryTwo_Levels",
                  Loading=LOADING, loadingRadial=LOADING + "/Radial#Image", loadingText=LOADING + "/Progress#Text",
                  infoDialoge=INFO + "#InfoDialoge")
    return obj("LevelSelection", [stretch(), comp("LevelSelect", **fields), best_runs_panel(one, two)], [
        screen_background(),
        title("Select Level"),
        difficulty_screen(),
        grid("LevelsChap1", 1, STORY_ONE, 6, True),
        grid("LevelsChap2", 2, STORY_TWO, 5, False),
        grid("LevelsChap3", 3, STORY_THREE, 5, False, "Story 3 is on its way."),
        # Every visit starts on the difficulty choice, which hides only story one's grid: the
        # others are put away before leaving.
        button("WeaponsButton", from_bottom(60, -290, 200, 60), "Weapons",
               [hide(LEVELS + "/LevelsChap2"), hide(LEVELS + "/LevelsChap3"), on_levels("CharacterSelection")], BLUE),
        button("FreeCashButton", from_bottom(270, -290, 200, 60), "Free Cash", [show(LEVEL_CASH)], ORANGE),
    ], active=False)
