#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Lists the project's own source files (C++, CMake, shell, Python) that lack the licence line.

usage: check_spdx.py SOURCE_DIR
The files are those git knows (tracked, or new and not ignored), so build folders stay out.
The line is the first one, or the second after a shebang. Exit 1 when a file lacks it.
"""
import pathlib
import subprocess
import sys

LINE = "SPDX-License-Identifier: GPL-2.0-or-later"
SUFFIXES = {".cpp", ".h", ".hpp", ".cmake", ".sh", ".py", ".cpp.in"}
# The base recipe of the Windows prefix: its bytes are the hash that packed prefixes carry, so
# a line added here would make every packed prefix stale. LICENSE covers them.
EXEMPT = {"scripts/windows/build_prefix.sh", "cmake/mingw-w64-x86_64.cmake"}


def listed_files(root):
    out = subprocess.run(
        ["git", "-C", str(root), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        check=True, capture_output=True).stdout
    return sorted({name for name in out.decode().split("\0") if name})


def is_source(root, name):
    path = root / name
    if not path.is_file() or name in EXEMPT:
        return False
    if path.name == "CMakeLists.txt" or "".join(path.suffixes[-2:]) in SUFFIXES \
            or path.suffix in SUFFIXES:
        return True
    # Scripts without a suffix: those that start with a shebang.
    if path.suffix == "":
        with path.open("rb") as file:
            return file.read(2) == b"#!"
    return False


def has_line(path):
    with path.open(encoding="utf-8", errors="replace") as file:
        lines = [file.readline() for _ in range(2)]
    head = lines[1] if lines[0].startswith("#!") else lines[0]
    return LINE in head


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    missing = [name for name in listed_files(root)
               if is_source(root, name) and not has_line(root / name)]
    for name in missing:
        print(f"{name}: no '{LINE}' line")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
