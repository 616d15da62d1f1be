#!/usr/bin/env python3
"""Tunes drafted level files to the bot: each level's speed and wave sizes are scaled by one
factor, found by bisection, until the bot wins it about as often as the ramp asks (one colour fewer
when even a gentle factor is too hard, one more when even the strongest is too easy). A designer's tool, run by hand after
`chainpop levels generate`; the files it writes are plain level files, looked at before they ship.

  tools/levelgen/tune.py --chainpop build/release/apps/chainpop --drafts DRAFTS --out DIR 13 14 21-39
  tools/levelgen/tune.py ... --check-rounds 8 61-199   # then play each 20 times and nudge it into 20-90 %

The ramp of wins: about 70 % at level 13 falling to 40 % at 59, 15 points less on the hard levels
(ending in 4 or 9) and about 75 % on the quiet ones (ending in 1 or 6); from 60 on about 40 %
falling to 30 % at 199, hard levels 10 points less but never below 22 %, quiet ones about 65 %.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile


# The strongest factor tried: the speed up to 1.45 times the draft's.
TOP = 2.0


# The time-bomb guide levels are plain ones, whatever their number says.
GUIDES = {69, 83, 134}


def target_win(level):
    if level < 60:
        if level % 5 == 1:
            return 0.75
        t = 0.70 - 0.30 * (level - 13) / 46.0
        if level % 5 == 4:
            t -= 0.15
        return max(0.3, t)
    # From 60 on: about 40 % falling to 30 % at 199, hard levels 10 points less but never below
    # 22 %, quiet ones about 65 %.
    if level % 5 == 1:
        return 0.65
    t = 0.40 - 0.10 * (level - 60) / 139.0
    if level % 5 == 4 and level not in GUIDES:
        t = max(0.22, t - 0.10)
    return t


def scaled(draft, factor, colours):
    level = json.loads(json.dumps(draft))
    level["speed"] = round(draft["speed"] * (0.55 + 0.45 * factor), 3)
    # Beyond the draft only the speed grows: the waves already fill what the path holds.
    factor = min(factor, 1.0)
    level["colorball"] = colours
    for wave in level["attacks"]:
        if "listBalls" in wave:
            tokens = wave["listBalls"].split(" ")
            keep = max(6, round(len(tokens) * (0.6 + 0.4 * factor)))
            # Drop plain balls from the back; the specials stay.
            while len(tokens) > keep and "x" in tokens:
                tokens.reverse(); tokens.remove("x"); tokens.reverse()
            wave["listBalls"] = " ".join(tokens)
        else:
            n = max(6, round(wave["ballFrom"] * (0.6 + 0.4 * factor)))
            wave["ballFrom"], wave["ballTo"] = n, n + 4
    return level


def text(level):
    s = json.dumps(level, indent=2)
    return re.sub(r"\[\s*(-?[0-9.eE+-]+),\s*(-?[0-9.eE+-]+)(,\s*(-?[0-9.eE+-]+))?\s*\]",
                  lambda m: "[" + ", ".join(g for g in (m.group(1), m.group(2), m.group(4)) if g) + "]", s) + "\n"


def balance(chainpop, folder, seeds, jobs):
    report = os.path.join(folder, "report.json")
    subprocess.run([chainpop, "levels", "balance", "--seeds", str(seeds), "--jobs", str(jobs), "--levels-dir", folder,
                    "--out", report], check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    with open(report) as f:
        return {l["level"]: (l["winPercent"] / 100.0, l["medianTime"]) for l in json.load(f)["levels"]}


def nudge(level, easier, slow):
    """One step towards the bot's window: slower and smaller (one colour fewer once slow), or
    faster (one colour more once fast); a game that runs long loses plain balls of its lists."""
    if easier:
        level["speed"] = round(max(0.18, level["speed"] * 0.85), 3)
        if level["speed"] < 0.27 and level["colorball"] > 3:
            level["colorball"] -= 1
            level["speed"] = round(level["speed"] * 1.15, 3)
        for wave in level["attacks"]:
            if "ballFrom" in wave:
                wave["ballFrom"] = max(8, round(wave["ballFrom"] * 0.9))
                wave["ballTo"] = wave["ballFrom"] + 4
            elif slow:
                tokens = wave["listBalls"].split(" ")
                if len(tokens) > 8 and "x" in tokens:
                    tokens.reverse(); tokens.remove("x"); tokens.reverse()
                wave["listBalls"] = " ".join(tokens)
    else:
        level["speed"] = round(min(0.75, level["speed"] * 1.12), 3)
        if level["speed"] > 0.5 and level["colorball"] < 6:
            level["colorball"] += 1
            level["speed"] = round(level["speed"] / 1.12, 3)
    return level


def check(a, levels):
    """The levels written, played with --check-seeds games each: those won in fewer than 25 % or
    more than 85 % (inside the 20-90 % a level ships with, with room for chance) or whose median
    game runs past 330 s are nudged and played again, --check-rounds times at most."""
    for round_ in range(a.check_rounds):
        with tempfile.TemporaryDirectory() as work:
            for n in levels:
                shutil.copy(os.path.join(a.out, f"Level_{n}.json"), work)
            results = balance(a.chainpop, work, a.check_seeds, a.jobs)
        print(f"check {round_ + 1}: " + " ".join(f"{n}:{results[n][0]:.0%}/{results[n][1]:.0f}s" for n in levels), flush=True)
        outside = []
        for n in levels:
            win, time = results[n]
            if 0.25 <= win <= 0.85 and time <= 330:
                continue
            outside.append(n)
            path = os.path.join(a.out, f"Level_{n}.json")
            with open(path) as f:
                level = json.load(f)
            with open(path, "w") as f:
                f.write(text(nudge(level, win < 0.25 or time > 330, time > 330)))
        levels = outside
        if not levels:
            break
    if levels:
        print("still outside after the checks: " + " ".join(map(str, levels)))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--chainpop", required=True)
    p.add_argument("--drafts", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--seeds", type=int, default=10)
    p.add_argument("--jobs", type=int, default=6)
    p.add_argument("--rounds", type=int, default=8)
    p.add_argument("--check-seeds", type=int, default=20)
    p.add_argument("--check-rounds", type=int, default=0, help="rounds of the final check (0: none)")
    p.add_argument("levels", nargs="+")
    a = p.parse_args()
    levels = []
    for span in a.levels:
        lo, _, hi = span.partition("-")
        levels += range(int(lo), int(hi or lo) + 1)
    drafts = {}
    for n in levels:
        path = os.path.join(a.drafts, f"Level_{n}.json")
        if os.path.exists(path):
            with open(path) as f:
                drafts[n] = json.load(f)
    state = {n: {"lo": 0.0, "hi": TOP, "colours": d["colorball"]} for n, d in drafts.items()}
    best = {}
    with tempfile.TemporaryDirectory() as work:
        for round_ in range(a.rounds):
            for n, s in state.items():
                s["f"] = 1.0 if round_ == 0 else (s["lo"] + s["hi"]) / 2
                with open(os.path.join(work, f"Level_{n}.json"), "w") as f:
                    f.write(text(scaled(drafts[n], s["f"], s["colours"])))
            results = balance(a.chainpop, work, a.seeds, a.jobs)
            for n, s in state.items():
                win, time = results[n]
                miss = abs(win - target_win(n))
                if n not in best or miss < best[n][0]:
                    best[n] = (miss, s["f"], s["colours"], win, time)
                if win < target_win(n):
                    s["hi"] = s["f"]
                    # Too hard even at the gentlest factor: one colour fewer, from the top (two at most from 60 on).
                    if s["f"] <= 0.3 and s["colours"] > max(3, drafts[n]["colorball"] - (2 if n >= 60 else 1)):
                        s.update(lo=0.0, hi=TOP, colours=s["colours"] - 1)
                else:
                    s["lo"] = s["f"]
                    # Too easy even at the strongest factor: one colour more, from the top.
                    if s["f"] >= TOP - 0.15 and s["colours"] < min(6, drafts[n]["colorball"] + 1):
                        s.update(lo=0.0, hi=TOP, colours=s["colours"] + 1)
            print(f"round {round_ + 1}: " + " ".join(f"{n}:{results[n][0]:.0%}" for n in sorted(results)), flush=True)
    os.makedirs(a.out, exist_ok=True)
    for n, (miss, f, colours, win, time) in sorted(best.items()):
        with open(os.path.join(a.out, f"Level_{n}.json"), "w") as out:
            out.write(text(scaled(drafts[n], f, colours)))
        print(f"level {n}: factor {f:.2f} colours {colours} win {win:.0%} (ramp {target_win(n):.0%}) median {time:.0f} s")
    if a.check_rounds > 0:
        check(a, sorted(best))


if __name__ == "__main__":
    sys.exit(main())
