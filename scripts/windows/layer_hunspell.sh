#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A layer of the Windows prefix, built on top of the base (build_prefix.sh): static Hunspell for
# x86_64 MinGW-w64 from Debian's source package, only the library (no tools, no readline).
# scripts/windows_toolchain runs it into the base's folder and marks it with a hash of its own,
# so changing this file rebuilds Hunspell alone, in about a minute, never Qt.
#   layer_hunspell.sh PREFIX WORK
# Installs include/hunspell/*, lib/libhunspell-1.7.a (use it with -DHUNSPELL_STATIC) and
# share/licenses/hunspell/ (its licence files and VERSION, the Debian package's version).
set -euo pipefail
prefix="$1"
work="$2"
mingw=x86_64-w64-mingw32
version=1.7.1
jobs="${QUORVANE_JOBS:-$(nproc)}"

fetch_source() {
    "$(dirname "${BASH_SOURCE[0]}")/fetch_debian_sources.sh" "$work" hunspell
    [ -d "$work/src/hunspell-$version" ] || {
        echo "Debian's source did not unpack into hunspell-$version:" >&2
        ls "$work/src" >&2
        return 1
    }
}

build_library() {
    local source="$work/src/hunspell-$version" build="$work/build/hunspell"
    rm -rf "$build"
    mkdir -p "$build"
    # The install prefix is the base's neutral name; files are copied into PREFIX with DESTDIR.
    (cd "$build" && CC=$mingw-gcc-posix CXX=$mingw-g++-posix AR=$mingw-gcc-ar-posix \
        RANLIB=$mingw-gcc-ranlib-posix CXXFLAGS="-O2 -ffile-prefix-map=$work=." \
        CPPFLAGS=-DHUNSPELL_STATIC "$source/configure" --host=$mingw --prefix=/quorvane-windows \
        --enable-static --disable-shared --disable-nls --without-ui --without-readline)
    make -C "$build/src/hunspell" -j"$jobs"
    make -C "$build/src/hunspell" install DESTDIR="$build/stage"
    local stage="$build/stage/quorvane-windows"
    mkdir -p "$prefix/include/hunspell" "$prefix/lib"
    cp "$stage"/include/hunspell/* "$prefix/include/hunspell/"
    cp "$stage/lib/libhunspell-${version%.*}.a" "$prefix/lib/"
}

install_licenses() {
    local source="$work/src/hunspell-$version" licenses="$prefix/share/licenses/hunspell"
    rm -rf "$licenses"
    mkdir -p "$licenses"
    cp "$source"/COPYING "$source"/COPYING.LESSER "$source"/COPYING.MPL \
        "$source"/license.hunspell "$source"/license.myspell "$source"/debian/copyright \
        "$licenses/"
    dpkg-parsechangelog -l "$source/debian/changelog" -S Version >"$licenses/VERSION"
}

fetch_source
build_library
install_licenses
if grep -rlaF -e "$work" "$prefix/lib/libhunspell-${version%.*}.a" "$prefix/include/hunspell"; then
    echo "Hunspell's files name the build folder, so the prefix could not move" >&2
    exit 1
fi
