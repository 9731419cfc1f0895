#!/usr/bin/env bash
# The real program under Xvfb, DWG export as R2004 and import: the road of
# real_dwg_exchange_road.sh with the version list's R2004 row taken in the export dialog
# (Shift+Tab twice from the list by format, Down), the file checked to be an AC1018 drawing, the
# grab compared with the headless road DwgExchangeRoad.ALineAndACircleGoOutAsR2004DwgAndComeBack.
#   tests/app/real_dwg2004_exchange_road.sh [build folder]
export ZD_DWG_EXCHANGE_R2004=1
source "$(dirname "$0")/real_dwg_exchange_road.sh" "$@"
