#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080), older Dorrin 3D export: File > Open of
# tests/fixtures/drm/two_layers.drm through the companion's file dialog; File > Export by
# keyboard (Tab to the list by format, Down twice: "*.DRM, *.DR6", Return), the exported file's
# path typed into the save dialog; File > Close; File > New; File > Open of the exported file. The window probe
# grabs the window at the end: the fixture's line, arc, point, ellipse, chain, spline and texts
# as the file that was exported shows them. The exported file has the mode the umask (022)
# gives, as every export. The headless road of the fixture (DrmOpenRoad in test_app) compares
# its picture with the grab over the drawing area; the headless road of an export
# (DrmExportRoad) checks what comes back: a dashed line dashed, a volume with its edges.
#   tests/app/real_drm_export_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/two_layers.drm"
OUTFILE="$R/exported.dr6"
cp tests/fixtures/drm/two_layers.drm "$FILE"
umask 022
real_xvfb 1920x1080x24
real_probe "$OUT/drm_export_real.png" 900
real_ready
# File > Open of the fixture.
X key alt+f
XN key o
real_file_dialog '^Open$'
XD type --delay 20 "$FILE"
XD key Return
real_sync
real_wait_gone '^Open$'
# File > Export: the list by format, "*.DRM, *.DR6".
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down
X key Down
XN key Return
real_file_dialog
XD type --delay 20 "$OUTFILE"
XD key Return
real_sync
real_wait_file "$OUTFILE"
mode=$(stat -c %a "$OUTFILE")
[[ "$mode" == 644 ]] || real_fail "the exported file has mode $mode, not the umask's 644"
# File > Close of the fixture's document (its save question, when it asks, answered No), File >
# New, then File > Open of the exported file.
X key alt+f; X key c
for _ in $(seq 30); do
    if xdotool search --onlyvisible --name '^Zandor$' >/dev/null 2>&1; then
        real_answer_box n
        break
    fi
    sleep 0.1
done
real_sync
X key alt+f
X key n
real_sync
real_hold 1
X key alt+f
XN key o
real_file_dialog '^Open$'
XD type --delay 20 "$OUTFILE"
XD key Return
real_sync
real_wait_gone '^Open$'
X mousemove 1500 900
real_probe_end n                                   # the exported file's curves and texts
real_closed_cleanly
real_twin test_app 'DrmOpenRoad.*' ZD_DRM_REAL_GRAB="$OUT/drm_export_real.png"
real_twin test_app 'DrmExportRoad.ExportedModel*'
real_done "an exported older file (mode 644) opened again through the companion's dialog shows the fixture's curves as headless"
