#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""scripts/package_windows in a tree of its own, with a stand-in for the Windows build: where the
package's time comes from (SOURCE_DATE_EPOCH, the commit, or a clear stop), and the source
archive beside the zip that the guide names, the same bytes on every run."""
import os
import pathlib
import shutil
import subprocess
import tarfile
import tempfile
import time
import unittest
import zipfile

REPO = pathlib.Path(__file__).resolve().parents[2]
VERSION = "9.8.7"
EPOCH = 1765000000  # 2025-12-06 05:46:40 UTC
COMMIT_EPOCH = 1700000000  # 2023-11-14 22:13:20 UTC

# Writes what scripts/build_windows leaves in build/windows, and a mark that it ran.
FAKE_BUILD = f"""#!/bin/sh
set -e
build="$(cd "$(dirname "$0")/.." && pwd)/build/windows"
mkdir -p "$build"
printf 'MZ program' >"$build/quorvane.exe"
printf 'MZ headless' >"$build/quorvane-headless.exe"
printf '{VERSION}\\n' >"$build/quorvane-version.txt"
touch "$build/built"
"""


def zip_time(epoch):
    stamp = time.gmtime(epoch)
    return stamp[:5] + (stamp[5] // 2 * 2,)


class PackageWindows(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.outer = pathlib.Path(self.temp.name)
        self.tree = self.outer / "quorvane src"
        for name in ("scripts/package_windows", "scripts/package_zip", "LICENSE",
                     "THIRD-PARTY-NOTICES.txt", "resources/package/ČTIMĚ.txt"):
            (self.tree / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(REPO / name, self.tree / name)
        self.write("scripts/build_windows", FAKE_BUILD, 0o755)
        self.write("app/main.cpp", "int main() {}\n", 0o644)
        self.write("tests/release/__pycache__/x.pyc", "cache", 0o644)
        self.packages = self.tree / "build/windows/packages"
        self.zip = self.packages / f"quorvane-{VERSION}-windows-x64.zip"
        self.source = self.packages / f"quorvane-{VERSION}-source.tar.gz"

    def tearDown(self):
        self.temp.cleanup()

    def write(self, name, text, mode):
        path = self.tree / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        path.chmod(mode)

    def git(self, *arguments, cwd=None):
        environment = dict(os.environ, GIT_COMMITTER_DATE=f"@{COMMIT_EPOCH} +0000",
                           GIT_AUTHOR_DATE=f"@{COMMIT_EPOCH} +0000")
        subprocess.run(["git", "-c", "user.name=Test", "-c", "user.email=test@invalid",
                        "-c", "init.defaultBranch=main", *arguments],
                       cwd=cwd or self.tree, env=environment, check=True, capture_output=True)

    def package(self, epoch=None):
        environment = {k: v for k, v in os.environ.items()
                       if k != "SOURCE_DATE_EPOCH" and not k.startswith("GIT_")}
        if epoch is not None:
            environment["SOURCE_DATE_EPOCH"] = epoch
        return subprocess.run([str(self.tree / "scripts/package_windows")], env=environment,
                              capture_output=True, text=True)

    def package_twice(self, epoch=None):
        """Packs, changes every file's time, packs again: both runs must give the same bytes."""
        first = self.package(epoch)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(first.stdout, f"{self.zip}\n")
        zip_bytes, source_bytes = self.zip.read_bytes(), self.source.read_bytes()
        for path in self.tree.rglob("*"):
            os.utime(path, (1_000_000_000, 1_000_000_000), follow_symlinks=False)
        second = self.package(epoch)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertEqual(self.zip.read_bytes(), zip_bytes)
        self.assertEqual(self.source.read_bytes(), source_bytes)
        self.assertEqual(sorted(p.name for p in self.packages.iterdir()),
                         sorted([self.zip.name, self.source.name]), "no partial files")

    def source_members(self):
        with tarfile.open(self.source) as archive:
            return {m.name: m for m in archive.getmembers() if m.isfile()}

    def check_zip(self, epoch):
        with zipfile.ZipFile(self.zip) as archive:
            self.assertEqual({i.date_time for i in archive.infolist()}, {zip_time(epoch)})
            guide = archive.read("ČTIMĚ.txt").decode("utf-8-sig")
        self.assertIn(self.source.name, guide, "the guide names the source archive")
        self.assertIn(self.zip.name, guide)
        self.assertNotIn("@VERSION@", guide)

    def test_without_a_commit_or_a_time_it_stops_before_building(self):
        cases = {"a tree of its own": False, "a tree inside another checkout": True}
        for name, inside in cases.items():
            with self.subTest(name):
                if inside:
                    self.git("init", "-q", cwd=self.outer)
                    self.git("add", "-A", cwd=self.outer)
                    self.git("commit", "-q", "-m", "outer", cwd=self.outer)
                run = self.package()
                self.assertNotEqual(run.returncode, 0)
                self.assertNotIn("Traceback", run.stderr)
                self.assertIn("not a git checkout", run.stderr)
                self.assertIn("SOURCE_DATE_EPOCH", run.stderr)
                self.assertFalse((self.tree / "build/windows/built").exists())
                self.assertFalse(self.packages.exists())

    def test_a_time_that_is_not_seconds_is_refused(self):
        for value in ("yesterday", "-5", "12.5"):
            with self.subTest(value):
                run = self.package(value)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(f"SOURCE_DATE_EPOCH must be whole seconds since 1970, not '{value}'",
                              run.stderr)
                self.assertFalse(self.packages.exists())

    def test_outside_a_checkout_the_time_is_source_date_epoch_and_the_source_is_the_tree(self):
        self.package_twice(str(EPOCH))
        self.check_zip(EPOCH)
        members = self.source_members()
        prefix = f"quorvane-{VERSION}/"
        self.assertIn(prefix + "app/main.cpp", members)
        self.assertIn(prefix + "resources/package/ČTIMĚ.txt", members)
        self.assertFalse([n for n in members if "/build/" in n or "__pycache__" in n],
                         "neither the build nor Python's caches")
        self.assertTrue(all(n.startswith(prefix) for n in members))
        self.assertEqual(members[prefix + "scripts/package_windows"].mode, 0o755)
        self.assertEqual(members[prefix + "app/main.cpp"].mode, 0o644)
        self.assertEqual({m.mtime for m in members.values()}, {EPOCH})

    def test_in_a_checkout_the_time_is_the_commits_and_the_source_is_the_commit(self):
        self.git("init", "-q")
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "release")
        self.write("notes.txt", "not committed", 0o644)
        self.package_twice()
        self.check_zip(COMMIT_EPOCH)
        committed = subprocess.run(["git", "ls-files", "-z"], cwd=self.tree, check=True,
                                   capture_output=True, text=True).stdout.split("\0")[:-1]
        self.assertEqual(sorted(self.source_members()),
                         sorted(f"quorvane-{VERSION}/{name}" for name in committed))

        self.assertEqual(self.package(str(EPOCH)).returncode, 0)
        self.check_zip(EPOCH)  # SOURCE_DATE_EPOCH comes first


if __name__ == "__main__":
    unittest.main()
