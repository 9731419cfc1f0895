#!/usr/bin/env bash
# The real program under Xvfb, DWG import of an R2007 drawing: the road of real_dwg_import_road.sh
# with tests/fixtures/dwg/walls_r2007.dwg (the walls drawing in the object layout of R2007 in its
# Reed-Solomon coded container, composed by tools/make_dwg_fixtures.py), its grab compared with
# the headless road DxfFileImportRoad.AnR2007DwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin.
#   tests/app/real_dwg2007_import_road.sh [build folder]
export ZD_DWG_ROAD_FIXTURE=walls_r2007.dwg
export ZD_DWG_ROAD_TWIN=AnR2007DwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin
export ZD_DWG_ROAD_GRAB=ZD_DWG2007_WALLS_REAL_GRAB
source "$(dirname "$0")/real_dwg_import_road.sh" "$@"
