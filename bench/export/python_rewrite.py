#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The localization rewrite done with xml.etree.ElementTree, as the yardstick for ours.

usage: python_rewrite.py ROOT TABLE.csv
prints files=N strings=M seconds=S cpu_seconds=C, timed from the rows in memory to the end.
"""
import csv
import os
import sys
import time
import xml.etree.ElementTree as ET

SKIP_FILES = {"language_data.xml", "de_functions.xml"}


def main():
    root_dir, table = os.path.realpath(sys.argv[1]), sys.argv[2]
    with open(table, encoding="utf-8-sig", newline="") as source:
        rows = list(csv.DictReader(source))
    # The window holds its rows already; the rewrite alone is timed from here, as in ours.
    start, cpu_start = time.perf_counter(), time.process_time()
    translations = {}
    for row in rows:
        key, target = (row.get("Key") or "").strip(), (row.get("Target") or "").strip()
        if key and target:
            translations[key] = target
    files = strings = 0
    for folder, _dirs, names in os.walk(root_dir):
        if os.path.basename(folder).lower() != "de":
            continue
        for name in names:
            if not name.lower().endswith(".xml") or name in SKIP_FILES:
                continue
            path = os.path.join(folder, name)
            try:
                tree = ET.parse(path)
            except (ET.ParseError, OSError):
                continue
            container = tree.getroot().find("strings")
            if container is None:
                continue
            relative = os.path.relpath(path, root_dir).replace(os.sep, "/")
            count = 0
            for element in container.findall("string"):
                sid = element.get("id")
                if sid is None:
                    continue
                text = translations.get(f"{relative}::{sid}")
                if text is not None:
                    element.set("text", text)
                    count += 1
            if count:
                tree.write(path, encoding="utf-8", xml_declaration=True, short_empty_elements=False)
                files += 1
                strings += count
    seconds, cpu_seconds = time.perf_counter() - start, time.process_time() - cpu_start
    print(f"files={files} strings={strings} seconds={seconds:.4f} cpu_seconds={cpu_seconds:.4f}")


if __name__ == "__main__":
    main()
