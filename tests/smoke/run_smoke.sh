#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Starts the real program under Xvfb from a program folder laid out like the release folder,
# waits for its window, saves a screenshot, closes it through the close request a window
# manager sends, and checks the overlay file afterwards:
#   an overlay whose row differs from the base table   -> rewritten with a line for every row
#   an overlay whose row equals the base table         -> deleted
# and, for a close request while an export copies thirty thousand files (after "Ano" to its
# question about the table's broken markup), that the program ends after the export's summary
# box, with the overlay saved;
# and that a kill -9 after the timed save keeps an edit and five marks made through the keys;
# and, given a SESSION_MANAGER program, that an edit is saved when the session ends.
# usage: run_smoke.sh QUORVANE SEND_CLOSE_REQUEST OVERLAY_TOOL BASE_TABLE.csv MODULES OUT_DIR
#                     [SESSION_MANAGER]
set -euo pipefail
program="$1" send_close="$2" overlay_tool="$3" table="$4" modules="$5" out="$6"
session_manager="${7:-}"
TITLE="Quorvane – War Sails"
SKIP=77

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/deps test installs xvfb and xdotool)"
        exit $SKIP
    fi
done

work="$(mktemp -d /tmp/quorvane-smoke-XXXXXX)"
xvfb_pid=""
app_pid=""
sm_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$sm_pid" ] && kill "$sm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# shellcheck source=tests/smoke/start_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/start_xvfb.sh"
start_xvfb "$work"
export QT_QPA_PLATFORM=xcb
mkdir -p "$out"

{ read -r key; read -r base_target; } < <("$overlay_tool" pick "$table")

# run_case NAME TRANSLATION: lays out a program folder with an overlay giving KEY that
# translation, runs the program, closes its window; leaves the folder in $work/NAME.
run_case() {
    local name="$1" translation="$2" dir="$work/$1"
    mkdir -p "$dir"
    # Copied, not linked: the program finds its folder through its resolved executable path.
    cp "$program" "$dir/quorvane"
    cp -r "$modules" "$dir/Modules"
    cp "$table" "$dir/naval_dlc_export.csv"
    "$overlay_tool" write "$dir/user_translations_dlc.dat" "$key" "$translation"
    cp "$dir/user_translations_dlc.dat" "$work/$name.before"

    "$dir/quorvane" >"$work/$name.log" 2>&1 &
    app_pid=$!
    local window
    window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorvane' | head -n1)" ||
        fail "$name: no window appeared; program output: $(cat "$work/$name.log")"
    [ "$(xdotool getwindowname "$window")" = "$TITLE" ] ||
        fail "$name: window title is '$(xdotool getwindowname "$window")'"

    if [ "$name" = changed ]; then
        if command -v import >/dev/null; then
            import -window root "$out/shot.png"
            echo "screenshot: $out/shot.png"
        else
            echo "warning: ImageMagick's import is missing; no screenshot saved"
        fi
    fi

    "$send_close" "$window" || fail "$name: could not send the close request"
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$name: the program did not end after the close request"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "$name: the program exited with $status: $(cat "$work/$name.log")"
}

changed="Smoke – změněný překlad"
run_case changed "$changed"
overlay="$work/changed/user_translations_dlc.dat"
[ -f "$overlay" ] || fail "changed: the overlay file was deleted"
[ "$("$overlay_tool" get "$overlay" "$key")" = "$changed" ] || fail "changed: the edit was lost"
! cmp -s "$overlay" "$work/changed.before" || fail "changed: the overlay file was not rewritten"
[ "$("$overlay_tool" count "$overlay")" -gt 1 ] || fail "changed: the file lacks the other rows"
echo "ok: differing overlay rewritten with every row"

run_case equal "$base_target"
[ ! -e "$work/equal/user_translations_dlc.dat" ] || fail "equal: the overlay file was kept"
echo "ok: overlay equal to the base table deleted"

# answer_box TITLE KEY...: waits for the message box of that title, gives it the keys.
answer_box() {
    local title="$1" box
    shift
    box="$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1)" ||
        return 1
    xdotool windowfocus --sync "$box"
    xdotool key "$@"
}

# A close request while the export copies a big tree: the window closes once the export and
# its summary box are done, and the overlay is saved on the way out.
# make_big_modules DIR: Modules with tens of thousands of small files, so the copy runs a while.
make_big_modules() {
    local dir="$1"
    cp -r "$modules" "$dir/Modules"
    for folder in $(seq 100); do
        mkdir -p "$dir/Modules/Many/$folder"
        (cd "$dir/Modules/Many/$folder" && seq 300 | xargs touch)
    done
}

dir="$work/close_during_export"
mkdir -p "$dir"
cp "$program" "$dir/quorvane"
make_big_modules "$dir"
cp "$table" "$dir/naval_dlc_export.csv"
"$overlay_tool" write "$dir/user_translations_dlc.dat" "$key" "$changed"
"$dir/quorvane" >"$work/close_during_export.log" 2>&1 &
app_pid=$!
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorvane' | head -n1)" ||
    fail "close_during_export: no window appeared"
# "Export překladu" is the first toolbar button, at the window's top left corner. The table has
# rows with broken markup, so the export asks first; Tab takes the focus from the default "Ne" to
# "Ano".
xdotool mousemove --window "$window" 40 16 click 1
answer_box "Pozor" Tab Return || fail "close_during_export: no question about the broken rows"
timeout 60 xdotool search --sync --onlyvisible --name '^Export překladu$' >/dev/null ||
    fail "close_during_export: no progress window"
"$send_close" "$window" || fail "close_during_export: could not send the close request"
xdotool search --onlyvisible --name '^Export překladu$' >/dev/null ||
    fail "close_during_export: the export ended before the close request; make the tree bigger"
summary="$(timeout 120 xdotool search --sync --onlyvisible --name '^Import dokon' | head -n1)" ||
    fail "close_during_export: no summary after the export"
kill -0 "$app_pid" 2>/dev/null || fail "close_during_export: the program ended before the summary"
xdotool windowfocus --sync "$summary"
xdotool key Return
for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null &&
    fail "close_during_export: the window stayed open after the export's box"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "close_during_export: the program exited with $status"
overlay="$dir/user_translations_dlc.dat"
[ "$("$overlay_tool" get "$overlay" "$key")" = "$changed" ] || fail "close_during_export: edit lost"
[ "$("$overlay_tool" count "$overlay")" -gt 1 ] || fail "close_during_export: overlay not saved"
[ -f "$dir/Modules_new/Many/100/300" ] || fail "close_during_export: the copy is incomplete"
echo "ok: a close request during the export closes the window after its summary"

# start_in DIR NAME: starts the program in DIR and sets app_pid and window.
start_in() {
    "$1/quorvane" >"$work/$2.log" 2>&1 &
    app_pid=$!
    window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorvane' | head -n1)" ||
        fail "$2: no window appeared; program output: $(cat "$work/$2.log")"
}

# copy_original_into_row: the popup menu's "Zkopírovat originál do překladu" on a row near the
# top of the table, an edit made as a user makes it.
copy_original_into_row() {
    xdotool mousemove --window "$window" 200 80 click 3
    sleep 1
    xdotool key Down Down Return # the popup takes the keys while it is open
    sleep 1
}

# wait_for_end NAME: the program must end within 30 s; its exit status goes to $status.
wait_for_end() {
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$1: the program did not end"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
}

# A save that fails at close: a folder where the overlay file must go (root meets it too). The
# start names the file it cannot read; the close asks, and Enter (the default "Ne") keeps the
# window with the edit; once the folder is gone the next close saves it.
dir="$work/failed-save"
mkdir -p "$dir/user_translations_dlc.dat"
cp "$program" "$dir/quorvane"
cp "$table" "$dir/naval_dlc_export.csv"
start_in "$dir" failed-save
answer_box "Upozornění" Return || fail "failed-save: the start did not tell of the folder"
xdotool windowfocus --sync "$window"
copy_original_into_row
"$send_close" "$window" || fail "failed-save: could not send the close request"
answer_box "Chyba" Return || fail "failed-save: the close did not tell of the failed save"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "failed-save: the window closed although Enter said no"
rmdir "$dir/user_translations_dlc.dat"
"$send_close" "$window" || fail "failed-save: could not send the second close request"
wait_for_end failed-save
[ "$status" -eq 0 ] || fail "failed-save: the program exited with $status"
"$overlay_tool" changed "$table" "$dir/user_translations_dlc.dat" >"$work/failed-save.changed"
grep -qx '[0-9]* original' "$work/failed-save.changed" ||
    fail "failed-save: the edit was lost: $(head -c 500 "$work/failed-save.changed")"
echo "ok: a failed save at close keeps the window and its edit until the save works"

# A crash in the middle of an evening: an edit and five marks made through the real keys, then,
# once the timed save's two seconds are over, kill -9. Both files hold the work, and a new start
# opens over them as after a close.
dir="$work/crash"
mkdir -p "$dir"
cp "$program" "$dir/quorvane"
cp "$table" "$dir/naval_dlc_export.csv"
start_in "$dir" crash
xdotool windowfocus --sync "$window"
copy_original_into_row
xdotool mousemove --window "$window" 200 80 click 1
sleep 0.5
for _ in 1 2 3 4 5; do
    xdotool key ctrl+Return
done
sleep 3.5
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
"$overlay_tool" changed "$table" "$dir/user_translations_dlc.dat" >"$work/crash.changed" ||
    fail "crash: no overlay written before the crash"
grep -qx '[0-9]* original' "$work/crash.changed" ||
    fail "crash: the edit was lost: $(head -c 500 "$work/crash.changed")"
[ "$(wc -l <"$dir/user_review_dlc.txt")" -eq 5 ] ||
    fail "crash: the review file holds not the five marks: $(cat "$dir/user_review_dlc.txt" 2>&1)"
ls "$dir"/*.tmp* >/dev/null 2>&1 && fail "crash: a temp file was left: $(ls "$dir")"
start_in "$dir" after-kill
"$send_close" "$window" || fail "after-kill: could not send the close request"
wait_for_end after-kill
[ "$status" -eq 0 ] || fail "after-kill: the program exited with $status"
[ "$(wc -l <"$dir/user_review_dlc.txt")" -eq 5 ] || fail "after-kill: the marks did not come back"
grep -qx '[0-9]* original' <("$overlay_tool" changed "$table" "$dir/user_translations_dlc.dat") ||
    fail "after-kill: the edit did not come back"
echo "ok: kill -9 two seconds after the last change loses neither the edit nor the marks"

# Two copies in one folder: the second says so and ends, the first goes on; a copy that
# crashed leaves a lock that does not block the next start.
dir="$work/two-copies"
mkdir -p "$dir"
cp "$program" "$dir/quorvane"
cp "$table" "$dir/naval_dlc_export.csv"
start_in "$dir" two-copies
first_pid=$app_pid
"$dir/quorvane" >"$work/second-copy.log" 2>&1 &
app_pid=$!
answer_box "Chyba" Return || fail "two-copies: the second copy did not say the folder is taken"
wait_for_end two-copies
[ "$status" -eq 1 ] || fail "two-copies: the second copy exited with $status"
app_pid=$first_pid
kill -0 "$app_pid" 2>/dev/null || fail "two-copies: the first copy ended"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
[ -e "$dir/user_translations_dlc.dat.lock" ] || fail "two-copies: the crash left no lock to test"
start_in "$dir" after-crash
"$send_close" "$window" || fail "after-crash: could not send the close request"
wait_for_end after-crash
[ "$status" -eq 0 ] || fail "after-crash: the program exited with $status"
echo "ok: a second copy in one folder ends; a crashed copy's lock does not block"

# Session end: an X session manager's request to save for a shutdown reaches the program with no
# close request; the edit (the popup menu's "Zkopírovat originál do překladu" on a row near the
# top) must be in the overlay file once the program has told the manager it is done.
if [ -z "$session_manager" ]; then
    echo "skipped: session end (no session manager built; it needs libSM's headers)"
    exit 0
fi
dir="$work/session-end"
mkdir -p "$dir"
cp "$program" "$dir/quorvane"
cp "$table" "$dir/naval_dlc_export.csv"
"$session_manager" "$work/sm.address" >"$work/sm.out" 2>"$work/sm.err" &
sm_pid=$!
for _ in $(seq 100); do
    [ -s "$work/sm.address" ] && break
    sleep 0.1
done
[ -s "$work/sm.address" ] || fail "session end: the session manager did not start: $(cat "$work/sm.err")"
SESSION_MANAGER="$(cat "$work/sm.address")" "$dir/quorvane" >"$work/session.log" 2>&1 &
app_pid=$!
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorvane' | head -n1)" ||
    fail "session end: no window appeared; program output: $(cat "$work/session.log")"
for _ in $(seq 100); do
    grep -qx registered "$work/sm.out" && break
    sleep 0.1
done
grep -qx registered "$work/sm.out" || fail "session end: the program did not join the session"
xdotool mousemove --window "$window" 200 80 click 3
sleep 1
xdotool key Down Down Return # the popup takes the keys while it is open
sleep 1
kill -USR1 "$sm_pid"
status=0
wait "$sm_pid" || status=$?
sm_pid=""
[ "$status" -eq 0 ] || fail "session end: the program did not finish saving: $(cat "$work/sm.err")"
[ -f "$dir/user_translations_dlc.dat" ] || fail "session end: the edit was not saved"
"$overlay_tool" changed "$table" "$dir/user_translations_dlc.dat" >"$work/session.changed"
grep -qx '[0-9]* original' "$work/session.changed" && [ "$(wc -l <"$work/session.changed")" -eq 1 ] ||
    fail "session end: the saved overlay is not the one edit: $(head -c 500 "$work/session.changed")"
echo "ok: the edit is saved when the session ends"

# Session end with "Upravit překlad" open and text typed into it: the text goes into its row as
# "Uložit" would put it, and is in the overlay file once the program has told the manager it is
# done.
dir="$work/session-end-dialog"
mkdir -p "$dir"
cp "$program" "$dir/quorvane"
cp "$table" "$dir/naval_dlc_export.csv"
rm -f "$work/sm3.address"
"$session_manager" "$work/sm3.address" >"$work/sm3.out" 2>"$work/sm3.err" &
sm_pid=$!
for _ in $(seq 100); do
    [ -s "$work/sm3.address" ] && break
    sleep 0.1
done
[ -s "$work/sm3.address" ] || fail "session end, dialog: no session manager: $(cat "$work/sm3.err")"
export SESSION_MANAGER
SESSION_MANAGER="$(cat "$work/sm3.address")"
start_in "$dir" session-end-dialog
unset SESSION_MANAGER
for _ in $(seq 100); do
    grep -qx registered "$work/sm3.out" && break
    sleep 0.1
done
grep -qx registered "$work/sm3.out" || fail "session end, dialog: the program did not join"
xdotool mousemove --window "$window" 200 80 click 1
sleep 0.5
xdotool key Return
timeout 30 xdotool search --sync --onlyvisible --name '^Upravit překlad$' >/dev/null ||
    fail "session end, dialog: Enter did not open the dialog"
sleep 0.5
xdotool type --delay 20 " smoke"
sleep 0.5
kill -USR1 "$sm_pid"
status=0
wait "$sm_pid" || status=$?
sm_pid=""
[ "$status" -eq 0 ] || fail "session end, dialog: the program did not finish saving: $(cat "$work/sm3.err")"
[ -f "$dir/user_translations_dlc.dat" ] || fail "session end, dialog: the typed text was not saved"
"$overlay_tool" changed "$table" "$dir/user_translations_dlc.dat" >"$work/session3.changed"
grep -qx '[0-9]* other' "$work/session3.changed" && [ "$(wc -l <"$work/session3.changed")" -eq 1 ] ||
    fail "session end, dialog: the typed text is not the one edit: $(head -c 500 "$work/session3.changed")"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "ok: text typed into an open dialog is saved when the session ends"

# Session end with a save that fails, and a session manager that lets the program ask: the
# question comes, Enter (the default "Ne") cancels the end of the session and the program goes
# on; once the folder is free, the next end of the session saves the edit.
dir="$work/session-end-failed"
mkdir -p "$dir/user_translations_dlc.dat"
cp "$program" "$dir/quorvane"
cp "$table" "$dir/naval_dlc_export.csv"
"$session_manager" "$work/sm2.address" >"$work/sm2.out" 2>"$work/sm2.err" &
sm_pid=$!
for _ in $(seq 100); do
    [ -s "$work/sm2.address" ] && break
    sleep 0.1
done
[ -s "$work/sm2.address" ] || fail "session end, failed: no session manager: $(cat "$work/sm2.err")"
export SESSION_MANAGER
SESSION_MANAGER="$(cat "$work/sm2.address")"
start_in "$dir" session-end-failed
unset SESSION_MANAGER
answer_box "Upozornění" Return || fail "session end, failed: the start did not tell of the folder"
for _ in $(seq 100); do
    grep -qx registered "$work/sm2.out" && break
    sleep 0.1
done
grep -qx registered "$work/sm2.out" || fail "session end, failed: the program did not join"
xdotool windowfocus --sync "$window"
copy_original_into_row
kill -USR2 "$sm_pid"
answer_box "Chyba" Return || fail "session end, failed: the program did not ask"
for _ in $(seq 100); do
    grep -qx cancelled "$work/sm2.out" && break
    sleep 0.1
done
grep -qx cancelled "$work/sm2.out" || fail "session end, failed: \"Ne\" did not cancel the end"
kill -0 "$app_pid" 2>/dev/null || fail "session end, failed: the program ended"
rmdir "$dir/user_translations_dlc.dat"
kill -USR1 "$sm_pid"
status=0
wait "$sm_pid" || status=$?
sm_pid=""
[ "$status" -eq 0 ] || fail "session end, failed: the program did not finish saving: $(cat "$work/sm2.err")"
"$overlay_tool" changed "$table" "$dir/user_translations_dlc.dat" >"$work/session2.changed"
grep -qx '[0-9]* original' "$work/session2.changed" ||
    fail "session end, failed: the edit was lost: $(head -c 500 "$work/session2.changed")"
echo "ok: a failed save at the session's end asks, and \"Ne\" cancels the end"
