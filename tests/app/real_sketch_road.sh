#!/bin/bash
# The real program under Xvfb: Splines > Sketch (item 3 of the Splines cell's pop-out) and a
# half-circle stroke dragged with the button held (xdotool); the probe saves the window picture
# (argument 1) afterwards. Compare it with the headless run of the same road:
#   ZD_CURVE_REAL_SKETCH=picture build/test_app --gtest_filter=*ASketchByADrag*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
real_probe "${1:-/tmp/zd_real_sketch.png}" 30
sleep 10  # the program is up and waiting in its main loop
# The Splines cell held: its pop-out, Sketch (item 3).
X mousemove 15 229 mousedown 1
sleep 0.5
X mousemove 40 229
X mousemove 136 229
X mousemove 137 229 mouseup 1
# The stroke: pressed at 500 400, over the top to 700 400.
X mousemove 500 400 mousedown 1
REAL_STEP=0.02
X mousemove 501 393
X mousemove 502 385
X mousemove 503 377
X mousemove 505 370
X mousemove 508 362
X mousemove 511 355
X mousemove 515 348
X mousemove 520 342
X mousemove 524 336
X mousemove 530 330
X mousemove 536 324
X mousemove 542 320
X mousemove 548 315
X mousemove 555 311
X mousemove 562 308
X mousemove 570 305
X mousemove 577 303
X mousemove 585 302
X mousemove 593 301
X mousemove 600 300
X mousemove 607 301
X mousemove 615 302
X mousemove 623 303
X mousemove 630 305
X mousemove 638 308
X mousemove 645 311
X mousemove 652 315
X mousemove 658 320
X mousemove 664 324
X mousemove 670 330
X mousemove 676 336
X mousemove 680 342
X mousemove 685 348
X mousemove 689 355
X mousemove 692 362
X mousemove 695 370
X mousemove 697 377
X mousemove 698 385
X mousemove 699 393
X mousemove 700 400
REAL_STEP=0.3
X mouseup 1
X mousemove 900 700
wait $PROBE; echo "probe rc $?"
