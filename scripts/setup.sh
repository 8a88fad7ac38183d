#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the window checks need.
# Non-interactive and idempotent: it asks apt only when something is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build make pkg-config git ccache
    clang-format clang clang-14 clang-tidy clang-tidy-22 libclang-rt-14-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev libqt6sql6-sqlite
    xvfb xauth x11-apps imagemagick fonts-dejavu-core xdotool
    dbus at-spi2-core python3 python3-pyatspi
    dpkg-dev desktop-file-utils groff-base
    poppler-utils fonts-liberation2
    sane-utils lintian file qt6-translations-l10n
    cups-client cups-daemon libcups2-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
