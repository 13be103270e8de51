"""The pieces every scene generator writes: scene objects and their components, in the scene files'
own form (see assets/scenes/*.json). Once a generator has loaded the schema (scripts/schema.py),
each component is checked where it is made: its type, its fields and their enumeration names."""

import schema


def obj(name, components=None, children=None, active=True, transform=None, tag=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    if schema.current:
        schema.current.check_component(type_name, fields, schema.caller_place())
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c
