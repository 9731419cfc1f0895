// The circles and arcs families of the Tools palette: circles by centre and point, by two
// opposite points and through three points (tangent to curves while Control is held), arcs by
// centre, through three points and tangent to a direction; their entry-bar fields, copies of
// the last circle with Control, and the re-opening of a selected circle or arc.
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

// Control-key hooks.
int16_t CircleTool_OnControl(int16_t);
int16_t CircleTool_OnControlTangent(int16_t);

// The remembered radius (inches); the arcs pop-up sets 10 mm in metric documents.
double& CircleTool_Radius();
void CircleTool_SetMetricRadius();
// Tangent curves recorded for the points of a three-point tool (tests).
EntData** CircleTool_TangentCurves();
void CrvTool_ResetCircleTools();
