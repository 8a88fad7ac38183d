#!/usr/bin/env bash
# Regenerates the chart scans of the demo installation (data/demo) and their ground truth with chartgen.
# The output is the same on every run: every chart has a fixed seed. Set CHARTGEN to use a built program;
# otherwise chartgen is built in build-chartgen/ with only the modules it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

gen="${CHARTGEN:-}"
if [ -z "$gen" ]; then
    gen=build-chartgen/bin/chartgen
    cmake -S . -B build-chartgen -G Ninja -DCORVANE_MODULES="activities;engine;chartgen" >/dev/null
    cmake --build build-chartgen --target chartgen -j2 >/dev/null
fi

demo=data/demo
one=PENNWAY01
two=KESTREL02
for a in "$one" "$two"; do
    mkdir -p "$demo/accounts/$a/Scans" "$demo/truth/$a"
    rm -f "$demo/accounts/$a/Scans/"*.BMP "$demo/truth/$a/"*.json
done

# chart ACCOUNT NUMBER SEED PATTERN DIFFICULTY DRIVER DATE REGISTRATION [more chartgen options]
chart() {
    local account=$1 number=$2 seed=$3 pattern=$4 difficulty=$5 driver=$6 date=$7 reg=$8
    shift 8
    "$gen" --out "$demo/accounts/$account/Scans" --truth-dir "$demo/truth/$account" --first-number "$number" \
        --seed "$seed" --pattern "$pattern" --difficulty "$difficulty" --driver "$driver" --date "$date" \
        --registration "$reg" "$@"
}

# First account: black scanner lid, one image per chart; four drivers over three days.
chart $one 1 101 night-rest clean "J. HAWKSBY" 09/11/2026 "PN68 WKF"
chart $one 2 102 split-shift clean "P. ELLERBY" 09/11/2026 "PN21 WFD"
chart $one 3 115 across-midnight clean "S. THWAITE" 09/11/2026 "PN72 GLE"
chart $one 4 104 no-driving clean "K. ROSEDALE" 09/11/2026 "PN72 GLE"
chart $one 5 105 night-rest noisy "J. HAWKSBY" 10/11/2026 "PN68 WKF"
chart $one 6 106 night-rest clean "P. ELLERBY" 10/11/2026 "PN21 WFD"
chart $one 7 107 across-midnight noisy "S. THWAITE" 10/11/2026 "PN72 GLE"
chart $one 8 108 split-shift clean "K. ROSEDALE" 10/11/2026 "PN72 GLE"
chart $one 9 109 night-rest clean "J. HAWKSBY" 11/11/2026 "PN68 WKF"
chart $one 10 110 night-rest hard "P. ELLERBY" 11/11/2026 "PN21 WFD"
chart $one 11 111 split-shift noisy "S. THWAITE" 11/11/2026 "PN72 GLE"
chart $one 12 112 night-rest clean "K. ROSEDALE" 11/11/2026 "PN68 WKF"
# Two files the queue moves to NON_READABLE: a 200 dpi scan (wrong size) and an 8-bit grey one.
chart $one 13 113 night-rest clean "J. HAWKSBY" 12/11/2026 "PN68 WKF" --misfit wrong-size
chart $one 14 114 night-rest clean "P. ELLERBY" 12/11/2026 "PN21 WFD" --misfit not-1bit

# Second account: white scanner lid, the back of every disc scanned after its front.
chart $two 1 201 night-rest clean "N. OAKSHOTT" 10/11/2026 "KL70 SBY" --background white --rear front-first
chart $two 3 202 split-shift noisy "H. BECKWITH" 10/11/2026 "KL23 TPR" --background white --rear front-first

echo "Demo scans written under $demo/accounts, ground truth under $demo/truth."
