#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times the export side by side with the usual tools, in one run:
#   copy:    export_tools copy         vs  cp -a            (goal: within 1.1x)
#   rewrite: export_tools rewrite      vs  Python ElementTree (goal: at least 10x faster)
#   memory:  quorvane-headless export  peak RSS on a small and a full tree (goal: the same)
#
# usage: run_export_bench.sh BUILD_DIR [MEGABYTES [FILES]]
#   BUILD_DIR is configured with -DQUORVANE_BUILD_BENCHMARKS=ON; defaults 2048 MB in 10000 files
#   (QUORVANE_BENCH_MEGABYTES / QUORVANE_BENCH_FILES also work). The tree is generated under
#   QUORVANE_BENCH_DIR (default /tmp/quorvane-export-bench) and removed afterwards.
set -euo pipefail

build=$(cd "$1" && pwd)
megabytes=${2:-${QUORVANE_BENCH_MEGABYTES:-2048}}
files=${3:-${QUORVANE_BENCH_FILES:-10000}}
rounds=${QUORVANE_BENCH_ROUNDS:-3}
work=${QUORVANE_BENCH_DIR:-/tmp/quorvane-export-bench}
here=$(cd "$(dirname "$0")" && pwd)
tools=$build/bench/export/export_tools
headless=$build/app/quorvane-headless

for program in "$tools" "$headless"; do
    [ -x "$program" ] || { echo "missing $program (build with QUORVANE_BUILD_BENCHMARKS=ON)" >&2; exit 2; }
done

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# Prints "wall_seconds peak_kib cpu_seconds" of one command; its output is kept in $work/out.
timed() {
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" >"$work/out" 2>"$work/err" || {
        cat "$work/err" >&2
        return 1
    }
    awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { tr ' ' '\n' <"$work/out" | sed -n "s/^$1=//p"; } # a key=value of the last output
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

generate() {
    echo "generating $2 MB in $3 files under $work/$1 ..." >&2
    python3 "$here/generate_module_tree.py" "$work/$1/Modules" "$work/$1/table.csv" \
        --megabytes "$2" --files "$3" >&2
}

generate full "$megabytes" "$files"
generate small $((megabytes / 8)) $((files / 8))
source=$work/full/Modules
table=$work/full/table.csv
du -sh "$source" >&2
cat -- $(find "$source" -type f) >/dev/null # same warm page cache for every contender

echo "== copy ($rounds rounds, median seconds; the machine may be shared, so CPU is shown too)"
: >"$work/cp"
: >"$work/ours"
for _ in $(seq "$rounds"); do
    rm -rf "$work/copy" && sync
    timed cp -a "$source" "$work/copy" >>"$work/cp"
    rm -rf "$work/copy" && sync
    timed "$tools" copy "$source" "$work/copy" >>"$work/ours"
done
if ! diff -r "$source" "$work/copy" >/dev/null; then
    echo "copy differs from the source" >&2
    exit 1
fi
rm -rf "$work/copy"
cp_s=$(cut -d' ' -f1 "$work/cp" | median)
our_s=$(cut -d' ' -f1 "$work/ours" | median)
cp_cpu=$(cut -d' ' -f3 "$work/cp" | median)
our_cpu=$(cut -d' ' -f3 "$work/ours" | median)
echo "cp -a:        wall ${cp_s} s  cpu ${cp_cpu} s  peak $(cut -d' ' -f2 "$work/cp" | median) KiB"
echo "export_tools: wall ${our_s} s  cpu ${our_cpu} s  peak $(cut -d' ' -f2 "$work/ours" | median) KiB"
echo "ratio: wall $(ratio "$our_s" "$cp_s") x cp -a (goal <= 1.10)"

echo "== rewrite of the DE files ($rounds rounds, median seconds from the rows in memory)"
cp -a "$source" "$work/ours_tree"
cp -a "$source" "$work/python_tree"
sync
: >"$work/ours"
: >"$work/python"
for _ in $(seq "$rounds"); do
    timed "$tools" rewrite "$work/ours_tree" "$table" >/dev/null
    echo "$(field seconds) $(field cpu_seconds)" >>"$work/ours"
    our_counts="files=$(field files) strings=$(field strings)"
    timed python3 "$here/python_rewrite.py" "$work/python_tree" "$table" >/dev/null
    echo "$(field seconds) $(field cpu_seconds)" >>"$work/python"
    py_counts="files=$(field files) strings=$(field strings)"
done
if [ "$our_counts" != "$py_counts" ] || ! diff -r "$work/ours_tree" "$work/python_tree" >/dev/null; then
    echo "rewrites differ: ours $our_counts, Python $py_counts" >&2
    exit 1
fi
rm -rf "$work/ours_tree" "$work/python_tree"
our_s=$(cut -d' ' -f1 "$work/ours" | median)
py_s=$(cut -d' ' -f1 "$work/python" | median)
our_cpu=$(cut -d' ' -f2 "$work/ours" | median)
py_cpu=$(cut -d' ' -f2 "$work/python" | median)
echo "ElementTree:  wall ${py_s} s  cpu ${py_cpu} s  ($py_counts; files identical to ours)"
echo "export_tools: wall ${our_s} s  cpu ${our_cpu} s"
echo "ratio: wall $(ratio "$py_s" "$our_s") x, cpu $(ratio "$py_cpu" "$our_cpu") x faster (goal >= 10)"

echo "== peak memory of a whole headless export (copy + rewrite)"
for size in small full; do
    read -r seconds kib _ < <(timed "$headless" export "$work/$size/Modules" \
        "$work/$size/Modules_new" "$work/$size/table.csv")
    echo "$size tree ($(du -sh "$work/$size/Modules" | cut -f1)): peak ${kib} KiB, ${seconds} s, $(tail -1 "$work/out")"
    rm -rf "$work/$size/Modules_new"
done
