// The tangent cover: a net surface closing a four-sided gap between surfaces and curves, whose
// section curves leave each boundary tangentially to the surface on its other side.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class ASurfClass;
class BSplClass;
class CurveClass;
class qenList;

// A boundary lies on a surface when its points at 0, 1/3, 2/3 and 1 of its length are this near.
constexpr double kCoverOnSurface = 0.005;
// The boundary curves are chained and oriented within this.
constexpr double kCoverChainTolerance = 0.001;
// The points beside the boundary that tell the face's side lie this far from it.
constexpr double kCoverSideProbe = 0.1;

// Point and unit direction of the curve at the fraction f of its length. False when the curve
// has no length to walk.
bool Curve_PointAtFraction(CurveClass* curve, double f, Pt3D* point, Pt3D* direction);

// The four boundary curves of the cover, new copies appended to *boundary (the caller owns
// them): a curve parent copied, a kernel surface parent giving its edge curve whose edge id is
// the cover's parameter of the parent's position (parameters 1 to 5; its edge curves made
// first when it has none); a parent of any other kind, or a surface without that edge, gives
// none. True when exactly four were found (otherwise *boundary holds what was found).
bool TangentCover_CollectBoundary(ASurfClass* cover, qenList* parents, qenList* boundary);

// The first kernel surface of the parents on which the curve lies (kCoverOnSurface); null.
ASurfClass* TangentCover_FindAdjacentSurface(CurveClass* curve, qenList* parents);

// The foot of x on the nearest facet of the surface (the facets made first when it has none),
// the search ended below 0.00001; x itself, *onFacet false, when no foot lies inside a facet.
Pt3D FaceList_ClosestFacetPoint(ASurfClass* surface, const Pt3D& x, bool* onFacet);

// Of the surface derivatives at p the one less parallel to the boundary direction d (the
// second on a tie), with its own length, turned to point away from the face across the
// boundary: the side whose probe point lies on a facet is the face's; where both or neither
// do, the probe farther from its foot is.
Pt3D TangentCover_CrossDirection(const Pt3D& p, const Pt3D& du, const Pt3D& dv, const Pt3D& d,
                                 ASurfClass* face);

// A handle longer than the chord between p and q is cut to half the chord.
void TangentCover_ClampHandles(const Pt3D& p, const Pt3D& q, Pt3D* h0, Pt3D* h1);

// A new section (a B-spline of points with handles: P, Q, H0, H1) from curve a to curve b at
// the fraction t of their lengths: each end leaves across its boundary along the surface the
// boundary lies on, or takes the blend of the side curves' end derivatives when it lies on
// none. Null when neither boundary lies on a surface of the parents.
BSplClass* TangentCover_MakeSection(CurveClass* a, CurveClass* b, CurveClass* sideA,
                                    CurveClass* sideB, double t, qenList* parents);

// Each inner curve of v refitted through its ends and the points of u's inner curves at its
// place, its end handles kept in direction at half the end chords.
void TangentCover_FitSections(qenList* u, qenList* v);

// The net of the cover from its parents: parameter 6 curves each way (below 2 stored as 2.0).
// Not exactly four boundary curves, a chain that does not close the four, or a failing net:
// false, nothing built, the cover's body kept. Every curve made on the way is deleted.
bool TangentCover_BuildNet(ASurfClass* cover, qenList* parents);

// The rebuild of a tangent cover (kind 63): its parents by LINK_COONS_SURF in link order.
int16_t SurfRegen_TangentCover(ASurfClass* cover);
