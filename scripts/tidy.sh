#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy (bug-prone patterns, performance) over our C++ sources
# and fails on any finding. Uses the compile commands of the build folder (configured here if missing).
#   bash scripts/tidy.sh            every source of src, tools, tests, bench and fuzz
#   bash scripts/tidy.sh --changed  only the sources changed from main (committed or not)
#   bash scripts/tidy.sh FILE...    the given sources
set -euo pipefail
cd "$(dirname "$0")/.."
build=${CORVANE_TIDY_BUILD:-build}
if [ ! -f "$build/compile_commands.json" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi

if [ "${1:-}" = "--changed" ]; then
    base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
    mapfile -t files < <({ git diff --name-only "$base"; git ls-files --others --exclude-standard; } |
        grep -E '^(src|tools|tests|bench|fuzz)/.*\.cpp$' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
elif [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files 'src/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
fi
# Sources the build folder does not compile (fuzz targets outside a fuzz build, modules left out) are skipped.
mapfile -t files < <(for f in "${files[@]}"; do
    grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done)
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: no sources to check"
    exit 0
fi
# clang-tidy 22 where it is installed: it no longer runs the checks over the system headers' code (Qt, the
# C++ library), which more than halves its time. The checks themselves are pinned by .clang-tidy, so the
# distribution's default clang-tidy runs the same ones.
# Its newer front end also warns inside the C++ library of the system (std::stable_sort's temporary buffer) and
# on Google Benchmark's registration macro (__COUNTER__); the builds' own compilers check the warnings.
tidy=clang-tidy
runner=run-clang-tidy
extra=()
if command -v clang-tidy-22 >/dev/null && command -v run-clang-tidy-22 >/dev/null; then
    tidy=clang-tidy-22 runner=run-clang-tidy-22
    extra=(-extra-arg=-Wno-deprecated-declarations -extra-arg=-Wno-c2y-extensions)
fi
echo "tidy: ${#files[@]} sources ($tidy)"
# Precompiled headers are left out of the commands clang-tidy reads: one made by another clang release cannot
# be loaded, and each source includes what it uses.
database=$(mktemp -d)
python3 - "$build/compile_commands.json" "$database/compile_commands.json" <<'PY'
import json, re, sys
entries = [e for e in json.load(open(sys.argv[1])) if not e["file"].endswith("cmake_pch.hxx.cxx")]
for e in entries:
    e["command"] = re.sub(r" -Xclang -include-pch -Xclang \S+| -Xclang -include -Xclang \S*cmake_pch\.hxx"
                          r"| -include \S*cmake_pch\.hxx| -Winvalid-pch", "", e["command"])
json.dump(entries, open(sys.argv[2], "w"))
PY
log=$(mktemp)
status=0
"$runner" -clang-tidy-binary "$(command -v "$tidy")" "${extra[@]}" -quiet -p "$database" -j "$(nproc)" "${files[@]/#/$PWD/}" >"$log" 2>&1 || status=$?
grep -v -E '^(clang-tidy|Running clang-tidy|\[ *[0-9]+/[0-9]+\]|[0-9]+ warnings? generated|Suppressed [0-9]+ warnings|Use -header-filter)' "$log" || true
rm -rf "$log" "$database"
exit $status
