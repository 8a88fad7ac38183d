#!/usr/bin/env bash
# Builds everything and runs every test: format check, layer check, the full build's tests, every test
# again under AddressSanitizer and UBSan, clang-tidy over every source, and chartread's tests under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# With a compiler cache, sources that did not change since any earlier build (in any clone: paths are taken
# relative to the tree) are not compiled again.
launcher=()
if command -v ccache > /dev/null; then
    # Precompiled headers need the sloppiness below to be cached (the header's time stamps and __DATE__).
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Each step says how long it took, so that the run's time can be read off its output.
step() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "test.sh: $name took $((SECONDS - start)) s"
}

step "format check" bash scripts/check-format.sh
# No include reaches up a layer (the layer table is in the script).
step "layer check" bash scripts/check-layers.sh

# The benchmarks are configured but not compiled: the tests never run them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_BENCH=OFF "${launcher[@]}"
step "build" cmake --build build -j"$jobs"
step "tests" ctest --test-dir build --output-on-failure -j"$jobs"

# Every test again under AddressSanitizer and UBSan (Debug, with leak detection; the window tests on the
# offscreen platform), built with clang and its precompiled headers; clang-tidy reads that build's compile
# commands next. The benchmarks are configured there (clang-tidy checks their sources) but not compiled.
# scripts/lsan.supp names the leaks of system libraries that Qt never frees.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 -DCORVANE_STD_ONLY=OFF \
    -DCORVANE_MODULES= -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF "${launcher[@]}"
step "sanitizer build" cmake --build build-asan -j"$jobs"
# clang-tidy over every source (while working on a change, scripts/tidy.sh --changed checks only the
# sources changed from main).
CORVANE_TIDY_BUILD=build-asan step "clang-tidy" bash scripts/tidy.sh
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" QT_QPA_PLATFORM=offscreen \
    step "sanitizer tests" ctest --test-dir build-asan --output-on-failure -j"$jobs"

# chartread under ThreadSanitizer (its several reading workers: the tests compare --jobs 2 with --jobs 1);
# only that test program is built there, with line tables only (-g1: a race report still names file and line,
# and the build takes a fifth less time).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DCORVANE_MODULES= -DCORVANE_TSAN=ON "${launcher[@]}"
step "thread sanitizer build" cmake --build build-tsan -j"$jobs" --target chartread_tests
TSAN_OPTIONS=halt_on_error=1 step "thread sanitizer tests" \
    ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L '^chartread_tests$'
