#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Times the base table reader and `quorvane-headless rows` against Python on the same files.

usage: compare_python.py BUILD_DIR [RUNS]
BUILD_DIR is a Release build configured with -DQUORVANE_BUILD_BENCHMARKS=ON; table_tools and
quorvane-headless are taken from it. For the sample and for tables 1, 10 and 100 times the real
size it prints, best of RUNS:
  - the reader in process: ours on bytes already in memory against csv.DictReader over the
    open file, timed inside the Python process (its start-up left out);
  - the reader as whole runs, program start included;
  - `rows` (every row as a JSON line) against DictReader plus json.dumps printing the same lines.
The ratio is how many times faster ours is; the goals are 20 times for the reader in process at
every size and for `rows` on the 100x table. Both sides run under the same environment.
"""
import os
import subprocess
import sys
import tempfile
import time

PYTHON_READER = r"""
import csv, sys, time
start = time.perf_counter()
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    rows = [(r.get("Key") or r.get("key") or "",
             r.get("Source") or r.get("source") or "",
             r.get("Target") or r.get("target") or "") for r in csv.DictReader(f)]
print(len(rows), time.perf_counter() - start)
"""

PYTHON_ROWS = r"""
import csv, json, sys
out = sys.stdout
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    for r in csv.DictReader(f):
        out.write(json.dumps({"Key": r.get("Key") or r.get("key") or "",
                              "Source": r.get("Source") or r.get("source") or "",
                              "Target": r.get("Target") or r.get("target") or ""},
                             ensure_ascii=False, separators=(",", ":")) + "\n")
"""


def best_run(command, runs, out_path):
    """Best time of RUNS with stdout going to a file, as a script would send it; returns the
    time and what the last run wrote."""
    best = None
    for _ in range(runs):
        with open(out_path, "wb") as out:
            start = time.perf_counter()
            subprocess.run(command, check=True, stdout=out)
            elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    with open(out_path, "rb") as out:
        return best, out.read()


def best_of_outputs(command, runs, field):
    return min(float(subprocess.run(command, check=True, capture_output=True, text=True)
                     .stdout.split()[field]) for _ in range(runs))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 5
    tools = os.path.join(build, "bench", "table", "table_tools")
    headless = os.path.join(build, "app", "quorvane-headless")
    source_dir = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    sample = os.path.join(source_dir, "resources", "naval_dlc_export.csv")

    with tempfile.TemporaryDirectory(prefix="quorvane-bench-") as folder:
        tables = [("sample", sample)]
        for times in (1, 10, 100):
            path = os.path.join(folder, f"table_{times}x.csv")
            subprocess.run([tools, "generate", str(times), path], check=True)
            tables.append((f"{times}x real", path))

        print(f"{'table':<10} {'MB':>6} {'rows':>7} | {'in process: ours':>16} {'python':>8} "
              f"{'ratio':>6} | {'whole run: ours':>15} {'python':>7} {'ratio':>6} | "
              f"{'rows: ours':>10} {'python':>7} {'ratio':>6}")
        for name, path in tables:
            megabytes = os.path.getsize(path) / 1e6
            ours_in = best_of_outputs([tools, "time", path, str(runs)], 1, 0)
            python_in = best_of_outputs([sys.executable, "-c", PYTHON_READER, path], runs, 1)
            out = os.path.join(folder, "out")
            ours_run, our_count = best_run([tools, "read", path], runs, out)
            python_run, python_out = best_run([sys.executable, "-c", PYTHON_READER, path], runs,
                                              out)
            if int(our_count) != int(python_out.split()[0]):
                sys.exit(f"{name}: row counts differ: {our_count!r} vs {python_out!r}")
            ours_rows, our_lines = best_run([headless, "rows", path], runs, out)
            python_rows, python_lines = best_run([sys.executable, "-c", PYTHON_ROWS, path], runs,
                                                 out)
            if our_lines != python_lines:
                sys.exit(f"{name}: rows output differs from Python's json.dumps")
            print(f"{name:<10} {megabytes:6.2f} {int(our_count):7d} | {ours_in * 1000:13.2f} ms "
                  f"{python_in * 1000:8.1f} {python_in / ours_in:5.1f}x | "
                  f"{ours_run:13.4f} s {python_run:7.3f} {python_run / ours_run:5.1f}x | "
                  f"{ours_rows:8.3f} s {python_rows:7.3f} {python_rows / ours_rows:5.1f}x")


if __name__ == "__main__":
    main()
