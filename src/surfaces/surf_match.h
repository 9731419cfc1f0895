// Matching a spline surface to a neighbour along a shared edge with tangent-plane (G1) or
// tangent-plane and curvature (G2) continuity: the inner rows of control points next to the
// edge are solved by collocation at the edge's Greville points, and knots are inserted along
// the edge where the check still fails. Pure work on the spline records; the entities are read
// and the result is made through the kernel glue.
#pragma once

#include <cstdint>
#include <vector>

#include "surfaces/spline_work.h"

class EntData;

// A point passes the G1 check when the cosine between the two normals is at least this (1°).
constexpr double kMatchCosine = 0.9998476951563913;
// A point fails the G2 check when the relative curvature gap is above this; also the least
// along-edge distance between a refined point and a knot inserted earlier in the same match.
constexpr double kMatchGapLimit = 0.01;
// The distance tolerance of a match; a tenth of it ends the nearest-point search on the target.
constexpr double kMatchTolerance = 0.005;
// Curvatures that differ by less than this count as equal.
constexpr double kMatchLeastCurvatureGap = 0.0007615242180436521;
// The shortest knot span that may take a refinement knot.
constexpr double kMatchShortestSpan = 5e-04;
// The iteration cap: five passes per control point along the longer direction, at most this.
constexpr int16_t kMatchMostPasses = 70;
// A candidate target edge whose summed distance reaches this is never taken.
constexpr double kMatchEdgeSearchLimit = 10000.0;

// Codes of MatchSurface_Iterate.
constexpr int16_t kMatchConverged = 0;
constexpr int16_t kMatchFailed = 1;          // memory, copy, clamping or an evaluation
constexpr int16_t kMatchNoGreville = 2;      // the knot vector along the edge has degree 0
constexpr int16_t kMatchSingular = 3;        // the collocation system of a step was singular
constexpr int16_t kMatchBadMode = 4;
constexpr int16_t kMatchNoSpan = 5;          // no knot span long enough to refine
constexpr int16_t kMatchAtCap = 6;           // the cap was reached with points still failing
constexpr int16_t kMatchBadWeight = 7;       // a step made a weight below the floor

// The state of one match, owned by the call: the caps of both loops and every knot value
// inserted into the result during it (the clamping of the matched side included), so that no
// match sees another's. The pass counts and the side tell what the call did.
struct MatchRun {
    int16_t capG1 = 0;
    int16_t capG2 = 0;
    std::vector<double> inserted;
    int32_t passesG1 = 0;  // G1 steps run
    int32_t passesG2 = 0;  // G2 steps run
    int16_t side = -1;     // 0 v start, 1 v end, 2 u start, 3 u end
    int16_t code = -1;     // what MatchSurface_Iterate answered
};

// The iteration cap of a moving surface with these control counts: 5 times the larger, at
// most kMatchMostPasses.
int16_t MatchSurface_Cap(int32_t uCount, int32_t vCount);

// SurfSpline_InsertKnotAt, recording the knot in the run when it went in.
int32_t MatchSurface_InsertKnot(MatchRun* run, int32_t direction, SurfSplineRec* record,
                                double t);

// The id of the target's edge display curve nearest to the moving surface's picked edge (the
// last edge curve with edgeId): the smallest sum of distances from ten points of the picked
// edge, below kMatchEdgeSearchLimit. 0 when the moving surface has no such edge curve or no
// candidate qualifies.
int32_t MatchSurface_CheckPair(EntData* target, EntData* moving, int32_t edgeId);

// The work records of a surface entity's first face (knots in the long form the kernel gives,
// multiplicities marked) and, with an edge id other than -1 and a curve record, the curve of
// that edge in the face's parameters; its forms and poles (u, v). 1, or 0 when the surface
// cannot be read as a spline or the edge curve cannot be had.
int16_t SurfSpline_FromSurface(EntData* surface, int32_t edgeId, SurfSplineRec* record,
                               CurveSplineRec* edge, int16_t forms[2], int16_t poles[2]);
// A curve entity's NURBS data as a work record (multiplicities marked). 1, or 0 without them.
int16_t CurveSpline_FromCurve(EntData* curve, CurveSplineRec* record);

// Which boundary of the moving surface the edge curve (in its parameters) lies on: 0 v start,
// 1 v end, 2 u start, 3 u end. Short-form knots.
int16_t MatchSurface_FindSide(const SurfSplineRec& moving, const CurveSplineRec& edge);

// The check point to refine among those measured: for G1 (g2 false) a point fails below the
// limit and the worst is the smallest, for G2 it fails above it and the worst is the largest.
// The points are scanned from the first (scan +1) or the last (scan -1); a later one replaces
// the worst only when strictly worse, so a tie goes to the point met first. A failing point
// whose along-edge coordinate lies within kMatchGapLimit of an inserted knot is passed over.
// -1 when no point is eligible.
int32_t MatchSurface_PickWorst(bool g2, double limit, const std::vector<double>& measures,
                               const std::vector<double>& along, int32_t scan,
                               const std::vector<double>& inserted);

// The iteration on the records (mode 0 G1, 1 G1 then G2): *result becomes the matched copy of
// the moving surface, short-form knots, the moving, the target and their edge curves given
// back as they came (knot forms and, for rational data, the centring). Codes above.
int16_t MatchSurface_Iterate(MatchRun* run, int16_t mode, double tolerance, double cosine,
                             double gapLimit, SurfSplineRec* moving, CurveSplineRec* movingEdge,
                             SurfSplineRec* target, CurveSplineRec* targetEdge,
                             SurfSplineRec* result);

// Matches the moving surface's edge (its kernel edge id) to the target (mode 0 G1, 1 G2). The
// result is a new kind-225 surface entity, regenerated, not in the document: 1 with *result
// set; 6 when the cap was reached and the result could not be built; else 0 with *result null
// (no target edge, a surface that cannot be read, any other iteration code). Nothing is shown
// but the kernel's report of refused result data. With report, the run is copied there.
int16_t MatchSurface_Apply(EntData* target, EntData* moving, int32_t edgeId, int16_t mode,
                           EntData** result, MatchRun* report = nullptr);

class ASurfClass;
// The rebuild of a match (kind 62): the moving surface (LINK_SURFACE_MATCH role 1) matched
// again to the target (role 2) at the stored edge id (parameter 1) in the stored mode (kind
// word 1), the result's body copied into the surface. Either surface without its edge curves
// gets them first. 0 without both parents or without a result (the old body kept).
int16_t SurfRegen_Match(ASurfClass* surface);
