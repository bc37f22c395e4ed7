#!/usr/bin/env python3
"""The campaign table: the human-like autoplay plays the whole campaign from an empty store on
seeds 1 to 5 (a lost level is replayed), and per level the table gives the mean time of a play,
the mean damage taken, the win rate over all plays, the most tries a seed needed and the guns
bought before the level (weapon ids, over all seeds). Seeds run side by side in `--jobs` processes.

    python3 bench/campaign.py [--binary build/ridgeline] [--seeds 5] [--profile human] [--jobs 2]
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def levels_in(assets):
    names = [f for f in os.listdir(os.path.join(assets, "levels")) if f.startswith("Level") and f.endswith(".json")]
    return max(int(f[5:-5]) for f in names)


def play(binary, profile, seed, last, results):
    with tempfile.TemporaryDirectory() as data:
        report = os.path.join(data, "report.json")
        args = [binary, "--headless", "--autoplay", profile, "--seed", str(seed), "--levels", str(results),
                "--data-dir", os.path.join(data, "store"), "--report", report]
        subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        with open(report) as f:
            plays = json.load(f)["levels"]
    out = []
    for p in plays:
        out.append(p)
        if p["level"] == last and p["outcome"] == "win":
            break
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "ridgeline"))
    ap.add_argument("--seeds", type=int, default=5)
    ap.add_argument("--profile", default="human", choices=["human", "sharp"])
    ap.add_argument("--jobs", type=int, default=1)
    a = ap.parse_args()
    last = levels_in(os.path.join(ROOT, "assets"))
    by_level = {n: [] for n in range(1, last + 1)}
    tries = {n: [] for n in range(1, last + 1)}
    guns = {n: set() for n in range(1, last + 1)}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        runs = list(pool.map(lambda seed: play(a.binary, a.profile, seed, last, 4 * last), range(1, a.seeds + 1)))
    for run in runs:
        seen = {}
        for p in run:
            guns[p["level"]].update(p["guns_bought"])
            if p["outcome"] == "unfinished":
                continue
            by_level[p["level"]].append(p)
            seen[p["level"]] = p["try"]
        for n, t in seen.items():
            tries[n].append(t)
    print("| level | mean time (s) | mean damage | win rate | most tries | guns bought |")
    print("| ---: | ---: | ---: | ---: | ---: | :--- |")
    failed = False
    for n in range(1, last + 1):
        plays = by_level[n]
        if not plays:
            print("| %d | - | - | - | not reached | |" % n)
            failed = True
            continue
        wins = sum(p["outcome"] == "win" for p in plays)
        print("| %d | %.1f | %.0f | %d/%d | %d | %s |" % (n, sum(p["seconds"] for p in plays) / len(plays),
                                                        sum(p["damage_taken"] for p in plays) / len(plays), wins,
                                                        len(plays), max(tries[n]), " ".join(map(str, sorted(guns[n])))))
        failed |= wins < a.seeds
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
