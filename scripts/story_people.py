"""The people of every story level, for scripts/make_story_scenes.py: thugs and citizens placed
around the level's spawn marker, patrols, the progress tracker with its reactions, and the scripted
moments (the hostage throw, the police shoot-out, searchlights, race cars with spinning wheels).
Everything is drawn from a generator seeded by story and level, so the scenes come out the same on
every run.

A level's place in its story (`Plan`) sets its puzzle: the range grows from the first level to the
last, and later levels have thugs behind a low piece of cover that leaves only the head showing,
thugs off to the side (out of the first view, on the side the level row's `sideHints` names), thugs who
stand behind a wall and walk out into the open and back, citizens a step beside a thug and one
walking across a thug's line of fire. The cover pieces are solid (a shot stops at them) and take the
look of their environment (its `cover` in assets/data/Environments.json).

Sight lines are checked against the environment's shapes as boxes (rotated shapes by their bounding
box), the vantage stands and the cover included, and against the other people: every thug is in
clear sight of the spawn's eye, the covered ones down to the shoulders, the ones behind a wall once
they step out.
"""

import math
import random

from scene_objects import comp

EYE_HEIGHT = 1.6
PERSON_HEIGHT = 1.85
BOUND = 112.0  # inside the 250 m ground


SHIRTS = [[0.30, 0.62, 0.95, 1], [0.95, 0.80, 0.25, 1], [0.35, 0.75, 0.35, 1], [0.95, 0.50, 0.65, 1],
          [0.98, 0.98, 0.95, 1], [0.95, 0.55, 0.15, 1]]


# =============================================================================================
# Geometry: boxes that block the view or the footing
# =============================================================================================

def euler_matrix(rotation):
    """Rotation matrix of Euler degrees applied Z, then X, then Y (the engine's order)."""
    x, y, z = (math.radians(a) for a in rotation)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def shape_box(mesh, position, scale, rotation):
    """World AABB (min, max) of a primitive, or None for flat pieces one walks on."""
    half = {"Cube": [s / 2.0 for s in scale],
            "Cylinder": [scale[0] / 2.0, scale[1], scale[2] / 2.0],
            "Capsule": [scale[0] / 2.0, scale[1], scale[2] / 2.0],
            "Sphere": [s / 2.0 for s in scale]}.get(mesh)
    if half is None:
        return None  # planes
    if rotation:
        m = euler_matrix(rotation)
        half = [sum(abs(m[i][j]) * half[j] for j in range(3)) for i in range(3)]
    lo = [position[i] - half[i] for i in range(3)]
    hi = [position[i] + half[i] for i in range(3)]
    if hi[1] < 0.35:
        return None  # a runway, a street, a kerb: ground to stand on
    return lo, hi


def segment_hits_box(a, b, box):
    lo, hi = box
    t0, t1 = 0.0, 1.0
    for i in range(3):
        d = b[i] - a[i]
        if abs(d) < 1e-9:
            if a[i] < lo[i] or a[i] > hi[i]:
                return False
            continue
        u0, u1 = (lo[i] - a[i]) / d, (hi[i] - a[i]) / d
        if u0 > u1:
            u0, u1 = u1, u0
        t0, t1 = max(t0, u0), min(t1, u1)
        if t0 > t1:
            return False
    return True


def inside_footprint(p, box, margin):
    lo, hi = box
    return lo[0] - margin <= p[0] <= hi[0] + margin and lo[2] - margin <= p[2] <= hi[2] + margin and lo[1] < PERSON_HEIGHT


class Ground:
    """What stands in an environment: the scenery and every vantage stand, and where no one may stand."""

    def __init__(self, scenery, stands, no_stand):
        self.boxes = []
        for shape in scenery:
            name, mesh, position, scale, color, rotation = shape[:6]
            box = shape_box(mesh, position, scale, rotation)
            if box:
                self.boxes.append(box)
        for (x, y, z) in stands:
            self.boxes.append(([x - 2, 0, z - 2], [x + 2, y, z + 2]))
        self.no_stand = no_stand  # (x0, z0, x1, z1) rectangles: water, race lines

    def can_stand(self, p):
        if abs(p[0]) > BOUND or abs(p[2]) > BOUND:
            return False
        if any(inside_footprint(p, b, 1.2) for b in self.boxes):
            return False
        return not any(x0 <= p[0] <= x1 and z0 <= p[2] <= z1 for (x0, z0, x1, z1) in self.no_stand)

    def in_sight(self, eye, p):
        for h in (0.45, 1.2, 1.72):
            target = [p[0], p[1] + h, p[2]]
            if any(segment_hits_box(eye, target, b) for b in self.boxes):
                return False
        return True


def near_line(eye, q, o, gap):
    """o stands within `gap` of the line from the eye to q, between the two (seen from above)."""
    ex, ez = eye[0], eye[2]
    dx, dz = q[0] - ex, q[2] - ez
    length2 = dx * dx + dz * dz
    if length2 < 1e-6:
        return False
    t = ((o[0] - ex) * dx + (o[2] - ez) * dz) / length2
    if not 0.0 < t < 1.0 + 1.0 / math.sqrt(length2):
        return False
    return math.hypot(o[0] - (ex + t * dx), o[2] - (ez + t * dz)) < gap


def clear_of_people(eye, p, others, gap=1.1, spacing=2.5):
    """Nobody stands on the line from the eye to p, p stands on nobody's line, and p keeps its distance."""
    for o in others:
        if math.hypot(o[0] - p[0], o[2] - p[2]) < spacing:
            return False
        if near_line(eye, p, o, gap) or near_line(eye, o, p, gap):
            return False
    return True


# =============================================================================================
# How hard a level is: everything grows with its place in the story
# =============================================================================================

STORY_LENGTH = {"StoryOne": 30, "StoryTwo": 14}
STORY_START = {"StoryOne": 0.0, "StoryTwo": 0.25}  # story two starts where story one's first third ends


class Plan:
    """What a level asks of the player, from its place in its story (0 first, 1 last)."""

    def __init__(self, story, n, thugs, have_to_run, rail):
        count = STORY_LENGTH.get(story, 30)
        base = STORY_START.get(story, 0.0)
        self.t = t = base + (1.0 - base) * (n - 1) / max(1, count - 1)
        # Sniping range: 30-42 m on the first level, 70-110 m on the last.
        self.near, self.far = 30.0 + 40.0 * t, 42.0 + 68.0 * t
        self.spread = 22.0 + 10.0 * t  # degrees either side of the spawn's heading
        first = n == 1 and story == "StoryOne"
        if first:
            # The very first thug stands where the player already looks after OK: close to the
            # heading and far enough off that the look down from the high spawn stays small.
            self.near, self.far, self.spread = 48.0, 56.0, 6.0
        # Thugs standing behind something that hides all but the head.
        self.covered = 0 if first else max(1, int(round(thugs * (0.2 + 0.35 * t))))
        # Thugs off to the side: only a turned view finds them (the rail scope cannot turn).
        self.aside = 0 if (rail or t < 0.06) else (2 if (t > 0.6 and thugs >= 4) else 1)
        # Thugs walking out from behind a wall now and then.
        self.emerging = 0 if (rail or have_to_run or t < 0.1) else (2 if (t > 0.7 and thugs >= 5) else 1)
        self.patrol_speed = round(1.2 + 1.3 * t, 2)
        self.patrol_length = round(7.0 + 6.0 * t, 1)
        # Citizens close beside a thug (a careless shot hits them) and one crossing a line of fire.
        self.beside = 0 if first else 1 + int(t > 0.5)
        self.crossing = not (have_to_run or rail or t < 0.2)


HEAD_LINE = 1.64   # just above the torso's top (1.57), below the head's middle (1.76)
TALL_LINE = 2.2    # above the top of the head


# =============================================================================================
# Placing people
# =============================================================================================

class Placer:
    def __init__(self, level, ground, rng, plan):
        sx, sy, sz = level["spawn"]
        yaw = math.radians(level["spawnYaw"])
        self.eye = [sx, sy + EYE_HEIGHT, sz]
        self.spawn = (sx, sz)
        self.forward = (math.sin(yaw), math.cos(yaw))
        self.right = (math.cos(yaw), -math.sin(yaw))
        self.ground = ground
        self.rng = rng
        self.plan = plan
        self.taken = []   # every point someone stands on or walks through
        self.range_factor = 1.0 if not level["distance"] else 1.2  # a level that announces its distance stands farther off
        self.props = []   # the cover pieces: (name, centre, size, yaw)

    def point(self, distance, angle):
        a = math.radians(angle)
        f, r = self.forward, self.right
        x = self.spawn[0] + distance * (math.cos(a) * f[0] + math.sin(a) * r[0])
        z = self.spawn[1] + distance * (math.cos(a) * f[1] + math.sin(a) * r[1])
        return [round(x, 2), 0.0, round(z, 2)]

    def fits(self, p, sight=True):
        return self.ground.can_stand(p) and (not sight or self.ground.in_sight(self.eye, p)) and \
            clear_of_people(self.eye, p, self.taken)

    def toward_eye(self, p):
        """Unit vector from p toward the spawn (seen from above), its normal, and the distance."""
        dx, dz = self.eye[0] - p[0], self.eye[2] - p[2]
        d = math.hypot(dx, dz)
        return (dx / d, dz / d), (-dz / d, dx / d), d

    def slope(self, d, height):
        return (self.eye[1] - height) / d

    def candidate(self, attempt, spread, aside):
        widen = 1.0 + attempt / 800.0
        d = self.rng.uniform(self.plan.near, self.plan.far) * self.range_factor * min(widen, 1.3)
        if aside:
            # Well off the heading, to the side the briefing's hint names: out of the first view.
            a = self.rng.uniform(65.0, 110.0)
            self.rng.random()
            return self.point(d * 0.8, a if aside == "right" else -a)
        return self.point(d, self.rng.uniform(-spread, spread) * min(widen, 1.6))

    def place(self, near=None, spread=None, walk=0.0, aside=None):
        """A free spot in sight; `near` keeps it within a few metres of another; `walk` wants a patrol of that length."""
        spread = self.plan.spread if spread is None else spread
        for attempt in range(4000):
            if near is not None:
                r, a = self.rng.uniform(2.6, 5.0), self.rng.uniform(0, 2 * math.pi)
                p = [round(near[0] + r * math.cos(a), 2), 0.0, round(near[2] + r * math.sin(a), 2)]
            else:
                p = self.candidate(attempt, spread, aside)
            if not self.fits(p):
                continue
            path = None
            if walk:
                # Across the line of sight, there and back.
                side = self.right if self.rng.random() < 0.5 else (-self.right[0], -self.right[1])
                end = [round(p[0] + side[0] * walk, 2), 0.0, round(p[2] + side[1] * walk, 2)]
                if not self.walk_fits(p, end):
                    continue
                path = [p, end]
                self.taken += self.samples(p, end)
            self.taken.append(p)
            return p, path
        raise SystemExit("no free spot in sight of the spawn at %s" % (self.eye,))

    @staticmethod
    def samples(a, b, count=4):
        return [[a[0] + (b[0] - a[0]) * i / count, 0.0, a[2] + (b[2] - a[2]) * i / count] for i in range(1, count + 1)]

    def walk_fits(self, a, b, sight=True):
        return all(self.fits(q, sight) for q in self.samples(a, b))

    @staticmethod
    def prop_box(centre, size, yaw):
        c, s = abs(math.cos(math.radians(yaw))), abs(math.sin(math.radians(yaw)))
        hx, hz = c * size[0] / 2 + s * size[2] / 2, s * size[0] / 2 + c * size[2] / 2
        return [centre[0] - hx, 0.0, centre[2] - hz], [centre[0] + hx, size[1], centre[2] + hz]

    def add_prop(self, kind, centre, size, yaw):
        name = "%s%d" % (kind, sum(1 for q in self.props if q[0].startswith(kind)) + 1)
        self.props.append((name, centre, size, yaw))
        self.ground.boxes.append(self.prop_box(centre, size, yaw))

    def prop_fits(self, centre, reach):
        """The piece stands clear of the scenery and of everyone else's line of sight."""
        p = [centre[0], 0.0, centre[2]]
        if not self.ground.can_stand(p):
            return False
        return all(not near_line(self.eye, q, p, reach + 0.6) for q in self.taken)

    def cover_for(self, p, gap, depth, width, height):
        """Centre, size and yaw of a piece standing `gap` in front of p, square to the line of sight."""
        u, _, _ = self.toward_eye(p)
        centre = [round(p[0] + u[0] * (gap + depth / 2), 2), round(height / 2, 3), round(p[2] + u[1] * (gap + depth / 2), 2)]
        return centre, [width, height, depth], round(math.degrees(math.atan2(u[0], u[1])), 1)

    def place_covered(self, kind):
        """A thug behind a low piece that hides him up to the shoulders: only his head shows."""
        for attempt in range(4000):
            p = self.candidate(attempt, self.plan.spread, False)
            if not self.fits(p):
                continue
            _, _, d = self.toward_eye(p)
            gap = 0.55
            centre, size, yaw = self.cover_for(p, gap, 0.8, 1.5, round(HEAD_LINE + gap * self.slope(d, HEAD_LINE), 2))
            if not self.prop_fits(centre, size[0] / 2):
                continue
            box = self.prop_box(centre, size, yaw)
            # The head must still show over it, the chest not.
            if segment_hits_box(self.eye, [p[0], 1.76, p[2]], box) or not segment_hits_box(self.eye, [p[0], 1.3, p[2]], box):
                continue
            self.add_prop(kind, centre, size, yaw)
            self.taken.append(p)
            return p
        raise SystemExit("no spot behind cover in sight of the spawn at %s" % (self.eye,))

    def place_emerging(self, kind, walk_out):
        """A thug who stands behind a wall, wholly hidden, and walks out into the open and back."""
        for attempt in range(4000):
            p = self.candidate(attempt, self.plan.spread, False)
            if not self.ground.can_stand(p) or not clear_of_people(self.eye, p, self.taken):
                continue
            u, v, d = self.toward_eye(p)
            gap, depth, width = 0.9, 1.0, 3.0
            height = round(TALL_LINE + (gap + depth) * self.slope(d, TALL_LINE) + 0.3, 2)
            centre, size, yaw = self.cover_for(p, gap, depth, width, height)
            if not self.prop_fits(centre, width / 2):
                continue
            side = 1 if self.rng.random() < 0.5 else -1
            reach = width / 2 + 0.6 + walk_out
            end = [round(p[0] + v[0] * side * reach, 2), 0.0, round(p[2] + v[1] * side * reach, 2)]
            if not self.ground.in_sight(self.eye, end) or not self.walk_fits(p, end, sight=False):
                continue
            wall = self.prop_box(centre, size, yaw)
            if not all(segment_hits_box(self.eye, [p[0], h, p[2]], wall) for h in (0.45, 1.2, 1.76, 1.9)):
                continue
            if segment_hits_box(self.eye, [end[0], 1.76, end[2]], wall):
                continue
            self.add_prop(kind, centre, size, yaw)
            self.taken += [p] + self.samples(p, end)
            return p, [p, end]
        raise SystemExit("no spot behind a wall in sight of the spawn at %s" % (self.eye,))

    def place_beside(self, thug):
        """A citizen a step to the side of a thug, as the eye sees them: a shot a little off hits him."""
        u, v, d = self.toward_eye(thug)
        for attempt in range(400):
            r = self.rng.uniform(1.25, 1.7) * (1 if self.rng.random() < 0.5 else -1)
            back = self.rng.uniform(-0.4, 0.4)
            p = [round(thug[0] + v[0] * r + u[0] * back, 2), 0.0, round(thug[2] + v[1] * r + u[1] * back, 2)]
            others = [q for q in self.taken if q is not thug]
            if not self.ground.can_stand(p) or not self.ground.in_sight(self.eye, p):
                continue
            if not clear_of_people(self.eye, p, others, gap=1.0, spacing=2.5) or near_line(self.eye, thug, p, 0.9):
                continue
            self.taken.append(p)
            return p
        return None

    def place_crossing(self, thug):
        """A citizen who walks back and forth a step in front of a thug, across the line of fire."""
        u, v, d = self.toward_eye(thug)
        ahead, half = 1.3, 4.5
        a = [round(thug[0] + u[0] * ahead + v[0] * half, 2), 0.0, round(thug[2] + u[1] * ahead + v[1] * half, 2)]
        b = [round(thug[0] + u[0] * ahead - v[0] * half, 2), 0.0, round(thug[2] + u[1] * ahead - v[1] * half, 2)]
        others = [q for q in self.taken if math.hypot(q[0] - thug[0], q[2] - thug[2]) > 0.01]
        for q in (a, b):
            if not self.ground.can_stand(q) or not self.ground.in_sight(self.eye, q):
                return None
            if not clear_of_people(self.eye, q, others, gap=1.0, spacing=2.0):
                return None
        self.taken += [a, b]
        return a, [a, b]

    def face_spawn(self, p, turn=0.0):
        """Yaw in degrees that turns a person at p toward the vantage point, give or take `turn`."""
        return round(math.degrees(math.atan2(self.spawn[0] - p[0], self.spawn[1] - p[2])) + turn, 1)


# =============================================================================================
# Scene objects
# =============================================================================================

def person(role, name, p, yaw, path=None, overrides=None, active=True, children=None, escape=False, speed=1.4):
    o = {"prefab": "prefabs/%s.json" % role, "name": name,
         "transform": {"position": p, "rotation": [0, yaw, 0]}}
    if not active:
        o["active"] = False
    ov = dict(overrides or {})
    if path:
        # A patrol walks there and back; an escape is a run to cover that ends there.
        ov["#PathFollower"] = {"points": path, "speed": 3.2, "loop": False} if escape else \
            {"points": path, "speed": speed, "loop": True}
    if ov:
        o["overrides"] = ov
    if children:
        o["children"] = children
    return o


def citizen_overrides(rng):
    shirt = rng.choice(SHIRTS)
    return {"Body/Torso#MeshRenderer": {"color": shirt},
            "Body/LeftArm/UpperArm#MeshRenderer": {"color": shirt},
            "Body/RightArm/UpperArm#MeshRenderer": {"color": shirt}}


def cover_pieces(props, look):
    """The level's own cover: solid boxes (a shot stops at them) in the environment's look."""
    _, color, texture = look
    pieces = [{"name": name, "transform": {"position": centre, "rotation": [0, yaw, 0], "scale": size},
               "components": [comp("MeshRenderer", **{"mesh": "Cube", "color": color, "texture": texture}),
                              comp("BoxCollider")]}
              for (name, centre, size, yaw) in props]
    return {"name": "Cover", "children": pieces}


def marker(name, p):
    return {"name": name, "transform": {"position": p}}


def searchlight(base, look_points, root_name):
    # A lamp on a pole that swings from the gate toward the yard when play begins.
    lamp = {"name": "Lamp", "transform": {"position": [base[0], 6.0, base[2]]},
            "components": [comp("SCLevel01", **{
                "lookAtObjects": ["@%s/Searchlight/Point%d" % (root_name, i) for i in range(len(look_points))],
                "speed": 1.5})],
            "children": [{"name": "Head", "transform": {"position": [0, 0, 0.3], "rotation": [90, 0, 0], "scale": [0.9, 0.4, 0.9]},
                          "components": [comp("MeshRenderer", **{"mesh": "Cylinder", "color": [0.2, 0.2, 0.22, 1]})]},
                         {"name": "Glass", "transform": {"position": [0, 0, 0.72], "rotation": [90, 0, 0], "scale": [0.8, 0.02, 0.8]},
                          "components": [comp("MeshRenderer", **{"mesh": "Cylinder", "color": [1.0, 0.95, 0.7, 1]})]}]}
    pole = {"name": "Pole", "transform": {"position": [base[0], 3.0, base[2]], "scale": [0.25, 3.0, 0.25]},
            "components": [comp("MeshRenderer", **{"mesh": "Cylinder", "color": [0.35, 0.36, 0.32, 1]})]}
    return {"name": "Searchlight", "children": [pole, lamp] + [marker("Point%d" % i, q) for i, q in enumerate(look_points)]}


def race_path(race):
    if race == "oval":  # round the oval's track band
        return [[round(52 * math.sin(a), 2), 0.0, round(52 * math.cos(a), 2)]
                for a in (2 * math.pi * i / 16 for i in range(16))]
    if race == "straight":  # up one side of the straight and down the other
        return [[-3.5, 0.0, -95.0], [-3.5, 0.0, 95.0], [3.5, 0.0, 95.0], [3.5, 0.0, -95.0]]
    return [[0.0, 1.0, -49.0], [0.0, 1.0, -11.0]]  # the toy track's base


def race_cars(race, root_name):
    path = race_path(race)
    cars = []
    colours = [[0.85, 0.10, 0.10, 1], [0.10, 0.35, 0.85, 1]]
    for i, colour in enumerate(colours):
        # The two cars run half a lap apart (on the toy track, toward each other).
        turn = (i * len(path)) // 2
        points = path[turn:] + path[:turn]
        if race == "toyTrack":
            points = path if i == 0 else list(reversed(path))
        cars.append({"prefab": "prefabs/RaceCar.json", "name": "RaceCar%d" % (i + 1),
                     "transform": {"position": points[0]},
                     "overrides": {"#PathFollower": {"points": points, "closed": race != "toyTrack", "loop": True,
                                                     "speed": 14.0 if race != "toyTrack" else 6.0},
                                   "Chassis#MeshRenderer": {"color": colour},
                                   "Nose#MeshRenderer": {"color": colour}}})
    return {"name": "RaceCars", "children": cars}


def police_hud(root_name):
    # The officer's health on screen while the shoot-out lasts; when it runs out he falls.
    base = "%s/ShootOut/PoliceHud" % root_name
    bar = {"name": "Bar", "components": [
        # Top left under the minimap (its caption too), clear of the time bar and the lines of information.
        comp("UiRect", **{"anchorFrom": [0, 1], "anchorTo": [0, 1], "origin": [0, 1],
                                      "offset": [20, -345], "sizeOverAnchors": [300, 24]}),
        comp("Image", **{"color": [0, 0, 0, 0.6], "sprite": "rounded"}),
        comp("Slider", **{"minValue": 0, "maxValue": 1, "value": 1, "interactable": False,
                                      "fillRect": "@%s/Bar/Fill#UiRect" % base})],
        "children": [
            {"name": "Fill", "components": [
                comp("UiRect", **{"anchorFrom": [0, 0], "anchorTo": [1, 1], "sizeOverAnchors": [-6, -6]}),
                comp("Image", **{"color": [0.20, 0.45, 0.95, 1], "sprite": "rounded"})]},
            {"name": "Caption", "components": [
                comp("UiRect", **{"anchorFrom": [0, 1], "anchorTo": [1, 1], "origin": [0.5, 0],
                                              "offset": [0, 4], "sizeOverAnchors": [0, 30]}),
                comp("Text", **{"text": "POLICE OFFICER", "fontSize": 20, "alignment": "Centre",
                                            "color": [1, 1, 1, 1], "font": "DejaVuSans-Bold", "catchesPointer": False})]}]}
    return {"name": "PoliceHud", "components": [
        # Over the story canvas, so above the scope; shown only while the play screen is on top.
        comp("Canvas", **{"designSize": [1280, 720], "widthToHeightBalance": 0.5, "drawOrder": 1}),
        comp("UiGroup", **{"catchesPointer": False, "interactable": False}),
        comp("PlayScreenLayer"),
        comp("HealthBarWatch", **{
            "bar": "@%s/Bar#Slider" % base,
            "onEmpty": [{"target": "@%s/ShootOut/Police" % root_name, "type": "DamageManager", "handler": "Dead", "arg": 1}]})],
        "children": [bar]}


# =============================================================================================
# One level
# =============================================================================================

# A level row's specials (assets/data/LevelSettings.json) and what each is when left out.
SPECIALS = {"hasAction": False, "haveToRun": False, "hostage": None, "shootOut": False, "railScope": None, "sideHints": []}
SETTINGS = {"level", "useTime", "minutes", "seconds", "useMinimap", "levelEnvironment", "windSpeed", "distance", "spawn",
            "spawnYaw", "thugs", "citizens"}
SPECIAL_PARTS = {"hostage": {"throwAfter"}, "railScope": {"rightLimit", "leftLimit", "seeUp", "seeDown"}}


def level_specials(story, level):
    """The row's specials with their defaults filled in; a key the table does not know, or a
    special missing a part, stops the generator naming the row."""
    where = "data/LevelSettings.json: %s level %s" % (story, level.get("level"))
    unknown = sorted(set(level) - SETTINGS - set(SPECIALS))
    if unknown:
        raise SystemExit("%s: unknown key %s (a row takes %s)" % (where, ", ".join(unknown),
                                                                   ", ".join(sorted(SETTINGS | set(SPECIALS)))))
    specials = {k: level.get(k, default) for k, default in SPECIALS.items()}
    for name, parts in SPECIAL_PARTS.items():
        value = specials[name]
        if value is not None and (not isinstance(value, dict) or set(value) != parts):
            raise SystemExit("%s: %s takes {%s}, got %s" % (where, name, ", ".join(sorted(parts)), value))
    hostage = specials["hostage"]
    if hostage is not None:
        limit = level.get("minutes", 0) * 60 + level.get("seconds", 0)
        # The level's countdown is the hostage's: it runs out as he is thrown.
        if not level.get("useTime") or abs(limit - hostage["throwAfter"]) > 1e-6:
            raise SystemExit("%s: a hostage level counts down to the throw: useTime with minutes and seconds of %g s "
                             "(its throwAfter), got %s" % (where, hostage["throwAfter"],
                                                           "%g s" % limit if level.get("useTime") else "no time limit"))
    if any(side not in ("left", "right") for side in specials["sideHints"]):
        raise SystemExit("%s: sideHints are \"left\" or \"right\", got %s" % (where, specials["sideHints"]))
    return specials


def thug_roles(plan, count, have_to_run):
    """What each thug does: stands in the open, behind cover, off to the side, walks a patrol, comes out
    from behind a wall now and then, or (a level where they run) flees once the first falls."""
    if have_to_run:
        head = "aside" if (plan.aside and count > 1) else ("covered" if plan.covered else "open")
        return ([head] + ["escape"] * (count - 1))[:count]
    roles = ["emerging"] * min(plan.emerging, max(0, count - 1)) if count > 1 else ["emerging"] * min(plan.emerging, 1)
    if count - len(roles) >= 3 or (count - len(roles) == 2 and not roles):
        roles.append("patrol")
    # At least one thug keeps his place in the open or behind cover, for the citizens beside him.
    roles += ["aside"] * max(0, min(plan.aside, count - len(roles) - 1))
    roles += ["covered"] * max(0, min(plan.covered, count - len(roles)))
    roles += ["open"] * (count - len(roles))
    return roles


def populate(story, level, place, ground_parts, rail=None):
    """The level root's people and props, its progress tracker, and what the briefing's OK starts.
    `place` is the level's row of data/Environments.json; `rail` holds the rail
    scope's limits on a level played through it (people stand within its reach).

    Returns (children, components, ok_bindings)."""
    key = (story, level["level"])
    n = level["level"]
    specials = level_specials(story, level)
    root_name = "Level %d" % n
    rng = random.Random("%s-%d" % key)
    scenery, stands = ground_parts
    race = place.get("race")
    no_stand = [tuple(r) for r in place.get("noStand", [])]  # water, race lines
    ground = Ground(scenery, stands, no_stand)
    if race == "oval":  # the oval's track band, by distance from its centre line
        base = ground.can_stand
        ground.can_stand = lambda p: base(p) and abs(math.hypot(p[0], p[2]) - 52.0) > 6.0
    thugs, citizens = level["thugs"], level["citizens"]
    has_action, have_to_run = specials["hasAction"], specials["haveToRun"]
    plan = Plan(story, n, thugs, have_to_run, rail is not None)
    if rail:
        # The rail runs along world x: everyone stands where a slide of the scope reaches.
        sx = level["spawn"][0]
        lo, hi = sx - rail["leftLimit"] + 4.0, sx + rail["rightLimit"] - 4.0
        reach = ground.can_stand
        ground.can_stand = lambda p: reach(p) and lo <= p[0] <= hi
    placer = Placer(level, ground, rng, plan)

    children, bindings = [], []
    if place.get("searchlight"):
        # Placed first, so the people are placed in sight past its pole.
        sx, sz = placer.spawn
        f, r = placer.forward, placer.right
        base = [round(sx + f[0] * 20 + r[0] * 9, 2), 0, round(sz + f[1] * 20 + r[1] * 9, 2)]
        gate = [round(base[0] + r[0] * 15, 2), 0.0, round(base[2] + r[1] * 15, 2)]
        yard = [round(sx + f[0] * 55, 2), 0.0, round(sz + f[1] * 55, 2)]
        children.append(searchlight(base, [gate, yard], root_name))
        ground.boxes.append(([base[0] - 0.6, 0, base[2] - 0.6], [base[0] + 0.6, 6.6, base[2] + 0.6]))
        bindings.append({"target": "@%s/Searchlight/Lamp" % root_name, "type": "SCLevel01", "handler": "NextObject", "arg": 1})

    walkers = 0

    # The hostage: thrown by the first two thugs unless they die before the countdown runs out.
    first = 0
    if specials["hostage"]:
        hostage_at, _ = placer.place(spread=18.0)
        yaw = placer.face_spawn(hostage_at)
        children.append(person("Citizen", "Hostage", hostage_at, yaw, overrides=dict(
            citizen_overrides(rng), **{"#Animator": {"defaultState": "HandsUp"}})))
        countdown = specials["hostage"]["throwAfter"]
        # The countdown rides on the first thrower: shoot him in time and it never runs out.
        throw = {"name": "HostageThrow", "active": False, "components": [
            comp("Animator", **{"states": [
                {"name": "Countdown", "length": countdown, "events": [{"time": countdown, "handler": "Push"}], "next": "Done"},
                {"name": "Done", "length": 1.0, "loop": True}]}),
            comp("LevelFour", **{"thug": "@%s/Thug1#DamageManager" % root_name,
                                              "thug2": "@%s/Thug2#DamageManager" % root_name,
                                              "citizen": "@%s/Hostage#DamageManager" % root_name})]}
        for i in range(2):
            p, _ = placer.place(near=hostage_at)
            toward = round(math.degrees(math.atan2(hostage_at[0] - p[0], hostage_at[2] - p[2])), 1)
            children.append(person("Thug", "Thug%d" % (i + 1), p, toward, children=[throw] if i == 0 else None))
        first = 2
        bindings.append({"target": "@%s/Thug1/HostageThrow" % root_name, "type": "SceneObject", "handler": "SetShown",
                         "arg": True})
        citizens -= 1

    # The shoot-out: one thug fires on an officer; the group comes to life when play begins.
    if specials["shootOut"]:
        shooter_at, _ = placer.place(spread=15.0)
        police_at, _ = placer.place(near=shooter_at)
        shooter_yaw = round(math.degrees(math.atan2(police_at[0] - shooter_at[0], police_at[2] - shooter_at[2])), 1)
        police_yaw = round(shooter_yaw + 180.0, 1)
        base = "%s/ShootOut" % root_name
        group = {"name": "ShootOut", "active": False, "children": [
            person("Thug", "Shooter", shooter_at, shooter_yaw, overrides={
                "#EnemyShoot": {"isPolice": True, "opponent": "@%s/PoliceHud/Bar#Slider" % base, "damageToPolice": 0.04},
                "#Animator": {"defaultState": "Aim"}}),
            person("Police", "Police", police_at, police_yaw, overrides={
                "#EnemyShoot": {"isPolice": True, "damageToPolice": 0.0}, "#Animator": {"defaultState": "Aim"}}),
            police_hud(root_name),
        ]}
        children.append(group)
        bindings.append({"target": "@" + base, "type": "SceneObject", "handler": "SetShown", "arg": True})
        first += 1

    low, tall = ((c["name"], c["color"], c["texture"]) for c in (place["cover"]["low"], place["cover"]["tall"]))
    roles = thug_roles(plan, thugs - first, have_to_run)
    standing = []  # thugs who keep their place, for the citizens beside them
    asides = 0
    for i, role in zip(range(first, thugs), roles):
        name = "Thug%d" % (i + 1)
        path, speed = None, plan.patrol_speed
        if role == "covered":
            p = placer.place_covered(low[0])
        elif role == "emerging":
            p, path = placer.place_emerging(tall[0], plan.patrol_length * 0.6)
            speed = round(speed * 0.8, 2)
        elif role == "patrol":
            p, path = placer.place(walk=plan.patrol_length)
        elif role == "escape":
            p, path = placer.place(walk=12.0)  # the escape route they take once the first of them falls
        elif role == "aside":
            sides = specials["sideHints"]
            if len(sides) <= asides:
                raise SystemExit("data/LevelSettings.json: %s level %d: sideHints says on which side thug %d stands "
                                 "(\"left\" or \"right\", as the level's hint): give one more" % (story, n, i + 1))
            p, _ = placer.place(aside=sides[asides])
            asides += 1
        else:
            p, _ = placer.place()
        if path:
            walkers += 1
        else:
            standing.append(p)
        yaw = placer.face_spawn(p, rng.uniform(-60, 60))
        children.append(person("Thug", name, p, yaw, path=path, escape=role == "escape", speed=speed))

    crossing = 1 if (plan.crossing and citizens > 0 and standing) else 0
    beside = min(plan.beside, citizens - crossing, len(standing))
    near_thugs = rng.sample(standing, len(standing))
    for i in range(citizens):
        path, p = None, None
        if i < crossing:
            found = placer.place_crossing(near_thugs[0])
            if found:
                p, path = found
        elif i < crossing + beside:
            p = placer.place_beside(near_thugs[i % len(near_thugs)])
        if p is None:
            walk = 6.0 if (i == citizens - 1 and citizens > 2 and not have_to_run) else 0.0
            p, path = placer.place(walk=walk)
        if path:
            walkers += 1
        yaw = placer.face_spawn(p, rng.uniform(-90, 90))
        children.append(person("Citizen", "Citizen%d" % (i + 1), p, yaw, path=path, overrides=citizen_overrides(rng),
                               speed=1.3))

    if placer.props:
        children.append(cover_pieces(placer.props, low))
    if walkers and not have_to_run:
        bindings.append({"target": "@" + root_name, "type": "LevelProgress", "handler": "StartLevel"})

    if race:
        children.append(race_cars(race, root_name))

    tracker = comp("LevelProgress", **{"hasAction": has_action, "haveToRun": have_to_run})
    return children, [tracker], bindings
