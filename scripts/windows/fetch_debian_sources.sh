#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fetches and unpacks Debian bookworm source packages into WORK/src, with apt-get and a private
# deb-src entry and state in WORK/apt (removed afterwards), so the machine's own apt
# configuration is never touched; the entry names the Debian archive that apt already uses.
# The layers of the Windows prefix and scripts/make_notices fetch their sources through it.
#   fetch_debian_sources.sh WORK PACKAGE...
set -euo pipefail
work="$1"
shift

apt_private() {
    apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources" \
        -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" "$@"
}

uri=$(grep -rhoE 'https?://[^ ]*/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d \
    2>/dev/null | head -n 1 | tr -d ' ' || true)
rm -rf "$work/apt" "$work/src"
mkdir -p "$work/apt/sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
    "$work/src"
cat >"$work/apt/sources/deb-src.sources" <<SOURCES
Types: deb-src
URIs: ${uri:-http://deb.debian.org/debian}
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_private update
(cd "$work/src" && apt_private source "$@")
rm -rf "$work/apt"
