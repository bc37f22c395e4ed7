#!/usr/bin/env python3
"""Draws the campaign's level files that are laid out by rule: Level1 and Level5 to Level12.

Each level is a walk from cover to cover (or a jeep that stands its ground), turning left or
right between stops, with its waves placed ahead of each stop and a world of its own: ground,
buildings kept clear of the walk and the fights, cover, props, and the light, sky and fog.
Levels 2 to 4 are drawn by hand. Run it again after changing a level here:

    python3 assets/levels/generate.py
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import looks  # noqa: E402

HOVER_HEIGHT = 9.0  # the helicopter's height over its drop point
ROPE_STEP = 0.75    # the length of one rope segment

ENEMIES = {
    # kind: (template, enemyType, maxHP, moveSpeed)
    "soldier": ("templates/enemies/Soldier", "Soldier", 100, 2.5),
    "rocket": ("templates/enemies/RocketSoldier", "Rocket", 100, 2.5),
    "sniper": ("templates/enemies/Sniper", "Sniper", 80, 2.0),
    "car": ("templates/vehicles/GunCar", "CarWithGun", 500, 0),
    "heli": ("templates/enemies/Soldier", "SodierFromCop", 100, 2.5),
}

# Light, air and the colours of the world, per look. Enemies wear red-brown and dark legs, so
# grounds stay light or cool and buildings muted.
THEMES = {
    "town": dict(sky=("#3f78c2", "#cfe0ea"), ground_sky="#8c8170", sun="#ffe9c8", sun_i=1.1, ambient="#7d8698",
                 fog=(45, 170), ground="#cfc3a6", road="#8d8b86", walls=["#c9b79a", "#b7a489", "#d6c8ae", "#a99a80"],
                 cover="#a89169", prop="#7d8a70"),
    "dock": dict(sky=("#4c86c9", "#d8e6ee"), ground_sky="#6f7d88", sun="#fff0dc", sun_i=1.0, ambient="#68737f",
                 fog=(40, 160), ground="#b3aea3", road="#9aa0a6", water="#2f6f9a",
                 walls=["#2f7a8c", "#c2863a", "#5d7f3d", "#8c3f3a", "#3a5f8c"], cover="#8c7a5c", prop="#6b6f74"),
    "desert": dict(sky=("#5a8fd0", "#f1e2c4"), ground_sky="#b08f62", sun="#ffe6b8", sun_i=1.05, ambient="#8c8270",
                   fog=(50, 190), ground="#c8a873", road="#b09060", walls=["#d2b48a", "#c4a070", "#b89668"],
                   cover="#b0955f", prop="#8f7c52"),
    "snow": dict(sky=("#8aa6c4", "#e9eef3"), ground_sky="#c8d0d8", sun="#f4f7ff", sun_i=0.95, ambient="#a8b4c4",
                 fog=(30, 140), ground="#eef2f6", road="#c9d2db", walls=["#7d8793", "#6b7683", "#8e98a3"],
                 cover="#9aa4ae", prop="#5e6b78"),
    "night": dict(sky=("#0b1430", "#34436b"), ground_sky="#1e2536", sun="#a9bcff", sun_i=0.62, ambient="#5e6b8e",
                  fog=(28, 120), ground="#6d7486", road="#4d5263", walls=["#3d4458", "#464f66", "#353b4d"],
                  cover="#6c6a5e", prop="#50586b", lamps=True),
    "forest": dict(sky=("#4a7fb8", "#d3e2d6"), ground_sky="#6f7d5e", sun="#ffedc4", sun_i=1.05, ambient="#7b8a78",
                   fog=(35, 150), ground="#a9b98a", road="#9c8d6c", walls=["#5c6e4a", "#6b5a44", "#4f6340"],
                   cover="#8b7650", prop="#5d5040"),
}


def v(x, y, z):
    return [round(x, 2), round(y, 2), round(z, 2)]


def box(name, pos, scale, color, mesh="Box", collide=True, rotation=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": {"color": color}}]}
    if rotation is not None:
        o["rotation"] = rotation
    if collide:
        o["components"].append({"type": "BoxCollider"})
    return o


class Level:
    def __init__(self, number, theme, reward, hp, seed, jeep=False, tough=1.0):
        """tough scales the enemies' health: the guns the shop has sold by then hit harder."""
        self.n, self.theme, self.t = number, theme, THEMES[theme]
        self.reward, self.hp, self.jeep, self.tough = reward, hp, jeep, tough
        self.stands = []            # every creation and patrol point on the ground, (x, z)
        self.rng = random.Random(seed)
        self.segments, self.paths = [], []
        self.children = []          # waves and such
        self.cover, self.props, self.keep_clear = [], [], []   # keep_clear: (x, z, r)
        self.pos, self.head = (0.0, 0.0), (0.0, 1.0)
        self.copter = None
        self.ids = 0

    def id(self, prefix):
        self.ids += 1
        return "%s%d" % (prefix, self.ids)

    # Directions in the ground plane: heading h, its right r.
    def right(self, h):
        return (h[1], -h[0])

    def at(self, base, h, ahead, side):
        r = self.right(h)
        return (base[0] + h[0] * ahead + r[0] * side, base[1] + h[1] * ahead + r[1] * side)

    def clear(self, p, r):
        self.keep_clear.append((p[0], p[1], r))

    def add_cover(self, stop, h, width=2.6):
        c = self.at(stop, h, 1.6, 0)
        yaw = math.degrees(math.atan2(h[0], h[1]))
        self.cover.append(box("Cover", v(c[0], 0.5, c[1]), [width, 1, 0.8], self.t["cover"], rotation=[0, round(yaw, 1), 0]))

    def walk(self, legs):
        """A segment's path: legs of (turn, metres); turn is None, 'L' or 'R'. Returns the stop."""
        nodes = []
        p, h = self.pos, self.head
        if self.segments:
            # Step round the cover in front first.
            p = self.at(p, h, 0.6, 2.4)
            nodes.append(p)
        tags = {}
        for turn, metres in legs:
            if turn:
                tags[len(nodes) - 1] = "TurnLeft" if turn == "L" else "TurnRight"  # the corner
            if turn == "L":
                h = (-self.right(h)[0], -self.right(h)[1])
            elif turn == "R":
                h = self.right(h)
            p = self.at(p, h, metres, 0)
            nodes.append(p)
        for a, b in zip([self.pos] + nodes, nodes):
            for k in range(0, 11):
                self.clear((a[0] + (b[0] - a[0]) * k / 10, a[1] + (b[1] - a[1]) * k / 10), 4)
        self.pos, self.head = p, h
        self.tags = tags
        return nodes

    def segment(self, legs, waves, first=False):
        """One segment: the walk (none for the first), then its waves ahead of the stop."""
        s = len(self.segments)
        if first:
            p = self.at(self.pos, self.head, 0 if self.jeep else 6, 0)
            nodes = [p]
            self.clear(p, 4)
            self.pos = p
        else:
            nodes = self.walk(legs)
        ids = []
        path = {"name": "Path%d" % s, "children": []}
        for k, p in enumerate(nodes):
            nid = "path%d_%d" % (s, k)
            ids.append("#" + nid)
            node = {"id": nid, "name": "Node%d" % k, "position": v(p[0], 0, p[1])}
            if not first and k in self.tags:
                node["tag"] = self.tags[k]
            path["children"].append(node)
        self.paths.append(path)
        if not self.jeep:
            self.add_cover(self.pos, self.head)
        wave_ids = []
        for w, plan in enumerate(waves):
            wave_ids.append("#" + self.wave(s, w, plan))
        self.segments.append({"enemyWaves": wave_ids})
        return ids

    def wave(self, s, w, plan):
        """plan: dict(kinds=[...], delay=..., spread=..., ahead=..., heli=False, barrel=False, zone=False)."""
        wid = "wave%d_%d" % (s, w)
        stop, h = self.pos, self.head
        kinds = plan["kinds"]
        ahead = plan.get("ahead", 15)
        spread = plan.get("spread", 3.5)
        gens, patrols, models, children = [], [], [], []
        centre = self.at(stop, h, ahead, plan.get("side", 0))
        self.clear(centre, spread + 5)
        n = len(kinds)
        heli = "heli" in kinds
        if heli:
            self.make_copter(stop, h, ahead)
        for i, kind in enumerate(kinds):
            tpl, etype, hpmax, speed = ENEMIES[kind]
            # A gun car's health is its template's (500), whatever the wave says.
            tough = 1.0 if kind == "car" else self.tough
            models.append({"enemyTemplate": tpl, "enemyType": etype, "maxHP": int(round(hpmax * tough / 10.0) * 10),
                           "moveSpeed": speed})
            side = (i - (n - 1) / 2.0) * (2 * spread / max(1, n - 1)) if n > 1 else 0
            back = {"sniper": 9, "rocket": 4, "car": 6}.get(kind, 0)
            if kind == "heli":
                g = self.copter["start"]
                gens.append((g[0] + 1.2, 13.8, g[2] - 0.8 + 0.8 * len([k for k in kinds[:i] if k == "heli"])))
            else:
                g = self.at(centre, h, 11 + back + self.rng.uniform(-1, 1), side)
                gens.append((g[0], 0, g[1]))
            if kind != "car":
                jitter = self.rng.uniform(-1.5, 1.5)
                pt = self.at(centre, h, back * 0.6 + jitter, side)
                patrols.append((pt[0], 0, pt[1]))
        if plan.get("zone"):
            # Patrol points round the minefield, its detonator to the side.
            z = self.at(centre, h, 0, 0)
            self.props.append({"name": "Minefield", "template": "templates/props/KillZone", "position": v(z[0], 0, z[1]),
                               "rotation": [0, round(math.degrees(math.atan2(h[0], h[1])), 1), 0]})
            patrols = [(z[0] + dx, 0, z[1] + dz) for dx, dz in ((-0.9, -0.6), (0.9, -0.5), (0, 0.9))] + patrols[3:]
        if plan.get("barrel"):
            b = self.at(centre, h, 0.5, 0)
            self.props.append({"name": "Barrel", "template": "templates/props/ExplosiveBarrel", "position": v(b[0], 0.6, b[1]),
                               "scale": [0.8, 0.6, 0.8]})
            patrols = [(b[0] + dx, 0, b[1] + dz) for dx, dz in ((-1.6, 0.4), (1.6, 0.2), (0.2, 1.7))] + patrols[3:]
        if not patrols:
            p = self.at(centre, h, 0, 0)
            patrols.append((p[0], 0, p[1]))
        comp = {"type": "EnemyWave", "enemyGenPoint": [], "enemyPatrolPoint": [], "enemyModelList": models,
                "isInCop": heli and all(k == "heli" for k in kinds), "delayGenerate": plan.get("delay", 1.0)}
        for i, g in enumerate(gens):
            gid = "%s_gen%d" % (wid, i)
            comp["enemyGenPoint"].append("#" + gid)
            children.append({"id": gid, "name": "Gen%d" % i, "position": v(*g)})
        self.stands += [(g[0], g[2]) for g in gens if g[1] == 0] + [(p[0], p[2]) for p in patrols]
        for i, p in enumerate(patrols):
            pid = "%s_patrol%d" % (wid, i)
            comp["enemyPatrolPoint"].append("#" + pid)
            children.append({"id": pid, "name": "Patrol%d" % i, "position": v(*p), "components": [{"type": "EnemyPoint"}]})
            self.clear((p[0], p[2]), 2)
        for g in gens:
            if g[1] == 0:
                self.clear((g[0], g[2]), 2.5)
        self.children.append({"id": wid, "name": "Wave%d_%d" % (s, w), "components": [comp], "children": children})
        return wid

    def make_copter(self, stop, h, ahead):
        if self.copter:
            return
        start = self.at(stop, h, ahead + 30, 34)
        # Far and low enough to hover in the picture of a player looking ahead from cover, under
        # the top bar; the rope reaches from its height to the ground.
        hover = self.at(stop, h, ahead + 9, 1.5)
        leave = self.at(stop, h, ahead + 40, -48)
        self.copter = {"start": (start[0], 16, start[1]), "stop": (hover[0], HOVER_HEIGHT, hover[1]),
                       "leave": (leave[0], 18, leave[1])}
        self.clear(hover, 4)

    def copter_objects(self):
        c = self.copter
        segments = range(int(HOVER_HEIGHT / ROPE_STEP))
        rope = [{"id": "ropeSeg%d" % k, "name": "Segment%d" % k, "template": "templates/vehicles/RopeSegment",
                 "position": [0, round(-ROPE_STEP * k, 2), 0]} for k in segments]
        heli = {"id": "copter", "name": "Helicopter", "position": v(*c["start"]),
                "components": [{"type": "Copter", "swing": "#rotor", "rope": "#rope/Rope", "copStartPos": "#copStart",
                                "copStopPos": "#copStop", "copLeavePos": "#copLeave", "delayGen": 1.0}],
                "children": [{"template": "templates/vehicles/HelicopterBody"},
                             {"id": "rotor", "name": "Rotor", "position": [0, 1.4, 0], "template": "templates/vehicles/Rotor"},
                             {"id": "rope", "name": "Rope", "position": [1.2, -0.6, 0.1],
                              "components": [{"type": "Rope", "ts": ["#ropeSeg%d" % k for k in segments]}],
                              "children": rope}]}
        points = {"name": "HelicopterPoints", "children": [
            {"id": "copStart", "name": "CopterStart", "position": v(*c["start"])},
            {"id": "copStop", "name": "CopterStop", "position": v(*c["stop"])},
            {"id": "copLeave", "name": "CopterLeave", "position": v(*c["leave"])}]}
        return [heli, points]

    def is_clear(self, x, z, half):
        for (cx, cz, r) in self.keep_clear:
            if abs(cx - x) < half[0] + r and abs(cz - z) < half[1] + r:
                return False
        return True

    def world(self):
        t = self.t
        xs = [c[0] for c in self.keep_clear]
        zs = [c[1] for c in self.keep_clear]
        if self.copter:
            xs += [self.copter["start"][0], self.copter["leave"][0]]
            zs += [self.copter["start"][2], self.copter["leave"][2]]
        lo_x, hi_x, lo_z, hi_z = min(xs) - 30, max(xs) + 30, min(zs) - 25, max(zs) + 40
        cx, cz, sx, sz = (lo_x + hi_x) / 2, (lo_z + hi_z) / 2, hi_x - lo_x, hi_z - lo_z
        sky_top, sky_horizon = t["sky"]
        out = [{"name": "Sun", "rotation": [50, -30, 0],
                "components": [{"type": "Environment", "sunColor": t["sun"], "sunIntensity": t["sun_i"], "ambient": t["ambient"],
                                "skyTop": sky_top, "skyHorizon": sky_horizon, "ground": t["ground_sky"],
                                "fogStart": t["fog"][0], "fogEnd": t["fog"][1]}]},
               {"name": "Ground", "position": v(cx, -0.5, cz), "scale": v(sx, 1, sz),
                "components": [{"type": "MeshRenderer", "mesh": "Box", "material": {"color": t["ground"]}},
                               {"type": "BoxCollider"}, {"type": "NavGround"}]}]
        # Roads along the walk.
        roads = []
        for path in self.paths:
            pts = [c["position"] for c in path["children"]]
            for a, b in zip(pts, pts[1:]):
                mx, mz = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
                length = math.hypot(b[0] - a[0], b[2] - a[2]) + 5
                yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
                roads.append(box("Road", v(mx, 0.005, mz), v(5, 0.01, length), t["road"], collide=False,
                                 rotation=[0, round(yaw, 1), 0]))
        out.append({"name": "Roads", "children": roads})
        if "water" in t:
            out.append(box("Water West", v(lo_x - 20, -0.3, cz), v(40, 0.2, sz + 80), t["water"], collide=False))
            out.append(box("Water East", v(hi_x + 20, -0.3, cz), v(40, 0.2, sz + 80), t["water"], collide=False))
        # Buildings on a grid wherever the walk and the fights leave room.
        buildings = []
        rng = self.rng
        step = 13
        z = lo_z + 6
        while z < hi_z - 4:
            x = lo_x + 6
            while x < hi_x - 4:
                w, d = rng.uniform(6, 10), rng.uniform(6, 11)
                hgt = rng.uniform(4, 11) if self.theme != "dock" else rng.choice([2.6, 5.2])
                px, pz = x + rng.uniform(-1.5, 1.5), z + rng.uniform(-1.5, 1.5)
                if self.is_clear(px, pz, (w / 2 + 1, d / 2 + 1)) and rng.random() < 0.8:
                    buildings.append(box("Building", v(px, hgt / 2, pz), v(w, hgt, d), rng.choice(t["walls"])))
                    if t.get("lamps"):
                        rng.random()  # the draw that once placed a lit window box, kept so that the layout after it stays
                x += step
            z += step
        out.append({"name": "Buildings", "components": [{"type": "NavObstacle"}], "children": buildings})
        out.append({"name": "Cover", "components": [{"type": "NavObstacle"}], "children": self.cover})
        # Low props beside the road: crates and sacks at the edges of the fights.
        props = []
        for (cx2, cz2, r) in self.keep_clear[::7]:
            for k in range(2):
                a = rng.uniform(0, 2 * math.pi)
                px, pz = cx2 + math.cos(a) * (r + 3), cz2 + math.sin(a) * (r + 3)
                if self.is_clear(px, pz, (5, 5)):
                    props.append(box("Crate", v(px, 0.6, pz), [1.2, 1.2, 1.2], t["prop"], rotation=[0, round(rng.uniform(0, 90)), 0]))
        out.append({"name": "Props", "components": [{"type": "NavObstacle"}], "children": props})
        out.append(self.scenery(buildings, (lo_x, hi_x, lo_z, hi_z)))
        return looks.dress({"name": "World", "children": out}, self.theme)

    def scenery(self, buildings, bounds):
        """Trees, rocks and lamps where nobody walks or fights and no building stands: looks only,
        with no collider, drawn from a generator of their own so that the layout never moves."""
        look = looks.THEMES[self.theme]
        rng = random.Random(self.n * 7919)
        lo_x, hi_x, lo_z, hi_z = bounds
        walk = [(x, z) for (x, z, r) in self.keep_clear if r == 4]  # the walk's points, every metre or so
        spots = []
        z = lo_z + 4
        while z < hi_z - 4:
            x = lo_x + 4
            while x < hi_x - 4:
                spots.append((x + rng.uniform(-2, 2), z + rng.uniform(-2, 2)))
                x += 7
            z += 7
        rng.shuffle(spots)

        def free(px, pz, r):
            if not self.is_clear(px, pz, (r, r)):
                return False
            for bld in buildings:
                (bx, _, bz), (sx, _, sz) = bld["position"], bld["scale"]
                if abs(px - bx) < sx / 2 + r + 0.5 and abs(pz - bz) < sz / 2 + r + 0.5:
                    return False
            return True

        things = []
        kinds = look["trees"]
        for px, pz in spots:
            if len(things) >= look["tree_count"] or not kinds:
                break
            model = kinds[len(things) % len(kinds)]
            w, _, d = looks.MODELS[model][0]
            if free(px, pz, max(w, d) / 2):
                things.append(self.thing(model, px, pz, rng.uniform(0, 360), rng.uniform(0.85, 1.2), look))
        if look.get("lamps"):
            lamps = []
            for px, pz in spots:
                near, (nx, nz) = min((math.hypot(px - nx, pz - nz), (nx, nz)) for nx, nz in walk)
                apart = all(math.hypot(px - lx, pz - lz) > 10 for lx, lz in lamps)
                if len(lamps) < 12 and near < 12 and apart and free(px, pz, 0.8):
                    # The arm over the walk: the lamp's front towards the nearest point of it.
                    things.append(self.thing("Lamp", px, pz, math.degrees(math.atan2(nx - px, nz - pz)), 1.0, look))
                    lamps.append((px, pz))
        return {"name": "Scenery", "children": things}

    def thing(self, model, x, z, yaw, size, look):
        tints = [("Light", "#fff6d0")] if model == "Lamp" else []
        if model.startswith("Rock"):
            tints = [("Stone", self.t["walls"][0])]
        c = looks.renderer(model, tints)
        return {"name": model, "position": v(x, 0, z), "rotation": [0, round(yaw, 1), 0], "scale": [round(size, 2)] * 3,
                "components": [c]}

    def check_stands(self):
        """A soldier sent to a point inside a later stop's cover would run against it for ever."""
        problems = []
        for k, c in enumerate(self.cover):
            cx, cz = c["position"][0], c["position"][2]
            reach = c["scale"][0] / 2 + 1.0
            for (x, z) in self.stands:
                if math.hypot(x - cx, z - cz) < reach:
                    problems.append("Level%d: an enemy point (%.1f, %.1f) is within %.1f m of the cover of stop %d"
                                    % (self.n, x, z, reach, k))
        if problems:
            raise SystemExit("\n".join(problems))

    def write(self):
        self.check_stands()
        level = {"type": "GameLevelData", "currentLevelType": "PLAYER_CAR" if self.jeep else "PLAYER_RUN",
                 "reward": self.reward, "playerHP": self.hp, "levelSegmentList": self.segments,
                 "playerPathList": [{"path": ["#" + c["id"] for c in p["children"]]} for p in self.paths]}
        children = [{"name": "Paths", "children": self.paths}] + self.children
        if self.jeep:
            level["playerCar"] = "#jeep"
            children.append({"id": "jeep", "name": "Jeep", "position": [-0.5, 0, -3.0], "template": "templates/vehicles/Jeep"})
        if self.copter:
            level["copters"] = "#copter"
            children += self.copter_objects()
        if self.props:
            children.append({"name": "Hazards", "children": self.props})
        children.append(self.world())
        doc = {"object": {"id": "level", "name": "Level%d" % self.n, "components": [level], "children": children}}
        with open(os.path.join(HERE, "Level%d.json" % self.n), "w") as f:
            f.write(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


def W(*kinds, **kw):
    kw["kinds"] = list(kinds)
    return kw


def campaign():
    # The guns the bot buys come at levels 1, 3, 6, 9 and 11 (prices 500 to 1250 against these
    # rewards), and `tough` follows their damage, so each new gun pays off in the levels after it
    # while more enemies at once and new kinds make the curve rise.

    # 1: the town gate. A few plain soldiers, good cover, two short stops.
    L = Level(1, "town", reward=100, hp=100, seed=1, tough=0.8)
    L.segment(None, [W("soldier", "soldier", "soldier", delay=0.5, spread=3.5), W("soldier", delay=1.5, spread=2)], first=True)
    L.segment([(None, 8)], [W("soldier", "soldier", delay=1.0, spread=3), W("soldier", delay=1.5, spread=2)])
    L.write()

    # 5: the dock. A left turn among the containers, the first snipers, barrels among the crates.
    L = Level(5, "dock", reward=300, hp=110, seed=5, tough=1.1)
    L.segment(None, [W("soldier", "soldier", "soldier", delay=0.5, barrel=True), W("sniper", "soldier", "soldier", delay=1.5)], first=True)
    L.segment([(None, 8), ("L", 12)], [W("soldier", "sniper", "soldier", "soldier", delay=1.0), W("soldier", "soldier", "soldier", delay=1.5, barrel=True)])
    L.segment([(None, 8)], [W("sniper", "soldier", "soldier", "soldier", delay=1.0, spread=4.5)])
    L.write()

    # 6: the desert outpost. A right turn, rocket soldiers behind a minefield.
    L = Level(6, "desert", reward=350, hp=110, seed=6, tough=1.6)
    L.segment(None, [W("soldier", "rocket", "soldier", "soldier", delay=0.5), W("soldier", "soldier", "soldier", delay=1.5)], first=True)
    L.segment([(None, 6), ("R", 12)], [W("soldier", "soldier", "soldier", "soldier", delay=1.0, zone=True), W("rocket", "sniper", "soldier", "soldier", delay=1.5)])
    L.segment([(None, 8)], [W("soldier", "rocket", "soldier", "soldier", delay=1.0, spread=4.5, barrel=True)])
    L.write()

    # 7: the snowy base. A helicopter drop at the gate, then left and right through the huts.
    L = Level(7, "snow", reward=400, hp=120, seed=7, tough=1.7)
    L.segment(None, [W("soldier", "soldier", "soldier", delay=0.5), W("heli", "heli", "heli", delay=1.0, ahead=14)], first=True)
    L.segment([(None, 6), ("L", 10)], [W("sniper", "soldier", "soldier", "soldier", delay=1.0), W("rocket", "soldier", "soldier", "soldier", delay=1.5)])
    L.segment([(None, 6), ("R", 10)], [W("soldier", "soldier", "soldier", "soldier", delay=1.0, barrel=True), W("sniper", "rocket", "soldier", delay=1.5)])
    L.write()

    # 8: the jeep on the desert road: gun cars and soldiers from the dunes.
    L = Level(8, "desert", reward=450, hp=300, seed=8, jeep=True)
    L.segment(None, [W("soldier", "soldier", "soldier", delay=0.5, ahead=20, spread=5),
                     W("soldier", "soldier", "soldier", "car", delay=1.5, ahead=26, spread=8),
                     W("soldier", "rocket", "soldier", delay=2.0, ahead=22, spread=9),
                     W("car", "soldier", "sniper", "soldier", delay=2.0, ahead=28, spread=9)], first=True)
    L.write()

    # 9: night in the old town: barrels where the soldiers gather, snipers far down the streets.
    L = Level(9, "night", reward=500, hp=130, seed=9, tough=2.4)
    L.segment(None, [W("soldier", "soldier", "soldier", "soldier", delay=0.5, barrel=True), W("sniper", "soldier", "soldier", "sniper", delay=1.5)], first=True)
    L.segment([(None, 6), ("R", 10)], [W("rocket", "soldier", "soldier", "sniper", delay=1.0), W("soldier", "soldier", "soldier", "soldier", delay=1.5, barrel=True)])
    L.segment([(None, 6), ("L", 10)], [W("sniper", "rocket", "soldier", "soldier", "soldier", delay=1.0, spread=4.5),
                                       W("rocket", "soldier", "sniper", "soldier", "rocket", delay=1.0, spread=4.5)])
    L.write()

    # 10: the forest camp: a gun car on the track, a helicopter drop, a minefield.
    L = Level(10, "forest", reward=550, hp=110, seed=10, tough=2.4)
    L.segment(None, [W("soldier", "soldier", "soldier", "soldier", delay=0.5), W("car", "soldier", "soldier", "sniper", delay=1.5, ahead=18)], first=True)
    L.segment([(None, 6), ("L", 12)], [W("heli", "heli", "heli", delay=1.0, ahead=14), W("soldier", "rocket", "soldier", "soldier", "soldier", delay=1.5, zone=True)])
    L.segment([(None, 8)], [W("sniper", "soldier", "sniper", "soldier", "soldier", delay=1.0, spread=4.5),
                             W("rocket", "soldier", "soldier", "sniper", "rocket", delay=1.0, spread=4.5)])
    L.write()

    # 11: the jeep at the snowy pass: gun cars, a helicopter drop, rockets.
    L = Level(11, "snow", reward=600, hp=340, seed=11, jeep=True)
    L.segment(None, [W("soldier", "soldier", "soldier", "soldier", "soldier", delay=0.5, ahead=20, spread=9),
                     W("car", "soldier", "rocket", "car", delay=1.5, ahead=26, spread=9),
                     W("heli", "heli", "heli", delay=2.0, ahead=18),
                     W("car", "soldier", "sniper", "rocket", "soldier", delay=2.0, ahead=28, spread=10)], first=True)
    L.write()

    # 12: the finale at the harbour at night: five stops, everything the campaign has shown.
    L = Level(12, "night", reward=800, hp=140, seed=12, tough=2.6)
    L.segment(None, [W("soldier", "soldier", "soldier", delay=0.5, barrel=True), W("sniper", "rocket", "soldier", delay=1.5)], first=True)
    L.segment([(None, 6), ("L", 10)], [W("heli", "heli", "heli", delay=1.0, ahead=14), W("soldier", "soldier", "rocket", "soldier", delay=1.5)])
    L.segment([(None, 6), ("R", 10)], [W("soldier", "soldier", "soldier", "soldier", delay=1.0, zone=True), W("sniper", "soldier", "sniper", delay=1.5)])
    L.segment([(None, 8)], [W("car", "soldier", "soldier", delay=1.0, ahead=18), W("rocket", "soldier", "rocket", "soldier", delay=1.5, barrel=True)])
    L.segment([(None, 6), ("R", 8)], [W("soldier", "sniper", "rocket", "soldier", "soldier", delay=1.0, spread=5),
                                      W("rocket", "sniper", "rocket", "soldier", delay=1.0, spread=5),
                                      W("soldier", "soldier", "soldier", "soldier", delay=0.5, spread=5, barrel=True)])
    L.write()


if __name__ == "__main__":
    campaign()
