#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the window checks need.
# Non-interactive and idempotent: it asks apt only when something is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build make pkg-config git ccache
    clang-format clang clang-14 clang-tidy libclang-rt-14-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev libqt6sql6-sqlite
    xvfb xauth x11-apps imagemagick fonts-dejavu-core xdotool
    dbus at-spi2-core python3 python3-pyatspi
    dpkg-dev desktop-file-utils groff-base
    poppler-utils fonts-liberation2
    sane-utils lintian file qt6-translations-l10n
    cups-client cups-daemon libcups2-dev
)
# Wanted where the package sources offer them; without them everything still works, only slower (clang-tidy 22
# skips the system headers' code; scripts/tidy.sh falls back to the default clang-tidy with the same checks).
optional=(clang-tidy-22)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
missing_optional=()
for p in "${optional[@]}"; do
    installed "$p" || missing_optional+=("$p")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
for p in "${missing_optional[@]}"; do
    if apt-cache show "$p" >/dev/null 2>&1; then
        echo "Installing: $p"
        $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$p"
    else
        echo "Not offered by the package sources, left out: $p"
    fi
done
