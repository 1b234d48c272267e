#!/usr/bin/env python3
"""Writes the hero's content: the hero template with its torsos, the heads, hats, sets, face poses,
the hero animations and the mouth atlas. Run from the repository root; the files are data, edited
here and regenerated."""
import json, math, os, struct, zlib

A = "assets"

def dump(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")

# Sizes are authored as full extents; our cylinder and capsule primitives are two units tall.
def fit(prim, scale):
    return [scale[0], scale[1] / 2, scale[2]] if prim in ("Cylinder", "Capsule") else list(scale)

def mesh(name, prim, pos, scale, color, rot=None, material="Materials/HeroParts"):
    scale = fit(prim, scale)
    node = {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshFilter", "fields": {"mesh": "Primitive/" + prim}},
                           {"type": "MeshRenderer", "fields": {"material": material, "color": color}}]}
    if rot: node["rotation"] = rot
    return node

SKIN = "#f2c7a5"

# ---------------------------------------------------------------- heads
def eye(side, x, ball_color="#ffffff", pupil="#202020", size=0.075):
    s = "L" if side == "left" else "R"
    return {"name": "Eye" + s, "id": "eye" + s, "position": [x, 0.05, 0.16],
            "components": [{"type": "EyeAnimator", "fields": {"eyeLidTop": "#lidTop" + s, "eyeLidBottom": "#lidBottom" + s, "eyeBall": "#ball" + s}}],
            "children": [
                {"name": "BallPivot", "children": [
                    {"name": "Ball", "id": "ball" + s, "children": [
                        mesh("White", "Sphere", [0, 0, 0], [size, size, size], ball_color),
                        mesh("Pupil", "Sphere", [0, 0, size * 0.42], [size * 0.4, size * 0.4, size * 0.2], pupil)]}]},
                {"name": "LidTop", "id": "lidTop" + s, "rotation": [-60, 0, 0], "children": [
                    mesh("Lid", "Box", [0, size * 0.3, size * 0.55], [size * 1.15, size * 0.6, size * 0.12], SKIN)]},
                {"name": "LidBottom", "id": "lidBottom" + s, "rotation": [-120, 0, 0], "children": [
                    mesh("Lid", "Box", [0, size * 0.3, -size * 0.55], [size * 1.15, size * 0.6, size * 0.12], SKIN)]}]}

def head(id_, shape_nodes, eye_x=0.07, mouth_y=-0.06, mouth_z=0.19, eye_size=0.075):
    return {"name": id_, "components": [
                {"type": "HeroHeadController"},
                {"type": "FacialAnimator", "fields": {"rendererMouth": "#mouth", "eyeLeft": "#eyeL", "eyeRight": "#eyeR"}}],
            "children": shape_nodes + [
                eye("left", -eye_x, size=eye_size), eye("right", eye_x, size=eye_size),
                {"name": "Mouth", "id": "mouth", "position": [0, mouth_y, mouth_z], "rotation": [0, 180, 180], "scale": [0.14, 0.09, 1],
                 "components": [{"type": "MeshFilter", "fields": {"mesh": "Primitive/Quad"}},
                                {"type": "MeshRenderer", "fields": {"material": "Materials/HeroMouth"}}]}]}

HEADS = {
    "01-HeadSnowman": [mesh("Skull", "Sphere", [0, 0, 0], [0.4, 0.4, 0.4], SKIN),
                       mesh("Nose", "Sphere", [0, 0, 0.2], [0.06, 0.06, 0.08], "#f08c5a")],
    "02-HeadCube": [mesh("Skull", "Box", [0, 0, 0], [0.36, 0.36, 0.34], "#9fd3ff")],
    "03-HeadCan": [mesh("Skull", "Cylinder", [0, 0, 0], [0.34, 0.22, 0.34], "#c0c4cc"),
                   mesh("Antenna", "Cylinder", [0, 0.28, 0], [0.02, 0.08, 0.02], "#505050"),
                   mesh("Bulb", "Sphere", [0, 0.38, 0], [0.06, 0.06, 0.06], "#ff4040")],
    "04-HeadBear": [mesh("Skull", "Sphere", [0, 0, 0], [0.4, 0.38, 0.38], "#8a5a3c"),
                    mesh("EarL", "Sphere", [-0.15, 0.17, 0], [0.12, 0.12, 0.06], "#8a5a3c"),
                    mesh("EarR", "Sphere", [0.15, 0.17, 0], [0.12, 0.12, 0.06], "#8a5a3c"),
                    mesh("Snout", "Sphere", [0, -0.05, 0.16], [0.14, 0.1, 0.1], "#d9b38c")],
    "05-HeadAlien": [mesh("Skull", "Capsule", [0, 0.04, 0], [0.32, 0.26, 0.32], "#8fe07a"),
                     mesh("FeelerL", "Cylinder", [-0.08, 0.3, 0], [0.02, 0.1, 0.02], "#5fb04a", [0, 0, 20]),
                     mesh("FeelerR", "Cylinder", [0.08, 0.3, 0], [0.02, 0.1, 0.02], "#5fb04a", [0, 0, -20])],
    "06-HeadPumpkin": [mesh("Skull", "Sphere", [0, 0, 0], [0.46, 0.34, 0.42], "#ff8a1f"),
                       mesh("Stem", "Cylinder", [0, 0.2, 0], [0.05, 0.06, 0.05], "#4a7a2a")],
    "07-HeadCat": [mesh("Skull", "Sphere", [0, 0, 0], [0.38, 0.36, 0.36], "#f0f0f0"),
                   mesh("EarL", "Box", [-0.12, 0.18, 0], [0.08, 0.12, 0.04], "#f0f0f0", [0, 0, 25]),
                   mesh("EarR", "Box", [0.12, 0.18, 0], [0.08, 0.12, 0.04], "#f0f0f0", [0, 0, -25]),
                   mesh("WhiskerL", "Box", [-0.14, -0.05, 0.15], [0.12, 0.01, 0.01], "#303030"),
                   mesh("WhiskerR", "Box", [0.14, -0.05, 0.15], [0.12, 0.01, 0.01], "#303030")],
    "08-HeadEgg": [mesh("Skull", "Sphere", [0, 0.04, 0], [0.32, 0.46, 0.32], "#fff4d6")],
    "09-HeadDiamond": [mesh("Skull", "Box", [0, 0, 0], [0.3, 0.3, 0.3], "#5ce1e6", [45, 0, 45])],
}

# ---------------------------------------------------------------- hats
def hat(id_, nodes, body_size):
    return {"name": id_, "position": [0, 0.16, 0], "components": [
                {"type": "HeroHatController"},
                {"type": "Rigidbody", "fields": {"mass": 0.3, "isKinematic": True}},
                {"type": "BoxCollider", "enabled": False, "fields": {"size": body_size}}],
            "children": nodes}

HATS = {
    "01-PainterCap": ([mesh("Crown", "Cylinder", [0, 0, 0], [0.42, 0.12, 0.42], "#ffffff"),
                       mesh("Peak", "Box", [0, -0.04, 0.22], [0.34, 0.03, 0.2], "#ffffff"),
                       mesh("Splash", "Sphere", [0.1, 0.05, 0.1], [0.08, 0.04, 0.08], "#e8413c")], [0.42, 0.12, 0.42]),
    "02-TopHat": ([mesh("Brim", "Cylinder", [0, -0.02, 0], [0.5, 0.02, 0.5], "#202020"),
                   mesh("Tube", "Cylinder", [0, 0.16, 0], [0.32, 0.18, 0.32], "#202020"),
                   mesh("Band", "Cylinder", [0, 0.02, 0], [0.33, 0.04, 0.33], "#b0202a")], [0.5, 0.4, 0.5]),
    "03-Beanie": ([mesh("Dome", "Sphere", [0, 0.02, 0], [0.44, 0.3, 0.44], "#3c6ee8"),
                   mesh("Pompom", "Sphere", [0, 0.18, 0], [0.1, 0.1, 0.1], "#ffffff")], [0.44, 0.3, 0.44]),
    "04-Crown": ([mesh("Ring", "Cylinder", [0, 0.02, 0], [0.36, 0.08, 0.36], "#ffd34d")] +
                 [mesh("Spike%d" % i, "Box", [0.15 * math.sin(i * 1.2566), 0.12, 0.15 * math.cos(i * 1.2566)], [0.05, 0.1, 0.05], "#ffd34d", [0, i * 72, 0]) for i in range(5)],
                 [0.36, 0.2, 0.36]),
    "05-Cowboy": ([mesh("Brim", "Cylinder", [0, -0.01, 0], [0.7, 0.02, 0.6], "#9a6a3a"),
                   mesh("Crown", "Cylinder", [0, 0.08, 0], [0.34, 0.1, 0.3], "#9a6a3a"),
                   mesh("Dent", "Box", [0, 0.17, 0], [0.06, 0.03, 0.24], "#7a4a22")], [0.7, 0.2, 0.6]),
    "06-Chef": ([mesh("Band", "Cylinder", [0, 0.02, 0], [0.38, 0.08, 0.38], "#ffffff"),
                 mesh("Puff", "Sphere", [0, 0.2, 0], [0.46, 0.3, 0.46], "#f8f8f8")], [0.46, 0.4, 0.46]),
    "07-Propeller": ([mesh("Dome", "Sphere", [0, 0.02, 0], [0.4, 0.2, 0.4], "#e8413c"),
                      mesh("Axle", "Cylinder", [0, 0.13, 0], [0.02, 0.06, 0.02], "#404040"),
                      mesh("BladeA", "Box", [0, 0.19, 0], [0.5, 0.01, 0.06], "#ffd34d"),
                      mesh("BladeB", "Box", [0, 0.19, 0], [0.06, 0.01, 0.5], "#3cb44b")], [0.4, 0.25, 0.4]),
    "08-Viking": ([mesh("Helmet", "Sphere", [0, 0.02, 0], [0.44, 0.28, 0.44], "#8c8c96"),
                   mesh("HornL", "Capsule", [-0.22, 0.1, 0], [0.06, 0.1, 0.06], "#f5ecd0", [0, 0, 50]),
                   mesh("HornR", "Capsule", [0.22, 0.1, 0], [0.06, 0.1, 0.06], "#f5ecd0", [0, 0, -50])], [0.6, 0.3, 0.44]),
    "09-Party": ([mesh("Cone%d" % i, "Cylinder", [0, 0.03 + i * 0.05, 0], [0.3 - i * 0.055, 0.03, 0.3 - i * 0.055], ["#ff4fd8", "#4fd8ff"][i % 2]) for i in range(5)] +
                 [mesh("Tip", "Sphere", [0, 0.3, 0], [0.06, 0.06, 0.06], "#ffd34d")], [0.3, 0.3, 0.3]),
}

# ---------------------------------------------------------------- torsos
def part(bone, prim, pos, scale, color, rot=None):
    p = {"mesh": "Primitive/" + prim, "bone": bone, "position": pos, "scale": fit(prim, scale), "color": color}
    if rot: p["rotation"] = rot
    return p

def body(shirt, pants, shoes="#3a2a20", sleeve=None, extra=(), legs_prim="Box", arms_prim="Box", chest_scale=(0.55, 0.5, 0.3)):
    sleeve = sleeve or shirt
    return [part("Pelvis", "Box", [0, 0, 0], [0.5, 0.3, 0.32], pants),
            part("Pelvis/LegL", legs_prim, [0, -0.35, 0], [0.18, 0.7, 0.2], pants),
            part("Pelvis/LegR", legs_prim, [0, -0.35, 0], [0.18, 0.7, 0.2], pants),
            part("Pelvis/LegL", "Box", [0, -0.76, 0.05], [0.2, 0.12, 0.3], shoes),
            part("Pelvis/LegR", "Box", [0, -0.76, 0.05], [0.2, 0.12, 0.3], shoes),
            part("Pelvis/Chest", "Box", [0, 0, 0], list(chest_scale), shirt),
            part("Pelvis/Chest/ArmL", arms_prim, [0, -0.25, 0], [0.15, 0.55, 0.15], sleeve),
            part("Pelvis/Chest/ArmR", arms_prim, [0, -0.25, 0], [0.15, 0.55, 0.15], sleeve)] + list(extra)

TORSOS = {
    "01-body_default": body("#ffffff", "#2f5fd0", extra=[
        part("Pelvis/Chest", "Box", [0, -0.08, 0.16], [0.36, 0.32, 0.04], "#2f5fd0"),
        part("Pelvis/Chest", "Box", [-0.14, 0.12, 0.16], [0.05, 0.26, 0.03], "#2f5fd0"),
        part("Pelvis/Chest", "Box", [0.14, 0.12, 0.16], [0.05, 0.26, 0.03], "#2f5fd0"),
        part("Pelvis/Chest/ArmR", "Cylinder", [0, -0.6, 0.25], [0.08, 0.3, 0.08], "#8a5a3c", [90, 0, 0])]),
    "02-body_suit": body("#30343c", "#30343c", shoes="#101010", extra=[
        part("Pelvis/Chest", "Box", [0, 0.05, 0.155], [0.12, 0.4, 0.02], "#ffffff"),
        part("Pelvis/Chest", "Box", [0, 0.05, 0.165], [0.05, 0.3, 0.02], "#c0202a"),
        part("Pelvis", "Box", [-0.14, -0.3, -0.14], [0.16, 0.4, 0.04], "#30343c"),
        part("Pelvis", "Box", [0.14, -0.3, -0.14], [0.16, 0.4, 0.04], "#30343c")]),
    "03-body_dress": body("#e84a8a", "#e84a8a", shoes="#ffffff", extra=[
        part("Pelvis", "Cylinder", [0, -0.2, 0], [0.7, 0.25, 0.6], "#e84a8a"),
        part("Pelvis", "Cylinder", [0, -0.05, 0], [0.55, 0.05, 0.45], "#ffffff")]),
    "04-body_robot": body("#b8bcc4", "#8a8e96", shoes="#505050", legs_prim="Cylinder", arms_prim="Cylinder", chest_scale=(0.65, 0.55, 0.4), extra=[
        part("Pelvis/Chest", "Box", [0, 0.02, 0.21], [0.3, 0.2, 0.02], "#3ce0ff"),
        part("Pelvis/Chest", "Cylinder", [0, 0.0, -0.25], [0.2, 0.15, 0.2], "#606470", [90, 0, 0])]),
    "05-body_hero": body("#2f5fd0", "#c0202a", shoes="#c0202a", extra=[
        part("Pelvis/Chest", "Box", [0, -0.35, -0.2], [0.6, 1.0, 0.02], "#c0202a", [10, 0, 0]),
        part("Pelvis/Chest", "Sphere", [0, 0.05, 0.16], [0.2, 0.2, 0.04], "#ffd34d")]),
    "06-body_sport": body("#3cb44b", "#ffffff", shoes="#ffffff", extra=[
        part("Pelvis/Chest", "Box", [0, 0.05, 0.156], [0.16, 0.2, 0.02], "#ffffff"),
        part("Pelvis/LegL", "Cylinder", [0, -0.55, 0], [0.2, 0.12, 0.22], "#3cb44b"),
        part("Pelvis/LegR", "Cylinder", [0, -0.55, 0], [0.2, 0.12, 0.22], "#3cb44b")]),
    "07-body_chef": body("#f8f8f8", "#303030", extra=[
        part("Pelvis", "Box", [0, -0.25, 0.17], [0.46, 0.5, 0.02], "#f0f0f0"),
        part("Pelvis/Chest", "Sphere", [-0.1, 0.08, 0.155], [0.04, 0.04, 0.02], "#303030"),
        part("Pelvis/Chest", "Sphere", [0.1, 0.08, 0.155], [0.04, 0.04, 0.02], "#303030"),
        part("Pelvis/Chest", "Sphere", [-0.1, -0.08, 0.155], [0.04, 0.04, 0.02], "#303030"),
        part("Pelvis/Chest", "Sphere", [0.1, -0.08, 0.155], [0.04, 0.04, 0.02], "#303030")]),
    "08-body_pirate": body("#f5ecd0", "#5a3a22", shoes="#202020", sleeve="#f5ecd0", extra=[
        part("Pelvis", "Cylinder", [0, 0.1, 0], [0.56, 0.06, 0.38], "#c0202a"),
        part("Pelvis/Chest", "Box", [0, 0, 0.0], [0.6, 0.08, 0.34], "#202020", [0, 0, 35]),
        part("Pelvis/LegR", "Cylinder", [0, -0.55, 0], [0.1, 0.35, 0.1], "#9a6a3a")]),
    "09-body_knight": body("#8c8c96", "#6c6c76", shoes="#505058", chest_scale=(0.62, 0.56, 0.36), extra=[
        part("Pelvis/Chest", "Sphere", [-0.32, 0.22, 0], [0.2, 0.14, 0.2], "#a8a8b2"),
        part("Pelvis/Chest", "Sphere", [0.32, 0.22, 0], [0.2, 0.14, 0.2], "#a8a8b2"),
        part("Pelvis/Chest/ArmL", "Box", [0, -0.45, 0.12], [0.05, 0.5, 0.4], "#2f5fd0")]),
}

def hero():
    torsos = []
    for i, (tid, parts) in enumerate(TORSOS.items()):
        torsos.append({"name": tid, "id": "torso%02d" % (i + 1), "active": i == 0, "components": [
            {"type": "HeroTorsoController"},
            {"type": "SkinnedMeshRenderer", "fields": {"material": "Materials/HeroBody", "rootBone": "#root", "parts": parts}}]})
    def bone_body(name, mass, size, shape="BoxCollider", joint=None):
        comps = [{"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True}}]
        if shape == "SphereCollider":
            comps.append({"type": shape, "enabled": False, "fields": {"radius": size}})
        else:
            comps.append({"type": shape, "enabled": False, "fields": {"size": size}})
        if joint:
            comps.append({"type": "AutoConnectJoint"})
            comps.append({"type": "CharacterJoint", "fields": joint})
        return comps
    head_node = {"name": "Head", "position": [0, 0.45, 0], "components": bone_body("Head", 1, 0.2, "SphereCollider",
                 {"anchor": [0, -0.2, 0], "axis": [1, 0, 0], "lowTwistLimit": -30, "highTwistLimit": 30, "swing1Limit": 30, "swing2Limit": 30}),
                 "children": [{"name": "HeadItem", "id": "head", "template": "Characters/Heads/01-HeadSnowman"},
                              {"name": "HatItem", "id": "hat", "template": "Characters/Hats/01-PainterCap", "position": [0, 0.16, 0]}]}
    chest = {"name": "Chest", "position": [0, 0.4, 0], "components": bone_body("Chest", 3, [0.55, 0.5, 0.3], joint=
             {"anchor": [0, -0.25, 0], "axis": [1, 0, 0], "lowTwistLimit": -20, "highTwistLimit": 30, "swing1Limit": 25, "swing2Limit": 25}),
             "children": [{"name": "ArmL", "position": [-0.36, 0.2, 0]}, {"name": "ArmR", "position": [0.36, 0.2, 0]}, head_node]}
    pelvis = {"name": "Pelvis", "components": bone_body("Pelvis", 2, [0.5, 0.3, 0.3]),
              "children": [{"name": "LegL", "position": [-0.13, -0.1, 0]}, {"name": "LegR", "position": [0.13, -0.1, 0]}, chest]}
    return {"name": "hero", "id": "hero", "components": [
                {"type": "CharacterLoader", "fields": {"model": "#hero", "headController": "#head", "hatController": "#hat",
                                                        "torsoController": "#torso01", "facePoses": "Characters/FacePoses"}},
                {"type": "HeroShaderController", "fields": {"blendTime": 0.25, "blinkWaitTime": 0.5}},
                {"type": "Animator", "fields": {"controller": "Animations/Hero/HeroController", "lookAtBone": "Root/Pelvis/Chest/Head"}}],
            "children": [{"name": "Root", "id": "root", "position": [0, 0.95, 0], "children": [pelvis]},
                         {"name": "Torsos", "children": torsos}]}

# ---------------------------------------------------------------- animations
BONES = ["Root/Pelvis", "Root/Pelvis/Chest", "Root/Pelvis/Chest/Head"]
REST = {"Root/Pelvis": [0, 0, 0], "Root/Pelvis/Chest": [0, 0.4, 0], "Root/Pelvis/Chest/Head": [0, 0.45, 0]}
LIMBS = {"Root/Pelvis/LegL": [-0.13, -0.1, 0], "Root/Pelvis/LegR": [0.13, -0.1, 0],
         "Root/Pelvis/Chest/ArmL": [-0.36, 0.2, 0], "Root/Pelvis/Chest/ArmR": [0.36, 0.2, 0]}

def clip(duration, loop, rot_keys, bob=None):
    """rot_keys: bone -> list of (t, x, y, z) Euler keys; every ragdoll bone is keyed in position and rotation."""
    tracks = []
    for bone in BONES + list(LIMBS):
        rest = REST.get(bone) or LIMBS[bone]
        pos_keys = [[0.0] + rest, [duration] + rest]
        if bone == "Root/Pelvis" and bob:
            pos_keys = [[t, 0, y, 0] for t, y in bob]
        tracks.append({"path": bone, "property": "Position", "interpolation": "Linear", "keys": pos_keys})
        keys = rot_keys.get(bone, [(0, 0, 0, 0), (duration, 0, 0, 0)])
        tracks.append({"path": bone, "property": "Rotation", "interpolation": "Hermite", "keys": [list(k) for k in keys]})
    return {"$type": "AnimationClip", "duration": duration, "loop": loop, "tracks": tracks}

def swing(d, amp, phase=0, base=0):
    return [(t, base + amp * math.sin(2 * math.pi * (t / d) + phase), 0, 0) for t in [0, d / 4, d / 2, 3 * d / 4, d]]

def animations():
    d = 0.6
    run = clip(d, True, {"Root/Pelvis/LegL": swing(d, 35), "Root/Pelvis/LegR": swing(d, 35, math.pi),
                         "Root/Pelvis/Chest/ArmL": swing(d, 30, math.pi), "Root/Pelvis/Chest/ArmR": swing(d, 30),
                         "Root/Pelvis/Chest": [(0, 8, 0, 0), (d, 8, 0, 0)]},
               bob=[(0, 0), (d / 4, 0.05), (d / 2, 0), (3 * d / 4, 0.05), (d, 0)])
    jump = clip(0.4, False, {"Root/Pelvis/LegL": [(0, -40, 0, 0), (0.4, -60, 0, 0)], "Root/Pelvis/LegR": [(0, 20, 0, 0), (0.4, 10, 0, 0)],
                             "Root/Pelvis/Chest/ArmL": [(0, 0, 0, -60), (0.4, 0, 0, -150)], "Root/Pelvis/Chest/ArmR": [(0, 0, 0, 60), (0.4, 0, 0, 150)]})
    falling = clip(0.8, True, {"Root/Pelvis/Chest/ArmL": swing(0.8, 20, 0, 0), "Root/Pelvis/Chest/ArmR": swing(0.8, 20, math.pi),
                               "Root/Pelvis/LegL": [(0, -20, 0, 0), (0.8, -20, 0, 0)], "Root/Pelvis/LegR": [(0, 15, 0, 0), (0.8, 15, 0, 0)]})
    railing = clip(1.0, True, {"Root/Pelvis": [(0, 0, 70, 0), (1.0, 0, 70, 0)], "Root/Pelvis/Chest/ArmL": [(0, 0, 0, -80), (1.0, 0, 0, -80)],
                               "Root/Pelvis/Chest/ArmR": [(0, 0, 0, 80), (1.0, 0, 0, 80)], "Root/Pelvis/LegL": [(0, -15, 0, 0), (1.0, -15, 0, 0)],
                               "Root/Pelvis/LegR": [(0, 15, 0, 0), (1.0, 15, 0, 0)]})
    idle = clip(2.0, True, {"Root/Pelvis/Chest": [(0, 0, 0, 0), (1.0, 3, 0, 2), (2.0, 0, 0, 0)],
                            "Root/Pelvis/Chest/ArmL": [(0, 0, 0, -5), (2.0, 0, 0, -5)], "Root/Pelvis/Chest/ArmR": [(0, 0, 0, 5), (2.0, 0, 0, 5)]},
                bob=[(0, 0), (1.0, -0.015), (2.0, 0)])
    snapshot = clip(1.0, False, {"Root/Pelvis/Chest/ArmR": [(0, 0, 0, 5), (1.0, 0, 0, 150)], "Root/Pelvis/Chest/ArmL": [(0, 0, 0, -5), (1.0, 0, 0, -30)],
                                 "Root/Pelvis/Chest/Head": [(0, 0, 0, 0), (1.0, 0, 0, 8)]})
    for name, c in [("Run", run), ("Jump", jump), ("Falling", falling), ("Railing", railing), ("Idle", idle), ("SnapshotPose", snapshot)]:
        dump(f"{A}/Animations/Hero/{name}.json", c)
    t = lambda f, to, conds, dur: {"from": f, "to": to, "conditions": [{"parameter": p, "mode": m} for p, m in conds], "duration": dur}
    controller = {"$type": "AnimatorController", "defaultState": "Run",
                  "parameters": [{"name": "Jump", "type": "Bool"}, {"name": "Falling", "type": "Bool"}, {"name": "Railing", "type": "Bool"},
                                 {"name": "idle", "type": "Trigger"}, {"name": "snapshot_pose", "type": "Trigger"}],
                  "states": [{"name": n, "clip": "Animations/Hero/" + c} for n, c in
                             [("Run", "Run"), ("Jump", "Jump"), ("Falling", "Falling"), ("Railing", "Railing"), ("idle", "Idle"), ("snapshot_pose", "SnapshotPose")]],
                  "transitions": [
                      t("Run", "Jump", [("Jump", "If")], 0.08), t("Run", "Railing", [("Railing", "If")], 0.12), t("Run", "Falling", [("Falling", "If")], 0.2),
                      t("Jump", "Railing", [("Railing", "If")], 0.1), t("Jump", "Falling", [("Jump", "IfNot"), ("Falling", "If")], 0.2),
                      t("Jump", "Run", [("Jump", "IfNot"), ("Falling", "IfNot")], 0.1),
                      t("Falling", "Jump", [("Jump", "If")], 0.08), t("Falling", "Railing", [("Railing", "If")], 0.1),
                      t("Falling", "Run", [("Falling", "IfNot"), ("Jump", "IfNot")], 0.12),
                      t("Railing", "Jump", [("Jump", "If")], 0.08), t("Railing", "Run", [("Railing", "IfNot")], 0.15),
                      t("*", "snapshot_pose", [("snapshot_pose", "If")], 0.2), t("*", "idle", [("idle", "If")], 0.2)]}
    dump(f"{A}/Animations/Hero/HeroController.json", controller)
    stage = dict(controller, defaultState="idle")
    dump(f"{A}/Animations/Hero/StageController.json", stage)

# ---------------------------------------------------------------- mouth atlas (PNG, 2 x 3 cells)
def png(path, w, h, pixel):
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

def mouth_atlas():
    cw, ch = 64, 64
    # Two columns, three rows from the image top: Happy, Sad / OpenSmall, OpenBig / Shout, Grin. The
    # mouth material's negative vertical scale walks down the rows as the offsets grow negative.
    cells = {(0, 0): "Happy", (1, 0): "Sad", (0, 1): "OpenSmall", (1, 1): "OpenBig", (0, 2): "Shout", (1, 2): "Grin"}
    dark, red, white = (60, 20, 20, 255), (220, 70, 80, 255), (255, 255, 255, 255)
    def shape(name, u, v):  # u, v in -1..1, v up
        if name == "Happy":
            r = math.hypot(u, v + 0.35)
            return dark if 0.45 < r < 0.65 and v < -0.1 else None
        if name == "Sad":
            r = math.hypot(u, v - 0.75)
            return dark if 0.45 < r < 0.65 and v > 0.05 - 0.0 and v < 0.45 and abs(u) < 0.6 else None
        if name == "OpenSmall":
            return dark if (u / 0.3) ** 2 + (v / 0.3) ** 2 < 1 else None
        if name == "OpenBig":
            if (u / 0.55) ** 2 + (v / 0.6) ** 2 < 1:
                return red if v < -0.25 else dark
            return None
        if name == "Shout":
            if (u / 0.8) ** 2 + (v / 0.45) ** 2 < 1:
                return white if v > 0.2 else (red if v < -0.2 else dark)
            return None
        if name == "Grin":
            if abs(u) < 0.75 and -0.35 < v < 0.15:
                return white if abs(v + 0.1) > 0.04 else dark
            return None
    def pixel(x, y):
        cx, cy = x // cw, y // ch
        name = cells[(cx, cy)]
        u = (x % cw + 0.5) / cw * 2 - 1
        v = -((y % ch + 0.5) / ch * 2 - 1)
        # Drawn mirrored: the mouth quad is turned to face the front, which mirrors it.
        color = shape(name, -u, v)
        return color if color else (0, 0, 0, 0)
    png(f"{A}/Sprites/Hero/MouthAtlas.png", cw * 2, ch * 3, pixel)

def main():
    for hid, nodes in HEADS.items():
        dump(f"{A}/Characters/Heads/{hid}.json", head(hid, nodes))
    for hid, (nodes, size) in HATS.items():
        dump(f"{A}/Characters/Hats/{hid}.json", hat(hid, nodes, size))
    dump(f"{A}/Characters/hero.json", hero())
    dump(f"{A}/Characters/Sets/Set1.json", {"$type": "DataHeroSet", "body": "02-body_suit", "head": "02-HeadCube", "hat": "02-TopHat"})
    dump(f"{A}/Characters/Sets/Set2.json", {"$type": "DataHeroSet", "body": "04-body_robot", "head": "03-HeadCan", "hat": "07-Propeller"})
    dump(f"{A}/Characters/Sets/Set3.json", {"$type": "DataHeroSet", "body": "08-body_pirate", "head": "04-HeadBear", "hat": "08-Viking"})
    dump(f"{A}/Characters/FacePoses.json", {"$type": "DataFacePoses", "facePoses": [
        {"left": {"rotationLidTop": [-30, 0, 0]}, "right": {"rotationLidTop": [-30, 0, 0]}},
        {"left": {"rotationBall": [0, -25, 0]}, "right": {"rotationBall": [0, -25, 0]}},
        {"left": {"rotationLidTop": [0, 0, 0], "rotationLidBottom": [-180, 0, 0]}, "right": {}},
        {"left": {"rotationBall": [-20, 0, 0], "rotationLidTop": [-80, 0, 0]}, "right": {"rotationBall": [-20, 0, 0], "rotationLidTop": [-80, 0, 0]}}]})
    dump(f"{A}/Materials/HeroBody.json", {"$type": "Material", "color": "#ffffff", "worldBent": True,
                                          "floats": {"_BlendPhase": -1}, "colors": {"_BlendColor": "#ff4fd8cc"}})
    dump(f"{A}/Materials/HeroParts.json", {"$type": "Material", "color": "#ffffff", "worldBent": True})
    dump(f"{A}/Materials/HeroMouth.json", {"$type": "Material", "color": "#ffffff", "lit": False, "transparent": True, "worldBent": True,
                                           "doubleSided": True, "texture": "Sprites/Hero/MouthAtlas", "textureScale": [0.5, -0.333]})
    animations()
    mouth_atlas()

main()
