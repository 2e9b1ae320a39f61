#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""scripts/package_zip gives the same bytes for the same contents, whatever the files' own
times, permissions and the order of the arguments, and turns texts into Notepad's form."""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest
import zipfile

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "package_zip"
EPOCH = 1765000000  # 2025-12-06 05:46:40 UTC


def package(out, *entries):
    return subprocess.run([sys.executable, str(SCRIPT), str(out), str(EPOCH), *entries],
                          capture_output=True, text=True)


class PackageZip(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.dir = pathlib.Path(self.temp.name)
        (self.dir / "a.exe").write_bytes(b"MZ\x00\x01" * 1000)
        (self.dir / "guide.txt").write_bytes("Řádek jedna\nŘádek dva\r\nkonec".encode())
        (self.dir / "bom.txt").write_bytes(b"\xef\xbb\xbfuvnit\xc5\x99\n")

    def tearDown(self):
        self.temp.cleanup()

    def entries(self, order):
        items = {"quorvane.exe": f"quorvane.exe={self.dir / 'a.exe'}",
                 "ČTIMĚ.txt": f"ČTIMĚ.txt={self.dir / 'guide.txt'}",
                 "B.txt": f"B.txt={self.dir / 'bom.txt'}"}
        binaries = [items[n] for n in order if n.endswith(".exe")]
        return binaries + ["--text"] + [items[n] for n in order if n.endswith(".txt")]

    def test_same_contents_give_the_same_bytes(self):
        first, second = self.dir / "first.zip", self.dir / "second.zip"
        self.assertEqual(package(first, *self.entries(["quorvane.exe", "ČTIMĚ.txt", "B.txt"]))
                         .returncode, 0)
        for name in ("a.exe", "guide.txt", "bom.txt"):
            os.utime(self.dir / name, (1, 1_000_000_000))
            os.chmod(self.dir / name, 0o600)
        self.assertEqual(package(second, *self.entries(["B.txt", "ČTIMĚ.txt", "quorvane.exe"]))
                         .returncode, 0)
        self.assertEqual(first.read_bytes(), second.read_bytes())
        with zipfile.ZipFile(first) as archive:
            infos = archive.infolist()
            self.assertEqual([i.filename for i in infos], ["B.txt", "quorvane.exe", "ČTIMĚ.txt"])
            self.assertEqual({i.date_time for i in infos}, {(2025, 12, 6, 5, 46, 40)})
            self.assertEqual(archive.read("quorvane.exe"), (self.dir / "a.exe").read_bytes())

    def test_texts_get_one_byte_order_mark_and_cr_lf(self):
        out = self.dir / "texts.zip"
        self.assertEqual(package(out, *self.entries(["ČTIMĚ.txt", "B.txt"])).returncode, 0)
        with zipfile.ZipFile(out) as archive:
            self.assertEqual(archive.read("ČTIMĚ.txt"),
                             "\ufeffŘádek jedna\r\nŘádek dva\r\nkonec".encode())
            self.assertEqual(archive.read("B.txt"), "\ufeffuvnitř\r\n".encode())

    def test_a_failure_leaves_no_zip(self):
        out = self.dir / "out.zip"
        for entries in ([f"x.exe={self.dir / 'missing.exe'}"],
                        [f"x.exe={self.dir / 'a.exe'}", f"x.exe={self.dir / 'a.exe'}"]):
            run = package(out, *entries)
            self.assertNotEqual(run.returncode, 0)
            self.assertEqual(sorted(p.name for p in self.dir.glob("out.zip*")), [])


if __name__ == "__main__":
    unittest.main()
