#!/usr/bin/env bash
# Reads a folder of scans of real discs with chartread and compares each reading with what a person read off
# the disc. The folder holds the scans and a truth.json (kept outside the project):
#   {"settings": {"Activity Inner Radius": ..., "Activity Outer Radius": ..., "Distance Inner Radius": ...,
#                 "Distance Outer Radius": ..., "Accuracy": ...},
#    "discs": {"NAME": {"offset": half-minutes at 9 o'clock, "km": optional, "driving": [[start, end], ...]}},
#    "forms": {"FILE.bmp": "NAME"}}
# Files whose name holds "white" are read with a white-lid account, the others with a black-lid account.
# Prints one line per scan: time error in minutes, share of the driving found, false driving (share of the
# driving read that the person did not read), km read against the odometers, the confidence level and reasons.
#
#   bench/real-scans.sh REAL_FOLDER [BUILD_DIR]       (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
real=$(cd "$1" && pwd)
build=$(cd "${2:-build}" && pwd)
chartread="$build/bin/chartread"
if [ ! -x "$chartread" ]; then
    echo "missing $chartread: build the chartread target first" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An application data folder whose tachograph type carries the bands of the truth file.
mkdir -p "$work/appdata/CorvaneScannerClient" "$work/appdata/CorvaneAutomaticUpload/Settings"
python3 - "$real/truth.json" "$work/appdata/CorvaneScannerClient/BREVILOX.INI" "$real" <<'PY'
import json, sys
truth = json.load(open(sys.argv[1]))
s = truth["settings"]
scans = sys.argv[3]
ini = f"""[GENERAL]
Resolution=300
Reading Minutes=15
Reading Switch=N
GraphicAngCorrection=YO
Check Value=1
Accuracy={s.get("Accuracy", 1)}
Conso=0
Two Litre Scale=0
Km Entry=YO
Fixed Km Band=N
FUEL24H=YO
Tachograph=1*0
Tachograph Count=1
Chart Type Count=0
MultiActivityChange=YO
PageLength=21000
PageWidth=29700
Read Radius=4000

[TACHOGRAPH 1]
Name=Measured 24h 300 dpi
Activity Inner Radius={s["Activity Inner Radius"]}
Activity Outer Radius={s["Activity Outer Radius"]}
Distance Inner Radius={s["Distance Inner Radius"]}
Distance Outer Radius={s["Distance Outer Radius"]}
Conso Inner Radius=3488
Conso Outer Radius=3878
Conso=102
Driving=102
Work=68
Available=34

[ACCOUNT]
Account Number=1
BitMap-Account1={scans}
Scanner_pixelscenter1=81
Scanner_colorback1=0
Scanner_rearbitmap1=0
Scanner_rearsequence1=0
Scanner_sortimagee1=0
BitMap-Account2={scans}
Scanner_pixelscenter2=81
Scanner_colorback2=1
Scanner_rearbitmap2=0
Scanner_rearsequence2=0
Scanner_sortimagee2=0
LANGBAS=ENG
LANG=ENG
"""
open(sys.argv[2], "w").write(ini)
PY
cat >"$work/appdata/CorvaneAutomaticUpload/Settings/AccountMapping.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<AccountMapping><Settings><Accounts>
<Account Identifier="BLACKLID" BaseDirectory="$work/black"/>
<Account Identifier="WHITELID" BaseDirectory="$work/white"/>
</Accounts></Settings></AccountMapping>
XML
mkdir -p "$work/black" "$work/white"

: >"$work/readings.txt"
for scan in "$real"/*.bmp; do
    account=1
    case "$(basename "$scan")" in *white*) account=2 ;; esac
    "$chartread" --program-dir "$top/data" --appdata "$work/appdata" --account "$account" --json "$scan" \
        >>"$work/readings.txt" 2>>"${REAL_SCANS_LOG:-/dev/null}" || true
done

python3 - "$real/truth.json" "$work/readings.txt" <<'PY'
import json, os, sys
truth = json.load(open(sys.argv[1]))
DAY = 2880

def cover(blocks):
    marks = [False] * DAY
    for start, end in blocks:
        for t in range(int(start), int(end)):
            marks[t % DAY] = True
    return marks

print(f"{'scan':32} {'time err':>9} {'driving':>8} {'false':>6} {'km':>9}  level")
for line in open(sys.argv[2]):
    r = json.loads(line)
    name = os.path.basename(r["file"])
    disc = truth["discs"][truth["forms"][name]]
    if not r.get("ok"):
        print(f"{name:32} failed: {r.get('error', '')}")
        continue
    err = (r["offset"] - disc["offset"] + DAY / 2) % DAY - DAY / 2
    want = cover(disc["driving"])
    got = cover([(a["start"], a["start"] + a["duration"]) for a in r["activities"] if a["kind"] == "C"])
    wanted = sum(want)
    found = sum(1 for t in range(DAY) if want[t] and got[t])
    read = sum(got)
    false = sum(1 for t in range(DAY) if got[t] and not want[t])
    km = f"{r['totals']['km']}/{disc['km']}" if "km" in disc else f"{r['totals']['km']}/-"
    conf = r.get("confidence", {})
    level = conf.get("level", "?") + (" [" + ",".join(conf.get("reasons", [])) + "]" if conf.get("reasons") else "")
    print(f"{name:32} {err / 2:+8.1f}m {found / wanted:8.0%} {false / max(read, 1):6.0%} {km:>9}  {level}")
PY
