#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): Window > Surfaces through the menu bar, then the
# Features, Utils and Local cells held in turn, each pop-out grabbed while it is open and let go
# on the held cell (nothing chosen). The headless half (PalettePictures.REAL_SurfacesPopOutsShowPictures
# in test_app) finds a picture in every cell of each grabbed pop-out, as its own headless road
# finds a picture file for every cell of every palette.
#   tests/app/real_surface_pictures_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel
real_xvfb 1920x1080x24
real_program
real_ready
# Window > Surfaces (the Window menu's third item).
X key alt+w
X key Down
X key Down
X key Return
# A cell of the Surfaces palette held until its pop-out opens, grabbed, let go on the cell
# itself (nothing chosen, nothing torn off).
HOLD() {
    X mousemove 15 "$1" mousedown 1
    real_wait_change 40 $(($1 - 14)) 200 30
    real_wait_stable 30 $(($1 - 14)) 300 30
    real_grab "$OUT/surface_popout_$2_real.png"
    X mouseup 1
    X key Escape
    X mousemove 900 800
}
HOLD 463 features
HOLD 487 utils
HOLD 511 local
real_quit n
real_twin test_app 'PalettePictures.REAL_SurfacesPopOutsShowPictures' ZD_SURFACE_PICTURES_GRABS="$OUT"
real_done "every cell of the Surfaces palette's Features, Utils and Local pop-outs shows a picture in the real program"
