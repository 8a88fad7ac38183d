#!/usr/bin/env bash
# Fails when a source of src/ or tools/ includes a module of a higher layer, or a different module of its own
# layer. The layers, lowest first (a module may include its own headers and those of any lower layer):
#   0 activities            standard library only
#   1 engine, hours         standard library only
#   2 config                QtCore
#   3 exchange, archive     QtCore
#   4 view                  the chart window and its dialogs; view/table and view/edits without widgets
#   5 print                 the report (reuses view/table's linear graph)
#   6 workflow              the session, the queue, assignment, routes, save, and the main window
#   7 app, relance, the tools under tools/
# An include is a module's when its quoted path starts with the module's folder ("engine/TDisque.h");
# a quoted path without a folder names a header beside the source or a generated one.
#   bash scripts/check-layers.sh          checks src/ and tools/
#   bash scripts/check-layers.sh DIR...   checks the given folders of the tree (same layer table)
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A layer=(
    [activities]=0
    [engine]=1 [hours]=1
    [config]=2
    [exchange]=3 [archive]=3
    [view]=4
    [print]=5
    [workflow]=6
    [app]=7 [relance]=7 [chartread]=7 [chartgen]=7 [corvane-scan]=7
)

roots=("$@")
[ ${#roots[@]} -gt 0 ] || roots=(src tools)

failures=0
report() {
    echo "check-layers: $1" >&2
    failures=$((failures + 1))
}

# Every quoted include as "file:line:path".
while IFS=: read -r file line path; do
    # The file's module: the folder right under src/ or tools/.
    rest=${file#*/}
    module=${rest%%/*}
    if [ -z "${layer[$module]+set}" ]; then
        report "$file: module '$module' has no layer (add it to scripts/check-layers.sh)"
        continue
    fi
    case $path in
    */*) ;;
    *) continue ;;
    esac
    target=${path%%/*}
    [ "$target" != "$module" ] || continue
    if [ -z "${layer[$target]+set}" ]; then
        report "$file:$line: includes \"$path\": '$target' is no module with a layer"
    elif [ "${layer[$target]}" -gt "${layer[$module]}" ]; then
        report "$file:$line: includes \"$path\": $module (layer ${layer[$module]}) reaches up to $target (layer ${layer[$target]})"
    elif [ "${layer[$target]}" -eq "${layer[$module]}" ]; then
        report "$file:$line: includes \"$path\": $module and $target share layer ${layer[$module]} and stay apart"
    fi
done < <(grep -rnoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "${roots[@]}" |
    sed -E 's/^([^:]*):([0-9]+):.*"([^"]+)"$/\1:\2:\3/')

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) break the layers" >&2
    exit 1
fi
echo "check-layers: every include of ${roots[*]} keeps to the layers"
