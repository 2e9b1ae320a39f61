#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a Windows test executable under Wine as an unprivileged user, so that the read-only
# attribute binds as it binds a Windows user (root's Wine writes through it). The Wine side of
# tests/run_unprivileged.sh, with the same arguments:
#   run_unprivileged_wine.sh [--copy NAME=FILE]... EXECUTABLE [ARGS...]
# That user's Wine prefix is made once, in QUORVANE_WINE_USER_HOME (default: a folder in the
# temporary folder), and kept.
set -euo pipefail
copies=()
while [ "${1:-}" = "--copy" ]; do
    copies+=("$2")
    shift 2
done
executable="$1"
shift
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

if [ "$(id -u)" -ne 0 ]; then
    for copy in "${copies[@]}"; do
        export "${copy%%=*}=${copy#*=}"
    done
    exec "$(dirname "${BASH_SOURCE[0]}")/run_wine.sh" "$executable" "$@"
fi

home="${QUORVANE_WINE_USER_HOME:-${TMPDIR:-/tmp}/quorvane-wine-nobody}"
# No randomized layout (see run_wine.sh); setarch goes first, as the script is not nobody's to read.
as_user=(setarch "$(uname -m)" -R setpriv --reuid=nobody --regid=nogroup --clear-groups
         env HOME="$home" WINEPREFIX="$home/prefix" XDG_RUNTIME_DIR= USER=nobody LOGNAME=nobody)
mkdir -p "$home"
chown nobody:nogroup "$home"
# One prefix for all runs, and ctest may start two at once. Wine's server and its first start
# are kept away from ctest's pipes and the lock, which its services would otherwise hold open.
flock -o "$home.lock" "${as_user[@]}" sh -c '
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wine wineboot --init && wineserver -w
    fi
    wineserver -p 900 || true # already running
    wine wineboot' </dev/null >/dev/null 2>&1

reachable="$(mktemp -d)"
trap 'rm -rf "$reachable"' EXIT
chmod 755 "$reachable"
cp "$executable" "$reachable/"
keep=()
for copy in "${copies[@]}"; do
    file="${copy#*=}"
    cp "$file" "$reachable/"
    keep+=("${copy%%=*}=$reachable/$(basename "$file")")
done
cd "$reachable"
"${as_user[@]}" "${keep[@]}" wine "$reachable/$(basename "$executable")" "$@"
