#!/bin/sh
# Counts the file syncs and renames of one view switch: runs bench_listload's
# BM_ViewSwitch under strace and counts the calls between its two markers.
# Usage: bench/count_syncs.sh build/bench/bench_listload [--drinks=N]
bench="$1"; shift
log=$(mktemp)
strace -f -qq -o "$log" -e trace=fsync,fdatasync,sync_file_range,rename,renameat,renameat2,access \
    "$bench" --benchmark_filter='^BM_ViewSwitch/' "$@" >/dev/null 2>&1
awk '/view-switch-begin/ {on = 1; next} /view-switch-end/ {on = 0}
     on && /fsync\(|fdatasync\(|sync_file_range\(/ {syncs++}
     on && /rename/ {renames++}
     END {printf "per view switch (20 switches): %.1f syncs, %.1f renames\n", syncs / 20, renames / 20}' "$log"
rm -f "$log"
