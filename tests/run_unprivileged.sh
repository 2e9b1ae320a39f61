#!/usr/bin/env bash
# Runs a test executable as an unprivileged user, so permission-bit tests mean something when
# the suite itself runs as root (root ignores permission bits).
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    # The environment is reset for the other user; the sanitizer settings still apply.
    keep=()
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS QT_QPA_PLATFORM; do
        [ -n "${!name:-}" ] && keep+=("$name=${!name}")
    done
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- env "${keep[@]}" "$@"
fi
exec "$@"
