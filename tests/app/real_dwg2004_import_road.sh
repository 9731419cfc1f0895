#!/usr/bin/env bash
# The real program under Xvfb, DWG import of an R2004 drawing: the road of real_dwg_import_road.sh
# with tests/fixtures/dwg/walls_r2004.dwg (the walls drawing in the paged container of R2004,
# composed by tools/make_dwg_fixtures.py), its grab compared with the headless road
# DxfFileImportRoad.AnR2004DwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin.
#   tests/app/real_dwg2004_import_road.sh [build folder]
export ZD_DWG_ROAD_FIXTURE=walls_r2004.dwg
export ZD_DWG_ROAD_TWIN=AnR2004DwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin
export ZD_DWG_ROAD_GRAB=ZD_DWG2004_WALLS_REAL_GRAB
source "$(dirname "$0")/real_dwg_import_road.sh" "$@"
