#!/usr/bin/env bash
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

# Prints "seconds peak_kib" of one command, its output discarded.
timed() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err" || {
        cat "$work/err" >&2
        return 1
    }
    cat "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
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

echo "== copy ($rounds rounds, median wall seconds)"
: >"$work/cp_times"
: >"$work/our_times"
for _ in $(seq "$rounds"); do
    rm -rf "$work/copy" && sync
    timed cp -a "$source" "$work/copy" | cut -d' ' -f1 >>"$work/cp_times"
    rm -rf "$work/copy" && sync
    timed "$tools" copy "$source" "$work/copy" | cut -d' ' -f1 >>"$work/our_times"
done
if ! diff -r "$source" "$work/copy" >/dev/null; then
    echo "copy differs from the source" >&2
    exit 1
fi
rm -rf "$work/copy"
cp_s=$(median <"$work/cp_times")
our_s=$(median <"$work/our_times")
echo "cp -a:        ${cp_s} s"
echo "export_tools: ${our_s} s   ratio $(ratio "$our_s" "$cp_s") x cp -a (goal <= 1.10)"

echo "== rewrite of the DE files ($rounds rounds, median wall seconds)"
cp -a "$source" "$work/ours"
cp -a "$source" "$work/python"
sync
: >"$work/our_times"
: >"$work/py_times"
for _ in $(seq "$rounds"); do
    timed "$tools" rewrite "$work/ours" "$table" | cut -d' ' -f1 >>"$work/our_times"
    our_counts=$(cut -d' ' -f1,2 "$work/out")
    timed python3 "$here/python_rewrite.py" "$work/python" "$table" | cut -d' ' -f1 \
        >>"$work/py_times"
    py_counts=$(cut -d' ' -f1,2 "$work/out")
done
if [ "$our_counts" != "$py_counts" ] || ! diff -r "$work/ours" "$work/python" >/dev/null; then
    echo "rewrites differ: ours $our_counts, Python $py_counts" >&2
    exit 1
fi
rm -rf "$work/ours" "$work/python"
our_s=$(median <"$work/our_times")
py_s=$(median <"$work/py_times")
echo "ElementTree:  ${py_s} s   ($py_counts; files identical to ours)"
echo "export_tools: ${our_s} s   $(ratio "$py_s" "$our_s") x faster (goal >= 10)"

echo "== peak memory of a whole headless export (copy + rewrite)"
for size in small full; do
    read -r seconds kib < <(timed "$headless" export "$work/$size/Modules" \
        "$work/$size/Modules_new" "$work/$size/table.csv")
    echo "$size tree ($(du -sh "$work/$size/Modules" | cut -f1)): peak ${kib} KiB, ${seconds} s, $(tail -1 "$work/out")"
    rm -rf "$work/$size/Modules_new"
done
