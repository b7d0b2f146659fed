"""What each of the 40 levels holds beyond its start ring: the coin trail and
health pickups along the roads from where the player starts, the checkpoint
beacons (one per target), the enemy sequencer, the time limit and the
mission statement typed on the briefing panel.

A trail or race level is winnable without a fight: its coin trail holds the goal plus three
spare coins, laid along the lanes from the starting form's position. Elsewhere the trail holds
half the goal and the enemies' rewards the rest (gameplay_campaign.trail_share); what each
level asks (targets, clock, health pickups) comes from gameplay_campaign.
"""

import math
import random
import textwrap

import gameplay_campaign as campaign
import gameplay_city as city
from scene_kit import obj, mesh, ref, r

COIN_VALUE = 100
SPARE_COINS = 3
COIN_SPACING = 6.0      # metres between coins along a lane
TRAIL_LEAD = 12.0       # the first coin sits this far ahead of the start (past the cones)
LANE = 3.0              # lane centre off the road's centre line

ROBOT, TIGER, CAR = 0, 1, 2
FORM_NAMES = {ROBOT: "robot", TIGER: "tiger", CAR: "car"}
# The form each level begins in (the level controller's table, levels 1..40).
STARTING_FORM = [
    ROBOT, TIGER, CAR, ROBOT, TIGER, CAR, CAR, CAR, ROBOT, CAR,
    TIGER, CAR, CAR, TIGER, CAR, ROBOT, TIGER, CAR, CAR, CAR,
    CAR, ROBOT, TIGER, CAR, ROBOT, CAR, TIGER, CAR, CAR, CAR,
    ROBOT, CAR, TIGER, ROBOT, CAR, CAR, ROBOT, CAR, TIGER, CAR,
]

NS_STREETS = ["Foundry Lane", "Copper Road", "Mill Street", "Harbour Street", "Station Road", "Gasworks Lane", "Canal Street"]
EW_STREETS = ["Southgate", "Market Street", "Tannery Row", "Union Street", "Kings Road", "Ropewalk", "Riverside Drive"]

MATERIALS = [
    {"name": "health-cross", "color": [0.2, 0.95, 0.35], "emissive": [0.08, 0.6, 0.18]},
    {"name": "health-core", "color": [1.0, 1.0, 1.0], "emissive": [0.5, 0.5, 0.5]},
]


def targets(n):
    return campaign.targets(n)


def beacons(n):
    """Checkpoint beacons level n holds (none where its targets are things to destroy)."""
    return campaign.beacon_count(n) if campaign.objective(n) in ("trail", "race", "hunt") else 0


def target_coins(n):
    return 1000 + 250 * (n - 1)


def time_limit(n):
    return campaign.time_limit(n)


def coins_needed(n):
    """Coins on level n's trail: its share of the goal, and three spare."""
    return -(-int(target_coins(n) * campaign.trail_share(n)) // COIN_VALUE) + SPARE_COINS


# ---------------------------------------------------------------- routes along the grid

def heading(yaw):
    a = math.radians(yaw)
    return (round(math.sin(a)), round(math.cos(a)))


def right_of(d):
    return (d[1], -d[0])


def on_road(p, d):
    """The road centre point under lane position p driven in direction d."""
    rx, rz = right_of(d)
    return (p[0] - rx * LANE, p[1] - rz * LANE)


def next_line(v, step):
    """The next grid line beyond coordinate v going in direction step (None past the edge)."""
    ahead = [x for x in city.LINES if (x - v) * step > 1e-6]
    if not ahead:
        return None
    return min(ahead) if step > 0 else max(ahead)


def walk(start, yaw, length, rng, straight=False):
    """Lane points from the start along the roads, turning at junctions, about `length` metres long.
    With `straight` the route keeps straight on while the road allows (the first level's trail).

    Never turns back and avoids driving a road segment twice in the same direction
    while there is a fresh way on."""
    d = heading(yaw)
    c = on_road(start, d)
    points = [start]
    done = set()
    travelled = 0.0
    while travelled < length:
        axis = 0 if d[0] else 1
        nxt = next_line(c[axis], d[axis])
        if nxt is None:  # at the district's edge: turn
            options = [o for o in (right_of(d), (-right_of(d)[0], -right_of(d)[1]))]
            d = options[0] if _can_go(c, options[0]) else options[1]
            continue
        junction = (nxt, c[1]) if axis == 0 else (c[0], nxt)
        seg = (c, junction) if c < junction else (junction, c)
        done.add((tuple(r(list(seg[0]))), tuple(r(list(seg[1]))), d))
        travelled += abs(nxt - c[axis])
        c = junction
        rx, rz = right_of(d)
        points.append((c[0] + rx * LANE, c[1] + rz * LANE))
        # Choose the way on at the junction: straight mostly, a turn now and then.
        left = (-right_of(d)[0], -right_of(d)[1])
        ways = [w for w in (d, right_of(d), left) if _can_go(c, w)]
        fresh = [w for w in ways if not _done(c, w, done)]
        pool = fresh or ways
        weights = [3 if w == d else 2 for w in pool]
        d = d if straight and d in ways else rng.choices(pool, weights)[0]
        rx, rz = right_of(d)
        points.append((c[0] + rx * LANE, c[1] + rz * LANE))
    return points


def _can_go(c, w):
    axis = 0 if w[0] else 1
    return next_line(c[axis], w[axis]) is not None


def _done(c, w, done):
    axis = 0 if w[0] else 1
    nxt = next_line(c[axis], w[axis])
    end = (nxt, c[1]) if axis == 0 else (c[0], nxt)
    seg = (c, end) if c < end else (end, c)
    return (tuple(r(list(seg[0]))), tuple(r(list(seg[1]))), w) in done


def along(points, first, spacing, count, keep):
    """`count` evenly spaced spots (position, yaw) along a polyline, from `first` metres on,
    skipping those `keep` refuses."""
    out = []
    target = first
    walked = 0.0
    for a, b in zip(points, points[1:]):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        if seg < 1e-6:
            continue
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        while target <= walked + seg and len(out) < count:
            t = (target - walked) / seg
            p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            target += spacing
            if keep(p):
                out.append((p, yaw))
        walked += seg
        if len(out) >= count:
            break
    return out


def ramp_spots():
    return [(n["position"][0], n["position"][2]) for n in city.ramps()["children"]]


def clear_of(spots, radius):
    return lambda p: all(math.hypot(p[0] - s[0], p[1] - s[1]) > radius for s in spots)


# ---------------------------------------------------------------- pickups

def coin(name, pos):
    """A spinning gold coin (tag "coin") with a trigger the forms' colliders pass through."""
    return obj(name, tag="coin", pos=(pos[0], 1.3, pos[1]), comps=[
        {"type": "SphereCollider", "radius": 1.3, "isTrigger": True}], children=[
        obj("Spin", rot=(-90, 0, 0), comps=[{"type": "RotationTween", "degreesPerSecond": 180, "unscaledTime": False}],
            children=[obj("Coin", scale=(1.0, 0.14, 1.0), comps=[mesh("cylinder", "coin")])]),
    ])


def health(name, pos):
    """A green cross (tag "health") turning slowly, with its trigger."""
    return obj(name, tag="health", pos=(pos[0], 1.4, pos[1]), comps=[
        {"type": "SphereCollider", "radius": 1.4, "isTrigger": True}], children=[
        obj("Spin", rot=(-90, 0, 0), comps=[{"type": "RotationTween", "degreesPerSecond": 90, "unscaledTime": False}],
            children=[
                obj("Upright", scale=(0.45, 0.3, 1.5), comps=[mesh("box", "health-cross")]),
                obj("Bar", scale=(1.5, 0.3, 0.45), comps=[mesh("box", "health-cross")]),
                obj("Core", scale=(0.5, 0.34, 0.5), comps=[mesh("box", "health-core")]),
            ]),
    ])


def pickups(n, start, yaw):
    """Level n's coin trail and its health pickups (fewer as the campaign goes on), from the
    starting form's position."""
    rng = random.Random(1000 + n)
    want = coins_needed(n)
    length = TRAIL_LEAD + COIN_SPACING * want * 1.4 + 120
    # The first level teaches the loop: its coins lie straight ahead of the start.
    route = walk(start, yaw, length, rng, straight=(n == 1))
    keep = clear_of(ramp_spots(), 5.0)
    coin_spots = along(route, TRAIL_LEAD, COIN_SPACING, want, keep)
    assert len(coin_spots) == want, "level %d: trail too short (%d of %d coins)" % (n, len(coin_spots), want)
    coins = [coin("Coin%03d" % k, p) for k, (p, _) in enumerate(coin_spots)]
    heal = []
    count = campaign.health_pickups(n)
    for k, frac in enumerate([(k + 1) / (count + 1.0) for k in range(count)]):
        (px, pz), cyaw = coin_spots[int(len(coin_spots) * frac)]
        d = heading(round(cyaw / 90) * 90)
        rx, rz = right_of(d)
        # Between two coins, nearer the centre line.
        heal.append(health("Health%d" % k, (px + d[0] * COIN_SPACING / 2 - rx * 2.0,
                                            pz + d[1] * COIN_SPACING / 2 - rz * 2.0)))
    return obj("Pickups", children=[obj("Coins", children=coins), obj("Health", children=heal)]), coin_spots


def form_start(n, level_start, form_poses):
    """Where the player really begins level n: the robot at the level's start point, the
    other forms where they stand in the scene."""
    form = STARTING_FORM[n - 1]
    if form == ROBOT:
        return level_start
    (x, _, z), yaw = form_poses[form]
    return ((x, z), yaw)


# ---------------------------------------------------------------- checkpoints and enemies

def extra_checkpoints(n, start, first, spots):
    """Further checkpoint spots so level n has one per target, spread apart."""
    (sx, sz) = start
    chosen = [first]
    far = [s for s in spots if 90 < abs(s[0][0] - sx) + abs(s[0][1] - sz) < 260]
    k = 0
    while len(chosen) < beacons(n):
        cand = far[(n * 53 + k * 17) % len(far)]
        k += 1
        if all(math.hypot(cand[0][0] - c[0][0], cand[0][1] - c[0][1]) > 60 for c in chosen):
            chosen.append(cand)
    return chosen[1:]


# ---------------------------------------------------------------- statements

def street_at(pos, yaw):
    d = heading(yaw)
    c = on_road(pos, d)
    if d[0] == 0:
        i = min(range(len(city.LINES)), key=lambda k: abs(city.LINES[k] - c[0]))
        return NS_STREETS[i]
    j = min(range(len(city.LINES)), key=lambda k: abs(city.LINES[k] - c[1]))
    return EW_STREETS[j]


OPENERS = [
    "Collect {goal} coins around {street} before the clock runs out.",
    "{street} is paved with gold today: grab {goal} coins in {secs} seconds.",
    "Sweep {street} clean of {goal} coins, or reach {beacons} before time is up.",
    "The city owes you {goal} coins. Find them along {street} before the timer hits zero.",
    "Beat the clock: {goal} coins are waiting along {street} and beyond.",
    "Race down {street} and scoop up {goal} coins before the {mins}-minute clock runs dry.",
    "Gold trail spotted on {street}! Follow it for {goal} coins, or touch {beacons} to finish.",
    "Cash run on {street}: {goal} coins, {secs} seconds, no excuses.",
]

TIPS = {
    ROBOT: ["You start as the robot: transform into the car to get there fast.",
            "You start on foot as the robot. Take the car for the long straights.",
            "You start as the robot. Walk the first coins, then roll out as the car."],
    TIGER: ["You start as the tiger: sprint the trail, claws out.",
            "You start as the tiger, fast on its paws. Smash what blocks you.",
            "You start prowling as the tiger. Turn robot, then take the car."],
    CAR: ["You start in the car: floor it and boost down the straights.",
          "You start behind the wheel. Fly over the traffic if it blocks you.",
          "You start in the car, engine running. Keep it moving."],
}


BRIEFING_LINE = 52  # characters per line on the mission panel


def beacons_text(k):
    return {1: "the checkpoint beacon", 2: "both checkpoint beacons"}.get(k, "all %d checkpoint beacons" % k)


def trail_street(n, trail):
    """A street the level's coin trail runs along (a straight stretch of it)."""
    straight = [(p, y) for p, y in trail if abs(y / 90.0 - round(y / 90.0)) < 1e-3]
    p, y = straight[(n * 7) % len(straight)]
    return street_at(p, round(y / 90.0) * 90)


def other_win(opener):
    """The sentence naming the beacons when the opener speaks only of coins: a level is won by
    its coin goal or by reaching every checkpoint beacon, and the briefing says both."""
    return "" if "{beacons}" in opener else " Or reach {beacons} to win."


FIGHT_TIPS = {
    "hunt": "Every enemy you destroy pays.",
    "tanks": "Shoot, or ram with the car.",
    "nests": "Shoot up from afar, or fly up.",
    "convoy": "Chase the convoy in the car.",
    "smash": "The tiger's smash brings one down.",
    "boss": "Mind the drone wave.",
}
SHORT_TIPS = {ROBOT: "You start as the robot.", TIGER: "You start as the tiger.", CAR: "You start in the car."}


def statement(n, trail):
    """Level n's briefing: every way to win it (its targets, the coin goal and what pays toward
    it), where, the clock and the starting form."""
    form = STARTING_FORM[n - 1]
    goal = "{:,}".format(target_coins(n))
    what = campaign.objective_text(n)
    if what is None:
        opener = OPENERS[(n * 5) % len(OPENERS)] + other_win(OPENERS[(n * 5) % len(OPENERS)])
        text = opener.format(goal=goal, street=trail_street(n, trail), secs=time_limit(n),
                             mins=round(time_limit(n) / 60), beacons=beacons_text(targets(n)))
        extra = FIGHT_TIPS.get(campaign.objective(n))
        # With the fight's line as well, the short word on the form keeps it to four lines.
        tip = SHORT_TIPS[form] if extra else TIPS[form][(n // 3) % len(TIPS[form])]
        text += (" " + extra if extra else "") + " " + tip
    else:
        lead = "SET PIECE! " if campaign.set_piece(n) else ""
        text = "%s%s, or earn %s coins (pickups, kills, traffic) in %d seconds. %s %s" % (
            lead, what, goal, time_limit(n), FIGHT_TIPS[campaign.objective(n)], SHORT_TIPS[form])
    # The briefing text does not wrap by itself: break it into lines that fit the panel.
    return "\n".join(textwrap.wrap(text, BRIEFING_LINE))
