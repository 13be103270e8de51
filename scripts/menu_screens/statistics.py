"""The statistics panel: the lifetime figures."""

from scene_objects import comp
from menu_screens.widgets import (
    CLICK, GOLD, GREY, MIDDLE_LEFT, MIDDLE_RIGHT, PALE, STATISTICS, WHITE, at, button, call, dialog, hide, label)


def statistics_panel():
    """The lifetime figures: each row a caption on the left and its figure on the right."""
    p = STATISTICS + "/Panel/"
    rows = [("Kills", "Thugs killed", 180), ("Headshots", "Headshots", 132), ("Shots", "Shots fired", 84),
            ("Hits", "Hits", 36), ("Accuracy", "Accuracy", -12),
            ("StoryOne", "Story One levels", -72), ("StoryTwo", "Story Two levels", -120)]
    children = [label("Title", at(0, 250, 560, 44), "Statistics", 34, GOLD, bold=True)]
    for name, caption, y in rows:
        children.append(label(name + "Caption", at(-130, y, 260, 40), caption, 24, WHITE, MIDDLE_LEFT))
        # Room for a figure of ten digits.
        children.append(label(name + "Value", at(160, y, 260, 40), "0", 26, GOLD, MIDDLE_RIGHT, bold=True))
    children.append(label("LevelsNote", at(0, -166, 560, 36), "A level counts once, however often it is completed.",
                          17, PALE))
    close = button("CloseButton", at(0, -240, 180, 64), "Close",
                   [call(CLICK[:-len("#AudioSource")], "AudioSource", "Play"), hide(STATISTICS)], GREY, cancel=True)
    button_fields = next(c for c in close["components"] if c["type"] == "Button")["fields"]
    button_fields["primary"] = True  # Return closes the page at once; Escape too
    children.append(close)
    fields = {"killsText": p + "KillsValue#Text", "headshotsText": p + "HeadshotsValue#Text",
              "shotsText": p + "ShotsValue#Text", "hitsText": p + "HitsValue#Text",
              "accuracyText": p + "AccuracyValue#Text", "storyOneText": p + "StoryOneValue#Text",
              "storyTwoText": p + "StoryTwoValue#Text"}
    return dialog("StatisticsPanel", (640, 600), children, components=[comp("StatisticsPage", **fields)])
