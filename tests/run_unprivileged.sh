#!/usr/bin/env bash
# Runs a test executable as an unprivileged user, so permission-bit tests mean something when
# the suite itself runs as root (root ignores permission bits).
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- "$@"
fi
exec "$@"
