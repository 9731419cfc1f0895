// The object records of older Dorrin 3D files turned into the program's entities: the model
// list with a layer per model, linear, radial and angular dimensions, clumps as groups, symbol
// instances, lights, NURBS surfaces (with the repair of a net whose points fall together) and
// volumes, whose surfaces are trimmed by the edges they share and stitched into solids.
#include "files/drm/drm_process.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "drafting/symbol_class.h"
#include "entities/group_class.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_import.h"
#include "files/drm/drm_records.h"
#include "files/import_helpers.h"
#include "kernel/kernel_body.h"
#include "kernel/spline_surf_data.h"
#include "kernel/spline_surfaces.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "solids/features/solid_stitch_loft.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surf_lofts.h"
#include "surfaces/trim_iges.h"
#include "views/view_geometry.h"

namespace {

// In model units: two net points nearer than this count as one. The repair of the net and the test
// for a boundary without length share it, so a row that the repair draws together is also seen as
// a point when the boundary curves are made.
constexpr double kNetTolerance = 0.001;
// Compared with each coordinate on its own, not with the distance: a point 0.9e-6 off in x, y and
// z still matches, though it lies about 1.6e-6 away.
constexpr double kEdgeMatchTolerance = 1e-6;
constexpr uint8_t kSolidStitched = 223;

// Number for the next symbol without a name. It lives as long as the program does, so numbering
// starts from 1 again only through DrmInstance_ResetCounter.
long gSymbolCounter = 1;

// Links are taken off before the delete, so that no link is left pointing at freed memory. Null is
// accepted, which lets the error paths pass on whatever they hold.
void DeleteEntity(EntData* e) {
    if (!e)
        return;
    LinkMgr::UnlinkEntity(e, 0, 0);
    delete e;
}

// The kernel's own messages stay quiet while the import builds, and come back on every path.
struct QuietKernel {
    // Read before the constructor's body switches reporting off, so it holds the caller's setting.
    // Guards may nest: a surface read inside a volume saves 0 and puts back 0, and messages return
    // only when the volume's own guard ends.
    int16_t before = GEI_GetErrorReporting();
    QuietKernel() { GEI_SetErrorReporting(0); }
    ~QuietKernel() { GEI_SetErrorReporting(before); }
};

// ---- dimensions ----

// The settings every kind of dimension record carries.
void CommonDimenSettings(DimenClass* dim, const DrmDimenRecord& d) {
    dim->SetLowerTol(d.lowerTolerance);
    dim->SetUpperTol(d.upperTolerance);
    dim->SetDecimals(d.decimals);
    dim->SetTolDecimals(d.toleranceDecimals);
    // The record counts arrow types one lower than the dimension does: 0 becomes 1.
    dim->SetArrowType(static_cast<int16_t>(d.arrowType + 1));
    dim->SetArrowHeight(d.arrowHeight, true);
    dim->SetArrowLength(d.arrowLength, true);
    // Four independent bits, from the lowest: leading and trailing zeros of the dimension, then of
    // the tolerance. A value of 5 sets the two leading flags and clears the two trailing ones.
    dim->SetDimLeadingZeros(d.zeroSuppression & 1 ? 1 : 0);
    dim->SetDimTrailingZeros(d.zeroSuppression & 2 ? 1 : 0);
    dim->SetTolLeadingZeros(d.zeroSuppression & 4 ? 1 : 0);
    dim->SetTolTrailingZeros(d.zeroSuppression & 8 ? 1 : 0);
    if (d.textRecord && !d.textRecord->paragraphs.empty() &&
        !d.textRecord->paragraphs[0].runs.empty()) {
        // Only the first run of the first paragraph gives the font. A size of 0 or a negative font
        // index leaves the default in place.
        if (const auto& style = d.textRecord->paragraphs[0].runs[0].style) {
            if (style->size > 0.0f)
                dim->SetFontHeight(style->size, true);
            if (style->fontIndex >= 0)
                dim->SetFontNumber(style->fontIndex);
            dim->SetFontStyle(static_cast<uint8_t>(style->code));
        }
    }
    if (!d.text.empty()) {
        // The first '#' splits the text into what goes before and after the measured value: "R#mm"
        // gives the prefix "R" and the suffix "mm". Without a '#', substr takes the whole text,
        // which becomes the prefix; a second '#' stays in the suffix.
        const size_t mark = d.text.find('#');
        const std::string before = d.text.substr(0, mark);
        const std::string after = mark == std::string::npos ? std::string() : d.text.substr(mark + 1);
        if (!before.empty())
            dim->SetTextPart(kDimPartPrefix, before.c_str());
        if (!after.empty())
            dim->SetTextPart(kDimPartSuffix, after.c_str());
    }
    // Placement 1 becomes 3 and 2 becomes 4; other values fall back to 1.
    dim->SetTextPlacement(d.textPlacement == 1 ? 3 : d.textPlacement == 2 ? 4 : 1);
    // Indexed by the record's tolerance mode: 2 becomes 13 and 7 becomes 3. A mode above 8 has no
    // entry and is shown as mode 1, the same as mode 0.
    static const int16_t kTolerance[9] = {1, 2, 13, 5, 6, 7, 8, 3, 4};
    dim->SetTolDisplayMode(d.toleranceMode <= 8 ? kTolerance[d.toleranceMode] : 1);
}

// Built from the dimension defaults, so a setting that the record does not carry keeps its
// default. Null when memory runs out, which callers must test.
template <class D> std::unique_ptr<D> NewDimension() {
    return std::unique_ptr<D>(new (std::nothrow) D(&DimDefaults()));
}

Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Distance(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The point a fraction t of the way from a to b: t = 0.1 stays near a, t = 0.9 comes near b.
Pt3D Between(const Pt3D& a, const Pt3D& b, double t) { return a + (b - a) * t; }

// ---- surfaces ----

// The record as spline surface data: control points divided by their weights (done by the
// reader), knots in their long form.
bool SurfaceData(const DrmNurbSurfRecord& r, SplineSurfData* out) {
    // On a false return the output is only partly filled and must not be used.
    SplineSurfData& s = *out;
    s = SplineSurfData();
    const bool rational = r.flags & 1;
    s.rationalU = s.rationalV = rational ? 1 : 0;
    s.dimension = rational ? 4 : 3;
    s.nu = r.uCount;
    s.nv = r.vCount;
    s.degreeU = static_cast<int16_t>(r.uOrder - 1);
    s.degreeV = static_cast<int16_t>(r.vOrder - 1);
    // A B-spline has as many knots as control points plus order: 4 points of order 4 need 8.
    // Surplus knots in the record are cut off by the copies below.
    s.knotCountU = r.uCount + r.uOrder;
    s.knotCountV = r.vCount + r.vOrder;
    // At least two points and degree 1 each way, with enough knots and rows, are required before
    // anything is copied; the length of each row is tested in the loop.
    if (s.nu < 2 || s.nv < 2 || s.degreeU < 1 || s.degreeV < 1 ||
        static_cast<int32_t>(r.uKnots.size()) < s.knotCountU ||
        static_cast<int32_t>(r.vKnots.size()) < s.knotCountV ||
        static_cast<int32_t>(r.points.size()) < s.nu)
        return false;
    s.knotsU.assign(r.uKnots.begin(), r.uKnots.begin() + s.knotCountU);
    s.knotsV.assign(r.vKnots.begin(), r.vKnots.begin() + s.knotCountV);
    s.points.reserve(static_cast<size_t>(s.nu) * static_cast<size_t>(s.nv));
    for (int32_t u = 0; u < s.nu; ++u) {
        const auto& row = r.points[static_cast<size_t>(u)];
        const auto& weights = r.weights[static_cast<size_t>(u)];
        if (static_cast<int32_t>(row.size()) < s.nv || static_cast<int32_t>(weights.size()) < s.nv)
            return false;
        // v runs fastest, so point (u, v) lands at index u * nv + v. The net repair relies on the
        // same layout, with u as its row and v as its column.
        for (int32_t v = 0; v < s.nv; ++v) {
            s.points.push_back(row[static_cast<size_t>(v)]);
            const double w = weights[static_cast<size_t>(v)];
            // Each point gets a weight even when the surface is not rational, which keeps both
            // arrays the same length. A weight of 0 is replaced by 1.
            s.weights.push_back(rational && w != 0.0 ? w : 1.0);
        }
    }
    return true;
}

void SetIsolines(ASurfClass* surface, const DrmNurbSurfRecord& r) {
    // Two fewer than the record's count and never below 0: 5 gives 3, while 2, 1 or 0 gives 0.
    surface->IsoU = static_cast<int16_t>(r.uIsolines > 2 ? r.uIsolines - 2 : 0);
    surface->IsoV = static_cast<int16_t>(r.vIsolines > 2 ? r.vIsolines - 2 : 0);
}

// The spline surface of the data (kind 225); null when the kernel refuses it.
ASurfClass* SplineSurface(const SplineSurfData& data) { return ASurf_NewSplineSurface(data); }

// The grid surface of the record, repaired when the kernel finds fault with it; null when
// none can be made.
ASurfClass* GridSurface(const SplineSurfData& data) {
    SplineGridData grid;
    grid.degreeU = data.degreeU;
    grid.rationalU = data.rationalU;
    grid.nu = data.nu;
    grid.knotCountU = data.knotCountU;
    grid.knotsU = data.knotsU;
    grid.degreeV = data.degreeV;
    grid.rationalV = data.rationalV;
    grid.nv = data.nv;
    grid.knotCountV = data.knotCountV;
    grid.knotsV = data.knotsV;
    grid.points = data.points;
    grid.weights = data.weights;
    // The caller owns the surface returned; those that fail on the way are deleted here.
    auto* surface = new (std::nothrow) ASurfClass();
    if (!surface)
        return nullptr;
    surface->SetSubType(ASURF_KIND_SPLINE_DATA);
    if (GEI_MakeSplineFaceGrid(grid, surface) != 1) {
        DeleteEntity(surface);
        return nullptr;
    }
    if (GEI_CheckEntityOf(surface) == 1)
        return surface;
    // The repair moves points in place, so it works on a copy and the caller's data stays as read.
    std::vector<Pt3D> points = data.points;
    DeleteEntity(surface);
    // False means that no point needed moving. The net is then not what the kernel objected to,
    // and a rebuild is not tried.
    if (!DrmSurfaceNet_Repair(&points, data.nu, data.nv))
        return nullptr;
    auto* rebuilt = new (std::nothrow) ASurfClass();
    if (!rebuilt)
        return nullptr;
    // The rebuild uses only the first and last row and column of the net, so inner points no
    // longer shape the surface.
    if (DrmSurfaceNet_FromBoundary(points, data.nu, data.nv, rebuilt) != 1) {
        DeleteEntity(rebuilt);
        return nullptr;
    }
    // The boundary curves are gone: the surface keeps its body as its definition.
    rebuilt->SetSubType(ASURF_KIND_SPLINE_DATA);
    return rebuilt;
}

// The parameter box of a surface's spline data.
struct ParamBox {
    // The range 0 to 1 stands for a direction whose knots are too few to read the range from.
    double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};
ParamBox BoxOf(const SplineSurfData& s) {
    ParamBox b;
    // A spline is defined from the knot at index degree to the knot at index point count. With
    // degree 3, 4 points and knots 0 0 0 0 1 1 1 1, these are knots 3 and 4, so the range is 0 to
    // 1.
    if (s.degreeU >= 0 && static_cast<int32_t>(s.knotsU.size()) > s.nu) {
        b.u0 = s.knotsU[static_cast<size_t>(s.degreeU)];
        b.u1 = s.knotsU[static_cast<size_t>(s.nu)];
    }
    if (s.degreeV >= 0 && static_cast<int32_t>(s.knotsV.size()) > s.nv) {
        b.v0 = s.knotsV[static_cast<size_t>(s.degreeV)];
        b.v1 = s.knotsV[static_cast<size_t>(s.nv)];
    }
    return b;
}

// A trim curve of the record as a curve entity in fractions of the parameter box (z 0);
// null for a class this reader does not make.
EntData* TrimCurveEntity(const DrmTrimCurve& c) {
    ImpResult res = 0;
    EntData* made = nullptr;
    if (c.line) {
        Pt3D a = c.line->start, b = c.line->end;
        a.z = b.z = 0.0;
        // A line without length leaves made null and res 0, so the function returns null and the
        // curve is skipped.
        if (Distance(a, b) > 1e-12)
            ImpCreateLine(&res, a, b, &made);
    } else if (c.spline) {
        const DrmSplineRecord& s = *c.spline;
        const int32_t n = s.count;
        // The coordinate arrays may be shorter than the stated count in a damaged record; such a
        // spline is refused before it is indexed.
        if (n < 2 || static_cast<int32_t>(s.x.size()) < n || static_cast<int32_t>(s.y.size()) < n)
            return nullptr;
        std::vector<Pt3D> points;
        for (int32_t i = 0; i < n; ++i) {
            // Coordinates are stored multiplied by their weight, so x = 3 with w = 2 means 1.5. A
            // missing or near-zero weight counts as 1, which avoids a division by zero.
            double w = (s.flags & 1) && static_cast<size_t>(i) < s.w.size() ? s.w[static_cast<size_t>(i)] : 1.0;
            if (std::fabs(w) < 1e-12)
                w = 1.0;
            points.emplace_back(s.x[static_cast<size_t>(i)] / w, s.y[static_cast<size_t>(i)] / w, 0.0);
        }
        // Order 2 means straight pieces between the points, so a polyline gives the curve exactly.
        if (n == 2 || s.order == 2)
            ImpCreateLineWithPts(&res, points.data(), n, &made);
        else
            ImpCreateBSplineFromPoints(&res, n > 3 ? 3 : 1, points.data(), n, &made);
    }
    return res == 0 ? made : nullptr;
}

// The curves of the record's loops: those of loops marked to be discarded are not made.
std::vector<EntData*> TrimCurves(const DrmNurbSurfRecord& r) {
    // The caller owns the curves. One that cannot be made is left out, so the list may be shorter
    // than the record's and can even be empty.
    std::vector<EntData*> out;
    for (const DrmTrimLoop& loop : r.loops) {
        if (loop.flags & 1)
            continue;
        for (const auto& set : loop.sets)
            for (const DrmTrimCurve& c : set)
                if (EntData* e = TrimCurveEntity(c))
                    out.push_back(e);
    }
    return out;
}

// The image on the surface of a trim curve (fractions of its parameter box): a line when it
// runs straight, else a spline through points of it; null when the surface cannot be evaluated.
EntData* ModelCurve(EntData* trim, EntData* base) {
    auto* t = dynamic_cast<CurveClass*>(trim);
    if (!t || !base)
        return nullptr;
    // Samples at 0, 1/16, 2/16 and so on up to 1, so both ends of the curve are included.
    constexpr int32_t kSamples = 17;
    std::vector<Pt3D> points;
    for (int32_t k = 0; k < kSamples; ++k) {
        Pt3D uv, position, normal;
        // The trim curve's x and y are already fractions of the parameter box, which is what the
        // face evaluation takes. One failed sample gives up the whole curve.
        if (t->Evaluate(0, static_cast<double>(k) / (kSamples - 1), &uv, nullptr) != 1 ||
            GEI_EvalFaceAtFraction(base, uv.x, uv.y, &position, &normal, 1) != 1)
            return nullptr;
        points.push_back(position);
    }
    const Pt3D a = points.front(), b = points.back();
    const double chord = Distance(a, b);
    // A closed curve ends where it starts, so its chord is 0. It can't be a line, and the division
    // by the chord below must not be reached.
    bool straight = chord > 1e-9;
    for (const Pt3D& p : points) {
        if (!straight)
            break;
        const Pt3D along = (b - a) * (1.0 / chord);
        const Pt3D off = p - a;
        // Length along the chord to the foot of the perpendicular from p. The curve is straight
        // while each sample lies within 1e-9 of its foot.
        const double t0 = off.x * along.x + off.y * along.y + off.z * along.z;
        straight = Distance(p, a + along * t0) < 1e-9;
    }
    ImpResult res = 0;
    EntData* made = nullptr;
    if (straight)
        ImpCreateLine(&res, a, b, &made);
    else
        ImpCreateBSplineFromPoints(&res, 1, points.data(), kSamples, &made);
    return res == 0 ? made : nullptr;
}

// The surface of the spline data trimmed by the curves (fractions of its parameter box), the
// untrimmed surface base giving their images in the model; null when the trim fails.
EntData* TrimmedSurface(const SplineSurfData& data, const std::vector<EntData*>& trims,
                        EntData* base) {
    // Nothing passed in changes hands: the caller still owns the trims and the base, and gets a
    // new surface or null.
    if (trims.empty())
        return nullptr;
    const ParamBox box = BoxOf(data);
    qenList params, models;
    std::vector<EntData*> made;
    for (EntData* t : trims) {
        // Takes fractions to knot values, with the scale on the diagonal and the shift in the last
        // row. With u running from 2 to 6, the fraction 0.25 becomes 0.25 * 4 + 2 = 3.
        Matrix3D m;
        m.m[0][0] = box.u1 - box.u0;
        m.m[1][1] = box.v1 - box.v0;
        m.m[3][0] = box.u0;
        m.m[3][1] = box.v0;
        m.SetType(4);
        EntData* copy = t->CloneTransformed(&m);
        // Takes the original curve, not the copy: ModelCurve expects fractions, while the copy is
        // already in knot values.
        EntData* model = ModelCurve(t, base);
        if (copy)
            made.push_back(copy);
        if (model)
            made.push_back(model);
        // The two lists pair up by position, so a curve missing from either would shift the rest.
        // One failure therefore ends the trim, and the curves made so far are freed.
        if (!copy || !model) {
            for (EntData* e : made)
                DeleteEntity(e);
            return nullptr;
        }
        params.Append(copy);
        models.Append(model);
    }
    EntData* trimmed = nullptr;
    const bool ok = TrimData_WriteIgesLog(&data, &params, &models, &trimmed, 1) && trimmed;
    // The copies and model curves only serve the call above and are freed whether it worked or
    // not.
    for (EntData* e : made)
        DeleteEntity(e);
    if (!ok) {
        DeleteEntity(trimmed);
        return nullptr;
    }
    return trimmed;
}

// Entries may be null: StitchVolume clears those that it hands on to the results.
void DeleteAll(std::vector<EntData*>* list) {
    for (EntData* e : *list)
        DeleteEntity(e);
    list->clear();
}

// ---- groups ----

// A new group into the group being read (when one is) and filed.
void FinishGroup(DrmImportContext& ctx, EntData* group) {
    ImpResult res = 0;
    // currentGroup and groupDepth must already be back at the outer level when this is called,
    // otherwise a group would not find the one it belongs in.
    if (ctx.groupDepth > 0 && ctx.currentGroup && ctx.currentGroup != group)
        ImpAddToGroup(&res, group, ctx.currentGroup);
    DrmFileEntity(ctx, group, 0);
}

// Only a negative status stops the enclosing record; zero and positive ones let it go on.
bool ReadNested(DrmFile* f) {
    int16_t status = 0;
    DrmReadRecord(f, &status);
    return status >= 0;
}

}  // namespace

// ---- filing ----

void DrmFileEntity(DrmImportContext& ctx, EntData* entity, uint8_t tagByte) {
    if (!entity)
        return;
    ImpResult res = 0;
    // The order of these tests decides where an entity goes: a volume's edge list first, then its
    // face list, the surface list, the symbol being read, and last the import list. A caller that
    // sets one of the lists must put it back afterwards, or later entities end up there.
    if (ctx.solidList) {
        ctx.solidList->Append(entity);
    } else if (ctx.faceList) {
        // Entities of category 1 that turn up while a face is read are not faces, so they go
        // directly to the import list.
        if (entity->GetCategory() == 1)
            ImpAppendToList(&res, ctx.importList, entity);
        else
            ctx.faceList->Append(entity);
    } else if (ctx.surfaceList) {
        // The entity may be gone when this returns, so callers must not use it afterwards while
        // discarding is on.
        if (ctx.discardSurfaceEntities) {
            DeleteEntity(entity);
        } else if (!ctx.surfaceList->Find(entity)) {
            ctx.surfaceList->Append(entity);
        }
    } else if (ctx.readingSymbol) {
        // Only entities at the symbol's own depth are added to it directly. Those inside a clump
        // belong to their group, which is itself filed once the depth has come back.
        if (ctx.currentSymbol && ctx.groupDepth == ctx.symbolDepth)
            ImpAddToSymbol(&res, ctx.currentSymbol, entity);
        ctx.symbolEntities.push_back(entity);
    } else {
        // Model number in the upper 16 bits, tag byte in the lowest 8: model 2 with tag 5 gives
        // 131077. The shift is done unsigned, since a model number of 32768 or more would overflow
        // a signed value.
        entity->SourceMark =
            static_cast<int32_t>((static_cast<uint32_t>(ctx.modelNumber) << 16) | tagByte);
        if (ctx.importList)
            ImpAppendToList(&res, ctx.importList, entity);
        else
            ctx.symbolEntities.push_back(entity);   // nowhere to go: freed with the import
    }
}

// ---- the model list ----

int16_t DrmModels_Read(DrmImportContext& ctx, DrmFile* f, int32_t* modelCount, int16_t* error) {
    int32_t count = 0;
    if (modelCount)
        *modelCount = 0;
    // A model takes at least one byte, so a count above the bytes left can only come from a
    // damaged file and is refused before the loop starts.
    if (DrmRecord(f, "i", &count) < 0 || count < 0 || count > DrmBytesLeft(f)) {
        if (error)
            *error = 1;
        return 0;
    }
    if (modelCount)
        *modelCount = count;
    // The first model's layer is shown; DrmModel_Read clears this once a model with records has
    // been read.
    ctx.modelLayerShown = 1;
    for (int32_t i = 0; i < count; ++i) {
        ctx.modelNumber = static_cast<uint16_t>(i);
        int16_t failed = 0;
        DrmModel_Read(ctx, f, &failed, count > 1 ? 1 : 0);
        if (failed) {
            // A failed model ends the list, but what was read before it stays and the function
            // still returns 1. Callers learn of the failure through error, not through the result.
            if (error)
                *error = 1;
            break;
        }
    }
    // Entities made after the list must not land on the last model's layer.
    ctx.forcedLayer = -1;
    return 1;
}

int16_t DrmModel_Read(DrmImportContext& ctx, DrmFile* f, int16_t* error, int16_t several) {
    // The error flag is only ever set here, never cleared, so the caller must zero it before each
    // call.
    DrmModelEntry entry;
    if (DrmModelEntryTransfer(f, ctx.fileClassVersion, &entry) < 0) {
        if (error)
            *error = 1;
        return 0;
    }
    // A file with a single model gets no layer of its own, and forcedLayer is left as it was.
    if (several) {
        ImpResult res = 0;
        const std::string name = entry.name.empty()
                                     ? "Model " + std::to_string(ctx.modelNumber + 1)
                                     : entry.name;
        ImpGetLayer(&res, name.c_str(), ctx.modelLayerShown, 0, 255);
        int16_t number = -1;
        // The layer is asked for by name first, which creates it if needed, and its number is then
        // looked up. Without a positive number no layer is forced.
        ImpLookupLayer(&res, name.c_str(), &number);
        ctx.forcedLayer = number > 0 ? number : -1;
    }
    const int32_t count = entry.recordCount;
    // The records file what they make through the context; only the status comes back here.
    for (int32_t i = 0; i < count; ++i) {
        int16_t status = 0;
        DrmReadRecord(f, &status);
        if (status < 0) {
            if (error)
                *error = 1;
            return 0;
        }
    }
    // A model without records does not use up the one shown layer: if model 1 is empty, the layer
    // of model 2 is still shown.
    if (several && count > 0)
        ctx.modelLayerShown = 0;
    return 1;
}

void DrmLayers_Snapshot(int16_t before, std::vector<uint16_t>* list) {
    LayerClass* layers = DocLayers();
    if (!layers || !list)
        return;
    // Called twice with the same list: first with before set, to note the layers that are already
    // empty, then with 0 after the import, to remove empty layers not in that list. The user's own
    // empty layers survive this way.
    if (before) {
        list->clear();
        for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
             n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1))
            if (layers->CountEntities(n, nullptr) == 0)
                list->push_back(n);
        return;
    }
    // Removal waits until the walk is over, because taking layers out during it would disturb
    // GetNextLayer.
    std::vector<uint16_t> remove;
    for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
         n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1)) {
        bool kept = false;
        for (uint16_t k : *list)
            kept = kept || k == n;
        // The current layer is kept even when it is empty.
        if (!kept && n != layers->GetCurrentLayer() && layers->CountEntities(n, nullptr) == 0)
            remove.push_back(n);
    }
    // Deepest first, so that a parent is never removed before its children were looked at.
    for (auto it = remove.rbegin(); it != remove.rend(); ++it)
        if (layers->CountEntities(*it, nullptr) == 0)
            layers->RemoveLayer(*it, 0, 0);
}

// ---- dimensions ----

void DrmLinearDimen_Process(DrmImportContext& ctx, DrmLinearDimenRecord& r) {
    // Stays 0 for a kind or orientation that has no counterpart.
    uint8_t subtype = 0;
    bool ordinate = false;
    switch (r.kind) {
    case 0: subtype = kDimVertical; break;
    case 1: subtype = kDimHorizontal; break;
    case 2: subtype = kDimOblique; break;
    // Kinds 4 and 5 take their direction from the orientation vector, and x is tested first: (1,
    // 1) gives a horizontal dimension, (0, 1) a vertical one and (0, 0) none.
    case 4:
        subtype = r.orientation.x != 0.0 ? kDimHorizontal : r.orientation.y != 0.0 ? kDimVertical : 0;
        break;
    case 5:
        subtype = r.orientation.x != 0.0 ? kDimOrdinateX : r.orientation.y != 0.0 ? kDimOrdinateY : 0;
        ordinate = true;
        break;
    default: break;
    }
    if (subtype == 0)
        return;   // nothing is made of it
    std::unique_ptr<DimenClass> dim;
    if (ordinate)
        dim = NewDimension<OrdinateDim>();
    else
        dim = NewDimension<HVPDim>();
    if (!dim)
        return;
    const Pt3D p[3] = {r.p1, r.p2, r.p3};
    dim->AssignPts(p, 3);
    dim->SetPlane(r.xAxis, r.yAxis);
    CommonDimenSettings(dim.get(), r.d);
    // Only kind 4 carries settings for witness lines and extensions; other kinds keep the
    // defaults. A witness value of 3 turns on both ends.
    if (r.kind == 4) {
        dim->SetWitnessStart(r.witness & 1 ? 1 : 0);
        dim->SetWitnessEnd(r.witness & 2 ? 1 : 0);
        dim->SetExtensionGap(r.extensionGap, true);
        dim->SetExtensionOver(r.extensionOvershoot, true);
        dim->SetDimLineInside(r.lineInside);
    }
    dim->SetSubType(subtype);
    // Applies to horizontal, vertical and oblique dimensions only, and comes after the points,
    // settings and subtype are in place.
    if (!ordinate)
        HVPDim::UpdateExtensions(*dim);
    dim->Changed();
    // The release gives up ownership, so dim must not be used after this call.
    DrmApplyAttributes(ctx, dim.release(), r.d.g);
}

void DrmRadialDimen_Process(DrmImportContext& ctx, DrmRadialDimenRecord& r) {
    auto dim = NewDimension<RadialDimen>();
    if (!dim)
        return;
    // Bit 2 chooses diameter over radius and bit 1 the subtype one above it: 0 gives kDimRadius
    // and 3 gives kDimDiameter + 1.
    uint8_t subtype = 0;
    if (r.kind & 1)
        subtype = (r.kind & 2) ? kDimDiameter + 1 : kDimRadius + 1;
    else
        subtype = (r.kind & 2) ? kDimDiameter : kDimRadius;
    dim->SetSubType(subtype);
    const Pt3D p[3] = {r.p1, r.p2, r.p3};
    dim->AssignPts(p, 3);
    // Normal times x axis gives the y axis of a right-handed plane: (0,0,1) and (1,0,0) give
    // (0,1,0). The other order would mirror the dimension.
    dim->SetPlane(r.xAxis, Cross(r.normal, r.xAxis));
    CommonDimenSettings(dim.get(), r.d);
    dim->Changed();
    DrmApplyAttributes(ctx, dim.release(), r.d.g);
}

void DrmAngularDimen_Process(DrmImportContext& ctx, DrmAngularDimenRecord& r) {
    // Places in the point array: 0 is passed on as the last two dimension points, 1 and 2 are the
    // first choice of line ends, 3 and 4 the second, 5 the vertex, 6 the normal and 7 the x axis.
    const Pt3D& vertex = r.points[5];
    const Pt3D& normal = r.points[6];
    const Pt3D& xAxis = r.points[7];
    Pt3D line1 = r.points[1], line2 = r.points[2];
    Pt3D k;
    const Pt3D first[4] = {vertex, line1, vertex, line2};
    // The lines run from the vertex to each end point. When the first pair gives no meeting point
    // the second is tried, and k then holds the point about which the angle is measured.
    if (!Seg3DIntersect(first, &k, nullptr, 0, 1)) {
        line1 = r.points[3];
        line2 = r.points[4];
        const Pt3D second[4] = {vertex, line1, vertex, line2};
        if (!Seg3DIntersect(second, &k, nullptr, 0, 1))
            return;   // lines that do not meet measure no angle
    }
    // Keeps the angle at 180 degrees or less: if line2 lies 270 degrees round from line1, the swap
    // makes it 90.
    if (AngleAroundAxis(&line1, &k, &line2, &normal) > 180.0)
        std::swap(line1, line2);
    auto dim = NewDimension<AngularDimen>();
    if (!dim)
        return;
    const Pt3D p[6] = {vertex, line1, vertex, line2, r.points[0], r.points[0]};
    dim->AssignPts(p, 6);
    dim->SetPlane(xAxis, Cross(normal, xAxis));
    CommonDimenSettings(dim.get(), r.d);
    dim->Changed();
    DrmApplyAttributes(ctx, dim.release(), r.d.g);
}

// ---- lights and symbol instances ----

void DrmLight_Process(DrmImportContext& ctx, const DrmLightRecord& r) {
    // The record numbers its kinds of light differently: 0, 1, 2 and 3 become 4, 1, 0 and 2. An
    // unknown kind becomes 0.
    uint8_t kind = 0;
    switch (r.kind) {
    case 0: kind = 4; break;
    case 1: kind = 1; break;
    case 2: kind = 0; break;
    case 3: kind = 2; break;
    default: kind = 0; break;
    }
    ImpResult res = 0;
    EntData* light = nullptr;
    const Pt3D position(r.position[0], r.position[1], r.position[2]);
    ImpCreateLight(&res, position, r.target, kind, r.colour[0], r.colour[1], r.colour[2],
                   r.intensity, &light);
    if (res != 0 || !light)
        return;
    // DrmApplyAttributes takes a DrmGeomRecord, so the light's common fields are carried over one
    // by one; fields not named here keep their defaults.
    DrmGeomRecord g;
    g.classIndex = r.g.classIndex;
    g.layer = r.g.layer;
    g.tagByte = r.g.tagByte;
    g.attributes = r.g.attributes;
    // The light keeps the colour it shines with; the rest of the common part applies.
    const RGB8 colour = ImpPenOfUnitColour(r.colour[0], r.colour[1], r.colour[2]);
    DrmApplyAttributes(ctx, light, g);
    // Must come after DrmApplyAttributes, so that the light's own colour has the last word.
    ImpSetPen(&res, light, colour);
}

void DrmInstance_ResetCounter() { gSymbolCounter = 1; }

void DrmInstance_Process(DrmImportContext& ctx, const DrmInstanceRecord& r) {
    std::string name = r.symbol;
    // The counter moves on only for symbols without a name, which become Symbol_1, Symbol_2 and so
    // on in the order they are read.
    if (name.empty()) {
        char text[32] = {};
        std::snprintf(text, sizeof text, "Symbol_%ld", gSymbolCounter++);
        name = text;
    }
    qenList definitions;
    for (EntData* s : ctx.symbols)
        definitions.Append(s);
    // The transform is stored in rows of four: the last entry of each row is the position and the
    // diagonal holds the scales. A first row of 2 0 0 10 gives an x scale of 2 and an x position
    // of 10.
    const Pt3D position(r.transform[3], r.transform[7], r.transform[11]);
    const double scales[3] = {r.transform[0], r.transform[5], r.transform[10]};
    ImpResult res = 0;
    EntData* instance = nullptr;
    ImpCreateSymbolInstance(&res, name.c_str(), position, scales, 0.0, &instance, &definitions);
    if (res != 0 || !instance)
        return;
    DrmApplyAttributes(ctx, instance, r.g);
}

// ---- groups ----

int32_t DrmClump_Read(DrmImportContext& ctx, DrmFile* f) {
    EntData* group = nullptr;
    ImpResult res = 0;
    ImpCreateGroup(&res, "Dorrin Group", &group);
    if (res != 0 || !group)
        return -1;
    // Clumps nest, so the outer group is kept here and put back once the members are read, whether
    // the read worked or not.
    EntData* outer = ctx.currentGroup;
    ctx.currentGroup = group;
    ++ctx.groupDepth;
    DrmClumpRecord r;
    DrmClumpInit(&r);
    r.members = [](DrmFile* file, int32_t) { return ReadNested(file); };
    // The depth limit stops a damaged or very deep file from exhausting the stack: past it nothing
    // is read and -1 goes back to the caller.
    const int32_t read = ctx.groupDepth <= kDrmMaxGroupDepth ? DrmClumpTransfer(&r, f) : -1;
    --ctx.groupDepth;
    ctx.currentGroup = outer;
    std::vector<EntData*> members;
    // Goes down into nested groups as well, so the matrix below reaches their members too. An
    // inner clump has applied its own matrix by then, so inner matrices act before outer ones.
    GroupClass::CollectMembersDeep(group, &members);
    if (r.hasMatrix) {
        // Rows of a point times the matrix, the translation in the last row.
        Matrix3D m;
        bool identity = true;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                m.m[i][j] = r.matrix[i][j];
                identity = identity && r.matrix[i][j] == (i == j ? 1.0 : 0.0);
            }
        // Groups are skipped because their members are already in the list; transforming a group
        // as well could move them twice.
        if (!identity)
            for (EntData* e : members)
                if (!e->IsType(QEN_GROUP))
                    e->Transform(XFORM_ALL_POINTS, &m);
    }
    group->Changed();
    if (members.empty()) {
        // A clump without members leaves no empty group behind.
        DeleteEntity(group);
        return read;
    }
    // Also reached when the read failed part way: members already read are kept in their group,
    // and the failure goes back through read.
    FinishGroup(ctx, group);
    return read;
}

// ---- surfaces ----

bool DrmSurfaceNet_Repair(std::vector<Pt3D>* points, int32_t rows, int32_t columns) {
    // A row or column of fewer than 3 points has no neighbour beyond the next to move a
    // point towards.
    if (!points || rows < 3 || columns < 3 ||
        static_cast<int64_t>(points->size()) < static_cast<int64_t>(rows) * columns)
        return false;
    // Gives a reference into the row-by-row array, so a point moved by one step is seen moved by
    // the next.
    auto at = [&](int32_t r, int32_t c) -> Pt3D& {
        return (*points)[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
    };
    bool changed = false;
    // A point that falls on its neighbour in the row before is moved a tenth of the way towards
    // the row after: 0, 0, 10 becomes 0, 1, 10. The last row stays in place, since the edge of the
    // surface must not move, but it still counts as a change.
    for (int32_t r = 0; r + 1 < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            if (Distance(at(r + 1, c), at(r, c)) < kNetTolerance) {
                changed = true;
                if (r + 1 != rows - 1)
                    at(r + 1, c) = Between(at(r, c), at(r + 2, c), 0.1);
            }
    // A row drawn together into one place, as at the tip of a cone, is set exactly to its first
    // point. The pass below then moves its points only between equal places, so the tip stays a
    // tip.
    for (int32_t r = 0; r < rows; ++r) {
        bool collapsed = true;
        for (int32_t c = 0; c + 1 < columns && collapsed; ++c)
            collapsed = Distance(at(r, c), at(r, c + 1)) < kNetTolerance;
        if (collapsed)
            for (int32_t c = 1; c < columns; ++c)
                at(r, c) = at(r, 0);
    }
    // The same along each row. For the last pair it is the point before the end that moves back,
    // so the end stays: 0, 10, 10 becomes 0, 9, 10. With at least 3 columns, c - 1 exists there.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c + 1 < columns; ++c)
            if (Distance(at(r, c), at(r, c + 1)) < kNetTolerance) {
                changed = true;
                if (c + 2 < columns)
                    at(r, c + 1) = Between(at(r, c), at(r, c + 2), 0.1);
                else
                    at(r, c) = Between(at(r, c - 1), at(r, c), 0.9);
            }
    return changed;
}

namespace {

// A boundary of the grid: a point when it has no length, else a B-spline through its points.
EntData* BoundaryCurve(const std::vector<Pt3D>& pts) {
    // Needs at least one point; the caller makes sure of two or more.
    bool collapsed = true;
    for (size_t i = 0; i + 1 < pts.size() && collapsed; ++i)
        collapsed = Distance(pts[i], pts[i + 1]) < kNetTolerance;
    ImpResult res = 0;
    EntData* made = nullptr;
    if (collapsed) {
        ImpCreatePoint(&res, pts[0], &made);
    } else if (pts.size() == 2) {
        ImpCreateLine(&res, pts[0], pts[1], &made);
    } else {
        ImpCreateBSplineFromPoints(&res, 1, pts.data(), static_cast<int32_t>(pts.size()), &made);
    }
    return res == 0 ? made : nullptr;
}

}  // namespace

// Returns 1 when the net was built. The surface belongs to the caller either way and must really
// be an ASurfClass, because it is cast without a test.
int16_t DrmSurfaceNet_FromBoundary(const std::vector<Pt3D>& points, int32_t rows, int32_t columns,
                                   EntData* surface) {
    if (!surface || rows < 2 || columns < 2 ||
        static_cast<int64_t>(points.size()) < static_cast<int64_t>(rows) * columns)
        return 0;
    auto at = [&](int32_t r, int32_t c) {
        return points[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
    };
    std::vector<Pt3D> firstRow, lastRow, firstColumn, lastColumn;
    for (int32_t c = 0; c < columns; ++c) {
        firstRow.push_back(at(0, c));
        lastRow.push_back(at(rows - 1, c));
    }
    for (int32_t r = 0; r < rows; ++r) {
        firstColumn.push_back(at(r, 0));
        lastColumn.push_back(at(r, columns - 1));
    }
    // Each corner of the grid lies on two of these curves, so neighbouring boundaries are built
    // from the same end points.
    EntData* curves[4] = {BoundaryCurve(firstRow), BoundaryCurve(lastRow),
                          BoundaryCurve(firstColumn), BoundaryCurve(lastColumn)};
    int16_t made = 0;
    if (curves[0] && curves[1] && curves[2] && curves[3]) {
        qenList first, second;
        first.Append(curves[0]);
        first.Append(curves[1]);
        second.Append(curves[2]);
        second.Append(curves[3]);
        made = GEI_NetSurfaceFromCurves(&first, &second, static_cast<ASurfClass*>(surface), 0) == 1;
    }
    // The curves are only scaffolding and are freed in both cases; if one of them could not be
    // made, the others still are.
    for (EntData* c : curves)
        DeleteEntity(c);
    return made;
}

void DrmNurbSurf_Process(DrmImportContext& ctx, DrmNurbSurfRecord& r) {
    QuietKernel quiet;
    SplineSurfData data;
    if (!SurfaceData(r, &data))
        return;
    // The direct spline is tried first; the grid, with its possible repair, is only the fallback.
    ASurfClass* surface = SplineSurface(data);
    if (!surface)
        surface = GridSurface(data);
    // Returning before the trim collection is touched keeps it in step: a surface that was not
    // made adds no list and files no entity.
    if (!surface)
        return;   // neither the spline nor its repaired net gave a surface
    SetIsolines(surface, r);
    // Both are needed: the flag that says the surface is trimmed, and at least one loop.
    const bool trimmed = (r.flags & 2) && !r.loops.empty();
    if (ctx.trimCollection) {
        // Inside a volume the volume trims its surfaces by the edges they share: list k of
        // its collection belongs to surface k.
        ctx.trimCollection->push_back(trimmed ? TrimCurves(r) : std::vector<EntData*>());
    } else if (trimmed) {
        // When the trim fails, the whole surface is kept and filed instead of nothing.
        std::vector<EntData*> trims = TrimCurves(r);
        if (EntData* t = TrimmedSurface(data, trims, surface)) {
            // The base can go only now, because the trim evaluated its model curves on it.
            DeleteEntity(surface);
            surface = static_cast<ASurfClass*>(t);
            SetIsolines(surface, r);
        }
        DeleteAll(&trims);
    }
    DrmApplyAttributes(ctx, surface, r.g);
}

// ---- volumes ----

bool DrmVolume_MatchEdge(EntData* trim, EntData* edge, EntData* surface) {
    auto* t = dynamic_cast<CurveClass*>(trim);
    auto* e = dynamic_cast<CurveClass*>(edge);
    if (!t || !e || !surface)
        return false;
    // The middle comes first, because a curve that merely shares an end with the edge usually
    // fails there at once.
    static const double kFractions[11] = {0.5, 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    for (double s : kFractions) {
        Pt3D uv;
        if (t->Evaluate(0, s, &uv, nullptr) != 1)
            return false;
        Pt3D position, normal;
        if (GEI_EvalFaceAtFraction(surface, uv.x, uv.y, &position, &normal, 1) != 1)
            return false;
        Pt3D nearest, tangent;
        double at = 0.0;
        // The nearest point on the edge is compared, not the point at the same fraction, so the
        // edge may run the other way or be longer than the trim curve.
        e->ClosestPoint(0, position, &nearest, &tangent, &at);
        if (std::fabs(nearest.x - position.x) >= kEdgeMatchTolerance ||
            std::fabs(nearest.y - position.y) >= kEdgeMatchTolerance ||
            std::fabs(nearest.z - position.z) >= kEdgeMatchTolerance)
            return false;
    }
    return true;
}

namespace {

// The surfaces of a volume with their trims, as stitched: a surface whose every trim curve runs
// along an edge of the volume is bounded by those edges; one with trims that do not match is
// trimmed by its own; an untrimmed one stays as it is. The results are in the import list.
void StitchVolume(DrmImportContext& ctx, qenList* edges, std::vector<EntData*>* surfaces,
                  std::vector<std::vector<EntData*>>* trims, std::vector<EntData*>* results) {
    ImpResult res = 0;
    for (size_t k = 0; k < surfaces->size(); ++k) {
        EntData* s = (*surfaces)[k];
        std::vector<EntData*> empty;
        // A surface with no list of its own counts as untrimmed.
        std::vector<EntData*>& list = k < trims->size() ? (*trims)[k] : empty;
        if (list.empty()) {
            // The surface itself becomes a result, and its slot is cleared so that the caller's
            // clean-up spares it. An entity of another type stays in its slot and is deleted with
            // the rest.
            if (s->IsType(QEN_ASURFACE)) {
                results->push_back(s);
                (*surfaces)[k] = nullptr;
            }
            continue;
        }
        std::vector<EntData*> matched;
        bool all = true;
        for (EntData* t : list) {
            EntData* found = nullptr;
            // The first edge that matches is taken, so the order in which edges were read decides
            // between edges that coincide.
            for (int32_t i = 0; i < edges->GetCount() && !found; ++i) {
                auto* e = static_cast<EntData*>(edges->GetItem(i));
                if (DrmVolume_MatchEdge(t, e, s))
                    found = e;
            }
            // One trim curve without an edge is enough to give up the edges for the whole surface,
            // which is then trimmed by its own curves.
            if (!found) {
                all = false;
                break;
            }
            bool seen = false;
            for (EntData* m : matched)
                seen = seen || m == found;
            // Two trim curves may run along one edge, for instance at a seam; the edge enters the
            // loop once.
            if (!seen)
                matched.push_back(found);
        }
        EntData* made = nullptr;
        if (all) {
            auto* bounded = new (std::nothrow) ASurfClass();
            if (bounded) {
                bounded->SetSubType(ASURF_KIND_PROFILE);
                RGB8 pen;
                ImpGetPenColor(&res, s, &pen);
                ImpSetPen(&res, bounded, pen);
                qenList loop;
                for (EntData* m : matched)
                    loop.Append(m);
                if (BuildSurfaceLoops(&loop, bounded, nullptr, false) == 1) {
                    for (EntData* m : matched) {
                        // Only after the surface was built are its edges marked as consumed and
                        // linked to it, so a failed build leaves them untouched.
                        m->Header.consumed = 1;
                        LinkMgr::AddLink(m, bounded, LINK_PROFILE, 0, 1);
                    }
                    made = bounded;
                } else {
                    DeleteEntity(bounded);
                }
            }
        } else if (s->IsType(QEN_ASURFACE) && static_cast<ASurfClass*>(s)->IsSubType(255) ==
                                                   ASURF_KIND_SPLINE_DATA) {
            // The new surface is built from the old one's spline data and evaluated on it, so s
            // must live until this returns; the caller deletes it later.
            made = TrimmedSurface(static_cast<ASurfClass*>(s)->SplineData, list, s);
            if (made) {
                RGB8 pen;
                ImpGetPenColor(&res, s, &pen);
                ImpSetPen(&res, made, pen);
            }
        }
        if (made)
            results->push_back(made);
    }
}

// The results stitched into a solid of kind 223 holding them; null when the stitch fails.
EntData* HealVolume(const std::vector<EntData*>& results) {
    if (results.empty())
        return nullptr;
    auto* solid = new (std::nothrow) SolidClass();
    if (!solid)
        return nullptr;
    solid->SetSubType(kSolidStitched);
    solid->Dim[0] = 0.1;
    solid->Dim[1] = 1.0;
    solid->Dim[2] = 0.1;
    qenList sources;
    for (EntData* e : results)
        sources.Append(e);
    double volume = 0.0;
    // Surfaces that join but leave a gap don't count: the result must also be closed. The volume
    // is needed only for the call.
    if (GEI_SurfacesToSolid(&sources, solid, 1, 0, 1, 0, 0.1, 0.1) != 1 ||
        GEI_IsClosedEntity(solid, &volume) != 1) {
        // The results are still unmarked and unlinked here, so the caller can file them as loose
        // surfaces.
        DeleteEntity(solid);
        return nullptr;
    }
    ImpResult res = 0;
    RGB8 pen;
    ImpGetPenColor(&res, results[0], &pen);
    ImpSetPen(&res, solid, pen);
    for (EntData* e : results) {
        e->Header.consumed = 1;
        LinkMgr::AddLink(e, solid, LINK_SOLID_STITCH_SOURCE, 0, 1);
    }
    return solid;
}

}  // namespace

int32_t DrmVolume_Read(DrmImportContext& ctx, DrmFile* f) {
    QuietKernel quiet;
    qenList edges, surfaceList;
    std::vector<std::vector<EntData*>> trims;
    // A volume may be read while another's lists are set, so these are kept and put back
    // afterwards.
    qenList* savedSolid = ctx.solidList;
    qenList* savedFace = ctx.faceList;
    auto* savedTrims = ctx.trimCollection;
    ctx.trimCollection = &trims;
    DrmVolumeRecord r;
    DrmVolumeInit(&r);
    r.parts = [&](DrmFile* file, int32_t i) {
        const bool edge = r.partIsEdge[static_cast<size_t>(i)] != 0;
        // Exactly one of the two lists is set for each part, which is how DrmFileEntity sorts
        // edges from surfaces. Both are cleared again after the part.
        ctx.solidList = edge ? &edges : nullptr;
        ctx.faceList = edge ? nullptr : &surfaceList;
        const bool ok = ReadNested(file);
        ctx.solidList = nullptr;
        ctx.faceList = nullptr;
        return ok;
    };
    const int32_t read = DrmVolumeTransfer(&r, f);
    // Must happen before anything is filed below, or the edges and results would go into this
    // function's own lists.
    ctx.solidList = savedSolid;
    ctx.faceList = savedFace;
    ctx.trimCollection = savedTrims;

    std::vector<EntData*> surfaces;
    for (int32_t i = 0; i < surfaceList.GetCount(); ++i)
        surfaces.push_back(static_cast<EntData*>(surfaceList.GetItem(i)));
    std::vector<EntData*> results;
    // Runs even when the transfer failed, so the parts read up to then are still used. It needs
    // the trims and surfaces, which are freed only after it.
    StitchVolume(ctx, &edges, &surfaces, &trims, &results);
    // What was read gives way to the stitched results.
    for (auto& list : trims)
        DeleteAll(&list);
    DeleteAll(&surfaces);
    // Edges are filed whether or not a surface used them, since the links made above point to
    // them.
    for (int32_t i = 0; i < edges.GetCount(); ++i)
        DrmFileEntity(ctx, static_cast<EntData*>(edges.GetItem(i)), 0);

    EntData* solid = ctx.autoHeal ? HealVolume(results) : nullptr;
    if (ctx.autoHeal) {
        // The surfaces are filed whether or not the solid was made: as its sources if it was, as
        // loose surfaces if not.
        for (EntData* e : results)
            DrmFileEntity(ctx, e, 0);
        if (solid)
            FinishGroup(ctx, solid);
        return read;
    }
    // Without healing, the surfaces are gathered in a group. If the group cannot be made they are
    // still filed one by one.
    EntData* group = nullptr;
    ImpResult res = 0;
    ImpCreateGroup(&res, "Volume", &group);
    for (EntData* e : results) {
        if (group)
            ImpAddToGroup(&res, e, group);
        DrmFileEntity(ctx, e, 0);
    }
    if (group) {
        if (results.empty()) {
            DeleteEntity(group);
        } else {
            group->Changed();
            FinishGroup(ctx, group);
        }
    }
    return read;
}
