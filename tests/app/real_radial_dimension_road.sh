#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens the document of a circle with its
# radius, diameter and centre mark and two lines with their angular dimension
# (tests/fixtures/document/radial_dimensions.zd); the window probe grabs the window after View >
# Zoom All (its key e). Then the headless road (RadialDimensionRoadTest in test_app) takes the
# same steps, checks the leaders, arcs and marks and compares its picture with the grab over the
# drawing area.
#   tests/app/real_radial_dimension_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
cp tests/fixtures/document/radial_dimensions.zd "$R/radial.zd"
# The headless road draws on a flat background: the real one is asked for the same.
real_flat_background
real_xvfb 1920x1080x24
PICTURE="$OUT/radial_real.png"
real_probe "$PICTURE" 600 "$R/radial.zd"
real_ready
X mousemove 1500 900
X key e                                           # View > Zoom All
X mousemove 1501 900
real_probe_end n                                  # the whole document
real_twin test_app 'RadialDimensionRoadTest.*' ZD_RADDIM_REAL_GRAB="$PICTURE"
real_done "the radius, diameter, centre mark and angular dimension of the opened document match the headless road's window"
