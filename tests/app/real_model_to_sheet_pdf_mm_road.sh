#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) in a millimetre document: the 101.6 x 76.2 x 50.8
# block through Layer > Model to Sheet into an A3 sheet at scale 1 and the sheet exported as a
# PDF; the page holds no line of the model's layer and the front view measures 101.6 x 50.8 mm
# (tests/app/model_to_sheet_pdf_steps.sh has the steps and the checks).
#   tests/app/real_model_to_sheet_pdf_mm_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
source "$(dirname "$0")/model_to_sheet_pdf_steps.sh"
real_peer qpdf
real_peer pdftoppm
real_peer pdfinfo
model_to_sheet_page 4 "101.6 76.2 50.8" millimetre
real_twin test_app 'ModelToSheetRoad.TheSheetShowsOnlyItsLayersAndItsViewsAtTheWizardsScale'
real_done "a Model To Sheet page of a millimetre document holds the sheet alone, its front view 101.6 x 50.8 mm"
