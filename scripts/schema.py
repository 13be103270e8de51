"""The game's registry as the scene generators see it: every registered type and its fields, as
`crosswind --schema` prints them. A generator checks each type and field it writes against it, and
stops with a message naming the type, the field and the generator's place when one is unknown, is
not a designer setting or gets an enumeration as a number.

Where the schema comes from, first found:
  --schema FILE             a file written by `crosswind --schema > FILE`
  --crosswind BIN           that binary's `--schema`
  $CROSSWIND_SCHEMA         as --schema
  $CROSSWIND_BIN            as --crosswind
  build/crosswind           the default build tree's binary (scripts/setup.sh builds it)
"""

import json
import os
import pathlib
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent

# Bindings may switch an object on or off without a component: the one handler of the object itself.
OBJECT_BINDING = ("SceneObject", "SetShown")


class SchemaError(SystemExit):
    """A name the schema does not have, or a value a file may not hold: the generator stops."""

    def __init__(self, message):
        super().__init__("%s: %s" % (pathlib.Path(sys.argv[0]).name, message))


def add_arguments(parser):
    parser.add_argument("--schema", help="the registry as `crosswind --schema` prints it (a JSON file)")
    parser.add_argument("--crosswind", help="the crosswind binary whose --schema is read (default: build/crosswind)")


def load(args=None):
    """The schema, from the arguments add_arguments declared, the environment or the build tree."""
    schema_file = getattr(args, "schema", None) or os.environ.get("CROSSWIND_SCHEMA")
    if schema_file:
        try:
            return Schema(json.loads(pathlib.Path(schema_file).read_text()), schema_file)
        except (OSError, ValueError) as e:
            raise SchemaError("cannot read the schema %s: %s" % (schema_file, e))
    binary = getattr(args, "crosswind", None) or os.environ.get("CROSSWIND_BIN") or str(REPO / "build" / "crosswind")
    if not pathlib.Path(binary).is_file():
        raise SchemaError("no crosswind binary at %s to read the schema from: build it first (scripts/setup.sh), "
                          "or give --crosswind BIN or --schema FILE" % binary)
    try:
        out = subprocess.run([binary, "--schema"], check=True, capture_output=True, text=True).stdout
        return Schema(json.loads(out), binary + " --schema")
    except (OSError, subprocess.CalledProcessError, ValueError) as e:
        raise SchemaError("%s --schema failed: %s" % (binary, e))


def caller_place():
    """The generator's own line that asked for the component (the first frame outside this
    module and scene_objects.py), as "file:line"."""
    frame = sys._getframe(1)
    while frame and pathlib.Path(frame.f_code.co_filename).name in ("schema.py", "scene_objects.py"):
        frame = frame.f_back
    if not frame:
        return "?"
    path = pathlib.Path(frame.f_code.co_filename).resolve()
    scripts = REPO / "scripts"
    shown = path.relative_to(scripts) if path.is_relative_to(scripts) else path.name
    return "%s:%d" % (shown, frame.f_lineno)


class Schema:
    def __init__(self, data, source):
        self.source = source
        self.types = {t["name"]: t for t in data["types"]}
        self.fields = {t["name"]: {f["name"]: f for f in t["fields"]} for t in data["types"]}

    # -- names ---------------------------------------------------------------------------------

    def type(self, name, where):
        if name not in self.types:
            raise SchemaError("%s: no registered type '%s' (schema: %s)" % (where, name, self.source))
        return self.types[name]

    def field(self, type_name, field, where):
        self.type(type_name, where)
        f = self.fields[type_name].get(field)
        if f is None:
            raise SchemaError("%s: %s has no field '%s' (schema: %s)" % (where, type_name, field, self.source))
        if f["mode"] != "designer":
            raise SchemaError("%s: %s.%s is %s state, which files may not set" % (where, type_name, field, f["mode"]))
        return f

    def handler(self, type_name, handler, where):
        if (type_name, handler) == OBJECT_BINDING:
            return
        t = self.type(type_name, where)
        names = set()
        while t:
            names |= {h["name"] for h in t["handlers"]}
            t = self.types.get(t["base"]) if t["base"] else None
        if handler not in names:
            raise SchemaError("%s: %s has no handler '%s'" % (where, type_name, handler))

    def enum_names(self, type_name, field):
        return self.fields[type_name][field].get("enum", [])

    # -- values --------------------------------------------------------------------------------

    def check_value(self, type_name, field, value, where):
        f = self.field(type_name, field, where)
        names = f.get("enum")
        if names:
            values = value if f["kind"] == "array" else [value]
            for v in values if isinstance(values, list) else [values]:
                if not isinstance(v, str):
                    raise SchemaError("%s: %s.%s takes an enumeration name (%s), not %s"
                                      % (where, type_name, field, ", ".join(names), json.dumps(v)))
                if v not in names:
                    raise SchemaError("%s: %s.%s has no value named '%s' (it takes %s)"
                                      % (where, type_name, field, v, ", ".join(names)))
        if f["kind"] == "event":
            for i, b in enumerate(value or []):
                self.handler(b["type"], b["handler"], "%s: %s.%s binding %d" % (where, type_name, field, i))

    def check_component(self, type_name, fields, where):
        self.type(type_name, where)
        for name, value in (fields or {}).items():
            self.check_value(type_name, name, value, where)

    # -- whole files ---------------------------------------------------------------------------

    def check_objects(self, objects, where):
        """Every component, prefab override and binding of a tree of scene objects."""
        for o in objects:
            path = "%s/%s" % (where, o.get("name", "?"))
            for c in o.get("components", []):
                self.check_component(c["type"], c.get("fields"), path)
            for key, fields in o.get("overrides", {}).items():
                type_name = key.split("#", 1)[1] if "#" in key else None
                if type_name is None:
                    raise SchemaError("%s: the override '%s' names no component type ('Child#Type')" % (path, key))
                self.check_component(type_name, fields, "%s (override %s)" % (path, key))
            self.check_objects(o.get("children", []), path)

    def check_document(self, document, where):
        """A scene ({"objects": [...]}), a prefab (one root object) or a data asset ({"type", "fields"})."""
        if not isinstance(document, dict):
            raise SchemaError("%s: not a scene, prefab or data asset (a JSON object)" % where)
        if "objects" in document:
            self.check_objects(document["objects"], where)
        elif "type" in document and "name" not in document:
            self.check_component(document["type"], document.get("fields"), where)
        else:
            self.check_objects([document], where)


# The schema the generators of this run check against (set by `use`), so that `comp` checks each
# component where the generator makes it.
current = None


def use(schema):
    global current
    current = schema
    return schema


def main():
    """Checks scene, prefab and data files against the schema, as the generators check their output."""
    import argparse
    parser = argparse.ArgumentParser(description=main.__doc__)
    parser.add_argument("files", nargs="+", help="scene, prefab or data asset files (JSON)")
    add_arguments(parser)
    args = parser.parse_args()
    checks = load(args)
    for name in args.files:
        try:
            document = json.loads(pathlib.Path(name).read_text())
        except (OSError, ValueError) as e:
            raise SchemaError("%s: %s" % (name, e))
        checks.check_document(document, name)
        print("%s: every type and field is in the schema" % name)


if __name__ == "__main__":
    main()
