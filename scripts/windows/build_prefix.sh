#!/usr/bin/env bash
# The recipe of the Windows prefix: static expat, GoogleTest, ICU and Qt's qtbase for x86_64
# MinGW-w64, from Debian's own source packages. scripts/windows_toolchain runs it and keys its
# cache by a hash of this folder, so any change here builds a new prefix.
#   build_prefix.sh PREFIX WORK
# PREFIX receives the libraries; WORK holds sources, build folders, logs and the stamps that let
# an interrupted run go on where it stopped.
set -euo pipefail
prefix="$1"
work="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="${QUORVANE_JOBS:-$(nproc)}"

qt_version=6.4.2
icu_version=72.1
expat_version=2.5.0
mingw=x86_64-w64-mingw32

# Compiled-in paths (ICU's plugin folder, Qt's install prefix) get this fixed name instead of
# the build machine's, and sources are named relative to the work folder, so the prefix can be
# packed and used anywhere.
neutral_prefix=/quorvane-windows
flags="-O2 -ffile-prefix-map=$work=."

mkdir -p "$prefix" "$work/stamps" "$work/logs"
export QUORVANE_WINDOWS_PREFIX="$prefix"

say() { printf '[windows-toolchain] %s\n' "$*" >&2; }

# Runs one step once: its output goes to a log, whose end is shown when it fails.
step() {
    local name="$1"
    shift
    if [ -f "$work/stamps/$name" ]; then
        say "$name: done before"
        return
    fi
    say "$name: started $(date +%H:%M:%S) (log: $work/logs/$name.log)"
    local started=$SECONDS status
    # A subshell outside any condition, so that set -e still stops the step at its first error.
    set +e
    (
        set -e
        "$@"
    ) >"$work/logs/$name.log" 2>&1
    status=$?
    set -e
    if [ $status -ne 0 ]; then
        tail -n 40 "$work/logs/$name.log" >&2
        say "$name: FAILED; the whole log is $work/logs/$name.log"
        exit 1
    fi
    touch "$work/stamps/$name"
    say "$name: finished in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
}

# apt-get with a private list of deb-src entries and private state, so the machine's own apt
# configuration is never touched. The entries name the Debian archive that apt already uses.
apt_private() {
    apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources" \
        -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" "$@"
}

debian_mirror() {
    local uri
    uri=$(grep -rhoE 'https?://[^ ]*/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d \
        2>/dev/null | head -n 1 | tr -d ' ')
    echo "${uri:-http://deb.debian.org/debian}"
}

fetch_sources() {
    rm -rf "$work/apt" "$work/src"
    mkdir -p "$work/apt/sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
        "$work/src"
    cat >"$work/apt/sources/deb-src.sources" <<EOF
Types: deb-src
URIs: $(debian_mirror)
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt_private update
    (cd "$work/src" && apt_private source qt6-base icu expat)
    rm -rf "$work/apt"
    local dir
    for dir in "qt6-base-$qt_version+dfsg" "icu-$icu_version" "expat-$expat_version"; do
        [ -d "$work/src/$dir" ] || {
            echo "Debian's source did not unpack into $dir:" >&2
            ls "$work/src" >&2
            return 1
        }
    done
}

cmake_component() {
    local source="$1" build="$2"
    shift 2
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$neutral_prefix" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@"
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build" --prefix "$prefix"
}

build_expat() {
    local source="$work/src/expat-$expat_version/expat"
    # Debian's security fixes test "#if XML_DTD == 1", which needs a value behind the define.
    sed -i -e 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' \
        -e 's/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' "$source/expat_config.h.cmake"
    cmake_component "$source" "$work/build/expat" -DEXPAT_SHARED_LIBS=OFF \
        -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
}

build_googletest() {
    cmake_component /usr/src/googletest "$work/build/googletest" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

# ICU's data cut to what the program asks of it: the converter alias table and the single-byte
# code pages that the XML reader accepts. Case mapping and character properties are in the code.
cut_icu_data() {
    local data="$1"
    local items="$work/build/icu-data"
    rm -rf "$items"
    mkdir -p "$items"
    icupkg -d "$items" -x '*' "$data"
    python3 - "$items" >"$items.lst" <<'EOF'
import pathlib, struct, sys
items = pathlib.Path(sys.argv[1])
print("cnvalias.icu")
for cnv in sorted(items.glob("*.cnv")):
    data = cnv.read_bytes()
    header = struct.unpack_from("<H", data, 0)[0]
    # UConverterStaticData: size, name[60], codepage, platform, type, min and max bytes per char
    if data[header + 71] == 1:
        print(cnv.name)
EOF
    [ "$(wc -l <"$items.lst")" -gt 20 ] || {
        echo "Too few single-byte converters found in $data" >&2
        return 1
    }
    local name
    name=$(basename "$data" .dat)
    icupkg -t l -s "$items" -a "$items.lst" new "$work/build/$name.dat"
    mv "$work/build/$name.dat" "$data"
}

build_icu() {
    local source="$work/src/icu-$icu_version/source"
    local native="$work/build/icu-native" cross="$work/build/icu-cross" stage="$work/build/icu-stage"
    rm -rf "$native" "$cross" "$stage"
    cut_icu_data "$source/data/in/icudt${icu_version%%.*}l.dat"

    # The cross build wants a native build folder for its tools: the host's icu-devtools are
    # the same ICU version, so they stand in for compiled ones.
    mkdir -p "$native/bin"
    (cd "$native" && "$source/configure" --disable-tests --disable-samples --disable-extras \
        --disable-layoutex && make config/icucross.mk config/icucross.inc)
    local tool
    for tool in derb genbrk gencfu gencnval gendict genrb icuinfo makeconv pkgdata uconv \
        genccode gencmn gennorm2 gensprep icupkg; do
        ln -sf "$(command -v "$tool")" "$native/bin/$tool"
    done

    mkdir -p "$cross"
    (cd "$cross" && CC=$mingw-gcc-posix CXX=$mingw-g++-posix AR=$mingw-gcc-ar-posix \
        RANLIB=$mingw-gcc-ranlib-posix CFLAGS="$flags" CXXFLAGS="$flags" \
        CPPFLAGS=-DU_STATIC_IMPLEMENTATION "$source/configure" --host=$mingw \
        --with-cross-build="$native" --prefix="$neutral_prefix" --enable-static \
        --disable-shared --with-data-packaging=static --disable-tests --disable-samples \
        --disable-extras --disable-layoutex --disable-tools && make -j"$jobs")
    # The data library's install step wants the bin folder to exist already.
    mkdir -p "$stage$neutral_prefix/bin"
    (cd "$cross" && make install DESTDIR="$stage")
    cp "$cross/lib/sicudt.a" "$stage$neutral_prefix/lib/libsicudt.a"
    cp -a "$stage$neutral_prefix/." "$prefix/"
}

build_qt() {
    local source="$work/src/qt6-base-$qt_version+dfsg"
    # Debian drops the Wintab sources, and MinGW has no Direct2D headers: without both, Qt needs
    # this to link the windows platform plugin.
    patch -d "$source" -p1 --forward <"$here/qt-$qt_version-mingw-without-direct2d.patch" || true
    grep -q 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' \
        "$source/src/plugins/platforms/windows/qwindowsintegration.cpp"
    cmake_component "$source" "$work/build/qtbase" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_pkg_config=OFF -DFEATURE_network=OFF \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
        -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF -DFEATURE_testlib=ON -DFEATURE_direct2d=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
        -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON
}

# Files only qmake, pkg-config or icu-config read; they would carry paths of the build (the
# qt_ext_*.pri files name Qt's bundled sources, for instance).
tidy_prefix() {
    find "$prefix" \( -name '*.prl' -o -name '*.la' -o -path '*/mkspecs/modules/*.pri' \) -delete
    rm -rf "$prefix/lib/pkgconfig" "$prefix/lib/icu" "$prefix/bin/icu-config" \
        "$prefix/share/man"
    local leaks
    leaks=$(grep -rlaF -e "$work" -e "$prefix" "$prefix" || true)
    if [ -n "$leaks" ]; then
        echo "These files name a folder of this machine, so the prefix could not move:" >&2
        echo "$leaks" >&2
        return 1
    fi
}

step fetch-sources fetch_sources
step expat build_expat
step googletest build_googletest
step icu build_icu
step qtbase build_qt
step tidy tidy_prefix
