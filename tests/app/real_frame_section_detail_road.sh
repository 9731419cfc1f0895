#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens the document of a composite tolerance
# frame, a section line and a detail label (tests/fixtures/document/frame_section_detail.zd);
# the window is grabbed (1) after View > Zoom All (its key e), then (2) after a click on the
# detail label's letter and a drag of it 60 pixels right and 40 down, Escape letting the
# selection go. The headless road (FrameSectionDetailRoad in test_app) takes the same steps and
# compares its pictures with the grabs over the drawing area. Both draw on a flat background.
# The letter's screen point is the one the headless run prints ("road: the detail label at x
# y"), read from its run before the real one.
#   tests/app/real_frame_section_detail_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'FrameSectionDetailRoad.*' >"$R/headless.txt"
read -r TX TY <<<"$(sed -n 's/^road: the detail label at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p' "$R/headless.txt" | head -1)"
[[ -n "$TX" ]] || real_fail "the headless run printed no point of the detail label"
echo "the detail label at $TX $TY"
cp tests/fixtures/document/frame_section_detail.zd "$R/frame_section_detail.zd"
real_flat_background
real_xvfb 1920x1080x24
real_program "$R/frame_section_detail.zd"
real_ready
# The program's window as the screen shows it (the probe saves it and starts nothing).
grab() {
    "$BUILD/zd_window_probe" "Zandor v8" "$OUT/grab-$1.png" 0 --grab ||
        real_fail "no picture of the window ($1)"
}
X mousemove 1500 900
X key e                                           # View > Zoom All
X mousemove 1501 900
grab 1                                            # 1: the whole document
X mousemove $((TX - 4)) $((TY - 4))
X mousemove "$TX" "$TY" click 1                   # the letter: the detail label selected
real_hold 0.6                                     # the press after it makes no double click
X mousemove "$TX" "$TY" mousedown 1
X mousemove $((TX + 20)) $((TY + 13))
X mousemove $((TX + 40)) $((TY + 27))
X mousemove $((TX + 60)) $((TY + 40)) mouseup 1   # dragged 60 right and 40 down
X key Escape                                      # the selection let go
X mousemove 1500 900
grab 2                                            # 2: the detail label moved
real_quit n
real_closed_cleanly
real_twin test_app 'FrameSectionDetailRoad.*' ZD_FSD_REAL_GRAB="$OUT/grab-1.png" \
    ZD_FSD_REAL_DRAGGED="$OUT/grab-2.png"
real_done "the frame, section line and detail label drawn, and the label dragged, as headless"
