#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test executable as an unprivileged user, so permission-bit tests mean something when
# the suite itself runs as root (root ignores permission bits).
#   run_unprivileged.sh [--copy NAME=FILE]... EXECUTABLE [ARGS...]
# The build may lie in a folder that user cannot enter (root's home is mode 700), so it runs
# copies from a temporary folder it can reach. Each --copy puts FILE there too and tells the
# test where through the environment variable NAME.
set -euo pipefail
copies=()
while [ "${1:-}" = "--copy" ]; do
    copies+=("$2")
    shift 2
done
executable="$1"
shift

if [ "$(id -u)" -ne 0 ]; then
    for copy in "${copies[@]}"; do
        export "${copy%%=*}=${copy#*=}"
    done
    exec "$executable" "$@"
fi

reachable="$(mktemp -d)"
trap 'rm -rf "$reachable"' EXIT
chmod 755 "$reachable"
cp "$executable" "$reachable/"
# The environment is reset for the other user; the sanitizer settings still apply, with their
# suppression files copied along.
keep=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS QT_QPA_PLATFORM; do
    value="${!name:-}"
    [ -n "$value" ] || continue
    if [[ "$value" =~ suppressions=([^:]*) ]]; then
        suppressions="${BASH_REMATCH[1]}"
        cp "$suppressions" "$reachable/$name.supp"
        value="${value/suppressions=$suppressions/suppressions=$reachable/$name.supp}"
    fi
    keep+=("$name=$value")
done
for copy in "${copies[@]}"; do
    file="${copy#*=}"
    cp "$file" "$reachable/"
    keep+=("${copy%%=*}=$reachable/$(basename "$file")")
done
cd "$reachable"
setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- \
    env "${keep[@]}" "$reachable/$(basename "$executable")" "$@"
