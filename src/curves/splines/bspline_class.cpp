// The B-spline entity: construction, the kernel edge by subtype, regeneration with its slope
// points, the "BSpline" record, the undo copy of the parameter block, copies, transforms, the
// pick test, drawing and reversal. Point and slope editing is in bspline_edit.cpp.
#include "curves/splines/bspline_class.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "curves/splines/hermite_nurbs.h"
#include "curves/splines/spline_fit.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_data_draw.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_fit.h"
#include "kernel/kernel_startup.h"
#include "kernel/curves/kernel_wires.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"

namespace {

// Turns a set of definition points plus parameters into a kernel curve, and keeps both in step
// through edits, files, undo and drawing. The subtype decides how the one point array is laid out,
// and building, picking, moving and reversing each branch on it. Edits change the points first and
// then go through Changed, which updates the links and calls Regenerate to rebuild the edge, free
// slopes and display. A failed build sets bit 1 of DisplayMethod, which holds off tessellation and
// redraw attempts until a build succeeds. Reading a record needs the definition points to be in
// the entity already.
bool Finite(double v) { return std::isfinite(v); }

// A null array is refused even for a count of zero, while a non-null array with no points passes.
// BSpl_MakeWire therefore asks only when the count is above zero and leaves empty curves to the
// builders.
bool UsablePoints(const Pt3D* p, int32_t n) {
    if (!p)
        return false;
    for (int32_t i = 0; i < n; ++i)
        if (!KernelUsablePoint(p[i]))
            return false;
    return true;
}

// The result is a separate copy, so a caller can shorten it or hand it to AssignPts without
// passing the entity's own array back as the source.
std::vector<Pt3D> PointsOf(const EntData* e) {
    if (!e->Pts || e->NumDefPts <= 0)
        return {};
    return std::vector<Pt3D>(e->Pts, e->Pts + e->NumDefPts);
}

// The end of the block whose length was just read (-1 when not known).
int64_t ReadBlockEnd(DocumentStream* s, uint8_t type) {
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed())
        return -1;
    const int64_t afterLength = ftello(s->GetFile());
    // The stored length counts from the start of the length field itself, which takes 4 bytes in a
    // binary document and 12 otherwise. In a binary document a length of 100 read at offset 200
    // leaves the file at 204, so the start is 200 and the end 300.
    const int64_t start = afterLength - (type == STRM_BINARY_DOCUMENT ? 4 : 12);
    return length > 0 ? start + length : -1;
}

// Moves forward only. An unknown end (-1), or a position already at or past the end, leaves the
// stream where it is.
void SkipTo(DocumentStream* s, uint8_t type, int64_t end) {
    if (end > 0 && end > ftello(s->GetFile()))
        STRM_Seek(s, type, end);
}

// The bytes left in the block, and never more than the file still holds (a block whose end is
// not known, or whose length runs past the file, counts to the end of the file).
int64_t BytesLeft(DocumentStream* s, int64_t end) { return StreamBytesLeftBefore(s, end); }

// ---- the undo copy of the parameter block ------------------------------------------------------

struct ParamBlock {
    // The fixed head of the undo block. Behind it, without padding, come statusCount bytes, then
    // the knots, then the weights as raw doubles. SnapshotOf and RestoreSnapshot have to agree on
    // this order, so a new parameter must be added to both.
    int16_t slopeStart, s1, s2, s3, s4, degree;
    double r[7];
    uint8_t reverseNormals, displayMethod;
    int32_t statusCount, knotCount, weightCount;
};

std::vector<uint8_t> SnapshotOf(const BSplClass& b) {
    ParamBlock p{};
    p.slopeStart = b.SlopeStart;
    p.s1 = b.S1;
    p.s2 = b.S2;
    p.s3 = b.S3;
    p.s4 = b.S4;
    p.degree = b.NurbDegree;
    const double r[7] = {b.R1, b.R2, b.R3, b.R4, b.R5, b.R6, b.R7};
    std::copy(r, r + 7, p.r);
    p.reverseNormals = b.ReverseNormals;
    p.displayMethod = b.DisplayMethod;
    // Through-point and Bezier kinds keep their statuses; control points have none.
    const bool statuses = b.Header.subtype != 3;
    p.statusCount = statuses ? static_cast<int32_t>(b.SlopeStatus.size()) : 0;
    p.knotCount = static_cast<int32_t>(b.Knots.size());
    p.weightCount = static_cast<int32_t>(b.Weights.size());
    std::vector<uint8_t> bytes(sizeof p + p.statusCount + 8 * (p.knotCount + p.weightCount));
    uint8_t* at = bytes.data();
    // The parts are copied bytewise because the doubles need not be aligned: two status bytes
    // already push the knots off a multiple of 8.
    std::memcpy(at, &p, sizeof p);
    at += sizeof p;
    if (p.statusCount > 0)
        std::memcpy(at, b.SlopeStatus.data(), static_cast<size_t>(p.statusCount));
    at += p.statusCount;
    if (p.knotCount > 0)
        std::memcpy(at, b.Knots.data(), 8 * static_cast<size_t>(p.knotCount));
    at += 8 * p.knotCount;
    if (p.weightCount > 0)
        std::memcpy(at, b.Weights.data(), 8 * static_cast<size_t>(p.weightCount));
    return bytes;
}

// Undo callback for a block made by SnapshotOf. Everything is checked before the first field is
// written, so a refused block returns 0 and leaves the entity as it was. The points are not in the
// block; UndoAction saves them separately.
int16_t RestoreSnapshot(EntData* entity, void* data, int32_t size) {
    auto* b = dynamic_cast<BSplClass*>(entity);
    if (!b || !entity->IsType(QEN_BSPLINE) || !data || size < static_cast<int32_t>(sizeof(ParamBlock)))
        return 0;
    ParamBlock p;
    std::memcpy(&p, data, sizeof p);
    // The three counts must account for the size exactly. The sum is done in 64 bits so that large
    // counts cannot wrap round to a matching size.
    if (p.statusCount < 0 || p.knotCount < 0 || p.weightCount < 0 ||
        static_cast<int64_t>(sizeof p) + p.statusCount + 8 * (int64_t(p.knotCount) + p.weightCount) != size)
        return 0;
    const auto* at = static_cast<const uint8_t*>(data) + sizeof p;
    b->SlopeStatus.assign(at, at + p.statusCount);
    at += p.statusCount;
    b->Knots.resize(static_cast<size_t>(p.knotCount));
    if (p.knotCount > 0)
        std::memcpy(b->Knots.data(), at, 8 * static_cast<size_t>(p.knotCount));
    at += 8 * p.knotCount;
    b->Weights.resize(static_cast<size_t>(p.weightCount));
    if (p.weightCount > 0)
        std::memcpy(b->Weights.data(), at, 8 * static_cast<size_t>(p.weightCount));
    b->SlopeStart = p.slopeStart;
    b->S1 = p.s1;
    b->S2 = p.s2;
    b->S3 = p.s3;
    b->S4 = p.s4;
    b->NurbDegree = p.degree;
    b->R1 = p.r[0];
    b->R2 = p.r[1];
    b->R3 = p.r[2];
    b->R4 = p.r[3];
    b->R5 = p.r[4];
    b->R6 = p.r[5];
    b->R7 = p.r[6];
    b->ReverseNormals = p.reverseNormals;
    b->DisplayMethod = p.displayMethod;
    // The kernel curve stays: the next regeneration rebuilds it from the restored definition.
    LinkMgr::PropagateChange(1, entity);
    return 1;
}

// ---- the kernel edge by subtype -----------------------------------------------------------------

KernelResult MakeThroughPointWire(BSplClass* s, BodyData** out) {
    const int32_t n = s->NumDefPts;
    if (n < 4)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a through-point curve needs two points");
    const Pt3D* p = s->Pts;
    // A set slope of no length holds nothing: that end stays free.
    Pt3D start = p[n - 2] - p[0], end = p[n - 1] - p[n - 3];
    const bool holdStart = s->StartStatus() != 0 && start.Length() > 1e-12;
    const bool holdEnd = s->EndStatus() != 0 && end.Length() > 1e-12;
    // R7 is the fitting tolerance; zero, a negative value or a non-finite one falls back to
    // 0.0005.
    const double tol = s->R7 > 0.0 && Finite(s->R7) ? s->R7 : 0.0005;
    if (!GEI_FitBSplineWire(p, n - 2, holdStart ? &start : nullptr, holdEnd ? &end : nullptr, out,
                            tol))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the through points give no curve");
    return KernelResult::Success();
}

// The Bezier pieces as one cubic B-spline: every inner joint a triple knot (exact).
KernelResult MakeBezierChainWire(BSplClass* s, BodyData** out) {
    const int32_t n = s->NumDefPts;
    if (n < 4)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a Bezier chain needs four points");
    // Neighbouring pieces share a joint, so each piece after the first adds three points. Seven
    // points give 2 pieces and the knots 0,0,0,1,1,1,2,2,2. With nine points the result is the
    // same: the last two fill no piece and are left out.
    const int32_t pieces = (n - 1) / 3;
    const int32_t used = 3 * pieces + 1;
    std::vector<double> knots;
    for (int32_t j = 0; j <= pieces; ++j)
        for (int r = 0; r < 3; ++r)
            knots.push_back(static_cast<double>(j));
    if (!KernelMakeNurbsWire(3, 0, used, static_cast<int32_t>(knots.size()), knots.data(), s->Pts,
                             nullptr, out))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the Bezier points give no curve");
    return KernelResult::Success();
}

// With S4 at BSPL_EXACT_NURBS the stored degree, knots and weights define the curve and must match
// the point count. With other values of S4 they are ignored and the knots are made here from the
// point count alone.
KernelResult MakeControlPointWire(BSplClass* s, BodyData** out) {
    const int32_t n = s->NumDefPts;
    if (s->S4 == BSPL_EXACT_NURBS) {
        const int32_t degree = s->NurbDegree;
        const int32_t m = static_cast<int32_t>(s->Knots.size());
        // Two knot conventions are accepted, with and without one extra knot at each end. A cubic
        // with 4 control points may have 8 knots or 6.
        if (degree < 1 || degree > BSplClass::kMaxDegree || n < degree + 1 ||
            (m != n + degree - 1 && m != n + degree + 1))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the knots do not fit the control points");
        if (!s->Weights.empty() && static_cast<int32_t>(s->Weights.size()) != n)
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "the weights do not fit the control points");
        bool rational = false;
        for (double w : s->Weights) {
            // Written as a negated comparison so that a NaN weight is refused together with zero
            // and negative ones.
            if (!(w > 0.0) || !Finite(w))
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "a weight is not positive");
            // Weights that are all exactly 1 describe a polynomial curve, so the wire is then made
            // as non-rational.
            rational = rational || w != 1.0;
        }
        for (double k : s->Knots)
            if (!Finite(k))
                return KernelResult::Failure(KERR_BAD_ARGUMENT, "a knot is not a number");
        if (!KernelMakeNurbsWire(static_cast<int16_t>(degree), rational ? 1 : 0, n, m, s->Knots.data(),
                                 s->Pts, s->Weights.empty() ? nullptr : s->Weights.data(), out))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "the NURBS data give no curve");
        return KernelResult::Success();
    }
    if (n < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a control-point curve needs two points");
    // Cubic with uniform clamped knots; fewer than four points lower the degree.
    const int32_t degree = std::min<int32_t>(3, n - 1);
    // Six points give degree 3 and 3 spans, so the knots are 0,0,0,0,1/3,2/3,1,1,1,1. Three points
    // give degree 2 and a single span with the knots 0,0,0,1,1,1.
    const int32_t spans = n - degree;
    std::vector<double> knots;
    for (int32_t i = 0; i <= degree; ++i)
        knots.push_back(0.0);
    for (int32_t i = 1; i < spans; ++i)
        knots.push_back(static_cast<double>(i) / spans);
    for (int32_t i = 0; i <= degree; ++i)
        knots.push_back(1.0);
    if (!KernelMakeNurbsWire(static_cast<int16_t>(degree), 0, n, static_cast<int32_t>(knots.size()),
                             knots.data(), s->Pts, nullptr, out))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the control points give no curve");
    return KernelResult::Success();
}

KernelResult MakeHermiteWire(BSplClass* s, BodyData** out) {
    HermiteNurbs h;
    if (!BSpl_HermiteNurbs(s, &h))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the points and handles give no curve");
    const int16_t made = KernelMakeNurbsWire(static_cast<int16_t>(h.degree), 0, h.numCtrlPts,
                                             h.numKnots, h.knots, h.ctrlPts, nullptr, out);
    // The arrays filled in by BSpl_HermiteNurbs belong to this function. They are freed before the
    // result is looked at, so a failed wire releases them too.
    delete[] h.ctrlPts;
    delete[] h.knots;
    if (!made)
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the points and handles give no curve");
    return KernelResult::Success();
}

}  // namespace

// Builds a new wire from the definition without touching the entity. *out is cleared before the
// points are checked, so a refused point leaves it null. Subtypes other than 1 to 4 have no
// definition to build from, and their wire is made from the kernel curve the entity already holds.
KernelResult BSpl_MakeWire(BSplClass* spline, BodyData** out) {
    if (!spline || !out)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const int32_t n = spline->NumDefPts;
    if (n > 0 && !UsablePoints(spline->Pts, n))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point of the B-spline is not a number");
    switch (spline->Header.subtype) {
    case 1: return MakeThroughPointWire(spline, out);
    case 2: return MakeBezierChainWire(spline, out);
    case 3: return MakeControlPointWire(spline, out);
    case 4: return MakeHermiteWire(spline, out);
    default:
        if (BodyData* held = GEI_GetEntity(spline))
            return KernelMakeWire(held, out);
        return KernelResult::Failure(KERR_NO_BODY, "the curve holds no kernel curve");
    }
}

// ---- construction -------------------------------------------------------------------------------

BSplClass::BSplClass() {
    SetType(QEN_BSPLINE);
    SetSubType(1);
}

// The own slot counts only while the entity's type is QEN_BSPLINE; under another type the base
// class decides where the kernel curve is kept.
BodyData** BSplClass::KernelSlot() {
    return IsType(QEN_BSPLINE) ? &KernelCurve : CurveClass::KernelSlot();
}

BSplClass::~BSplClass() {
    GEI_DeleteAcisEntity(KernelCurve);
    KernelCurve = nullptr;
}

// The result holds points but no kernel curve, since Changed is not called here; the caller does
// that and owns the entity. The appended slope points start on the end points themselves, so five
// given points of a through-point curve become seven entries with two slopes of no length.
BSplClass* BSplClass::BSplClassFromPoints(const Pt3D* points, int32_t count, uint8_t subtype) {
    if (!points || count <= 0)
        return nullptr;
    auto* b = new (std::nothrow) BSplClass();
    if (!b)
        return nullptr;
    b->SetSubType(subtype);
    std::vector<Pt3D> pts(points, points + count);
    if (subtype != 3) {
        // Two slope points that the first regeneration places.
        pts.push_back(points[0]);
        pts.push_back(points[count - 1]);
    }
    b->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    // AssignPts is judged by the count it leaves behind: a different count means the points were
    // not taken, and a half-made entity is not handed out.
    if (b->NumDefPts != static_cast<int32_t>(pts.size())) {
        delete b;
        return nullptr;
    }
    return b;
}

// The values are copied out of the lists, and null items are passed over. The counts are not
// compared here: a skipped knot or weight shows up when the wire is built, where
// MakeControlPointWire refuses lists that do not fit the points. Nothing is built yet.
BSplClass* BSplClass::BSplClassFromLists(int16_t degree, qenList* points, qenList* weights,
                                         qenList* knots) {
    if (!points || points->GetCount() <= 0)
        return nullptr;
    auto* b = new (std::nothrow) BSplClass();
    if (!b)
        return nullptr;
    b->SetSubType(3);
    std::vector<Pt3D> pts;
    for (int32_t i = 0; i < points->GetCount(); ++i)
        if (auto* p = static_cast<const Pt3D*>(points->GetItem(i)))
            pts.push_back(*p);
    b->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    if (knots)
        for (int32_t i = 0; i < knots->GetCount(); ++i)
            if (auto* k = static_cast<const double*>(knots->GetItem(i)))
                b->Knots.push_back(*k);
    if (weights)
        for (int32_t i = 0; i < weights->GetCount(); ++i)
            if (auto* w = static_cast<const double*>(weights->GetItem(i)))
                b->Weights.push_back(*w);
    b->NurbDegree = degree;
    b->S4 = BSPL_EXACT_NURBS;
    return b;
}

// Copies the parameters alone. Header, points and kernel curve stay as they are, so the caller has
// to set the first two itself and regenerate afterwards. A new parameter needs a line here or
// copies of the curve will lose it.
void BSplClass::CopyParameters(const BSplClass& from) {
    SlopeStart = from.SlopeStart;
    SlopeStatus = from.SlopeStatus;
    S1 = from.S1;
    S2 = from.S2;
    S3 = from.S3;
    S4 = from.S4;
    R1 = from.R1;
    R2 = from.R2;
    R3 = from.R3;
    R4 = from.R4;
    R5 = from.R5;
    R6 = from.R6;
    R7 = from.R7;
    ReverseNormals = from.ReverseNormals;
    DisplayMethod = from.DisplayMethod;
    NurbDegree = from.NurbDegree;
    Knots = from.Knots;
    Weights = from.Weights;
}

// Counts the points without slope points or handles. Six definition points mean 4 for subtype 1,
// where the last two are slopes, and 3 for subtype 4, where the second half are handles. Other
// subtypes count them all.
int32_t BSplClass::CurvePointCount() const {
    const int32_t n = Pts ? NumDefPts : 0;
    switch (Header.subtype) {
    case 1: return std::max(0, n - 2);
    case 4: return n / 2;
    default: return n;
    }
}

// ---- regeneration -------------------------------------------------------------------------------

int16_t BSplClass::Changed() {
    ReleasePrimitive();
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    const int16_t r = Regenerate();
    ReleasePrimitive();
    return r;
}

int16_t BSplClass::Regenerate() {
    const int32_t n = Pts ? NumDefPts : 0;
    const uint8_t subtype = Header.subtype;
    if (subtype != 3 && subtype != 4) {
        // The slopes are set up on the first regeneration (and again when asked to by a
        // SlopeStart of 0). The slope points of a through-point curve are its last two.
        if (SlopeStatus.empty() || SlopeStart == 0) {
            // For a through-point curve with n = 6 this gives index 4 and two statuses. The lower
            // bound of 2 keeps a start and an end status even for very few points. All statuses
            // become 0, which means free slopes, so setting SlopeStart to 0 also discards slopes
            // set by the user.
            SlopeStart = static_cast<int16_t>(subtype == 1 ? n - 2 : n / 2);
            SlopeStatus.assign(static_cast<size_t>(std::max<int32_t>(2, n - SlopeStart)), 0);
        }
        // Points may have been added or removed since the last build. The index then follows the
        // new count, while the statuses are kept because they belong to the ends and not to
        // positions in the array.
        if (subtype == 1 && SlopeStart != n - 2)
            SlopeStart = static_cast<int16_t>(n - 2);
        if (SlopeStatus.size() < 2)
            SlopeStatus.resize(2, 0);
    }
    if (!GEI_IsKernelStarted()) {
        // Nothing can be built: the old edge goes and the definition stands.
        return GEI_RefreshChangedCurve(this) ? 1 : 0;
    }
    const bool built = subtype == 4 ? BSpl_BuildHermiteEdge(this) : GEI_RebuildCurveEntity(this);
    if (!built) {
        // The bit marks a definition that could not be built. DrawGeometry checks it, so a failing
        // curve is not rebuilt again on each redraw.
        DisplayMethod |= 1;
        return 0;
    }
    DisplayMethod &= static_cast<uint8_t>(~1u);
    // Done after the build because the tangents come from the new curve. Moving these points calls
    // for no second build, since a slope with status 0 is not given to the fit. If Pts[0] and
    // Pts[1] lie 9 apart, the start slope point lands 3 from Pts[0]. The check for n >= 4 keeps n
    // - 4 inside the array.
    if (subtype == 1 && n >= 4) {
        // Free slopes lie on the end tangents at a third of the end chords.
        Pt3D p, t;
        if (StartStatus() == 0 && Evaluate(2, 0.0, &p, &t) && t.Length() > 0.0)
            Pts[n - 2] = Pts[0] + Pt3DScaleToLength(t, Pt3DDistance(&Pts[0], &Pts[1]) / 3.0);
        if (EndStatus() == 0 && Evaluate(2, 1.0, &p, &t) && t.Length() > 0.0)
            Pts[n - 1] = Pts[n - 3] + Pt3DScaleToLength(t, Pt3DDistance(&Pts[n - 4], &Pts[n - 3]) / 3.0);
    }
    if (!displayDeferred)
        MakeDeferredDisplay();
    DocEvents().EntityRebuilt(this);
    // BSPL_DRAW_REBUILD marks a rebuild started by DrawGeometry. Drawing must not pass a change on
    // to linked entities, so the propagation is left out then.
    if (S4 != BSPL_DRAW_REBUILD)
        LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

// Makes the display that Regenerate leaves out while displayDeferred is set. After a failed build
// it does nothing, as there is no new edge to show.
void BSplClass::MakeDeferredDisplay() {
    if (DisplayMethod & 1)
        return;
    Tessellate(0, 0, 0);
    UpdateExtents(17);
}

// ---- record -------------------------------------------------------------------------------------

int16_t BSplClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    // Formats 0 and 1 get a version 3 record, which has no room for degree, knots and weights. An
    // exact NURBS curve saved that way comes back with its control points and uniform knots.
    const int16_t version = (formatVersion == 0 || formatVersion == 1) ? 3 : 4;
    const int64_t block = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, version);
    STRM_WriteGroupBegin(s, type, "BSpline");
    STRM_WriteGroupBegin(s, type, "S1..S4,SlopeStart");
    for (int16_t v : {S1, S2, S3, S4, SlopeStart})
        STRM_WriteShort(s, type, v);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "R1..R7");
    for (double r : {R1, R2, R3, R4, R5, R6, R7})
        STRM_WriteDouble(s, type, r);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "ReverseNormals, DisplayMethod, Surfaces Ptr");
    STRM_WriteByte(s, type, ReverseNormals);
    STRM_WriteByte(s, type, DisplayMethod);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Slope Status");
    STRM_WriteByte(s, type, StartStatus());
    STRM_WriteByte(s, type, EndStatus());
    STRM_WriteGroupEnd(s, type);
    if (version >= 4) {
        STRM_WriteGroupBegin(s, type, "More nurb data...");
        STRM_WriteShort(s, type, NurbDegree);
        STRM_WriteLong(s, type, static_cast<int32_t>(Knots.size()));
        for (double k : Knots)
            STRM_WriteDouble(s, type, k);
        STRM_WriteLong(s, type, static_cast<int32_t>(Weights.size()));
        for (double w : Weights)
            STRM_WriteDouble(s, type, w);
        STRM_WriteGroupEnd(s, type);
    }
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, block);
    return ENT_RECORD_DONE;
}

// All values are read into locals and checked first, and the fields are set only after the last
// check. A dropped record therefore leaves the parameters unchanged. A block length that cannot be
// read stops the reading, because the next record can no longer be found.
int16_t BSplClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const int64_t end = ReadBlockEnd(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    // Moving to the end of the block lets the reader go on with the next record after this one is
    // refused.
    auto drop = [&](const char* what) {
        Log::Warning(std::string("A B-spline record was not taken (") + what + ").");
        SkipTo(s, type, end);
        return ENT_RECORD_DROP;
    };
    const int16_t version = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || version < 1 || version > kRecordVersion)
        return drop("version");
    STRM_ReadGroupBegin(s, type);
    // The second begin is intended: the first opens the outer "BSpline" group and this one the
    // group of shorts inside it. The outer group is closed after the NURBS data.
    STRM_ReadGroupBegin(s, type);
    int16_t sv[5];
    for (int16_t& v : sv)
        v = STRM_ReadShort(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    double r[7];
    for (double& v : r)
        v = STRM_ReadDouble(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    const uint8_t reverseNormals = STRM_ReadByte(s, type);
    const uint8_t displayMethod = STRM_ReadByte(s, type);
    STRM_ReadGroupEnd(s, type);
    if (s->LastReadFailed())
        return drop("fields");
    for (double v : r)
        if (!Finite(v))
            return drop("a parameter is not a number");
    // The point count comes from the entity and not from the record. It sets how many status bytes
    // version 1 holds and which knot and weight counts are accepted.
    const int32_t n = Pts ? NumDefPts : 0;
    STRM_ReadGroupBegin(s, type);
    uint8_t status[2] = {0, 0};
    if (version == 1) {
        // One status byte per two points, of no use any more.
        const int32_t count = n / 2;
        if (count > BytesLeft(s, end))
            return drop("status bytes beyond the block");
        for (int32_t i = 0; i < count; ++i)
            STRM_ReadByte(s, type);
    } else {
        status[0] = STRM_ReadByte(s, type);
        status[1] = STRM_ReadByte(s, type);
    }
    STRM_ReadGroupEnd(s, type);
    if (s->LastReadFailed())
        return drop("slope statuses");
    int16_t degree = NurbDegree;
    std::vector<double> knots, weights;
    if (version >= 4) {
        STRM_ReadGroupBegin(s, type);
        degree = STRM_ReadShort(s, type);
        const int32_t m = STRM_ReadLong(s, type);
        // The count is compared with the bytes left before anything is allocated, so a damaged
        // count cannot ask for a huge array. A count of 1,000,000 needs 8,000,000 bytes, and the
        // product is formed in 64 bits so that it cannot overflow.
        if (s->LastReadFailed() || m < 0 || 8 * static_cast<int64_t>(m) > BytesLeft(s, end))
            return drop("knot count");
        knots.resize(static_cast<size_t>(m));
        for (double& k : knots)
            k = STRM_ReadDouble(s, type);
        const int32_t w = STRM_ReadLong(s, type);
        if (s->LastReadFailed() || w < 0 || 8 * static_cast<int64_t>(w) > BytesLeft(s, end))
            return drop("weight count");
        weights.resize(static_cast<size_t>(w));
        for (double& v : weights)
            v = STRM_ReadDouble(s, type);
        STRM_ReadGroupEnd(s, type);
        if (s->LastReadFailed())
            return drop("NURBS data");
        for (double v : knots)
            if (!Finite(v))
                return drop("a knot is not a number");
        for (double v : weights)
            if (!Finite(v))
                return drop("a weight is not a number");
        // The same count rules as in MakeControlPointWire. Knots of a curve that is not exact are
        // kept without this test, since the build does not use them.
        if (sv[3] == BSPL_EXACT_NURBS && !knots.empty()) {
            // The exact definition must be one the curve can be built from.
            if (degree < 1 || degree > kMaxDegree)
                return drop("degree");
            if (static_cast<int32_t>(knots.size()) != n + degree - 1 &&
                static_cast<int32_t>(knots.size()) != n + degree + 1)
                return drop("knot count");
            if (!weights.empty() && static_cast<int32_t>(weights.size()) != n)
                return drop("weight count");
        }
    }
    STRM_ReadGroupEnd(s, type);
    // Without knots (a record of the older versions, which keep none) the exact definition
    // cannot be had: the control points take the uniform knots.
    if (sv[3] == BSPL_EXACT_NURBS && knots.empty())
        sv[3] = 0;
    S1 = sv[0];
    S2 = sv[1];
    S3 = sv[2];
    S4 = sv[3];
    SlopeStart = sv[4];
    R1 = r[0];
    R2 = r[1];
    R3 = r[2];
    R4 = r[3];
    R5 = r[4];
    R6 = r[5];
    // Versions 1 and 2 carry a seventh value too. It has to be read to stay in step with the
    // stream, but the tolerance is set to 0.001 instead.
    R7 = version <= 2 ? 0.001 : r[6];
    ReverseNormals = reverseNormals;
    DisplayMethod = displayMethod;
    if (version >= 4) {
        NurbDegree = degree;
        Knots = std::move(knots);
        Weights = std::move(weights);
    }
    const uint8_t subtype = Header.subtype;
    if (subtype == 3) {
        SlopeStatus.clear();
    } else if (version == 1) {
        // The old form held a point and a slope per through point: the first half are the
        // points, followed by the two slope points.
        const int32_t keep = n / 2 + 2;
        // Eight old points are 4 through points and 4 slopes; six entries are kept, of which the
        // last two serve as slope points. With fewer than four points there would be nothing to
        // cut, and the array stays as it is.
        if (keep <= n && keep >= 2) {
            std::vector<Pt3D> pts = PointsOf(this);
            pts.resize(static_cast<size_t>(keep));
            AssignPts(pts.data(), keep);
        }
        SlopeStatus.assign(2, 0);
        // Zero makes the regeneration below set up the slopes afresh, so both ends start free. The
        // stream is moved to the end of the block before that work begins.
        SlopeStart = 0;
        SkipTo(s, type, end);
        Changed();
        return ENT_RECORD_DONE;
    } else {
        SlopeStatus.assign(2, 0);
        SlopeStatus[0] = status[0];
        SlopeStatus[1] = status[1];
    }
    // Unlike version 1, newer records are not regenerated here; the definition is complete, but
    // the kernel curve is left to a later Changed.
    SkipTo(s, type, end);
    return ENT_RECORD_DONE;
}

// ---- entity slots -------------------------------------------------------------------------------

int16_t BSplClass::UndoAction(int16_t kind, int32_t argument) {
    if (!(0 < kind && kind < 16)) {
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", __FILE__, __LINE__);
        return 0;
    }
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    switch (kind) {
    // Both kinds save the same pair, because one edit can touch both: dragging a slope point moves
    // a point and also sets its status. Both saves are tried even if the first fails, and the
    // result is 1 only when both succeed.
    case UNDO_PTS:
    case UNDO_MISC_DATA: {
        const std::vector<uint8_t> block = SnapshotOf(*this);
        const bool a = undo->SaveMiscData(this, block.data(), static_cast<int32_t>(block.size()),
                                          &RestoreSnapshot, nullptr);
        const bool b = undo->SavePts(this);
        return a && b ? 1 : 0;
    }
    case UNDO_FLAGS:
        return undo->SaveFlags(this) ? 1 : 0;
    case UNDO_REMOVE:
        return undo->SaveRemove(this, argument) ? 1 : 0;
    case UNDO_FLAG:
        return undo->SaveFlag(this, argument) ? 1 : 0;
    default:
        return 0;
    }
}

int16_t BSplClass::GetDisplaySegments() {
    // The products are formed in 64 bits, as the result has to fit an int16_t. At quality 4, 39
    // points give 3900 segments, while 40 give 4000 and are cut to 3998. A count of zero also ends
    // at 3998.
    const int64_t n = Pts ? NumDefPts : 0;
    int64_t count = 10;
    switch (Header.displayQuality) {
    case 1: count = n > 100 ? n : 25; break;
    case 2: count = n > 100 ? 5 * n : 50; break;
    case 3: count = n > 100 ? 10 * n : 75; break;
    case 4: count = n * 100; break;
    case 5: count = n > 100 ? 20 * n : 100; break;
    default: break;
    }
    if (count <= 0 || count >= 4000)
        return 3998;
    return static_cast<int16_t>(count);
}

// XFORM_REFS_ONLY moves just the referenced points, and only by the translation row of the matrix;
// rotation and scale are ignored. Without usable references it turns into a transform of all
// points. The result is 1 once the points are moved, whether or not the rebuild succeeds.
int16_t BSplClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    ReleasePrimitive();
    const int32_t n = Pts ? NumDefPts : 0;
    if (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs || n <= 0))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        std::vector<bool> selected(static_cast<size_t>(n), false);
        for (int32_t i = 0; i < NumRefs; ++i)
            if (Refs[i].index >= 0 && Refs[i].index < n)
                selected[static_cast<size_t>(Refs[i].index)] = true;
        // A point can be reached twice, by its own reference and by the point it hangs on. The
        // flags make sure that it gets the translation once.
        std::vector<bool> moved(static_cast<size_t>(n), false);
        auto moveOnce = [&](int32_t k) {
            if (k >= 0 && k < n && !moved[static_cast<size_t>(k)]) {
                Pts[k] = Pts[k] + move;
                moved[static_cast<size_t>(k)] = true;
            }
        };
        for (int32_t k = 0; k < n; ++k) {
            if (!selected[static_cast<size_t>(k)])
                continue;
            moveOnce(k);
            if (Header.subtype == 1 && n >= 4) {
                if (k == n - 2 || k == n - 1) {
                    // A dragged slope point is set by the user from now on.
                    if (SlopeStatus.size() < 2)
                        SlopeStatus.resize(2, 0);
                    SlopeStatus[k == n - 2 ? 0 : 1] = 1;
                } else if (k == 0 && !selected[static_cast<size_t>(n - 2)]) {
                    moveOnce(n - 2);
                } else if (k == n - 3 && !selected[static_cast<size_t>(n - 1)]) {
                    moveOnce(n - 1);
                }
            } else if (Header.subtype == 4 && k < n / 2) {
                // Handles sit half the array behind their points: with n = 6 the handle of point 1
                // is point 4. It moves along to keep the tangent at that point.
                const int32_t h = n / 2 + k;
                if (!selected[static_cast<size_t>(h)])
                    moveOnce(h);
            }
        }
    } else {
        // The kernel curve follows on regeneration, rebuilt from the moved points.
        TransformPoints(n, Pts, matrix);
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

// Only the definition is copied, not the kernel curve. Header, points and parameters must be in
// place before the transform, because that is what builds the copy's own curve. The new entity
// belongs to the caller.
EntData* BSplClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) BSplClass();
    if (!copy)
        return nullptr;
    FlagData::Copy(&copy->Header, &Header);
    const std::vector<Pt3D> pts = PointsOf(this);
    if (!pts.empty()) {
        copy->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        if (copy->NumDefPts != static_cast<int32_t>(pts.size())) {
            delete copy;
            return nullptr;
        }
    }
    copy->CopyParameters(*this);
    if (Header.subtype == 3)
        copy->SlopeStatus.clear();
    const Matrix3D identity;
    // Run even without a given matrix: the identity moves nothing, but the call regenerates the
    // copy.
    copy->Transform(XFORM_ALL_POINTS, transform ? transform : &identity);
    return copy;
}

int16_t BSplClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    const int32_t n = Pts ? NumDefPts : 0;
    // With flag 0x01 set, the slope points, handles or control polygon are on show, so the base
    // test gets the full array and no index needs translating.
    if ((Header.displayFlags & 0x01) || n <= 0)
        return CurveClass::HitTest(filter, pickBox, hit);
    // Only the points of the curve itself are offered, as a list of indices into the
    // definition points.
    std::vector<int32_t> offered;
    switch (Header.subtype) {
    case 1:
        for (int32_t i = 0; i < n - 2; ++i)
            offered.push_back(i);
        break;
    case 2:
        for (int32_t i = 0; i < n; i += 3)
            offered.push_back(i);
        break;
    case 3:
        offered.push_back(0);
        if (n > 1)
            offered.push_back(n - 1);
        break;
    case 4:
        for (int32_t i = 0; i < n / 2; ++i)
            offered.push_back(i);
        break;
    default:
        return CurveClass::HitTest(filter, pickBox, hit);
    }
    std::vector<Pt3D> pts;
    for (int32_t i : offered)
        pts.push_back(Pts[i]);
    // The base test works on Pts and NumDefPts, so the short list stands in for them during the
    // call. Both must be put back before the function ends, since the list is a local buffer. An
    // early return between here and the restore would leave the entity pointing at freed memory.
    Pt3D* held = Pts;
    Pts = pts.empty() ? nullptr : pts.data();
    NumDefPts = static_cast<int32_t>(pts.size());
    const int16_t r = CurveClass::HitTest(filter, pickBox, hit);
    Pts = held;
    NumDefPts = n;
    if (hit)
        for (int32_t i = 0; i < hit->IndexCount(); ++i) {
            int32_t& k = hit->indices[i];
            // Turns positions in the short list back into definition indices. For a Bezier chain
            // of 7 points the list is 0, 3, 6, so a hit on position 2 becomes point 6. Values
            // outside the list stay as they are.
            if (k >= 0 && k < static_cast<int32_t>(offered.size()))
                k = offered[static_cast<size_t>(k)];
        }
    return r;
}

void BSplClass::DrawGeometry(int16_t mode) {
    const int32_t n = Pts ? NumDefPts : 0;
    // A curve without display points, such as one just read from a file, is built on its first
    // draw. One whose last build failed is not tried again.
    if ((!DPts || NumDPts <= 0) && n > 0 && !(DisplayMethod & 1)) {
        const int16_t held = S4;
        S4 = BSPL_DRAW_REBUILD;
        Changed();
        S4 = held;
    }
    EntData::DrawGeometry(mode);
    if ((Header.displayFlags & 0x01) && n > 0) {
        // Mode 4 takes colour 0, a highlighted entity in mode 1 takes colour 10, and otherwise the
        // mode itself is the colour.
        SetEntityColor(this, mode == 4 ? 0 : (mode == 1 && Header.highlight ? 10 : mode), nullptr);
        DrawOut().SetPen(mode, 1, 2);
        auto dashed = [&](const Pt3D& a, const Pt3D& b) {
            const Pt3D seg[2] = {a, b};
            DrawOut().Polyline(2, seg, nullptr, mode);
        };
        switch (Header.subtype) {
        case 1:
            // Lines run from each end point to its slope point. With fewer than four points the
            // indices would not name two ends and two slopes.
            if (SlopeStart > 0 && n >= 4) {
                dashed(Pts[0], Pts[n - 2]);
                dashed(Pts[n - 3], Pts[n - 1]);
            }
            break;
        case 3:
            for (int32_t i = 0; i + 1 < n; ++i)
                dashed(Pts[i], Pts[i + 1]);
            break;
        case 4:
            for (int32_t i = 0; i < n / 2; ++i)
                dashed(Pts[i], Pts[n / 2 + i]);
            break;
        default:
            break;
        }
        DrawOut().SetPen(mode, 1, 1);
    }
    if (Header.displayFlags & 0x02)
        DrawCurvatureComb(mode);
    if (Header.displayFlags & 0x04)
        DrawDirection(mode);
}

// Mode 0 reverses the definition and rebuilds the curve from it; other modes go to the base class.
// Fewer than two points, or a subtype without its own case, leave the curve untouched and without
// a rebuild.
void BSplClass::Reverse(int16_t mode) {
    if (mode != 0) {
        CurveClass::Reverse(mode);
        return;
    }
    const int32_t n = Pts ? NumDefPts : 0;
    if (n < 2)
        return;
    switch (Header.subtype) {
    case 2:
    case 3:
        // Control points (and Bezier chains, whose last points are no slopes) in reverse.
        std::reverse(Pts, Pts + n);
        // Curves that are not exact need nothing more, because the uniform knots made for them
        // read the same from both ends.
        if (Header.subtype == 3 && S4 == BSPL_EXACT_NURBS) {
            // The exact definition reversed with them: weights reversed, knots mirrored.
            std::reverse(Weights.begin(), Weights.end());
            if (!Knots.empty()) {
                // Mirroring keeps the range and the rising order. The knots 0,0,0,0,1,3,3,3,3
                // reversed are 3,3,3,3,1,0,0,0,0, and 3 - k turns them into 0,0,0,0,2,3,3,3,3.
                const double lo = Knots.front(), hi = Knots.back();
                std::reverse(Knots.begin(), Knots.end());
                for (double& k : Knots)
                    k = lo + hi - k;
            }
        }
        break;
    case 4: {
        const int32_t h = n / 2;
        DrawPointMarks(2, 1);
        // The direction of travel turns round, so each handle goes to the other side of its point:
        // a point at 5 with its handle at 7 gets the handle at 3. This has to come before the
        // halves are reversed; they are then reversed separately so that each point keeps its own
        // handle.
        for (int32_t i = 0; i < h; ++i)
            Pts[h + i] = Pts[i] * 2.0 - Pts[h + i];
        std::reverse(Pts, Pts + h);
        std::reverse(Pts + h, Pts + 2 * h);
        DrawPointMarks(2, 1);
        break;
    }
    case 1: {
        if (n < 4)
            return;
        // Take points 0 and 10 on a line, with slope points 3 and 13. Reversing gives 10 and 0,
        // the swap gives 13 and 3, and mirroring gives 7 and -3. The start slope at 10 now points
        // towards 0, as the new direction needs.
        std::reverse(Pts, Pts + n - 2);
        std::swap(Pts[n - 2], Pts[n - 1]);
        // Each slope point mirrored through its new base point.
        Pts[n - 2] = Pts[0] * 2.0 - Pts[n - 2];
        Pts[n - 1] = Pts[n - 3] * 2.0 - Pts[n - 1];
        // The statuses go with their slopes; otherwise a slope set by the user would become free
        // and the free one at the other end would be held.
        if (SlopeStatus.size() >= 2)
            std::swap(SlopeStatus[0], SlopeStatus[1]);
        break;
    }
    default:
        return;
    }
    Changed();
}
