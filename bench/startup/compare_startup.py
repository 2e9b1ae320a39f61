#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Times the real window's start-up on the real-size table and on one 100 times its size.

usage: compare_startup.py BUILD_DIR [RUNS]
BUILD_DIR is a Release build configured with -DQUORVANE_BUILD_BENCHMARKS=ON and
-DQUORVANE_EMBED_BASE_TABLE=OFF, so that one program reads either table from its folder. Needs
an X display (DISPLAY, e.g. Xvfb). Prints, best of RUNS, the time until the window is shown and
the resident memory with the window open, and checks both against their goals: shown on the
100x table within twice the real-size time plus 0.4 s, and memory above the real-size figure
at most 2.5 times the extra table bytes.
"""
import os
import shutil
import subprocess
import sys
import tempfile


def probe(probe_tool, program, runs):
    best_ms, best_kb = None, None
    for _ in range(runs):
        out = subprocess.run([probe_tool, program], check=True, capture_output=True, text=True)
        fields = dict(item.split("=") for item in out.stdout.split())
        shown, rss = float(fields["shown_ms"]), int(fields["rss_kb"])
        best_ms = shown if best_ms is None else min(best_ms, shown)
        best_kb = rss if best_kb is None else min(best_kb, rss)
    return best_ms, best_kb


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 3
    tools = os.path.join(build, "bench", "table", "table_tools")
    probe_tool = os.path.join(build, "bench", "startup", "startup_probe")
    program = os.path.join(build, "app", "quorvane")

    results = {}
    with tempfile.TemporaryDirectory(prefix="quorvane-startup-") as folder:
        for times in (1, 100):
            place = os.path.join(folder, f"{times}x")
            os.mkdir(place)
            shutil.copy(program, place)
            table = os.path.join(place, "naval_dlc_export.csv")
            subprocess.run([tools, "generate", str(times), table], check=True)
            shown, rss = probe(probe_tool, os.path.join(place, "quorvane"), runs)
            results[times] = (os.path.getsize(table), shown, rss)
            print(f"{times:>4}x  {results[times][0] / 1e6:7.2f} MB table  shown after "
                  f"{shown / 1000:6.3f} s  RSS {rss / 1024:7.1f} MB")

    (small_bytes, small_ms, small_kb), (big_bytes, big_ms, big_kb) = results[1], results[100]
    shown_goal = 2 * small_ms + 400
    extra_mb = (big_kb - small_kb) / 1024
    table_mb = (big_bytes - small_bytes) / 2**20
    print(f"shown: {big_ms / 1000:.3f} s, goal {shown_goal / 1000:.3f} s: "
          f"{'met' if big_ms <= shown_goal else 'NOT met'}")
    print(f"memory above real size: {extra_mb:.1f} MB = {extra_mb / table_mb:.2f} x the extra "
          f"{table_mb:.1f} MB of table, goal 2.5 x: "
          f"{'met' if extra_mb <= 2.5 * table_mb else 'NOT met'}")


if __name__ == "__main__":
    main()
