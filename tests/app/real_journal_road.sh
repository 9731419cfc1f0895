#!/usr/bin/env bash
# The real program under Xvfb: Animation > Record Journal (typed path), two lines with the
# Lines cell and a block from the Solids palette through real pointer and key events, Stop
# Journal, the document saved (recorded.zd) and the program quit; a second start plays the
# journal (the closing message answered with Enter, the screen grabbed) and saves what it built
# (played.zd). The headless road then plays the real journal and compares its document with
# both and its frame with the grab (JournalRoad.REAL_TheRealProgramsJournal... in test_app,
# whose "road: ..." lines give the screen points).
#   tests/app/real_journal_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_program
real_ready
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A path typed into the companion's file dialog, which the program waits for.
PATHKEYS() {
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync
}
X key alt+a
XN key r
PATHKEYS "$OUT/real.mj"
# The Lines cell's own tool (Single Line) and two lines.
X mousemove 15 109 click 1
CLICK 737 656
CLICK 1166 656
CLICK 737 420
CLICK 1123 356
X key Escape
# Window > Solids, the Block cell, two corners and a height.
real_solids_palette
X mousemove 55 85 click 1
CLICK 866 592
CLICK 1037 485
CLICK 1037 420
X key Escape
X key alt+a
X key t                                    # Stop Journal
real_wait_file "$OUT/real.mj"
echo "journal lines: $(wc -l <"$OUT/real.mj")"
XN key ctrl+s
PATHKEYS "$OUT/recorded.zd"
real_wait_file "$OUT/recorded.zd"
real_quit n
real_closed_cleanly
# A second start with fresh settings plays the journal from the same beginning (the Solids
# palette hidden, as the recording began).
real_homes "$R/env2"
real_inch_per_pixel
real_program
real_ready
X key alt+a
XN key p
real_file_dialog
XD type --delay 20 "$OUT/real.mj"
XD key Return
# The events play at 10 ms each, then the program tells that the playback is complete.
real_answer_box Return '^Journal$' 60
real_wait_gone '^Journal$'
real_sync
real_grab "$OUT/played.png"
XN key ctrl+s
PATHKEYS "$OUT/played.zd"
real_wait_file "$OUT/played.zd"
real_quit n
real_closed_cleanly
real_twin test_app 'JournalRoad.REAL_TheRealProgramsJournalPlaysHereToTheDocumentItsPlaybackSaved' \
    ZD_JOURNAL_REAL_JOURNAL="$OUT/real.mj" ZD_JOURNAL_REAL_DOC="$OUT/played.zd" \
    ZD_JOURNAL_REAL_RECORDED="$OUT/recorded.zd" ZD_JOURNAL_REAL_PICTURE="$OUT/played.png"
real_done "a journal recorded by real input plays back in the real and the headless program to the same document and picture"
