#!/usr/bin/env bash
# Copies the bundled demo installation to DEST and points the folder paths inside the copy (written as
# @DEMO_DIR@ in the shipped files) at DEST, so that the client and chartread work on the copy.
#
#   scripts/copy-demo.sh DEST
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dest=$1
cp -r "$top/data/demo" "$dest"
grep -rlI '@DEMO_DIR@' "$dest" | while read -r f; do
    sed -i "s|@DEMO_DIR@|$dest|g" "$f"
done
