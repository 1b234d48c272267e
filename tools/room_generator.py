#!/usr/bin/env python3
"""Writes the street's room templates and the room index as JSON under assets/.

The rooms are short designed challenges built from a handful of archetypes (barrier rows, holes,
ramps onto platforms, rails, pads), scaled by difficulty. The output is committed data: run this
after changing it and review the diff.

    python3 tools/room_generator.py [--assets DIR]

The ground every room follows: the runner's origin is at its feet and the road's top is at y = 0.
The room's root carries its floor, a box on layer 23 with its top at y = 0 (a trigger: the ground
boxes under "RoadRoot" carry the runner, with gaps where the holes are). A room starts at its
origin and runs to z = length along +z.
"""

import argparse
import json
import os
import random

ROAD_HALF_WIDTH = 9.0
LANES = [-6.0, -3.0, 0.0, 3.0, 6.0]
LAYER_DEADLY = 8
LAYER_RAIL = 21
LAYER_GROUND = 23
LAYER_PLATFORM = 24
MAT_DEADLY = "Materials/DemoRed"
MAT_PAD = "Materials/DemoYellow"
MAT_SOLID = "Materials/DemoGround"
MAT_PIT = "Materials/StreetPit"

# Rooms per difficulty in each pool. A band must keep two candidates after the three rooms the bar
# holds back, so every band the selection asks for (2-3 early, 9 while cooling down at the top,
# 10 at the top) has five or more; difficulty 1 only serves the easy mode of the common pool.
WORLD_COUNTS = {2: 3, 3: 3, 4: 2, 5: 2, 6: 2, 7: 2, 8: 2, 9: 5, 10: 5}
COMMON_COUNTS = {**WORLD_COUNTS, 1: 6, 2: 4}
POOLS = [("Common", "C", COMMON_COUNTS), ("World1", "W1", WORLD_COUNTS),
         ("World2", "W2", WORLD_COUNTS), ("World3", "W3", WORLD_COUNTS)]
# One common room sits out the daily challenge (the band keeps five without it).
EXCLUDED_FROM_CHALLENGE = {"C_D02_04"}
TUTORIAL = [("1-1", 4), ("1-2", 4), ("2-1", 3)]


def r2(v):
    return round(v, 3)


def box(name, layer, pos, size, material=None, trigger=False, components=None, tag=None, rotation=None):
    """An object whose box collider and model share one size (the model is scaled, the collider not)."""
    node = {"name": name, "layer": layer, "position": [r2(p) for p in pos]}
    if tag:
        node["tag"] = tag
    if rotation:
        node["rotation"] = rotation
    comps = [{"type": "BoxCollider", "fields": {"size": [r2(s) for s in size], "isTrigger": trigger}}]
    comps += components or []
    node["components"] = comps
    if material:
        node["children"] = [{"name": "Model", "layer": layer, "scale": [r2(s) for s in size],
                             "components": [{"type": "MeshFilter", "fields": {"mesh": "Primitive/Box"}},
                                            {"type": "MeshRenderer", "fields": {"material": material}}]}]
    return node


def model(name, pos, size, material):
    return {"name": name, "position": [r2(p) for p in pos], "scale": [r2(s) for s in size],
            "components": [{"type": "MeshFilter", "fields": {"mesh": "Primitive/Box"}},
                           {"type": "MeshRenderer", "fields": {"material": material}}]}


class RoomBuilder:
    def __init__(self, name, length, difficulty, rng):
        self.name = name
        self.length = float(length)
        self.difficulty = difficulty
        self.rng = rng
        self.holes = []  # (x0, x1, z0, z1)
        self.objects = []
        self.spawns = []
        self.large_holes = False
        self.footprints = []  # (x0, x1, z0, z1) of everything the runner must not be led into
        self.pickups = []

    # --- content -------------------------------------------------------------------------------
    def barrier_row(self, z, blocked):
        """Deadly barriers across the lanes of `blocked`; the others stay open."""
        for lane in blocked:
            x = LANES[lane]
            # Room objects: explosions (the slam-down, the shield's blast, the blast pickup) break them.
            self.objects.append(box("Barrier", LAYER_DEADLY, (x, 1.0, z), (2.6, 2.0, 1.0), MAT_DEADLY,
                                    components=[{"type": "BaseObject"}]))
            self.footprints.append((x - 1.3, x + 1.3, z - 0.5, z + 0.5))

    def pillar(self, x, z):
        self.objects.append(box("Pillar", LAYER_DEADLY, (x, 1.5, z), (1.2, 3.0, 1.2), MAT_DEADLY,
                                components=[{"type": "BaseObject"}]))
        self.footprints.append((x - 0.6, x + 0.6, z - 0.6, z + 0.6))

    def hole(self, x0, x1, z0, z1):
        self.holes.append((x0, x1, z0, z1))
        self.footprints.append((x0, x1, z0, z1))
        if x0 <= -ROAD_HALF_WIDTH and x1 >= ROAD_HALF_WIDTH:
            self.large_holes = True

    def ramp_platform(self, x, z, width, platform_length, height=2.0):
        """A ramp up onto a platform; the runner may run under neither."""
        ramp_len = height / 0.268  # 15 degrees
        cz = z + ramp_len / 2.0
        self.objects.append(box("Ramp", LAYER_GROUND, (x, height / 2.0 - 0.5, cz), (width, 0.5, ramp_len + 0.6),
                                MAT_SOLID, rotation=[-15, 0, 0],
                                components=[{"type": "Ramp", "fields": {"placement": "Start"}}]))
        pz = z + ramp_len + platform_length / 2.0
        self.objects.append(box("Platform", LAYER_PLATFORM, (x, height - 0.25, pz), (width, 0.5, platform_length),
                                MAT_SOLID))
        # The platform stands on a deadly base so the runner cannot pass through under it.
        self.objects.append(box("PlatformBase", LAYER_DEADLY, (x, (height - 0.5) / 2.0, pz),
                                (width, height - 0.5, platform_length), MAT_DEADLY))
        self.footprints.append((x - width / 2.0, x + width / 2.0, z, z + ramp_len + platform_length))
        return z + ramp_len + platform_length

    def rail(self, x, z0, z1, height=1.0):
        self.objects.append(box("Rail", LAYER_RAIL, (x, height, (z0 + z1) / 2.0), (0.3, 0.2, z1 - z0), MAT_SOLID,
                                components=[{"type": "HandRail"}]))
        self.footprints.append((x - 0.5, x + 0.5, z0, z1))

    def trampoline(self, x, z):
        self.objects.append(box("Trampoline", 0, (x, 0.15, z), (3.0, 0.3, 3.0), MAT_PAD, trigger=True,
                                components=[{"type": "Trampoline"}]))
        self.footprints.append((x - 1.5, x + 1.5, z - 1.5, z + 40.0))

    def bumper(self, x, z):
        self.objects.append(box("Bumper", 0, (x, 0.75, z), (2.0, 1.5, 2.0), MAT_PAD,
                                components=[{"type": "Bumper"}]))
        self.footprints.append((x - 1.0, x + 1.0, z - 1.0, z + 1.0))

    def slippery(self, z0, z1):
        self.objects.append(box("Slippery", 0, (0.0, 0.02, (z0 + z1) / 2.0), (2 * ROAD_HALF_WIDTH, 0.04, z1 - z0),
                                MAT_PAD, trigger=True, components=[{"type": "Slippery"}]))

    def spawn(self, x, z, kind="Runner"):
        self.spawns.append({"name": "SpawnPoint", "position": [r2(x), 0.0, r2(z)],
                            "components": [{"type": "SpawnPoint", "fields": {"type": kind}}]})

    # --- pickups -------------------------------------------------------------------------------
    def free_intervals(self, x, clearance, z_margin=3.0):
        """Stretches of the lane at x, at least 9 m long, that no hazard within `clearance` of it
        touches (with z_margin before and after each hazard)."""
        blocked = sorted((f[2] - z_margin, f[3] + z_margin) for f in self.footprints
                         if f[0] < x + clearance and f[1] > x - clearance)
        free, z = [], 4.0
        for z0, z1 in blocked:
            if z0 - z >= 9.0:
                free.append((z, z0))
            z = max(z, z1)
        if self.length - 3.0 - z >= 9.0:
            free.append((z, self.length - 3.0))
        return free

    def coin_line(self, x, z0, count, randomize):
        if count == 5 and not randomize:
            self.pickups.append({"template": "Items/CoinGroup", "position": [r2(x), 0.0, r2(z0)]})
            return
        node = {"name": "CoinGroup", "position": [r2(x), 1.0, r2(z0)],
                "components": [{"type": "CoinGroupController", "fields": {"bonusCoins": 10}}],
                "children": [{"template": "Items/Coin", "position": [0.0, 0.0, 3.0 * i]} for i in range(count)]}
        if randomize:
            node["components"].append({"type": "PositionRandomizer", "fields": {"randomPositionX": 0.8}})
        self.pickups.append(node)

    def add_pickups(self, index):
        """Coins, big coins, multipliers and the blast pickup's spawn point, only where no hazard is,
        so every room stays as passable as it was. Drawn from a generator of the room's own."""
        rng = random.Random("pickups-" + self.name)
        spots = []  # (x, z) free of hazards, for the single pickups
        lines = 0
        lanes = list(range(len(LANES)))
        rng.shuffle(lanes)
        for lane in lanes:
            x = LANES[lane]
            for z0, z1 in self.free_intervals(x, 1.5):
                if lines < (2 if self.difficulty <= 4 else 1) and rng.random() < 0.7:
                    count = max(2, min(8, int((z1 - z0) // 3.0)))
                    wide = any(a <= z0 and z1 <= b for a, b in self.free_intervals(x, 2.5))
                    self.coin_line(x, z0, count, randomize=wide and rng.random() < 0.5)
                    lines += 1
                    if self.difficulty in (2, 5) and index % 4 == 1 and lines == 1:
                        self.magnet(x, z0 + 3.0 * count + 1.0)
                else:
                    spots.append((x, (z0 + z1) / 2.0))
        rng.shuffle(spots)
        if spots and self.difficulty >= 2 and rng.random() < 0.6:
            x, z = spots.pop()
            node = {"template": "Items/CoinBig", "position": [r2(x), 1.4, r2(z)]}
            if spots:
                # A big coin may sit at one of a few free places.
                x2, z2 = spots.pop()
                node = {"name": "CoinBigSpot", "position": [0.0, 0.0, 0.0],
                        "components": [{"type": "RandomVector2", "fields": {"positions": [[r2(x), r2(z)], [r2(x2), r2(z2)]]}}],
                        "children": [{"template": "Items/CoinBig", "position": [0.0, 1.4, 0.0]}]}
            self.pickups.append(node)
        if spots and index % 6 == 3:
            x, z = spots.pop()
            self.pickups.append({"template": "Items/CoinBigAlways", "position": [r2(x), 1.4, r2(z)]})
        if spots and self.difficulty >= 3 and rng.random() < 0.4:
            x, z = spots.pop()
            self.pickups.append({"name": "MultiplierSpot", "position": [r2(x), 1.2, r2(z)],
                                 "components": [{"type": "Randomizer", "fields": {"randomActive": 60, "useDifficultyMultiplier": True,
                                                                                  "randomPositionYMin": -1.0, "randomPositionYMax": 1.0}}],
                                 "children": [{"template": "Items/Multiplier"}]})
        if spots and rng.random() < 0.5:
            x, z = spots.pop()
            self.pickups.append({"name": "SpawnPointPowerupBlast", "position": [r2(x), 0.0, r2(z)],
                                 "components": [{"type": "SpawnPointPowerupBlast"}]})
        if self.difficulty in (3, 6) and index % 5 == 2:
            self.coin_dropper(rng)
        # The models of deadly things vary a little; their colliders stay as laid out.
        for node in self.objects:
            if node["name"] == "Barrier" and "children" in node:
                node["children"][0].setdefault("components", []).append(
                    {"type": "BodySizeMultiplierRandomizer", "fields": {"randomSizeMultiplier": 1.04}})
            elif node["name"] == "Pillar" and "children" in node:
                node["children"][0].setdefault("components", []).append(
                    {"type": "BodyRotationRandomizer", "fields": {"rotationAxis": [0, 1, 0], "angleMin": 0, "angleMax": 30}})

    def magnet(self, x, z):
        """A coin magnet at the end of a coin line: it pulls the line's coins towards itself."""
        models = [{"name": "Horseshoe" + str(i), "id": "magnetModel" + str(i), "children": [
            mesh("Left", (-0.35, 0.3, 0), (0.25, 0.9, 0.25), "Materials/PickupMagnet"),
            mesh("Right", (0.35, 0.3, 0), (0.25, 0.9, 0.25), "Materials/PickupMagnet"),
            mesh("Bottom", (0, -0.15, 0), (0.95, 0.25, 0.25), "Materials/PickupMagnet"),
            mesh("TipL", (-0.35, 0.8, 0), (0.26, 0.2, 0.26), "Materials/PickupMagnetTip"),
            mesh("TipR", (0.35, 0.8, 0), (0.26, 0.2, 0.26), "Materials/PickupMagnetTip")],
            "rotation": [0, 0, 180 * i]} for i in range(2)]
        self.pickups.append({"name": "Magnet", "position": [r2(x), 1.0, r2(z)], "rotation": [0, 90, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [1.0, 1.0, 1.0], "isTrigger": True}},
            {"type": "Magnet"}],
            "children": [{"name": "Model", "components": [
                {"type": "BodyRandomizer", "fields": {"models": ["#magnetModel0", "#magnetModel1"]}},
                {"type": "BodySizeRandomizer", "fields": {"scaleMin": [0.9, 0.9, 0.9], "scaleMax": [1.1, 1.1, 1.1]}},
                {"type": "BodyPositionRandomizer", "fields": {"localPositionAddMin": [0, 0, 0], "localPositionAddMax": [0, 0.3, 0]}}],
                "children": models}]})

    def coin_dropper(self, rng):
        """A dropper raining coins onto a free stretch, and a crate falling beside the road."""
        for lane in (2, 1, 3, 0, 4):
            x = LANES[lane]
            free = self.free_intervals(x, 1.5)
            if free:
                z0, z1 = free[0]
                self.pickups.append({"name": "CoinDropper", "position": [r2(x), 6.0, r2((z0 + z1) / 2.0)], "components": [
                    {"type": "CoinDropper", "fields": {"fx": "#dropperFx", "enabledOnStart": True}}],
                    "children": [dict(burst("Fx", 6, "#ffe9a8", "dropperFx"), active=False)]})
                break
        side = rng.choice([-8.7, 8.7])
        self.pickups.append({"name": "Crate", "layer": 10, "position": [side, 5.0, r2(self.length / 2.0)], "components": [
            {"type": "Rigidbody", "fields": {"mass": 5}}, {"type": "BoxCollider", "fields": {"size": [0.5, 0.8, 0.8]}},
            {"type": "DropperObject", "fields": {"fxLanding": "#crateDust"}}],
            "children": [mesh("Model", (0, 0, 0), (0.5, 0.8, 0.8), "Materials/PickupCrate"),
                         burst("Dust", 14, "#d9c7a8", "crateDust", speed=(1.0, 3.0))]})

    # --- output --------------------------------------------------------------------------------
    def ground(self):
        """Ground boxes under RoadRoot with gaps where the holes are, plus the holes and their pits."""
        cuts = sorted({0.0, self.length} | {z for h in self.holes for z in (h[2], h[3])})
        nodes = []
        for za, zb in zip(cuts, cuts[1:]):
            if zb - za <= 1e-6:
                continue
            zm = (za + zb) / 2.0
            covering = sorted((h[0], h[1]) for h in self.holes if h[2] < zm < h[3])
            x = -ROAD_HALF_WIDTH
            spans = []
            for x0, x1 in covering:
                if x0 > x:
                    spans.append((x, x0))
                x = max(x, x1)
            if x < ROAD_HALF_WIDTH:
                spans.append((x, ROAD_HALF_WIDTH))
            for xa, xb in spans:
                xa, xb = max(xa, -ROAD_HALF_WIDTH), min(xb, ROAD_HALF_WIDTH)
                if xb - xa > 1e-6:
                    nodes.append(box("Ground", LAYER_GROUND, ((xa + xb) / 2.0, -0.5, zm), (xb - xa, 1.0, zb - za)))
        for x0, x1, z0, z1 in self.holes:
            x0, x1 = max(x0, -ROAD_HALF_WIDTH), min(x1, ROAD_HALF_WIDTH)
            cx, cz, w, d = (x0 + x1) / 2.0, (z0 + z1) / 2.0, x1 - x0, z1 - z0
            nodes.append(box("Hole", 0, (cx, -0.5, cz), (w, 1.0, d), trigger=True, components=[{"type": "Hole"}]))
            nodes.append(model("Pit", (cx, -0.03, cz), (w, 0.05, d), MAT_PIT))
        return {"name": "RoadRoot", "tag": "RoadRoot", "layer": LAYER_GROUND, "children": nodes}

    def template(self, tutorial_level="", exclude=False, clip_side_walks=False):
        fields = {"difficulty": self.difficulty, "tutorialLevel": tutorial_level,
                  "replaceInPowerup": self.large_holes, "clipSideProps": False,
                  "clipSideWalks": clip_side_walks, "excludeFromChallenge": exclude}
        return {
            "name": self.name, "layer": LAYER_GROUND,
            "components": [
                {"type": "Room", "fields": fields},
                {"type": "BoxCollider", "fields": {"size": [2 * ROAD_HALF_WIDTH, 1.0, self.length],
                                                   "center": [0.0, -0.5, self.length / 2.0], "isTrigger": True}},
            ],
            "children": [self.ground()] + self.objects + self.pickups + self.spawns,
        }


def open_lanes(rng, blocked_count):
    lanes = list(range(len(LANES)))
    rng.shuffle(lanes)
    return sorted(lanes[:blocked_count])


# The runner's speed when a difficulty band is first met, so the hard rooms leave the time a player
# needs at that speed. The street's speed level per world (1.1 a world, 1.02 for the first objects
# owned) times the runner's scale of 2.9 on a base of 9 m/s, plus 1.5 m/s a speed step; the steps
# come at 150, 300, 500, 750 ... m and difficulties 4-6 join after one of the world's difficulty
# distances, 7-10 after two.
POOL_WORLD = {"C": (2, 280.0), "W1": (1, 300.0), "W2": (2, 280.0), "W3": (3, 260.0)}
JUMP_SECONDS = 2.0 * 40.0 / 60.0  # airborne: 40 m/s up against a gravity of 60
SIDE_SPEED = 20.0  # what a quick thumb gives sideways, well under the steering clamp
PACED_FROM = 7  # from this difficulty on the rooms are laid out against the band's speed


def band_speed(prefix, difficulty):
    world, step = POOL_WORLD[prefix]
    start = 0.0 if difficulty <= 3 else (step if difficulty <= 6 else 2.0 * step)
    speed = 9.0 * 2.9 * 1.1 ** (world - 1) * 1.02
    next_step, step_length = 150, 150
    while next_step <= start:
        speed += 1.5
        next_step += step_length
        step_length += 50
    return speed


def steer_gap(speed, shift):
    """Distance from one hazard row to the next that leaves time to move `shift` metres sideways
    after passing the first one, with a margin for reading the row and settling."""
    return speed * (shift / SIDE_SPEED + 0.35) + 2.0


def near_lane(rng, previous, reach=1):
    """A lane at most `reach` lanes from `previous`, so the way through moves by one step at most."""
    return rng.choice([lane for lane in range(len(LANES)) if abs(lane - previous) <= reach])


def build_paced(name, difficulty, speed, archetype):
    """The hard rooms of the three archetypes whose hazards follow each other closely, spaced for
    the band's speed: the way through moves one lane at a time with time to steer between rows, a
    full-width hole leaves a run-up before it and the whole jump clear after it. Drawn from a
    generator of their own so the other rooms stay as they are."""
    d = difficulty
    rng = random.Random(name)
    length = [40, 40, 50, 50, 60, 60, 70, 70, 80, 80][d - 1]
    room = RoomBuilder(name, length, d, rng)
    blocked = min(1 + d // 3, 4)
    spacing = max(26.0 - d * 1.6, 10.0)
    z = 12.0
    if archetype == "barriers":
        # One lane open per row; the next opening is at most one lane over.
        gap = max(spacing, steer_gap(speed, LANES[1] - LANES[0]))
        # The first opening near the middle: the runner meets it straight from the room before.
        open_lane = rng.randrange(1, len(LANES) - 1)
        while z < length - 8:
            room.barrier_row(z, [lane for lane in range(len(LANES)) if lane != open_lane])
            open_lane = near_lane(rng, open_lane)
            z += gap
        room.spawn(rng.choice([-4.0, 4.0]), 6.0)
    elif archetype == "holes":
        width = 3.0 + d * 0.4
        lane_gap = max(spacing, steer_gap(speed, width))
        # Take-off just before the hole, the whole flight, then time to read what follows.
        jump_gap = max(spacing, speed * (JUMP_SECONDS + 0.5) + 4.0)
        run_up = speed * 0.9 + 4.0
        lane = rng.randrange(len(LANES))
        previous_full = True
        while z < length - 10:
            depth = 3.0 + d * 0.3
            full = not previous_full and rng.random() < 0.5 and z + depth <= length - 2.0
            if full:
                room.hole(-ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, z, z + depth)
                z += jump_gap
            else:
                lane = near_lane(rng, lane)
                x = LANES[lane]
                room.hole(x - width / 2.0, x + width / 2.0, z, z + 4.0)
                room.pillar(LANES[(lane + 2) % len(LANES)], z + 2.0)
                z += max(lane_gap, run_up)
            previous_full = full
        room.spawn(0.0, 5.0)
    elif archetype == "platform":
        x = rng.choice([-4.5, 0.0, 4.5])
        end = room.ramp_platform(x, 10.0, 6.0, 8.0 + d)
        side = 6.0 if x <= 0 else -6.0
        depth = 3.0 + d * 0.2
        # The row after the platform leaves two neighbouring lanes open, one of them clear of the
        # platform (a runner heading for it early must not meet the platform's base), far enough
        # on to reach from either side of it; the hole after it has a run-up.
        room_left = length - 2.0 - depth - end
        row_gap = min(steer_gap(speed, 2.0 * (LANES[1] - LANES[0])), room_left * 0.6)
        first = rng.choice([lane for lane in range(len(LANES) - 1)
                            if max(abs(LANES[lane] - x), abs(LANES[lane + 1] - x)) >= 4.5])
        room.barrier_row(end + row_gap, [lane for lane in range(len(LANES)) if lane not in (first, first + 1)])
        hole_z = end + room_left
        room.hole(-ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, hole_z, hole_z + depth)
        room.spawn(side, 5.0)
        room.spawn(side, 5.0, "Chompa")
    return room


def build(name, difficulty, rng, archetype):
    """One room of the given difficulty: harder rooms are denser, with more lanes blocked and
    larger holes."""
    d = difficulty
    length = [40, 40, 50, 50, 60, 60, 70, 70, 80, 80][d - 1]
    room = RoomBuilder(name, length, d, rng)
    blocked = min(1 + d // 3, 4)
    spacing = max(26.0 - d * 1.6, 10.0)
    z = 12.0
    if archetype == "barriers" or d == 1:
        while z < length - 8:
            room.barrier_row(z, open_lanes(rng, blocked))
            z += spacing
        room.spawn(rng.choice([-4.0, 4.0]), 6.0)
    elif archetype == "holes":
        while z < length - 10:
            if d >= 5 and rng.random() < 0.5:
                depth = 3.0 + d * 0.3
                room.hole(-ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, z, z + depth)
            else:
                lane = rng.randrange(len(LANES))
                width = 3.0 + d * 0.4
                x = LANES[lane]
                room.hole(x - width / 2.0, x + width / 2.0, z, z + 4.0)
                if d >= 3:
                    room.pillar(LANES[(lane + 2) % len(LANES)], z + 2.0)
            z += spacing
        room.spawn(0.0, 5.0)
    elif archetype == "platform":
        x = rng.choice([-4.5, 0.0, 4.5])
        end = room.ramp_platform(x, 10.0, 6.0, 8.0 + d)
        side = 6.0 if x <= 0 else -6.0
        room.barrier_row(end + 6.0, open_lanes(rng, blocked))
        if d >= 4:
            room.hole(-ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, end + 14.0, end + 17.0 + d * 0.2)
        room.spawn(side, 5.0)
        if d >= 4:
            room.spawn(side, 5.0, "Chompa")
    elif archetype == "rail":
        x = rng.choice([-3.0, 3.0])
        z1 = length - 10.0
        room.rail(x, 10.0, z1)
        if d >= 6:
            # Only the rail crosses: holes on both of its sides.
            room.hole(-ROAD_HALF_WIDTH, x - 1.0, 14.0, z1 - 4.0)
            room.hole(x + 1.0, ROAD_HALF_WIDTH, 14.0, z1 - 4.0)
        else:
            room.pillar(-x, 20.0)
        room.spawn(-x, 4.0)
    elif archetype == "pads":
        room.trampoline(0.0, 10.0)
        room.hole(-ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, 15.0, 19.0 + d * 0.3)
        room.slippery(26.0, 34.0)
        room.bumper(rng.choice([-5.0, 5.0]), 30.0)
        if length > 45:
            room.barrier_row(length - 8.0, open_lanes(rng, blocked))
        room.spawn(4.0, 36.0)
        if d >= 4:
            room.spawn(-4.0, 38.0, "Chompa")
    return room


def tutorial_room(name, level, index, rng):
    """Tutorial rooms teach one thing each: steering round barriers, then a hole, then a jump."""
    room = RoomBuilder(name, 40, 2, rng)
    if level == "1-1":
        for i, z in enumerate((12.0, 26.0)):
            room.barrier_row(z, [1, 2, 3] if (i + index) % 2 == 0 else [0, 1, 3, 4])
        room.spawn(-6.0, 6.0)
    elif level == "1-2":
        lane = index % len(LANES)
        room.hole(LANES[lane] - 2.0, LANES[lane] + 2.0, 14.0, 18.0)
        room.barrier_row(28.0, [(lane + 2) % 5, (lane + 3) % 5])
        room.spawn(0.0, 6.0)
    else:
        room.hole(-ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, 14.0, 17.0)
        room.barrier_row(28.0, open_lanes(rng, 2))
        room.spawn(4.0, 6.0)
    return room


# --- pickups -------------------------------------------------------------------------------------
LAYER_PICKUP = 16
PICKUP_MATERIALS = {
    "PickupCoin": "#ffc62e", "PickupCoinEdge": "#e59b12", "PickupMultiplier": "#d14fe0",
    "PickupLetter": "#3c8cf0", "PickupPowerup": "#37d6ff", "PickupBlast": "#ff5a36", "PickupBlastWave": "#fff1c2",
    "PickupMagnet": "#d8343a", "PickupMagnetTip": "#c9ced6", "PickupCrate": "#b07a43",
}
LETTERS = "PAINT"


def mesh(name, pos, scale, material, primitive="Primitive/Box", rotation=None, node_id=None, active=True):
    node = {"name": name, "position": [r2(p) for p in pos], "scale": [r2(s) for s in scale],
            "components": [{"type": "MeshFilter", "fields": {"mesh": primitive}},
                           {"type": "MeshRenderer", "fields": {"material": material}}]}
    if rotation:
        node["rotation"] = rotation
    if node_id:
        node["id"] = node_id
    if not active:
        node["active"] = False
    return node


def burst(name, count, color, node_id, speed=(3.0, 6.0), size=(0.15, 0.3), lifetime=(0.3, 0.6)):
    return {"name": name, "id": node_id, "components": [{"type": "ParticleSystem", "fields": {
        "playOnAwake": False, "duration": 0.4, "bursts": [{"time": 0, "count": count}],
        "startLifetimeMin": lifetime[0], "startLifetimeMax": lifetime[1], "startSpeedMin": speed[0], "startSpeedMax": speed[1],
        "startSizeMin": size[0], "startSizeMax": size[1], "startColor": color, "endColor": [1, 1, 1, 0], "endSize": 0.05,
        "coneAngle": 180, "gravityModifier": 0.5, "maxParticles": count + 4}}]}


def sound(name, clip, node_id):
    return {"name": name, "id": node_id, "components": [{"type": "AudioSource", "fields": {"clip": clip, "output": "Sfx"}}]}


def coin_model(radius, thickness, node_id="model", rim=False):
    """A gold disc standing up (tilted 90 degrees about x), spinning about the vertical. A plain
    coin is the disc alone, one object and one mesh (a street holds a hundred of them); a big coin
    has a raised middle."""
    model = mesh("Model", (0, 0, 0), (radius * 2, thickness, radius * 2), "Materials/PickupCoin", "Primitive/Cylinder",
                 rotation=[90, 0, 0], node_id=node_id)
    if rim:
        model["children"] = [mesh("Rim", (0, 0, 0), (0.7, 1.6, 0.7), "Materials/PickupCoinEdge", "Primitive/Cylinder")]
    return model


def coin_template(name, body):
    comps = []
    if body:
        # Falls with a body of its own until it lands, then lies still as a trigger.
        comps.append({"type": "Rigidbody", "fields": {"mass": 0.2, "constraints": 112}})
    comps.append({"type": "SphereCollider", "fields": {"radius": 0.7, "isTrigger": not body}})
    comps.append({"type": "Coin", "fields": {"model": "#model", "pooledPsCollect": "#coin", "audioSource": "#sfx",
                                              "modelRotationSpeed": 1.2}})
    return {"name": name, "id": "coin", "layer": LAYER_PICKUP, "components": comps,
            "children": [coin_model(0.45, 0.12), sound("Sfx", "Sounds/Coin", "sfx")]}


def big_coin_template(name, placement):
    return {"name": name, "layer": LAYER_PICKUP, "components": [
        {"type": "SphereCollider", "fields": {"radius": 1.2, "isTrigger": True}},
        {"type": "CoinBig", "fields": {"model": "#model", "psCollect": "#ps", "audioSource": "#sfx", "modelRotationSpeed": 1.6,
                                        "coins": 10, "placement": placement, "sfxCoinSprinkle": "#sprinkle",
                                        "sfxCoinHitFloor": "#floor"}}],
        "children": [coin_model(0.95, 0.22, rim=True), burst("Collect", 24, "#ffd54a", "ps"), sound("Sfx", "Sounds/Coin", "sfx"),
                     sound("Sprinkle", "Sounds/Collect", "sprinkle"), sound("FloorHit", "Sounds/Step2", "floor")]}


def letter_shape(letter):
    """The letter as a few blocks in the x-y plane, about 1.6 high."""
    m = "Materials/PickupLetter"
    t = 0.32
    bars = {
        "P": [(-0.4, 0, t, 1.6), (0.0, 0.65, 0.8, t), (0.0, 0.05, 0.8, t), (0.4, 0.35, t, 0.6)],
        "A": [(-0.45, 0, t, 1.6), (0.45, 0, t, 1.6), (0, 0.65, 0.9, t), (0, 0.0, 0.9, t)],
        "I": [(0, 0, t, 1.6), (0, 0.65, 0.8, t), (0, -0.65, 0.8, t)],
        "N": [(-0.45, 0, t, 1.6), (0.45, 0, t, 1.6), (0, 0, t, 1.7, 28)],
        "T": [(0, -0.1, t, 1.4), (0, 0.65, 1.2, t)],
    }[letter]
    children = []
    for i, bar in enumerate(bars):
        x, y, w, h = bar[:4]
        rot = [0, 0, bar[4]] if len(bar) > 4 else None
        children.append(mesh(f"Bar{i}", (x, y, 0), (w, h, t), m, rotation=rot))
    return {"name": "Letter" + letter, "id": "letter" + letter, "active": False,
            "components": [{"type": "Letter", "fields": {"letter": ord(letter)}}], "children": children}


def write_items(assets):
    for name, color in PICKUP_MATERIALS.items():
        write(os.path.join(assets, "Materials", name + ".json"), {"$type": "Material", "color": color, "worldBent": True})
    items = os.path.join(assets, "Items")
    write(os.path.join(items, "Coin.json"), coin_template("Coin", False))
    write(os.path.join(assets, "Objects", "Coin.json"), coin_template("Coin", True))
    write(os.path.join(items, "CoinBig.json"), big_coin_template("CoinBig", "DefaultPlacement"))
    write(os.path.join(items, "CoinBigAlways.json"), big_coin_template("CoinBigAlways", "AlwaysExists"))
    # What the run's object spawner places: a big coin in the air, at the road's middle.
    spawned = big_coin_template("SpawnedCoinBig", "AlwaysExists")
    spawned["position"] = [0.0, 1.4, 0.0]
    write(os.path.join(items, "SpawnedCoinBig.json"), spawned)
    write(os.path.join(items, "Multiplier.json"), {"name": "Multiplier", "layer": LAYER_PICKUP, "components": [
        {"type": "BoxCollider", "fields": {"size": [2.2, 2.4, 1.2], "isTrigger": True}},
        {"type": "Multiplier", "fields": {"models": ["#model"], "glows": ["#glow"], "rotationSpeed": 2.0, "sfxMultiplier": "#sfx"}}],
        "children": [{"name": "Model", "id": "model", "position": [0, 0.4, 0], "children": [
            mesh("Cross1", (0, 0, 0), (0.3, 1.3, 0.3), "Materials/PickupMultiplier", rotation=[0, 0, 45]),
            mesh("Cross2", (0, 0, 0), (0.3, 1.3, 0.3), "Materials/PickupMultiplier", rotation=[0, 0, -45]),
            mesh("Ring", (0, 0, 0), (1.8, 0.12, 1.8), "Materials/PickupMultiplier", "Primitive/Cylinder", rotation=[90, 0, 0])]},
            {"name": "Glow", "id": "glow", "position": [0, 0.4, 0], "components": [{"type": "ParticleSystem", "fields": {
                "playOnAwake": True, "looping": True, "duration": 1.0, "rateOverTime": 8, "startLifetimeMin": 0.5,
                "startLifetimeMax": 0.9, "startSpeedMin": 0.3, "startSpeedMax": 0.8, "startSizeMin": 0.1, "startSizeMax": 0.25,
                "startColor": "#f3a6ff", "endColor": [1, 1, 1, 0], "coneAngle": 180, "maxParticles": 16}}]},
            sound("Sfx", "Sounds/UISuccess", "sfx")]})
    write(os.path.join(items, "CollectibleLetter.json"), {"name": "CollectibleLetter", "layer": LAYER_PICKUP, "components": [
        {"type": "BoxCollider", "fields": {"size": [2.6, 3.0, 1.2], "isTrigger": True}},
        {"type": "CollectibleLetter", "fields": {"model": "#model", "sfxCollect": "#sfx",
                                                  "modelLetters": ["#letter" + c for c in LETTERS]}}],
        "children": [{"name": "Model", "id": "model", "children": [letter_shape(c) for c in LETTERS]},
                     sound("Sfx", "Sounds/Collect", "sfx")]})
    write(os.path.join(items, "PowerupLightning.json"), {"name": "PowerupLightning", "layer": LAYER_PICKUP, "components": [
        {"type": "BoxCollider", "fields": {"size": [2.0, 2.4, 1.2], "isTrigger": True}},
        {"type": "PowerupCollectable", "fields": {"model": "#model", "sfxCollect": "#sfx"}}],
        "children": [{"name": "Model", "id": "model", "children": [
            mesh("Bolt1", (0.15, 0.45, 0), (0.35, 0.9, 0.3), "Materials/PickupPowerup", rotation=[0, 0, -25]),
            mesh("Bolt2", (0, 0, 0), (0.9, 0.25, 0.3), "Materials/PickupPowerup", rotation=[0, 0, 20]),
            mesh("Bolt3", (-0.15, -0.45, 0), (0.35, 0.9, 0.3), "Materials/PickupPowerup", rotation=[0, 0, -25])]},
            sound("Sfx", "Sounds/Powerup", "sfx")]})
    # The blast pickup: a spinning bomb; the wave is a wide bright wall that runs up the street.
    write(os.path.join(items, "PowerupBlast.json"), {"name": "PowerupBlast", "layer": LAYER_PICKUP, "components": [
        {"type": "BoxCollider", "fields": {"size": [2.0, 2.4, 1.2], "isTrigger": True}},
        {"type": "PowerupBlast", "fields": {"model": "#model", "sfxBlast": "#sfx", "swipePlane": "#wave",
                                             "psExplosion": "#explosion", "psBlast": "#blast"}}],
        "children": [{"name": "Model", "id": "model", "children": [
            mesh("Bomb", (0, 0, 0), (1.1, 1.1, 1.1), "Materials/PickupBlast", "Primitive/Sphere"),
            mesh("Fuse", (0, 0.7, 0), (0.2, 0.4, 0.2), "Materials/PickupBlastWave", "Primitive/Cylinder")]},
            {"name": "Wave", "id": "wave", "active": False, "children": [
                mesh("Wall", (0, 1.0, 0), (19.0, 4.0, 0.4), "Materials/PickupBlastWave"),
                mesh("Glow", (0, 0.05, -1.0), (19.0, 0.1, 2.0), "Materials/PickupBlast")]},
            burst("Explosion", 40, "#ff8a3d", "explosion", speed=(6.0, 12.0), size=(0.4, 0.8), lifetime=(0.5, 0.9)),
            burst("Blast", 30, "#fff1c2", "blast", speed=(10.0, 16.0), size=(0.3, 0.6), lifetime=(0.4, 0.7)),
            sound("Sfx", "Sounds/Explosion", "sfx")]})
    # A whole line of coins that pays its bonus once every coin is taken.
    write(os.path.join(items, "CoinGroup.json"), {"name": "CoinGroup", "components": [{"type": "CoinGroupController"}],
                                                   "children": [{"template": "Items/Coin", "position": [0, 1.0, 3.0 * i]}
                                                                for i in range(5)]})
    # The floating "+N" of paint and coin gains: a label the world-space canvas draws.
    write(os.path.join(items, "PaintNumber.json"), {"name": "PaintNumber", "active": False, "components": [
        {"type": "FxPaintCollect", "fields": {"text": "#label", "scaleOrig": [0.03, 0.03, 0.03]}}],
        "children": [{"name": "Label", "id": "label", "scale": [0.03, 0.03, 0.03], "components": [
            {"type": "Text", "fields": {"text": "+1", "fontSize": 64, "alignment": "Center", "font": "Fonts/Gamefont en",
                                        "wordWrap": False}}]}]})
    write(os.path.join(items, "CoinGroupEffects.json"), {"name": "CoinGroupEffects", "components": [
        {"type": "CoinGroupEffects", "fields": {"psCollect": "#ps", "sfxCollect": "#sfx"}}],
        "children": [burst("Collect", 30, "#ffe066", "ps", speed=(4.0, 8.0)), sound("Sfx", "Sounds/Coin", "sfx")]})
    write(os.path.join(assets, "Effects", "CoinCollectParticles.json"), {"name": "CoinCollectParticles", "components": [
        {"type": "ParticleSystemPoolable"},
        {"type": "ParticleSystem", "fields": {
            "playOnAwake": False, "duration": 0.3, "bursts": [{"time": 0, "count": 10}], "startLifetimeMin": 0.25,
            "startLifetimeMax": 0.45, "startSpeedMin": 2.5, "startSpeedMax": 5.0, "startSizeMin": 0.1, "startSizeMax": 0.22,
            "startColor": "#ffd23f", "endColor": [1, 0.9, 0.5, 0], "endSize": 0.04, "coneAngle": 180, "gravityModifier": 0.3,
            "maxParticles": 12}}]})


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(data, out, indent=1, sort_keys=False)
        out.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    args = parser.parse_args()
    assets = os.path.abspath(args.assets)
    rng = random.Random(8)
    archetypes = ["barriers", "holes", "platform", "rail", "pads"]
    index = []

    for group, prefix, counts in POOLS:
        for difficulty in sorted(counts):
            for n in range(1, counts[difficulty] + 1):
                name = f"{prefix}_D{difficulty:02d}_{n:02d}"
                archetype = archetypes[(difficulty + n + len(prefix)) % len(archetypes)]
                room = build(name, difficulty, rng, archetype)
                if difficulty >= PACED_FROM and archetype in ("barriers", "holes", "platform"):
                    # The shared draws above keep the rooms after this one unchanged.
                    room = build_paced(name, difficulty, band_speed(prefix, difficulty), archetype)
                room.add_pickups(n + difficulty)
                exclude = name in EXCLUDED_FROM_CHALLENGE
                write(os.path.join(assets, "Rooms", group, name + ".json"), room.template(exclude=exclude))
                index.append({"asset": name, "path": group + "/", "group": group, "difficulty": difficulty,
                              "excludeFromChallenge": exclude, "tutorialLevel": "", "length": room.length})

    for level, count in TUTORIAL:
        for n in range(1, count + 1):
            name = f"T_{level.replace('-', '_')}_{n:02d}"
            room = tutorial_room(name, level, n, rng)
            room.add_pickups(n)
            write(os.path.join(assets, "Rooms", "Tutorial", name + ".json"), room.template(tutorial_level=level, exclude=True))
            index.append({"asset": name, "path": "Tutorial/", "group": "Tutorial", "difficulty": room.difficulty,
                          "excludeFromChallenge": True, "tutorialLevel": level, "length": room.length})

    write(os.path.join(assets, "RoomIndex.json"), {"$type": "DataRoomIndex", "index": index})

    # The empty room: the first room and every filler. No content, so its floor is solid from the
    # start; the generator resizes it (the start edge stays at the origin).
    empty = {"name": "RoomEmpty", "layer": LAYER_GROUND,
             "components": [{"type": "Room", "fields": {"difficulty": 0}},
                            {"type": "BoxCollider", "fields": {"size": [2 * ROAD_HALF_WIDTH, 1.0, 10.0],
                                                               "center": [0.0, -0.5, 5.0], "isTrigger": False}}]}
    write(os.path.join(assets, "Rooms", "RoomEmpty.json"), empty)
    write(os.path.join(assets, "SpawnPoints", "SpawnPointEnemy.json"),
          {"name": "SpawnPointEnemy", "components": [{"type": "SpawnPoint", "fields": {"type": "Runner"}}]})
    write_items(assets)
    write(os.path.join(assets, "Materials", "StreetPit.json"), {"$type": "Material", "color": "#1d1f24", "worldBent": True})
    print(f"{len(index)} rooms written to {assets}")


if __name__ == "__main__":
    main()
