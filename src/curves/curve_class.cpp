// The curve base class: construction, the cached kernel edge, the edge id block, and the base
// curve operations (through the kernel edge, with their point and line branches).
#include "curves/curve_class.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "base/run_state.h"
#include "curves/splines/curve_fit.h"
#include "curves/curve_kernel.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "curves/trim_arrow.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/lw_primitive.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "math/point_geometry.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"
#include "prefs/display_prefs_group.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

// Plain pointers that own nothing: SplitAt is the one that fills them, and its next call
// overwrites them, so read them straight after a split.
CurveClass* gSplitPiece1 = nullptr;
CurveClass* gSplitPiece2 = nullptr;

// Only forgets the pointers; the curves themselves are not deleted. SplitAt calls this first, so a
// split that fails leaves null here and not the pieces of an earlier split.
void ResetSplitPieces() {
    gSplitPiece1 = nullptr;
    gSplitPiece2 = nullptr;
}

namespace {

// The nearest point of a polyline's segments (each foot clamped to its segment); the first of
// equal candidates stays. Answers the winning segment index (-1 when there is none).
int32_t NearestClampedSegment(const Pt3D* pts, int32_t n, const Pt3D& pick, Pt3D* foot,
                              double* dist, double* param) {
    // With fewer than two points the loop never runs: the index stays -1 and foot and param are
    // not written, so a caller must test the index before using them.
    int32_t best = -1;
    double bestDist = 1e12;
    for (int32_t i = 0; i + 1 < n; ++i) {
        Pt3D f;
        double u = ProjectPointOnLine(&pick, &pts[i], &pts[i + 1], &f);
        // Written as a negated test so that a NaN fraction also lands here and falls back to the
        // segment's start.
        if (!(u >= 0.0)) {
            u = 0.0;
            f = pts[i];
        } else if (u > 1.0) {
            u = 1.0;
            f = pts[i + 1];
        }
        const double d = Distance(f, pick);
        // Strictly less, so a shared corner goes to the earlier segment. For (0,0), (10,0),
        // (10,10) and pick (12,-1), segment 0 gives u = 1.2, clamped to 1, and segment 1 gives u =
        // -0.1, clamped to 0. Both feet are (10,0) at distance 2.236, and segment 0 stays.
        if (d < bestDist) {
            bestDist = d;
            best = i;
            *foot = f;
            *param = u;
        }
    }
    *dist = bestDist;
    return best;
}

} // namespace

// ---- construction ---------------------------------------------------------------------------

CurveClass::CurveClass() {
    // Written straight into the header: SetDisplayQuality would also tessellate, and at this stage
    // the curve has neither type nor points.
    Header.displayQuality = static_cast<uint8_t>(PREFS_DisplayModeForType(1));
}

// Gives the address of the field, not its value, so the caller can fill or clear the cached edge.
// Null means the entity has no slot at all, which differs from a slot that still holds null.
BodyData** CurveClass::KernelSlot() {
    switch (IsType(0)) {
    case QEN_POINT:
        return &kernelEdge;
    case QEN_LINE:
    case QEN_CIRCLE:
    case QEN_CONIC:
    case QEN_SPLINE:
    case QEN_ELLIPSE:
        // GetCategory is virtual, so a derived class of one of these types that reports another
        // category gets no slot. A point is not put to this test.
        return GetCategory() == ENT_CATEGORY_CURVE ? &kernelEdge : nullptr;
    default:
        return nullptr;
    }
}

CurveClass::~CurveClass() {
    // Detaching takes the whole entity, so it comes first, while the cached edge and the other
    // members are still in place.
    GEI_DetachEntity(this);
    // The cached edge belongs to the curve: free it rather than leave it behind.
    GEI_DeleteAcisEntity(kernelEdge);
    // The base destructors run after this body, so freed pointers are cleared and not left
    // dangling for them.
    kernelEdge = nullptr;
    ReleasePrimitive();
    delete trimArrow;
    trimArrow = nullptr;
}

void CurveClass::ReleasePrimitive() {
    // Takes the handle's address so that the release can clear it as well. Transform, Changed and
    // the destructor call this without asking whether a primitive exists.
    LwPrimitive_Release(&lwPrimitive);
}

// ---- non-virtual operations -----------------------------------------------------------------

bool CurveClass::IsClosed() {
    // A purely geometric test of the two end positions; the tangents are not compared. If either
    // end cannot be evaluated, the curve counts as open. A point entity gives the same position
    // twice and so counts as closed.
    Pt3D a, b;
    if (!Evaluate(1, 0.0, &a, nullptr) || !Evaluate(1, 1.0, &b, nullptr))
        return false;
    return Distance(a, b) < 0.00001;
}

void CurveClass::SetFlag8000(bool on) {
    if (on)
        SetFlags(ENT_FLAG_CLASS_8000);
    else
        ClearFlags(ENT_FLAG_CLASS_8000);
}

bool CurveClass::HasFlag8000() const { return TestFlags(ENT_FLAG_CLASS_8000, false) != 0; }

void CurveClass::SetTrimArrow(int16_t mode, const Pt3D* dir) {
    if (mode == 0) {
        delete trimArrow;
        trimArrow = nullptr;
        return;
    }
    // The state is made once and reused, so a later call with another mode keeps the direction
    // already stored until a new one replaces it.
    if (trimArrow == nullptr)
        trimArrow = new (std::nothrow) TrimArrowState();
    if (trimArrow == nullptr)
        return;
    // The mode is stored before a direction is known, so TrimArrowMode can be non-zero while
    // TrimArrowDir is still null; DrawTrimArrows then draws nothing.
    trimArrow->mode = mode;
    Pt3D value;
    if (dir) {
        value = *dir;
    } else if (gCurrentView) {
        Pt3D eye, target;
        gCurrentView->GetPerspectiveParams(&eye, &target, nullptr, nullptr, 0);
        // Points from the eye towards the target and is not normalized: eye (0,0,10) and target
        // (0,0,0) give (0,0,-10).
        value = Pt3DSubtract(&target, &eye);
    } else {
        return;  // no view: an existing direction stays, none is made
    }
    trimArrow->dir = value;
    trimArrow->hasDir = true;
}

void CurveClass::DrawTrimArrows() {
    if (const Pt3D* dir = TrimArrowDir())
        DrawTrimArrow(this, *dir);
}

// ---- entity slots ---------------------------------------------------------------------------

int16_t CurveClass::UndoAction(int16_t kind, int32_t argument) {
    return RecordUndo(kind, argument, "curve");
}

// The file name is a parameter so that an assertion names the caller's source; UndoAction passes
// "curve".
int16_t CurveClass::RecordUndo(int16_t kind, int32_t argument, const char* file) {
    if (!(0 < kind && kind < 16))
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", file,
                      __LINE__);
    if (DocUndo() == nullptr)
        return 0;
    // Only kinds 3 and 5 use the argument. Kinds 4 and 7 to 15 pass the range check above, yet
    // record nothing and answer 0.
    switch (kind) {
    case 1:
    case 6:
        return DocUndo()->SavePts(this) ? 1 : 0;
    case 2:
        return DocUndo()->SaveFlags(this) ? 1 : 0;
    case 3:
        return DocUndo()->SaveRemove(this, argument) ? 1 : 0;
    case 5:
        return DocUndo()->SaveFlag(this, argument) ? 1 : 0;
    default:
        return 0;
    }
}

void CurveClass::SetDisplayQuality(int16_t q) {
    // The new quality is stored before the polyline is rebuilt, so the rebuild runs with the new
    // setting in place. Mode 0 leaves out the extents refresh and the document event.
    EntData::SetDisplayQuality(q);
    Tessellate(0, 0, 0);
}

int16_t CurveClass::Tessellate(int16_t mode, int32_t, int32_t) {
    int16_t result = 0;
    // Points and lines have no kernel tessellation, so 0 is their normal answer and not a sign of
    // failure.
    if (!IsType(QEN_POINT) && !IsType(QEN_LINE))
        result = GEI_TessellateCurve(this);
    // Runs whatever the result above was, so points and lines also get their extents refreshed and
    // the rebuild announced.
    if (mode == 2) {
        RefreshExtentsOf(this);
        DocEvents().EntityRebuilt(this);
    }
    return result;
}

int16_t CurveClass::Transform(int16_t mode, const Matrix3D* matrix) {
    // The primitive shows the curve at its old place, so it is dropped before the geometry moves.
    ReleasePrimitive();
    return EntData::Transform(mode, matrix);
}

int16_t CurveClass::ClearCache(EntData* other) {
    const int16_t r = EntData::ClearCache(other);
    // Deliberately not ReleasePrimitive: the handle is dropped without being released, so the
    // primitive behind it is left untouched.
    lwPrimitive = nullptr;
    return r;
}

EntData* CurveClass::CloneTransformed(const Matrix3D* transform) {
    EntData* clone = EntData::CloneTransformed(transform);
    // Cleared, not released: if the clone held the same handle as this curve, releasing it through
    // the clone would take the primitive from the curve still using it. A null clone fails the
    // cast and is returned as null.
    if (auto* c = dynamic_cast<CurveClass*>(clone))
        c->lwPrimitive = nullptr;
    return clone;
}

int16_t CurveClass::Changed() {
    ReleasePrimitive();
    return EntData::Changed();
}

int16_t CurveClass::WriteEdgeId(DocumentStream* s, uint8_t type) {
    return WriteEdgeIdBlock(s, type, edgeId);
}

int16_t CurveClass::ReadEdgeId(DocumentStream* s, uint8_t type) {
    int32_t id = 0;
    const int16_t r = ReadEdgeIdBlock(s, type, &id);
    // The id is read into a local first, so a block that is refused leaves the present edgeId
    // unchanged.
    if (r == ENT_RECORD_DONE)
        edgeId = id;
    return r;
}

// ---- curve operations -----------------------------------------------------------------------

int16_t CurveClass::Evaluate(int16_t, double t, Pt3D* pt, Pt3D* tan) {
    // A point has no direction, so the X axis stands in as its tangent. The mode argument is
    // ignored throughout this base version.
    if (IsType(QEN_POINT)) {
        if (pt)
            GetPts(pt, 0);
        if (tan)
            tan->Set(1, 0, 0);
        return 1;
    }
    {
        // The guard lives only in this inner block, so interruptions are held off for the kernel
        // call and not for the fallback below.
        const InterruptionsOff quiet;
        if (GEI_CurvePointAt(this, t, pt, tan))
            return 1;
    }
    // A curve whose kernel edge cannot be had is taken along its definition points, each
    // segment an equal share of the fraction.
    const int32_t n = GetNumPts();
    if (n < 1 || !HasPts())
        return 0;
    // std::clamp would pass a NaN through, and converting it to an integer below would be
    // undefined, so NaN becomes 0 first.
    t = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
    if (n == 1) {
        if (pt)
            *pt = Pts[0];
        if (tan)
            tan->Set(1, 0, 0);
        return 1;
    }
    // Five points and t = 0.6 give position 2.4, so i = 2 and the result lies 0.4 of the way from
    // Pts[2] to Pts[3]. At t = 1 the position is 4; the limit n - 2 = 3 keeps i + 1 inside the
    // array and the remainder of 1 yields Pts[4].
    const double position = t * (n - 1);
    const int32_t i = std::min<int32_t>(static_cast<int32_t>(std::floor(position)), n - 2);
    if (pt)
        Pt3DLerp(position - i, &Pts[i], &Pts[i + 1], pt);
    if (tan)
        *tan = (Pts[i + 1] - Pts[i]).GetNormalized();
    return 1;
}

int16_t CurveClass::ClosestPoint(int16_t mode, Pt3D pick, Pt3D* nearest, Pt3D* tan, double* t) {
    Pt3D nearestLocal, tanLocal;
    double tLocal = 0.0;
    // Missing outputs are pointed at locals, so the branches below can write and read all three
    // without null tests.
    if (!nearest)
        nearest = &nearestLocal;
    if (!tan)
        tan = &tanLocal;
    if (!t)
        t = &tLocal;
    // t is input as well as output, so a caller must set it before the call. The comparison is
    // exact: only -10.0 itself counts, and it is then left in place for the kernel branch to pass
    // on.
    const bool clamp = *t != -10.0;
    if (clamp)
        *t = 0.0;
    nearest->Set(0, 0, 0);
    tan->Set(0, 0, 0);
    bool result = true;

    const int32_t n = GetNumPts();
    if (IsType(QEN_POINT)) {
        GetPts(nearest, 0);
        *t = 0.0;
        result = true;
    } else if (IsType(QEN_LINE)) {
        if (n < 2 || !HasPts())
            return 0;
        const Pt3D* p = Pts;
        if (n == 2) {
            *t = ProjectPointOnLine(&pick, &p[0], &p[1], nearest);
            *tan = (p[1] - p[0]).GetNormalized();
            // For a line from (0,0,0) to (10,0,0) and pick (12,3,0) the projection gives t = 1.2.
            // Mode 0 moves nearest to (10,0,0), sets t to 1 and answers 0.
            if (mode == 0 && *t < 0.0) {
                *nearest = p[0];
                *t = 0.0;
                result = false;
            } else if (mode == 0 && *t > 1.0) {
                *nearest = p[1];
                *t = 1.0;
                result = false;
            }
        } else if (IsSubType(2)) {
            double best = 200000.0;
            // Subtype 2 holds separate segments in point pairs (0-1, 2-3), hence the step of two.
            // A foot outside its own segment is skipped, not clamped: with points at x = 0, 4, 6,
            // 10 and a pick above x = 5, u is 1.25 and then -0.25, so neither competes. The
            // resulting t is a fraction of the winning segment, not of the whole line.
            for (int32_t i = 0; i + 1 < n; i += 2) {
                Pt3D foot;
                const double u = ProjectPointOnLine(&pick, &p[i], &p[i + 1], &foot);
                if (!(u >= 0.0 && u <= 1.0))
                    continue;
                const double d = Distance(foot, pick);
                if (d < best) {
                    best = d;
                    *nearest = foot;
                    *tan = (p[i + 1] - p[i]).GetNormalized();
                    *t = u;
                }
            }
            // No segment competing leaves no nearest point: the origin is no answer.
            if (best == 200000.0)
                result = false;
            if (mode == 0 && *t < 0.0) {
                *nearest = p[0];
                result = false;
            } else if (mode == 0 && *t > 1.0) {
                *nearest = p[n - 1];
                result = false;
            }
        } else {
            Pt3D foot;
            double dist = 0.0, u = 0.0;
            const int32_t k = NearestClampedSegment(p, n, pick, &foot, &dist, &u);
            if (k < 0)
                return 0;
            *nearest = foot;
            // Outside mode 0, a pick nearest to the first or last point is projected again on the
            // unbounded end segment, so nearest may lie on its extension. Here t is a fraction of
            // that one segment, unlike the length share computed below.
            if (mode != 0 && k == 0 && std::fabs(dist - Distance(pick, p[0])) < 0.0001) {
                *t = ProjectPointOnLine(&pick, &p[0], &p[1], nearest);
                *tan = (p[1] - p[0]).GetNormalized();
            } else if (mode != 0 && k == n - 2 &&
                       std::fabs(dist - Distance(pick, p[n - 1])) < 0.0001) {
                *t = ProjectPointOnLine(&pick, &p[n - 2], &p[n - 1], nearest);
                *tan = (p[n - 1] - p[n - 2]).GetNormalized();
            } else {
                // Here t is the share of the total length. For (0,0), (3,0), (3,7) with nearest at
                // (3,1), k is 1, the length before it is 3, and t = (3 + 1) / 10 = 0.4. A total of
                // almost zero skips the division and leaves t as it was.
                const double total = GetLength(0.0, 1.0);
                if (total > 0.0001) {
                    double before = 0.0;
                    for (int32_t i = 0; i < k; ++i)
                        before += Distance(p[i], p[i + 1]);
                    *t = (before + Distance(p[k], *nearest)) / total;
                }
                *tan = (*nearest - p[k]).GetNormalized();
            }
            result = true;
        }
    } else {
        if (!GEI_ClosestPointOnEdge(this, pick, nearest, tan, t))
            return 0;
        // The kernel may answer with a place on the curve's extension. Once t is clamped, nearest
        // and tan are evaluated again so that all three outputs describe the same end.
        if (clamp && mode == 0) {
            if (*t < 0.0) {
                *t = 0.0;
                Evaluate(2, 0.0, nearest, tan);
                result = false;
            } else if (*t > 1.0) {
                *t = 1.0;
                Evaluate(2, 1.0, nearest, tan);
                result = false;
            }
        }
    }
    // An answer of 0 does not by itself void the outputs: after clamping to an end they hold that
    // end.
    if (*t > 1.0 || (*t < 0.0 && clamp && mode == 0))
        result = false;
    return result ? 1 : 0;
}

// Only the position decides the split; the index and the fraction are ignored.
void CurveClass::SplitAt(int32_t, double, Pt3D at) {
    ResetSplitPieces();
    qenList pieces;
    GEI_SplitCurveAt(this, at, &pieces);
    auto piece = [&](int32_t i) {
        return dynamic_cast<CurveClass*>(static_cast<EntData*>(pieces.GetItem(i)));
    };
    // Both pieces or neither: a lone piece still goes into the document.
    if (pieces.GetCount() >= 2) {
        gSplitPiece1 = piece(0);
        gSplitPiece2 = piece(1);
    }
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(pieces.GetItem(i));
        if (e == nullptr)
            continue;
        // Further pieces would have no owner, as they reach neither the document nor the two
        // globals.
        if (i >= 2) {
            delete e;  // only two pieces are ever handed on
            continue;
        }
        if (DocEntities())
            DocEntities()->Add(e);
        e->Changed();
    }
}

double CurveClass::GetLength(double t0, double t1) {
    if (IsType(QEN_POINT))
        return 0.0;
    double len = 0.0;
    // A failed measurement also reads as 0.0, so callers cannot tell it from a curve without
    // length; ClosestPoint tests the total before dividing by it.
    if (!GEI_CurveArcLength(this, 0.01, t0, t1, &len))
        return 0.0;
    return len;
}

int16_t CurveClass::PointAtLength(double len, Pt3D* pt, Pt3D* tan, double* t) {
    double tLocal = 0.0;
    if (!t)
        t = &tLocal;
    *t = 0.0;
    if (len == 0.0) {
        Evaluate(2, 0.0, pt, tan);
        return 1;
    }
    if (!IsType(QEN_LINE)) {
        GEI_CurvePointAtLength(this, 0.01, len, t, pt, tan);
        return 1;
    }
    const int32_t n = GetNumPts();
    if (n >= 2 && HasPts()) {
        double total = 0.0;
        for (int32_t i = 0; i + 1 < n; ++i) {
            const double seg = Distance(Pts[i], Pts[i + 1]);
            total += seg;
            // Repeated points make segments of zero length; skipping them avoids dividing by zero
            // in the next step.
            if (total >= len && seg > 0.0) {
                // With segments of 3 and 7 and len = 5, the second segment brings total to 10 and
                // u = (5 - 3) / 7, about 0.286.
                const double u = (len - (total - seg)) / seg;
                Pt3D q;
                Pt3DLerp(u, &Pts[i], &Pts[i + 1], &q);
                // The position is already known; this call supplies the tangent and turns the
                // position into a fraction of the whole line, 5 / 10 = 0.5 in the same example.
                ClosestPoint(0, q, pt, tan, t);
                return 1;
            }
        }
    }
    *t = 1.0;
    // Reached when len exceeds the whole length, and also when the line has no usable points.
    Evaluate(2, 1.0, pt, tan);
    return 1;
}

CurveClass* CurveClass::Offset(int16_t mode, double, double dist, Pt3D normal, Pt3D pick) {
    // Mode 1 takes both distance and side from the pick, mode 3 only the side. In other modes the
    // pick is ignored and dist goes to the kernel with the sign it came with.
    if (mode == 1 || mode == 3) {
        Pt3D foot, tangent;
        double t = 0.0;
        ClosestPoint(0, pick, &foot, &tangent, &t);
        if (mode == 1)
            dist = Distance(pick, foot);
        // s is perpendicular to both the normal and the tangent, so it points to one side of the
        // curve within the offset plane.
        Pt3D s = normal;
        s.CrossWith(tangent);
        s.Normalize();
        Pt3D d = Pt3DSubtract(&pick, &foot);
        d.Normalize();
        // A pick on the side s points to flips the sign: in mode 3 a dist of 5 becomes -5 there
        // and stays 5 on the other side. The flip assumes that dist came in non-negative.
        if (s.x * d.x + s.y * d.y + s.z * d.z > 0.0)
            dist = -dist;
    }
    EntData* made = nullptr;
    if (!GEI_OffsetCurve(this, normal, dist, 0.1, &made))
        return nullptr;
    auto* curve = dynamic_cast<CurveClass*>(made);
    // The result belongs to this call until it is returned, so an entity that is not a curve has
    // to be deleted here.
    if (curve == nullptr)
        delete made;
    return curve;
}

int16_t CurveClass::TrimEnd(Pt3D, int16_t) { return 0; }

void CurveClass::MapParamToSpan(double, double*, int32_t*, int32_t) {}

void CurveClass::Reverse(int16_t mode) {
    if (mode == 1) {
        DrawDirection(1);
        return;
    }
    if (mode != 0)
        return;
    const int32_t n = GetNumPts();
    if (IsType(QEN_LINE) || IsType(QEN_SPLINE)) {
        // The whole point list is reversed, however long it is.
        if (n > 1 && HasPts())
            std::reverse(Pts, Pts + n);
    } else if (IsType(QEN_CONIC)) {
        // Only the first two points trade places; later ones stay, so A, B, C becomes B, A, C.
        if (n >= 2 && HasPts())
            std::swap(Pts[0], Pts[1]);
    }
}

CurveSampler::CurveSampler(CurveClass* curve) : curve_(curve) {
    // A line and a point answer from their own points (LineClass::Evaluate, the base's point
    // case); every other curve first from its edge, as the base's Evaluate does.
    if (!curve || curve->IsType(QEN_POINT) || dynamic_cast<LineClass*>(curve))
        return;
    const InterruptionsOff quiet;
    // The edge is built on demand, so this must come before GEI_GetEdge. An evaluator that is not
    // valid is discarded, which leaves edge_ empty and sends At to the curve's Evaluate.
    GEI_EnsureEntity(curve);
    auto edge = std::make_unique<KernelEdgeEvaluator>(GEI_GetEdge(curve));
    if (edge->Valid())
        edge_ = std::move(edge);
}

// Defined here because the header only forward-declares KernelEdgeEvaluator, and unique_ptr needs
// the complete type to delete it.
CurveSampler::~CurveSampler() = default;

int16_t CurveSampler::At(double t, Pt3D* pt, Pt3D* tan) {
    if (!curve_)
        return 0;
    // Infinite or NaN fractions bypass the edge and go to Evaluate, as does any fraction the edge
    // cannot answer.
    if (edge_ && std::isfinite(t)) {
        const InterruptionsOff quiet;
        if (edge_->PointAt(t, pt, tan))
            return 1;
    }
    return curve_->Evaluate(2, t, pt, tan);
}

CurveClass* CurveClass::ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) {
    if (IsType(QEN_BSPLINE)) {
        Pt3D curveNormal;
        GetCurvePlane(this, &curveNormal, nullptr);
        Pt3D pn = planeNormal;
        pn.Normalize();
        curveNormal.Normalize();
        const double c = curveNormal.x * pn.x + curveNormal.y * pn.y + curveNormal.z * pn.z;
        // Both normals have unit length, so c is the cosine of the angle between them, and the
        // limit allows about 0.08 degrees. The absolute value lets opposite normals count as
        // parallel.
        if (std::fabs(c) > 0.999999) {
            // The clone is made in place with the identity matrix. As the curve's plane is
            // parallel to the target, projecting is a plain shift, so moving the definition points
            // keeps the shape and the entity's type.
            Matrix3D identity;
            auto* clone = dynamic_cast<CurveClass*>(CloneTransformed(&identity));
            if (clone) {
                for (int32_t i = 0; i < clone->NumDefPts && clone->Pts; ++i) {
                    Pt3D foot;
                    ProjectPointToPlane(&foot, &clone->Pts[i], &planeNormal, &planePoint);
                    clone->Pts[i] = foot;
                }
                // Must follow the loop: it drops the clone's render primitive and regenerates the
                // clone from the moved points.
                clone->Changed();
                return clone;
            }
        }
    }
    if (IsType(QEN_POINT)) {
        Pt3D p, foot;
        GetPts(&p, 0);
        ProjectPointToPlane(&foot, &p, &planeNormal, &planePoint);
        return PointClass::PointClassAt(&foot);
    }
    // The sampled projection first, the kernel's when that makes nothing.
    CurveClass* sampled = nullptr;
    if (ProjectCurveSampled(this, planePoint, planeNormal, &sampled) && sampled)
        return sampled;
    EntData* made = nullptr;
    if (!GEI_ProjectCurveToPlane(this, planePoint, planeNormal, flag, &made))
        return nullptr;
    auto* curve = dynamic_cast<CurveClass*>(made);
    if (curve == nullptr)
        delete made;
    return curve;
}

int16_t CurveClass::TangentPointsFrom(Pt3D from, Pt3D* pts, int16_t* count, int16_t capacity) {
    int16_t countLocal = 0;
    if (!count)
        count = &countLocal;
    *count = 0;
    if (IsType(QEN_LINE) || IsType(QEN_POINT) || pts == nullptr || capacity <= 0)
        return 0;
    Pt3D normal(0, 0, 1);
    // Without a work plane the tangents are sought in the plane whose normal is Z.
    if (gWorkPlane)
        gWorkPlane->GetNormal(&normal);
    GEI_TangentLinePointCurve(this, from, normal, pts, count, capacity);
    int16_t kept = 0;
    for (int16_t i = 0; i < *count && i < capacity; ++i) {
        Pt3D nearest;
        double t = 0.0;
        // Mode 0 clamps to the curve's ends, so a candidate on the extension, beyond the end of an
        // arc for instance, measures more than 0.01 from its nearest point and is dropped.
        ClosestPoint(0, pts[i], &nearest, nullptr, &t);
        if (Distance(nearest, pts[i]) > 0.01)
            continue;
        // Compacts in place: kept never runs ahead of i, so no unread candidate is overwritten.
        pts[kept++] = pts[i];
    }
    *count = kept;
    return kept;
}

void CurveClass::SplitAtPoints(const Pt3D* pts, int32_t count, qenList* out) {
    if (pts == nullptr || out == nullptr)
        return;
    if (count == 1) {
        GEI_SplitCurveAt(this, pts[0], out);
        return;
    }
    if (count != 2)
        return;
    qenList first;
    GEI_SplitCurveAt(this, pts[0], &first);
    // further is what the second split works on; owned is the piece this function must either
    // delete or hand over. They are the same curve only if the first split gave two pieces;
    // otherwise further is this curve, which must not be deleted.
    EntData* further = this;
    EntData* owned = nullptr;
    if (first.GetCount() == 2) {
        // The first piece is final at this point, so the second point is looked for only in the
        // other one. Cutting at 0.3 and then 0.6 yields 0 to 0.3, 0.3 to 0.6 and 0.6 to 1.
        out->Append(first.GetItem(0));
        owned = static_cast<EntData*>(first.GetItem(1));
        further = owned;
    } else {
        for (int32_t i = 0; i < first.GetCount(); ++i)
            delete static_cast<EntData*>(first.GetItem(i));
    }
    qenList second;
    GEI_SplitCurveAt(further, pts[1], &second);
    if (second.GetCount() == 2) {
        out->Append(second.GetItem(0));
        out->Append(second.GetItem(1));
        // Its two halves now stand in for it in out. When the first split failed, owned is null
        // and the delete does nothing.
        delete owned;
    } else {
        for (int32_t i = 0; i < second.GetCount(); ++i)
            delete static_cast<EntData*>(second.GetItem(i));
        // The second piece of the first split stays whole.
        if (owned)
            out->Append(owned);
    }
}

void CurveClass::DrawCurvatureComb(int32_t) {
    const double samples = DrawOut().CombDensity();
    // The limits are tested before the conversion, so a huge density cannot overflow the integer,
    // and a negative or NaN density gives no samples.
    const int32_t n =
        samples >= 4000.0 ? 4000 : (samples > 0.0 ? static_cast<int32_t>(samples) : 0);
    const double s = DrawOut().CombScale();
    DrawOut().SetLineWidth(1);
    // The tips of the teeth, drawn last as one polyline.
    std::vector<Pt3D> buffer(static_cast<size_t>(n));
    int32_t made = 0;
    for (int32_t i = 0; i < n; ++i) {
        // The samples include both ends; a single sample is taken at 0, which avoids dividing zero
        // by zero.
        const double t = n > 1 ? double(i) / double(n - 1) : 0.0;
        Pt3D p, k;
        if (!GEI_EvalEdgeFrame(this, t, &p, &k))
            continue;
        const double len = k.Length() * s;
        Pt3D scaled = Pt3DScaleToLength(&k, len);
        // The tooth points away from k: with k = (0,0.5,0) and a scale of 4 its length is 2, and
        // the tip lies 2 below p in y.
        const Pt3D tip(p.x - scaled.x, p.y - scaled.y, p.z - scaled.z);
        // Samples that fail are skipped without leaving a gap in the buffer, so the closing
        // polyline joins the tips on either side directly.
        buffer[made++] = tip;
        const Pt3D tooth[2] = {p, tip};
        DrawOut().Polyline(2, tooth, nullptr, 1);
    }
    if (made > 0)
        DrawOut().Polyline(made, buffer.data(), nullptr, 1);
}

void CurveClass::DrawDirection(int16_t markKind) {
    const double width =
        gCurrentView ? std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x) : 0.0;
    // A tenth of the view's width, so the arrows keep their apparent size at any zoom. Without a
    // view the length is 0.
    const double length = 0.1 * width;
    DrawOut().SetLineWidth(1);
    const bool line = IsType(QEN_LINE) != 0;
    const int32_t n = line ? 2 : 10;
    Pt3D start;
    for (int32_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n - 1);
        Pt3D p, tan;
        if (!Evaluate(2, t, &p, &tan))
            continue;
        DrawOut().VectorArrow(p, tan, length, 0);
        if (i == 0) {
            start = p;
            DrawOut().PointSymbol(p, markKind);
        }
    }
    // A straight line defines no plane of its own, so only other curves get the longer normal
    // arrow at their start.
    if (!line) {
        Pt3D normal;
        GetCurvePlane(this, &normal, nullptr);
        DrawOut().VectorArrow(start, normal, 1.5 * length, 0);
    }
}
