// Project (curves projected onto a solid or surface along two points, or imprinted on it with
// Control held), Surf/Surf Intersect (the curves where two bodies meet) and Curve/Surf
// Intersect (the points where curves cross bodies), each result tied to its inputs by a hidden
// surface node.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class ASurfClass;
class EntData;
class qenList;

constexpr uint8_t kSurfKindProjection = 50;
constexpr uint8_t kSurfKindSurfSurf = 51;
constexpr uint8_t kSurfKindCurveSurf = 53;
constexpr uint8_t kSurfKindImprint = 60;
// The most points one curve and one body give.
constexpr int16_t kMostCrossings = 100;

// The commands of the "SurfUtls:" pop-up's items 1 to 3; each runs until the break flag stays
// raised.
void SurfCmd_Project();
void SurfCmd_SurfSurfIntersect();
void SurfCmd_CurveSurfIntersect();

// A stored projection method as the command takes it: 1 to 3, anything else 1.
int16_t SurfCmd_ProjectMethod(int32_t stored);
// One hidden kind-50 node per entity of the list, recorded as new, tied to it and the target;
// a curve is projected onto the target along p1 - p0 and each new curve, oriented against its
// source (NearestPlaneCrossing: a crossing below half its length turns it), hangs below the node. The caller holds the undo group open. The curves made.
int32_t SurfCmd_ProjectCurves(EntData* target, int16_t method, qenList* curves, int32_t faceId,
                              const Pt3D& p0, const Pt3D& p1);
// The imprint of the curves on the target along p1 - p0: an imprinted solid (kind 46) for a
// solid, an imprinted surface (kind 60) for a surface, nothing for anything else. On success
// the target is hidden with undo and the result recorded as new; a result that cannot be built
// is dropped. The result, or null.
EntData* SurfCmd_ImprintCurves(EntData* target, int16_t method, qenList* curves, int32_t faceId,
                               const Pt3D& p0, const Pt3D& p1);
// The imprint flag Control sets during Project's curve pick.
int16_t SurfCmd_ProjectImprintFlag();
// Project's hook while the curves are picked: a new Control press stamp sets the imprint flag
// (message 2105), an ended (-1) or no press clears it. Answers 0.
int16_t ProjectCmd_CtrlHook(int16_t code);
// The section curves of two bodies under a hidden kind-51 node in one undo group (1450);
// nothing, and no undo step, when they do not meet. The curves made.
int32_t SurfCmd_IntersectPair(EntData* first, EntData* second);
// The points where the curve crosses each solid or surface of highlight 2, at most 100 a body,
// each body's under a hidden kind-53 node; the caller holds the undo group open. The points
// made.
int32_t SurfCmd_CurveHits(EntData* curve);

// Back to the start state (tests).
void SurfCmdIntersect_Reset();
