#!/usr/bin/env bash
# Builds everything and runs every test: format check, the full build's tests, every test again under
# AddressSanitizer and UBSan, and the multi-threaded reading of chartread under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# With a compiler cache, sources that did not change since any earlier build (in any clone: paths are taken
# relative to the tree) are not compiled again.
launcher=()
if command -v ccache > /dev/null; then
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

bash scripts/check-format.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# clang-tidy over the sources changed from main (scripts/tidy.sh alone checks every source).
bash scripts/tidy.sh --changed

# Everything but the benchmarks again under AddressSanitizer and UBSan, the Qt modules and window tests
# included. Leaks inside the system's libraries are listed in scripts/lsan.supp.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_STD_ONLY=OFF -DCORVANE_SANITIZE=ON "${launcher[@]}"
cmake --build build-asan -j"$jobs"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The multi-threaded reading under ThreadSanitizer: chartread with several workers on the demo scans gives
# the output and files of one worker, and a data race stops the program (the test then fails).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_TSAN=ON \
    -DCORVANE_MODULES="activities;engine;config;exchange;view;print;workflow;chartread" "${launcher[@]}"
cmake --build build-tsan -j"$jobs" --target chartread chartread_tests lang_files
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan -R 'SeveralWorkers' --output-on-failure
