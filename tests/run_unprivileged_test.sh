#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# run_unprivileged.sh must run a test whose build lies in a folder the other user cannot enter,
# as a clone in root's home (mode 700) has it, and hand it the files it names.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the other user is this one, nothing to show"
    exit 0
fi
private="$(mktemp -d)"
trap 'rm -rf "$private"' EXIT
chmod 700 "$private"
cat >"$private/probe" <<'PROBE'
#!/bin/sh
[ "$(id -u)" -ne 0 ] || { echo "still root"; exit 1; }
[ "$1" = "--an-argument" ] || { echo "argument lost: $1"; exit 1; }
"$HELPER" | grep -qx "helper ran" || { echo "helper not reachable: $HELPER"; exit 1; }
echo "probe ran"
PROBE
printf '#!/bin/sh\necho "helper ran"\n' >"$private/helper"
chmod 755 "$private/probe" "$private/helper"
output="$("$here/run_unprivileged.sh" --copy HELPER="$private/helper" "$private/probe" \
    --an-argument)"
[ "$output" = "probe ran" ] || { echo "unexpected output: $output"; exit 1; }
echo "ok"
