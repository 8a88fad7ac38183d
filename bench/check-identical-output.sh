#!/usr/bin/env bash
# Checks that chartread still reads every scan exactly as before: reads the demo scans and 100 generated scans
# of each difficulty with `chartread --json` and compares the output, byte for byte, with the stored
# bench/expected/chartread-json.txt. The reading is done once single-threaded (--jobs 1) and once with
# the default number of workers, when this chartread has --jobs.
#
#   bench/check-identical-output.sh [--record] [BUILD_DIR]      (BUILD_DIR defaults to build)
#
# --record writes the stored file from this build instead of checking (only after a change that is meant
# to change the readings). Exit 0 when identical, 1 when any output differs.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

record=0
if [ "${1:-}" = "--record" ]; then
    record=1
    shift
fi
build=$(cd "${1:-build}" && pwd)
chartread="$build/bin/chartread"
chartgen="$build/bin/chartgen"
expected="$top/bench/expected/chartread-json.txt"
for tool in "$chartread" "$chartgen"; do
    if [ ! -x "$tool" ]; then
        echo "missing $tool: build the chartread and chartgen targets first" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The demo installation, with its folder paths pointing at the copy (as scripts/run-demo.sh does).
bash scripts/copy-demo.sh "$work/demo"
# 100 generated scans of each difficulty, the same on every run.
seed=22000
for difficulty in clean noisy hard; do
    "$chartgen" --out "$work/$difficulty" --count 100 --seed "$seed" --difficulty "$difficulty" >/dev/null
    seed=$((seed + 1000))
done

# Relative file names, so that the output does not depend on the temporary folder.
read_all() {
    cd "$work"
    local appdata=(--program-dir "$build/bin" --appdata demo/appdata --json)
    local status
    for set in "1 demo/accounts/PENNWAY01/Scans" "2 demo/accounts/KESTREL02/Scans" "1 clean" "1 noisy" "1 hard"; do
        read -r account folder <<<"$set"
        echo "# $folder"
        status=0
        "$chartread" "${appdata[@]}" --account "$account" "$@" "$folder"/*.BMP 2>/dev/null || status=$?
        echo "# exit $status"
    done
}

if [ "$record" = 1 ]; then
    mkdir -p "$(dirname "$expected")"
    (read_all) >"$expected"
    echo "recorded $(grep -vc '^#' "$expected") readings in $expected"
    exit 0
fi

runs=("--jobs 1" "")
if ! grep -q -- '--jobs' <<<"$("$chartread" --help)"; then
    runs=("")
fi
failed=0
for run in "${runs[@]}"; do
    # shellcheck disable=SC2086 # the run's options are words
    (read_all $run) >"$work/output.txt"
    if cmp -s "$work/output.txt" "$expected"; then
        echo "identical: chartread ${run:-(default options)}, $(grep -vc '^#' "$expected") readings"
    else
        echo "DIFFERENT: chartread ${run:-(default options)}:"
        # diff exits 1 on a difference and head may cut it short: neither may end the script under pipefail
        # before the other runs are checked.
        diff "$expected" "$work/output.txt" | head -20 || true
        failed=1
    fi
done
exit "$failed"
