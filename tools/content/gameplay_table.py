"""docs/levels.md: what each of the 40 levels holds, written from the same data
the generator builds the levels from (the place and objective of the campaign,
the starting form, the coin goal, the clock, the enemies in the order they
come, their hit points and fire rates, the traffic, the armed traffic, the
spawners and the health pickups)."""

from collections import Counter

KIND_NAMES = {"soldier": ("soldier", "soldiers"), "drone": ("drone", "drones"), "heavy": ("heavy", "heavies")}
SPAWNER_NAMES = {"health": "health crates (up to %d health in play)", "swarm": "drone swarm (%d drones)"}


def _kinds(seq):
    counts = Counter(seq)
    return ", ".join("%d %s" % (counts[k], KIND_NAMES[k][counts[k] != 1]) for k in ("soldier", "drone", "heavy") if counts[k])


def _order(seq):
    return " ".join(k[0].upper() for k in seq)


def level_table(count, levels, enemies, campaign, traffic_counts, begins):
    """The Markdown text of docs/levels.md."""
    lines = [
        "# What each level holds",
        "",
        "Written by `tools/content/gen_gameplay.py` from the data it builds the levels with; do not edit by",
        "hand (`--check` tells a stale copy). Every level is won either way the level controller knows: its",
        "targets (checkpoint beacons to reach, or the targets of its objective to destroy: fuel tanks, rooftop",
        "gun nests, armed convoy cars, a boss, marked buildings to bring down) or its coin goal, which coin",
        "pickups, the enemies' rewards and traffic pay toward. Every fifth level is a set piece: a boss tank with",
        "a HUD health bar, its armed escort and a drone wave. Place is the district of the targets (of the start",
        "for a trail, race or hunt).",
        "Enemies come one at a time in the order shown (S soldier, D drone, H heavy), each paying the reward",
        "shown; hit points and shots per minute are per unit of that kind. Traffic counts the cars that lap",
        "blocks near the start; armed cars carry a turret that fires at the robot, the tiger and the car within 60.",
        "",
        "| Level | Place | Starts as | Objective | Targets | Coin goal | Coins on the trail | Time (s) | Enemies "
        "| Order | Reward each | Hit points S / D / H | Shots a minute S / D / H | Traffic | Armed traffic "
        "| Spawners | Health pickups |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for n in range(1, count + 1):
        seq = enemies.sequence(n)
        hp = " / ".join(str(enemies.hit_points(k, n)) for k in ("soldier", "drone", "heavy"))
        rate = " / ".join("%g" % round(60.0 / enemies.fire_interval(k, n), 1) for k in ("soldier", "drone", "heavy"))
        armed, plain = traffic_counts[n - 1]
        spawners = "; ".join(SPAWNER_NAMES[k] % population for k, population in enemies.spawner_plan(n)) or "none"
        objective = campaign.table_objective(n)
        if campaign.set_piece(n):
            objective += " (boss %d hit points)" % int(enemies.hit_points("heavy", n) * campaign.BOSS_SHARE)
        lines.append("| %d | %s | %s | %s | %d | %s | %d | %d | %s | %s | %d | %s | %s | %d | %d | %s | %d |" % (
            n, campaign.district_name(campaign.level_place(n, begins[n - 1])),
            levels.FORM_NAMES[levels.STARTING_FORM[n - 1]], objective, levels.targets(n),
            "{:,}".format(levels.target_coins(n)), levels.coins_needed(n) * levels.COIN_VALUE,
            levels.time_limit(n), _kinds(seq), _order(seq), enemies.reward(n), hp, rate, plain, armed, spawners,
            campaign.health_pickups(n)))
    return "\n".join(lines) + "\n"
