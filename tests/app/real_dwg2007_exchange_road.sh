#!/usr/bin/env bash
# The real program under Xvfb, DWG export as R2007 and import: the road of
# real_dwg_exchange_road.sh with the version list's R2007 row taken in the export dialog
# (Shift+Tab twice from the list by format, Down twice), the file checked to be an AC1021
# drawing, the grab compared with the headless road
# DwgExchangeRoad.ALineAndACircleGoOutAsR2007DwgAndComeBack.
#   tests/app/real_dwg2007_exchange_road.sh [build folder]
export ZD_DWG_EXCHANGE_ROWS=2
source "$(dirname "$0")/real_dwg_exchange_road.sh" "$@"
