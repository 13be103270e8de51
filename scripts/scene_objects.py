"""The pieces every scene generator writes: scene objects and their components, in the scene files'
own form (see assets/scenes/*.json)."""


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
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c
