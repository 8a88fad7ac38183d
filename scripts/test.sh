#!/usr/bin/env bash
# Builds everything and runs every test: format check, the full build's tests, clang-tidy over the changed
# sources, then the standard-library modules again under AddressSanitizer and UBSan.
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

# The standard-library modules again under AddressSanitizer and UBSan. (The whole suite under both, and
# chartread --jobs under ThreadSanitizer, run with the same options and -DCORVANE_STD_ONLY=OFF or
# -DCORVANE_TSAN=ON; they are not part of this command until their duration on a clean machine is known.)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_STD_ONLY=ON -DCORVANE_SANITIZE=ON "${launcher[@]}"
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" ctest --test-dir build-asan --output-on-failure -j"$jobs"
