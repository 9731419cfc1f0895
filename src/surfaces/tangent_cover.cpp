// The tangent cover net: the boundary gathered from curve and surface parents, chained and
// oriented, the sections between opposite boundaries with handles across the neighbouring
// surfaces, their refit through the other family, and the net.
#include "surfaces/tangent_cover.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_chains.h"
#include "curves/curve_class.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_lofts.h"
#include "surfaces/surf_regen.h"

namespace {

// Builds a four-sided cover whose sections follow the tangents of the neighbouring faces.
// SurfRegen_TangentCover lists the linked parents and TangentCover_BuildNet works in a fixed
// order: copy four boundary curves, chain and orient them, reverse two so that opposite sides run
// alike, make inner sections both ways, refit one family through the other and pass both to the
// net builder. The curves in these lists are copies or new sections, so reversing them leaves the
// parents alone, and they have to be deleted when the work ends.
constexpr int32_t kCoverMostEdgeParams = 5;
// A foot nearer than this is taken at once, without looking at the remaining facets.
constexpr double kFacetStop = 0.00001;
// A facet has to be nearer than this to count at all.
constexpr double kFacetFar = 1000.0;

CurveClass* CurveAt(qenList* list, int32_t i) {
    return dynamic_cast<CurveClass*>(static_cast<EntData*>(list->GetItem(i)));
}

void DeleteCurves(qenList* list) {
    for (int32_t i = 0; i < list->GetCount(); ++i)
        delete static_cast<EntData*>(list->GetItem(i));
    // Emptied after the deletes so that the list keeps no dangling pointers.
    list->RemoveAll(0, 0);
}

CurveClass* Copy(EntData* curve) {
    // Cloning under the identity gives a plain copy that can be reversed or deleted without
    // touching the parent.
    Matrix3D identity;
    identity.Identity();
    return dynamic_cast<CurveClass*>(curve->CloneTransformed(&identity));
}

// The derivative of the side curve at its start (0) or end (1), scaled to the length.
Pt3D SideDerivative(CurveClass* side, double at, double length) {
    Pt3D p, d;
    if (!side || !side->Evaluate(2, at, &p, &d))
        return Pt3D();
    return Pt3DScaleToLength(d, length);
}

bool InsideTriangle(const Pt3D& x, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    // x is inside when it lies on the same side of all three edges, seen along the normal n; zero
    // counts, so edges and corners are inside. For a = (0,0), b = (4,0), c = (0,4), the point
    // (1,1) gives 64, 128 and 64, while (5,1) makes the second value negative and the first
    // positive.
    const Pt3D n = Cross(b - a, c - a);
    const double s0 = Dot(Cross(b - a, x - a), n), s1 = Dot(Cross(c - b, x - b), n),
                 s2 = Dot(Cross(a - c, x - c), n);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

}  // namespace

bool Curve_PointAtFraction(CurveClass* curve, double f, Pt3D* point, Pt3D* direction) {
    if (!curve)
        return false;
    const double length = curve->GetLength(0.0, 1.0);
    Pt3D tan;
    double t = 0.0;
    curve->PointAtLength(f * length, point, &tan, &t);
    // A zero tangent is passed on as it is, which avoids a division by zero.
    const double l = tan.Length();
    *direction = l > 0.0 ? tan * (1.0 / l) : tan;
    // A curve without length answers false, though point and direction have been written.
    return length > 0.0;
}

bool TangentCover_CollectBoundary(ASurfClass* cover, qenList* parents, qenList* boundary) {
    // k is also the index of the edge number in cover->Dimension, so a null parent or a curve
    // still uses up its place.
    for (int32_t k = 0; parents && k < parents->GetCount(); ++k) {
        auto* parent = static_cast<EntData*>(parents->GetItem(k));
        if (!parent)
            continue;
        if (parent->GetCategory() == ENT_CATEGORY_CURVE) {
            if (CurveClass* copy = Copy(parent))
                boundary->Append(copy);
            continue;
        }
        auto* surface = dynamic_cast<ASurfClass*>(parent);
        // The value must be finite before the conversion to int32_t below, which is undefined for
        // infinities and not-a-number.
        if (!surface || k >= kCoverMostEdgeParams || !std::isfinite(cover->Dimension[k]))
            continue;
        if (surface->EdgeCurves.GetCount() == 0)
            surface->Tessellate(1, 0, 0);
        const auto id = static_cast<int32_t>(cover->Dimension[k]);
        for (int32_t i = 0; i < surface->EdgeCurves.GetCount(); ++i)
            if (CurveClass* edge = CurveAt(&surface->EdgeCurves, i); edge && edge->GetEdgeId() == id) {
                if (CurveClass* copy = Copy(edge))
                    boundary->Append(copy);
                break;
            }
    }
    // Exactly four sides are needed. On false the copies made so far stay in the list, and the
    // caller deletes them.
    return boundary->GetCount() == 4;
}

ASurfClass* TangentCover_FindAdjacentSurface(CurveClass* curve, qenList* parents) {
    for (int32_t k = 0; curve && parents && k < parents->GetCount(); ++k) {
        auto* surface = dynamic_cast<ASurfClass*>(static_cast<EntData*>(parents->GetItem(k)));
        if (!surface || !surface->IsType(QEN_ASURFACE))
            continue;
        bool on = true;
        // All four places along the curve must lie on the surface, so touching it at one point is
        // not enough. The first parent that passes is taken.
        for (double f : {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0}) {
            Pt3D p, d, nearest;
            double u = 0, v = 0;
            int32_t face = -1;
            Curve_PointAtFraction(curve, f, &p, &d);
            if (!GEI_EntityClosestPoint(surface, p, &nearest, &u, &v, &face) ||
                Distance(nearest, p) > kCoverOnSurface) {
                on = false;
                break;
            }
        }
        if (on)
            return surface;
    }
    return nullptr;
}

Pt3D FaceList_ClosestFacetPoint(ASurfClass* surface, const Pt3D& x, bool* onFacet) {
    *onFacet = false;
    if (!surface)
        return x;
    if (!surface->FaceList || surface->FaceList->GetFaceCount() == 0 || surface->FacetsStale)
        surface->Facet();
    // Read again after the facets are made, since the face list may have been null before.
    FaceListClass* cache = surface->FaceList;
    if (!cache)
        return x;
    // Until a facet qualifies, the answer is x itself with onFacet false.
    Pt3D best = x;
    double bestDistance = kFacetFar;
    for (int32_t f = 0; f < cache->GetFaceCount(); ++f) {
        const DPt3D* vertices = cache->GetVerticesAt(f);
        const FacetView facets = cache->GetFacetsAt(f);
        const int32_t nv = cache->GetVertexCountAt(f), nf = cache->GetFacetCountAt(f);
        if (!vertices || !facets)
            continue;
        for (int32_t i = 0; i < nf; ++i) {
            const FacetRec r = facets[i];
            Pt3D c[3];
            bool usable = true;
            for (int32_t k = 0; k < 3; ++k) {
                // An index outside the face's vertices would read past the array, so such a facet
                // is passed over.
                if (r.vertex[k] < 0 || r.vertex[k] >= nv) {
                    usable = false;
                    break;
                }
                c[k].SetFromDPt3D(vertices[r.vertex[k]]);
            }
            if (!usable)
                continue;
            Pt3D normal, foot;
            NormalOfThreePoints(&normal, &c[0], &c[1], &c[2]);
            // A facet without area has no plane to project onto.
            if (normal.Length() == 0.0)
                continue;
            ProjectPointToPlane(&foot, &x, &normal, &c[0]);
            const bool inside = InsideTriangle(foot, c[0], c[1], c[2]);
            const double d = Distance(foot, x);
            // The foot must fall inside the facet; the nearest edge is not tried. A point beside
            // the face therefore reports no facet, which lets TangentCover_CrossDirection tell the
            // two sides of a boundary apart.
            if (inside && d < bestDistance) {
                best = foot;
                bestDistance = d;
                *onFacet = true;
                if (d < kFacetStop)
                    return best;
            }
        }
    }
    return best;
}

Pt3D TangentCover_CrossDirection(const Pt3D& p, const Pt3D& du, const Pt3D& dv, const Pt3D& d,
                                 ASurfClass* face) {
    // Gives the cosine between w and the boundary direction d, which must be a unit vector: 0 is
    // square to the boundary, 1 runs along it. A zero vector scores 1, so a usable one is
    // preferred. With 0.9 for du and 0.1 for dv, dv is taken.
    auto across = [&](const Pt3D& w) {
        const double l = w.Length();
        return l > 0.0 ? std::fabs(Dot(w * (1.0 / l), d)) : 1.0;
    };
    Pt3D w = across(du) < across(dv) ? du : dv;
    const double l = w.Length();
    if (l == 0.0)
        return w;
    // The probes have a fixed length on either side of p, while w keeps its own length for the
    // handle.
    const Pt3D unit = w * (kCoverSideProbe / l);
    const Pt3D ahead = p + unit, behind = p - unit;
    bool aheadOn = false, behindOn = false;
    const double aheadOff = Distance(FaceList_ClosestFacetPoint(face, ahead, &aheadOn), ahead);
    const double behindOff = Distance(FaceList_ClosestFacetPoint(face, behind, &behindOn), behind);
    // On a flat face both probes lie in its plane: the one over a facet is the face's side.
    const bool aheadIsFace = aheadOn != behindOn ? aheadOn : aheadOff > behindOff;
    // When one probe lies over the face, the result points the other way, off the face and into
    // the cover.
    return aheadIsFace ? w * -1.0 : w;
}

void TangentCover_ClampHandles(const Pt3D& p, const Pt3D& q, Pt3D* h0, Pt3D* h1) {
    // A handle longer than the chord is cut to half of it, and a shorter one is kept. With p and q
    // 10 apart, a handle of 14 becomes 5 and one of 8 stays 8.
    const double c = Distance(p, q);
    if (Distance(p, *h0) > c)
        *h0 = p + Pt3DScaleToLength(*h0 - p, c / 2.0);
    if (Distance(q, *h1) > c)
        *h1 = q + Pt3DScaleToLength(*h1 - q, c / 2.0);
}

BSplClass* TangentCover_MakeSection(CurveClass* a, CurveClass* b, CurveClass* sideA,
                                    CurveClass* sideB, double t, qenList* parents) {
    Pt3D p, q, da, db;
    if (!Curve_PointAtFraction(a, t, &p, &da) || !Curve_PointAtFraction(b, t, &q, &db))
        return nullptr;
    ASurfClass* faceA = TangentCover_FindAdjacentSurface(a, parents);
    ASurfClass* faceB = TangentCover_FindAdjacentSurface(b, parents);
    // Without a face at either end there is no tangent to follow. One face is enough; the other
    // end then takes its handle from the side curves, when both are given.
    if (!faceA && !faceB)
        return nullptr;
    Pt3D h0 = p, h1 = q;
    if (faceA) {
        Pt3D foot, du, dv;
        GEI_ProjectPointToFaces(faceA, p, &foot, &du, &dv);
        h0 = p + TangentCover_CrossDirection(p, du, dv, da, faceA);
        // Leaving the boundary away from the other one, the cover would fold back over the
        // face (the boundary bounds that face, not a hole beside it).
        if (Dot(h0 - p, q - p) < 0.0)
            return nullptr;
    } else if (sideA && sideB) {
        h0 = p + SideDerivative(sideA, 0.0, t) + SideDerivative(sideB, 0.0, 1.0 - t);
    }
    if (faceB) {
        Pt3D foot, du, dv;
        GEI_ProjectPointToFaces(faceB, q, &foot, &du, &dv);
        // Subtracted because the direction leads off the face back into the cover, while the
        // handle at q points onward in the section's running direction, as the side curves' end
        // derivatives do.
        h1 = q - TangentCover_CrossDirection(q, du, dv, db, faceB);
        if (Dot(q - h1, p - q) < 0.0)
            return nullptr;
    } else if (sideA && sideB) {
        h1 = q + SideDerivative(sideA, 1.0, t) + SideDerivative(sideB, 1.0, 1.0 - t);
    }
    TangentCover_ClampHandles(p, q, &h0, &h1);
    // Ends first, then handles: TangentCover_FitSections reads Pts[0] to Pts[3] in this order.
    const Pt3D points[4] = {p, q, h0, h1};
    auto section = std::make_unique<BSplClass>();
    section->SetSubType(4);
    section->AssignPts(points, 4);
    if (section->NumDefPts != 4)
        return nullptr;
    section->Changed();
    return section.release();
}

void TangentCover_FitSections(qenList* u, qenList* v) {
    const int32_t r = u->GetCount(), m = v->GetCount();
    if (r < 2)
        return;
    // The first and last curves of v are boundaries and are left alone.
    for (int32_t i = 1; i + 1 < m; ++i) {
        auto* k = dynamic_cast<BSplClass*>(static_cast<EntData*>(v->GetItem(i)));
        if (!k || k->NumDefPts < 4)
            continue;
        std::vector<Pt3D> fit;
        // The new points are the section's own start, one point on each inner curve of u, and its
        // own end, r in all. With m = 5, section i = 2 takes the points halfway along the curves
        // of u.
        fit.push_back(k->Pts[0]);
        for (int32_t j = 1; j + 1 < r; ++j) {
            Pt3D p, d;
            Curve_PointAtFraction(CurveAt(u, j), static_cast<double>(i) / (m - 1), &p, &d);
            fit.push_back(p);
        }
        fit.push_back(k->Pts[1]);
        // AssignPts replaces the points, so the old ones are kept for the fallback and the two
        // handles for the end directions.
        const std::vector<Pt3D> section(k->Pts, k->Pts + k->NumDefPts);
        const Pt3D h0 = k->Pts[2], h1 = k->Pts[3];
        k->AssignPts(fit.data(), r);
        if (k->NumDefPts != r || !BSpl_FitThroughPoints(k, true) || k->NumDefPts != 2 * r) {
            // No fit: the section stays as it was made.
            k->AssignPts(section.data(), static_cast<int32_t>(section.size()));
            k->Changed();
            continue;
        }
        const Pt3D& p0 = fit[0];
        const Pt3D& pe = fit[static_cast<size_t>(r - 1)];
        // After the fit the first r points are followed by r handles, so Pts[r] belongs to the
        // start and Pts[2r - 1] to the end; for r = 4 these are 4 and 7. Both get back the
        // direction across the face, with half the distance to the next point as length.
        k->Pts[r] = p0 + Pt3DScaleToLength(h0 - p0, Distance(p0, fit[1]) / 2.0);
        k->Pts[2 * r - 1] =
            pe + Pt3DScaleToLength(h1 - pe, Distance(pe, fit[static_cast<size_t>(r - 2)]) / 2.0);
        k->Changed();
    }
}

bool TangentCover_BuildNet(ASurfClass* cover, qenList* parents) {
    if (!cover)
        return false;
    // The negated test also catches a value that is not a number. The 2 is written back to the
    // cover, while the limit of 100 below affects n alone.
    if (!(cover->Dimension[5] >= 2.0))
        cover->Dimension[5] = 2.0;
    const int32_t n = static_cast<int32_t>(std::min(cover->Dimension[5], 100.0));
    qenList boundary;
    // The count is checked before anything else is made.
    if (!TangentCover_CollectBoundary(cover, parents, &boundary)) {
        DeleteCurves(&boundary);
        return false;
    }
    qenList chain;
    ChainCurves(&boundary, &chain, kCoverChainTolerance, true);
    OrientCurveChain(&chain, kCoverChainTolerance);
    if (chain.GetCount() != 4) {
        DeleteCurves(&boundary);
        return false;
    }
    CurveClass* c[4];
    for (int32_t i = 0; i < 4; ++i)
        c[i] = CurveAt(&chain, i);
    if (!c[0] || !c[1] || !c[2] || !c[3]) {
        DeleteCurves(&boundary);
        return false;
    }
    // c0 and c2 run the same way, and so do c3 and c1.
    c[2]->Reverse();
    c[3]->Reverse();
    qenList u, v;
    u.Append(c[0]);
    v.Append(c[3]);
    // Inner members of u run from c[3] to c[1] at the same share of both: n = 5 gives 0.25, 0.5
    // and 0.75, and n = 2 gives none. A section that cannot be made is left out, so a family may
    // hold fewer than n curves.
    for (int32_t i = 1; i + 1 < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        if (BSplClass* s = TangentCover_MakeSection(c[3], c[1], c[0], c[2], t, parents))
            u.Append(s);
    }
    for (int32_t i = 1; i + 1 < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        if (BSplClass* s = TangentCover_MakeSection(c[0], c[2], c[1], c[3], t, parents))
            v.Append(s);
    }
    // The far boundaries go in last, so each list is in order across the cover.
    u.Append(c[2]);
    v.Append(c[1]);
    TangentCover_FitSections(&u, &v);
    const int16_t made = GEI_NetSurfaceFromCurves(&u, &v, cover, 1);
    // The boundary copies are in the families; the sections were made here: all go.
    DeleteCurves(&u);
    // Each boundary copy sits in one of the two families, so deleting through boundary as well
    // would free it twice.
    DeleteCurves(&v);
    return made != 0;
}

int16_t SurfRegen_TangentCover(ASurfClass* cover) {
    if (!cover)
        return 0;
    qenList parents;
    EntData* e = nullptr;
    // Roles are read from 1 up to the first gap, so a parent's place in the list is its role less
    // one, the index that TangentCover_CollectBoundary uses for the edge number.
    for (int32_t n = 1; LINK_GetPLink(cover->Links, LINK_COONS_SURF, n, &e) && e != nullptr; ++n)
        parents.Append(e);
    return TangentCover_BuildNet(cover, &parents) ? 1 : 0;
}
