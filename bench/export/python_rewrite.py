#!/usr/bin/env python3
"""The localization rewrite done with xml.etree.ElementTree, as the yardstick for ours.

usage: python_rewrite.py ROOT TABLE.csv   (prints files=N strings=M seconds=S)
"""
import csv
import os
import sys
import time
import xml.etree.ElementTree as ET

SKIP_FILES = {"language_data.xml", "de_functions.xml"}


def main():
    root_dir, table = os.path.realpath(sys.argv[1]), sys.argv[2]
    start = time.perf_counter()
    translations = {}
    with open(table, encoding="utf-8-sig", newline="") as source:
        for row in csv.DictReader(source):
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
    seconds = time.perf_counter() - start
    print(f"files={files} strings={strings} seconds={seconds:.3f}")


if __name__ == "__main__":
    main()
