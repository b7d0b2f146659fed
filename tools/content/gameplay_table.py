"""docs/levels.md: what each of the 40 levels holds, written from the same data
the generator builds the levels from (the starting form, the coin goal, the
clock, the enemies in the order they come, their hit points and fire rates,
the traffic, the armed traffic and the spawners)."""

from collections import Counter

KIND_NAMES = {"soldier": ("soldier", "soldiers"), "drone": ("drone", "drones"), "heavy": ("heavy", "heavies")}
SPAWNER_NAMES = {"health": "health crates (up to %d health in play)", "swarm": "drone swarm (%d drones)"}


def _kinds(seq):
    counts = Counter(seq)
    return ", ".join("%d %s" % (counts[k], KIND_NAMES[k][counts[k] != 1]) for k in ("soldier", "drone", "heavy") if counts[k])


def _order(seq):
    return " ".join(k[0].upper() for k in seq)


def level_table(count, levels, enemies, traffic_counts):
    """The Markdown text of docs/levels.md."""
    lines = [
        "# What each level holds",
        "",
        "Written by `tools/content/gen_gameplay.py` from the data it builds the levels with; do not edit by",
        "hand (`--check` tells a stale copy). Enemies come one at a time in the order shown (S soldier, D drone,",
        "H heavy); each pays an equal share of the coin goal, so destroying every one wins the level. Hit points",
        "and shots per minute are per unit of that kind. Traffic counts the cars that lap blocks near the start",
        "(one of them the block the player begins beside); armed cars carry a turret that fires at the robot,",
        "the tiger and the car within 60.",
        "",
        "| Level | Starts as | Coin goal | Time (s) | Enemies | Order | Reward each | Hit points S / D / H "
        "| Shots a minute S / D / H | Traffic | Armed traffic | Spawners |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for n in range(1, count + 1):
        seq = enemies.sequence(n)
        hp = " / ".join(str(enemies.hit_points(k, n)) for k in ("soldier", "drone", "heavy"))
        rate = " / ".join("%g" % round(60.0 / enemies.fire_interval(k, n), 1) for k in ("soldier", "drone", "heavy"))
        armed, plain = traffic_counts[n - 1]
        spawners = "; ".join(SPAWNER_NAMES[k] % population for k, population in enemies.spawner_plan(n)) or "none"
        lines.append("| %d | %s | %s | %d | %s | %s | %d | %s | %s | %d | %d | %s |" % (
            n, levels.FORM_NAMES[levels.STARTING_FORM[n - 1]], "{:,}".format(levels.target_coins(n)),
            levels.time_limit(n), _kinds(seq), _order(seq), enemies.reward(n), hp, rate, plain, armed, spawners))
    return "\n".join(lines) + "\n"
