#!/usr/bin/env bash
# Builds the programs it runs (the client, its relauncher and the headless reader; scripts/test.sh builds
# the rest), copies the bundled demo installation to a fresh folder (demo-run/), points the folder paths
# inside the copy at it and starts the client on it. Without a display it says how to run it under Xvfb
# and reads the demo scans with the headless reader instead. While a client runs, the copy it works on is
# left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

# The client holds a lock file in the runtime folder while it runs (one client at a time); a lock whose
# process has gone is stale.
client_running() {
    local runtime="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}"
    local lock="$runtime/Corvane Scanner Client.lock"
    [ -f "$lock" ] || return 1
    local pid
    pid=$(head -n 1 "$lock" 2>/dev/null || true)
    [[ "$pid" =~ ^[0-9]+$ ]] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    running_pid=$pid
}
refuse_if_running() {
    if client_running; then
        echo "The client is already running (process $running_pid); demo-run/ is left as it is." >&2
        echo "Close that client first, then run this script again." >&2
        exit 1
    fi
}
refuse_if_running

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target CORVANESCANNERCLIENT Relance chartread lang_files

run="$top/demo-run"
refuse_if_running # a client may have started while the programs were built
rm -rf "$run"
bash scripts/copy-demo.sh "$run"
export CORVANE_COMMON_APPDATA="$run/appdata"

client="build/bin/CORVANESCANNERCLIENT"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$client"
fi
cat >&2 <<MSG
No display is available, so the client cannot open its windows here.
Run it under a virtual display:   CORVANE_COMMON_APPDATA="$run/appdata" xvfb-run -a -s "-screen 0 1600x1000x24" $client
or read the demo scans with the headless reader, as follows.
MSG

reader="build/bin/chartread"
echo "Reading the demo scans with the headless reader:"
shopt -s nullglob
# First account: every scan (the last two are the files the queue refuses, so they fail here too).
scans=("$run"/accounts/PENNWAY01/Scans/*.BMP)
"$reader" --appdata "$run/appdata" --account 1 "${scans[@]}" || true
# Second account scans the back of each disc after its front: read the fronts only.
fronts=("$run"/accounts/KESTREL02/Scans/SCAN0001.BMP "$run"/accounts/KESTREL02/Scans/SCAN0003.BMP)
"$reader" --appdata "$run/appdata" --account 2 "${fronts[@]}" || true
echo "The true activities of every scan are in $run/truth."
