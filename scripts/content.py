"""The game's content tables as the scene generators read them: the levels of both stories
(assets/data/LevelSettings.json), the environments (assets/data/Environments.json) and the guns
(assets/data/Guns.json). The game reads the same files; nothing here keeps a copy of them."""

import json
import pathlib


def read(assets, name):
    path = pathlib.Path(assets) / "data" / name
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError) as e:
        raise SystemExit("%s: %s" % (path, e))


class Environments:
    """The environments in the order of the game's Environment enumeration."""

    def __init__(self, assets, schema=None):
        table = read(assets, "Environments.json")
        self.rows = table["environments"]
        self.names = [e["name"] for e in self.rows]
        self.prop_looks = table.get("propLooks", {})
        if schema:
            # The table and the enumeration name the same places in the same order: a level's
            # index means the same environment to the generator and to the game.
            expected = schema.enum_names("LevelManager", "levelEnvironment")
            if self.names != expected:
                raise SystemExit("data/Environments.json: the environments %s are not the game's %s, in that order"
                                 % (self.names, expected))

    def name_of(self, index, where):
        if not 0 <= index < len(self.names):
            raise SystemExit("%s: levelEnvironment %s is none of the %d environments of data/Environments.json"
                             % (where, index, len(self.names)))
        return self.names[index]

    def row(self, index):
        return self.rows[index]


def guns(assets):
    """The guns' rows (GunTable's `guns`), in gun index order."""
    table = read(assets, "Guns.json")
    return table["fields"]["guns"]
