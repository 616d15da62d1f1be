#!/usr/bin/env python3
"""Writes the figures of a balance report into docs/balance/README.md: the run's games, wall time
and jobs in the command's paragraph, the wins by stars over all levels, and the table of levels.
Everything else in the page stays as it is. Run after `chainpop levels balance ... --out
docs/balance/report.json`:

  tools/levelgen/balance_readme.py docs/balance/report.json docs/balance/README.md
"""
import json
import re
import sys


def table(levels):
    rows = ["| Level | Win % | Wins with 0/1/2/3 stars | Median time (s) |", "|---|---|---|---|"]
    for l in sorted(levels, key=lambda l: l["level"]):
        stars = "/".join(str(l["starsOfWins"][k]) for k in "0123")
        rows.append(f"| {l['level']} | {round(l['winPercent'])} | {stars} | {round(l['medianTime'])} |")
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    report_path, readme_path = sys.argv[1:]
    with open(report_path) as f:
        report = json.load(f)
    levels = report["levels"]
    with open(readme_path) as f:
        text = f.read()
    games = sum(l["games"] for l in levels)
    jobs = report["jobs"]
    seconds = round(report["wallSeconds"])
    text, n1 = re.subn(r"--jobs \d+ --out", f"--jobs {jobs} --out", text, count=1)
    text, n2 = re.subn(r"each of the \d+ levels \d+ times, \d+ games in \d+ s of wall time on \d+ jobs",
                       f"each of the {len(levels)} levels {report['seeds']} times, {games} games in {seconds} s of wall time on {jobs} jobs",
                       text, count=1)
    wins = [sum(l["starsOfWins"][k] for l in levels) for k in "0123"]
    text, n3 = re.subn(r"Wins by stars over all levels: \d+ with none, \d+ with one, \d+ with two, \d+ with three\.",
                       f"Wins by stars over all levels: {wins[0]} with none, {wins[1]} with one, {wins[2]} with two, {wins[3]} with three.",
                       text, count=1)
    lines = text.split("\n")
    start = next((i for i, line in enumerate(lines) if line.startswith("| Level |")), None)
    if None in (start,) or 0 in (n1, n2, n3):
        sys.exit(f"{readme_path}: expected the command, the run's figures, the wins by stars and the table of levels")
    end = start
    while end < len(lines) and lines[end].startswith("|"):
        end += 1
    lines[start:end] = table(levels)
    with open(readme_path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
