// Patterns and feature arrays of solids: the placements read from the feature's fields, the
// tool copies of a pattern in one Boolean, the feature bodies of an array placed one by one,
// and the rebuilds registered in the regeneration table.
#include "solids/features/pattern_regen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_patterns.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/frames.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"
#include "solids/solid_regen.h"
#include "workplane/cp_class.h"

namespace {

// These two link kinds lead from a union or subtraction to its own inputs: parent 1 is the blank
// and parents 2 and up are the tools, which FindPatternSource relies on.
constexpr uint8_t kLinkUnion = 49;
constexpr uint8_t kLinkSubtract = 50;
constexpr double kTwoPi = 6.283185307179586;
// RunArray logs this as the text of the failed condition when parent 1 is missing. It is only a
// string and is not evaluated.
constexpr char kMissingSourceText[] =
    "(!LINK_GetPLink (solid->Links, LINK_SOLID_FEATURE_ARRAY, 1, &pTemp))";

// Gives the nth linked parent, counted from 1, or null when the entity is null or has no such
// link. Callers can therefore walk n upwards until the first null.
EntData* Parent(EntData* entity, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (entity == nullptr || !LINK_GetPLink(entity->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool IsZero(const Pt3D& p) {
    return p.x == 0.0 && p.y == 0.0 && p.z == 0.0;
}

// The type and the origin are set along with the shift itself, so a zero vector also yields a
// matrix marked as a translation.
Matrix3D Translation(const Pt3D& v) {
    Matrix3D m;
    m.Translate(v.x, v.y, v.z);
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(v);
    return m;
}

Matrix3D Rotation(const Pt3D& point, const Pt3D& axis, double degrees) {
    Matrix3D m;
    MakeAxisRotation(&point, axis, degrees, &m);
    return m;
}

// The first matrix, then the second.
Matrix3D Then(const Matrix3D& first, const Matrix3D& second) {
    return Matrix3DMultiply(&first, &second);
}

// Falls back to the world X axis when there is no work plane.
Pt3D WorkPlaneXAxis() {
    Pt3D x(1.0, 0.0, 0.0);
    if (gWorkPlane != nullptr)
        gWorkPlane->GetXAxis(&x);
    return x;
}

// The vector of the length from the first point towards the second; along the work plane's
// X axis when the points are closer than 0.0001.
Pt3D AxisFromPoints(const Pt3D& from, const Pt3D& to, double length) {
    Pt3D v = to - from;
    if (v.Length() < 0.0001)
        v = WorkPlaneXAxis();
    return Pt3DScaleToLength(v, length);
}

// The plane normal (p1 - p0) x (p2 - p0); false, after the "Error" box with text 5602, when
// the three points lie on one line.
bool PlaneNormalFrom3Points(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, Pt3D* normal) {
    // The length of the cross product grows with the square of the distances, so the limit does
    // too: with sides of 100 it is 1e-10 * 10000 = 1e-6. The floor of 1.0 keeps the limit at 1e-10
    // for small triangles. Writing the test as a negated "greater than" also turns away a NaN
    // length.
    const Pt3D n = Cross(p1 - p0, p2 - p0);
    const double scale = std::max((p1 - p0).Length(), (p2 - p0).Length());
    if (!Finite(n) || !(n.Length() > 1e-10 * std::max(scale * scale, 1.0))) {
        IStringRef text(ARRAY_TEXT_COLLINEAR);
        AlertBox(kMessageBoxOk, text.Text(), "Error");
        return false;
    }
    *normal = n;
    return true;
}

void ReportRefused(SolidClass* solid, const char* why) {
    GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, why), solid, nullptr);
}

// ---- patterns ---------------------------------------------------------------------------

struct PatternSource {
    // The entities are borrowed from the links and are not freed here. The tools keep the order of
    // their link numbers.
    EntData* blank = nullptr;
    std::vector<EntData*> tools;
    int16_t op = 1;  // 0 unite, 1 subtract
};

// The source of the pattern with its blank and tools; false (reported) when it is missing, is
// neither a union nor a subtraction, or has no blank or no tool.
bool FindPatternSource(SolidClass* pattern, uint8_t link, PatternSource* out) {
    EntData* source = Parent(pattern, link, 1);
    auto* solid = dynamic_cast<SolidClass*>(source);
    // A missing source and one that is not a solid both get kind 0, so the single test below
    // refuses them together with solids of the wrong kind.
    const uint8_t kind = solid != nullptr ? solid->GetKind() : 0;
    if (kind != SOLID_KIND_UNION && kind != SOLID_KIND_SUBTRACT) {
        ReportRefused(pattern, "the pattern's source is not a union or subtraction");
        return false;
    }
    const uint8_t own = kind == SOLID_KIND_UNION ? kLinkUnion : kLinkSubtract;
    out->op = kind == SOLID_KIND_UNION ? 0 : 1;
    out->blank = Parent(solid, own, 1);
    // The tools are numbered without gaps from 2; the first number without a parent ends the list.
    for (int32_t n = 2;; ++n) {
        EntData* tool = Parent(solid, own, n);
        if (tool == nullptr)
            break;
        out->tools.push_back(tool);
    }
    if (out->blank == nullptr || out->tools.empty()) {
        ReportRefused(pattern, "the pattern's source has no blank or no tool");
        return false;
    }
    return true;
}

// Fills the list row by row. With S1 = 3, S2 = 2, Dim[0] = 10 and Dim[1] = 5 the shifts (along u,
// along v) are (0,0), (10,0), (20,0), (0,5), (10,5), (20,5). The first one is always the zero
// shift, so the tool's own place is part of the pattern and counts towards S1 * S2.
bool PatternGrid(SolidClass* p, std::vector<Matrix3D>* out) {
    // The counts are widened to 64 bits before they are multiplied, so the product cannot overflow
    // ahead of the comparison with the limit.
    const int64_t columns = p->S1, rows = p->S2;
    if (columns < 1 || rows < 1 || columns * rows > kMostPatternCopies ||
        !std::isfinite(p->Dim[0]) || !std::isfinite(p->Dim[1]) || !Finite(p->ExtraPt[0]) ||
        !Finite(p->ExtraPt[1]))
        return false;
    // A direction of exactly zero means "not set" and is replaced by the pattern's own axis. A
    // direction that is set but too short to normalize is refused below.
    const Pt3D across = IsZero(p->ExtraPt[0]) ? p->XAxis : p->ExtraPt[0];
    const Pt3D up = IsZero(p->ExtraPt[1]) ? p->YAxis : p->ExtraPt[1];
    if (!(across.Length() > 1e-12) || !(up.Length() > 1e-12))
        return false;
    const Pt3D u = across.GetNormalized();
    const Pt3D v = up.GetNormalized();
    for (int64_t r = 0; r < rows; ++r)
        for (int64_t c = 0; c < columns; ++c)
            out->push_back(Translation(u * (static_cast<double>(c) * p->Dim[0]) +
                                       v * (static_cast<double>(r) * p->Dim[1])));
    return true;
}

// Turns about the line through ExtraPt[1]. Without an axis in ExtraPt[0] the direction is the
// normal of the pattern's own X and Y axes. The copies include the unturned tool at k = 0.
bool PatternPolar(SolidClass* p, std::vector<Matrix3D>* out) {
    const int64_t copies = p->S1;
    if (copies < 1 || copies > kMostPatternCopies || !std::isfinite(p->Dim[0]) ||
        !Finite(p->ExtraPt[0]) || !Finite(p->ExtraPt[1]))
        return false;
    const Pt3D axis = IsZero(p->ExtraPt[0]) ? Cross(p->XAxis, p->YAxis) : p->ExtraPt[0];
    if (!(axis.Length() > 1e-12))
        return false;
    // Dim[0] has two meanings. From 360 up it stands for a full circle shared among the copies:
    // 360 with 4 copies gives steps of 90, at 0, 90, 180 and 270, so the last copy does not land
    // on the first. Below 360 it is the step itself: 30 with 4 copies gives 0, 30, 60 and 90.
    const double step = p->Dim[0] >= 360.0 ? 360.0 / static_cast<double>(copies) : p->Dim[0];
    for (int64_t k = 0; k < copies; ++k)
        out->push_back(k == 0 ? Matrix3D()
                              : Rotation(p->ExtraPt[1], axis, static_cast<double>(k) * step));
    return true;
}

// Checks the source, the placements and the number of copies before any body is copied, then makes
// every tool copy and runs one Boolean over them all. Any failure returns 0 before the pattern's
// body is replaced.
int16_t RunPattern(SolidClass* pattern, uint8_t link) {
    if (pattern == nullptr)
        return 0;
    PatternSource source;
    if (!FindPatternSource(pattern, link, &source))
        return 0;
    std::vector<Matrix3D> placements;
    if (!Pattern_Placements(pattern, &placements)) {
        ReportRefused(pattern, "pattern count, spacing or angle out of range");
        return 0;
    }
    // Pattern_Placements limits the placements alone, but each of them is made once per tool: 100
    // placements of 3 tools are 300 copies, and that product must stay within the limit as well.
    if (static_cast<int64_t>(placements.size() * source.tools.size()) > kMostPatternCopies) {
        ReportRefused(pattern, "too many pattern copies");
        return 0;
    }
    BodyData* blank = nullptr;
    if (!GEI_CopyBody(source.blank, &blank))
        return 0;
    BodyHolder result(blank);
    // One holder per copy, sized up front, owns the copies so that an early return releases those
    // already made. The tools list below only borrows the same pointers for the Boolean, so held
    // must outlive that call.
    std::vector<BodyHolder> held(placements.size() * source.tools.size());
    std::vector<const BodyData*> tools;
    tools.reserve(held.size());
    size_t next = 0;
    for (EntData* tool : source.tools) {
        BodyData* toolBody = GEI_GetEntity(tool);
        if (toolBody == nullptr) {
            GEI_ReportError(KernelResult::Failure(KERR_NO_BODY), pattern, nullptr);
            return 0;
        }
        for (const Matrix3D& placement : placements) {
            BodyData* copy = nullptr;
            const KernelResult r = KernelTransformedCopy(toolBody, placement, &copy);
            if (!r.ok()) {
                GEI_ReportError(r, pattern, nullptr);
                return 0;
            }
            held[next++].body = copy;
            tools.push_back(copy);
        }
    }
    const KernelResult r = source.op == 0 ? KernelUniteAll(result.body, tools)
                                          : KernelSubtractAll(result.body, tools);
    if (!r.ok()) {
        GEI_ReportError(r, pattern, nullptr);
        return 0;
    }
    // Release hands the body over to the pattern; without it the holder would still own a body
    // that the pattern now uses.
    GEI_SetEntity(pattern, result.Release(), 0);
    return 1;
}

// ---- feature arrays ---------------------------------------------------------------------

// The unit normal of the source's face at the array's face point; false when the array names
// no face or the face cannot be evaluated.
bool FaceNormal(SolidClass* array, EntData* source, Pt3D* normal) {
    // A false answer is no error for the callers: they go on with the directions stored in the
    // array. Dim[3] and Dim[4] are the two face parameters at which the normal is taken.
    const int32_t faceId = FeatureArray_FaceId(array);
    if (faceId <= 0)
        return false;
    Pt3D point, n;
    if (!GEI_EvalFaceOfEntity(source, faceId, array->Dim[3], array->Dim[4], &point, &n))
        return false;
    if (!Finite(n) || !(n.Length() > 1e-12))
        return false;
    *normal = n.GetNormalized();
    return true;
}

// Compares component by component and takes the sign into account, so a normal and its opposite
// count as different.
bool Differs(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) >= 1e-6 || std::fabs(a.y - b.y) >= 1e-6 ||
           std::fabs(a.z - b.z) >= 1e-6;
}

// Guards a damaged count: the loops below never run more than the most a pattern places.
int32_t Count(int16_t value) {
    return value < 0 ? 0 : value;
}

// Each row moves Dim[2] further along the axis ExtraPt[0], and each column turns by Dim[0] about
// that axis through ExtraPt[1]. The call asks for rotation without the polar mode, so the shift is
// applied first and the turn after it, and count and step come back unchanged.
void StepPlacements(SolidClass* s, std::vector<Matrix3D>* out) {
    const int32_t rows = Count(s->S2), columns = Count(s->S1);
    for (int32_t i = 0; i < rows; ++i) {
        // With S4 set, odd rows are turned by half a step: Dim[0] = 30 gives 0, 15, 0, 15.
        // Otherwise each row adds Dim[3] to the one before: Dim[3] = 10 gives 0, 10, 20, 30.
        const double offset = s->S4 != 0 ? s->Dim[0] * static_cast<double>(i % 2) / 2.0
                                         : static_cast<double>(i) * s->Dim[3];
        for (int32_t j = 0; j < columns; ++j) {
            Matrix3D x;
            int32_t count = s->S1;
            double step = s->Dim[0];
            GEI_ArrayTransforms(s->ExtraPt[0], Pt3D(), s->ExtraPt[1], Pt3D(), s->ExtraPt[0], i, j,
                                &count, 1, 0, offset, &step, s->Dim[1], s->Dim[2], &x);
            out->push_back(x);
        }
    }
}

bool PolarPlacements(SolidClass* s, std::vector<Matrix3D>* out) {
    const Pt3D& q = s->ExtraPt[1];
    const Pt3D& centre = s->ExtraPt[2];
    const Pt3D& p = s->ExtraPt[3];
    Pt3D normal;
    // Three points on one line give no plane. The user has then already seen the message box, and
    // the false answer makes GEI_PolarArray stop without storing anything.
    if (!PlaneNormalFrom3Points(centre, p, q, &normal))
        return false;
    // The pair (0, 0) turns by nothing. It is needed because the body the placements are applied
    // to has had the feature's faces removed; this placement puts the feature back where it was.
    for (int32_t i = 0; i < Count(s->S1); ++i)
        for (int32_t j = 0; j < Count(s->S2); ++j)
            out->push_back(Then(Rotation(centre, normal, static_cast<double>(i) * s->Dim[0]),
                                Rotation(centre, p, static_cast<double>(j) * s->Dim[1])));
    return true;
}

// S2 counts the steps along d2 and S1 those along d1, with Dim[1] and Dim[0] as their spacings.
// The stored directions are changed only in local copies, so a rebuild does not alter the array's
// fields.
void GridPlacements(SolidClass* s, EntData* source, std::vector<Matrix3D>* out) {
    Pt3D d1 = s->ExtraPt[0], d2 = s->ExtraPt[1];
    Pt3D f;
    if (FaceNormal(s, source, &f))
        FeatureArray_GridDirections(f, &d1, &d2);
    for (int32_t i = 0; i < Count(s->S2); ++i)
        for (int32_t j = 0; j < Count(s->S1); ++j)
            out->push_back(Translation(Pt3DScaleToLength(d2, static_cast<double>(i) * s->Dim[1]) +
                                       Pt3DScaleToLength(d1, static_cast<double>(j) * s->Dim[0])));
}

void FacePlacements(SolidClass* s, EntData* source, std::vector<Matrix3D>* out) {
    const Pt3D d1 = s->ExtraPt[0], d2 = s->ExtraPt[1];
    Pt3D axis = d1;
    Pt3D centre = s->ExtraPt[2], p = s->ExtraPt[3];
    Pt3D f;
    // Without a face, or when its normal already agrees with d1 within 1e-6, the stored axis,
    // centre and point are used unturned.
    if (FaceNormal(s, source, &f) && Differs(f, d1)) {
        axis = f;
        Pt3D fx, fy;
        MakeFrameFromNormal(f, &fx, &fy);
        const Pt3D from[3] = {d2, Cross(d1, d2), d1};
        const Pt3D to[3] = {d2, fx, f};
        const Pt3D origin;
        Matrix3D turn;
        MakeFrameAlignTransform(&origin, from, &origin, to, &turn);
        TransformPoints(1, &centre, &turn);
        TransformPoints(1, &p, &turn);
    }
    // In the polar layout every ring has its own number of copies, worked out from its index and
    // the total angle Dim[1]; in the other layout each of the S2 rows has S1 copies.
    const bool polar = s->S4 != 0;
    for (int32_t i = 0; i < Count(s->S2); ++i) {
        double step = s->Dim[0];
        const int32_t copies = polar ? ArrayRingSize(i, s->Dim[1], &step) : Count(s->S1);
        for (int32_t k = 0; k < copies; ++k) {
            Matrix3D x;
            int32_t count = s->S1;
            // In the polar layout GEI_ArrayTransforms overwrites step with the ring's angle, so it
            // is set back for every copy. In the other layout the value stays and is the angle
            // between copies. The ring's angle comes from the same ArrayRingSize call that gave
            // the loop its limit, so the two agree.
            step = s->Dim[0];
            GEI_ArrayTransforms(axis, d2, centre, p, p - centre, i, k, &count, s->S3 != 0 ? 1 : 0,
                                polar ? 1 : 0, 0.0, &step, s->Dim[1], s->Dim[2], &x);
            out->push_back(x);
        }
    }
}

// R, A and S of one rebuild.
struct FeatureBodies {
    // The holders own the three bodies, so they are released on every return of the rebuild that
    // made them. They serve as masters: each placement works on copies or on a separate result
    // body.
    BodyHolder remaining, added, removed;
    bool Make(SolidClass* array, EntData* source) {
        return GEI_ArrayFeatureBodies(array, source, &remaining.body, &added.body,
                                      &removed.body) != 0;
    }
};

// The common rebuild of kinds 251, 253 and 254: each placement on the result, failures
// reported one by one; the result stored whatever the placements gave.
int16_t PlaceAll(EntData* source, SolidClass* array) {
    if (source == nullptr || array == nullptr)
        return 0;
    FeatureBodies bodies;
    if (!bodies.Make(array, source))
        return 0;
    std::vector<Matrix3D> placements;
    // The answer is not tested: if no placements come back, the loop does nothing and the body
    // without the feature is what gets stored.
    FeatureArray_Placements(array, source, &placements);
    BodyData* start = nullptr;
    KernelResult r = KernelCopyBody(bodies.remaining.body, &start);
    if (!r.ok()) {
        GEI_ReportFailure(r);
        return 0;
    }
    BodyHolder result(start);
    for (const Matrix3D& x : placements) {
        // Every placement works on the result of the ones before it, so the order of the list is
        // also the order of the kernel operations.
        r = KernelPlaceFeature(result.body, bodies.added.body, bodies.removed.body, x);
        if (!r.ok())
            GEI_ReportFailure(r);
    }
    GEI_SetEntity(array, result.Release(), 0);
    return 1;
}

// Appends text to the buffer, as much as fits before its terminating zero.
void Append(char* buffer, size_t size, size_t* used, const char* text, size_t length) {
    // Needs a size of at least 1 and used no greater than size - 1; otherwise the unsigned
    // subtraction would wrap round. Text that does not fit is cut off, and the buffer stays
    // terminated.
    const size_t room = size - 1 - *used;
    const size_t n = length < room ? length : room;
    std::memcpy(buffer + *used, text, n);
    *used += n;
    buffer[*used] = '\0';
}

// The copy's name: text 5476, a blank, and "i of n" when there are several copies (the
// numbers written without the locale).
void NameCopy(EntData* copy, int32_t i, int32_t n) {
    IStringRef label(ARRAY_TEXT_COPY_NAME);
    char name[256] = "";
    size_t used = 0;
    Append(name, sizeof(name), &used, label.Text(), std::strlen(label.Text()));
    Append(name, sizeof(name), &used, " ", 1);
    if (n > 1) {
        char number[16];
        // to_chars writes no terminating zero, so the length is taken from the end pointer it
        // returns. Sixteen characters hold any 32-bit number, which needs at most 11 with its
        // sign.
        const char* end = std::to_chars(number, number + sizeof(number), i).ptr;
        Append(name, sizeof(name), &used, number, static_cast<size_t>(end - number));
        Append(name, sizeof(name), &used, " of ", 4);
        end = std::to_chars(number, number + sizeof(number), n).ptr;
        Append(name, sizeof(name), &used, number, static_cast<size_t>(end - number));
    }
    copy->SetName(name);
}

// Replaces the copy's records with one per edge id, ascending.
void StoreAddedEdges(EntData* copy, const std::set<int32_t>& before,
                     const std::set<int32_t>& after) {
    auto* solid = dynamic_cast<SolidClass*>(copy);
    if (solid == nullptr)
        return;
    // The records of the previous rebuild go first; otherwise ids of edges that no longer exist
    // would pile up. With before {1, 2, 5} and after {1, 2, 5, 8, 9} the copy then gets 8 and 9.
    // Edges that disappeared leave no record.
    if (solid->Params != nullptr)
        solid->Params->RemoveAll(0, 0);
    for (int32_t id : after)
        if (before.count(id) == 0)
            solid->SetParam(SPARAM_ID, id, 0, 0.0);
}

// Fetches the source once for all five array kinds, so an operation started from here gets a
// source and an array that are not null.
int16_t RunArray(SolidClass* solid, int16_t (*operation)(EntData*, SolidClass*)) {
    if (solid == nullptr)
        return 0;
    EntData* source = Parent(solid, LINK_SOLID_FEATURE_ARRAY, 1);
    if (source == nullptr) {
        LOGGER_Assert(kMissingSourceText, nullptr, -1);
        return 0;
    }
    return operation(source, solid);
}

void RegisterRows() {
    const struct {
        int32_t kind;
        SolidRegenHandler handler;
    } rows[] = {{SOLID_KIND_RECT_PATTERN, Regen_RectArray},
                {SOLID_KIND_POLAR_PATTERN, Regen_PolarArray},
                {SOLID_KIND_ARRAY_LINKED, Regen_FeatureArray1},
                {SOLID_KIND_ARRAY_STEP, Regen_FeatureArray2},
                {SOLID_KIND_ARRAY_POLAR, Regen_FeatureArray3},
                {SOLID_KIND_ARRAY_GRID, Regen_FeatureArray4},
                {SOLID_KIND_ARRAY_FACE, Regen_FeatureArray5}};
    // A handler that is already registered stays in place, so calling this again changes nothing
    // and a replacement registered earlier wins.
    for (const auto& row : rows)
        if (SolidRegen_GetHandler(row.kind) == nullptr)
            SolidRegen_RegisterHandler(row.kind, row.handler);
}


}  // namespace

// ---- patterns -------------------------------------------------------------------------------

bool Pattern_Placements(SolidClass* pattern, std::vector<Matrix3D>* placements) {
    if (pattern == nullptr || placements == nullptr)
        return false;
    placements->clear();
    // Every kind other than the polar pattern is read as a grid. On failure the list is emptied,
    // so a caller does not see a half-filled one.
    const bool ok = pattern->GetKind() == SOLID_KIND_POLAR_PATTERN
                        ? PatternPolar(pattern, placements)
                        : PatternGrid(pattern, placements);
    if (!ok)
        placements->clear();
    return ok;
}

// Only the link to the source is chosen here. Whether the placements are a grid or a circle
// depends on the pattern's kind, so the kind must fit the link; the same holds for
// GEI_PatternFeature.
int16_t GEI_GridPatternFeature(SolidClass* pattern) {
    return RunPattern(pattern, LINK_SOLID_RECT_ARRAY);
}

int16_t GEI_PatternFeature(SolidClass* pattern) {
    return RunPattern(pattern, LINK_SOLID_POLAR_ARRAY);
}

// ---- feature arrays -------------------------------------------------------------------------

int32_t FeatureArray_FaceId(const SolidClass* array) {
    if (array == nullptr)
        return 0;
    // A positive RefId1 takes precedence over the short field. The result can still be 0 or
    // negative, which FaceNormal treats as no face.
    return array->RefId1 > 0 ? array->RefId1 : array->ExtraShort[0];
}

int16_t GEI_RemoveFeatureFaces(BodyHolder* body, SolidClass* array) {
    return GEI_RemoveFaces(body, array);
}

// Copies the source, takes the feature's faces off the copy and compares it with the untouched
// source to get the body to add and the body to remove. The caller owns all three outputs.
int16_t GEI_ArrayFeatureBodies(SolidClass* array, EntData* source, BodyData** remaining,
                               BodyData** added, BodyData** removed) {
    if (remaining == nullptr || added == nullptr || removed == nullptr)
        return 0;
    *remaining = *added = *removed = nullptr;
    if (array == nullptr || source == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(source, &copy))
        return 0;
    BodyHolder r(copy);
    if (!GEI_RemoveFeatureFaces(&r, array))
        return 0;
    // Both states are needed at once: the source still has the feature and r no longer does. That
    // is why the faces are removed from a copy and the remaining body is handed out only after
    // this has succeeded.
    const KernelResult made = KernelFeatureBodies(GEI_GetEntity(source), r.body, added, removed);
    if (!made.ok()) {
        GEI_ReportFailure(made);
        return 0;
    }
    *remaining = r.Release();
    return 1;
}

// Uses only the transform of the copy's body, not its shape, and moves the given body in place. A
// copy without a body has no position to offer and fails.
int16_t GEI_MoveByCopyTransform(BodyData* body, EntData* copy) {
    BodyData* copyBody = GEI_GetEntity(copy);
    if (copyBody == nullptr) {
        LOGGER_Assert("!profile entity", nullptr, -1);
        return 0;
    }
    const KernelResult r = KernelApplyMatrix(body, KernelBodyTransform(copyBody));
    if (!r.ok()) {
        GEI_ReportFailure(r);
        return 0;
    }
    return 1;
}

// Adds to the set without clearing it. Kernel edges are counted from 1, and edges whose id is not
// positive are left out.
void GEI_CollectEdgeIds(std::set<int32_t>* ids, BodyData* body) {
    if (ids == nullptr)
        return;
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
        const int32_t id = GEI_GetEntityId(KernelRef{body, KernelKind::Edge, i});
        if (id > 0)
            ids->insert(id);
    }
}

// Spaces the copies on a ring about as far apart as the rings themselves: the arc length at a
// radius of ring steps, cut to a whole number. A total of 360 on ring 2 gives 12.57, so 12 copies
// 30 degrees apart. A total of 90 on ring 2 gives 3.14, so 3 gaps, 4 copies and again 30 degrees.
int32_t ArrayRingSize(int32_t ring, double totalAngle, double* angleStep) {
    if (!std::isfinite(totalAngle)) {
        if (angleStep != nullptr)
            *angleStep = 0.0;
        return 1;
    }
    double n = std::trunc(kTwoPi * totalAngle / 360.0 * static_cast<double>(ring));
    // On a full circle the last copy would fall on the first, so there are as many copies as gaps.
    // On a partial arc both ends are occupied, which takes one copy more than there are gaps.
    const bool full = std::fabs(std::trunc(totalAngle)) > 359.99;
    if (!full)
        n += 1.0;
    // Ring 0 has no arc and on a full circle would get 0 copies; the lower bound gives it the one
    // at the centre. The upper bound also keeps the conversion to an integer within range.
    n = std::clamp(n, 1.0, static_cast<double>(kMostPatternCopies));
    const auto count = static_cast<int32_t>(n);
    // A single copy has no neighbour to be spaced from. Handling it separately also avoids
    // dividing by n - 1 = 0 on a partial arc.
    if (angleStep != nullptr)
        *angleStep = count == 1 ? 0.0 : totalAngle / (full ? n : n - 1.0);
    return count;
}

// Builds the placement for row or ring a and copy b. With rotation the feature turns along with
// its position; without it only the position moves and the feature keeps its orientation. In the
// polar mode count and angleStep are outputs, otherwise they are left as given. The matrix in out
// is also read on some paths, so callers must pass a fresh one.
void GEI_ArrayTransforms(const Pt3D& axis, const Pt3D& d2, const Pt3D& p3, const Pt3D& p4,
                         const Pt3D& d, int32_t a, int32_t b, int32_t* count, int16_t rotation,
                         int16_t polar, double angleOffset, double* angleStep, double totalAngle,
                         double stepLength, Matrix3D* out) {
    if (count == nullptr || angleStep == nullptr || out == nullptr)
        return;
    const double length = static_cast<double>(a) * stepLength;
    Pt3D t;
    if (polar != 0) {
        if (a >= 1)
            t = Pt3DScaleToLength(d2, length);
        // In the polar mode the feature is first brought from p4 to the centre p3 and then moved
        // out along d2, so that the turn about p3 below puts it on its ring.
        t += p3 - p4;
        *count = ArrayRingSize(a, totalAngle, angleStep);
    } else if (a >= 1) {
        t = AxisFromPoints(p3, p3 + d, length);
    }
    const double angle = static_cast<double>(b) * *angleStep + angleOffset;
    if (rotation != 0) {
        // The first copy of a plain layout stays where it is: out is left untouched and
        // angleOffset is not applied.
        if (polar == 0 && a == 0 && b == 0)
            return;
        const Matrix3D moved = a != 0 || polar != 0 ? Translation(t) : *out;
        *out = Then(moved, Rotation(p3, axis, angle));
        return;
    }
    const Pt3D base = polar != 0 ? p4 : p3;
    if (a != 0 || b != 0) {
        // Follows where p4 goes and uses only that displacement. With p3 at the origin, p4 =
        // (10,0,0), a length of 5 and 90 degrees about Z, p4 moves to (15,0,0) and then to
        // (0,15,0), so the placement is the shift (-10,15,0). In the polar mode base equals p4, so
        // AxisFromPoints falls back to the work plane's X axis.
        const Matrix3D combined =
            Then(Translation(AxisFromPoints(base, p4, length)), Rotation(base, axis, angle));
        *out = Translation(TransformPoint(&p4, &combined) - p4);
    }
    if (polar != 0)
        *out = Then(*out, Translation(p3 - p4));
}

// Tilts the two grid directions together from their own plane into that of the face, so the angle
// between them stays the same. Parallel directions span no plane and are left as they are, as are
// directions whose plane already has the face's normal.
void FeatureArray_GridDirections(const Pt3D& faceNormal, Pt3D* d1, Pt3D* d2) {
    if (d1 == nullptr || d2 == nullptr)
        return;
    Pt3D h = Cross(*d1, *d2);
    if (!(h.Length() > 1e-12))
        return;
    h = h.GetNormalized();
    if (!Differs(faceNormal, h))
        return;
    Pt3D hx, hy, fx, fy;
    MakeFrameFromNormal(h, &hx, &hy);
    MakeFrameFromNormal(faceNormal, &fx, &fy);
    const Pt3D from[3] = {hx, hy, h};
    const Pt3D to[3] = {fx, fy, faceNormal};
    // Both frames share the zero origin, so the transform is a pure turn. That matters because d1
    // and d2 are directions and must not pick up a shift.
    const Pt3D origin;
    Matrix3D turn;
    MakeFrameAlignTransform(&origin, from, &origin, to, &turn);
    TransformPoints(1, d1, &turn);
    TransformPoints(1, d2, &turn);
}

bool FeatureArray_Placements(SolidClass* array, EntData* source, std::vector<Matrix3D>* out) {
    if (array == nullptr || out == nullptr)
        return false;
    out->clear();
    switch (array->GetKind()) {
    case SOLID_KIND_ARRAY_STEP:
        StepPlacements(array, out);
        return true;
    case SOLID_KIND_ARRAY_POLAR:
        return PolarPlacements(array, out);
    case SOLID_KIND_ARRAY_GRID:
        GridPlacements(array, source, out);
        return true;
    case SOLID_KIND_ARRAY_FACE:
        FacePlacements(array, source, out);
        return true;
    // The linked array ends up here with an empty list: its positions come from the bodies of its
    // linked copies, which GEI_ArrayFeature reads itself.
    default:
        return false;
    }
}

// Places the feature once for each linked copy, at the position of that copy's body, and records
// on the copy which edges it added. The copies are entities with a name and records of their own,
// unlike the computed placements of the other arrays.
int16_t GEI_ArrayFeature(EntData* source, SolidClass* array) {
    if (source == nullptr || array == nullptr)
        return 0;
    FeatureBodies bodies;
    if (!bodies.Make(array, source))
        return 0;
    BodyData* start = nullptr;
    KernelResult r = KernelCopyBody(bodies.remaining.body, &start);
    if (!r.ok()) {
        GEI_ReportFailure(r);
        return 0;
    }
    BodyHolder result(start);
    qenList copies;
    LinkMgr::CollectLinked(&copies, array, LINK_DIR_TO_CHILD, LINK_ARRAY_COPY);
    const int32_t n = copies.GetCount();
    bool failed = false;
    for (int32_t i = 0; i < n; ++i) {
        // The list is read from its end: with 3 entries, items 2, 1 and 0 become "1 of 3", "2 of
        // 3" and "3 of 3". A skipped entry still uses up its number.
        auto* copy = static_cast<EntData*>(copies.GetItem(n - 1 - i));
        if (copy == nullptr || copy->Header.classByte != 0)
            continue;
        copy->SetSubType(SOLID_KIND_ARRAY_COPY);
        NameCopy(copy, i + 1, n);
        BodyData* a = nullptr;
        BodyData* s = nullptr;
        r = KernelCopyBody(bodies.added.body, &a);
        // The holder takes the pointer before the result is tested, so a body made by the first
        // copy is also released when the second one fails.
        BodyHolder added(a);
        if (r.ok())
            r = KernelCopyBody(bodies.removed.body, &s);
        BodyHolder removed(s);
        if (!r.ok()) {
            GEI_ReportFailure(r);
            return 0;
        }
        if (!GEI_MoveByCopyTransform(added.body, copy) ||
            !GEI_MoveByCopyTransform(removed.body, copy))
            return 0;
        // The ids are taken anew for each copy, since the result already contains the edges of the
        // copies before it and those must not be credited to this one.
        std::set<int32_t> before;
        GEI_CollectEdgeIds(&before, result.body);
        r = KernelResult::Success();
        // An empty body has nothing to unite or subtract, so its Boolean is skipped. The cut runs
        // after the union and only if that succeeded.
        if (!KernelIsEmptyBody(added.body))
            r = KernelBooleanInto(0, result.body, added.body, 0.0);
        if (r.ok() && !KernelIsEmptyBody(removed.body))
            r = KernelBooleanInto(1, result.body, removed.body, 0.0);
        if (!r.ok()) {
            GEI_ReportFailure(r);
            // A failed Boolean does not end the loop: the later copies are still named, tried and
            // reported. The array keeps its old body in the end, though the names and edge records
            // of the copies have already changed.
            failed = true;
        }
        // The ids must be unique before they are collected. A new edge sharing its id with an
        // older one would vanish from the difference of the two sets and get no record.
        GEI_MakeIdsUnique(result.body);
        std::set<int32_t> after;
        GEI_CollectEdgeIds(&after, result.body);
        StoreAddedEdges(copy, before, after);
    }
    if (failed)
        return 0;
    GEI_SetEntity(array, result.Release(), 0);
    return 1;
}

// Step, grid and face arrays share PlaceAll; they differ only in the placements, which
// FeatureArray_Placements selects by the array's kind.
int16_t GEI_StepArray(EntData* source, SolidClass* array) {
    return PlaceAll(source, array);
}

// Unlike PlaceAll, this stops when the placements cannot be computed and stores a result only if
// at least one Boolean succeeded. It also reports just the first Boolean failure instead of each
// one.
int16_t GEI_PolarArray(EntData* source, SolidClass* array) {
    if (source == nullptr || array == nullptr)
        return 0;
    FeatureBodies bodies;
    if (!bodies.Make(array, source))
        return 0;
    std::vector<Matrix3D> placements;
    if (!FeatureArray_Placements(array, source, &placements))
        return 0;
    BodyData* start = nullptr;
    KernelResult r = KernelCopyBody(bodies.remaining.body, &start);
    if (!r.ok()) {
        GEI_ReportFailure(r);
        return 0;
    }
    BodyHolder result(start);
    bool done = false;
    KernelResult firstFailure = KernelResult::Success();
    for (const Matrix3D& x : placements) {
        BodyData* a = nullptr;
        BodyData* s = nullptr;
        r = KernelTransformedCopy(bodies.added.body, x, &a);
        BodyHolder added(a);
        if (r.ok())
            r = KernelTransformedCopy(bodies.removed.body, x, &s);
        BodyHolder removed(s);
        if (!r.ok()) {
            // A placement that cannot be copied is reported at once and skipped; the remaining
            // ones are still tried.
            GEI_ReportFailure(r);
            continue;
        }
        // Both Booleans are tried (an empty body has none to run); the failures are told
        // once, after the last placement.
        const bool unite = !KernelIsEmptyBody(added.body);
        const bool cut = !KernelIsEmptyBody(removed.body);
        const KernelResult united =
            unite ? KernelBooleanInto(0, result.body, added.body, 0.0) : KernelResult::Success();
        const KernelResult subtracted =
            cut ? KernelBooleanInto(1, result.body, removed.body, 0.0) : KernelResult::Success();
        // One successful Boolean is enough: if 1 of 4 placements works, the result is stored and
        // the first failure is reported as well. If both the added and the removed body are empty,
        // nothing counts as done and the array keeps its old body.
        done = done || (unite && united.ok()) || (cut && subtracted.ok());
        // Told after this placement's copies are gone: it may not name them.
        for (const KernelResult* one : {&united, &subtracted})
            if (!one->ok() && firstFailure.ok())
                firstFailure = KernelForgetBlame(*one, {added.body, removed.body});
    }
    if (!firstFailure.ok())
        GEI_ReportFailure(firstFailure);
    if (!done)
        return 0;
    GEI_SetEntity(array, result.Release(), 0);
    return 1;
}

int16_t GEI_FaceGridArray(EntData* source, SolidClass* array) {
    return PlaceAll(source, array);
}

int16_t GEI_FaceArray(EntData* source, SolidClass* array) {
    return PlaceAll(source, array);
}

// ---- the rebuilds -------------------------------------------------------------------------

int16_t Regen_RectArray(SolidClass* solid) {
    return GEI_GridPatternFeature(solid);
}

int16_t Regen_PolarArray(SolidClass* solid) {
    return GEI_PatternFeature(solid);
}

int16_t Regen_FeatureArray1(SolidClass* solid) {
    // The source is parent 1 of the feature array link for this and the four rebuilds below, which
    // differ only in the operation they pass on.
    return RunArray(solid, GEI_ArrayFeature);
}

int16_t Regen_FeatureArray2(SolidClass* solid) {
    return RunArray(solid, GEI_StepArray);
}

int16_t Regen_FeatureArray3(SolidClass* solid) {
    return RunArray(solid, GEI_PolarArray);
}

int16_t Regen_FeatureArray4(SolidClass* solid) {
    return RunArray(solid, GEI_FaceGridArray);
}

int16_t Regen_FeatureArray5(SolidClass* solid) {
    return RunArray(solid, GEI_FaceArray);
}

// May be called repeatedly: it fills only the kinds that have no handler yet, so it also restores
// these rows after the table has been cleared.
void PatternRegen_EnsureRegistered() {
    RegisterRows();
}
