#!/usr/bin/env python3
"""Writes the people of the levels and their effects into assets/prefabs/: the thug, the citizen
and the police officer (figures of primitives with hit zones, an animator, poses, random hair and
faces and an optional patrol path), their dead bodies lying on the ground, the blood and muzzle
effects, the puff and mark a bullet leaves on the scenery, and the race car with its spinning
wheels (solid, as every vehicle: a shot stops at it). Deterministic; run it again after editing.

    python3 scripts/make_people_prefabs.py [--assets DIR] [--out DIR] [--schema FILE | --crosswind BIN]
"""

import argparse
import json
import pathlib

import schema
from scene_objects import comp, obj

SKIN = [0.80, 0.62, 0.48, 1]
DARK_SKIN = [0.55, 0.38, 0.27, 1]
EYES = [0.06, 0.05, 0.05, 1]
BLOOD = [0.40, 0.02, 0.02, 1]

# Clothing tells the roles apart, and not by colour alone (a player who cannot tell red from
# green still reads shape and pattern): thugs in dark clothes with a bold banded shirt, a
# flat-topped beanie, cap or balaclava and a pistol; citizens in bright shirts with large dots,
# light trousers and round hair or a round sun hat; the officer in plain navy with a round-crowned
# cap. The shirt's pattern is a generated texture its colour multiplies.
LOOKS = {
    "Thug": {"shirt": [0.52, 0.52, 0.56, 1], "pattern": "hoops", "trousers": [0.24, 0.24, 0.30, 1],
             "shoes": [0.05, 0.05, 0.05, 1], "hair": [0.09, 0.07, 0.05, 1], "cap": [0.08, 0.08, 0.08, 1],
             "skin": SKIN, "gun": True},
    "Citizen": {"shirt": [0.40, 0.78, 1.0, 1], "pattern": "dots", "trousers": [0.78, 0.70, 0.52, 1],
                "shoes": [0.40, 0.25, 0.15, 1], "hair": [0.45, 0.30, 0.15, 1], "cap": [0.85, 0.20, 0.20, 1],
                "skin": SKIN, "gun": False},
    "Police": {"shirt": [0.10, 0.16, 0.42, 1], "pattern": None, "trousers": [0.07, 0.09, 0.20, 1],
               "shoes": [0.04, 0.04, 0.04, 1], "hair": [0.12, 0.09, 0.06, 1], "cap": [0.06, 0.09, 0.25, 1],
               "skin": DARK_SKIN, "gun": True},
}

# Head 0, body 1, arms 2 and 3, legs 4 and 5. As a rifle should: a head or torso hit kills at
# once, an arm or a leg wounds (two such hits kill).
KILLING_DAMAGE = 100
LIMB_DAMAGE = 50


def tf(position, scale=None, rotation=None):
    t = {"position": position}
    if rotation:
        t["rotation"] = rotation
    if scale:
        t["scale"] = scale
    return t


def mesh(name, shape, position, scale, color, rotation=None, extra=None, children=None, texture=None):
    fields = {"mesh": shape, "color": color}
    if texture:
        fields["texture"] = texture
    comps = [comp("MeshRenderer", **fields)] + (extra or [])
    return obj(name, comps, children, transform=tf(position, scale, rotation))


def zone(suffix, collider):
    damage = KILLING_DAMAGE if suffix in (0, 1) else LIMB_DAMAGE
    return [collider, comp("Hit_Body", Suffix=suffix, damageToCharacter=damage,
                           ParticleHit="prefab:prefabs/BloodHit.json", ParticleFlow="prefab:prefabs/BloodFlow.json",
                           ParticleLifeTime=1.0, ParticleParticleFlowLifeTime=1.5,
                           Sounds=["clip:hit_body", "clip:impact"] if suffix else ["clip:hit_head", "clip:hit_body"])]


def box_zone(suffix):
    return zone(suffix, comp("BoxCollider", size=[1, 1, 1]))


def capsule_zone(suffix):
    return zone(suffix, comp("CapsuleCollider", radius=0.5, height=2.0))


def sphere_zone(suffix):
    return zone(suffix, comp("SphereCollider", radius=0.5))


# =============================================================================================
# Hair and faces: RandomBody shows exactly one of each
# =============================================================================================

def hairs(look, role):
    """What a person wears on the head. A thug's is flat-topped or boxy, a citizen's round, so
    the two read apart by outline as well; all of it stays within the head's hit zone."""
    hair, cap = look["hair"], look["cap"]
    short = obj("Short", children=[mesh("Crop", "Sphere", [0, 0.165, -0.015], [0.235, 0.15, 0.25], hair)])
    if role == "Thug":
        return [
            obj("Beanie", children=[mesh("Crown", "Cylinder", [0, 0.2, -0.005], [0.245, 0.11, 0.255], cap),
                                    mesh("Fold", "Cylinder", [0, 0.155, -0.005], [0.255, 0.035, 0.265], cap)]),
            obj("Cap", children=[mesh("Crown", "Cylinder", [0, 0.215, 0], [0.245, 0.05, 0.255], cap),
                                 mesh("Peak", "Cube", [0, 0.18, 0.12], [0.21, 0.02, 0.12], cap)]),
            obj("Balaclava", children=[mesh("Hood", "Cube", [0, 0.13, 0], [0.225, 0.26, 0.24], cap),
                                       mesh("EyeSlit", "Cube", [0, 0.15, 0.121], [0.16, 0.045, 0.004], look["skin"]),
                                       mesh("EyeL", "Sphere", [-0.045, 0.15, 0.124], [0.03, 0.03, 0.01], EYES),
                                       mesh("EyeR", "Sphere", [0.045, 0.15, 0.124], [0.03, 0.03, 0.01], EYES)]),
        ]
    if role == "Police":
        return [short, obj("PoliceCap", children=[
            mesh("Dome", "Sphere", [0, 0.2, -0.01], [0.25, 0.13, 0.26], cap),
            mesh("Band", "Cylinder", [0, 0.175, 0], [0.24, 0.03, 0.25], [0.95, 0.80, 0.20, 1]),
            mesh("Peak", "Cube", [0, 0.165, 0.12], [0.2, 0.015, 0.1], cap)])]
    return [
        short,
        obj("Long", children=[mesh("Top", "Sphere", [0, 0.17, -0.02], [0.24, 0.14, 0.255], hair),
                              mesh("Back", "Cube", [0, 0.03, -0.1], [0.22, 0.28, 0.06], hair)]),
        obj("Bun", children=[mesh("Crop", "Sphere", [0, 0.165, -0.015], [0.235, 0.15, 0.25], hair),
                             mesh("Knot", "Sphere", [0, 0.235, -0.07], [0.1, 0.1, 0.1], hair)]),
        obj("SunHat", children=[mesh("Brim", "Cylinder", [0, 0.19, 0], [0.4, 0.015, 0.4], cap),
                                mesh("Dome", "Sphere", [0, 0.2, -0.005], [0.24, 0.13, 0.25], cap)]),
    ]


def faces(look, role):
    def eyes():
        return [mesh("EyeL", "Sphere", [-0.045, 0.15, 0.11], [0.03, 0.03, 0.02], EYES),
                mesh("EyeR", "Sphere", [0.045, 0.15, 0.11], [0.03, 0.03, 0.02], EYES)]
    hair = look["hair"]
    variants = [
        obj("Plain", children=eyes() + [mesh("Mouth", "Cube", [0, 0.06, 0.115], [0.06, 0.012, 0.01], [0.5, 0.2, 0.2, 1])]),
        obj("Beard", children=eyes() + [mesh("Beard", "Cube", [0, 0.05, 0.085], [0.17, 0.09, 0.07], hair)]),
        obj("Shades", children=[mesh("Glasses", "Cube", [0, 0.15, 0.115], [0.18, 0.04, 0.02], [0.02, 0.02, 0.02, 1])]),
        obj("Moustache", children=eyes() + [mesh("Moustache", "Cube", [0, 0.085, 0.118], [0.09, 0.02, 0.015], hair)]),
    ]
    if role == "Thug":
        # A red bandana over the mouth: the thug's mark at a glance.
        variants.append(obj("Bandana", children=eyes() + [
            mesh("Cloth", "Cube", [0, 0.06, 0.08], [0.22, 0.1, 0.1], [0.75, 0.08, 0.08, 1])]))
    return variants


# =============================================================================================
# Standing people
# =============================================================================================

ANIMATOR_STATES = [
    {"name": "Idle", "length": 3.0, "loop": True,
     "transitions": [{"trigger": "Shoot", "to": "Shoot"}, {"trigger": "Action", "to": "Action"},
                     {"trigger": "Throw", "to": "Throw"}, {"trigger": "Aim", "to": "Aim"}]},
    {"name": "Aim", "length": 2.0, "loop": True,
     "transitions": [{"trigger": "Shoot", "to": "Shoot"}, {"trigger": "Action", "to": "Action"},
                     {"trigger": "Throw", "to": "Throw"}]},
    {"name": "Shoot", "length": 0.4, "next": "Aim",
     "transitions": [{"trigger": "Shoot", "to": "Shoot"}, {"trigger": "Action", "to": "Action"},
                     {"trigger": "Throw", "to": "Throw"}]},
    {"name": "Action", "length": 2.5, "next": "Alert",
     "transitions": [{"trigger": "Action", "to": "Action"}, {"trigger": "Shoot", "to": "Shoot"},
                     {"trigger": "Throw", "to": "Throw"}]},
    {"name": "Alert", "length": 3.0, "loop": True,
     "transitions": [{"trigger": "Action", "to": "Action"}, {"trigger": "Shoot", "to": "Shoot"},
                     {"trigger": "Throw", "to": "Throw"}]},
    {"name": "Throw", "length": 1.2, "next": "Idle",
     "transitions": [{"trigger": "Action", "to": "Action"}, {"trigger": "Shoot", "to": "Shoot"}]},
    {"name": "HandsUp", "length": 2.0, "loop": True,
     "transitions": [{"trigger": "Action", "to": "Action"}, {"trigger": "Throw", "to": "Throw"}]},
]


def arm(name, side, look, suffix, gun):
    x = 0.29 * side
    parts = [mesh("UpperArm", "Capsule", [0, -0.3, 0], [0.12, 0.3, 0.12], look["shirt"], extra=capsule_zone(suffix),
                  texture=look["pattern"]),
             mesh("Hand", "Sphere", [0, -0.63, 0], [0.09, 0.1, 0.09], look["skin"])]
    if gun:
        parts.append(obj("Gun", children=[
            mesh("Slide", "Cube", [0, -0.72, 0.04], [0.045, 0.22, 0.06], [0.03, 0.03, 0.03, 1]),
            mesh("Grip", "Cube", [0, -0.65, -0.01], [0.04, 0.05, 0.1], [0.03, 0.03, 0.03, 1]),
            obj("Muzzle", transform=tf([0, -0.85, 0.04]))]))
    return obj(name, children=parts, transform=tf([x, 0.58, 0]))


def leg(name, side, look, suffix):
    return obj(name, children=[
        mesh("Leg", "Capsule", [0, -0.46, 0], [0.16, 0.46, 0.16], look["trousers"], extra=capsule_zone(suffix)),
        mesh("Shoe", "Cube", [0, -0.9, 0.045], [0.13, 0.08, 0.27], look["shoes"]),
    ], transform=tf([0.12 * side, 0.95, 0]))


def person(role):
    look = LOOKS[role]
    gun = look["gun"]
    head = obj("Neck", children=[
        mesh("Head", "Sphere", [0, 0.13, 0], [0.22, 0.26, 0.24], look["skin"], extra=sphere_zone(0)),
        obj("Hairs", children=hairs(look, role)),
        obj("Faces", children=faces(look, role)),
    ], transform=tf([0, 0.68, 0]))
    torso = [
        mesh("Hips", "Cube", [0, 0.04, 0], [0.38, 0.2, 0.23], look["trousers"]),
        mesh("Torso", "Cube", [0, 0.34, 0], [0.46, 0.56, 0.25], look["shirt"], extra=box_zone(1), texture=look["pattern"]),
        mesh("Collar", "Cylinder", [0, 0.64, 0], [0.1, 0.04, 0.1], look["skin"]),
        head,
        arm("LeftArm", -1, look, 2, False),
        arm("RightArm", 1, look, 3, gun),
    ]
    if role == "Police":
        torso.append(mesh("Badge", "Cube", [-0.12, 0.48, 0.13], [0.06, 0.07, 0.01], [0.95, 0.80, 0.20, 1]))
    if role == "Citizen":
        torso.append(mesh("Belt", "Cube", [0, 0.12, 0], [0.39, 0.04, 0.24], [0.30, 0.18, 0.08, 1]))
    prefix = ""  # references inside a prefab are relative to its root
    hair_refs = ["@%sBody/Neck/Hairs/%s" % (prefix, h["name"]) for h in hairs(look, role)]
    face_refs = ["@%sBody/Neck/Faces/%s" % (prefix, f["name"]) for f in faces(look, role)]
    components = [
        comp("DamageManager", type="Thug" if role == "Thug" else "Citizen", hp=100,
             deadbody=["prefab:prefabs/Dead%s.json" % role, "prefab:prefabs/Dead%sFaceDown.json" % role],
             DeadBodyLifeTime=60.0),
        comp("Animator", states=ANIMATOR_STATES, defaultState="Idle"),
        comp("PersonPose", body="@Body", head="@Body/Neck", leftArm="@Body/LeftArm", rightArm="@Body/RightArm",
             leftLeg="@LeftLeg", rightLeg="@RightLeg"),
        comp("RandomBody", hairs=hair_refs, faces=face_refs),
        # A hit that does not kill: a jolt, then a limp or a lean for good.
        comp("WoundReaction"),
        # No points: standing still. A level gives a walker its patrol through an override.
        comp("PathFollower", speed=1.5, loop=True),
    ]
    if gun:
        components += [
            comp("AudioSource", positionalMix=1.0, volume=0.8),
            comp("EnemyShoot", MuzzlePoint="@Body/RightArm/Gun/Muzzle", ShootFX="prefab:prefabs/MuzzleFlash.json",
                 SoundShoot="clip:pistol", Audio="@#AudioSource"),
        ]
    root = obj(role, components, [
        obj("Body", children=torso, transform=tf([0, 0.95, 0])),
        leg("LeftLeg", -1, look, 4),
        leg("RightLeg", 1, look, 5),
    ])
    return root


# =============================================================================================
# Dead bodies: the same figure lying on the ground, feet at the spot where it stood. DeadBodyDress
# gives the body the shirt, headwear and face the person wore and tips it over from standing.
# =============================================================================================

def dead_head(role, look, position, rotation):
    """The person's own head on the ground: the same headwear and face variants as the standing
    figure (all but the first hidden until the body is dressed), turned to lie as the head does."""
    def first_only(variants):
        return [dict(v, active=False) if i else v for i, v in enumerate(variants)]
    return obj("Neck", children=[
        mesh("Head", "Sphere", [0, 0.13, 0], [0.22, 0.26, 0.24], look["skin"]),
        obj("Hairs", children=first_only(hairs(look, role))),
        obj("Faces", children=first_only(faces(look, role))),
    ], transform=tf(position, rotation=rotation))


def dressed(name, role, parts, fall_from):
    look = LOOKS[role]
    shirt = ["@%s" % p["name"] for p in parts if p["name"] in ("Torso", "LeftArm", "RightArm")]
    return obj(name, [comp("DeadBodyDress", shirt=shirt, shirtOf="Body/Torso",
                           hairs=["@Neck/Hairs/%s" % h["name"] for h in hairs(look, role)],
                           faces=["@Neck/Faces/%s" % f["name"] for f in faces(look, role)],
                           fallFrom=fall_from, fallTime=0.55, showWhenDown=["@Pool"])], parts)


def dead_body(role):
    """On his back: he fell backwards, head away from where he faced."""
    look = LOOKS[role]
    parts = [
        mesh("Pool", "Cylinder", [0.2, 0.006, -1.35], [1.5, 0.004, 1.2], BLOOD),
        mesh("Hips", "Cube", [0, 0.12, -0.72], [0.38, 0.23, 0.2], look["trousers"], [90, 0, 0]),
        mesh("Torso", "Cube", [0, 0.14, -1.1], [0.46, 0.56, 0.25], look["shirt"], [90, 0, 0], texture=look["pattern"]),
        # Face up: the head's up axis along the body (-z), its face to the sky.
        dead_head(role, look, [0.05, 0.13, -1.42], [-90, 0, 0]),
        mesh("LeftArm", "Capsule", [-0.42, 0.07, -1.05], [0.12, 0.3, 0.12], look["shirt"], [90, 35, 0], texture=look["pattern"]),
        mesh("LeftHand", "Sphere", [-0.6, 0.06, -0.8], [0.09, 0.09, 0.1], look["skin"]),
        mesh("RightArm", "Capsule", [0.47, 0.07, -1.2], [0.12, 0.3, 0.12], look["shirt"], [90, -65, 0], texture=look["pattern"]),
        mesh("RightHand", "Sphere", [0.74, 0.06, -1.08], [0.09, 0.09, 0.1], look["skin"]),
        mesh("LeftLeg", "Capsule", [-0.16, 0.08, -0.28], [0.16, 0.46, 0.16], look["trousers"], [90, -8, 0]),
        mesh("RightLeg", "Capsule", [0.17, 0.08, -0.3], [0.16, 0.46, 0.16], look["trousers"], [90, 14, 0]),
        mesh("LeftShoe", "Cube", [-0.24, 0.13, 0.16], [0.13, 0.26, 0.09], look["shoes"]),
        mesh("RightShoe", "Cube", [0.29, 0.13, 0.13], [0.13, 0.26, 0.09], look["shoes"], [0, 0, 20]),
    ]
    if look["gun"]:
        parts.append(mesh("DroppedGun", "Cube", [0.95, 0.03, -1.0], [0.05, 0.05, 0.24], [0.03, 0.03, 0.03, 1], [0, 30, 0]))
    # Standing upright is a quarter turn about x from lying with the head at -z.
    return dressed("Dead" + role, role, parts, 90.0)


def turned_about(part):
    """The part as seen after the whole body turns half round about the vertical through the feet."""
    t = dict(part.get("transform", {}))
    x, y, z = t["position"]
    t["position"] = [-x, y, -z]
    rx, ry, rz = t.get("rotation", [0, 0, 0])
    t["rotation"] = [rx, (ry + 180) % 360, rz]
    return dict(part, transform=t)


def dead_body_face_down(role):
    """The other way to fall: forwards, face down, arms flung out past the head, one knee drawn up."""
    look = LOOKS[role]
    parts = [
        mesh("Pool", "Cylinder", [-0.15, 0.006, -1.5], [1.3, 0.004, 1.0], BLOOD),
        mesh("Hips", "Cube", [0, 0.12, -0.72], [0.38, 0.23, 0.2], look["trousers"], [90, 6, 0]),
        mesh("Torso", "Cube", [-0.04, 0.14, -1.1], [0.46, 0.56, 0.25], look["shirt"], [90, 4, 0], texture=look["pattern"]),
        # Face down: the head's up axis along the body (-z), its face to the ground.
        dead_head(role, look, [-0.08, 0.12, -1.42], [90, 180, 0]),
        mesh("LeftArm", "Capsule", [-0.45, 0.07, -1.62], [0.12, 0.3, 0.12], look["shirt"], [90, -150, 0], texture=look["pattern"]),
        mesh("LeftHand", "Sphere", [-0.62, 0.06, -1.9], [0.09, 0.09, 0.1], look["skin"]),
        mesh("RightArm", "Capsule", [0.33, 0.07, -1.66], [0.12, 0.3, 0.12], look["shirt"], [90, 160, 0], texture=look["pattern"]),
        mesh("RightHand", "Sphere", [0.45, 0.06, -1.95], [0.09, 0.09, 0.1], look["skin"]),
        mesh("LeftLeg", "Capsule", [-0.14, 0.08, -0.26], [0.16, 0.46, 0.16], look["trousers"], [90, 4, 0]),
        mesh("RightLeg", "Capsule", [0.34, 0.08, -0.42], [0.16, 0.46, 0.16], look["trousers"], [90, 45, 0]),
        mesh("LeftShoe", "Cube", [-0.16, 0.07, 0.18], [0.13, 0.09, 0.27], look["shoes"]),
        mesh("RightShoe", "Cube", [0.66, 0.07, -0.1], [0.13, 0.09, 0.27], look["shoes"], [0, 45, 0]),
    ]
    if look["gun"]:
        parts.append(mesh("DroppedGun", "Cube", [0.7, 0.03, -2.1], [0.05, 0.05, 0.24], [0.03, 0.03, 0.03, 1], [0, -40, 0]))
    # Laid out head to -z, then turned so the head lies where he faced: he fell forwards, and
    # standing him up is a quarter turn the other way about x.
    return dressed("Dead" + role, role, [turned_about(p) for p in parts], -90.0)


# =============================================================================================
# Effects and the race car
# =============================================================================================

def effect(name, **fields):
    return obj(name, [comp("ImpactEffect", **fields)])


def race_car(color):
    def wheel(name, x, z):
        # The origin spins about its own x axis; the tyre inside lies along that axis.
        return obj(name, [comp("TyreRotation", speed=12.0, side=[1, 0, 0])], [
            mesh("Tyre", "Cylinder", [0, 0, 0], [0.7, 0.18, 0.7], [0.05, 0.05, 0.05, 1], [0, 0, 90],
                 extra=[comp("CylinderCollider")]),
            mesh("Rim", "Cube", [0.19 if x > 0 else -0.19, 0, 0], [0.02, 0.5, 0.12], [0.8, 0.8, 0.82, 1]),
        ], transform=tf([x, 0.35, z]))
    return obj("RaceCar", [comp("PathFollower", speed=14.0, loop=True, closed=True, playOnStart=True)], [
        mesh("Chassis", "Cube", [0, 0.45, 0], [1.7, 0.45, 4.2], color, extra=[comp("BoxCollider")]),
        mesh("Nose", "Cube", [0, 0.38, 2.45], [0.9, 0.25, 1.0], color, extra=[comp("BoxCollider")]),
        mesh("Cockpit", "Cube", [0, 0.8, -0.3], [0.8, 0.35, 1.1], [0.1, 0.1, 0.12, 1], extra=[comp("BoxCollider")]),
        mesh("Wing", "Cube", [0, 0.95, -2.0], [1.9, 0.08, 0.5], [0.1, 0.1, 0.12, 1], extra=[comp("BoxCollider")]),
        wheel("WheelFrontLeft", -0.95, 1.45), wheel("WheelFrontRight", 0.95, 1.45),
        wheel("WheelRearLeft", -0.95, -1.45), wheel("WheelRearRight", 0.95, -1.45),
    ])


def prefabs():
    out = {}
    for role in LOOKS:
        out[role] = person(role)
        out["Dead" + role] = dead_body(role)
        out["Dead" + role + "FaceDown"] = dead_body_face_down(role)
    out["BloodHit"] = effect("BloodHit", color=[0.62, 0.03, 0.03, 1], size=0.04, count=10, speed=2.0, lifetime=0.6,
                             decal=True)
    out["BloodFlow"] = effect("BloodFlow", color=[0.45, 0.02, 0.02, 1], size=0.03, count=12, speed=1.2, lifetime=1.2,
                              decal=False)
    out["MuzzleFlash"] = effect("MuzzleFlash", color=[1.0, 0.85, 0.30, 1], size=0.06, count=6, speed=4.0,
                                lifetime=0.12, decal=False)
    # Dust off the struck surface (the scene's SceneryImpacts tints it with the surface's colour
    # and keeps the mark a while).
    out["SceneryHit"] = effect("SceneryHit", color=[0.72, 0.70, 0.66, 1], size=0.1, count=14, speed=1.6,
                               lifetime=0.8, decal=True)
    out["RaceCar"] = race_car([0.85, 0.10, 0.10, 1])
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parent.parent / "assets"))
    parser.add_argument("--out", help="folder to write the prefabs into (default: the assets' prefabs/)")
    schema.add_arguments(parser)
    args = parser.parse_args()
    checks = schema.use(schema.load(args))
    folder = pathlib.Path(args.out) if args.out else pathlib.Path(args.assets) / "prefabs"
    made = prefabs()
    for name, root in made.items():
        checks.check_document(root, "%s.json" % name)
    for name, root in made.items():
        root = dict(root)
        root = {"comment": "Generated by scripts/make_people_prefabs.py; edit the script, not this file.", **root}
        (folder / (name + ".json")).write_text(json.dumps(root, indent=1) + "\n")
        print("wrote", folder / (name + ".json"))


if __name__ == "__main__":
    main()
