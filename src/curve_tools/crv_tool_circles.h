// The circles and arcs families of the Tools palette: circles by centre and point, by two
// opposite points and through three points (tangent to curves while Control is held), arcs by
// centre, through three points and tangent to a direction; their entry-bar fields, copies of
// the last circle with Control, and the re-opening of a selected circle or arc; the circle of a
// remembered diameter touching two picked curves, with its candidates stepped through by Control.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class CircleClass;
class EntData;
class InputEvent;

void CrvTool_CircleCenterPoint();
void CrvTool_CircleOppositePoint();
// 1 circles, 0 arcs.
void CrvTool_Circle3Point(int16_t circleMode);
void CrvTool_ArcCenterPoint();
void CrvTool_ArcTangent();
void CrvTool_EditCircleEntity(EntData* circle);
// The circle of the remembered diameter touching two picked curves: every pair of picks offers
// the tangent circles found (at most kTangentCandidates), one on show at a time; releasing
// Control shows the next; the one on show becomes a circle of the document at the next pair or
// when the tool ends.
void CrvTool_CircleTangent();
constexpr int32_t kTangentCandidates = 8;
// One pick of a curve with only the assistant's curve snap: the curve and the picked point; 1,
// or 0 when the break flag ended the pick.
int16_t CrvTool_PickCurve(EntData** curve, Pt3D* point);

// Adds a made circle to the document as one undo step (text 147) and makes it the entry bar's
// entity and the last circle; 0 when there is nothing to add.
int16_t CircleTool_Commit(EntData* circle);

// Rubber bands (input, cursor, code).
void CircleRubber_TwoPoint(InputEvent* input, Pt3D* cursor, int16_t code);
void CircleRubber_ThreePoint(InputEvent* input, Pt3D* cursor, int16_t code);
void ArcRubber_Center(InputEvent* input, Pt3D* cursor, int16_t code);
// The frame of a three-point circle, an arc by centre keeping the plane it chose first.
void CircleRubber_SetPlane(CircleClass* circle, const Pt3D pts[3]);

// The entry bars and their handlers.
void CircleBar_ShowCenter(EntData* circle);
void CircleBar_ShowCenterValues(const Pt3D& centre, double diameter);
void CircleBar_ShowOpposite(EntData* circle);
void CircleBar_ShowThreePoint(EntData* circle);
void ArcBar_ShowCenter(EntData* circle, const Pt3D* centre);
void ArcBar_ShowTangent(EntData* circle);
void CircleBar_ApplyCenter(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                           int16_t index, int16_t quiet);
void CircleBar_ApplyOpposite(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* kinds, int16_t index, int16_t quiet);
void CircleBar_ApplyThreePoint(char texts[kEntryBarTextSize * kEntryBarFields],
                               const uint8_t* kinds, int16_t index, int16_t quiet);
void ArcBar_ApplyCenter(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                        int16_t index, int16_t quiet);
void ArcBar_ApplyTangent(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                         int16_t index, int16_t quiet);

// The tangent circle's bar (its diameter: the given circle's, or the remembered one, which it
// then remembers) and its handler: a committed diameter rebuilds the circle on show.
void CircleBar_ShowDiameter(EntData* circle);
void CircleBar_ApplyTangentDiameter(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* kinds, int16_t index, int16_t quiet);

// Control-key hooks.
int16_t CircleTool_OnControl(int16_t);
int16_t CircleTool_OnControlTangent(int16_t);
// A release of Control shows the next tangent candidate (after the last the first again).
int16_t TangentCircle_OnControl(int16_t code);

// The tangent circles of the remembered radius for two curves, the hint choosing the sides:
// the 8 nearest the hint are kept, the first is put on show in the document (no undo step yet)
// and made the bar's entity; without any, message 188 (title 189). Answers the count.
int32_t TangentCircle_Offer(EntData* first, EntData* second, const Pt3D& hint);
// The candidate on show becomes a committed circle (one undo step); the others are deleted.
void TangentCircle_KeepShown();
// The candidates on offer (tests): their slots, count and the 1-based index on show.
CircleClass* const* TangentCircle_Candidates(int32_t* count, int32_t* shown);

// The remembered radius (inches); the arcs pop-up sets 10 mm in metric documents.
double& CircleTool_Radius();
void CircleTool_SetMetricRadius();
// Tangent curves recorded for the points of a three-point tool (tests).
EntData** CircleTool_TangentCurves();
void CrvTool_ResetCircleTools();
