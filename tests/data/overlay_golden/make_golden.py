#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the golden overlay file from the file format's rules alone, apart from the program's
code: the record text (a line per row: the key with each TAB made a space, a TAB, the translation
with each CR and LF made a space, an LF), as UTF-8, XOR-ed byte by byte with the 17-byte key
(byte i with key byte i mod 17), then Base64 (RFC 4648) with no line breaks.

The rows are those of GOLDEN_ROWS in tests/data/overlay_golden_tests.cpp; the two lists change
together. Run it from anywhere: python3 tests/data/overlay_golden/make_golden.py
"""
import base64
import pathlib

KEY = b"Quorvane_WarSails"  # the default QUORVANE_OVERLAY_KEY

# (Key, Target); the overlay file carries no Source.
ROWS = [
    ("NavalDLC/ModuleData/Languages/DE/std_naval_ships_xml-de.xml::ship_cog_name",
     "Koga – příďová loď"),
    ("NavalDLC/ModuleData/Languages/DE/std_module_strings_xml-de.xml::str_empty", ""),
    ("NavalDLC/de/tab\tin key.xml::1", "Klíč s tabulátorem"),
    ("NavalDLC/de/řádky.xml::dva", "Řádek jedna\r\nŘádek dvě\rtři\nčtyři"),
    ("NavalDLC/de/žluťoučký.xml::kůň", "Příliš žluťoučký kůň úpěl ďábelské ódy"),
]


def record_text(rows):
    return "".join(
        key.replace("\t", " ") + "\t" + target.replace("\r", " ").replace("\n", " ") + "\n"
        for key, target in rows)


def masked(data, key):
    return bytes(byte ^ key[i % len(key)] for i, byte in enumerate(data))


def main():
    content = base64.b64encode(masked(record_text(ROWS).encode("utf-8"), KEY))
    out = pathlib.Path(__file__).resolve().parent / "user_translations_dlc.dat"
    out.write_bytes(content)
    print(f"{out}: {len(content)} bytes")


if __name__ == "__main__":
    main()
