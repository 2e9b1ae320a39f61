#!/usr/bin/env python3
"""Times whole runs of the base table reader against Python's csv.DictReader on the same files.

usage: compare_python.py BUILD_DIR [RUNS]
BUILD_DIR is a Release build configured with -DQUORVANE_BUILD_BENCHMARKS=ON; table_tools (and,
when built, quorvane-headless) are taken from it. Prints seconds per run (best of RUNS), MB/s
and how many times the Python reader's throughput ours reaches. Both readers run under the
same environment, so a setting such as GLIBC_TUNABLES=glibc.malloc.hugetlb=1 applies to both.
"""
import os
import subprocess
import sys
import tempfile
import time

PYTHON_READER = r"""
import csv, sys
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    rows = [(r.get("Key") or r.get("key") or "",
             r.get("Source") or r.get("source") or "",
             r.get("Target") or r.get("target") or "") for r in csv.DictReader(f)]
print(len(rows))
"""


def best_run(command, runs, stdout=subprocess.PIPE):
    best, output = None, None
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(command, check=True, stdout=stdout)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
        output = done.stdout
    return best, output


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

        print(f"{'table':<10} {'MB':>7} {'rows':>7} {'ours s':>8} {'ours MB/s':>10} "
              f"{'python s':>9} {'py MB/s':>8} {'ratio':>6} {'rows cmd s':>11}")
        for name, path in tables:
            megabytes = os.path.getsize(path) / 1e6
            ours, our_count = best_run([tools, "read", path], runs)
            python, python_count = best_run([sys.executable, "-c", PYTHON_READER, path], runs)
            if our_count != python_count:
                sys.exit(f"{name}: row counts differ: {our_count!r} vs {python_count!r}")
            rows_cmd = ""
            if os.path.exists(headless):
                rows_cmd = f"{best_run([headless, 'rows', path], runs, subprocess.DEVNULL)[0]:.4f}"
            print(f"{name:<10} {megabytes:7.2f} {int(our_count):7d} {ours:8.4f} "
                  f"{megabytes / ours:10.1f} {python:9.4f} {megabytes / python:8.1f} "
                  f"{python / ours:5.1f}x {rows_cmd:>11}")


if __name__ == "__main__":
    main()
