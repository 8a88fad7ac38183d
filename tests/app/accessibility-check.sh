#!/usr/bin/env bash
# Starts the client on a copy of the demo installation under a virtual display with the desktop
# accessibility bus, and reads its controls as a screen reader does (accessibility_tree.py). Exit 77 (a
# skipped test) when the virtual display, the session bus or the accessibility packages are missing.
#
#   tests/app/accessibility-check.sh CLIENT_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
client=$1

for tool in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (scripts/setup.sh installs it)"
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: python3-pyatspi is missing (scripts/setup.sh installs it)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$top/scripts/copy-demo.sh" "$work/demo"
mkdir -m 700 "$work/runtime"

cat >"$work/inside.sh" <<INSIDE
#!/usr/bin/env bash
set -u
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=\$!
# xvfb-run says the display is ready when its server says so; wait for the socket too, so that a slow
# start on a loaded machine is not taken for the client's fault.
for _ in \$(seq 100); do
    [ -S "/tmp/.X11-unix/X\${DISPLAY#:}" ] && break
    sleep 0.2
done
env -u QT_QPA_PLATFORM QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$work/runtime" \
    CORVANE_COMMON_APPDATA="$work/demo/appdata" "$client" >"$work/client.log" 2>&1 &
pid=\$!
CLIENT_PID=\$pid /usr/bin/python3 "$here/accessibility_tree.py"
status=\$?
if [ \$status -ne 0 ]; then
    if kill -0 \$pid 2>/dev/null; then
        echo "the client is running"
        # A client that runs but never reached the bus: the bus's fault, not the client's (exit 3).
        [ \$status -eq 2 ] && status=3
    else
        echo "the client has ended"
        # A display that refused the client is the virtual display's fault, not the client's (exit 3).
        grep -q "could not connect to display" "$work/client.log" && status=3
    fi
    echo "--- the client's output:"
    tail -n 40 "$work/client.log"
fi
kill \$pid \$launcher 2>/dev/null
wait \$pid 2>/dev/null
exit \$status
INSIDE
chmod +x "$work/inside.sh"
# Once more on a fresh display and bus when the running client never appeared on the bus, or the display
# refused it.
for attempt in 1 2; do
    status=0
    xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- "$work/inside.sh" || status=$?
    [ $status -eq 3 ] && [ $attempt -eq 1 ] && echo "--- again on a fresh bus" && continue
    [ $status -eq 3 ] && status=1
    exit $status
done
