// The point tools (item 4 of the lines pop-up): points at clicked or typed positions, points
// spaced evenly along picked curves, grids of points on picked surfaces and hot-button points;
// the method is chosen with the message line's picture buttons and remembered between runs.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// Point methods.
constexpr uint8_t kPointAtLocation = 0;
constexpr uint8_t kPointsAlongCurves = 1;
constexpr uint8_t kPointsOnSurfaces = 2;
constexpr uint8_t kHotButtonPoint = 3;

// The remembered method ("LastPointSelect"); a value above 3 is taken as 0 when the tools
// start.
uint8_t& CrvTool_PointMethod();

void CrvTool_RunPoints();
void CrvTool_PointAtLocation();
void CrvTool_PointsAlongCurve();
void CrvTool_PointsOnSurface();
void CrvTool_HotButtonPoint();
void CrvTool_EditPoint(EntData* point);
void CrvTool_ShowPointFields(const Pt3D& position);

// Places n points evenly by length along each curve of the list (ends included) under one
// container per curve, as one undo step (text 336 unless given); non-zero when it placed any.
int16_t CrvTool_PlacePointsAlongCurves(qenList* curves, int32_t n, uint32_t undoText);
// The container of a U x V grid of points on a surface, linked to it (nothing above 254).
void CrvTool_PlacePointsOnSurface(EntData* surface, int32_t u, int32_t v);

void CrvTool_PointFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                const uint8_t* kinds, int16_t index, int16_t quiet);
void CrvTool_AlongCountChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                               const uint8_t* kinds, int16_t index, int16_t quiet);
void CrvTool_SurfaceCountsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t* kinds, int16_t index, int16_t quiet);
// Typed values of the hot-button method: move the entry bar's hot-button point or make one.
void HotButton_FieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* kinds, int16_t index, int16_t quiet);
int16_t CrvTool_PointCtrlHook(int16_t);

// State read by tests.
int16_t CrvTool_PointStyle();
int32_t CrvTool_AlongCount();
void CrvTool_SurfaceCounts(double* u, double* v);
qenList* CrvTool_CurveList();
void CrvTool_ResetPointTools();
