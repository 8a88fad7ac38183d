#!/usr/bin/env bash
# Times whole chartread runs over generated clean scans with one worker and with one per core, and shows each
# run's peak memory: wall clock, user and system processor time, maximum resident set.
#
#   bench/chartread-jobs.sh [BUILD_DIR] [SCANS...]     (BUILD_DIR defaults to build; SCANS defaults to 100 300)
#
# The figure to compare is the wall clock of --jobs 1 against that of --jobs 2 (on a quiet two-core machine);
# on a machine busy with other work the processor times say more than the wall clock. REPEATS=N (default 3)
# runs each case N times and shows the run with the median wall clock.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
build=$(cd "${1:-build}" && pwd)
shift || true
counts=("$@")
if [ ${#counts[@]} -eq 0 ]; then
    counts=(100 300)
fi
chartread="$build/bin/chartread"
chartgen="$build/bin/chartgen"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$top/scripts/copy-demo.sh" "$work/demo"

jobs_runs=("--jobs 1" "--jobs 2")
if ! grep -q -- '--jobs' <<<"$("$chartread" --help)"; then
    jobs_runs=("")
fi
repeats=${REPEATS:-3}
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg), each run $repeats times, the median shown"
# Prints "wall user system peak" of the run with the median wall clock of `repeats` runs.
median_run() {
    local i
    : >"$work/runs.txt"
    for ((i = 0; i < repeats; ++i)); do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >/dev/null
        cat "$work/time.txt" >>"$work/runs.txt"
    done
    sort -n -k1,1 "$work/runs.txt" | sed -n "$(((repeats + 1) / 2))p"
}
for count in "${counts[@]}"; do
    mkdir -p "$work/scans$count"
    "$chartgen" --out "$work/scans$count" --count "$count" --seed 4000 >/dev/null
    declare -A wall=() cpu=()
    for run in "${jobs_runs[@]}"; do
        # shellcheck disable=SC2086 # the run's options are words
        read -r w u s m < <(median_run "$chartread" --appdata "$work/demo/appdata" --account 1 --json $run \
            "$work/scans$count"/*.BMP)
        wall[$run]=$w
        cpu[$run]=$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')
        printf '%4d scans, chartread %-9s %s s wall, %s s user, %s s system, %s kB peak\n' "$count" \
            "${run:-(default)}:" "$w" "$u" "$s" "$m"
    done
    if [ ${#jobs_runs[@]} -eq 2 ]; then
        # The speed-up of two workers, and the processor time two workers spend for the work of one: above 1,
        # the workers hinder each other (shared caches, memory bandwidth, the allocator).
        printf '%4d scans, --jobs 2 against --jobs 1: %s times as fast (wall), %s times the processor time\n' \
            "$count" "$(awk -v a="${wall[--jobs 1]}" -v b="${wall[--jobs 2]}" 'BEGIN { printf "%.2f", a / b }')" \
            "$(awk -v a="${cpu[--jobs 2]}" -v b="${cpu[--jobs 1]}" 'BEGIN { printf "%.2f", a / b }')"
    fi
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
