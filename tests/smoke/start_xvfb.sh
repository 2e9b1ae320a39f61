# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the smoke tests: start_xvfb WORK starts Xvfb on a display it picks itself, sets
# xvfb_pid and exports DISPLAY once the server accepts clients. Needs the caller's fail().
start_xvfb() {
    local work="$1"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 300); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb gave no display"
    export DISPLAY=":$(head -n1 "$work/display")"
}
