#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks that a Windows executable's version information carries VERSION, the project's one
version: the FileVersion and ProductVersion strings and the fixed file version numbers.

  check_exe_version.py EXE VERSION
"""
import re
import struct
import sys


def strings(data, name):
    """The values of a version-information string NAME (UTF-16LE, padded to 32 bits)."""
    key = (name + "\0").encode("utf-16-le")
    values = []
    for match in re.finditer(re.escape(key), data):
        rest = data[match.end():]
        rest = rest[(-match.end()) % 4:]  # the value starts on a 32-bit boundary
        end = rest.find(b"\0\0")
        end += end % 2
        values.append(rest[:end].decode("utf-16-le", errors="replace"))
    return values


def fixed_version(data):
    """FILEVERSION of VS_FIXEDFILEINFO, found by its signature."""
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", data, at + 8)
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    data = open(sys.argv[1], "rb").read()
    version = sys.argv[2]
    problems = []
    for name in ("FileVersion", "ProductVersion"):
        if version not in strings(data, name):
            problems.append(f"{name} is {strings(data, name)}, not {version}")
    numbers = tuple(int(part) for part in (version.split(".") + ["0"] * 4)[:4])
    if fixed_version(data) != numbers:
        problems.append(f"the fixed file version is {fixed_version(data)}, not {numbers}")
    for problem in problems:
        print(f"{sys.argv[1]}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
