"""What a teacher would write instead of pairstat-report --table: Python 3's
standard library over the same files. Reads the names (one a line) from the
file given and prints a row for each: name, mean x, mean y, Rxy, a1, a0."""

import statistics
import sys


def main():
    rows = []
    with open(sys.argv[1]) as names:
        for name in names.read().splitlines():
            with open(name, newline="") as sample:
                lines = sample.read().split("\r\n")
            x = [float(line) for line in lines[1:51]]
            y = [float(line) for line in lines[52:102]]
            slope, intercept = statistics.linear_regression(x, y)
            rows.append("\t".join([name] + [repr(v) for v in (
                statistics.fmean(x), statistics.fmean(y), statistics.correlation(x, y), slope, intercept)]))
    sys.stdout.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
