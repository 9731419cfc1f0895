#!/bin/bash
# The real program under Xvfb: Animation > Record Journal (typed path), two lines with the
# Lines cell and a block from the Solids palette through real pointer and key events, Stop
# Journal, the document saved (recorded.zd) and the program quit; a second start plays the
# journal (the closing message answered with Enter, the screen grabbed) and saves what it built
# (played.zd). The headless road then plays the real journal and compares its document with
# both and its frame with the grab:
#   ZD_JOURNAL_REAL_JOURNAL=journal ZD_JOURNAL_REAL_DOC=played.zd \
#   ZD_JOURNAL_REAL_RECORDED=recorded.zd ZD_JOURNAL_REAL_PICTURE=played.png build/test_app \
#       --gtest_filter=JournalRoad.TheRealProgramsJournal*
# The screen points are those the headless road prints ("road: ...").
# Arguments: the folder for the journal, the document and the grabs (default: a new one).
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
rm -f "$OUT/real.mj" "$OUT/recorded.zd" "$OUT/played.zd"
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_program
sleep 10  # the program is up and waiting in its main loop
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
    sleep 0.4
}
X key alt+a; X key r
real_file_dialog; xdotool type --delay 30 "$OUT/real.mj"; sleep 0.5; X key Return; sleep 2
# The Lines cell's own tool (Single Line) and two lines.
X mousemove 15 109 click 1; sleep 0.7
CLICK 737 656; CLICK 1166 656
CLICK 737 420; CLICK 1123 356
X key Escape; sleep 0.7
# Window > Solids, the Block cell, two corners and a height.
real_solids_palette; sleep 1
X mousemove 55 85 click 1; sleep 0.7
CLICK 866 592; CLICK 1037 485; CLICK 1037 420
X key Escape; sleep 0.7
X key alt+a; X key t; sleep 1
echo "journal lines: $(wc -l <"$OUT/real.mj" 2>/dev/null)"
X key ctrl+s
real_file_dialog; xdotool type --delay 30 "$OUT/recorded.zd"; sleep 0.5; X key Return; sleep 3
X key ctrl+q
sleep 4
real_closed_cleanly || { tail -5 "$(find "$REAL_ENV" -name AppLog.log | head -1)"; exit 1; }
# A second start with fresh settings plays the journal from the same beginning (the Solids
# palette hidden, as the recording began).
real_homes "$R/env2"
real_inch_per_pixel
real_program
sleep 10
X key alt+a; X key p
real_file_dialog; xdotool type --delay 30 "$OUT/real.mj"; sleep 0.5; X key Return
sleep 15      # the events play at 10 ms each
X key Return  # Journal Playback Complete!
sleep 1
real_grab "$OUT/played.png"
X key ctrl+s
real_file_dialog; xdotool type --delay 30 "$OUT/played.zd"; sleep 0.5; X key Return; sleep 3
X key ctrl+q
sleep 4
STATUS=0
for doc in recorded played; do
    [[ -s "$OUT/$doc.zd" ]] || { echo "the $doc document was not saved"; STATUS=1; }
done
real_closed_cleanly || STATUS=1
if [[ $STATUS == 0 ]]; then
    ZD_JOURNAL_REAL_JOURNAL="$OUT/real.mj" ZD_JOURNAL_REAL_DOC="$OUT/played.zd" \
        ZD_JOURNAL_REAL_RECORDED="$OUT/recorded.zd" ZD_JOURNAL_REAL_PICTURE="$OUT/played.png" \
        QT_QPA_PLATFORM=offscreen "$BUILD"/test_app \
        --gtest_filter='JournalRoad.TheRealProgramsJournal*' | grep -v '^road:' | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
fi
echo "journal, document and grabs in $OUT"
exit "$STATUS"
