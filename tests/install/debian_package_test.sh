#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds and what it depends on.
set -euo pipefail
build=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v dpkg-shlibdeps > /dev/null || fail "dpkg-shlibdeps is missing (scripts/setup.sh installs dpkg-dev)"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$out"/corvane-scanner-client_"$version"_*.deb)

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/CORVANESCANNERCLIENT ./usr/bin/chartread ./usr/lib/corvane-scanner-client/CORVANESCANNERCLIENT \
         ./usr/lib/corvane-scanner-client/Relance ./usr/lib/corvane-scanner-client/chartread \
         ./usr/lib/corvane-scanner-client/LANG/ENG/BREVILOX.TXT ./usr/lib/corvane-scanner-client/LANG/ENG/help/ \
         ./usr/share/applications/corvane-scanner-client.desktop \
         ./usr/share/icons/hicolor/scalable/apps/corvane-scanner-client.svg ./usr/share/man/man1/chartread.1.gz \
         ./usr/bin/corvane-scan ./usr/share/man/man1/corvane-scan.1.gz ./usr/share/man/man1/CORVANESCANNERCLIENT.1.gz \
         ./usr/share/corvane-scanner-client/BREVILOX.INI ./usr/share/doc/corvane-scanner-client/copyright \
         ./usr/share/doc/corvane-scanner-client/changelog.gz ./usr/share/doc/corvane-scanner-client/getting-started.md; do
    # A here-string, not a pipe: grep -q ends at the first match, and under pipefail the writer's broken pipe
    # would count as a failure.
    grep -qxF "$f" <<<"$files" || fail "$f is not in the package"
done
# Nothing of the build or tests goes in: no test programs, no generator, no static libraries.
grep -qE 'chartgen|_tests|bench_|\.a$' <<<"$files" && fail "build-only files in the package"

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6core6 libqt6gui6 qt6-qpa-plugins libqt6svg6 libc6 fonts-liberation2 libcups2 cups-client; do
    grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
done
# The programs are stripped; lintian finds nothing to report.
tmp=$out/unpacked
dpkg-deb -x "$deb" "$tmp"
for p in usr/bin/corvane-scan usr/lib/corvane-scanner-client/CORVANESCANNERCLIENT usr/lib/corvane-scanner-client/chartread \
         usr/lib/corvane-scanner-client/Relance; do
    grep -q ', stripped' <<<"$(file "$tmp/$p")" || fail "$p is not stripped"
done
if command -v lintian > /dev/null; then
    report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -E '^(E|W): ' || true)
    [ -z "$report" ] || fail "lintian: $report"
else
    fail "lintian is missing (scripts/setup.sh installs it)"
fi
echo "package $(basename "$deb"): $(echo "$files" | wc -l) entries; depends: $depends"
