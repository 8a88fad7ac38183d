#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan on) and runs each for a
# fixed number of executions, starting from its seed corpus in fuzz/corpus/<target>. Prints executions,
# corpus size and crashes per target; exits non-zero when a target crashed. Inputs that crash are kept in
# build-fuzz/crashes/<target>/ (turn each into a regression test of the reader and fix it).
#   bash scripts/fuzz.sh [executions per target, default 20000] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20000}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(bmp_import_fuzzer language_file_fuzzer translation_file_fuzzer settings_file_fuzzer
             account_mapping_fuzzer master_data_fuzzer)
fi
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

failed=0
printf '%-26s %12s %8s %8s\n' target executions corpus crashes
for t in "${targets[@]}"; do
    # The working corpus grows from run to run; the seeds in the repository stay as they are.
    corpus="$build/corpus/$t"
    crashes="$build/crashes/$t"
    mkdir -p "$corpus" "$crashes"
    cp -n fuzz/corpus/"$t"/* "$corpus"/
    before=$(find "$crashes" -type f | wc -l)
    log="$build/$t.log"
    set +e
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/bin/$t" -runs="$runs" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1
    rc=$?
    set -e
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    after=$(find "$crashes" -type f | wc -l)
    found=$((after - before))
    if [ $rc -ne 0 ] && [ $found -eq 0 ]; then
        found=1 # stopped without an artifact (e.g. at start-up): see the log
    fi
    printf '%-26s %12s %8s %8s\n' "$t" "${executions:-?}" "$(find "$corpus" -type f | wc -l)" "$found"
    if [ $found -ne 0 ]; then
        failed=1
        echo "  log: $log" >&2
    fi
done
exit $failed
