// The spline entity: through points with handles and slope records, computed handles, the
// kernel edge of its Bezier segments, the "Spline" record, undo of the slope records, point
// editing, trimming, splitting, reversal and the projection onto a parallel plane.
#include "curves/splines/spline_class.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/log.h"
#include "curves/curve_kernel.h"
#include "curves/curve_utils.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_wires.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "workplane/cp_class.h"

namespace {

// Builds a curve of cubic Bezier segments from one array, Pts, that holds n through points
// followed by n handles, with a slope record for each through point. A handle is the control point
// leaving its through point; the arriving one is not stored but mirrored from the handle at the
// record's BackLength. Edits gather new points, handles and records, install them with Take and
// then call Changed. For subtype 3, Changed recomputes the handles whose flag is 2 before the
// curve is refreshed, while flag 1 keeps a handle as it was set.
Pt3D Lerp(const Pt3D& a, const Pt3D& b, double u) { return a + (b - a) * u; }

// Gives the file position just past the block, or -1 when the length cannot be read or is not
// positive. The length counts from the start of its own field: a binary field at 100 holding 50 is
// left at 104, and the block ends at 100 + 50 = 150.
int64_t ReadBlockEnd(DocumentStream* s, uint8_t type) {
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed())
        return -1;
    const int64_t afterLength = ftello(s->GetFile());
    const int64_t start = afterLength - (type == STRM_BINARY_DOCUMENT ? 4 : 12);
    return length > 0 ? start + length : -1;
}

void SkipTo(DocumentStream* s, uint8_t type, int64_t end) {
    // Moves forward only; an end of -1 or one already passed leaves the position alone.
    if (end > 0 && end > ftello(s->GetFile()))
        STRM_Seek(s, type, end);
}

// The tangent direction at the point `at` (index 0, 1 or 2) of the circle through a, b, c,
// oriented along a, b, c; false when the points admit no circle.
bool CircleTangent(const Pt3D& a, const Pt3D& b, const Pt3D& c, int at, Pt3D* out) {
    // This order of the cross product makes normal x radius point from a towards c. For (1,0),
    // (0,1), (-1,0) the normal is +z and the tangent at the first point is (0,1). Points on one
    // line give a zero normal and end here.
    Pt3D normal = (c - b).Cross(a - b);
    if (!normal.Normalize())
        return false;
    Pt3D centre;
    double radius = 0.0;
    if (!CircleThrough3Points(normal, a, b, c, &centre, &radius))
        return false;
    const Pt3D& p = at == 0 ? a : at == 1 ? b : c;
    *out = normal.Cross(p - centre);
    // The tangent is as long as the radius, not a unit vector; callers rescale it.
    return out->Length() > 0.0;
}

// The slope records: the undo copy is the array as bytes.
static_assert(sizeof(SplineSlope) == 16, "slope records are copied as bytes");

// Called back by the undo list with the bytes that UndoAction saved. The vector takes the saved
// count, which may differ from the present one when points were added or removed since.
int16_t RestoreSlopes(EntData* entity, void* data, int32_t size) {
    auto* s = dynamic_cast<SplineClass*>(entity);
    if (!s || !entity->IsType(QEN_SPLINE) || size < 0 || size % sizeof(SplineSlope) != 0)
        return 0;
    const size_t n = static_cast<size_t>(size) / sizeof(SplineSlope);
    s->Slopes.resize(n);
    if (n > 0)
        std::memcpy(static_cast<void*>(s->Slopes.data()), data, static_cast<size_t>(size));
    return 1;
}

}  // namespace

// ---- construction and access ------------------------------------------------------------------------

SplineClass::SplineClass() {
    SetType(QEN_SPLINE);
}

SplineClass::~SplineClass() = default;

Pt3D SplineClass::GetHandle(int32_t i) const {
    const int32_t n = ThroughCount();
    if (i < 0 || i >= n)
        return Pt3D();
    return Pts[n + i];
}

// Every handle starts on its own through point, with no length, until something computes or sets
// it. Null points leave Pts unchanged, while null slopes reset the records to their defaults.
void SplineClass::SetPointsAndHandles(int32_t count, const Pt3D* points, const SplineSlope* slopes) {
    if (count < 0)
        return;
    if (points) {
        std::vector<Pt3D> pts(static_cast<size_t>(2 * count));
        std::copy(points, points + count, pts.begin());
        for (int32_t i = 0; i < count; ++i)
            pts[static_cast<size_t>(count + i)] = points[i];
        AssignPts(pts.data(), 2 * count);
    }
    if (slopes)
        Slopes.assign(slopes, slopes + count);
    else
        Slopes.assign(static_cast<size_t>(count), SplineSlope{});
}

void SplineClass::SetPointsFromTangents(int32_t count, const Pt3D* points, const Pt3D* tangents) {
    if (count < 1 || !points || !tangents)
        return;
    std::vector<Pt3D> pts(static_cast<size_t>(2 * count));
    Slopes.assign(static_cast<size_t>(count), SplineSlope{});
    for (int32_t i = 0; i < count; ++i) {
        double chord = 0.0;
        if (count > 1) {
            // An end point has one neighbouring chord; an inner point takes the shorter of its
            // two, so that its handle does not overshoot the closer neighbour.
            if (i == 0)
                chord = Pt3DDistance(&points[0], &points[1]);
            else if (i == count - 1)
                chord = Pt3DDistance(&points[count - 2], &points[count - 1]);
            else
                chord = std::min(Pt3DDistance(&points[i - 1], &points[i]),
                                 Pt3DDistance(&points[i], &points[i + 1]));
        }
        // The same length serves both sides of the point: a chord of 4 gives 1.5625 ahead as the
        // handle and 1.5625 behind as BackLength. Flag 1 keeps ComputeAutoHandles from replacing
        // them.
        const double length = 0.390625 * chord;
        pts[static_cast<size_t>(i)] = points[i];
        pts[static_cast<size_t>(count + i)] = points[i] + Pt3DScaleToLength(tangents[i], length);
        Slopes[static_cast<size_t>(i)] = SplineSlope{1, length};
    }
    AssignPts(pts.data(), 2 * count);
}

// Mirrors the handle through the point and sets its distance to length, which keeps the tangent
// direction continuous there. Point (0,0), handle (2,0) and length 1 give (-1,0).
Pt3D SplineClass::HandleFromSlope(const Pt3D& point, const Pt3D& handle, double length) {
    return point - Pt3DScaleToLength(handle - point, length);
}

// Hands every handle back to the automatic computation; the new positions appear at the next
// Changed, and only for subtype 3.
void SplineClass::ResetSlopeFlags() {
    for (SplineSlope& s : Slopes)
        s.Flag = 2;
}

// Returns 1 only when the normal comes from the spline itself, namely from its first handle and
// first chord. Otherwise the normal is still filled, from the work plane or as +z, and the result
// is 0.
int16_t SplineClass::PlaneNormal(Pt3D* normal) const {
    if (!normal)
        return 0;
    const int32_t n = ThroughCount();
    if (n >= 2) {
        Pt3D v = (Pts[n] - Pts[0]).Cross(Pts[1] - Pts[0]);
        if (v.Normalize() && v.Length() >= 0.0001) {
            *normal = v;
            return 1;
        }
    }
    normal->Set(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(normal);
    return 0;
}

// Gives the four Bezier points of the segment from through point k to k + 1. For a k outside
// 0..n-2 out is left untouched, so callers must pass a valid segment.
void SplineClass::SegmentControls(int32_t k, Pt3D out[4]) const {
    const int32_t n = ThroughCount();
    if (k < 0 || k + 1 >= n)
        return;
    const double back = static_cast<size_t>(k + 1) < Slopes.size() ? Slopes[static_cast<size_t>(k + 1)].BackLength : 1.0;
    out[0] = Pts[k];
    out[1] = Pts[n + k];
    out[2] = HandleFromSlope(Pts[k + 1], Pts[n + k + 1], back);
    out[3] = Pts[k + 1];
}

Pt3D SplineClass::PointAt(double t) const {
    const int32_t n = ThroughCount();
    if (n < 2)
        return n == 1 ? Pts[0] : Pt3D();
    // The exact split of MapParamToSpan, without its snapping near the joints.
    const double s = std::clamp(t, 0.0, 1.0) * (n - 1);
    // The limit n - 2 puts t = 1 at the end of the last segment instead of one past it. With n =
    // 5, t = 0.3 gives s = 1.2, hence segment 1 at u = 0.2.
    int32_t k = std::min<int32_t>(static_cast<int32_t>(std::floor(s)), n - 2);
    const double u = s - k;
    Pt3D c[4];
    SegmentControls(k, c);
    // De Casteljau's scheme: three rounds of interpolation between the four control points.
    const Pt3D q0 = Lerp(c[0], c[1], u), q1 = Lerp(c[1], c[2], u), q2 = Lerp(c[2], c[3], u);
    return Lerp(Lerp(q0, q1, u), Lerp(q1, q2, u), u);
}

// ---- the kernel edge --------------------------------------------------------------------------------

KernelResult Spline_MakeWire(SplineClass* spline, BodyData** out) {
    if (!spline || !out)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    const int32_t n = spline->ThroughCount();
    if (n < 2)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a spline needs two through points");
    for (int32_t i = 0; i < 2 * n; ++i)
        if (!KernelUsablePoint(spline->Pts[i]))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a point of the spline is not a number");
    std::vector<Pt3D> poles;
    for (int32_t k = 0; k + 1 < n; ++k) {
        Pt3D c[4];
        spline->SegmentControls(k, c);
        // Only three of the four points are added, because the fourth is the first of the next
        // segment; the last through point closes the row.
        poles.insert(poles.end(), c, c + 3);
    }
    poles.push_back(spline->Pts[n - 1]);
    // The arriving control points depend on the slope lengths, so finite Pts alone do not
    // guarantee usable poles.
    for (const Pt3D& p : poles)
        if (!KernelUsablePoint(p))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "a slope length of the spline is not a number");
    // Each parameter 0..n-1 appears three times, which for a cubic makes the curve pass every
    // through point. Three points give 7 poles and 9 knots, the form with poles + degree - 1
    // knots.
    std::vector<double> knots;
    for (int32_t j = 0; j < n; ++j)
        for (int r = 0; r < 3; ++r)
            knots.push_back(static_cast<double>(j));
    if (!KernelMakeNurbsWire(3, 0, static_cast<int32_t>(poles.size()), static_cast<int32_t>(knots.size()),
                             knots.data(), poles.data(), nullptr, out))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "the spline's segments give no curve");
    return KernelResult::Success();
}

// ---- regeneration -----------------------------------------------------------------------------------

void SplineClass::ComputeAutoHandles() {
    const int32_t n = ThroughCount();
    if (n < 2)
        return;
    Slopes.resize(static_cast<size_t>(n));
    const Pt3D* p = Pts;
    std::vector<Pt3D> dir(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        if (Slopes[static_cast<size_t>(i)].Flag != 2)
            continue;
        Pt3D d;
        if (n == 2) {
            d = p[1] - p[0];
        } else if (i == 0) {
            // The ends have a neighbour on one side only, so they use the circle through the first
            // or last three points. Where no circle exists, a chord gives the direction.
            if (!CircleTangent(p[0], p[1], p[2], 0, &d))
                d = p[1] - p[0];
        } else if (i == n - 1) {
            if (!CircleTangent(p[n - 3], p[n - 2], p[n - 1], 2, &d))
                d = p[n - 2] - p[n - 3];
        } else if (!CircleTangent(p[i - 1], p[i], p[i + 1], 1, &d)) {
            d = p[i] - p[i - 1];
        }
        dir[static_cast<size_t>(i)] = d;
    }
    // Nothing arrives at the first point, so its length is cleared whatever its flag.
    Slopes[0].BackLength = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        SplineSlope& s = Slopes[static_cast<size_t>(i)];
        if (s.Flag != 2)
            continue;
        if (i > 0)
            s.BackLength = Pt3DDistance(&p[i], &p[i - 1]) / 4.0;
        // Each side gets a quarter of its own chord: chords of 4 before and 8 after a point give a
        // BackLength of 1 and a handle 2 away. The last point has no chord ahead and uses the one
        // behind; its handle still sets the direction in which the curve arrives.
        const double length =
            i == n - 1 ? Pt3DDistance(&p[i], &p[i - 1]) / 4.0 : Pt3DDistance(&p[i], &p[i + 1]) / 4.0;
        Pts[n + i] = p[i] + Pt3DScaleToLength(dir[static_cast<size_t>(i)], length);
    }
}

// Every edit of Pts, Slopes or the subtype has to end here. The cached primitive goes first, and
// the handles are settled before the refresh, which would otherwise work from the old ones.
int16_t SplineClass::Changed() {
    ReleasePrimitive();
    // When the dependents cannot be updated the method stops early, with the slope count and
    // handles not yet adjusted.
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    const int32_t n = ThroughCount();
    // Keeps one record for each through point; records added here have default values.
    if (Slopes.size() != static_cast<size_t>(n))
        Slopes.resize(static_cast<size_t>(n));
    if (Header.subtype == 3)
        ComputeAutoHandles();
    return GEI_RefreshChangedCurve(this) ? 1 : 0;
}

// ---- record -----------------------------------------------------------------------------------------

int16_t SplineClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    const int64_t block = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, kRecordVersion);
    STRM_WriteGroupBegin(s, type, "Spline");
    STRM_WriteGroupBegin(s, type, "Slopes");
    const int32_t n = ThroughCount();
    for (int32_t i = 0; i < n; ++i) {
        // The record stores no count of its own; a missing slope is written as a default so that
        // there is one entry for each through point.
        const SplineSlope slope = static_cast<size_t>(i) < Slopes.size() ? Slopes[static_cast<size_t>(i)] : SplineSlope{};
        STRM_WriteByte(s, type, slope.Flag);
        STRM_WriteDouble(s, type, slope.BackLength);
    }
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, block);
    return ENT_RECORD_DONE;
}

// The number of slopes comes from ThroughCount, so the points must be in place before this runs.
// The present Slopes stay as they are unless the whole record is accepted.
int16_t SplineClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const int64_t end = ReadBlockEnd(s, type);
    // Without a readable length the end of the block is unknown, so there is nothing to skip to
    // and reading stops.
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    // Leaves the stream at the end of the block when that is known, so that whatever follows can
    // still be read.
    auto drop = [&](const char* what) {
        Log::Warning(std::string("A spline record was not taken (") + what + ").");
        SkipTo(s, type, end);
        return ENT_RECORD_DROP;
    };
    const int16_t version = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || version != kRecordVersion)
        return drop("version");
    const int32_t n = ThroughCount();
    // A slope takes 9 bytes, one for the flag and eight for the length, so 10 points need at least
    // 90. Checking first avoids a large allocation for a damaged file.
    if (end >= 0 && 9 * static_cast<int64_t>(n) > end - ftello(s->GetFile()))
        return drop("more slope records than the block holds");
    STRM_ReadGroupBegin(s, type);
    STRM_ReadGroupBegin(s, type);
    std::vector<SplineSlope> slopes(static_cast<size_t>(n));
    for (SplineSlope& slope : slopes) {
        slope.Flag = STRM_ReadByte(s, type);
        slope.BackLength = STRM_ReadDouble(s, type);
        if (s->LastReadFailed())
            return drop("slope records");
        if (!std::isfinite(slope.BackLength))
            return drop("a slope length is not a number");
    }
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupEnd(s, type);
    Slopes = std::move(slopes);
    // Steps over whatever the block still holds after the slopes.
    SkipTo(s, type, end);
    return ENT_RECORD_DONE;
}

// ---- undo, copies and transforms --------------------------------------------------------------------

int16_t SplineClass::UndoAction(int16_t kind, int32_t argument) {
    if (!(0 < kind && kind < 16)) {
        LOGGER_Assert("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", __FILE__, __LINE__);
        return 0;
    }
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    switch (kind) {
    case UNDO_PTS:
    case UNDO_MISC_DATA: {
        // Handles live in Pts and their flags and lengths in Slopes, so both kinds of change save
        // both. The two saves run regardless of each other, and 1 is returned only if both
        // succeed.
        const int32_t size = static_cast<int32_t>(Slopes.size() * sizeof(SplineSlope));
        const bool a = undo->SaveMiscData(this, Slopes.data(), size, &RestoreSlopes, nullptr);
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

int16_t SplineClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    ReleasePrimitive();
    const int32_t n = ThroughCount();
    // Without usable references a partial move has nothing to act on, so the whole spline is
    // transformed.
    if (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs || n <= 0))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // A partial move uses only the translation row of the matrix; rotation and scale are not
        // applied.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t r = 0; r < NumRefs; ++r) {
            const int32_t k = Refs[r].index;
            // An index below n names a through point, and n to 2n - 1 its handles; others are
            // skipped.
            if (k < 0 || k >= 2 * n)
                continue;
            if (k >= n) {
                Pts[k] = Pts[k] + move;  // a handle moves alone
                continue;
            }
            // The offset is taken before the point moves, so that a fixed handle can follow it.
            // Handles with flag 2 are left to Changed, which recomputes them for subtype 3.
            const Pt3D offset = Pts[n + k] - Pts[k];
            Pts[k] = Pts[k] + move;
            const bool fixed = static_cast<size_t>(k) < Slopes.size() && Slopes[static_cast<size_t>(k)].Flag == 1;
            if ((Header.subtype == 3 || Header.subtype == 5) && fixed)
                Pts[n + k] = Pts[k] + offset;
        }
    } else {
        TransformPoints(2 * n, Pts, matrix);
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

EntData* SplineClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) SplineClass();
    if (!copy)
        return nullptr;
    const int32_t n = ThroughCount();
    if (n > 0) {
        copy->AssignPts(Pts, 2 * n);
        // The stored point count shows whether AssignPts could take the points; without them the
        // copy is discarded.
        if (copy->NumDefPts != 2 * n) {
            delete copy;
            return nullptr;
        }
        if (transform)
            TransformPoints(2 * n, copy->Pts, transform);
    }
    copy->Slopes = Slopes;
    // The header carries the subtype, which Changed consults, so it is copied before that call.
    FlagData::Copy(&copy->Header, &Header);
    copy->Changed();
    return copy;
}

// ---- drawing ----------------------------------------------------------------------------------------

void SplineClass::DrawGeometry(int16_t mode) {
    EntData::DrawGeometry(mode);
    const int32_t n = ThroughCount();
    if ((Header.displayFlags & 0x01) && n > 0) {
        DrawOut().SetPen(mode, 1, 2);
        for (int32_t i = 0; i < n; ++i) {
            // Bit 0x01 shows each handle as a leg to its through point, with a symbol at the
            // handle's end. The pen is set again before the comb and the direction are drawn.
            const Pt3D seg[2] = {Pts[n + i], Pts[i]};
            DrawOut().Polyline(2, seg, nullptr, mode);
            DrawOut().PointSymbol(Pts[n + i], mode);
        }
        DrawOut().SetPen(mode, 1, 1);
    }
    if (Header.displayFlags & 0x02)
        DrawCurvatureComb(mode);
    if (Header.displayFlags & 0x04)
        DrawDirection(mode);
}

// ---- parameters, parts and points -----------------------------------------------------------------

void SplineClass::MapParamToSpan(double t, double* u, int32_t* k, int32_t /*reserved*/) {
    const int32_t n = ThroughCount();
    double uu = 0.0;
    int32_t kk = 0;
    if (t < 0.0001) {
        uu = 0.0;
        kk = 0;
    } else if (t > 0.999) {
        uu = 1.0;
        kk = std::max(0, n - 2);
    } else if (n >= 2) {
        const double m = n - 1;
        kk = std::min<int32_t>(static_cast<int32_t>(m * t), n - 2);
        uu = (t - kk / m) / ((kk + 1) / m - kk / m);
        if (uu > 0.999)
            uu = 1.0;
        if (uu < 0.001)
            uu = 0.0;
    }
    if (u)
        *u = uu;
    if (k)
        *k = kk;
}

// Collects the part of the curve before or after t without changing the spline. A cut at an end
// can give a part of a single point, so callers check the size.
bool SplineClass::PartAt(double t, bool before, std::vector<Pt3D>* points, std::vector<Pt3D>* handles,
                         std::vector<SplineSlope>* slopes) const {
    const int32_t n = ThroughCount();
    if (n < 2)
        return false;
    double u = 0.0;
    int32_t k = 0;
    const_cast<SplineClass*>(this)->MapParamToSpan(t, &u, &k, 0);
    // The end of one segment is treated as the start of the next, which leaves a single case for
    // joints; k may then be n - 1.
    if (u >= 1.0) {
        ++k;
        u = 0.0;
    }
    points->clear();
    handles->clear();
    slopes->clear();
    auto record = [&](int32_t i) {
        SplineSlope s = static_cast<size_t>(i) < Slopes.size() ? Slopes[static_cast<size_t>(i)] : SplineSlope{};
        // Flag 1 freezes the handles, so that a later Changed keeps the shape of the part instead
        // of recomputing it.
        s.Flag = 1;
        return s;
    };
    auto push = [&](int32_t i) {
        points->push_back(Pts[i]);
        handles->push_back(Pts[n + i]);
        slopes->push_back(record(i));
    };
    if (u <= 0.0 || k >= n - 1) {
        // At a through point: the parts meet there.
        if (before)
            for (int32_t i = 0; i <= k && i < n; ++i)
                push(i);
        else
            for (int32_t i = std::min(k, n - 1); i < n; ++i)
                push(i);
        return true;
    }
    Pt3D c[4];
    SegmentControls(k, c);
    // One de Casteljau step splits the segment: c[0], q0, r0, s control the left half and s, r1,
    // q2, c[3] the right.
    const Pt3D q0 = Lerp(c[0], c[1], u), q1 = Lerp(c[1], c[2], u), q2 = Lerp(c[2], c[3], u);
    const Pt3D r0 = Lerp(q0, q1, u), r1 = Lerp(q1, q2, u);
    const Pt3D s = Lerp(r0, r1, u);
    if (before) {
        for (int32_t i = 0; i <= k; ++i)
            push(i);
        // The last whole point keeps its direction but has its handle shortened to the left half's
        // first leg.
        handles->back() = q0;
        points->push_back(s);
        // S leaves (were it to go on) along the right half's first leg.
        handles->push_back(r1);
        // The arriving point r0 is not stored; mirroring r1 through s at this length gives it
        // back, since r0, s and r1 lie on one line.
        slopes->push_back(SplineSlope{1, Pt3DDistance(&s, &r0)});
    } else {
        points->push_back(s);
        handles->push_back(r1);
        slopes->push_back(SplineSlope{1, 0.0});
        // Only the arriving length of the next point shrinks; its handle belongs to the following
        // segment and stays. At u = 0.25 a length of 4 becomes 3.
        for (int32_t i = k + 1; i < n; ++i)
            push(i);
        (*slopes)[1].BackLength = Pt3DDistance(&c[3], &q2);
    }
    return true;
}

// Replaces the whole geometry. The three vectors must have the same size, and the caller has to
// call Changed afterwards.
void SplineClass::Take(const std::vector<Pt3D>& points, const std::vector<Pt3D>& handles,
                       const std::vector<SplineSlope>& slopes) {
    const int32_t n = static_cast<int32_t>(points.size());
    std::vector<Pt3D> all(points);
    all.insert(all.end(), handles.begin(), handles.end());
    AssignPts(all.data(), 2 * n);
    Slopes = slopes;
}

void SplineClass::AddPoint(const Pt3D& point) {
    const int32_t n = ThroughCount();
    if (n < 2)
        return;
    double t = 0.0;
    Pt3D foot, along;
    ClosestPoint(0, point, &foot, &along, &t);
    double u = 0.0;
    int32_t k = 0;
    MapParamToSpan(t, &u, &k, 0);
    // A foot on or snapped to an existing through point adds nothing, which prevents duplicate
    // points.
    if (!(u > 0.0 && u < 1.0))
        return;
    std::vector<Pt3D> bp, bh, ap, ah;
    std::vector<SplineSlope> bs, as;
    if (!PartAt(t, true, &bp, &bh, &bs) || !PartAt(t, false, &ap, &ah, &as))
        return;
    // The left part ends at S, the right one starts there: S appears once, with the right
    // part's handle and the left part's arriving length. The records of the untouched points
    // keep their flags.
    std::vector<Pt3D> points(bp), handles(bh);
    std::vector<SplineSlope> slopes(bs);
    // Starts at 1 because entry 0 of the right part is S again.
    for (size_t i = 1; i < ap.size(); ++i) {
        points.push_back(ap[i]);
        handles.push_back(ah[i]);
        slopes.push_back(as[i]);
    }
    for (int32_t i = 0; i < n; ++i) {
        // Points after the cut move up by one: with n = 4 and k = 1, S gets index 2 and old point
        // 3 becomes 4. Points k and k + 1 keep flag 1, because their shortened lengths have to
        // survive Changed.
        const int32_t at = i <= k ? i : i + 1;
        if (i != k && i != k + 1)
            slopes[static_cast<size_t>(at)] = static_cast<size_t>(i) < Slopes.size() ? Slopes[static_cast<size_t>(i)] : SplineSlope{};
    }
    Take(points, handles, slopes);
    Changed();
}

void SplineClass::RemovePoint(const Pt3D& point) {
    const int32_t n = ThroughCount();
    // Two points are the least that make a segment, so a spline of that size is left alone.
    if (n <= 2)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const Pt3D& p = Pts[i];
        if (std::fabs(p.x - point.x) < 1e-6 && std::fabs(p.y - point.y) < 1e-6 &&
            std::fabs(p.z - point.z) < 1e-6) {
            std::vector<Pt3D> points(Pts, Pts + n), handles(Pts + n, Pts + 2 * n);
            std::vector<SplineSlope> slopes(Slopes);
            // Brings the records up to one for each point, so that erasing at i is valid.
            slopes.resize(static_cast<size_t>(n));
            points.erase(points.begin() + i);
            handles.erase(handles.begin() + i);
            slopes.erase(slopes.begin() + i);
            Take(points, handles, slopes);
            Changed();
            // Only the first match is removed. The loop must end here, since Take has replaced the
            // points it was walking.
            return;
        }
    }
}

int16_t SplineClass::TrimEnd(Pt3D at, int16_t end) {
    if (ThroughCount() < 2)
        return 0;
    double t = 0.0;
    Pt3D foot, along;
    ClosestPoint(0, at, &foot, &along, &t);
    std::vector<Pt3D> points, handles;
    std::vector<SplineSlope> slopes;
    // End 2 keeps the part before the foot; other values keep the part after it. If fewer than two
    // points would remain, the spline is unchanged.
    if (!PartAt(t, end == 2, &points, &handles, &slopes) || points.size() < 2)
        return 0;
    Take(points, handles, slopes);
    SetSubType(3);
    Changed();
    return 1;
}

// Returns the halves through the two globals and leaves this spline as it is. They are cleared
// first, so a half that cannot be made stays null: at t = 0 the first has one point only and just
// the second is created.
void SplineClass::SplitAt(int32_t /*reserved*/, double t, Pt3D /*at*/) {
    gSplitPiece1 = nullptr;
    gSplitPiece2 = nullptr;
    // Written as a negated range so that a t that is not a number is refused too.
    if (ThroughCount() < 2 || !(t >= 0.0 && t <= 1.0))
        return;
    CurveClass** slots[2] = {&gSplitPiece1, &gSplitPiece2};
    for (int part = 0; part < 2; ++part) {
        std::vector<Pt3D> points, handles;
        std::vector<SplineSlope> slopes;
        if (!PartAt(t, part == 0, &points, &handles, &slopes) || points.size() < 2)
            continue;
        auto* piece = new (std::nothrow) SplineClass();
        if (!piece)
            continue;
        piece->SetSubType(3);
        // The pieces carry flag 1 throughout, so Changed keeps their cut handles despite subtype
        // 3.
        piece->Take(points, handles, slopes);
        if (DocEntities())
            DocEntities()->Add(piece);
        piece->Changed();
        EntData::CopyAttributes(this, piece);
        *slots[part] = piece;
    }
}

// Mode 0 reverses the stored points themselves; other modes go to the base class.
void SplineClass::Reverse(int16_t mode) {
    if (mode != 0) {
        CurveClass::Reverse(mode);
        return;
    }
    const int32_t n = ThroughCount();
    if (n < 2)
        return;
    Slopes.resize(static_cast<size_t>(n));
    std::vector<Pt3D> points(static_cast<size_t>(n)), handles(static_cast<size_t>(n));
    std::vector<SplineSlope> slopes(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = n - 1 - i;
        const Pt3D& p = Pts[j];
        const Pt3D& h = Pts[n + j];
        const SplineSlope& old = Slopes[static_cast<size_t>(j)];
        // The arriving control point becomes the leaving handle, and the leaving length the
        // arriving one; the first point of old had no arriving side and mirrors its handle.
        const double lead = Pt3DDistance(&h, &p);
        const double back = old.BackLength > 0.0 ? old.BackLength : lead;
        points[static_cast<size_t>(i)] = p;
        // Handle and arriving length swap roles. A point with its handle 2 ahead and a BackLength
        // of 3 gets a handle 3 away on the opposite side and a BackLength of 2, so both control
        // points stay in place.
        handles[static_cast<size_t>(i)] = HandleFromSlope(p, h, back);
        slopes[static_cast<size_t>(i)] = SplineSlope{old.Flag, lead};
    }
    // The old last point now comes first and has no arriving side.
    slopes[0].BackLength = 0.0;
    Take(points, handles, slopes);
    Changed();
}

CurveClass* SplineClass::ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) {
    Pt3D unit = planeNormal;
    Pt3D own;
    // A spline lying in a plane parallel to the target, facing either way, only shifts along the
    // normal. Its slope lengths therefore remain valid and it can stay a spline; other cases go to
    // the base class.
    if (unit.Normalize() && IsCurvePlanar(this) && PlaneNormal(&own) && std::fabs(own.Dot(unit)) > 0.999999) {
        auto* copy = new (std::nothrow) SplineClass();
        if (!copy)
            return nullptr;
        const int32_t n = ThroughCount();
        std::vector<Pt3D> pts(Pts, Pts + 2 * n);
        for (Pt3D& p : pts) {
            Pt3D foot;
            ProjectPointToPlane(&foot, &p, &unit, &planePoint);
            p = foot;
        }
        copy->AssignPts(pts.data(), 2 * n);
        copy->Slopes = Slopes;
        copy->Changed();
        return copy;
    }
    return CurveClass::ProjectToPlane(planePoint, planeNormal, flag);
}
