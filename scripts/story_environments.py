"""The ten places of the story levels, for scripts/make_story_scenes.py: each built from primitives
(cube, sphere, capsule, cylinder, plane) by a function of its own, in its own palette, around the
levels' vantage points.

Every shape is a world-space `Shape` (the first six fields are what story_people.py reads as
blocking boxes), so people are only ever placed where the scenery leaves them in sight. Tall
landmarks stand beside or beyond the ground the vantage points look over; what lies across those
views is flat (runways, pitches, tracks, streets) or low. Every shape is solid (a shot stops at it,
the rig cannot walk through it) unless it is part of the sky (stars, planets).

Beyond the playing ground each place reaches to the horizon: its ground runs on under the fog and
a ring of far scenery (hills, sea, a skyline, stars, as fits it) stands against the sky, so no edge
of the world shows; each place's `Sky` sets the fog and the sky's colours to match.

Sizes follow the meshes: a cube of scale 1 is 1 m a side, a sphere 1 m across, a cylinder or capsule
1 m across and 2 m tall, a plane 1 m square.
"""

import math
import random
from collections import namedtuple

# solid: it has a collider; shadows: it casts the sun's shadow (far scenery does not).
Shape = namedtuple("Shape", "name mesh position scale color rotation texture solid shadows", defaults=(True, True))

# How a place's air and sky look: the fog that swallows the far ground, and the sky's colours at
# the top, at the horizon and below it (the horizon and below match the fog, so the far edge of
# the ground melts into the sky). No fog: density 0.
Sky = namedtuple("Sky", "fog_color fog_density top horizon", defaults=(None,))

# The ground reaches this far out either way from the middle of a place (the camera sees 1500 m).
FAR_GROUND = 1600.0


def _r(values):
    return [round(v, 3) for v in values]


class Kit:
    """Collects an environment's shapes, each named once."""

    def __init__(self, ground_color, ground_texture=None, stand=([0.50, 0.47, 0.44, 1], "concrete"), sky=None):
        self.ground_color = ground_color
        self.ground_texture = ground_texture
        self.stand = stand  # colour and texture of the towers the vantage points stand on
        self.sky = sky or Sky([0.78, 0.85, 0.92, 1], 0.002, [0.30, 0.50, 0.85, 1])
        # The ground's extent (x0, z0, x1, z1): out to the horizon unless a place ends sooner.
        self.ground = (-FAR_GROUND, -FAR_GROUND, FAR_GROUND, FAR_GROUND)
        self.shapes = []
        self.names = set()

    def add(self, name, mesh, position, scale, color, rotation=None, texture=None, solid=True, shadows=True):
        if name in self.names:
            raise SystemExit("environment shape named twice: %s" % name)
        self.names.add(name)
        rot = _r(rotation) if rotation and any(rotation) else None
        self.shapes.append(Shape(name, mesh, _r(position), _r(scale), color, rot, texture, solid, shadows))

    def box(self, name, base, size, color, yaw=0.0, texture=None, pitch=0.0, roll=0.0, shadows=True):
        """A cube standing on `base` (x, y of its bottom, z)."""
        x, y, z = base
        self.add(name, "Cube", [x, y + size[1] / 2.0, z], size, color, [pitch, yaw, roll], texture, shadows=shadows)

    def cylinder(self, name, base, diameter, height, color, texture=None, shadows=True):
        """An upright cylinder standing on `base`."""
        x, y, z = base
        self.add(name, "Cylinder", [x, y + height / 2.0, z], [diameter, height / 2.0, diameter], color, None, texture,
                 shadows=shadows)

    def disc(self, name, center, diameter, height, color, texture=None):
        self.cylinder(name, [center[0], center[1], center[2]], diameter, height, color, texture)

    def sphere(self, name, center, diameter, color, squash=1.0, texture=None, shadows=True):
        self.add(name, "Sphere", center, [diameter, diameter * squash, diameter], color, None, texture, shadows=shadows)

    def beam(self, name, a, b, thickness, color, texture=None, width=None):
        """A cube stretched from point a to point b (any direction)."""
        dx, dy, dz = (b[i] - a[i] for i in range(3))
        length = math.sqrt(dx * dx + dy * dy + dz * dz)
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
        mid = [(a[i] + b[i]) / 2.0 for i in range(3)]
        self.add(name, "Cube", mid, [width or thickness, thickness, length], color, [pitch, yaw, 0], texture)

    def ribbon(self, name, points, width, height, color, closed=False, y=0.0, texture=None):
        """A flat strip along a polyline (a road, a track), one slab per segment."""
        pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
        for i, (a, b) in enumerate(pairs):
            dx, dz = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dx, dz) + width * 0.3
            yaw = math.degrees(math.atan2(dx, dz))
            self.add("%s%d" % (name, i + 1), "Cube", [(a[0] + b[0]) / 2.0, y + height / 2.0, (a[1] + b[1]) / 2.0],
                     [width, height, length], color, [0, yaw, 0], texture)


def arc(cx, cz, radius, start, end, steps):
    """Points on a circle (angles in degrees from +z toward +x)."""
    out = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        out.append((cx + radius * math.sin(a), cz + radius * math.cos(a)))
    return out


WHITE = [0.95, 0.95, 0.95, 1]
BLACK = [0.06, 0.06, 0.07, 1]
ASPHALT = [0.17, 0.17, 0.19, 1]
GLASS = [0.25, 0.45, 0.60, 1]
STEEL = [0.55, 0.57, 0.60, 1]
TYRE = [0.08, 0.08, 0.08, 1]


def car(kit, name, x, z, yaw, color, length=4.2, formula=False):
    """A road car or a single-seater, parked (its wheels still)."""
    s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))

    def at(side, fwd, up):
        return [x + side * c + fwd * s, up, z - side * s + fwd * c]

    if formula:
        kit.add(name + "Body", "Cube", at(0, 0, 0.45), [0.9, 0.5, length], color, [0, yaw, 0])
        kit.add(name + "Wing", "Cube", at(0, length / 2 + 0.2, 0.25), [1.9, 0.1, 0.5], color, [0, yaw, 0])
        kit.add(name + "RearWing", "Cube", at(0, -length / 2, 1.0), [1.6, 0.1, 0.4], BLACK, [0, yaw, 0])
        kit.add(name + "Cockpit", "Sphere", at(0, -0.2, 0.8), [0.6, 0.5, 0.9], BLACK)
        wheels = [(-0.95, 1.3), (0.95, 1.3), (-0.95, -1.3), (0.95, -1.3)]
        size = 0.75
    else:
        kit.add(name + "Body", "Cube", at(0, 0, 0.75), [1.8, 0.8, length], color, [0, yaw, 0])
        kit.add(name + "Cabin", "Cube", at(0, -0.2, 1.45), [1.6, 0.6, length * 0.5], GLASS, [0, yaw, 0])
        wheels = [(-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3)]
        size = 0.7
    for i, (side, fwd) in enumerate(wheels):
        kit.add("%sWheel%d" % (name, i + 1), "Cylinder", at(side, fwd, size / 2), [size, 0.15, size], TYRE, [0, yaw, 90])


# =============================================================================================
# The far scenery: what stands between the playing ground and the sky
# =============================================================================================

def _angle_of(x, z):
    return math.degrees(math.atan2(x, z)) % 360.0


def _outside(angle, gaps):
    """True when the bearing (degrees from +z toward +x) lies in none of the (from, to) gaps."""
    for a, b in gaps:
        if (a <= angle <= b) if a <= b else (angle >= a or angle <= b):
            return False
    return True


def hill(kit, name, x, z, width, height, color, texture="grass"):
    """A hill: the crown of a big sphere sunk into the ground, `width` across at its foot and
    `height` tall (the sphere's own collider fits it exactly)."""
    radius = ((width / 2.0) ** 2 + height ** 2) / (2.0 * height)
    kit.add(name, "Sphere", [x, height - radius, z], [2 * radius] * 3, color, texture=texture, shadows=False)


def hill_ring(kit, prefix, count, near, far, low, high, colors, seed, gaps=(), spread=(5.0, 8.0), texture="grass"):
    """A closed ring of hills round the middle of the place (bearings in `gaps` left open), each
    wide enough to overlap its neighbours, so no edge of the ground shows between them."""
    rng = random.Random(seed)
    for i in range(count):
        bearing = (360.0 * (i + rng.uniform(-0.25, 0.25)) / count) % 360.0
        d = rng.uniform(near, far)
        h = rng.uniform(low, high)
        # At least the arc to the next hill and a third more, so the ring closes.
        w = max(h * rng.uniform(*spread), 1.35 * 2 * math.pi * d / count)
        x, z = d * math.sin(math.radians(bearing)), d * math.cos(math.radians(bearing))
        if not _outside(bearing, gaps):
            continue
        hill(kit, "%s%d" % (prefix, i + 1), x, z, w, h, colors[i % len(colors)], texture)


def mesa(kit, name, x, z, width, height, color, texture="sand"):
    """A flat-topped rock standing out of the plain (a cylinder: its collider fits it)."""
    kit.add(name, "Cylinder", [x, height / 2.0, z], [width, height / 2.0, width], color, texture=texture, shadows=False)


def woods(kit, prefix, clumps, near, far, color, seed, gaps=(), trees=7):
    """Clumps of trees in the middle distance: round crowns on the ground, no trunks to see."""
    rng = random.Random(seed)
    n = 0
    for c in range(clumps):
        bearing = (360.0 * (c + rng.uniform(0.0, 0.6)) / clumps) % 360.0
        d = rng.uniform(near, far)
        if not _outside(bearing, gaps):
            continue
        cx, cz = d * math.sin(math.radians(bearing)), d * math.cos(math.radians(bearing))
        for t in range(trees):
            n += 1
            size = rng.uniform(9.0, 15.0)
            x, z = cx + rng.uniform(-22, 22), cz + rng.uniform(-22, 22)
            shade = rng.uniform(0.85, 1.1)
            kit.sphere("%s%d" % (prefix, n), [x, size * 0.42, z], size,
                       [min(1.0, color[0] * shade), min(1.0, color[1] * shade), min(1.0, color[2] * shade), 1],
                       texture="noise", shadows=False)


def skyline(kit, prefix, near, far, step, low, high, colors, seed, keep=0.6, gaps=(), clear=130.0, streets=()):
    """Blocks of towers on a street grid from `near` to `far` out (a square ring, `clear` metres
    from the middle left open): the city the place stands in, seen over its own buildings. No
    tower stands on `streets`: (axis "x" or "z", the line's coordinate, half its width) for the
    streets running along that axis."""
    rng = random.Random(seed)
    n = 0
    cells = int(far // step)
    for i in range(-cells, cells + 1):
        for j in range(-cells, cells + 1):
            x, z = i * step, j * step
            d = max(abs(x), abs(z))
            if d < max(near, clear) or math.hypot(x, z) > far or not _outside(_angle_of(x, z), gaps):
                continue
            if rng.random() > keep:
                continue
            w = rng.uniform(0.45, 0.7) * step
            depth = w * rng.uniform(0.8, 1.2)
            # Taller the further out: the skyline rises behind the near blocks.
            h = rng.uniform(low, high) * (0.7 + 0.6 * (math.hypot(x, z) - near) / max(far - near, 1.0))
            across = {"x": (z, depth), "z": (x, w)}  # a street along x crosses the block's z extent
            if any(abs(across[axis][0] - line) < across[axis][1] / 2.0 + half for axis, line, half in streets):
                continue
            n += 1
            kit.box("%s%d" % (prefix, n), [x, 0, z], [w, round(h, 1), depth], colors[n % len(colors)], shadows=False)


def stars(kit, count, seed, below=True):
    """Stars on every side, below the level of the deck too (seen past its edge): part of the sky,
    so nothing strikes them."""
    rng = random.Random(seed)
    for i in range(count):
        a = math.radians(i * 137.5)
        up = rng.uniform(-0.95 if below else 0.03, 0.95)
        r = rng.uniform(700, 860)
        flat = math.sqrt(1.0 - up * up)
        kit.add("Star%d" % (i + 1), "Sphere", [r * flat * math.sin(a), r * up, r * flat * math.cos(a)],
                [2.5 + (i % 3)] * 3, WHITE, solid=False, shadows=False)


GREEN_HILLS = [[0.33, 0.43, 0.30, 1], [0.38, 0.46, 0.33, 1], [0.30, 0.40, 0.31, 1]]
FAR_HILLS = [[0.42, 0.49, 0.50, 1], [0.46, 0.52, 0.54, 1]]
TOWER_FACES = [[0.62, 0.66, 0.72, 1], [0.72, 0.70, 0.66, 1], [0.55, 0.60, 0.66, 1], [0.68, 0.62, 0.56, 1]]
WOODS = [0.22, 0.38, 0.20, 1]


# =============================================================================================
# The ten environments
# =============================================================================================

def airport():
    kit = Kit([0.42, 0.50, 0.32, 1], "grass")
    # The runway across the field, its centre line and threshold bars; a taxiway to the apron.
    kit.box("Runway", [-10, 0, -35], [230, 0.1, 30], ASPHALT, texture="noise")
    for i in range(14):
        kit.box("RunwayLine%d" % (i + 1), [-115 + i * 17, 0.1, -35], [8, 0.04, 0.8], WHITE)
    for i in range(6):
        kit.box("Threshold%d" % (i + 1), [-118, 0.1, -46 + i * 4.4], [10, 0.04, 1.6], WHITE)
    kit.box("Taxiway", [10, 0, -2], [14, 0.1, 36], ASPHALT)
    kit.box("Apron", [35, 0, 25], [80, 0.1, 22], [0.55, 0.55, 0.56, 1], texture="concrete")
    # The terminal behind the apron: a long glass hall with a roof, gates and a control tower.
    kit.box("Terminal", [40, 0, 48], [70, 10, 18], [0.78, 0.82, 0.86, 1], texture="grid")
    kit.box("TerminalGlass", [40, 2, 38.9], [68, 6, 0.3], GLASS)
    kit.box("TerminalRoof", [40, 10, 48], [74, 1.2, 22], [0.92, 0.92, 0.94, 1])
    for i in range(3):
        kit.box("JetBridge%d" % (i + 1), [18 + i * 20, 3, 35], [3, 2.5, 8], [0.70, 0.72, 0.74, 1])
    kit.cylinder("ControlTower", [85, 0, 20], 5, 28, [0.90, 0.90, 0.88, 1], texture="concrete")
    kit.cylinder("TowerCab", [85, 28, 20], 9, 4, GLASS)
    kit.cylinder("TowerCap", [85, 32, 20], 10, 0.8, WHITE)
    # Aircraft: two at the gates, one taxiing, one on the runway.
    for i, (x, z, yaw, tail) in enumerate([(18, 24, 0, [0.80, 0.10, 0.10, 1]), (58, 24, 0, [0.10, 0.25, 0.70, 1]),
                                           (10, -8, 180, [0.95, 0.65, 0.10, 1]), (60, -35, 90, [0.10, 0.55, 0.35, 1])]):
        jet(kit, "Jet%d" % (i + 1), x, z, yaw, tail)
    # A cargo jet parked on the west apron, nose to the runway.
    kit.box("WestApron", [-80, 0, 20], [40, 0.1, 50], [0.55, 0.55, 0.56, 1], texture="concrete")
    jet(kit, "CargoJet", -85, 20, 180, [0.30, 0.30, 0.35, 1])
    kit.box("FireStation", [-105, 0, 60], [16, 7, 20], [0.80, 0.15, 0.12, 1], texture="brick")
    # Hangars beyond the runway, a fuel truck and baggage carts on the apron, a windsock.
    for i in range(3):
        kit.box("Hangar%d" % (i + 1), [-80 + i * 45, 0, -95], [36, 14, 24], [0.62, 0.66, 0.70, 1], texture="metal")
        kit.box("HangarDoor%d" % (i + 1), [-80 + i * 45, 0, -82.9], [28, 11, 0.3], [0.35, 0.38, 0.42, 1])
    kit.box("FuelTruck", [32, 0, 16], [2.5, 2.6, 7], [0.95, 0.85, 0.20, 1])
    for i in range(4):
        kit.box("BaggageCart%d" % (i + 1), [45 + i * 3.2, 0, 16], [2, 1.2, 2.6], [0.30, 0.32, 0.36, 1])
    kit.cylinder("WindsockPole", [-60, 0, -12], 0.3, 6, WHITE)
    kit.add("Windsock", "Capsule", [-58.5, 6, -12], [0.6, 1.2, 0.6], [1.0, 0.45, 0.05, 1], [0, 0, 90], "stripes")
    # The runway runs on out of the field; woods and rolling country round the airfield.
    kit.box("RunwayRunWest", [-302.5, 0, -35], [355, 0.1, 30], ASPHALT, texture="noise")
    kit.box("RunwayRunEast", [292.5, 0, -35], [375, 0.1, 30], ASPHALT, texture="noise")
    woods(kit, "Wood", 9, 260, 380, WOODS, "airport-woods", gaps=((75, 105), (255, 285)))
    hill_ring(kit, "Hill", 16, 520, 640, 18, 40, GREEN_HILLS, "airport-hills")
    hill_ring(kit, "FarHill", 14, 850, 1050, 60, 110, FAR_HILLS, "airport-far")
    return kit


def jet(kit, name, x, z, yaw, tail_color):
    s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))

    def at(side, fwd, up):
        return [x + side * c + fwd * s, up, z - side * s + fwd * c]

    body = [0.96, 0.96, 0.98, 1]
    kit.add(name + "Fuselage", "Capsule", at(0, 0, 3.2), [3.6, 15, 3.6], body, [90, yaw, 0])
    kit.add(name + "Wings", "Cube", at(0, -1, 2.4), [30, 0.5, 5], body, [0, yaw, 0])
    kit.add(name + "Tailplane", "Cube", at(0, -13, 3.6), [10, 0.4, 2.6], body, [0, yaw, 0])
    kit.add(name + "Fin", "Cube", at(0, -13, 6.5), [0.5, 6, 3.5], tail_color, [0, yaw, 0])
    for i, side in enumerate((-6, 6)):
        kit.add("%sEngine%d" % (name, i + 1), "Cylinder", at(side, 0.5, 1.6), [1.8, 1.8, 1.8], [0.70, 0.72, 0.75, 1],
                [90, yaw, 0])
    kit.add(name + "Windows", "Cube", at(0, 12.5, 4.2), [2.6, 0.6, 1.6], BLACK, [0, yaw, 0])


def train():
    kit = Kit([0.40, 0.36, 0.30, 1], "noise", ([0.62, 0.40, 0.30, 1], "brick"),
              Sky([0.78, 0.82, 0.86, 1], 0.002, [0.34, 0.52, 0.82, 1]))
    # Three tracks along z: ballast, two rails, sleepers.
    for t, x in enumerate((-9.0, 7.0, 30.0)):
        kit.box("Ballast%d" % (t + 1), [x, 0, 0], [4.2, 0.12, 240], [0.45, 0.42, 0.38, 1], texture="noise")
        for r, dx in enumerate((-0.75, 0.75)):
            kit.box("Rail%d_%d" % (t + 1, r + 1), [x + dx, 0.12, 0], [0.15, 0.18, 240], STEEL)
        for i in range(24):
            kit.box("Sleeper%d_%d" % (t + 1, i + 1), [x, 0.1, -115 + i * 10], [2.8, 0.1, 0.5], [0.35, 0.25, 0.16, 1])
    # The platform between the first two tracks with its canopy, benches and lamps.
    kit.box("Platform", [-1, 0, 0], [10, 1.1, 120], [0.62, 0.62, 0.60, 1], texture="concrete")
    kit.box("PlatformEdge1", [3.8, 1.1, 0], [0.4, 0.02, 120], [0.95, 0.85, 0.10, 1])
    kit.box("PlatformEdge2", [-5.8, 1.1, 0], [0.4, 0.02, 120], [0.95, 0.85, 0.10, 1])
    kit.box("Canopy", [-1, 5, 10], [8, 0.5, 70], [0.30, 0.45, 0.40, 1])
    for i in range(6):
        kit.cylinder("CanopyPost%d" % (i + 1), [-1, 1.1, -20 + i * 12], 0.4, 3.9, [0.25, 0.30, 0.28, 1])
    for i in range(4):
        kit.box("Bench%d" % (i + 1), [-3, 1.1, -14 + i * 12], [0.8, 0.5, 2.2], [0.50, 0.32, 0.18, 1])
    kit.box("StationSign", [-1, 4, -26], [0.2, 0.9, 4], [0.10, 0.20, 0.55, 1])
    # A passenger train at the platform: locomotive and three carriages with windows and a roof.
    red, roof, window = [0.72, 0.12, 0.12, 1], [0.30, 0.30, 0.32, 1], [0.12, 0.16, 0.22, 1]
    kit.box("Locomotive", [7, 0.4, 52], [3.2, 4.0, 16], [0.15, 0.25, 0.55, 1])
    kit.box("LocomotiveCab", [7, 4.4, 46], [3.0, 0.6, 4], roof)
    kit.box("LocomotiveStripe", [7, 2.0, 52], [3.3, 0.4, 16.1], [0.95, 0.85, 0.10, 1])
    for i in range(3):
        z = 33 - i * 20
        kit.box("Carriage%d" % (i + 1), [7, 0.4, z], [3.0, 3.6, 19], red)
        kit.box("CarriageRoof%d" % (i + 1), [7, 4.0, z], [2.6, 0.4, 19], roof)
        kit.box("CarriageWindows%d" % (i + 1), [7, 2.0, z], [3.1, 1.0, 16], window)
    # A freight train on the far track: tanks and wagons.
    for i in range(4):
        z = 40 - i * 13
        kit.box("Wagon%d" % (i + 1), [-9, 0.4, z], [2.8, 0.8, 12], [0.25, 0.22, 0.20, 1])
        kit.add("Tank%d" % (i + 1), "Capsule", [-9, 2.6, z], [2.6, 5.6, 2.6], [0.20, 0.20, 0.22, 1], [90, 0, 0])
    # Overhead line poles beside the open track, signals and the station house behind the platform.
    for i in range(8):
        kit.cylinder("LinePole%d" % (i + 1), [34, 0, -105 + i * 30], 0.3, 7, STEEL)
        kit.box("LineArm%d" % (i + 1), [31.5, 6.6, -105 + i * 30], [5, 0.2, 0.2], STEEL)
    for i, z in enumerate((-62.0, 70.0)):
        kit.cylinder("SignalPost%d" % (i + 1), [11, 0, z], 0.25, 4.5, BLACK)
        kit.sphere("SignalLamp%d" % (i + 1), [11, 4.7, z], 0.5, [0.95, 0.15, 0.10, 1])
    # The goods yard east of the line: a siding with a buffer stop, stacked crates and the goods shed.
    kit.box("SidingBallast", [62, 0, -40], [4.2, 0.12, 120], [0.45, 0.42, 0.38, 1], texture="noise")
    for r, dx in enumerate((-0.75, 0.75)):
        kit.box("SidingRail%d" % (r + 1), [62 + dx, 0.12, -40], [0.15, 0.18, 120], STEEL)
    kit.box("BufferStop", [62, 0, -101], [3, 1.4, 1], [0.85, 0.15, 0.10, 1], texture="stripes")
    kit.box("GoodsShed", [100, 0, -40], [18, 10, 60], [0.55, 0.30, 0.22, 1], texture="brick")
    kit.box("GoodsShedRoof", [100, 10, -40], [19, 1, 61], [0.30, 0.30, 0.32, 1])
    kit.box("GoodsShedDoor", [90.9, 0, -40], [0.2, 6, 10], [0.20, 0.16, 0.12, 1])
    for i, (x, z, h) in enumerate([(75, -20, 2), (78, -24, 1), (45, -10, 1), (80, -70, 2), (48, -60, 1)]):
        kit.box("CrateStack%d" % (i + 1), [x, 0, z], [2.4, 1.2 * h, 2.4], [0.60, 0.45, 0.25, 1], texture="wood")
    kit.box("StationHouse", [-26, 0, 10], [12, 8, 40], [0.72, 0.52, 0.38, 1], texture="brick")
    kit.box("StationRoof", [-26, 8, 10], [13, 1, 41], [0.35, 0.20, 0.16, 1])
    kit.cylinder("ClockPole", [-26, 9, 10], 0.4, 3, BLACK)
    kit.sphere("Clock", [-26, 12.5, 10], 1.6, WHITE)
    # The line runs on both ways to the horizon, through farmland, past a village on a hill.
    for t, x in enumerate((-9.0, 7.0, 30.0)):
        for end, z in (("North", 860.0), ("South", -860.0)):
            kit.box("BallastRun%d%s" % (t + 1, end), [x, 0, z], [4.2, 0.12, 1480], [0.45, 0.42, 0.38, 1], texture="noise")
            for r, dx in enumerate((-0.75, 0.75)):
                kit.box("RailRun%d_%d%s" % (t + 1, r + 1, end), [x + dx, 0.12, z], [0.15, 0.18, 1480], STEEL)
    woods(kit, "Wood", 8, 250, 420, WOODS, "train-woods", gaps=((345, 15), (165, 195)))
    for i, (x, z, w, h) in enumerate([(-330, 260, 14, 9), (-300, 290, 12, 7), (-360, 300, 16, 8), (-320, 330, 10, 6),
                                      (-280, 250, 12, 8)]):
        kit.box("Farmhouse%d" % (i + 1), [x, 0, z], [w, h, w * 0.8], [0.78, 0.70, 0.58, 1], texture="brick")
        kit.box("FarmhouseRoof%d" % (i + 1), [x, h, z], [w + 1, 1.5, w * 0.8 + 1], [0.55, 0.22, 0.16, 1])
    kit.cylinder("ChurchTower", [-340, 0, 280], 6, 26, [0.70, 0.66, 0.58, 1], texture="brick")
    kit.cylinder("ChurchSpire", [-340, 26, 280], 3, 10, [0.30, 0.32, 0.36, 1])
    hill_ring(kit, "Hill", 16, 540, 660, 20, 45, GREEN_HILLS, "train-hills", gaps=((350, 10), (170, 190)))
    hill_ring(kit, "FarHill", 14, 880, 1080, 70, 130, FAR_HILLS, "train-far")
    return kit


def stadium():
    kit = Kit([0.26, 0.46, 0.24, 1], "grass", sky=Sky([0.80, 0.82, 0.86, 1], 0.0022, [0.32, 0.50, 0.84, 1]))
    pitch, line = [0.22, 0.58, 0.22, 1], WHITE
    kit.box("RunningTrack", [0, 0, 0], [92, 0.06, 118], [0.70, 0.32, 0.24, 1], texture="noise")
    kit.box("Pitch", [0, 0, 0], [70, 0.08, 100], pitch, texture="grass")
    for i in range(10):  # mown stripes
        kit.box("Mown%d" % (i + 1), [0, 0.08, -45 + i * 10], [70, 0.01, 5], [0.26, 0.64, 0.26, 1])
    for name, center, size in [("TouchLineLeft", [-35, 0.09, 0], [0.3, 0.02, 100]),
                               ("TouchLineRight", [35, 0.09, 0], [0.3, 0.02, 100]),
                               ("GoalLineNorth", [0, 0.09, 50], [70, 0.02, 0.3]),
                               ("GoalLineSouth", [0, 0.09, -50], [70, 0.02, 0.3]),
                               ("HalfwayLine", [0, 0.09, 0], [70, 0.02, 0.3])]:
        kit.box(name, center, size, line)
    kit.disc("CentreCircle", [0, 0.09, 0], 18.3, 0.01, line)
    kit.disc("CentreCircleInside", [0, 0.095, 0], 17.7, 0.01, pitch)
    for end, z in (("North", 50), ("South", -50)):
        inward = -1 if z > 0 else 1
        kit.box("Box%sFront" % end, [0, 0.09, z + inward * 16.5], [40, 0.02, 0.3], line)
        for s, x in (("Left", -20), ("Right", 20)):
            kit.box("Box%s%s" % (end, s), [x, 0.09, z + inward * 8.25], [0.3, 0.02, 16.5], line)
        # The goal: posts, crossbar and a net behind.
        for s, x in (("Left", -3.7), ("Right", 3.7)):
            kit.box("Goal%sPost%s" % (end, s), [x, 0, z], [0.15, 2.44, 0.15], WHITE)
        kit.box("Goal%sBar" % end, [0, 2.44, z], [7.6, 0.15, 0.15], WHITE)
        kit.box("Goal%sNet" % end, [0, 0, z - inward * 1.5], [7.4, 2.4, 0.05], [0.85, 0.85, 0.85, 1], texture="grid")
    # The stands: three tiers on each side rising outward, in the club's blue and yellow.
    blue, yellow, concrete = [0.15, 0.30, 0.70, 1], [0.90, 0.80, 0.15, 1], [0.60, 0.60, 0.62, 1]
    tiers = [(0, 4), (5, 8), (10, 12)]  # (step back, height)
    for i, (back, h) in enumerate(tiers):
        kit.box("StandNorth%d" % (i + 1), [0, 0, 64 + back], [100, h, 5], blue if i != 1 else yellow, texture="stripes")
        kit.box("StandSouth%d" % (i + 1), [0, 0, -64 - back], [100, h * 0.8, 5], blue if i != 1 else yellow, texture="stripes")
        kit.box("StandEast%d" % (i + 1), [52 + back, 0, 0], [5, h, 110], yellow if i != 1 else blue, texture="stripes")
        kit.box("StandWest%d" % (i + 1), [-52 - back, 0, 0], [5, h, 110], yellow if i != 1 else blue, texture="stripes")
    kit.box("RoofNorth", [0, 16, 72], [104, 0.6, 18], concrete)
    kit.box("RoofEast", [60, 16, 0], [18, 0.6, 114], concrete)
    kit.box("RoofWest", [-60, 16, 0], [18, 0.6, 114], concrete)
    kit.box("Scoreboard", [0, 18, 78], [24, 7, 1], BLACK)
    kit.box("ScoreboardFace", [0, 19, 77.4], [21, 5, 0.2], [0.15, 0.60, 0.30, 1], texture="grid")
    # Floodlights on the four corners: a mast and a bank of lamps facing the pitch.
    for i, (x, z) in enumerate([(-62, 74), (62, 74), (-62, -74), (62, -74)]):
        kit.cylinder("FloodlightMast%d" % (i + 1), [x, 0, z], 1.4, 34, [0.80, 0.80, 0.82, 1])
        kit.box("FloodlightBank%d" % (i + 1), [x, 34, z], [7, 4, 1], [1.0, 0.97, 0.80, 1],
                yaw=math.degrees(math.atan2(-x, -z)), texture="grid")
    for i, x in enumerate((-6, -2, 2, 6)):
        kit.box("Bench%d" % (i + 1), [x - 40 if x < 0 else x + 40, 0, 0], [1.2, 1.0, 5], [0.20, 0.22, 0.26, 1])
    # The stadium stands in a park in the city: trees round it, the towers beyond.
    woods(kit, "Tree", 10, 150, 220, WOODS, "stadium-trees", trees=5)
    skyline(kit, "CityBlock", 260, 620, 60, 20, 60, TOWER_FACES, "stadium-city", keep=0.55)
    hill_ring(kit, "FarHill", 14, 880, 1080, 60, 120, FAR_HILLS, "stadium-far")
    return kit


def port():
    kit = Kit([0.56, 0.56, 0.53, 1], "concrete", ([0.80, 0.65, 0.15, 1], "metal"),
              Sky([0.74, 0.80, 0.86, 1], 0.0024, [0.30, 0.48, 0.80, 1]))
    # The land ends at the quay; the sea runs from it to the horizon.
    kit.ground = (-FAR_GROUND, -FAR_GROUND, FAR_GROUND, 48.5)
    # The harbour water beyond the quay edge, the edge itself with bollards and a tyre fender line.
    kit.add("Sea", "Plane", [0, 0.15, (48.5 + FAR_GROUND) / 2.0], [2 * FAR_GROUND, 1, FAR_GROUND - 48.5],
            [0.10, 0.30, 0.52, 1], None, "water")
    kit.box("QuayEdge", [0, 0, 48.5], [250, 0.3, 1.2], [0.90, 0.80, 0.15, 1])
    for i in range(10):
        kit.cylinder("Bollard%d" % (i + 1), [-108 + i * 24, 0, 47.2], 0.6, 0.8, BLACK)
    # The ship at the quay: hull, deck, containers on deck, bridge and funnel.
    kit.box("ShipHull", [-5, -2, 66], [110, 10, 20], [0.12, 0.16, 0.30, 1])
    kit.box("ShipWaterline", [-5, -2, 66], [110.4, 2.4, 20.4], [0.65, 0.12, 0.10, 1])
    kit.box("ShipBridge", [-50, 8, 66], [12, 12, 18], WHITE, texture="grid")
    kit.cylinder("ShipFunnel", [-58, 8, 66], 4, 16, [0.85, 0.25, 0.15, 1])
    deck_colors = [[0.70, 0.18, 0.14, 1], [0.16, 0.45, 0.22, 1], [0.15, 0.30, 0.60, 1], [0.85, 0.45, 0.12, 1]]
    for i in range(6):
        for j in range(2):
            kit.box("DeckBox%d_%d" % (i + 1, j + 1), [-30 + i * 13, 8, 62 + j * 8], [12, 2.6 * (1 + (i + j) % 2), 7.5],
                    deck_colors[(i + 2 * j) % 4], texture="stripes")
    # Gantry cranes along the quay: legs, the top girder and the boom out over the ship.
    for i, x in enumerate((-30.0, 20.0)):
        crane = [0.95, 0.75, 0.10, 1]
        for j, (dx, dz) in enumerate([(-6, 36), (6, 36), (-6, 46), (6, 46)]):
            kit.box("Crane%dLeg%d" % (i + 1, j + 1), [x + dx, 0, dz], [1.2, 30, 1.2], crane)
        kit.box("Crane%dGirder" % (i + 1), [x, 30, 41], [14, 2.5, 12], crane)
        kit.box("Crane%dBoom" % (i + 1), [x, 30.5, 66], [2.5, 1.6, 50], crane)
        kit.box("Crane%dCab" % (i + 1), [x, 27, 52], [3, 3, 3], [0.85, 0.85, 0.85, 1])
        kit.beam("Crane%dCable" % (i + 1), [x, 30, 62], [x, 13, 62], 0.15, BLACK)
    # The container yard behind the quay: stacks in rows, and a few single boxes for cover.
    rows = [(-40.0, -70.0, 8), (-56.0, -70.0, 8)]
    for r, (z, x0, count) in enumerate(rows):
        for i in range(count):
            height = 1 + (i * 7 + r * 3) % 3
            for level in range(height):
                kit.box("Container%d_%d_%d" % (r + 1, i + 1, level + 1), [x0 + i * 13.5, level * 2.6, z],
                        [12, 2.6, 2.5], deck_colors[(i + level + r) % 4], texture="stripes")
    for i, (x, z, yaw) in enumerate([(-10, 8, 0), (-35, 24, 90), (8, 28, 0), (-62, 10, 30)]):
        kit.box("ContainerSingle%d" % (i + 1), [x, 0, z], [12, 2.6, 2.5], deck_colors[i % 4], yaw=yaw, texture="stripes")
    # A straddle carrier, a warehouse and light masts.
    kit.box("StraddleLeft", [40, 0, -20], [1, 12, 8], [0.85, 0.30, 0.10, 1])
    kit.box("StraddleRight", [46, 0, -20], [1, 12, 8], [0.85, 0.30, 0.10, 1])
    kit.box("StraddleTop", [43, 12, -20], [7, 1.5, 8], [0.85, 0.30, 0.10, 1])
    kit.box("Warehouse", [-95, 0, -5], [28, 12, 60], [0.45, 0.55, 0.62, 1], texture="metal")
    for i, (x, z) in enumerate([(-80, 40), (60, 40), (-80, -80)]):
        kit.cylinder("LightMast%d" % (i + 1), [x, 0, z], 0.8, 26, STEEL)
        kit.box("LightMastLamps%d" % (i + 1), [x, 26, z], [4, 1.2, 1.2], [1.0, 0.95, 0.75, 1])
    # The coast on either side of the quay, a breakwater with its light, ships out at sea and the
    # headland across the bay; the town and the hills behind the yard.
    for end, x in (("West", -862.5), ("East", 862.5)):
        kit.box("Coast%s" % end, [x, 0, 48.5], [1475, 0.3, 1.2], [0.62, 0.62, 0.60, 1])
    kit.box("Breakwater", [-150, 0, 320], [300, 3, 8], [0.55, 0.55, 0.53, 1], texture="concrete")
    kit.cylinder("Lighthouse", [0, 3, 320], 6, 22, WHITE, texture="stripes")
    kit.cylinder("LighthouseLamp", [0, 25, 320], 4, 3, [1.0, 0.85, 0.40, 1])
    for i, (x, z, length, yaw) in enumerate([(-420, 620, 160, 80), (380, 760, 120, 100), (120, 1050, 200, 90)]):
        kit.box("FarShip%dHull" % (i + 1), [x, -1, z], [length, 14, 24], [0.16, 0.18, 0.24, 1], yaw=yaw, shadows=False)
        kit.box("FarShip%dBridge" % (i + 1), [x - 0.35 * length * math.sin(math.radians(yaw)), 13, z], [16, 14, 20],
                WHITE, yaw=yaw, shadows=False)
    hill_ring(kit, "Headland", 8, 1150, 1300, 60, 120, FAR_HILLS, "port-headland", gaps=((250, 290), (70, 110)))
    skyline(kit, "Town", 200, 560, 60, 12, 40, TOWER_FACES, "port-town", keep=0.5, gaps=((270, 90),))
    hill_ring(kit, "Hill", 10, 760, 900, 50, 100, GREEN_HILLS, "port-hills", gaps=((270, 90),))
    return kit


def circular_race():
    kit = Kit([0.30, 0.52, 0.26, 1], "grass", ([0.85, 0.85, 0.88, 1], "stripes"),
              Sky([0.78, 0.85, 0.92, 1], 0.002, [0.28, 0.50, 0.88, 1]))
    # The oval: run-off, kerb, asphalt band round the 52 m racing line, inner kerb, grass infield.
    kit.disc("Runoff", [0, 0, 0], 128, 0.04, [0.72, 0.68, 0.55, 1], texture="sand")
    kit.disc("OuterKerb", [0, 0, 0], 121, 0.05, [0.85, 0.12, 0.12, 1])
    kit.disc("Track", [0, 0, 0], 119, 0.06, ASPHALT, texture="noise")
    kit.disc("InnerKerb", [0, 0, 0], 88, 0.07, WHITE)
    kit.disc("Infield", [0, 0, 0], 86, 0.08, [0.28, 0.60, 0.26, 1], texture="grass")
    for i in range(24):  # the dashed centre line
        a = math.radians(i * 15 + 7.5)
        kit.add("LaneDash%d" % (i + 1), "Cube", [52 * math.sin(a), 0.08, 52 * math.cos(a)], [0.4, 0.02, 6], WHITE,
                [0, i * 15 + 7.5 + 90, 0])
    # The start line and its gantry across the track, the grandstand and pit boxes outside it.
    kit.box("StartChequer", [0, 0.066, -52], [1.6, 0.02, 15], WHITE, texture="checker")
    kit.box("GantryLeft", [0, 0, -61], [0.8, 8, 0.8], STEEL)
    kit.box("GantryRight", [0, 0, -43], [0.8, 8, 0.8], STEEL)
    kit.box("GantryBanner", [0, 7, -52], [0.6, 1.6, 19], [0.10, 0.25, 0.70, 1])
    for i, (back, h) in enumerate([(0, 3), (4, 6), (8, 9)]):
        kit.box("Grandstand%d" % (i + 1), [18, 0, -70 - back], [60, h, 4.5], [0.80, 0.20, 0.25, 1], yaw=0,
                texture="stripes")
    kit.box("GrandstandRoof", [18, 12, -76], [62, 0.5, 14], WHITE)
    for i in range(6):
        kit.box("PitBox%d" % (i + 1), [64, 0, 20 + i * 8], [8, 5, 7], [0.85, 0.85, 0.88, 1], texture="grid")
    # Tyre walls on the outside of the turns and advertising boards.
    for i in range(20):
        a = math.radians(i * 18)
        kit.cylinder("TyreStack%d" % (i + 1), [66 * math.sin(a), 0, 66 * math.cos(a)], 1.0, 1.0, TYRE)
    for i, a in enumerate((30, 60, 120, 150, 210, 330)):
        r = math.radians(a)
        kit.box("Board%d" % (i + 1), [64 * math.sin(r), 0, 64 * math.cos(r)], [10, 1.2, 0.2],
                [[0.95, 0.85, 0.10, 1], [0.10, 0.45, 0.85, 1], WHITE][i % 3], yaw=a + 90)
    # A pace car parked in the infield and a tower with the lap board.
    car(kit, "PaceCar", 10, 20, 30, [0.95, 0.80, 0.10, 1])
    kit.cylinder("LapTower", [-5, 0, 30], 1.5, 12, WHITE)
    kit.box("LapBoard", [-5, 12, 30], [5, 3, 0.4], BLACK)
    # Car parks and woods round the circuit, hills beyond.
    for i, (x, z) in enumerate([(-190, -40), (-170, 120), (200, 60)]):
        kit.box("CarPark%d" % (i + 1), [x, 0, z], [70, 0.06, 50], [0.40, 0.40, 0.42, 1], texture="noise")
    woods(kit, "Wood", 10, 240, 380, WOODS, "oval-woods")
    hill_ring(kit, "Hill", 16, 520, 650, 20, 45, GREEN_HILLS, "oval-hills")
    hill_ring(kit, "FarHill", 14, 860, 1060, 60, 120, FAR_HILLS, "oval-far")
    return kit


def military():
    kit = Kit([0.40, 0.42, 0.26, 1], "sand", ([0.45, 0.38, 0.26, 1], "wood"),
              Sky([0.86, 0.80, 0.70, 1], 0.002, [0.40, 0.58, 0.86, 1]))
    olive, khaki, camo = [0.33, 0.38, 0.22, 1], [0.60, 0.55, 0.40, 1], [0.45, 0.48, 0.32, 1]
    # The perimeter fence: chain-link panels on posts round the base, a gate in the south side.
    fence = [0.70, 0.72, 0.70, 1]
    for side, (center, size) in enumerate([([0, 0, 100], [200, 3, 0.1]), ([0, 0, -100], [200, 3, 0.1]),
                                            ([100, 0, 0], [0.1, 3, 200]), ([-100, 0, 0], [0.1, 3, 200])]):
        kit.box("Fence%d" % (side + 1), center, size, fence, texture="grid")
    for i in range(16):
        t = -100 + i * 200 / 15.0
        for j, (x, z) in enumerate([(t, 100), (t, -100), (100, t), (-100, t)]):
            kit.box("FencePost%d_%d" % (j + 1, i + 1), [x, 0, z], [0.3, 3.4, 0.3], [0.35, 0.35, 0.35, 1])
    # Watchtowers at the corners: four legs, a cabin, a roof.
    for i, (x, z) in enumerate([(-92, 92), (92, 92), (-92, -92), (92, -92)]):
        for j, (dx, dz) in enumerate([(-1.5, -1.5), (1.5, -1.5), (-1.5, 1.5), (1.5, 1.5)]):
            kit.box("Watchtower%dLeg%d" % (i + 1, j + 1), [x + dx, 0, z + dz], [0.4, 9, 0.4], [0.40, 0.30, 0.20, 1])
        kit.box("Watchtower%dCabin" % (i + 1), [x, 9, z], [4.4, 2.4, 4.4], olive, texture="wood")
        kit.box("Watchtower%dRoof" % (i + 1), [x, 11.4, z], [5.2, 0.4, 5.2], [0.25, 0.25, 0.22, 1])
    # Barracks in a row on the west side, with pitched roofs.
    for i in range(5):
        z = -70 + i * 22
        kit.box("Barrack%d" % (i + 1), [-72, 0, z], [20, 4, 9], khaki, texture="wood")
        kit.box("BarrackRoofA%d" % (i + 1), [-72, 3.6, z - 2.3], [21, 0.3, 5.4], [0.30, 0.32, 0.20, 1], pitch=-28)
        kit.box("BarrackRoofB%d" % (i + 1), [-72, 3.6, z + 2.3], [21, 0.3, 5.4], [0.30, 0.32, 0.20, 1], pitch=28)
    # The hangar and motor pool to the south: tanks, trucks and jeeps in lines.
    kit.box("Hangar", [20, 0, -75], [44, 14, 26], [0.35, 0.38, 0.30, 1], texture="metal")
    for i in range(3):
        tank(kit, "Tank%d" % (i + 1), -30 + i * 12, -45, 0, camo)
    for i in range(2):
        x = 60 + i * 8
        kit.box("Truck%dCab" % (i + 1), [x, 0.6, -32], [2.6, 2.4, 2.4], olive)
        kit.box("Truck%dBed" % (i + 1), [x, 0.6, -38], [2.6, 3.0, 7], [0.40, 0.42, 0.28, 1], texture="camo")
        for j, dz in enumerate((-33, -37, -40)):
            for k, dx in enumerate((-1.3, 1.3)):
                kit.add("Truck%dWheel%d" % (i + 1, 2 * j + k + 1), "Cylinder", [x + dx, 0.5, dz], [1.0, 0.2, 1.0], TYRE,
                        [0, 0, 90])
    car(kit, "Jeep1", 75, 10, 90, olive, length=3.8)
    car(kit, "Jeep2", 75, 18, 90, olive, length=3.8)
    # The yard: a helipad, a water tower, a flagpole, sandbag nests and fuel drums.
    kit.disc("Helipad", [60, 0, 60], 18, 0.06, [0.30, 0.30, 0.30, 1])
    kit.box("HelipadH1", [57, 0.07, 60], [1, 0.02, 7], WHITE)
    kit.box("HelipadH2", [63, 0.07, 60], [1, 0.02, 7], WHITE)
    kit.box("HelipadH3", [60, 0.07, 60], [6, 0.02, 1], WHITE)
    for j, (dx, dz) in enumerate([(-2, -2), (2, -2), (-2, 2), (2, 2)]):
        kit.box("WaterTowerLeg%d" % (j + 1), [-40 + dx, 0, 75 + dz], [0.4, 12, 0.4], STEEL)
    kit.cylinder("WaterTower", [-40, 12, 75], 6, 5, [0.45, 0.48, 0.42, 1])
    kit.cylinder("Flagpole", [-10, 0, 70], 0.25, 14, WHITE)
    kit.box("Flag", [-8.5, 11.5, 70], [3, 2, 0.05], [0.80, 0.12, 0.12, 1])
    for i, (x, z, yaw) in enumerate([(-5, 20, 0), (15, 35, 60), (-25, 5, 90), (10, -5, 20)]):
        kit.box("Sandbags%d" % (i + 1), [x, 0, z], [5, 0.9, 1.2], khaki, yaw=yaw, texture="noise")
    for i in range(4):
        kit.cylinder("Drum%d" % (i + 1), [-20 + (i % 2) * 1.1, 0, 45 + (i // 2) * 1.1], 0.9, 1.2, [0.30, 0.40, 0.20, 1])
    # The road out of the gate, scrub and dunes on the plain, flat-topped rocks on the horizon.
    kit.box("GateRoad", [0, 0, -400], [10, 0.06, 580], [0.50, 0.46, 0.36, 1], texture="noise")
    sand = [[0.62, 0.56, 0.40, 1], [0.58, 0.52, 0.38, 1], [0.66, 0.58, 0.42, 1]]
    hill_ring(kit, "Dune", 18, 300, 460, 8, 18, sand, "military-dunes", spread=(8.0, 12.0), texture="sand",
              gaps=((170, 190),))
    rng = random.Random("military-mesas")
    for i in range(16):
        bearing = 360.0 * (i + rng.uniform(-0.3, 0.3)) / 16
        d = rng.uniform(700, 1000)
        w = 1.3 * 2 * math.pi * d / 16
        mesa(kit, "Mesa%d" % (i + 1), d * math.sin(math.radians(bearing)), d * math.cos(math.radians(bearing)),
             w, rng.uniform(50, 120), [[0.66, 0.48, 0.34, 1], [0.72, 0.54, 0.38, 1]][i % 2], texture="sand")
    return kit


def tank(kit, name, x, z, yaw, color):
    kit.box(name + "Hull", [x, 0.4, z], [3.4, 1.4, 7], color, yaw=yaw, texture="camo")
    kit.box(name + "TrackLeft", [x - 1.8, 0, z], [0.8, 1.2, 7.2], TYRE, yaw=yaw)
    kit.box(name + "TrackRight", [x + 1.8, 0, z], [0.8, 1.2, 7.2], TYRE, yaw=yaw)
    kit.box(name + "Turret", [x, 1.8, z - 0.5], [2.4, 1.0, 3], color, yaw=yaw, texture="camo")
    kit.add(name + "Barrel", "Cylinder", [x, 2.3, z + 2.8], [0.3, 2.2, 0.3], [0.25, 0.28, 0.18, 1], [90, yaw, 0])


def f1_race_track():
    kit = Kit([0.28, 0.54, 0.26, 1], "grass", ([0.85, 0.85, 0.88, 1], "grid"),
              Sky([0.78, 0.85, 0.92, 1], 0.002, [0.28, 0.50, 0.88, 1]))
    # The circuit: the pit straight along z (the cars' line), a back straight and a hairpin each end.
    loop = ([(0, -98)] + [(0, 98)] + arc(40, 98, 40, 270, 450, 8)[1:] + [(80, -60)]
            + arc(60, -60, 20, 90, 180, 4)[1:] + [(40, -95)] + arc(20, -95, 20, 90, 270, 6)[1:])
    kit.ribbon("Circuit", loop, 16, 0.1, ASPHALT, closed=True, texture="noise")
    # Kerbs along the pit straight, alternating red and white, and the start grid.
    for i in range(20):
        color = [0.85, 0.10, 0.10, 1] if i % 2 else WHITE
        kit.box("KerbRight%d" % (i + 1), [8.6, 0, -95 + i * 10], [1.2, 0.15, 10], color)
        kit.box("KerbLeft%d" % (i + 1), [-8.6, 0, -95 + i * 10], [1.2, 0.15, 10], color)
    kit.box("StartLine", [0, 0.1, 0], [16, 0.03, 1.2], WHITE, texture="checker")
    for i in range(6):
        kit.box("GridSlot%d" % (i + 1), [-3.5 if i % 2 else 3.5, 0.1, -8 - i * 8], [3, 0.03, 0.3], WHITE)
    # The gantry of start lights over the line.
    kit.box("GantryLeft", [-10, 0, 0], [0.8, 8, 0.8], STEEL)
    kit.box("GantryRight", [10, 0, 0], [0.8, 8, 0.8], STEEL)
    kit.box("GantryBeam", [0, 7.5, 0], [21, 1.2, 0.8], BLACK)
    for i in range(5):
        kit.sphere("StartLight%d" % (i + 1), [-4 + i * 2, 8.1, -0.5], 0.6, [0.95, 0.10, 0.10, 1])
    # The pit lane beside the straight: its wall, the lane, garages with cars and the pit building.
    kit.box("PitWall", [-10.4, 0, 0], [0.6, 1.0, 120], WHITE, texture="stripes")
    kit.box("PitLane", [-15, 0, 0], [8, 0.09, 120], [0.25, 0.25, 0.27, 1])
    kit.box("PitBuilding", [-24, 0, 0], [10, 7, 110], [0.92, 0.92, 0.94, 1], texture="grid")
    kit.box("PitRoof", [-24, 7, 0], [12, 0.6, 112], [0.15, 0.20, 0.45, 1])
    kit.box("Podium", [-24, 7.6, 30], [6, 1.8, 4], [0.95, 0.75, 0.15, 1])
    teams = [[0.85, 0.10, 0.10, 1], [0.10, 0.35, 0.85, 1], [0.95, 0.55, 0.05, 1], [0.10, 0.55, 0.45, 1],
             [0.15, 0.15, 0.18, 1]]
    for i, color in enumerate(teams):
        z = -40 + i * 20
        kit.box("GarageDoor%d" % (i + 1), [-18.95, 0, z], [0.1, 4, 8], [0.12, 0.12, 0.14, 1])
        car(kit, "PitCar%d" % (i + 1), -15, z, 180, color, length=4.8, formula=True)
    # The grandstand behind the pits, tyre walls at the hairpins.
    for i, (back, h) in enumerate([(0, 4), (5, 8), (10, 12)]):
        kit.box("Grandstand%d" % (i + 1), [-36 - back, 0, 10], [5, h, 90], [0.85, 0.85, 0.88, 1], texture="stripes")
    kit.box("GrandstandRoof", [-42, 14, 10], [18, 0.5, 92], [0.15, 0.20, 0.45, 1])
    for i in range(12):
        x = 10 + i * 5.5
        kit.cylinder("TyreWallNorth%d" % (i + 1), [x, 0, 145], 1.0, 1.0, TYRE)
        kit.cylinder("TyreWallSouth%d" % (i + 1), [x - 10, 0, -118], 1.0, 1.0, TYRE)
    kit.box("Billboard", [60, 0, 20], [0.4, 5, 24], [0.95, 0.85, 0.10, 1])
    for i, (back, h) in enumerate([(0, 3), (4, 6)]):
        kit.box("BackStand%d" % (i + 1), [100 + back, 0, -20], [4, h, 70], [0.80, 0.20, 0.25, 1], texture="stripes")
    # Woods round the circuit, a town on one side, hills beyond.
    woods(kit, "Wood", 10, 240, 380, WOODS, "f1-woods")
    skyline(kit, "Town", 420, 620, 60, 10, 30, TOWER_FACES, "f1-town", keep=0.45, gaps=((100, 360),))
    hill_ring(kit, "Hill", 16, 560, 680, 20, 45, GREEN_HILLS, "f1-hills", gaps=((20, 80),))
    hill_ring(kit, "FarHill", 14, 880, 1080, 60, 120, FAR_HILLS, "f1-far")
    return kit


def space():
    # The black of space round the station (no air, no fog), the stars on every side, the planet
    # and its moon: all of it sky, nothing a shot strikes. The deck is the station's floor and ends.
    night = [0.005, 0.005, 0.015, 1]
    kit = Kit([0.20, 0.21, 0.24, 1], "metal", ([0.75, 0.76, 0.80, 1], "metal"), Sky(night, 0.0, night, night))
    kit.ground = (-125.0, -125.0, 125.0, 125.0)
    stars(kit, 90, "space-stars")
    kit.add("Planet", "Sphere", [-260, 40, -720], [520] * 3, [0.20, 0.45, 0.80, 1], texture="noise", solid=False,
            shadows=False)
    kit.add("Moon", "Sphere", [420, 260, -640], [70] * 3, [0.70, 0.70, 0.68, 1], texture="concrete", solid=False,
            shadows=False)
    # The deck's edge and lights, so it reads as a platform, not a floor.
    kit.box("DeckEdgeNorth", [0, 0, -118], [236, 1.2, 4], [0.85, 0.55, 0.10, 1], texture="stripes")
    kit.box("DeckEdgeWest", [-118, 0, 0], [4, 1.2, 236], [0.85, 0.55, 0.10, 1], texture="stripes")
    kit.box("DeckEdgeSouth", [0, 0, 118], [236, 1.2, 4], [0.85, 0.55, 0.10, 1], texture="stripes")
    kit.box("DeckEdgeEast", [118, 0, 0], [4, 1.2, 236], [0.85, 0.55, 0.10, 1], texture="stripes")
    for i in range(10):
        kit.box("DeckLightRow%d" % (i + 1), [-90 + i * 20, 0.02, -10], [1.2, 0.04, 1.2], [0.60, 0.90, 1.0, 1])
    # Habitat modules lying on the deck, joined by a hub; docking ports and a docked capsule.
    white = [0.90, 0.90, 0.92, 1]
    kit.sphere("Hub", [-20, 8, -95], 16, white, texture="metal")
    for i, (x, z, yaw) in enumerate([(-60, -95, 90), (20, -95, 90), (-20, -60, 0)]):
        kit.add("Module%d" % (i + 1), "Cylinder", [x, 6, z] if i < 2 else [x, 4.5, z], [9, 20, 9], white, [90, yaw, 0],
                "metal")
        kit.add("ModuleBand%d" % (i + 1), "Cylinder", [x, 6, z] if i < 2 else [x, 4.5, z], [9.4, 1, 9.4],
                [0.85, 0.55, 0.10, 1], [90, yaw, 0])
    kit.add("DockedCapsule", "Capsule", [60, 6, -95], [6, 7, 6], [0.30, 0.32, 0.36, 1], [0, 0, 90])
    kit.add("DockingRing", "Cylinder", [50, 6, -95], [7, 0.6, 7], [0.85, 0.55, 0.10, 1], [0, 0, 90])
    # The main truss overhead, with solar wings and radiators (well above the eye on the deck).
    kit.box("TrussTop", [-10, 24, -40], [220, 1.2, 1.2], STEEL)
    kit.box("TrussBottom", [-10, 20, -40], [220, 1.2, 1.2], STEEL)
    for i in range(12):
        x = -110 + i * 18
        kit.beam("TrussBrace%d" % (i + 1), [x, 20, -40], [x + 18, 24, -40], 0.5, STEEL)
        kit.box("TrussStrut%d" % (i + 1), [x, 20, -40], [0.6, 4, 0.6], STEEL)
    for i, x in enumerate((-90, -50, 30, 70)):
        kit.box("SolarWing%dA" % (i + 1), [x, 21.9, -54], [18, 0.2, 26], [0.12, 0.20, 0.65, 1], texture="grid")
        kit.box("SolarWing%dB" % (i + 1), [x, 21.9, -26], [18, 0.2, 26], [0.12, 0.20, 0.65, 1], texture="grid")
    for i, x in enumerate((-10, 10)):
        kit.box("Radiator%d" % (i + 1), [x, 26, -40], [12, 14, 0.3], WHITE, texture="stripes")
    kit.cylinder("TrussPylonA", [-80, 0, -40], 1.2, 20, STEEL)
    kit.cylinder("TrussPylonB", [60, 0, -40], 1.2, 20, STEEL)
    # A dish antenna and cargo crates on the deck.
    kit.cylinder("AntennaMast", [80, 0, 40], 0.6, 10, STEEL)
    kit.sphere("AntennaDish", [80, 11, 40], 7, WHITE, squash=0.3)
    for i, (x, z) in enumerate([(-70, 20), (-66, 22), (40, -20), (-40, -30)]):
        kit.box("CargoCrate%d" % (i + 1), [x, 0, z], [3, 2.2, 3], [0.80, 0.80, 0.82, 1], texture="metal")
    return kit


def hot_wheel_race():
    # Indoors: a little haze, and the room's walls and ceiling all round instead of a sky.
    kit = Kit([0.62, 0.46, 0.30, 1], "wood", ([0.20, 0.45, 0.90, 1], "checker"),
              Sky([0.86, 0.82, 0.74, 1], 0.002, [0.86, 0.82, 0.74, 1]))
    kit.ground = (-125.0, -125.0, 125.0, 125.0)
    orange, blue = [0.98, 0.50, 0.05, 1], [0.15, 0.40, 0.90, 1]
    # The straight the toy cars run on (x 0, z -49..-11), a launch ramp at its start and a loop at its end.
    kit.box("TrackBase", [0, 0, -30], [8, 1, 44], orange)
    kit.box("TrackRailLeft", [-4.2, 0, -30], [0.4, 1.5, 44], [0.85, 0.40, 0.05, 1])
    kit.box("TrackRailRight", [4.2, 0, -30], [0.4, 1.5, 44], [0.85, 0.40, 0.05, 1])
    kit.box("StartStripes", [0, 1.0, -47], [8, 0.05, 2], WHITE, texture="checker")
    kit.beam("Ramp", [0, 1, -8], [0, 6, 12], 0.5, orange, width=8)
    kit.box("RampSupport1", [0, 0, 4], [6, 3.6, 0.6], blue)
    kit.box("RampSupport2", [0, 0, 9], [6, 5.5, 0.6], blue)
    loop_track(kit, "LoopA", 0, 10, -62, 9, orange)
    kit.box("LoopAStand", [0, 0, -62], [9, 1, 4], blue)
    # A second track winding round the room, with its own loop and a banked turn.
    bend = [(-60, -70), (-70, -40), (-65, -10), (-45, 5), (-20, 15)] + [(20, 45), (50, 40), (60, 10)]
    kit.ribbon("WindingTrack", bend, 6, 0.5, blue, y=0.0)
    loop_track(kit, "LoopB", 40, 9, 70, 7.5, blue)
    kit.beam("JumpRamp", [50, 0.5, -30], [50, 4, -48], 0.4, [0.95, 0.20, 0.55, 1], width=6)
    # Giant toys: building blocks, a ball, a toy box and a flag on the finish.
    colors = [[0.90, 0.15, 0.15, 1], [0.15, 0.45, 0.90, 1], [0.95, 0.80, 0.10, 1], [0.20, 0.70, 0.30, 1]]
    for i, (x, z, s) in enumerate([(-85, 40, 6), (-85, 46, 6), (-85, 43, 6), (70, -70, 8), (78, -62, 5), (-30, 80, 7)]):
        y = 6 if i == 2 else 0
        kit.box("ToyBlock%d" % (i + 1), [x, y, z], [s, s, s], colors[i % 4], texture="checker" if i % 2 else None)
    kit.sphere("ToyBall", [-70, 5, -80], 10, [0.95, 0.20, 0.20, 1], texture="stripes")
    kit.box("ToyBox", [85, 0, 40], [18, 12, 14], [0.55, 0.30, 0.70, 1], texture="wood")
    kit.box("ToyBoxLid", [85, 12, 47], [18, 0.6, 14], [0.65, 0.40, 0.80, 1], pitch=-35)
    kit.cylinder("FlagPole", [6, 0, -49], 0.2, 6, WHITE)
    kit.box("FinishFlag", [7.2, 4.8, -49], [2.2, 1.4, 0.05], WHITE, texture="checker")
    car(kit, "ToyCarParked1", -12, -60, 30, [0.20, 0.80, 0.90, 1], length=3.6)
    car(kit, "ToyCarParked2", -16, -56, 60, [0.95, 0.90, 0.10, 1], length=3.6)
    # The room's walls and ceiling close it in (lit by the room, so they cast no sun shadow), with
    # a skirting board, a door, a window and a shelf on the walls.
    wall = [0.85, 0.80, 0.70, 1]
    for name, base, size in [("WallNorth", [0, 0, 124], [250, 70, 2]), ("WallSouth", [0, 0, -124], [250, 70, 2]),
                             ("WallWest", [-124, 0, 0], [2, 70, 250]), ("WallEast", [124, 0, 0], [2, 70, 250])]:
        kit.box(name, base, size, wall, texture="grid", shadows=False)
    kit.box("Ceiling", [0, 70, 0], [250, 1, 250], [0.92, 0.90, 0.86, 1], shadows=False)
    skirting = [0.95, 0.95, 0.93, 1]
    kit.box("SkirtingNorth", [0, 0, 122.5], [246, 3, 1], skirting)
    kit.box("SkirtingSouth", [0, 0, -122.5], [246, 3, 1], skirting)
    kit.box("SkirtingWest", [-122.5, 0, 0], [1, 3, 246], skirting)
    kit.box("SkirtingEast", [122.5, 0, 0], [1, 3, 246], skirting)
    kit.box("Door", [-60, 0, -122.6], [22, 48, 0.8], [0.55, 0.36, 0.22, 1], texture="wood")
    kit.sphere("DoorKnob", [-52, 22, -121.8], 2.0, [0.85, 0.70, 0.20, 1])
    kit.box("Window", [122.6, 22, 30], [0.6, 30, 50], [0.62, 0.80, 0.95, 1])
    kit.box("WindowSill", [121.5, 21, 30], [3, 1, 54], skirting)
    kit.box("Shelf", [40, 34, 122], [60, 2, 6], [0.55, 0.36, 0.22, 1], texture="wood")
    for i, (x, h, c) in enumerate([(20, 14, [0.80, 0.15, 0.15, 1]), (26, 12, [0.15, 0.35, 0.80, 1]), (31, 15, [0.20, 0.60, 0.25, 1])]):
        kit.box("Book%d" % (i + 1), [x, 36, 122], [4, h, 5], c)
    kit.box("Rug", [-40, 0, 30], [50, 0.05, 40], [0.70, 0.25, 0.30, 1], texture="checker")
    return kit


def loop_track(kit, name, x, cy, cz, radius, color, segments=16):
    """An upright loop across the z axis (the way a car runs through it), one plank per segment."""
    for i in range(segments):
        a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
        p0 = [x, cy - radius * math.cos(a0), cz + radius * math.sin(a0)]
        p1 = [x, cy - radius * math.cos(a1), cz + radius * math.sin(a1)]
        kit.beam("%s%d" % (name, i + 1), p0, p1, 0.4, color, width=5)


def city():
    kit = Kit([0.36, 0.36, 0.38, 1], "concrete", ([0.60, 0.62, 0.68, 1], "grid"),
              Sky([0.76, 0.79, 0.84, 1], 0.0024, [0.30, 0.46, 0.78, 1]))
    # Streets every 60 m both ways, with sidewalks and lane marks.
    for i, c in enumerate((-90, -30, 30, 90)):
        kit.box("AvenueX%d" % (i + 1), [0, 0, c], [250, 0.08, 14], ASPHALT)
        kit.box("AvenueZ%d" % (i + 1), [c, 0, 0], [14, 0.09, 250], ASPHALT)
        for j in range(8):
            kit.box("DashX%d_%d" % (i + 1, j + 1), [-105 + j * 30, 0.1, c], [6, 0.02, 0.4], WHITE)
            kit.box("DashZ%d_%d" % (i + 1, j + 1), [c, 0.11, -105 + j * 30], [0.4, 0.02, 6], WHITE)
    # The square the high vantage points look over: paving, a fountain and trees.
    kit.box("Square", [15, 0, 0], [40, 0.12, 40], [0.70, 0.66, 0.58, 1], texture="brick")
    kit.cylinder("Fountain", [15, 0, 0], 8, 0.9, [0.75, 0.75, 0.78, 1])
    kit.disc("FountainWater", [15, 0.92, 0], 7, 0.02, [0.20, 0.45, 0.75, 1], texture="water")
    for i, (x, z) in enumerate([(0, -15), (30, -15), (0, 15), (30, 15)]):
        kit.cylinder("TreeTrunk%d" % (i + 1), [x, 0, z], 0.5, 2, [0.40, 0.28, 0.16, 1])
        kit.sphere("TreeCrown%d" % (i + 1), [x, 5, z], 5, [0.20, 0.50, 0.20, 1], texture="noise")
    # Blocks of buildings between the streets; towers rise at the edges, low shops near the square.
    facade = [[0.80, 0.78, 0.72, 1], [0.75, 0.45, 0.35, 1], [0.55, 0.62, 0.70, 1], [0.68, 0.64, 0.56, 1]]
    blocks = [(-60, -60), (0, -60), (60, -60), (-60, 0), (60, 0), (-60, 60), (0, 60), (60, 60),
              (-110, -110), (110, -110), (-110, 110), (110, 110), (110, 0), (0, 110), (-110, 0), (0, -110)]
    buildings = []
    for i, (bx, bz) in enumerate(blocks):
        d = math.hypot(bx - 15, bz)
        tall = d > 70
        for j, (dx, dz) in enumerate([(-12, -12), (12, 12)] if not tall else [(0, 0)]):
            h = (22 + (i * 13) % 40) if tall else (6 + (i * 5 + j * 3) % 8)
            w = 30 if tall else 18
            buildings.append((bx + dx, bz + dz, w, h, tall))
            name = "Tower%d_%d" % (i + 1, j + 1) if tall else "Shop%d_%d" % (i + 1, j + 1)
            kit.box(name, [bx + dx, 0, bz + dz], [w, h, w], facade[(i + j) % 4], texture="grid" if tall else "brick")
            # Rooftops: a parapet, a water tank or plant on each, a helipad on the tallest.
            top = h
            kit.box(name + "Roof", [bx + dx, top, bz + dz], [w + 0.6, 0.8, w + 0.6], [0.30, 0.30, 0.32, 1])
            if tall and i % 3 == 0:
                kit.cylinder(name + "WaterTank", [bx + dx + 6, top + 0.8, bz + dz - 6], 4, 4, [0.50, 0.35, 0.22, 1],
                             texture="wood")
            elif tall and i % 3 == 1:
                kit.box(name + "Plant", [bx + dx - 5, top + 0.8, bz + dz + 4], [6, 2.5, 4], STEEL)
                kit.cylinder(name + "Antenna", [bx + dx + 8, top + 0.8, bz + dz + 8], 0.3, 10, [0.8, 0.1, 0.1, 1])
            elif tall:
                kit.disc(name + "Helipad", [bx + dx, top + 0.8, bz + dz], 14, 0.1, [0.85, 0.70, 0.10, 1])
            else:
                kit.box(name + "Awning", [bx + dx, 2.6, bz + dz - w / 2 - 0.8], [w * 0.8, 0.2, 1.6],
                        [[0.85, 0.15, 0.15, 1], [0.10, 0.45, 0.30, 1]][j], texture="stripes")
    # Traffic: cars on the avenues, street lamps and traffic lights at the corners of the square.
    colors = [[0.85, 0.12, 0.12, 1], [0.95, 0.85, 0.15, 1], [0.12, 0.30, 0.75, 1], WHITE, [0.15, 0.15, 0.16, 1]]
    for i, (x, z, yaw) in enumerate([(-60, -32.5, 90), (20, -27.5, 270), (62, 30, 90), (-40, 27.5, 270),
                                     (32.5, 60, 0), (27.5, -70, 180), (-27.5, 50, 180), (-32.5, -10, 0)]):
        car(kit, "Car%d" % (i + 1), x, z, yaw, colors[i % 5])
    for i, (x, z) in enumerate([(-6, -22), (36, -22), (-6, 22), (36, 22)]):
        kit.cylinder("StreetLamp%d" % (i + 1), [x, 0, z], 0.25, 6, [0.20, 0.20, 0.22, 1])
        kit.sphere("StreetLampHead%d" % (i + 1), [x, 6.3, z], 0.8, [1.0, 0.95, 0.70, 1])
    kit.box("BusStop", [-20, 0, 40], [6, 2.6, 1.6], GLASS)
    city_detail(kit, buildings)
    # The avenues run on out of the district, between blocks of towers to the horizon.
    for i, c in enumerate((-90, -30, 30, 90)):
        for end, sign in (("A", -1), ("B", 1)):
            mid = sign * (125 + FAR_GROUND) / 2.0
            kit.box("AvenueRunX%d%s" % (i + 1, end), [mid, 0, c], [FAR_GROUND - 125, 0.08, 14], ASPHALT)
            kit.box("AvenueRunZ%d%s" % (i + 1, end), [c, 0, mid], [14, 0.09, FAR_GROUND - 125], ASPHALT)
    streets = [(axis, c, 9.0) for c in (-90, -30, 30, 90) for axis in ("x", "z")]
    skyline(kit, "Block", 150, 420, 60, 25, 80, TOWER_FACES, "city-blocks", keep=0.5, streets=streets)
    skyline(kit, "Skyline", 420, 1000, 120, 60, 160, TOWER_FACES, "city-skyline", keep=0.45, streets=streets)
    return kit


def city_detail(kit, buildings):
    """What makes the blocks read as a city close up: rows of windows on every façade, plant on
    the tower roofs, kerbs, zebra crossings and drains on the streets. Windows stand a hand's
    width proud of their walls and the street pieces lie flat, so none of it changes what can be
    seen from the vantage points or where people can stand."""
    window = [0.16, 0.22, 0.30, 1]
    lit = [0.85, 0.80, 0.55, 1]
    frame = [0.85, 0.85, 0.82, 1]
    for b, (x, z, w, h, tall) in enumerate(buildings):
        name = "%s%d" % ("Office" if tall else "Store", b + 1)  # not "Tower": that prefix takes random looks
        half = w / 2.0
        if tall:
            # Office floors every 4 m, three wide windows to a side on each face.
            floors = int((h - 4.0) // 4.0)
            columns = [-8.5, 0.0, 8.5]
        else:
            # Two upper-floor windows on each face of a shop (its front has the awning below).
            floors = 1 if h >= 8 else 0
            columns = [-4.5, 4.5]
        for f in range(floors):
            y = 3.2 + f * 4.0 if tall else h - 4.2
            for side, (nx, nz) in enumerate([(0, -1), (1, 0), (0, 1), (-1, 0)]):
                for c, u in enumerate(columns):
                    # Across the face: along x for the north and south faces, along z for the others.
                    # 14 cm proud of the wall: the depth buffer still tells them apart 200 m off.
                    px = x + nx * (half + 0.06) + (u if nz else 0.0)
                    pz = z + nz * (half + 0.06) + (u if nx else 0.0)
                    span = 6.0 if tall else 2.6
                    size = [span, 2.0, 0.16] if nz else [0.16, 2.0, span]
                    color = lit if (b * 7 + f * 3 + side * 5 + c) % 11 == 0 else window
                    kit.box("%sWindow%d_%d_%d" % (name, f + 1, side + 1, c + 1), [px, y, pz], size, color)
        if not tall:
            # A shop front under the awning: a glass door and a window either side.
            front = z - half - 0.06
            kit.box(name + "Door", [x, 0, front], [1.8, 2.3, 0.16], GLASS)
            for k, u in enumerate((-5.0, 5.0)):
                kit.box("%sShopWindow%d" % (name, k + 1), [x + u, 0.5, front], [4.5, 1.8, 0.16], window)
            continue
        # Roof plant kept low and inside the parapet: air handlers, vents and a stair house.
        top = h + 0.8
        for k, (dx, dz) in enumerate([(-9, -9), (-9, 9), (9, -9), (9, 9)]):
            kit.box("%sAirHandler%d" % (name, k + 1), [x + dx, top, z + dz], [2.4, 1.2, 1.6], frame)
            kit.cylinder("%sVent%d" % (name, k + 1), [x + dx * 0.5, top, z + dz * 1.2], 0.6, 0.9, STEEL)
        kit.box(name + "StairHouse", [x - 11, top, z], [3, 2.4, 4], [0.45, 0.45, 0.48, 1], texture="concrete")
    # The streets: kerbs between the crossings, zebra crossings at each, a drain at each corner.
    lines = (-90, -30, 30, 90)
    stops = [-125] + [c for c in lines] + [125]
    kerb = [0.62, 0.62, 0.60, 1]
    for i, c in enumerate(lines):
        for s in range(len(stops) - 1):
            a, e = stops[s] + (8 if s else 0), stops[s + 1] - (8 if s + 1 < len(stops) - 1 else 0)
            mid, length = (a + e) / 2.0, e - a
            for k, off in enumerate((-7.3, 7.3)):
                kit.box("KerbX%d_%d_%d" % (i + 1, s + 1, k + 1), [mid, 0, c + off], [length, 0.16, 0.6], kerb)
                kit.box("KerbZ%d_%d_%d" % (i + 1, s + 1, k + 1), [c + off, 0, mid], [0.6, 0.16, length], kerb)
    for i, cx in enumerate(lines):
        for j, cz in enumerate(lines):
            for k in range(6):
                u = -5 + k * 2.0
                kit.box("ZebraN%d_%d_%d" % (i + 1, j + 1, k + 1), [cx + u, 0.1, cz + 9], [1.0, 0.02, 3], WHITE)
                kit.box("ZebraS%d_%d_%d" % (i + 1, j + 1, k + 1), [cx + u, 0.1, cz - 9], [1.0, 0.02, 3], WHITE)
                kit.box("ZebraE%d_%d_%d" % (i + 1, j + 1, k + 1), [cx + 9, 0.1, cz + u], [3, 0.02, 1.0], WHITE)
                kit.box("ZebraW%d_%d_%d" % (i + 1, j + 1, k + 1), [cx - 9, 0.1, cz + u], [3, 0.02, 1.0], WHITE)
            for k, (dx, dz) in enumerate([(-6, -11), (6, 11)]):
                kit.disc("Drain%d_%d_%d" % (i + 1, j + 1, k + 1), [cx + dx, 0.09, cz + dz], 0.8, 0.02, BLACK)


BUILDERS = {
    "Airport": airport,
    "Train": train,
    "Stadium": stadium,
    "Port": port,
    "CircularRace": circular_race,
    "Military": military,
    "F1RaceTrack": f1_race_track,
    "Space": space,
    "HotWheelRace": hot_wheel_race,
    "City": city,
}


Scenery = namedtuple("Scenery", "ground_color ground_texture shapes stand sky ground")


def build(name):
    """One environment: its ground's colour, texture and extent, its shapes, the look of its
    vantage stands and its sky."""
    kit = BUILDERS[name]()
    return Scenery(kit.ground_color, kit.ground_texture, kit.shapes, kit.stand, kit.sky, kit.ground)
