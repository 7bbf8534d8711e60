#!/usr/bin/env python3
"""Runs headless autoplay battles over a range of seeds and tabulates them.

For each seed: the outcome and its game time, the wave reached, the wall's hit points lost
(every blow the wall took, repairs not counted back), the hero's hit points at the end, and the
casts of each ability. Battles run in parallel, at most four at a time (the machine is shared).

    tools/battle_seeds.py [--game build/eightlanes] [--seeds 1-20] [-j 4] [--no-abilities] [--assets DIR]
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ABILITIES = ["TAUNT", "ADRENALINE_RUSH", "EARTH_SLAM", "ITEM_HEAL", "ITEM_GRENADE", "REPAIR",
             "RELOAD", "JUMP"]
MAX_JOBS = 4


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            first, last = part.split("-", 1)
            seeds.extend(range(int(first), int(last) + 1))
        else:
            seeds.append(int(part))
    return seeds


def run_battle(game, seed, extra, folder, assets):
    path = os.path.join(folder, f"seed{seed}.json")
    command = [game, "--battle", "--autoplay", "--seed", str(seed), "--report", path] + extra
    env = dict(os.environ)
    if assets:
        env["EIGHTLANES_ASSETS"] = assets
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise RuntimeError(f"seed {seed}: {' '.join(command)} failed: {result.stderr.strip()}")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def wave_reached(report):
    return len(report.get("waves", []))


def casts_by_ability(report):
    counts = {name: 0 for name in ABILITIES}
    for cast in report.get("abilitiesCast", []):
        name = cast["ability"]
        counts[name] = counts.get(name, 0) + 1
    return counts


def row(seed, report):
    counts = casts_by_ability(report)
    return {
        "seed": seed,
        "outcome": report["outcome"],
        "time": report["outcomeTime"],
        "wave": wave_reached(report),
        "wallLost": report.get("wallDamageTaken", float("nan")),
        "heroLeft": report.get("heroHitPoints", float("nan")),
        "casts": counts,
    }


def print_table(rows):
    heads = ["seed", "outcome", "time s", "wave", "wall lost", "hero hp"] + ABILITIES
    print(" | ".join(heads))
    print(" | ".join("---" for _ in heads))
    for r in rows:
        cells = [str(r["seed"]), r["outcome"], f"{r['time']:.1f}", str(r["wave"]),
                 f"{r['wallLost']:.0f}", f"{r['heroLeft']:.0f}"]
        cells += [str(r["casts"].get(name, 0)) for name in ABILITIES]
        print(" | ".join(cells))
    won = sum(1 for r in rows if r["outcome"] == "victory")
    damaged = sum(1 for r in rows if r["wallLost"] > 0)
    print(f"\nwon {won} of {len(rows)}; wall damaged in {damaged} of {len(rows)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default="build/eightlanes")
    parser.add_argument("--seeds", default="1-20", help="e.g. 1-20 or 1,5,7")
    parser.add_argument("-j", "--jobs", type=int, default=MAX_JOBS)
    parser.add_argument("--no-abilities", action="store_true",
                        help="the autoplay player casts none of the hero's abilities")
    parser.add_argument("--assets", help="play with the asset folder ASSETS instead of the shipped one")
    parser.add_argument("--keep", help="a folder to keep the reports in")
    args = parser.parse_args()
    if not 1 <= args.jobs <= MAX_JOBS:
        sys.exit(f"battle_seeds: -j {args.jobs}: between 1 and {MAX_JOBS}")
    seeds = parse_seeds(args.seeds)
    extra = ["--autoplay-no-abilities"] if args.no_abilities else []
    folder = args.keep or tempfile.mkdtemp(prefix="battle_seeds_")
    os.makedirs(folder, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        reports = list(pool.map(lambda s: run_battle(args.game, s, extra, folder, args.assets), seeds))
    print_table([row(s, r) for s, r in zip(seeds, reports)])


if __name__ == "__main__":
    main()
