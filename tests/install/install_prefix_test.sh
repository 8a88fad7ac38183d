#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs there as a user would.
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
prefix=$work/prefix

for f in bin/chartread bin/CORVANESCANNERCLIENT lib/corvane-scanner-client/Relance \
         lib/corvane-scanner-client/LANG/ENG/BREVILOX.TXT lib/corvane-scanner-client/LANG/FRA/BreviloxTrad.ini \
         share/applications/corvane-scanner-client.desktop \
         share/icons/hicolor/scalable/apps/corvane-scanner-client.svg share/man/man1/chartread.1.gz \
         share/corvane-scanner-client/BREVILOX.INI share/corvane-scanner-client/demo/appdata \
         share/doc/corvane-scanner-client/getting-started.md lib/corvane-scanner-client/try-demo \
         bin/corvane-scan share/man/man1/corvane-scan.1.gz share/man/man1/CORVANESCANNERCLIENT.1.gz; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
done

[ "$("$prefix/bin/chartread" --version)" = "chartread $version" ] || fail "chartread --version"
[ "$("$prefix/bin/CORVANESCANNERCLIENT" --version)" = "CORVANESCANNERCLIENT $version" ] \
    || fail "CORVANESCANNERCLIENT --version"
grep -q -- "--version" <<<"$("$prefix/bin/chartread" --help)" || fail "chartread --help does not list --version"
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$prefix/share/applications/corvane-scanner-client.desktop"
fi
# The manual pages format without warnings.
for page in chartread corvane-scan CORVANESCANNERCLIENT; do
    warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1 || true)
    [ -z "$warnings" ] || fail "manual page $page: $warnings"
done
# Every option the programs' usage lists is in their manual page.
for program in chartread corvane-scan; do
    page=$(zcat "$prefix/share/man/man1/$program.1.gz" | groff -man -Tutf8 -P -cbou 2>/dev/null)
    for option in $("$prefix/bin/$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        grep -qF -- "$option" <<<"$page" || fail "$program(1) does not describe $option"
    done
done

# A demo installation copy read by the installed reader, called through a link as on a desktop's PATH:
# the reader finds its language files in its own folder.
demo=$work/demo
bash "$source/scripts/copy-demo.sh" "$demo"
mkdir "$work/path"
ln -s "$prefix/bin/chartread" "$work/path/chartread"
cd "$work"
out=$(PATH="$work/path:$PATH" chartread --json --appdata "$demo/appdata" --account 1 "$demo/accounts/PENNWAY01/Scans/SCAN0001.BMP")
grep -q '"ok":true' <<<"$out" || fail "the installed chartread did not read the demo scan: $out"
grep -q '"activities":\[{' <<<"$out" || fail "no activities read: $out"
# try-demo copies the example installation once, points its folder paths at the copy (a folder name with
# blanks and sed's special characters included) and opens the client on it: here a stand-in client that
# says where its application data is.
fake=$work/fake
mkdir -p "$fake/lib/corvane-scanner-client" "$fake/share/corvane-scanner-client"
cp "$prefix/lib/corvane-scanner-client/try-demo" "$fake/lib/corvane-scanner-client/"
ln -s "$prefix/share/corvane-scanner-client/demo" "$fake/share/corvane-scanner-client/demo"
printf '#!/bin/sh\necho "$CORVANE_COMMON_APPDATA"\n' > "$fake/lib/corvane-scanner-client/CORVANESCANNERCLIENT"
chmod +x "$fake/lib/corvane-scanner-client/CORVANESCANNERCLIENT"
copy="$work/my demo|&"
opened=$("$fake/lib/corvane-scanner-client/try-demo" "$copy" | tail -n 1)
[ "$opened" = "$copy/appdata" ] || fail "try-demo opened the client on '$opened'"
grep -rqI '@DEMO_DIR@' "$copy" && fail "try-demo left folder markers in the copy"
grep -qF "BaseDirectory=\"$copy/accounts/PENNWAY01\"" "$copy/appdata/CorvaneAutomaticUpload/Settings/AccountMapping.xml" \
    || fail "the copy's account mapping does not point into the copy"
echo "installed programs ran from $prefix"
