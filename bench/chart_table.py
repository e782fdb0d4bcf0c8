#!/usr/bin/env python3
"""Turns chart_bench's JSON output (with repetitions) into the Markdown table
of bench/RESULTS.md: per operation and size the median time of each peer
with the spread over the repetitions (lowest to highest), and the peers'
times over ours."""
import json
import statistics
import sys
from collections import defaultdict

PEERS = ["ours", "qcustomplot", "qtcharts"]
OPERATIONS = ["press", "redraw", "zoom", "scroll", "restore"]


def main(path):
    runs = defaultdict(list)
    counters = defaultdict(list)
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        operation, peer, size = b["run_name"].split("/")[:3]
        runs[(operation, peer, int(size))].append(b["real_time"])
        if "bytes_per_point" in b:
            counters[int(size)].append(b["bytes_per_point"])
    sizes = sorted({size for (_, _, size) in runs})

    def cell(key):
        if key not in runs:
            return None, "not run"
        times = runs[key]
        median = statistics.median(times)
        return median, f"{median:.3g} ({min(times):.3g}–{max(times):.3g})"

    print("| operation | points | ours, ms | QCustomPlot, ms | Qt Charts, ms | QCustomPlot / ours | Qt Charts / ours |")
    print("|---|---|---|---|---|---|---|")
    for operation in OPERATIONS:
        for size in sizes:
            values = [cell((operation, peer, size)) for peer in PEERS]
            ours = values[0][0]
            ratios = [f"{v[0] / ours:.2f}" if v[0] and ours else "" for v in values[1:]]
            print(f"| {operation} | 10^{len(str(size)) - 1} | " + " | ".join(v[1] for v in values) + " | "
                  + " | ".join(ratios) + " |")
    print()
    print("| points | build by presses, ms | per point, ns | heap per point, bytes |")
    print("|---|---|---|---|")
    for size in sizes:
        median, text = cell(("build", "ours", size))
        memory = statistics.median(counters[size]) if counters[size] else float("nan")
        print(f"| 10^{len(str(size)) - 1} | {text} | {1e6 * median / size:.0f} | {memory:.2f} |")


if __name__ == "__main__":
    main(sys.argv[1])
