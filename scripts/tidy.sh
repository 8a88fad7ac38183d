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
echo "tidy: ${#files[@]} sources"
# A clang build's precompiled headers (the Qt and GoogleTest headers) are read by clang-tidy as they are,
# which saves it parsing them for every source. GCC's cannot be loaded by clang, nor can a clang one that
# is not built yet: clang-tidy then reads those commands without them (each source includes what it uses).
database=$(mktemp -d)
python3 - "$build/compile_commands.json" "$database/compile_commands.json" <<'PY'
import json, os, re, sys
entries = [e for e in json.load(open(sys.argv[1])) if not e["file"].endswith("cmake_pch.hxx.cxx")]
for e in entries:
    pch = re.search(r"-Xclang -include-pch -Xclang (\S+)", e["command"])
    if pch and os.path.isfile(pch.group(1)):
        continue
    e["command"] = re.sub(r" -Xclang -include-pch -Xclang \S+| -Xclang -include -Xclang \S*cmake_pch\.hxx"
                          r"| -include \S*cmake_pch\.hxx| -Winvalid-pch", "", e["command"])
json.dump(entries, open(sys.argv[2], "w"))
PY
log=$(mktemp)
status=0
run-clang-tidy -quiet -p "$database" -j "$(nproc)" "${files[@]/#/$PWD/}" >"$log" 2>&1 || status=$?
grep -v -E '^(clang-tidy|[0-9]+ warnings? generated|Suppressed [0-9]+ warnings|Use -header-filter)' "$log" || true
rm -rf "$log" "$database"
exit $status
