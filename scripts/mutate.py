#!/usr/bin/env python3
"""Plants single-token faults in the sources, one at a time, and reports the
ones the tests do not catch.

A fault (a mutant) is one token changed: a comparison negated or moved by its
boundary (< to <= or >=), == and != swapped, && and || swapped, + and -
swapped, ++ and -- swapped, true and false swapped, or an integer constant
moved by one. Mutants are picked with a seed from the .cpp and .h files of the
folders given, spread over the lines (every line with a site gets one before
any gets two), and each is built and tested in a private copy of the tree
under the scratch folder, never in the tree itself. Its outcome is one of

  killed     a test failed or crashed
  survived   every test passed
  timeout    a test ran past its time limit (a hang: counted as caught)
  nocompile  the mutant does not build

Outcomes go to a journal as they come; a run started again with the same
journal skips the mutants it already holds. Before it uses a copy the script
puts back any mutant an interrupted run left there, and it reverts each
mutant as soon as its tests end, on an interrupt or a signal as well.
"""

import argparse
import collections
import fcntl
import hashlib
import json
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import threading
import time
import zlib

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
DEFAULT_FOLDERS = ["analysis", "chart", "app", "cli", "platform"]
OUTCOMES = ["killed", "survived", "nocompile", "timeout"]

# ---------------------------------------------------------------- mutants

OPERATOR_SWAPS = {
    "<": ["<=", ">="], "<=": ["<", ">"], ">": [">=", "<="], ">=": [">", "<"],
    "==": ["!="], "!=": ["=="], "&&": ["||"], "||": ["&&"], "+": ["-"], "-": ["+"],
}
# A binary operator with one blank on each side, as the code is formatted;
# template brackets, shifts, arrows and unary signs never match.
BINARY_OPERATOR = re.compile(r"(?<= )(<=|>=|==|!=|&&|\|\||<|>|\+|-)(?= )")
INCREMENT = re.compile(r"\+\+|--")
BOOLEAN = re.compile(r"\b(true|false)\b")
ASSERTION = re.compile(r"\bassert\s*\(")
INTEGER = re.compile(r"(?<![\w.'])(0[xX][0-9A-Fa-f']+|[0-9][0-9']*)([uUlLzZ]*)(?![\w.'])")


def digit_separator(text, i):
    """Whether the quote at i separates the digits of a number (1'000)
    rather than opening a character literal (L'x', u8'x')."""
    start = i
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] == "_"):
        start -= 1
    word = text[start:i]
    return bool(word) and word not in ("L", "u", "U", "u8")


def code_only(text):
    """The text with comments, string and character literals and preprocessor
    lines blanked out, so that columns and line numbers stay."""
    out = list(text)
    i, n = 0, len(text)
    line_start = True

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if line_start and c in " \t":
            i += 1
            continue
        if line_start and c == "#":
            j = i
            while j < n and not (text[j] == "\n" and text[j - 1] != "\\"):
                j += 1
            blank(i, j)
            i = j
            continue
        line_start = c == "\n"
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i)
            delimiter = text[i + 2:open_paren]
            j = text.find(")" + delimiter + '"', open_paren)
            j = n if j < 0 else j + len(delimiter) + 2
            blank(i, j)
            i = j
        elif c == '"' or (c == "'" and not digit_separator(text, i)):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            blank(i, j + 1)
            i = j + 1
        else:
            i += 1
    return "".join(out)


def moved_integer(literal, delta):
    digits = literal.replace("'", "")
    if digits[:2].lower() == "0x":
        value = int(digits, 16) + delta
        width = len(digits) - 2
        text = format(value, "0%d%s" % (width, "X" if any(ch.isupper() for ch in digits[2:]) else "x"))
        return digits[:2] + text
    if len(digits) > 1 and digits.startswith("0"):
        return None  # octal: rare enough to leave alone
    return str(int(digits) + delta)


def sites_in_line(code):
    """(column, original, replacement) for every mutation site of a line."""
    found = []
    for m in BINARY_OPERATOR.finditer(code):
        found += [(m.start(), m.group(1), r) for r in OPERATOR_SWAPS[m.group(1)]]
    for m in INCREMENT.finditer(code):
        found.append((m.start(), m.group(0), "--" if m.group(0) == "++" else "++"))
    for m in BOOLEAN.finditer(code):
        found.append((m.start(), m.group(1), "false" if m.group(1) == "true" else "true"))
    for m in INTEGER.finditer(code):
        literal = m.group(1)
        for delta in (1, -1):
            moved = moved_integer(literal, delta)
            if moved is not None and not moved.startswith("-") and not moved.lower().startswith("0x-"):
                found.append((m.start(), literal, moved))
    return found


def mutant_id(path, line_number, text, column, original, replacement):
    crc = zlib.crc32(text.encode()) & 0xFFFFFFFF
    return "%s:%d:%d:%s>%s:%08x" % (path, line_number, column, original, replacement, crc)


def all_mutants(folders):
    """Every mutant of the folders, grouped by line: {(path, line): [mutant]}."""
    by_line = {}
    for folder in folders:
        for root, dirs, files in os.walk(os.path.join(TOP, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                if os.path.splitext(name)[0].endswith("_windows"):
                    continue  # the Windows side of a pair (platform/), which this build leaves out
                path = os.path.relpath(os.path.join(root, name), TOP)
                with open(os.path.join(TOP, path), encoding="utf-8") as f:
                    text = f.read()
                lines = text.split("\n")
                for number, code in enumerate(code_only(text).split("\n"), start=1):
                    if ASSERTION.search(code):
                        continue  # asserts are left alone: the shipped build compiles them out
                    for column, original, replacement in sites_in_line(code):
                        line = lines[number - 1]
                        by_line.setdefault((path, number), []).append({
                            "id": mutant_id(path, number, line, column, original, replacement),
                            "path": path, "folder": path.split(os.sep)[0], "line": number,
                            "column": column, "original": original, "replacement": replacement,
                            "text": line,
                        })
    return by_line


def pick_mutants(folders, seed, count, only=None):
    """A seeded order over all mutants (of the lines whose "path:line"
    matches only) in which every line comes up once before any comes up
    twice; the first count of it."""
    rng = random.Random(seed)
    by_line = {k: v for k, v in all_mutants(folders).items() if not only or re.search(only, "%s:%d" % k)}
    keys = sorted(by_line)
    rng.shuffle(keys)
    for key in keys:
        rng.shuffle(by_line[key])
    order = []
    depth = max((len(v) for v in by_line.values()), default=0)
    for round_ in range(depth):
        order += [by_line[k][round_] for k in keys if round_ < len(by_line[k])]
    return order[:count]


def mutated_line(mutant):
    text, column = mutant["text"], mutant["column"]
    return text[:column] + mutant["replacement"] + text[column + len(mutant["original"]):]


def relocate(mutant):
    """The mutant moved to where its line is now, or None when the line has
    gone (the code changed since the mutant was recorded)."""
    try:
        with open(os.path.join(TOP, mutant["path"]), encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError:
        return None
    places = [i + 1 for i, line in enumerate(lines) if line == mutant["text"]]
    if not places:
        return None
    number = min(places, key=lambda p: abs(p - mutant["line"]))
    moved = dict(mutant, line=number)
    moved["id"] = mutant_id(moved["path"], number, moved["text"], moved["column"], moved["original"],
                            moved["replacement"])
    return moved

# ---------------------------------------------------------------- copies of the tree


def source_files():
    listing = subprocess.run(["git", "-C", TOP, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                             check=True, capture_output=True).stdout.decode()
    return sorted(p for p in listing.split("\0") if p and os.path.isfile(os.path.join(TOP, p)))


def write_file(path, data):
    # A fresh modification time, so that the build notices every change.
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def limit_memory():
    # A mutant that allocates without end fails like one that crashes.
    resource.setrlimit(resource.RLIMIT_AS, (8 << 30, 8 << 30))


class Stopped(Exception):
    pass


class Runner:
    """Starts every child in its own process group, so that a stop ends it
    with whatever it started."""

    def __init__(self):
        self.stopping = threading.Event()
        self.lock = threading.Lock()
        self.children = set()

    def run(self, command, timeout=None, siblings=None, **kwargs):
        """(exit status, output), the status None after a timeout. A child
        started while siblings is cancelled, or ended by its cancel, gives
        (None, "") as well."""
        if self.stopping.is_set():
            raise Stopped()
        with self.lock:
            if siblings is not None and siblings.cancelled:
                return None, ""
            child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     start_new_session=True, **kwargs)
            self.children.add(child)
            if siblings is not None:
                siblings.children.add(child)
        try:
            output, _ = child.communicate(timeout=timeout)
            return child.returncode, output.decode(errors="replace")
        except subprocess.TimeoutExpired:
            self.end(child)
            child.communicate()
            return None, ""
        finally:
            with self.lock:
                self.children.discard(child)
                if siblings is not None:
                    siblings.children.discard(child)
            if self.stopping.is_set():
                raise Stopped()

    def cancel(self, siblings):
        """Ends every child of siblings and keeps new ones from starting."""
        with self.lock:
            siblings.cancelled = True
            for child in list(siblings.children):
                self.end(child)

    @staticmethod
    def end(child):
        try:
            os.killpg(child.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def stop(self):
        self.stopping.set()
        with self.lock:
            for child in list(self.children):
                self.end(child)


class Siblings:
    """Children that end together: the test runs of one mutant."""

    def __init__(self):
        self.children = set()
        self.cancelled = False


class Copy:
    """One private copy of the tree with its own build folder."""

    def __init__(self, scratch, index, runner, build_jobs, sanitize=False, test_jobs=1):
        self.sanitize = sanitize
        self.test_jobs = test_jobs
        self.tree = os.path.join(scratch, "tree-%d" % index)
        self.build = os.path.join(self.tree, "build")
        self.pending = os.path.join(scratch, "pending-%d.json" % index)
        self.runner = runner
        self.build_jobs = build_jobs
        self.executables = {}
        self.runs = []
        self.environment = dict(os.environ, CCACHE_DIR=os.path.join(scratch, "ccache"), CCACHE_BASEDIR=scratch,
                                CCACHE_MAXSIZE="4G")

    def put_back_leftover(self):
        """Restores the file of a mutant that an interrupted run left here."""
        if not os.path.exists(self.pending):
            return
        with open(self.pending, encoding="utf-8") as f:
            leftover = json.load(f)
        write_file(os.path.join(self.tree, leftover["path"]), leftover["original"].encode("latin-1"))
        os.remove(self.pending)
        print("put back %s in %s" % (leftover["path"], self.tree), flush=True)

    def sync(self, files):
        """Makes the copy's sources equal to the tree's, touching only the
        files that differ so that the build stays incremental."""
        self.put_back_leftover()
        listed = os.path.join(self.tree, ".mutate-files")
        before = set(read_bytes(listed).decode().split("\n")) if os.path.exists(listed) else set()
        for path in files:
            source, copy = os.path.join(TOP, path), os.path.join(self.tree, path)
            data = read_bytes(source)
            if read_bytes(copy) != data:
                write_file(copy, data)
            # The tests start scripts of the tree: the copy keeps their modes.
            if os.stat(copy).st_mode != os.stat(source).st_mode:
                shutil.copymode(source, copy)
        for gone in before - set(files) - {""}:
            try:
                os.remove(os.path.join(self.tree, gone))
            except FileNotFoundError:
                pass
        write_file(listed, "\n".join(files).encode())

    def configure(self):
        # Built inside the copy, so that the paths relative to the build are
        # the same in every copy and the compiler cache serves them all.
        options = ["-G", "Ninja", "-DPAIRSTAT_BUILD_TESTS=ON", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                   "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"]
        if shutil.which("ccache"):
            options.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
        if self.sanitize:
            options.append("-DPAIRSTAT_SANITIZE=ON")
        code, output = self.runner.run(["cmake", "-S", self.tree, "-B", self.build] + options, env=self.environment)
        if code != 0:
            sys.exit("configuring %s failed:\n%s" % (self.build, output))

    def compile(self):
        return self.runner.run(["cmake", "--build", self.build, "-j", str(self.build_jobs)], timeout=1800,
                               env=self.environment)

    def find_tests(self, exclude):
        """The tests by executable: CTest's list without the excluded ones."""
        code, output = self.runner.run(["ctest", "--test-dir", self.build, "--show-only=json-v1"])
        if code != 0:
            sys.exit("ctest cannot list the tests of %s:\n%s" % (self.build, output))
        groups = collections.OrderedDict()
        for test in json.loads(output[output.index("{"):])["tests"]:
            if re.search(exclude, test["name"]) or "command" not in test:
                continue
            properties = {p["name"]: p["value"] for p in test.get("properties", [])}
            command = test["command"]
            filters = [a[len("--gtest_filter="):] for a in command if a.startswith("--gtest_filter=")]
            environment = dict(e.split("=", 1) for e in properties.get("ENVIRONMENT", []))
            for change in properties.get("ENVIRONMENT_MODIFICATION", []):
                name, _, operation = change.partition("=")
                if operation.startswith("unset:"):
                    environment[name] = None
                elif operation.startswith("set:"):
                    environment[name] = operation[len("set:"):]
            # Cases run together only in the same environment: a case that
            # CTest runs again with other variables (another screen, say)
            # is a run of its own.
            key = (command[0] if filters else " ".join(command), tuple(sorted(environment.items())))
            group = groups.setdefault(key, {
                "command": [command[0]] if filters else command, "cases": [],
                "cwd": properties.get("WORKING_DIRECTORY", self.build), "environment": environment,
            })
            group["cases"] += filters
        return list(groups.values())

    def run(self, command, group, timeout, siblings=None):
        # AddressSanitizer reserves terabytes of address space for its
        # shadow: no limit there, the sanitizer's allocator has its own.
        environment = {k: v for k, v in dict(os.environ, **group["environment"]).items() if v is not None}
        return self.runner.run(command, timeout=timeout, siblings=siblings, cwd=group["cwd"], env=environment,
                               preexec_fn=None if self.sanitize else limit_memory)

    def time_tests(self, groups):
        """Runs the tests on the unchanged tree, where they must pass, and
        splits each executable's cases into a quick run and a slow one: a
        fault shows in the quick runs of every executable sooner than it
        would after the slow cases."""
        quick, slow = [], []
        report = os.path.join(self.build, "mutate-times.json")
        for group in groups:
            started = time.monotonic()
            if not group["cases"]:
                code, output = self.run(group["command"], group, 600)
                if code != 0:
                    sys.exit("a test fails on the unchanged tree:\n%s" % output[-4000:])
                quick.append(dict(group, seconds=time.monotonic() - started, slow=False))
                continue
            code, output = self.run(group["command"] + ["--gtest_filter=" + ":".join(group["cases"]),
                                                        "--gtest_output=json:" + report], group, 600)
            if code != 0:
                sys.exit("a test fails on the unchanged tree (%s):\n%s" % (group["command"][0], output[-4000:]))
            with open(report, encoding="utf-8") as f:
                seconds = {"%s.%s" % (suite["name"], case["name"]): float(case["time"].rstrip("s"))
                           for suite in json.load(f)["testsuites"] for case in suite["testsuite"]}
            for part, cases in ((quick, [c for c in group["cases"] if seconds.get(c, 0) < 0.25]),
                                (slow, [c for c in group["cases"] if seconds.get(c, 0) >= 0.25])):
                if cases:
                    part.append(dict(group, seconds=sum(seconds.get(c, 0) for c in cases), slow=part is slow,
                                     command=group["command"] + ["--gtest_brief=1", "--gtest_fail_fast",
                                                                 "--gtest_filter=" + ":".join(cases)]))
        return quick + slow

    def hash_executables(self):
        """The build's programs by their content."""
        hashes = {}
        for root, dirs, files in os.walk(self.build):
            dirs[:] = [d for d in dirs if d != "CMakeFiles"]
            for name in files:
                path = os.path.join(root, name)
                if os.access(path, os.X_OK) and read_bytes(path)[:4] == b"\x7fELF":
                    hashes[path] = hashlib.sha1(read_bytes(path)).hexdigest()
        return hashes

    def run_tests(self, changed):
        """'killed', 'survived' or 'timeout', and the test program that
        failed or hung (None when all passed). Quick runs before slow ones,
        and among each the executables the mutant changed first, as they are
        the likeliest to fail; test_jobs of them at once, all ended as soon
        as one fails."""
        order = collections.deque(test for _, test in sorted(
            enumerate(self.runs), key=lambda r: (r[1]["slow"], r[1]["command"][0] not in changed, r[0])))
        siblings = Siblings()
        outcome = ["survived", None]
        lock = threading.Lock()

        def work():
            while True:
                with lock:
                    if not order or siblings.cancelled:
                        return
                    test = order.popleft()
                try:
                    code, output = self.run(test["command"], test, 30 + 10 * test["seconds"], siblings)
                except Stopped:
                    return  # told below
                with lock:
                    if siblings.cancelled:
                        return
                    if code is None or code != 0:
                        outcome[0] = "timeout" if code is None else "killed"
                        # The first failing case where GoogleTest names it, else the program.
                        case = re.search(r"\[  FAILED  \] (\S+)", output or "")
                        outcome[1] = case.group(1) if case else " ".join(
                            os.path.basename(a) for a in test["command"][:2] if not a.startswith("--"))
                        self.runner.cancel(siblings)
                        return

        threads = [threading.Thread(target=work) for _ in range(max(1, self.test_jobs))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        if self.runner.stopping.is_set():
            raise Stopped()
        return tuple(outcome)

    def baseline(self, exclude, files):
        """Builds the unchanged tree and times its tests."""
        self.sync(files)
        self.configure()
        code, output = self.compile()
        if code != 0:
            sys.exit("the unchanged tree does not build in %s:\n%s" % (self.build, output[-4000:]))
        self.runs = self.time_tests(self.find_tests(exclude))
        self.executables = self.hash_executables()

    def try_mutant(self, mutant):
        """Plants the mutant, builds and tests it, and puts the file back:
        the outcome, whether the programs are the same as without it, and the
        test program that caught it."""
        path = os.path.join(self.tree, mutant["path"])
        original = read_bytes(path)
        lines = original.decode("utf-8").split("\n")
        if lines[mutant["line"] - 1] != mutant["text"]:
            raise RuntimeError("%s: line %d is not what the mutant expects" % (mutant["path"], mutant["line"]))
        lines[mutant["line"] - 1] = mutated_line(mutant)
        with open(self.pending, "w", encoding="utf-8") as f:
            json.dump({"path": mutant["path"], "original": original.decode("latin-1")}, f)
        try:
            write_file(path, "\n".join(lines).encode("utf-8"))
            code, _ = self.compile()
            if code != 0:
                return "nocompile", False, None
            hashes = self.hash_executables()
            if hashes == self.executables:
                return "survived", True, None  # the same programs: the tests cannot tell
            outcome, by = self.run_tests({p for p, h in hashes.items() if self.executables.get(p) != h})
            return outcome, False, by
        finally:
            write_file(path, original)
            os.remove(self.pending)

# ---------------------------------------------------------------- the run


def load_journal(path):
    done = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip():
                    record = json.loads(line)
                    done[record["id"]] = record
    return done


def describe(mutant):
    return "%s:%d: %s  ->  %s" % (mutant["path"], mutant["line"], mutant["text"].strip(),
                                  mutated_line(mutant).strip())


def report(mutants, results):
    survivors = [results[m["id"]] for m in mutants if results.get(m["id"], {}).get("outcome") == "survived"]
    if survivors:
        print("\nSurvivors:")
        for record in survivors:
            print("  " + describe(record) + ("   [same programs]" if record.get("same") else ""))
    counts = collections.OrderedDict()
    for m in mutants:
        if m["id"] in results:
            folder = counts.setdefault(m["folder"], collections.Counter())
            record = results[m["id"]]
            folder["unchanged" if record.get("same") else record["outcome"]] += 1
    # A mutant that leaves every program as it was is no fault of the
    # programs: it counts apart, not among the survivors.
    print("\n%-10s %7s %9s %10s %9s %10s %7s" % ("folder", "killed", "survived", "nocompile", "timeout",
                                                 "unchanged", "caught"))
    total = collections.Counter()
    for folder in sorted(counts):
        total.update(counts[folder])
    for name, c in sorted(counts.items()) + [("total", total)]:
        built = c["killed"] + c["survived"] + c["timeout"]
        caught = "%.0f%%" % (100.0 * (c["killed"] + c["timeout"]) / built) if built else "-"
        print("%-10s %7d %9d %10d %9d %10d %7s" % (name, c["killed"], c["survived"], c["nocompile"], c["timeout"],
                                                    c["unchanged"], caught))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folders", nargs="*", default=DEFAULT_FOLDERS,
                        help="folders to plant faults in (default: %s)" % " ".join(DEFAULT_FOLDERS))
    parser.add_argument("--seed", type=int, default=1, help="picks the mutants (default 1)")
    parser.add_argument("--count", type=int, default=300, help="how many mutants (default 300)")
    parser.add_argument("--jobs", type=int, default=6, help="mutants at once, each in its own copy (default 6)")
    parser.add_argument("--build-jobs", type=int, default=2, help="compilers per copy (default 2)")
    parser.add_argument("--test-jobs", type=int, help="test programs at once per copy (default: --build-jobs)")
    parser.add_argument("--scratch", help="where the copies live (default build-mutate/, with --sanitize "
                        "build-mutate-sanitized/)")
    parser.add_argument("--sanitize", action="store_true",
                        help="build the copies with AddressSanitizer and UndefinedBehaviorSanitizer, as the test "
                        "command's second build, so that a read past an end or undefined behaviour fails")
    parser.add_argument("--journal", help="outcomes so far (default SCRATCH/journal-SEED.jsonl)")
    parser.add_argument("--survivors-of", metavar="JOURNAL",
                        help="try again only the survivors recorded in JOURNAL, where their lines still are")
    parser.add_argument("--only", metavar="REGEX", help='only lines whose "path:line" matches')
    # The check that every test has a timeout reads the list of tests, no
    # program: no planted fault can change its outcome.
    parser.add_argument("--exclude", default="end_to_end|^dist_|^every_test_has_a_timeout$",
                        help="tests not run, a regular expression (default: the end-to-end and packaging ones, and "
                        "the check of the tests' timeouts)")
    parser.add_argument("--list", action="store_true", help="print the mutants and stop")
    args = parser.parse_args()
    if args.scratch is None:
        args.scratch = os.path.join(TOP, "build-mutate-sanitized" if args.sanitize else "build-mutate")

    if args.survivors_of:
        previous = load_journal(args.survivors_of).values()
        mutants = [m for m in (relocate(r) for r in previous if r["outcome"] == "survived") if m]
        gone = sum(1 for r in previous if r["outcome"] == "survived") - len(mutants)
        if gone:
            print("%d survivors are on lines that have changed since; they are left out" % gone)
        if args.only:
            mutants = [m for m in mutants if re.search(args.only, "%s:%d" % (m["path"], m["line"]))]
    else:
        mutants = pick_mutants(args.folders, args.seed, args.count, args.only)
    if args.list:
        for m in mutants:
            print(describe(m))
        return
    os.makedirs(args.scratch, exist_ok=True)
    lock = open(os.path.join(args.scratch, "lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit("another run is using %s" % args.scratch)
    journal_path = args.journal or os.path.join(
        args.scratch, "retry.jsonl" if args.survivors_of else "journal-%d.jsonl" % args.seed)
    results = load_journal(journal_path)
    todo = [m for m in mutants if m["id"] not in results]
    print("%d mutants, %d in the journal %s, %d to try" % (len(mutants), len(mutants) - len(todo),
                                                           journal_path, len(todo)), flush=True)

    runner = Runner()

    def on_signal(number, _frame):
        print("\nsignal %d: stopping, the copies are being put back" % number, flush=True)
        runner.stop()

    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        if signal.getsignal(number) is not signal.SIG_IGN:
            signal.signal(number, on_signal)

    files = source_files()
    test_jobs = args.test_jobs if args.test_jobs is not None else args.build_jobs
    copies = [Copy(args.scratch, k, runner, args.build_jobs, args.sanitize, test_jobs)
              for k in range(max(1, min(args.jobs, len(todo))))]
    queue = collections.deque(todo)
    journal_lock = threading.Lock()
    done_count = [len(mutants) - len(todo)]
    failures = []

    def work(copy):
        try:
            copy.put_back_leftover()
            if not queue:
                return
            copy.baseline(args.exclude, files)
            while not runner.stopping.is_set():
                with journal_lock:
                    if not queue:
                        return
                    mutant = queue.popleft()
                started = time.monotonic()
                outcome, same, by = copy.try_mutant(mutant)
                record = dict(mutant, outcome=outcome, same=same, seconds=round(time.monotonic() - started, 1))
                if by:
                    record["by"] = by
                with journal_lock:
                    with open(journal_path, "a", encoding="utf-8") as f:
                        f.write(json.dumps(record) + "\n")
                    results[mutant["id"]] = record
                    done_count[0] += 1
                    print("[%d/%d] %-9s %s  (%.0f s%s)" % (done_count[0], len(mutants), outcome, describe(mutant),
                                                          record["seconds"], ", by " + by if by else ""), flush=True)
        except Stopped:
            pass
        except BaseException as error:  # noqa: B902 - a worker's fault ends the run, reported below
            failures.append("%s: %s" % (copy.tree, error))
            runner.stop()

    threads = [threading.Thread(target=work, args=(c,)) for c in copies]
    for t in threads:
        t.start()
    while any(t.is_alive() for t in threads):
        for t in threads:
            t.join(0.5)
    for c in copies:
        c.put_back_leftover()
    report(mutants, results)
    if failures:
        sys.exit("\n".join(failures))
    if runner.stopping.is_set():
        sys.exit("stopped; run the same command again to go on")


if __name__ == "__main__":
    main()
