// The curve records of the older Dorrin 3D file: their layouts by class version and their
// conversion into points, lines, construction lines, arcs, ellipses, B-splines and kernel
// curves.
#include "files/drm/drm_curves.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/log.h"
#include "base/numeric_helpers.h"
#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/ellipse_class.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "files/drm/drm_codec.h"
#include "files/import_extras.h"
#include "math/point_geometry.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// Deepest level a chained spline may sit at, the first record being level 0. Reader and writer
// both accept levels 0 to 8, nine records in all, so a damaged file cannot drive the recursion
// without end.
constexpr int32_t kMaxChainDepth = 8;

// A vector without length, or one whose length is NaN, gives the zero vector instead of a division
// by zero; callers test the length of what they build from it.
Pt3D Unit(const Pt3D& v) {
    const double length = v.Length();
    return length > 0.0 ? v / length : Pt3D();
}

// Null is accepted. The links are undone while the entity still exists, so the delete has to come
// last.
void Destroy(EntData* entity) {
    if (!entity)
        return;
    LinkMgr::UnlinkEntity(entity, 0, 0);
    delete entity;
}

// Reads or writes the two arrow flags and, when either is set, the arrow kind and size (and
// for arcs a point, dropped).
int32_t ArrowFields(DrmImportContext& ctx, uint16_t* arrows, DrmFile* file, bool withPoint) {
    // Each pair is a mask and the word it applies to; both pairs name the same word, which
    // therefore carries both flags.
    int32_t r = DrmRecord(file, ".s .s", int32_t{kDrmArrowStart}, arrows, int32_t{kDrmArrowEnd},
                          arrows);
    if (r < 0)
        return -1;
    if (!(*arrows & (kDrmArrowStart | kDrmArrowEnd)))
        return r;
    // These are the values written; on reading they are only placeholders. The kind comes from the
    // low byte of the arrow word, the size from the context.
    uint8_t kind = static_cast<uint8_t>(*arrows & 0xFF);
    float size = ctx.arrowSize;
    double point[3] = {0, 0, 1};
    const int32_t s = withPoint ? DrmRecord(file, "bf3d", &kind, &size, point)
                                : DrmRecord(file, "bf", &kind, &size);
    if (s < 0)
        return -1;
    // Kind and size are kept in the context, not in the record. A later record with arrows
    // replaces them, so a record has to be converted before the next one is read.
    if (file->mode == 'r') {
        ctx.arrowKind = kind;
        ctx.arrowSize = size;
    }
    return r + s;
}

// Width and length are shared by both ends of the pen; only style and flag are set for each end.
// Kind and size come from the context as the last arrow fields left them.
void ApplyArrows(const DrmImportContext& ctx, EntData* entity, uint16_t arrows) {
    const DrmArrow a = DrmArrowTable(ctx.arrowKind, ctx.arrowSize);
    dsLineFont& pen = entity->Header.lineStyle;
    if (arrows & kDrmArrowStart) {
        pen.SetArrowWidth(a.width);
        pen.SetArrowLength(a.length);
        pen.SetArrowStart(a.style);
        pen.SetArrowStartFlag(1);
    }
    if (arrows & kDrmArrowEnd) {
        pen.SetArrowWidth(a.width);
        pen.SetArrowLength(a.length);
        pen.SetArrowEnd(a.style);
        pen.SetArrowEndFlag(1);
    }
}

void ZeroTiny(Pt3D* p) {
    if (std::fabs(p->x) < 1e-14) p->x = 0.0;
    if (std::fabs(p->y) < 1e-14) p->y = 0.0;
    if (std::fabs(p->z) < 1e-14) p->z = 0.0;
}

// Reads count doubles into the array, the count checked against the bytes left first.
bool ReadDoubles(DrmFile* file, int32_t count, std::vector<double>* out) {
    // A stored double takes at least one byte, so a count above the bytes left cannot be genuine.
    // Testing it before the assign keeps a damaged count from asking for a huge allocation.
    if (count < 0 || count > DrmBytesLeft(file))
        return false;
    out->assign(static_cast<size_t>(count), 0.0);
    return count == 0 || DrmRecord(file, "*d", count, out->data()) >= 0;
}

// Knots scaled so that the last of the first m is 1 (the stored knots of some files run to
// other ends).
void NormaliseKnots(std::vector<double>* knots, int32_t m) {
    // An m outside the array leaves the knots as they are.
    if (m <= 0 || m > static_cast<int32_t>(knots->size()))
        return;
    double* k = knots->data();
    // One pass normally does it; the repeats take up rounding, as the exit asks for exactly 1.0.
    // Knots are only scaled, never shifted, so a first knot other than 0 stays other than 0.
    for (int32_t pass = 0; pass < 4; ++pass) {
        double v = k[m - 1];
        if (v == 1.0)
            return;
        if (v > 100.0) {
            const double s = 1.0 / v;
            for (int32_t i = 0; i < m; ++i)
                k[i] *= s;
            v = k[m - 1];
        }
        // Dividing by a last knot this near zero would blow the others up, so the vector stays as
        // stored.
        if (std::fabs(v) < 1e-6)
            return;
        // k + k * f equals k / v. With a last knot of 4, f is -0.75: 4 becomes 1 and 2 becomes
        // 0.5.
        const double f = (1.0 - v) / v;
        for (int32_t i = 0; i < m; ++i)
            k[i] += k[i] * f;
    }
}

// Reads the header, the fixed fields, the coordinate arrays, the weights if flagged, the knots and
// then any chained record, which follows directly in the stream. On false the record may be partly
// filled and must not be converted.
bool ReadSpline(DrmSplineRecord* s, DrmFile* file, int32_t depth) {
    if (DrmGeomHeader(&s->g, file) < 0)
        return false;
    int32_t next = 0;
    if (DrmRecord(file, "ssi iss l", &s->order, &s->dimension, &s->count, &s->capacity,
                  &s->segmentIndex, &s->flags, &next) < 0)
        return false;
    if (s->count < 0 || s->count > kDrmSplineMaxPoints) {
        LOGGER_Assert("count is invalid", __FILE__, __LINE__);   // the record yields nothing
        return false;
    }
    // The order sizes the knot array and, less one, becomes the degree of the kernel curve, so it
    // is bounded before either use.
    if (s->order < 1 || s->order > 26)
        return false;
    // Drops a chain left from an earlier use of the record; without this a record with no
    // successor would keep the old one.
    s->chained.reset();
    const int32_t n = s->count;
    if (!ReadDoubles(file, n, &s->x) || !ReadDoubles(file, n, &s->y) ||
        !ReadDoubles(file, n, &s->z))
        return false;
    // Flag 1 means weights are in the stream. Otherwise they are filled with 1, so w has one entry
    // per point either way.
    if (s->flags & 1) {
        if (!ReadDoubles(file, n, &s->w))
            return false;
    } else {
        s->w.assign(static_cast<size_t>(n), 1.0);
    }
    // The file holds count + order knots in both forms, even though the Bezier form uses only the
    // first few.
    if (!ReadDoubles(file, n + s->order, &s->knots))
        return false;
    // Flag 2 marks the Bezier form, whose last breakpoint sits at the segment index. With a
    // segment index of 2 the knots 0 to 2 count, so m is 3; the plain form uses all of them.
    const int32_t m = (s->flags & 2) ? s->segmentIndex + 1 : n + s->order;
    NormaliseKnots(&s->knots, m);
    // For 3, 5 or 7 points the first count + 3 stored knots give way to a fixed clamped vector
    // with double inner knots. Order 4 with 7 points has 11 knots, so ten are replaced and the
    // last stays as read. In the Bezier form this destroys the breakpoints, which FullKnots allows
    // for.
    if (s->order >= 3 && (n == 3 || n == 5 || n == 7)) {
        static const double k3[] = {0, 0, 0, 1, 1, 1};
        static const double k5[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
        static const double k7[] = {0, 0, 0, 1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1, 1, 1};
        const double* fixed = n == 3 ? k3 : n == 5 ? k5 : k7;
        for (int32_t i = 0; i < n + 3 && i < static_cast<int32_t>(s->knots.size()); ++i)
            s->knots[static_cast<size_t>(i)] = fixed[i];
    }
    if (next != 0) {
        // The level is tested before the next record is allocated. A chain that is too deep or
        // fails to read makes the whole spline fail, not just its tail.
        if (depth >= kMaxChainDepth)
            return false;
        auto chained = std::make_unique<DrmSplineRecord>();
        DrmSpline_Init(kDrmClassSpline, chained.get());
        if (!ReadSpline(chained.get(), file, depth + 1))
            return false;
        s->chained = std::move(chained);
    }
    return true;
}

// The full knot vector of a spline record. The Bezier form stores only its breakpoints (knots 0
// to the segment index): each inner one stands for order - 1 equal knots and the two ends for
// order each. Breakpoints that do not rise (the reader has put a fixed vector in their place)
// are taken evenly spaced: with every inner knot at full multiplicity each segment's shape is
// its own points' alone. A record whose point count does not fit its segments gives its stored
// knots when they are a whole vector; an empty answer when neither gives one.
std::vector<double> FullKnots(const DrmSplineRecord& r) {
    const int32_t n = r.count, order = r.order, segments = r.segmentIndex;
    const auto stored = static_cast<int32_t>(r.knots.size());
    // Neighbouring segments share an end point, hence segments * (order - 1) + 1 points. Order 4
    // with 2 segments needs 7 points; breakpoints 0, 0.5, 1 then expand to 4 + 3 + 4 = 11 knots,
    // which is 7 + 4.
    if ((r.flags & 2) && order >= 2 && segments >= 1 && n == segments * (order - 1) + 1) {
        // A NaN breakpoint also counts as not rising and leads to the even spacing.
        bool rising = stored >= segments + 1;
        for (int32_t i = 1; i <= segments && rising; ++i)
            rising = r.knots[static_cast<size_t>(i)] > r.knots[static_cast<size_t>(i - 1)];
        std::vector<double> full;
        for (int32_t i = 0; i <= segments; ++i) {
            const int32_t times = i == 0 || i == segments ? order : order - 1;
            const double at = rising ? r.knots[static_cast<size_t>(i)] : static_cast<double>(i) / segments;
            full.insert(full.end(), static_cast<size_t>(times), at);
        }
        return full;
    }
    if (stored < n + order)
        return {};
    std::vector<double> full(r.knots.begin(), r.knots.begin() + n + order);
    // The negated comparison refuses a NaN knot as well as a falling one.
    for (size_t i = 1; i < full.size(); ++i)
        if (!(full[i] >= full[i - 1]))
            return {};
    // Knots that are all equal leave no parameter range for a curve.
    if (!(full.back() > full.front()))
        return {};
    return full;
}

// Whether a plain B-spline record converts into exactly its curve: a line of two points, or a
// cubic on evenly spaced clamped knots, which the program's B-spline of control points has.
bool PlainFormIsExact(const DrmSplineRecord& r) {
    // Flag 1 is rational and flag 2 is Bezier; either one rules the plain form out.
    if ((r.flags & 3) != 0)
        return false;
    if (r.order == 2 && r.count == 2)
        return true;
    const int32_t n = r.count;
    if (r.order != 4 || n < 4 || static_cast<int32_t>(r.knots.size()) < n + 4)
        return false;
    for (int32_t i = 0; i < n + 4; ++i) {
        // For 5 points the expected vector is 0, 0, 0, 0, 0.5, 1, 1, 1, 1: index 4 gives (4 - 3) /
        // (5 - 3) = 0.5, and from index 5 on it is 1.
        const double even = i < 4 ? 0.0 : i >= n ? 1.0 : static_cast<double>(i - 3) / (n - 3);
        if (std::fabs(r.knots[static_cast<size_t>(i)] - even) > 1e-9)
            return false;
    }
    return true;
}

// A kernel curve of the record's degree on its whole knot vector, its points and weights; null
// when the kernel refuses them.
EntData* KernelCurve(const DrmSplineRecord& r, const std::vector<Pt3D>& points) {
    const std::vector<double> knots = FullKnots(r);
    const bool rational = r.flags & 1;
    // FullKnots answers empty when the record has no usable vector. Weights are required only of a
    // rational record.
    if (knots.empty() || (rational && static_cast<int32_t>(r.w.size()) < r.count))
        return nullptr;
    auto* curve = new (std::nothrow) ACurveClass();
    if (!curve)
        return nullptr;
    // The kernel takes the degree, one less than the order, and a null weight pointer for a curve
    // that is not rational. On refusal the new entity still belongs to this function and is
    // destroyed here.
    if (!GEI_MakeNurbsWire(static_cast<int16_t>(r.order - 1), rational ? 1 : 0, r.count,
                           static_cast<int32_t>(knots.size()), knots.data(), points.data(),
                           rational ? r.w.data() : nullptr, curve)) {
        Destroy(curve);
        return nullptr;
    }
    curve->Changed();
    qenList converted;
    converted.Append(curve);
    ACurveClass::ConvertACurveList(&converted);
    return curve;
}

EntData* LineOrNothing(const Pt3D& a, const Pt3D& b) {
    EntData* line = nullptr;
    ImpResult res = 0;
    ImpCreateLine(&res, a, b, &line);
    return res == 0 ? line : nullptr;
}

}  // namespace

// Maps a stored arrow kind to a pen style, width and length; a kind outside 1 to 7 gets style 1.
// Kind 2 at size 4 gives style 3, width 2 and length 5.
DrmArrow DrmArrowTable(uint8_t kind, float size) {
    switch (kind) {
    case 1: return {2, size / 2.0f, size};
    case 2: return {3, size / 2.0f, size * 1.25f};
    case 3: return {4, size / 2.0f, size};
    case 4: return {5, size / 2.0f, size};
    case 5: return {6, size / 2.0f, size};
    case 6: return {7, size / 2.25f, size / 2.25f};
    case 7: return {8, size / 2.25f, size / 2.25f};
    default: return {1, size / 2.0f, size * 1.25f};
    }
}

void DrmLine_Init(int16_t classIndex, DrmLineRecord* r) {
    *r = DrmLineRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
}

void DrmArc_Init(int16_t classIndex, DrmArcRecord* r) {
    *r = DrmArcRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
    if (classIndex == kDrmClassArcCtr)
        r->extra = Pt3D(0, 0, 1);
}

void DrmPoint_Init(int16_t classIndex, DrmPointRecord* r) {
    *r = DrmPointRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
    // Sets the pattern to 0 while keeping the weight, so this must come after the header's own
    // initialisation.
    r->g.SetPatternWeight(0, r->g.Weight());
}

void DrmEllipse_Init(int16_t classIndex, DrmEllipseRecord* r) {
    *r = DrmEllipseRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
}

void DrmChain_Init(int16_t classIndex, DrmChainRecord* r) {
    r->points.clear();
    r->g = DrmGeomRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
}

// The defaults describe an empty cubic with flag 1 set. The reader overwrites them; for a chained
// record they are set just before it is read.
void DrmSpline_Init(int16_t classIndex, DrmSplineRecord* r) {
    r->g = DrmGeomRecord{};
    DrmGeomRecord_Init(classIndex, &r->g);
    r->order = 4;
    r->dimension = 3;
    r->count = 0;
    r->capacity = 5;
    r->segmentIndex = 0;
    r->flags = 1;
    r->x.clear(); r->y.clear(); r->z.clear(); r->w.clear(); r->knots.clear();
    r->chained.reset();
}

// ---- layouts ----

int32_t DrmLineLayout(DrmImportContext& ctx, DrmLineRecord* r, DrmFile* f) {
    // Each version adds fields at the end: 0 has the header and two ends, 1 the pattern values, 2
    // the arrows, 3 three more doubles. Reading and writing share this path, so the order of the
    // calls is the file layout.
    const uint16_t version = DrmClassVersionOr(f, kDrmClassLine, 3);
    int32_t total = DrmGeomHeader(&r->g, f);
    if (total < 0)
        return -1;
    Pt3D* ends[2] = {&r->start, &r->end};
    if (DrmRecord(f, "VV", ends, ends + 1) < 0)
        return -1;
    // The two values are in the stream only for patterns above 3, so the header must have been
    // handled first.
    if (version > 0 && r->g.Pattern() > 3 &&
        DrmRecord(f, "bb", &r->patternValues[0], &r->patternValues[1]) < 0)
        return -1;
    if (version >= 2 && ArrowFields(ctx, &r->arrows, f, false) < 0)
        return -1;
    if (version >= 3) {
        // The doubles are read only to move the stream past them; on writing they go out as 0, 0,
        // 1.
        double dropped[3] = {0, 0, 1};
        if (DrmRecord(f, "3d", dropped) < 0)
            return -1;
    }
    // This is the header's answer, not a byte count for the whole record; failure is always -1.
    return total;
}

// Version 0 stores centre, radius, start angle and sweep. Version 1 stores the centre, two end
// points and the tangent, 2 adds the point q, 3 the reversed byte and 4 the arrows. The fallback
// version depends on the class, so classIndex must be set before the call.
int32_t DrmArcLayout(DrmImportContext& ctx, DrmArcRecord* r, DrmFile* f) {
    uint16_t defaultVersion = 4;
    if (r->g.classIndex == kDrmClassArc3Pt || r->g.classIndex == kDrmClassArcTan)
        defaultVersion = 3;
    else if (r->g.classIndex == kDrmClassArcCtr)
        defaultVersion = 0;
    const uint16_t version = DrmClassVersionOr(f, r->g.classIndex, defaultVersion);
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    Pt3D* c[1] = {&r->centre};
    if (version == 0) {
        double values[3] = {r->radius, 0.0, r->sweep};
        if (DrmRecord(f, "V", c) < 0 || DrmRecord(f, "ddd", values, values + 1, values + 2) < 0)
            return -1;
        if (f->mode == 'r') {
            const double a = values[1], s = values[2];
            r->radius = values[0];
            double ca = 1, sa = 0, cb = 1, sb = 0;
            SinCosTurns(a, &ca, &sa);
            SinCosTurns(a + s, &cb, &sb);
            // Later conversion works from points, so the angles are turned into end points in the
            // XY plane. With centre (1, 1, 0), radius 2, cosine 1 and sine 0, p1 is (3, 1, 0).
            r->p1 = r->centre + Pt3D(ca, sa, 0) * r->radius;
            r->p2 = r->centre + Pt3D(cb, sb, 0) * r->radius;
            // The tangent at p1 carries the direction of travel. For p1 on the +X side a positive
            // sweep gives (0, 1, 0) and a negative one (0, -1, 0). That is why the sweep can lose
            // its sign afterwards.
            if (!(r->flags & kDrmArcKeepTangent)) {
                const Pt3D normal(0, 0, s >= 0 ? 1.0 : -1.0);
                const Pt3D t = normal.Cross(Unit(r->p1 - r->centre));
                if (t.LengthSq() > 1e-16 && (t - r->tangent).LengthSq() > 1e-16)
                    r->tangent = t;
            }
            r->sweep = std::fabs(s);
        }
        return 0;
    }
    Pt3D* points[5] = {&r->centre, &r->p1, &r->p2, &r->tangent, &r->q};
    int32_t rr = 0;
    if (version == 1)
        rr = DrmRecord(f, "VVVV", points, points + 1, points + 2, points + 3);
    else
        rr = DrmRecord(f, "VVVVV", points, points + 1, points + 2, points + 3, points + 4);
    if (rr < 0)
        return -1;
    if (version >= 3) {
        uint8_t reversed = (r->flags & kDrmArcReversed) ? 1 : 0;
        if (DrmRecord(f, "b", &reversed) < 0)
            return -1;
        if (f->mode == 'r') {
            // Only the reversed bit changes; the other flags keep their values.
            r->flags = static_cast<uint16_t>(reversed ? (r->flags | kDrmArcReversed)
                                                      : (r->flags & ~kDrmArcReversed));
        }
    }
    // From version 1 on the radius is not stored, so it is taken from the centre to p1.
    if (f->mode == 'r')
        r->radius = (r->p1 - r->centre).Length();
    if (version >= 4 && ArrowFields(ctx, &r->arrows, f, true) < 0)
        return -1;
    return 0;
}

int32_t DrmPointLayout(DrmPointRecord* r, DrmFile* f) {
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    Pt3D* at[1] = {&r->at};
    // Files of version 0 hold no position here, and the record keeps the one it had.
    if (f->version != 0 && DrmRecord(f, "V", at) < 0)
        return -1;
    return 0;
}

int32_t DrmEllipseLayout(DrmEllipseRecord* r, DrmFile* f) {
    // The answer is not used: the fields below are the same for every version.
    DrmClassVersionOr(f, kDrmClassEllipse, 1);
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    if (DrmRecord(f, "9d xx ss", r->m, &r->start, &r->end, &r->words[0], &r->words[1]) < 0)
        return -1;
    if (f->mode == 'r') {
        r->sinStart = std::sin(r->start);
        r->cosStart = std::cos(r->start);
        r->sinEnd = std::sin(r->end);
        r->cosEnd = std::cos(r->end);
        for (int32_t row = 0; row < 3; ++row) {
            double a = MATH_SafeAtan2(r->m[3 * row + 1], r->m[3 * row]);
            // Folds the angle into the upper half turn, so opposite directions count as one: -45
            // degrees becomes 135.
            if (a < 0.0)
                a += M_PI;
            r->rowAngles[row] = a;
        }
    }
    return 0;
}

int32_t DrmChainLayout(DrmChainRecord* r, DrmFile* f) {
    DrmClassVersionOr(f, kDrmClassChain, 3);
    if (DrmGeomHeader(&r->g, f) < 0)
        return -1;
    auto count = static_cast<int32_t>(r->points.size());
    if (DrmRecord(f, "i", &count) < 0)
        return -1;
    std::vector<double> xyz;
    // The product is formed in 64 bits because a damaged count can overflow 32: 800,000,000 points
    // would need 2,400,000,000 doubles.
    if (f->mode == 'r') {
        // Three doubles a point, each at least one byte.
        if (count < 0 || static_cast<int64_t>(count) * 3 > DrmBytesLeft(f))
            return -1;
        xyz.assign(static_cast<size_t>(count) * 3, 0.0);
    } else {
        for (const Pt3D& p : r->points) {
            xyz.push_back(p.x);
            xyz.push_back(p.y);
            xyz.push_back(p.z);
        }
    }
    if (count > 0 && DrmRecord(f, "*d", count * 3, xyz.data()) < 0)
        return -1;
    if (f->mode == 'r') {
        r->points.clear();
        for (int32_t i = 0; i < count; ++i)
            r->points.emplace_back(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    }
    return 0;
}

// Reads only; any other mode is refused, unlike DrmSplineTransfer, which writes then.
bool DrmRecords_Visit(DrmSplineRecord* r, DrmFile* f) {
    if (!r || !f || f->mode != 'r')
        return false;
    return ReadSpline(r, f, 0);
}

namespace {

bool WriteSpline(DrmSplineRecord* s, DrmFile* f, int32_t depth) {
    // The count is written as a signed 16-bit value, hence the limit of 0x7FFF.
    if (depth > kMaxChainDepth || s->count < 0 || s->count > 0x7FFF)
        return false;
    if (DrmGeomHeader(&s->g, f) < 0)
        return false;
    const int32_t n = s->count;
    const bool rational = s->flags & 1;
    auto count = static_cast<int16_t>(n);
    int16_t dimension = 3;
    // Bit 4 is added only to the written copy; the record's own flags stay unchanged.
    int16_t flags = static_cast<int16_t>(s->flags | 4);
    // Only zero or not matters here: the reader takes any other value as a sign that another
    // record follows.
    int32_t next = s->chained ? 1 : 0;
    if (DrmRecord(f, "sss sss l", &s->order, &dimension, &count, &count, &s->segmentIndex,
                  &flags, &next) < 0)
        return false;
    // Short arrays are written padded with zeros, so the layout stays whole.
    auto full = [](const std::vector<double>& a, size_t size, double fill) {
        // Arrays that are too long are cut as well, so each has exactly the length the reader will
        // expect. Missing weights are filled with 1, not 0.
        std::vector<double> out(a);
        out.resize(size, fill);
        return out;
    };
    const auto un = static_cast<size_t>(n);
    std::vector<double> x = full(s->x, un, 0.0), y = full(s->y, un, 0.0), z = full(s->z, un, 0.0);
    std::vector<double> w = full(s->w, un, 1.0);
    std::vector<double> knots = full(s->knots, un + static_cast<size_t>(std::max<int16_t>(s->order, 0)), 0.0);
    // Weights are written only under flag 1, the same condition under which the reader looks for
    // them.
    if (n > 0 && (DrmRecord(f, "*d *d *d", n, x.data(), n, y.data(), n, z.data()) < 0 ||
                  (rational && DrmRecord(f, "*d", n, w.data()) < 0)))
        return false;
    if (!knots.empty() && DrmRecord(f, "*d", static_cast<int32_t>(knots.size()), knots.data()) < 0)
        return false;
    return !s->chained || WriteSpline(s->chained.get(), f, depth + 1);
}

}  // namespace

bool DrmSplineTransfer(DrmSplineRecord* r, DrmFile* f) {
    if (!r || !f)
        return false;
    return f->mode == 'r' ? ReadSpline(r, f, 0) : WriteSpline(r, f, 0);
}

// ---- converters ----

void DrmConvertLine(DrmImportContext& ctx, const DrmLineRecord& r) {
    const Pt3D d = r.end - r.start;
    EntData* made = nullptr;
    ImpResult res = 0;
    // Ends within 1e-6 of each other on every axis give no usable line, so a point at the start
    // stands in.
    if (std::fabs(d.x) <= 1e-6 && std::fabs(d.y) <= 1e-6 && std::fabs(d.z) <= 1e-6) {
        ImpCreatePoint(&res, r.start, &made);
    } else if (r.g.colour == 6 && r.g.layer == 0) {
        // Colour 6 on layer 0 is how the record marks a construction line; arrows are not applied
        // to it.
        ImpCreateConstructionLine(&res, r.start, r.end, &made);
    } else {
        ImpCreateLine(&res, r.start, r.end, &made);
        if (res == 0 && made)
            ApplyArrows(ctx, made, r.arrows);
    }
    if (res == 0 && made)
        DrmApplyAttributes(ctx, made, r.g);
}

void DrmConvertArc(DrmImportContext& ctx, const DrmArcRecord& r, int16_t kind) {
    ImpResult res = 0;
    EntData* made = nullptr;
    // Written as a negation so that a NaN radius lands here too. A tiny or negative finite radius
    // leaves a point at the centre, a NaN leaves nothing.
    if (!(r.radius >= 1e-6)) {
        if (std::isfinite(r.radius))
            ImpCreatePoint(&res, r.centre, &made);
        if (res == 0 && made)
            DrmApplyAttributes(ctx, made, r.g);
        return;
    }
    Pt3D p1 = r.p1, centre = r.centre, tangent = r.tangent;
    ZeroTiny(&p1);
    ZeroTiny(&centre);
    ZeroTiny(&tangent);
    // Radius crossed with tangent gives the plane and the sense of the arc: (2, 0, 0) and (0, 1,
    // 0) give (0, 0, 2), made unit length below.
    Pt3D n = (p1 - centre).Cross(tangent);
    // Also refuses NaN and infinite components, for which the comparisons fail.
    if (!(std::fabs(n.x) <= 1e12 && std::fabs(n.y) <= 1e12 && std::fabs(n.z) <= 1e12))
        return;
    // A missing tangent, or one along the radius, defines no plane.
    if (n.Length() <= 0.0)
        return;
    n = Unit(n);
    // A reversed arc is built by the counterpart of its kind, 3 for 8 and 2 for 9; other kinds
    // ignore the flag.
    if (r.flags & kDrmArcReversed) {
        if (kind == 8) kind = 3;
        else if (kind == 9) kind = 2;
    }
    const Pt3D points[4] = {r.q, centre, p1, r.p2};
    ImpCreateCircleFromDef(&res, kind, n, points, &made);
    if (res != 0 || !made)
        return;
    made->Changed();
    auto* circle = static_cast<CircleClass*>(made);
    // A circle that comes out without a radius, or with a NaN one, is removed before any
    // attributes are given to it.
    if (!(circle->GetRadius() > 0.0)) {
        Destroy(made);
        return;
    }
    ApplyArrows(ctx, made, r.arrows);
    DrmApplyAttributes(ctx, made, r.g);
}

void DrmConvertPoint(DrmImportContext& ctx, const DrmPointRecord& r) {
    ImpResult res = 0;
    EntData* made = nullptr;
    ImpCreatePoint(&res, r.at, &made);
    if (res == 0 && made)
        DrmApplyAttributes(ctx, made, r.g);
}

void DrmConvertEllipse(DrmImportContext& ctx, const DrmEllipseRecord& r) {
    // The columns of the 3 by 3 matrix are the two half axes and the centre.
    const Pt3D a(r.m[0], r.m[3], r.m[6]);
    const Pt3D b(r.m[1], r.m[4], r.m[7]);
    const Pt3D c(r.m[2], r.m[5], r.m[8]);
    if (!(a.Length() > 0.0) || !(b.Length() > 0.0))
        return;
    // Three corners of the box around the ellipse. With the centre at the origin and half axes (2,
    // 0, 0) and (0, 1, 0) they are (-2, -1, 0), (2, -1, 0) and (2, 1, 0).
    const Pt3D e1 = c - a - b, e2 = c + a - b, e3 = c + a + b;
    const Pt3D u = Unit(a), v = Unit(b);
    const Pt3D w = Unit(u.Cross(v));
    // Parallel half axes span no plane, so nothing is made.
    if (!(w.Length() > 0.0))
        return;
    const double t = AngleAroundAxis(&e1, &e2, &e3, &w);
    // The record holds radians, the entity takes degrees.
    double start = r.start * kDegreesPerRadian;
    double end = r.end * kDegreesPerRadian;
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    ImpNormalizeEllipseAngles(&start, &end);
    // One turn at most, starting within the first: a damaged angle of many turns would have the
    // ellipse drawn round and round.
    if (end - start >= 360.0 || end - start <= -360.0) {
        start = 0.0;
        end = 360.0;
    } else {
        // The sweep is taken before the start is moved, so the arc keeps its extent: -30 to 60
        // becomes 330 to 420.
        const double sweep = end - start;
        start = std::fmod(start, 360.0);
        if (start < 0.0)
            start += 360.0;
        end = start + sweep;
    }
    EntData* made = nullptr;
    // Away from a right angle the box is skewed, and the ellipse is set up directly from its three
    // corners. A right angle, to within 0.000036 degrees, goes through the ordinary creation call.
    if (std::fabs(t - 90.0) >= 0.000036 && std::fabs(t - 270.0) >= 0.000036) {
        auto* ellipse = new (std::nothrow) EllipseClass();
        if (!ellipse)
            return;
        ellipse->SetSubType(4);
        const Pt3D corners[3] = {e1, e2, e3};
        ellipse->AssignPts(corners, 3);
        ellipse->SetXAxis(u);
        ellipse->SetYAxis(v);
        // The ellipse is first settled as a full turn and only then cut to its own angles, each
        // step followed by Changed. The other branch does the same by creating it from 0 to 360.
        ellipse->SetStartAngle(0.0);
        ellipse->SetEndAngle(360.0);
        ellipse->Changed();
        ellipse->SetStartAngle(start);
        ellipse->SetEndAngle(end);
        ellipse->Changed();
        made = ellipse;
    } else {
        // The low bit of the first word chooses whether the centre or the corner e1 is the first
        // defining point; e3 is the second in both cases.
        const bool byCentre = (r.words[0] & 1) != 0;
        ImpResult res = 0;
        ImpCreateEllipse(&res, byCentre ? 1 : 0, byCentre ? c : e1, e3, 0.0, 360.0, u, v, &made);
        if (res != 0 || !made)
            return;
        auto* ellipse = static_cast<EllipseClass*>(made);
        ellipse->SetStartAngle(start);
        ellipse->SetEndAngle(end);
        ellipse->Changed();
    }
    DrmApplyAttributes(ctx, made, r.g);
}

void DrmConvertChain(DrmImportContext& ctx, const DrmChainRecord& r) {
    // Each pair of neighbours becomes a separate line with the chain's attributes. A segment that
    // fails is skipped and the rest go on; fewer than two points give nothing.
    for (size_t i = 1; i < r.points.size(); ++i)
        if (EntData* line = LineOrNothing(r.points[i - 1], r.points[i]))
            DrmApplyAttributes(ctx, line, r.g);
}

// Answers 1 when an entity was made and 0 otherwise. A chained record is only examined here, never
// converted, so a 0 may also mean that it should be used instead.
int16_t DrmConvertSpline(DrmImportContext& ctx, const DrmSplineRecord& r) {
    const int32_t n = r.count;
    if (n <= 0 || static_cast<int32_t>(r.x.size()) < n || static_cast<int32_t>(r.y.size()) < n ||
        static_cast<int32_t>(r.z.size()) < n)
        return 0;
    const int32_t form = r.flags & 3;
    std::vector<Pt3D> points(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        points[k] = Pt3D(r.x[k], r.y[k], r.z[k]);
        // The rational Bezier form stores points already multiplied by their weights: (4, 2, 0)
        // with weight 2 is the point (2, 1, 0). A weight near zero cannot be divided out, so that
        // point stays as stored.
        if (form == 3 && k < r.w.size() && std::fabs(r.w[k]) > 1e-6)
            points[k] = points[k] / r.w[k];
    }
    ImpResult res = 0;
    EntData* made = nullptr;
    if (form == 3 || form == 2) {
        // The Bezier form describes the curve whole: a kernel curve of it, except where the
        // plain B-spline chained behind converts exactly into the program's own B-spline.
        if (form == 2 && r.chained && PlainFormIsExact(*r.chained))
            return 0;
        // A rational record of order 2 skips the kernel and becomes a line if it has just two
        // points; other point counts give nothing.
        if (r.order >= 3 || form == 2) {
            made = KernelCurve(r, points);
        } else if (r.order == 2 && n == 2) {
            made = LineOrNothing(points[0], points[1]);
        }
    } else if (form == 0) {
        if (r.order == 2 && n == 2) {
            made = LineOrNothing(points[0], points[1]);
        } else if (n > 2) {
            ImpCreateBSplineFromPoints(&res, n == 3 ? 1 : 3, points.data(), n, &made);
            // Whatever a failed creation left in the pointer is disregarded, so no attributes are
            // applied to it.
            if (res != 0)
                made = nullptr;
        }
    }
    if (!made)
        return 0;
    DrmApplyAttributes(ctx, made, r.g);
    return 1;
}
