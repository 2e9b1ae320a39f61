#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows program's smoke test under Wine and Xvfb: quorvane.exe as players get it, the
# package zip unpacked into a folder with Czech letters, beside a copy of the sample Modules
# and an overlay with one changed row. A click on
# "Export překladu" must write a Modules_new equal, byte for byte, to what the Linux build writes
# (its rewritten files with CR LF line ends, the other files copied as they are); the close
# request (a window manager's WM_DELETE_WINDOW) must save the overlay the Linux build would
# save, so that it reads the same rows back.
# usage: run_smoke_windows.sh PACKAGE_ZIP LINUX_HEADLESS OVERLAY_TOOL SEND_CLOSE_REQUEST
#                             BASE_TABLE.csv MODULES OUT_DIR
# Wine's settings (WINEPREFIX, a running wineserver) come from the caller: scripts/test_windows.
set -euo pipefail
package="$1" headless="$2" overlay_tool="$3" send_close="$4" table="$5" modules="$6" out="$7"
TITLE="Quorvane – War Sails"
FOLDER="Překlad-ěščřžýáíé"
run_wine="$(cd "$(dirname "${BASH_SOURCE[0]}")/../windows" && pwd)/run_wine.sh"

work="$(mktemp -d /tmp/quorvane-smoke-windows-XXXXXX)"
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

# shellcheck source=tests/smoke/start_xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/start_xvfb.sh"
start_xvfb "$work"
mkdir -p "$out"

# The program folder, and the overlay with one row that differs from the table.
dir="$work/$FOLDER"
mkdir -p "$dir"
python3 -m zipfile -e "$package" "$dir"
for file in quorvane.exe quorvane-headless.exe LICENSE.txt THIRD-PARTY-NOTICES.txt ČTIMĚ.txt; do
    [ -f "$dir/$file" ] || fail "the package holds no $file"
done
program="$dir/quorvane.exe" # the later cases copy it into folders of their own
cp -r "$modules" "$dir/Modules"
{ read -r key; read -r _; } < <("$overlay_tool" pick "$table")
changed="Smoke – změněný překlad ve Windows"
"$overlay_tool" write "$dir/user_translations_dlc.dat" "$key" "$changed"
cp "$dir/user_translations_dlc.dat" "$work/overlay.before"
# A few rows checked, so the screenshot shows their marks; the review file is written back.
python3 - "$table" "$dir/user_review_dlc.txt" <<'PY'
import csv, sys
with open(sys.argv[1], encoding="utf-8-sig", newline="") as table:
    keys = [row["Key"] for row in csv.DictReader(table)][:6]
with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as review:
    review.writelines(key + "\n" for key in sorted(keys))
PY
cp "$dir/user_review_dlc.txt" "$work/review.before"

# What the Linux build writes for the same input, with the line ends of a Windows rewrite.
"$headless" export "$modules" "$work/expected" "$table" "$work/overlay.before" >"$work/linux.out"
rewritten=0
while IFS= read -r -d '' file; do
    relative="${file#"$work/expected/"}"
    if ! cmp -s "$file" "$modules/$relative"; then
        sed -i -z 's/\n/\r\n/g' "$file"
        rewritten=$((rewritten + 1))
    fi
done < <(find "$work/expected" -type f -print0)
grep -qx "files=$rewritten strings=[0-9]*" "$work/linux.out" ||
    fail "the Linux export reports '$(cat "$work/linux.out")', but $rewritten files differ"

(cd "$dir" && exec "$run_wine" "$dir/quorvane.exe") >"$work/program.log" 2>&1 &
app_pid=$!
# A fresh Wine prefix takes a while over its first window (fonts, the desktop).
window="$(timeout 300 xdotool search --sync --onlyvisible --name "^Quorvane" | head -n1)" ||
    fail "no window appeared"
[ "$(xdotool getwindowname "$window")" = "$TITLE" ] ||
    fail "the window title is '$(xdotool getwindowname "$window")'"
sleep 2 # the first paint
import -window root "$out/screenshot-windows-full.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
convert "$out/screenshot-windows-full.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
    "$out/screenshot-windows.png"
echo "screenshot: $out/screenshot-windows.png"

# box_key TITLE KEY...: waits for the message box of that title and gives it the keys.
box_key() {
    local box
    box="$(timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1)" || return 1
    xdotool key --window "$box" "${@:2}" 2>/dev/null # its focus warning under Xvfb
}

# "Export překladu" is the first toolbar button: 5 px from the window's top left corner. The
# built-in table has rows with broken markup, so the export asks first; Tab takes the focus from
# the default "Ne" to "Ano".
xdotool mousemove --window "$window" 40 16 click 1
box_key "Pozor" Tab Return || fail "no question about the broken rows"
summary="$(timeout 120 xdotool search --sync --onlyvisible --name '^Import dokon' | head -n1)" ||
    fail "no summary after the export"
xdotool key --window "$summary" Return 2>/dev/null # its focus warning under Xvfb
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Import dokon' >/dev/null || break
    sleep 0.1
done
diff -r "$work/expected" "$dir/Modules_new" >"$work/diff.log" ||
    fail "Modules_new differs from the Linux result: $(head -c 2000 "$work/diff.log")"
echo "ok: Modules_new equals the Linux export ($rewritten files rewritten with CR LF)"

"$send_close" "$window" || fail "could not send the close request"
for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the close request"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program exited with $status"

overlay="$dir/user_translations_dlc.dat"
[ -f "$overlay" ] || fail "the overlay file is gone"
[ "$("$overlay_tool" get "$overlay" "$key")" = "$changed" ] || fail "the edit was lost"
# Byte for byte what the Linux build saves for the same rows, so it reads the same rows back.
"$overlay_tool" saved "$table" "$work/overlay.before" >"$work/overlay.linux"
cmp -s "$overlay" "$work/overlay.linux" || fail "the saved overlay differs from the Linux build's"
"$headless" rows "$table" "$work/overlay.linux" >"$work/rows.linux"
"$headless" rows "$table" "$overlay" >"$work/rows.windows"
cmp -s "$work/rows.linux" "$work/rows.windows" || fail "the Linux build reads other rows back"
grep -qF "$changed" "$work/rows.windows" || fail "the edit is not among the rows read back"
cmp -s "$dir/user_review_dlc.txt" "$work/review.before" ||
    fail "the checked rows were not written back as they were"
echo "ok: the overlay saved on close is the Linux build's, and gives it the same rows"

# A close request while the export copies a big tree (twenty thousand small files): the window
# closes once the export and its summary box are done, and the overlay is saved on the way out.
# Meanwhile the progress window must keep painting: two pictures of it a second apart differ.
dir="$work/close_during_export"
mkdir -p "$dir"
cp "$program" "$dir/quorvane.exe"
cp -r "$modules" "$dir/Modules"
for folder in $(seq 200); do
    mkdir -p "$dir/Modules/Many/$folder"
    (cd "$dir/Modules/Many/$folder" && seq 100 | xargs touch)
done
"$overlay_tool" write "$dir/user_translations_dlc.dat" "$key" "$changed"
(cd "$dir" && exec "$run_wine" "$dir/quorvane.exe") >"$work/program.log" 2>&1 &
app_pid=$!
window="$(timeout 300 xdotool search --sync --onlyvisible --name "^Quorvane" | head -n1)" ||
    fail "close_during_export: no window appeared"
sleep 2 # the first paint
xdotool mousemove --window "$window" 40 16 click 1
box_key "Pozor" Tab Return || fail "close_during_export: no question about the broken rows"
progress="$(timeout 60 xdotool search --sync --onlyvisible --name '^Export překladu$' |
    head -n1)" || fail "close_during_export: no progress window"
# picture_of_progress FILE: the progress window's pixels as the screen shows them.
picture_of_progress() {
    import -window root "$work/screen.png"
    eval "$(xdotool getwindowgeometry --shell "$progress")"
    convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}
sleep 0.5
picture_of_progress "$out/progress-windows-1.png"
sleep 1
picture_of_progress "$out/progress-windows-2.png"
echo "screenshots: $out/progress-windows-1.png, $out/progress-windows-2.png"
! cmp -s "$out/progress-windows-1.png" "$out/progress-windows-2.png" ||
    fail "close_during_export: the progress window was not repainted for a second"
"$send_close" "$window" || fail "close_during_export: could not send the close request"
xdotool search --onlyvisible --name '^Export překladu$' >/dev/null ||
    fail "close_during_export: the export ended before the close request; make the tree bigger"
summary="$(timeout 300 xdotool search --sync --onlyvisible --name '^Import dokon' | head -n1)" ||
    fail "close_during_export: no summary after the export"
kill -0 "$app_pid" 2>/dev/null || fail "close_during_export: the program ended before the summary"
xdotool key --window "$summary" Return 2>/dev/null # its focus warning under Xvfb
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
[ "$("$overlay_tool" get "$dir/user_translations_dlc.dat" "$key")" = "$changed" ] ||
    fail "close_during_export: the edit was lost"
[ "$("$overlay_tool" count "$dir/user_translations_dlc.dat")" -gt 1 ] ||
    fail "close_during_export: the overlay was not saved"
[ -f "$dir/Modules_new/Many/200/100" ] || fail "close_during_export: the copy is incomplete"
echo "ok: the progress window repaints, and a close request during the export closes the" \
    "window after its summary"

# Session end: Windows ending the session (log off, shut down, an update's restart) sends the
# session-end messages and no close request, and the edits must be saved all the same. A program
# folder of its own without an overlay; an edit in the real window (the popup menu's second
# entry, "Zkopírovat originál do překladu", on a row near the top of the table); then Wine ends
# the session as Windows does.
session="$work/session-end"
mkdir -p "$session"
cp "$program" "$session/quorvane.exe"
(cd "$session" && exec "$run_wine" "$session/quorvane.exe") >"$work/session.log" 2>&1 &
app_pid=$!
window="$(timeout 120 xdotool search --sync --onlyvisible --name "^Quorvane" | head -n1)" ||
    fail "session end: no window appeared"
sleep 2 # the first paint
xdotool mousemove --window "$window" 200 80 click 3
sleep 1
xdotool key Down Down Return # the popup takes the keys while it is open
sleep 1
"$run_wine" wineboot --end-session </dev/null >>"$work/session.log" 2>&1 ||
    fail "session end: wineboot --end-session failed: $(cat "$work/session.log")"
for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "session end: the program still runs"
wait "$app_pid" 2>/dev/null || true # Wine ends it with the session (bash would report it killed)
app_pid=""
[ -f "$session/user_translations_dlc.dat" ] || fail "session end: the edit was not saved"
"$overlay_tool" changed "$table" "$session/user_translations_dlc.dat" >"$work/session.changed"
grep -qx '[0-9]* original' "$work/session.changed" && [ "$(wc -l <"$work/session.changed")" -eq 1 ] ||
    fail "session end: the saved overlay is not the one edit: $(head -c 500 "$work/session.changed")"
echo "ok: the edit is saved when the session ends"

# start_in DIR NAME: starts quorvane.exe in DIR; sets app_pid and window.
start_in() {
    (cd "$1" && exec "$run_wine" "$1/quorvane.exe") >"$work/$2.log" 2>&1 &
    app_pid=$!
    window="$(timeout 120 xdotool search --sync --onlyvisible --name "^Quorvane" | head -n1)" ||
        fail "$2: no window appeared"
    sleep 2 # the first paint
}

# end_of NAME: waits for the program to end and leaves its exit status in status.
end_of() {
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$1: the program still runs"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
}

# A save that fails at close, as in a read-only program folder: here a folder where the overlay
# must go. The start names it; the close asks, Enter ("Ne", the default) keeps the window and
# the edit, and the close after the folder is gone saves it.
failed="$work/failed-save"
mkdir -p "$failed/user_translations_dlc.dat"
cp "$program" "$failed/quorvane.exe"
start_in "$failed" failed-save
box_key "Upozornění" Return || fail "failed-save: the start did not tell of the folder"
sleep 1
xdotool mousemove --window "$window" 200 80 click 3
sleep 1
xdotool key Down Down Return
sleep 1
"$send_close" "$window" || fail "failed-save: could not send the close request"
box_key "Chyba" Return || fail "failed-save: the close did not tell of the failed save"
sleep 2
kill -0 "$app_pid" 2>/dev/null || fail "failed-save: the window closed although Enter said no"
rmdir "$failed/user_translations_dlc.dat"
"$send_close" "$window" || fail "failed-save: could not send the second close request"
end_of failed-save
[ "$status" -eq 0 ] || fail "failed-save: the program exited with $status"
"$overlay_tool" changed "$table" "$failed/user_translations_dlc.dat" >"$work/failed.changed"
grep -qx '[0-9]* original' "$work/failed.changed" ||
    fail "failed-save: the edit was lost: $(head -c 500 "$work/failed.changed")"
echo "ok: a failed save at close keeps the window and its edit until the save works"

# Two copies in one folder: the second says so and ends; the first goes on.
two="$work/two-copies"
mkdir -p "$two"
cp "$program" "$two/quorvane.exe"
start_in "$two" first-copy
first_pid=$app_pid first_window=$window
(cd "$two" && exec "$run_wine" "$two/quorvane.exe") >"$work/second-copy.log" 2>&1 &
app_pid=$!
box_key "Chyba" Return || fail "two-copies: the second copy did not say the folder is taken"
end_of second-copy
[ "$status" -eq 1 ] || fail "two-copies: the second copy exited with $status"
app_pid=$first_pid
"$send_close" "$first_window" || fail "two-copies: could not close the first copy"
end_of first-copy
[ "$status" -eq 0 ] || fail "two-copies: the first copy exited with $status"
echo "ok: a second copy in one folder says so and ends"
