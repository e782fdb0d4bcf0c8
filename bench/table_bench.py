"""pairstat-report --table against what a teacher would otherwise run, side
by side in one run: 10^4 and 10^5 sample files in a temporary folder, read
with one job and with all jobs, by a Python 3 loop and an R script over the
same files, and by `xargs -0 cat` to /dev/null, the floor of reading them;
and the same table written as a workbook (-o FILE.xlsx) against the text.
Checks the table's values against Python's on every file, then measures the
memory of 10^6 names, and of a workbook of 10^5 rows against one of 10^3.

usage: table_bench.py TOOL [--counts 10000 100000] [--runs 5] [--no-peers]
  --no-peers  leaves out Python, R and cat (the table and the workbook only)"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def write_samples(folder, count, seed):
    """count sample files: 50 x uniform over a range of its own (0 to 3
    decimals), y a random slope times x plus noise; full stops, CR LF."""
    generator = random.Random(seed)
    names = []
    for i in range(count):
        reach = 10 ** generator.uniform(0, 6)
        slope = generator.uniform(-5, 5)
        xs = []
        lines = ["x"]
        for _ in range(50):
            decimals = generator.randint(0, 3)
            x = round(generator.uniform(-reach, reach), decimals)
            xs.append(x)
            lines.append(f"{x:.{decimals}f}")
        lines.append("y")
        lines += [f"{slope * x + generator.gauss(0, reach / 3):.3f}" for x in xs]
        name = os.path.join(folder, f"{i:07d}.txt")
        with open(name, "w", newline="") as sample:
            sample.write("\r\n".join(lines) + "\r\n")
        names.append(name)
    return names


def timed(command, stdin=None, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    subprocess.run(command, stdin=stdin, stdout=stdout, check=False)
    return time.perf_counter() - start


def agree(a, b, digits=13):
    """a and b to `digits` significant digits."""
    return a == b or abs(a - b) <= 10 ** (1 - digits) * max(abs(a), abs(b))


def check_values(table, python):
    """Every row ok, and its values as Python's: Rxy and a1 to 13 digits,
    a0 within 1e-12·(|mean y| + |a1·mean x|). Returns the count of rows."""
    ours = {}
    for line in table.splitlines()[1:]:
        fields = line.split("\t")
        if fields[6] != "ok":
            sys.exit(f"not ok: {line}")
        ours[fields[0]] = [float(v) for v in fields[1:6]]
    for line in python.splitlines():
        name, *values = line.split("\t")
        mean_x, mean_y, r, a1, a0 = (float(v) for v in values)
        _, _, orr, oa1, oa0 = ours[name]
        if not (agree(orr, r) and agree(oa1, a1) and abs(oa0 - a0) <= 1e-12 * (abs(mean_y) + abs(a1 * mean_x))):
            sys.exit(f"values differ for {name}: ours {ours[name]}, Python's {values}")
    return len(ours)


def max_rss_kb(command, stdin):
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdin=stdin, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=False)
    return int(result.stderr.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--counts", type=int, nargs="+", default=[10_000, 100_000])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-peers", action="store_true")
    arguments = parser.parse_args()
    tool = os.path.abspath(arguments.tool)
    environment = dict(os.environ, LC_ALL="C")
    os.environ.update(environment)
    jobs = len(os.sched_getaffinity(0))
    print(f"{jobs} processors; median of {arguments.runs} runs, interleaved; page cache warm")
    per_file = {}
    with tempfile.TemporaryDirectory(prefix="pairstat-table-bench-") as folder:
        for count in arguments.counts:
            samples = os.path.join(folder, str(count))
            os.mkdir(samples)
            names = write_samples(samples, count, seed=count)
            zero_list = os.path.join(folder, f"names-{count}.0")
            line_list = os.path.join(folder, f"names-{count}.txt")
            with open(zero_list, "w") as f:
                f.write("\0".join(names) + "\0")
            with open(line_list, "w") as f:
                f.write("\n".join(names) + "\n")
            workbook = os.path.join(folder, "table.xlsx")
            peers = {
                "table, 1 job": ([tool, "--table", "--jobs", "1", f"--files0-from={zero_list}"], None),
                f"table, {jobs} jobs": ([tool, "--table", f"--files0-from={zero_list}"], None),
                "workbook, 1 job": ([tool, "--table", "--jobs", "1", f"--files0-from={zero_list}", "-o", workbook], None),
                f"workbook, {jobs} jobs": ([tool, "--table", f"--files0-from={zero_list}", "-o", workbook], None),
            }
            if not arguments.no_peers:
                peers.update({
                    "Python 3 loop": ([sys.executable, os.path.join(HERE, "table_peer.py"), line_list], None),
                    "R script": (["Rscript", os.path.join(HERE, "table_peer.R"), line_list], None),
                    "xargs -0 cat": (["xargs", "-0", "cat"], zero_list),
                })
            # Warm the cache, and check the values once.
            subprocess.run(["xargs", "-0", "cat"], stdin=open(zero_list), stdout=subprocess.DEVNULL, check=True)
            table = subprocess.run(peers["table, 1 job"][0], capture_output=True, text=True).stdout
            all_jobs = subprocess.run(peers[f"table, {jobs} jobs"][0], capture_output=True, text=True).stdout
            if all_jobs != table:
                sys.exit("one job and all jobs wrote other tables")
            if not arguments.no_peers:
                python = subprocess.run(peers["Python 3 loop"][0], capture_output=True, text=True, check=True).stdout
                print(f"{count} files: the values of {check_values(table, python)} rows agree with Python's")
            times = {name: [] for name in peers}
            # R takes a millisecond a file: once at the larger counts.
            for run in range(arguments.runs):
                for name, (command, stdin) in peers.items():
                    if name == "R script" and count > 10_000 and run > 0:
                        continue
                    with open(stdin) if stdin else open(os.devnull) as source:
                        times[name].append(timed(command, stdin=source))
            for name in peers:
                per_file[(count, name)] = statistics.median(times[name]) / count * 1e6
        print()
        print("| files | " + " | ".join(peers) + " |")
        print("|---|" + "---|" * len(peers))
        for count in arguments.counts:
            print(f"| {count} | " + " | ".join(f"{per_file[(count, name)]:.1f} µs" for name in peers) + " |")
        print()
        for count in arguments.counts:
            one = per_file[(count, "table, 1 job")]
            many = per_file[(count, f"table, {jobs} jobs")]
            print(f"{count} files: workbook / text = {per_file[(count, 'workbook, 1 job')] / one:.2f} with one job, "
                  f"{per_file[(count, f'workbook, {jobs} jobs')] / many:.2f} with {jobs} (goal <= 1.5)")
            if arguments.no_peers:
                continue
            print(f"{count} files: one job / Python = {one / per_file[(count, 'Python 3 loop')]:.2f} (goal <= 0.5); "
                  f"one job / R = {one / per_file[(count, 'R script')]:.3f}; "
                  f"{jobs} jobs / cat = {many / per_file[(count, 'xargs -0 cat')]:.2f} (goal <= 1)")
        if len(arguments.counts) > 1:
            small, large = arguments.counts[0], arguments.counts[-1]
            for name in ("table, 1 job", f"table, {jobs} jobs"):
                print(f"{name}: a file at {large} / at {small} = "
                      f"{per_file[(large, name)] / per_file[(small, name)]:.2f} (goal: 1)")

        # Memory: 10^6 names, the files of the first count again and again,
        # and 10^6 names of files that do not exist, against 300 names.
        names = open(os.path.join(folder, f"names-{arguments.counts[0]}.0")).read().split("\0")[:-1]
        print()
        for label, million, few in (
                ("existing files, each named many times", [names[i % len(names)] for i in range(1_000_000)],
                 names[:300]),
                ("names of no file", [f"{folder}/none-{i}" for i in range(1_000_000)],
                 [f"{folder}/none-{i}" for i in range(300)])):
            sizes = []
            for listed in (million, few):
                path = os.path.join(folder, "memory-list")
                with open(path, "w") as f:
                    f.write("\0".join(listed) + "\0")
                with open(path) as source:
                    sizes.append(max_rss_kb([tool, "--table", "--files0-from=-"], source))
            print(f"memory, {label}: 10^6 names {sizes[0]} KB, 300 names {sizes[1]} KB "
                  f"(ratio {sizes[0] / sizes[1]:.2f})")
        # A workbook's rows are streamed to a temporary file.
        sizes = []
        for rows in (100_000, 1_000):
            path = os.path.join(folder, "memory-list")
            with open(path, "w") as f:
                f.write("\0".join(names[i % len(names)] for i in range(rows)) + "\0")
            with open(path) as source:
                sizes.append(max_rss_kb([tool, "--table", "--files0-from=-", "-o", os.path.join(folder, "m.xlsx")],
                                        source))
        print(f"memory, workbook: 10^5 rows {sizes[0]} KB, 10^3 rows {sizes[1]} KB "
              f"(ratio {sizes[0] / sizes[1]:.2f}, goal <= 1.2)")


if __name__ == "__main__":
    main()
