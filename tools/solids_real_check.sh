#!/usr/bin/env bash
# The real check of the solid display and of the view keys: the program under Xvfb (Qt host,
# 1920 x 1080) opens a document of a block and a cylinder in an iso view; the window probe grabs
# the window after each step of the road, driven by xdotool: (1) as opened, in wireframe; (2)
# after a click on the view palette's Shaded cell; (3) after a middle-button drag; (4) after an
# Alt + right drag. Then the headless run of the same road (SolidsRoad in test_display) opens
# the same document, takes the same steps and compares each picture with its grab over the
# drawing area. Needs Xvfb and xdotool. The screen points are those the headless run prints
# ("road: ..."). Pictures stay in OUT (default: a temporary folder, removed).
#   tools/solids_real_check.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
R="$(mktemp -d)"
OUT="${2:-$R}"
mkdir -p "$OUT"
XPID=""
trap 'kill "$(cat "$R/probe" 2>/dev/null)" 2>/dev/null || true; [[ -n "$XPID" ]] && kill "$XPID" 2>/dev/null || true; sleep 1; rm -rf "$R" 2>/dev/null || true' EXIT
for d in HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME ZD_SHARED_DATA_DIR XDG_RUNTIME_DIR TMPDIR; do
    mkdir -p "$R/$d"
done
chmod 700 "$R/XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=offscreen ZD_SOLIDS_DOC_OUT="$R/two_solids.zd" XDG_RUNTIME_DIR="$R/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='SolidsRoad.WritesTheDocumentOfTheRealRun' >/dev/null
[[ -f "$R/two_solids.zd" ]] || { echo "no document was written" >&2; exit 1; }
N=$((200 + RANDOM % 600))
Xvfb ":$N" -screen 0 1920x1080x24 >/dev/null 2>&1 &
XPID=$!
sleep 2
export DISPLAY=":$N"
env -u QT_QPA_PLATFORM HOME="$R/HOME" XDG_DATA_HOME="$R/XDG_DATA_HOME" \
    XDG_CONFIG_HOME="$R/XDG_CONFIG_HOME" XDG_CACHE_HOME="$R/XDG_CACHE_HOME" \
    ZD_SHARED_DATA_DIR="$R/ZD_SHARED_DATA_DIR" XDG_RUNTIME_DIR="$R/XDG_RUNTIME_DIR" \
    TMPDIR="$R/TMPDIR" "$BUILD/zd_window_probe" "Zandor v8" "$OUT/grab.png" 40 \
    "$BUILD/tree/bin/zandor" "$R/two_solids.zd" >"$R/log.txt" 2>&1 &
echo $! >"$R/probe"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$(cat "$R/probe")"; sleep 1.5; }
X() { xdotool "$@"; sleep 0.25; }
X mousemove 1500 900
grab                                              # 1: wireframe
X mousemove 315 403 click 1                       # the view palette's Shaded cell
X mousemove 1500 900
sleep 1
grab                                              # 2: shaded
X mousemove 774 447 mousedown 2                   # a middle drag
for p in "782 452" "791 458" "799 464" "808 470" "817 475" "825 481" "834 487"; do
    X mousemove $p
done
X mouseup 2
X mousemove 1500 900
sleep 1
grab                                              # 3: panned
X mousemove 834 487 keydown alt mousedown 3       # Alt + right drag, the headless moves
for p in "842 487" "850 487" "858 487" "866 487" "874 487"; do
    X mousemove $p
done
X mouseup 3 keyup alt
X mousemove 1500 900
sleep 1
grab                                              # 4: turned
wait "$(cat "$R/probe")" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_SOLIDS_REAL_DOC="$R/two_solids.zd" ZD_SOLIDS_REAL_GRABS="$OUT/grab" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$R/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='SolidsRoad.WireframeShadedPanTurnAndAFacePick'
