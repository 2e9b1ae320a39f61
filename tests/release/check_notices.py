#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks that THIRD-PARTY-NOTICES.txt has an entry for every library linked into a program.

  check_notices.py NOTICES windows BUILD_DIR PREFIX   every archive and object of quorvane.exe's
                                                       link, as the linker reports it (--trace)
  check_notices.py NOTICES linux PROGRAM              every shared library the program needs

Each entry's "Libraries:" line names file names, or folders ending in "/" (absolute, or
relative to the Windows prefix). The project's own libraries, in BUILD_DIR, need no entry.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile


def covered_names(notices):
    names = set()
    for line in pathlib.Path(notices).read_text(encoding="utf-8").splitlines():
        if line.startswith("Libraries: "):
            names.update(item.strip() for item in line[len("Libraries: "):].split(","))
    return names


def traced_link_inputs(build):
    """The files the linker reads for quorvane.exe: it links again into a temporary file."""
    commands = subprocess.run(["ninja", "-C", str(build), "-t", "commands", "quorvane.exe"],
                              check=True, capture_output=True, text=True).stdout.splitlines()
    link = commands[-1]
    if " -o quorvane.exe " not in link:
        raise SystemExit(f"not the link of quorvane.exe: {link[:200]}")
    with tempfile.TemporaryDirectory() as temp:
        link = link.replace(" -o quorvane.exe ", f" -o {temp}/quorvane.exe ", 1)
        link = re.sub(r"(\s*&&\s*:\s*)?$", " -Wl,--trace\\1", link, count=1)
        out = subprocess.run(link, shell=True, cwd=build, check=True, capture_output=True,
                             text=True).stdout
    inputs = set()
    for line in out.splitlines():
        line = line.strip()
        match = re.match(r"^\((.+?)\)", line)
        path = match.group(1) if match else line
        if path.endswith((".a", ".o", ".obj")):
            inputs.add(os.path.realpath(os.path.join(build, path)))
    return inputs


def uncovered_windows(names, build, prefix):
    build, prefix = os.path.realpath(build), os.path.realpath(prefix)
    folders = [n if n.startswith("/") else os.path.join(prefix, n) for n in names if n.endswith("/")]
    missing = set()
    inputs = traced_link_inputs(build)
    if not any(p.endswith("libQt6Core.a") for p in inputs):
        raise SystemExit("the traced link names no libQt6Core.a: the trace was not read")
    for path in inputs:
        if path.startswith(build + os.sep):
            continue
        if os.path.basename(path) in names or any(path.startswith(f) for f in folders):
            continue
        missing.add(path)
    return missing


def uncovered_linux(names, program):
    dynamic = subprocess.run(["readelf", "-d", program], check=True, capture_output=True,
                             text=True).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    if not needed:
        raise SystemExit(f"{program} needs no shared library: not the program")
    return {soname for soname in needed if soname not in names}


def main():
    if len(sys.argv) < 4 or sys.argv[2] not in ("windows", "linux"):
        print(__doc__, file=sys.stderr)
        return 2
    names = covered_names(sys.argv[1])
    if sys.argv[2] == "windows":
        missing = uncovered_windows(names, sys.argv[3], sys.argv[4])
    else:
        missing = uncovered_linux(names, sys.argv[3])
    for item in sorted(missing):
        print(f"no entry in THIRD-PARTY-NOTICES.txt covers {item} (run scripts/make_notices)")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
