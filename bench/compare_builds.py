#!/usr/bin/env python3
"""Runs two builds' engine_bench in turn (A B A B ...) and compares them.

    bench/compare_builds.py OLD/engine_bench NEW/engine_bench [PAIRS] [FILTER]

For each benchmark both builds have, each run's own figure is taken: its
`ratio` (ours over the baseline measured in the same run) where it reports
one, its time otherwise. The new build's figure over the old one's, pair by
pair, is printed as min, median and max: a median of 1.05 is 5 % slower.
"""
import json
import statistics
import subprocess
import sys


def run(binary, benchmark_filter):
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_filter=" + benchmark_filter],
                         capture_output=True, text=True, check=True, env={"QT_QPA_PLATFORM": "offscreen"}).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        figures[b["name"]] = b["ratio"] if "ratio" in b else b["real_time"]
    return figures


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    old, new = sys.argv[1], sys.argv[2]
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    benchmark_filter = sys.argv[4] if len(sys.argv) > 4 else "Open|Draw|Seek"
    ratios = {}
    for _ in range(pairs):
        a, b = run(old, benchmark_filter), run(new, benchmark_filter)
        for name in a.keys() & b.keys():
            ratios.setdefault(name, []).append(b[name] / a[name])
    for name in sorted(ratios):
        r = ratios[name]
        print(f"{name:60s} new/old min {min(r):.3f} median {statistics.median(r):.3f} max {max(r):.3f} ({len(r)} pairs)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
