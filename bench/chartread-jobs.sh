#!/usr/bin/env bash
# Times whole chartread runs over generated clean scans with one worker and with one per core, and shows each
# run's peak memory: wall clock, user and system processor time, maximum resident set.
#
#   bench/chartread-jobs.sh [BUILD_DIR] [SCANS...]     (BUILD_DIR defaults to build; SCANS defaults to 100 300)
#
# The figure to compare is the wall clock of --jobs 1 against that of the default; on a machine busy with
# other work the processor times say more than the wall clock.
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

jobs_runs=("--jobs 1" "")
if ! "$chartread" --help | grep -q -- '--jobs'; then
    jobs_runs=("")
fi
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
for count in "${counts[@]}"; do
    mkdir -p "$work/scans$count"
    "$chartgen" --out "$work/scans$count" --count "$count" --seed 4000 >/dev/null
    for run in "${jobs_runs[@]}"; do
        # shellcheck disable=SC2086 # the run's options are words
        /usr/bin/time -f "%e s wall, %U s user, %S s system, %M kB peak" -o "$work/time.txt" \
            "$chartread" --appdata "$work/demo/appdata" --account 1 --json $run "$work/scans$count"/*.BMP >/dev/null
        printf '%4d scans, chartread %-9s %s\n' "$count" "${run:-(default)}:" "$(cat "$work/time.txt")"
    done
done
