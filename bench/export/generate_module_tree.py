#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes a module tree shaped like the game's Modules folder, and a translation table for it.

usage: generate_module_tree.py TARGET_DIR TABLE.csv [--megabytes N] [--files N]

Several modules, each with ModuleData/Languages/<language>/ localization files (the DE ones
are the rewrite's work), module descriptors, and binary assets that make up the bulk of the
size, from small textures to large scene files.
"""
import argparse
import csv
import os
import random

MODULES = ["Native", "SandBoxCore", "Sandbox", "StoryMode", "CustomBattle", "NavalDLC"]
LANGUAGES = ["BR", "CNs", "CNt", "DE", "FR", "IT", "JP", "KO", "PL", "RU", "SP", "TR"]
XML_FILES_PER_LANGUAGE = 12
STRINGS_PER_FILE = 150
WORDS = ["lod", "plachta", "přístav", "kapitán", "vítr", "bouře", "kotva", "posádka", "moře",
         "zbraň", "obchod", "město", "loďstvo", "útok", "obrana", "Ärger", "Straße", "&", "<b>"]


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def localization_file(rng, module, language, index):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<base xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
             'xmlns:xsd="http://www.w3.org/2001/XMLSchema" type="string">',
             '  <tags>', f'    <tag language="{language}" />', '  </tags>',
             '  <!-- generated for the export benchmark -->', '  <strings>']
    ids = []
    for k in range(STRINGS_PER_FILE):
        sid = f"{module[:3]}{index:02d}{k:04d}"
        ids.append(sid)
        text = sentence(rng, rng.randint(2, 14)).replace("&", "&amp;").replace("<", "&lt;")
        lines.append(f'    <string id="{sid}" text="{text}" />')
    lines += ['  </strings>', '</base>', '']
    return "\n".join(lines), ids


def asset_sizes(rng, count, total):
    # Log-uniform sizes from 4 KiB to 64 MiB, scaled to the wanted total.
    raw = [2 ** rng.uniform(12, 26) for _ in range(count)]
    scale = total / sum(raw)
    return [max(1, int(size * scale)) for size in raw]


def write_asset(path, size, block):
    with open(path, "wb") as out:
        offset = hash(path) % len(block)
        while size > 0:
            chunk = block[offset:offset + size]
            out.write(chunk)
            size -= len(chunk)
            offset = 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("target")
    parser.add_argument("table")
    parser.add_argument("--megabytes", type=int, default=2048)
    parser.add_argument("--files", type=int, default=10000)
    args = parser.parse_args()
    rng = random.Random(1)
    block = os.urandom(4 << 20)

    rows = []
    text_files = 0
    for module in MODULES:
        base = os.path.join(args.target, module)
        os.makedirs(base)
        with open(os.path.join(base, "SubModule.xml"), "w", encoding="utf-8") as out:
            out.write(f'<Module><Name value="{module}"/></Module>\n')
        text_files += 1
        for language in LANGUAGES:
            folder = os.path.join(base, "ModuleData", "Languages", language)
            os.makedirs(folder)
            for index in range(XML_FILES_PER_LANGUAGE):
                name = f"{module.lower()}_strings_{index:02d}.xml"
                content, ids = localization_file(rng, module, language, index)
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(content)
                text_files += 1
                if language == "DE":
                    for sid in ids:
                        key = f"{module}/ModuleData/Languages/DE/{name}::{sid}"
                        target = sentence(rng, 5) if rng.random() < 0.8 else ""
                        rows.append((key, "source", target))
            with open(os.path.join(folder, "language_data.xml"), "w", encoding="utf-8") as out:
                out.write(f'<LanguageData id="{language}"/>\n')
            text_files += 1

    asset_count = max(1, args.files - text_files)
    sizes = asset_sizes(rng, asset_count, args.megabytes << 20)
    for index, size in enumerate(sizes):
        module = MODULES[index % len(MODULES)]
        folder = os.path.join(args.target, module, "Assets", f"pack{index // 500:02d}")
        os.makedirs(folder, exist_ok=True)
        write_asset(os.path.join(folder, f"asset_{index:05d}.bin"), size, block)

    with open(args.table, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(["Key", "Source", "Target"])
        writer.writerows(rows)
    print(f"files={text_files + asset_count} localization_rows={len(rows)}")


if __name__ == "__main__":
    main()
