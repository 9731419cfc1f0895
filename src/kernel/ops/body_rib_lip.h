// Rib and lip features at body level: profile curves carried to a base body (a wall grown
// from the curves, a covered profile run along the base's edges) and the helpers they share.
#pragma once

#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// The longest straight extension GEI_CurveFaceIntersections adds at an end.
inline constexpr double kCurveExtensionLength = 100.0;

// The open curve (a wire body) extended at its start and its end along the end tangents by
// straight lines of up to kCurveExtensionLength, each cut at its nearest hit on the body's
// faces; an end that hits nothing stays as it is. True with the joined wire, a new body owned
// by the caller, in *out; false (and *out null) when neither end reaches the body, the curve
// is closed or either body is missing. The curve itself is not changed.
bool GEI_CurveFaceIntersections(const BodyData* curve, const BodyData* body, BodyData** out);

// ---- rib ----------------------------------------------------------------------------------
// The most profile edges a rib sweeps (the rest are left out).
inline constexpr int kRibMaxEdges = 200;
// The rib's sweep runs 30 times its direction.
inline constexpr double kRibSweepScale = 30.0;

// The sweep vector of one rib wire: 30 x the direction, or, when the wire is planar and the
// direction lies in its plane (|n . u| < 1e-5), tilted off the plane by |u| / 10000 along its
// normal n and sideways by |u| / 100 along n x u. False for a wire without edges.
bool KernelRibSweepVector(const BodyData* wire, const Pt3D& direction, Pt3D* v);

// The rib's sheets: the profile wires' edges (at most kRibMaxEdges, in order) chained into
// wires, each swept along its KernelRibSweepVector (with the draft angle, in radians, when it
// is not 0). New bodies appended to sheets, owned by the caller; on failure none are left.
// KERR_NOT_FOUND when the profiles hold no edge (the rib fails without a report).
KernelResult KernelRibSheets(const std::vector<const BodyData*>& profiles, const Pt3D& direction,
                             double draftRadians, std::vector<BodyData*>& sheets);

// The lumps of the body that the curves lie on or in (every edge of a curve tested with
// GEI_EdgeInEntity code 0), united; the whole body when it has a single lump or no lump is
// touched. A new body in *out, owned by the caller; every piece made on the way is freed.
// Answers false only when the body cannot be copied or split; a failed union of the touched
// lumps answers the lumps united so far and its outcome in *unionResult.
bool GEI_SeparateByCurves(const BodyData* body, const std::vector<const BodyData*>& curves,
                          BodyData** out, KernelResult* unionResult = nullptr);

// The settings of a rib: style 1 one side, 2 two thicknesses, 3 both sides (others: the
// sheet as it is); flip puts the wall on the other side; the thicknesses; the draft angle in
// degrees; the direction (its length counts: the sweep is 30 x it).
struct KernelRibParams {
    int16_t style = 1;
    bool flip = false;
    double thickness = 0.0;
    double second = 0.0;
    double draftDegrees = 0.0;
    Pt3D direction;
};

// Whether the rib's thicknesses can be used: style 1 and 3 need a finite thickness other than
// 0, style 2 two finite ones, not both 0.
bool KernelRibThicknessUsable(const KernelRibParams& params);

// The rib: each sheet of the profiles thickened, clipped by the body built so far, cut down
// to the lumps the profiles touch and united into a copy of the base. The new body in *out
// (owned by the caller); on failure nothing is left and the outcome says why (KERR_NOT_FOUND
// without profile edges, which is not reported).
KernelResult KernelRibFeature(const BodyData* base, const std::vector<const BodyData*>& profiles,
                              const KernelRibParams& params, BodyData** out);

// ---- lip ----------------------------------------------------------------------------------

// How close in angle (radians) two edges' tangents at a shared vertex must be for the edges to
// continue one smooth chain.
inline constexpr double kSmoothChainAngle = 1e-4;

// The settings of a lip: add (unite) or cut (subtract) the swept profile; follow each named
// edge's smooth chain; take the boundary of the face named first; the side the profile's
// normal must face; the profile's reference point; the ids naming the base's edges (or face).
struct KernelLipParams {
    bool add = true;
    bool smooth = false;
    bool faceMode = false;
    Pt3D xAxis;
    Pt3D reference;
    std::vector<int32_t> ids;
};

// The edge of the body and the edges continuing it smoothly at both ends (tangents parallel
// within kSmoothChainAngle), in path order; empty for a null edge.
std::vector<KernelRef> KernelSmoothEdgeChain(const KernelRef& edge);

// The lip's path in the base: the edges the ids name (each with its smooth chain when asked),
// or the edges of the face the first id names, joined into one wire, a new body in *path.
// KERR_NOT_FOUND (not reported) when no edge was found; KERR_MAKE_SHAPE when the edges do not
// join into one wire.
KernelResult KernelLipPathWire(BodyData* base, const KernelLipParams& params, BodyData** path);

// A copy of the profile sheet carried so that its reference point lies on the path's start and
// its normal (reversed when it points against xAxis) runs along the start direction.
KernelResult KernelPlaceProfileAtPathStart(const BodyData* profile, const Pt3D& xAxis,
                                           const Pt3D& start, const Pt3D& startDirection,
                                           const Pt3D& reference, BodyData** placed);

// The profile sheet's outline swept along the path wire and closed into a solid.
KernelResult KernelSweepProfileAlongPath(const BodyData* profile, const BodyData* path,
                                         BodyData** swept);

// The lip: the covered profile placed at the start of the path, swept along it and united
// with (or subtracted from) a copy of the base. The new body in *out, owned by the caller.
KernelResult KernelLipFeature(BodyData* base, const BodyData* profile,
                              const KernelLipParams& params, BodyData** out);
