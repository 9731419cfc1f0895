// The 3DM import: reading, the dump with the layers made on the way, the conversion of each
// object by its class and the summary of what was not converted.
#include "files/rhino3dm/rhino_import.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/curve_rebuild.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "files/file_progress.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "files/rhino3dm/rhino_nurbs_forms.h"
#include "kernel/kernel_body.h"
#include "kernel/spline_surfaces.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "model/mesh_class.h"
#include "solids/solid_class.h"
#include "solids/features/solid_stitch_loft.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/trim_iges.h"
#include "surfaces/asurf_class.h"

using namespace rhino3dm;

namespace {

constexpr uint32_t kTextTitle = 746;
constexpr uint32_t kTextOther = 745;
constexpr uint32_t kTextFirstLabel = 4538;   // curves .. meshes: 4538 .. 4543
constexpr int32_t kMaxCurvePoints = 10000;
constexpr double kCurveMinWeight = 0.0001;
constexpr double kSurfaceMinWeight = 0.00001;
constexpr size_t kLayerNameBytes = 255;
constexpr double kMinRebuildLength = 0.00001;
constexpr int16_t kEdgeCheckRebuild = 6;     // check results above it ask for a rebuild
constexpr double kRebuildTolerance = 0.005;
constexpr int32_t kMaxOrder = 26;            // the kernel's highest degree is 25
constexpr size_t kMaxTextBytes = 511;        // of a text's string and face name

Rhino3dmImportState gState;

void Trace(const std::string& text) { LOGGER_TraceIn("3DM", text.c_str(), __FILE__, __LINE__); }

void Progress(uint32_t id) { Alerts().ShowMessage(kMessageProgress, FILE_MessageText(id).c_str()); }

// The narrowed layer name: at most 255 bytes, cut at a character boundary.
std::string LayerName(const std::string& name) {
    if (name.size() <= kLayerNameBytes)
        return name;
    size_t n = kLayerNameBytes;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    return name.substr(0, n);
}

void Destroy(EntData* entity) {
    if (!entity)
        return;
    LinkMgr::UnlinkEntity(entity, 0, 0);
    delete entity;
}

RGB8 Rgb(uint32_t colour) {
    return RGB8(static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
                static_cast<uint8_t>((colour >> 16) & 0xFF));
}

// The text dump with its indent.
class Dump {
public:
    explicit Dump(std::ostream* out) : out_(out) {}
    void Line(const std::string& text) {
        if (out_)
            *out_ << std::string(static_cast<size_t>(indent_) * 2, ' ') << text << "\n";
    }
    void Blank() {
        if (out_)
            *out_ << "\n";
    }
    void Push() { ++indent_; }
    void Pop() { indent_ = indent_ > 0 ? indent_ - 1 : 0; }

private:
    std::ostream* out_;
    int indent_ = 0;
};

// A number of the dump in its shortest exact form, whatever the process locale.
std::string Num(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Xyz(double x, double y, double z) { return Num(x) + ", " + Num(y) + ", " + Num(z); }

class Converter {
public:
    Converter(const Model& model, Dump& dump) : model_(model), dump_(dump) {
        scale_ = UnitScaleToInches(model.settings);
    }

    void Object(const ModelObject& object);
    void DumpGeometry(const Geometry& g);

private:
    // The pieces of the curve that could not be converted (0 when all of it was).
    int32_t Curve(const ModelObject& object, const Geometry& g);
    EntData* NurbsCurve(const NurbsCurveData& c, bool parameterSpace = false);
    bool Surface(const ModelObject& object, const Geometry& g);
    // The surface entity of a NURBS surface (not in the document): untrimmed without trim
    // lists, else trimmed by the curves of the lists.
    EntData* NurbsSurface(const NurbsSurfaceData& s, qenList* paramCurves, qenList* modelCurves);
    // A curve of a trim as a new entity, not in the document and not scaled.
    EntData* TrimCurve(const Geometry& g, bool parameterSpace);
    // The trim curves of the face's loops, in trim order: 0 when a curve is missing.
    int16_t CollectFaceTrims(const BrepData& b, const BrepFace& face, qenList* paramCurves,
                             qenList* modelCurves);
    void StitchSolid(const ModelObject& object, qenList* faces);
    // Whether the brep counts as converted.
    bool Brep(const ModelObject& object, const Geometry& g);
    bool Mesh(const ModelObject& object, const Geometry& g);
    // Whether the annotation was converted: texts are, dimensions and leaders only recognised.
    bool Annotation(const ModelObject& object, const Geometry& g);
    bool Text(const ModelObject& object, const Geometry& g);
    bool Point(const ModelObject& object, const Geometry& g);
    void ApplyAttributes(EntData* entity, const ObjectAttributes& attr, bool scale);
    bool Add(EntData* entity, const ObjectAttributes& attr);

    const Model& model_;
    Dump& dump_;
    double scale_ = 1.0;
};

void Converter::DumpGeometry(const Geometry& g) {
    dump_.Line(std::string(ClassName(g.kind)) + (g.kind == ClassKind::Unknown
                                                     ? " " + g.classId.Text()
                                                     : std::string()));
    dump_.Push();
    switch (g.kind) {
    case ClassKind::NurbsCurve: {
        const NurbsCurveData& c = g.nurbsCurve;
        dump_.Line("dimension = " + std::to_string(c.dim) + " rational = " +
                   std::to_string(c.isRational) + " order = " + std::to_string(c.order) +
                   " cv_count = " + std::to_string(c.cvCount));
        std::string knots = "knots:";
        for (double k : c.knots)
            knots += " " + Num(k);
        dump_.Line(knots);
        for (int32_t i = 0; i < c.cvCount; ++i) {
            double x, y, z, w;
            c.Cv(i, &x, &y, &z, &w);
            dump_.Line("CV[" + std::to_string(i) + "] " + Xyz(x, y, z) +
                       (c.isRational ? " w " + Num(w) : std::string()));
        }
        break;
    }
    case ClassKind::LineCurve:
        dump_.Line("from " + Xyz(g.line.from.x, g.line.from.y, g.line.from.z) +
                   " to " + Xyz(g.line.to.x, g.line.to.y, g.line.to.z));
        break;
    case ClassKind::Point:
        dump_.Line("point = " + Xyz(g.point.x, g.point.y, g.point.z));
        break;
    case ClassKind::PointCloud:
        dump_.Line("point count = " + std::to_string(g.pointCount));
        break;
    case ClassKind::NurbsSurface: {
        const NurbsSurfaceData& s = g.nurbsSurface;
        dump_.Line("dimension = " + std::to_string(s.dim) + " rational = " +
                   std::to_string(s.isRational) + " order = " + std::to_string(s.order[0]) +
                   " X " + std::to_string(s.order[1]) + " cv_count = " +
                   std::to_string(s.cvCount[0]) + " X " + std::to_string(s.cvCount[1]));
        break;
    }
    case ClassKind::Mesh:
        dump_.Line("vertex count = " + std::to_string(g.mesh.vertexCount) + " face count = " +
                   std::to_string(g.mesh.faceCount) +
                   (g.mesh.normals.empty() ? "" : " with vertex normals"));
        break;
    case ClassKind::Brep:
        dump_.Line("surfaces = " + std::to_string(g.brep.surfaces.size()) + " edges = " +
                   std::to_string(g.brep.edges.size()) + " trims = " +
                   std::to_string(g.brep.trims.size()) + " loops = " +
                   std::to_string(g.brep.loops.size()) + " faces = " +
                   std::to_string(g.brep.faces.size()));
        break;
    case ClassKind::TextV2:
    case ClassKind::Text5:
    case ClassKind::Text:
        dump_.Line("text = \"" + g.text.text + "\" font = \"" + g.text.faceName +
                   "\" height = " + Num(g.text.height));
        break;
    case ClassKind::PolyCurve:
        dump_.Line("segment count = " + std::to_string(g.segments.size()));
        for (const auto& segment : g.segments)
            DumpGeometry(*segment);
        break;
    default:
        break;
    }
    if (!g.read && g.kind != ClassKind::Unknown)
        dump_.Line("(data not read)");
    dump_.Pop();
}

void Converter::ApplyAttributes(EntData* entity, const ObjectAttributes& attr, bool scale) {
    if (scale)
        Rhino3dm_ScaleEntity(entity, scale_);
    ImpResult res = 0;
    const bool layerFound =
        attr.layerIndex >= 0 && attr.layerIndex < static_cast<int32_t>(model_.layers.size());
    if (layerFound) {
        const std::string name = LayerName(model_.layers[static_cast<size_t>(attr.layerIndex)].name);
        if (!name.empty())
            ImpSetLayer(&res, entity, name.c_str());
    }
    uint32_t colour = 0;   // the default colour: black
    if (attr.colourSource == 0 && layerFound)
        colour = model_.layers[static_cast<size_t>(attr.layerIndex)].colour;
    else if (attr.colourSource == 1)
        colour = attr.colour;
    ImpSetPen(&res, entity, Rgb(colour));
    // The object's name in the file is the entity's name.
    if (!attr.name.empty())
        ImpSetName(&res, entity, attr.name.c_str());
    if (attr.mode == 1)
        entity->Header.shown = 0;
    else if (attr.mode == 2)
        entity->Header.locked = 1;
}

bool Converter::Add(EntData* entity, const ObjectAttributes& attr) {
    EntListClass* list = DocEntities();
    if (!list) {
        Destroy(entity);
        return false;
    }
    ApplyAttributes(entity, attr, true);
    list->Add(entity);
    return true;
}

EntData* Converter::NurbsCurve(const NurbsCurveData& c, bool parameterSpace) {
    Progress(4520);
    if (!(c.cvCount > 0 && c.cvCount < kMaxCurvePoints) || c.order < 2 || c.order > kMaxOrder ||
        c.cvCount < c.order ||
        static_cast<int32_t>(c.knots.size()) != c.order + c.cvCount - 2 ||
        c.cvs.size() < static_cast<size_t>(c.cvCount) * (c.dim + (c.isRational ? 1 : 0)))
        return nullptr;
    std::vector<Pt3D> points(static_cast<size_t>(c.cvCount));
    std::vector<double> weights(static_cast<size_t>(c.cvCount));
    for (int32_t i = 0; i < c.cvCount; ++i) {
        double x, y, z, w;
        c.Cv(i, &x, &y, &z, &w);
        if (!(w >= kCurveMinWeight))
            w = 1.0;
        points[static_cast<size_t>(i)] = Pt3D(x / w, y / w, z / w);
        weights[static_cast<size_t>(i)] = w;
        if (!std::isfinite(x / w) || !std::isfinite(y / w) || !std::isfinite(z / w))
            return nullptr;
    }
    for (double k : c.knots)
        if (!std::isfinite(k))
            return nullptr;
    auto* curve = new (std::nothrow) ACurveClass();
    if (!curve)
        return nullptr;
    if (!GEI_MakeNurbsWire(static_cast<int16_t>(c.order - 1), c.isRational ? 1 : 0, c.cvCount,
                           static_cast<int32_t>(c.knots.size()), c.knots.data(), points.data(),
                           weights.data(), curve)) {
        Destroy(curve);
        return nullptr;
    }
    if (curve->Changed() != 1) {
        Destroy(curve);
        return nullptr;
    }
    if (parameterSpace)
        return curve;
    ACurveClass::ConvertToSubtype20(curve);
    // An edge the kernel's check finds unsmooth in its parameter is rebuilt by arc length.
    double length = 0.0;
    char text[256] = {};
    if (GEI_CurveArcLength(curve, 1e-9, 0.0, 1.0, &length) == 1 && length > kMinRebuildLength &&
        GEI_CheckEdgeText(curve, text, sizeof text) > kEdgeCheckRebuild) {
        if (EntData* rebuilt = GEI_RebuildCurveFromEdge(curve, kRebuildTolerance)) {
            Destroy(curve);
            return rebuilt;
        }
    }
    return curve;
}

int32_t Converter::Curve(const ModelObject& object, const Geometry& g) {
    Progress(4522);
    EntData* made = nullptr;
    switch (g.kind) {
    case ClassKind::NurbsCurve:
        if (g.read)
            made = NurbsCurve(g.nurbsCurve);
        break;
    case ClassKind::ArcCurve:
        Trace("WARNING: ARC not proccessed.");
        break;
    case ClassKind::CurveOnSurface:
        Trace("WARNING: CURVE ON SURFACE not proccessed.");
        break;
    case ClassKind::LineCurve:
        if (g.read) {
            Progress(4521);
            ImpResult res = 0;
            ImpCreateLine(&res, Pt3D(g.line.from.x, g.line.from.y, g.line.from.z),
                          Pt3D(g.line.to.x, g.line.to.y, g.line.to.z), &made);
            if (res != 0)
                made = nullptr;
        }
        break;
    case ClassKind::PolyCurve: {
        int32_t failed = 0;
        for (const auto& segment : g.segments)
            failed += Curve(object, *segment);
        return failed;
    }
    default:
        break;   // polylines, proxies and the other curves are not converted
    }
    if (!made)
        return 1;
    return Add(made, object.attributes) ? 0 : 1;
}

bool SurfaceRecord(const NurbsSurfaceData& s, SplineSurfData* out) {
    SplineSurfData& record = *out;
    record = SplineSurfData();
    record.rationalU = record.rationalV = s.isRational ? 1 : 0;
    record.dimension = s.isRational ? 4 : 3;
    record.nu = s.cvCount[0];
    record.nv = s.cvCount[1];
    record.degreeU = static_cast<int16_t>(s.order[0] - 1);
    record.degreeV = static_cast<int16_t>(s.order[1] - 1);
    record.knotsU = s.knots[0];
    record.knotsV = s.knots[1];
    if (s.order[0] > kMaxOrder || s.order[1] > kMaxOrder ||
        !Rhino3dm_FitKnots(s.order[0], s.cvCount[0], &record.knotsU) ||
        !Rhino3dm_FitKnots(s.order[1], s.cvCount[1], &record.knotsV))
        return false;
    record.knotCountU = static_cast<int32_t>(record.knotsU.size());
    record.knotCountV = static_cast<int32_t>(record.knotsV.size());
    const size_t n = static_cast<size_t>(s.cvCount[0]) * static_cast<size_t>(s.cvCount[1]);
    record.points.resize(n);
    record.weights.resize(n);
    for (int32_t i = 0; i < s.cvCount[0]; ++i)
        for (int32_t j = 0; j < s.cvCount[1]; ++j) {
            double x, y, z, w;
            s.Cv(i, j, &x, &y, &z, &w);
            if (!(w >= kSurfaceMinWeight))
                w = 1.0;
            const size_t at = static_cast<size_t>(i) * static_cast<size_t>(s.cvCount[1]) + j;
            record.points[at] = Pt3D(x / w, y / w, z / w);
            record.weights[at] = w;
        }
    return true;
}

EntData* Converter::NurbsSurface(const NurbsSurfaceData& s, qenList* paramCurves,
                                 qenList* modelCurves) {
    SplineSurfData record;
    if (!SurfaceRecord(s, &record))
        return nullptr;
    if (paramCurves || modelCurves) {
        EntData* trimmed = nullptr;
        if (!TrimData_WriteIgesLog(&record, paramCurves, modelCurves, &trimmed,
                                   gState.preferParameterTrims) ||
            !trimmed) {
            Trace("WARNING: A trimmed face was not made.");
            return nullptr;
        }
        return trimmed;
    }
    std::string refusal;
    ASurfClass* surface = ASurf_NewSplineSurface(std::move(record), &refusal);
    if (!surface && !refusal.empty())
        Trace("WARNING: NURBS surface not made: " + refusal);
    return surface;
}

bool Converter::Surface(const ModelObject& object, const Geometry& g) {
    if (g.kind != ClassKind::NurbsSurface || !g.read)
        return false;
    EntData* surface = NurbsSurface(g.nurbsSurface, nullptr, nullptr);
    return surface && Add(surface, object.attributes);
}

EntData* Converter::TrimCurve(const Geometry& g, bool parameterSpace) {
    if (!g.read)
        return nullptr;
    // Arcs come in their NURBS form.
    if (g.kind == ClassKind::NurbsCurve || g.kind == ClassKind::ArcCurve)
        return NurbsCurve(g.nurbsCurve, parameterSpace);
    if (g.kind == ClassKind::LineCurve) {
        Progress(4521);
        ImpResult res = 0;
        EntData* made = nullptr;
        const double z0 = parameterSpace ? 0.0 : g.line.from.z;
        const double z1 = parameterSpace ? 0.0 : g.line.to.z;
        ImpCreateLine(&res, Pt3D(g.line.from.x, g.line.from.y, z0),
                      Pt3D(g.line.to.x, g.line.to.y, z1), &made);
        return res == 0 ? made : nullptr;
    }
    return nullptr;   // the other curves are missing from their list
}

int16_t Converter::CollectFaceTrims(const BrepData& b, const BrepFace& face, qenList* paramCurves,
                                    qenList* modelCurves) {
    // The curves in a surface's parameters are taken only where its NURBS form keeps them; the
    // trimmed face of a revolution is then found from its model-space curves alone.
    const Geometry* surface = face.surface >= 0 && static_cast<size_t>(face.surface) < b.surfaces.size()
                                  ? b.surfaces[static_cast<size_t>(face.surface)].get()
                                  : nullptr;
    const bool parameterCurves = !surface || surface->exactParameters;
    for (int32_t li : face.loops) {
        for (int32_t ti : b.loops[static_cast<size_t>(li)].trims) {
            const BrepTrim& trim = b.trims[static_cast<size_t>(ti)];
            if (trim.curve2d < 0 || static_cast<size_t>(trim.curve2d) >= b.curves2d.size() ||
                !b.curves2d[static_cast<size_t>(trim.curve2d)])
                return 0;
            EntData* c = parameterCurves
                             ? TrimCurve(*b.curves2d[static_cast<size_t>(trim.curve2d)], true)
                             : nullptr;
            if (c)
                paramCurves->Append(c);
            if (trim.edge == -1)
                continue;
            const BrepEdge& edge = b.edges[static_cast<size_t>(trim.edge)];
            if (edge.curve3d < 0 || static_cast<size_t>(edge.curve3d) >= b.curves3d.size() ||
                !b.curves3d[static_cast<size_t>(edge.curve3d)])
                return 0;
            if (EntData* m = TrimCurve(*b.curves3d[static_cast<size_t>(edge.curve3d)], false))
                modelCurves->Append(m);
        }
    }
    return 1;
}

void Converter::StitchSolid(const ModelObject& object, qenList* faces) {
    Progress(4523);
    // Kernel messages stay quiet while the faces are stitched, and come back on every path.
    struct QuietKernel {
        int16_t before = GEI_GetErrorReporting();
        QuietKernel() { GEI_SetErrorReporting(0); }
        ~QuietKernel() { GEI_SetErrorReporting(before); }
    } quiet;
    // A closed brep's faces meet within the file's absolute tolerance (openNURBS' default of
    // 0.001 units when the file names none): stitched at ten times that (in inches, as the
    // faces are), the brep becomes the solid it is. With healing on, wider gaps are closed too
    // (0.1 inch), as the healing of other imports does.
    const double fileTolerance = model_.settings.absoluteTolerance > 0.0 ? model_.settings.absoluteTolerance : 0.001;
    std::vector<double> tolerances{10.0 * fileTolerance * scale_};
    if (gState.autoHeal && tolerances.front() < 0.1)
        tolerances.push_back(0.1);
    for (const double tolerance : tolerances) {
        auto* solid = new (std::nothrow) SolidClass();
        if (!solid)
            return;
        solid->SetSubType(16);
        double volume = 0.0;
        if (GEI_SurfacesToSolid(faces, solid, 1, 0, 0, 0, tolerance, tolerance) != 1 ||
            GEI_IsClosedEntity(solid, &volume) != 1) {
            Destroy(solid);
            continue;
        }
        EntListClass* list = DocEntities();
        if (!list) {
            Destroy(solid);
            return;
        }
        ApplyAttributes(solid, object.attributes, false);
        list->Add(solid);
        for (int32_t i = 0; i < faces->GetCount(); ++i)
            static_cast<EntData*>(faces->GetItem(i))->SetDeleted(1);
        return;
    }
    Trace("WARNING: The faces of a closed brep were not stitched into a solid.");
}

// Whether the face's one loop runs along the sides of its surface's parameter rectangle only
// (every trim an iso-curve of a side: openNURBS' W, S, E and N isos, 3 to 6), so that the face
// is the whole surface.
bool WholeSurface(const BrepData& b, const BrepFace& face) {
    if (face.loops.size() != 1 || face.loops[0] < 0 || static_cast<size_t>(face.loops[0]) >= b.loops.size())
        return false;
    const BrepLoop& loop = b.loops[static_cast<size_t>(face.loops[0])];
    if (loop.trims.empty())
        return false;
    for (int32_t ti : loop.trims) {
        if (ti < 0 || static_cast<size_t>(ti) >= b.trims.size())
            return false;
        const int32_t iso = b.trims[static_cast<size_t>(ti)].iso;
        if (iso < 3 || iso > 6)
            return false;
    }
    return true;
}

bool Converter::Brep(const ModelObject& object, const Geometry& g) {
    if (g.kind != ClassKind::Brep || !g.read)
        return false;
    const BrepData& b = g.brep;
    const int32_t n = static_cast<int32_t>(b.faces.size());
    if (b.IsSurface()) {
        qenList made;
        for (int32_t i = 0; i < n; ++i) {
            Progress(4524);
            if (b.surfaces.empty() || !b.surfaces[0] || !HasNurbsSurface(*b.surfaces[0]))
                continue;
            if (EntData* surface = NurbsSurface(b.surfaces[0]->nurbsSurface, nullptr, nullptr))
                if (Add(surface, object.attributes))
                    made.Append(surface);
        }
        // A surface that closes on itself (a sphere brep's one face) is a solid.
        if (b.IsSolid() && made.GetCount() > 0)
            StitchSolid(object, &made);
        return made.GetCount() > 0;
    }
    if (!b.IsManifold()) {
        Trace("WARNING: A non-manifold brep was not converted.");
        return false;
    }
    qenList faces;
    for (int32_t j = 0; j < n; ++j) {
        const BrepFace& face = b.faces[static_cast<size_t>(j)];
        if (face.surface < 0 || static_cast<size_t>(face.surface) >= b.surfaces.size())
            continue;
        const Geometry* s = b.surfaces[static_cast<size_t>(face.surface)].get();
        if (!s || !HasNurbsSurface(*s))
            continue;
        qenList paramCurves, modelCurves;
        if (WholeSurface(b, face)) {
            // The face is its whole surface: made untrimmed, a closed surface gets its seam and
            // its poles as the kernel builds them (a sphere brep's one face then closes).
            Progress(4525);
            if (EntData* made = NurbsSurface(s->nurbsSurface, nullptr, nullptr)) {
                if (Add(made, object.attributes))
                    faces.Append(made);
            }
        } else if (CollectFaceTrims(b, face, &paramCurves, &modelCurves) == 1) {
            Progress(4525);
            if (EntData* made = NurbsSurface(s->nurbsSurface, &paramCurves, &modelCurves)) {
                if (Add(made, object.attributes))
                    faces.Append(made);
            }
        } else {
            Trace("WARNING: A face of a brep whose trims are missing was skipped.");
        }
        for (qenList* list : {&paramCurves, &modelCurves})
            for (int32_t i = 0; i < list->GetCount(); ++i)
                Destroy(static_cast<EntData*>(list->GetItem(i)));
    }
    // A closed brep is a solid in the file: it becomes one whether healing is on or not.
    if (b.IsSolid() && faces.GetCount() > 0)
        StitchSolid(object, &faces);
    return true;
}

bool IsAnnotationKind(ClassKind k) {
    return k == ClassKind::TextV2 || k == ClassKind::Text5 || k == ClassKind::Text ||
           k == ClassKind::LinearDimension ||
           k == ClassKind::AngularDimension || k == ClassKind::RadialDimension ||
           k == ClassKind::OrdinateDimension || k == ClassKind::Leader;
}

// At most limit bytes of the UTF-8 text, cut at a character boundary.
std::string Narrowed(const std::string& text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

bool Converter::Text(const ModelObject& object, const Geometry& g) {
    if (!g.read)
        return false;
    const TextData& t = g.text;
    ImpResult res = 0;
    EntData* made = nullptr;
    ImpCreateText(&res, Pt3D(t.origin.x, t.origin.y, t.origin.z), &made);
    if (res != 0 || !made)
        return false;
    const std::string text = Narrowed(t.text, kMaxTextBytes);
    const std::string face = Narrowed(t.faceName, kMaxTextBytes);
    res = 0;
    ImpSetText(&res, text.c_str(), made);
    if (res == 0)
        ImpSetTextHeightF(&res, static_cast<float>(t.height), made);
    if (res != 0) {
        Destroy(made);
        return false;
    }
    static_cast<TextClass*>(made)->SetFontId(FindFontByName(face.c_str()));
    return Add(made, object.attributes);
}

bool Converter::Annotation(const ModelObject& object, const Geometry& g) {
    if (g.kind == ClassKind::TextV2 || g.kind == ClassKind::Text5 || g.kind == ClassKind::Text)
        return Text(object, g);
    return false;   // dimensions and leaders are counted
}

bool Converter::Mesh(const ModelObject& object, const Geometry& g) {
    if (g.kind != ClassKind::Mesh || !g.read)
        return false;
    Progress(4527);
    const MeshData& m = g.mesh;
    if (m.vertexCount <= 0 || m.faceCount <= 0)
        return false;
    const size_t nv = static_cast<size_t>(m.vertexCount);
    std::vector<Pt3D> positions(nv);
    for (size_t i = 0; i < nv; ++i)
        positions[i] = Pt3D(m.vertices[i * 3], m.vertices[i * 3 + 1], m.vertices[i * 3 + 2]);
    std::vector<MeshFace> faces(static_cast<size_t>(m.faceCount));
    for (int32_t f = 0; f < m.faceCount; ++f) {
        MeshFace& rec = faces[static_cast<size_t>(f)];
        const int32_t* v = &m.faces[static_cast<size_t>(f) * 4];
        const int corners = m.IsQuad(f) ? 4 : 3;
        for (int c = 0; c < corners; ++c)
            rec.vertex[c] = rec.normal[c] = v[c];
    }
    // The file's vertex normals; without them (face normals are not taken) each vertex gets
    // the mean of the plane normals of its faces.
    std::vector<Pt3D> normals(nv, Pt3D(0, 0, 0));
    if (m.normals.size() == nv * 3) {
        for (size_t i = 0; i < nv; ++i)
            normals[i] = Pt3D(m.normals[i * 3], m.normals[i * 3 + 1], m.normals[i * 3 + 2]);
    } else {
        for (const MeshFace& rec : faces) {
            const int n = rec.CornerCount();
            const Pt3D& a = positions[static_cast<size_t>(rec.vertex[0])];
            const Pt3D& b = positions[static_cast<size_t>(rec.vertex[1])];
            const Pt3D& c = positions[static_cast<size_t>(rec.vertex[2])];
            const Pt3D& d = positions[static_cast<size_t>(rec.vertex[n - 1])];
            // The cross product of the diagonals (of the edges at corner 0 for a triangle).
            const Pt3D e1 = n == 4 ? Pt3D(c.x - a.x, c.y - a.y, c.z - a.z)
                                   : Pt3D(b.x - a.x, b.y - a.y, b.z - a.z);
            const Pt3D e2 = n == 4 ? Pt3D(d.x - b.x, d.y - b.y, d.z - b.z)
                                   : Pt3D(c.x - a.x, c.y - a.y, c.z - a.z);
            Pt3D cross(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                       e1.x * e2.y - e1.y * e2.x);
            const double len = cross.Length();
            if (!(len > 0.0))
                continue;
            for (int k = 0; k < n; ++k) {
                Pt3D& sum = normals[static_cast<size_t>(rec.vertex[k])];
                sum = Pt3D(sum.x + cross.x / len, sum.y + cross.y / len, sum.z + cross.z / len);
            }
        }
        for (Pt3D& n : normals) {
            const double len = n.Length();
            n = len > 0.0 ? Pt3D(n.x / len, n.y / len, n.z / len) : Pt3D(0, 0, 1);
        }
    }
    auto* mesh = new (std::nothrow) MeshClass();
    if (!mesh)
        return false;
    mesh->AssignPts(positions.data(), m.vertexCount);
    mesh->SetVertices(positions.data(), m.vertexCount);
    mesh->SetNormals(normals.data(), m.vertexCount);
    if (mesh->AssignFaces(faces.data(), m.faceCount) != 1 || mesh->VertexCount != m.vertexCount ||
        mesh->NormalCount != m.vertexCount) {
        Destroy(mesh);
        return false;
    }
    return Add(mesh, object.attributes);
}

bool Converter::Point(const ModelObject& object, const Geometry& g) {
    if (g.kind != ClassKind::Point || !g.read)
        return false;
    Progress(4526);
    ImpResult res = 0;
    EntData* made = nullptr;
    ImpCreatePoint(&res, Pt3D(g.point.x, g.point.y, g.point.z), &made);
    if (res != 0 || !made)
        return false;
    return Add(made, object.attributes);
}

bool IsCurveKind(ClassKind k) {
    return k == ClassKind::NurbsCurve || k == ClassKind::LineCurve || k == ClassKind::PolyCurve ||
           k == ClassKind::ArcCurve || k == ClassKind::PolylineCurve ||
           k == ClassKind::CurveOnSurface || k == ClassKind::CurveProxy;
}

bool IsSurfaceKind(ClassKind k) {
    return k == ClassKind::NurbsSurface || k == ClassKind::PlaneSurface ||
           k == ClassKind::RevSurface || k == ClassKind::SumSurface ||
           k == ClassKind::SurfaceProxy;
}

void Converter::Object(const ModelObject& object) {
    Rhino3dmSkipCounts& c = gState.skipped;
    const Geometry& g = *object.geometry;
    const uint32_t t = object.type;
    if (IsCurveKind(g.kind) || (g.kind == ClassKind::Unknown && (t & kTypeCurve))) {
        c.curves += Curve(object, g);
    } else if (IsSurfaceKind(g.kind) ||
               (g.kind == ClassKind::Unknown && (t & kTypeSurface))) {
        if (!Surface(object, g))
            ++c.surfaces;
    } else if (g.kind == ClassKind::Brep || (g.kind == ClassKind::Unknown && (t & kTypeBrep))) {
        if (!Brep(object, g))
            ++c.breps;
    } else if (g.kind == ClassKind::Mesh || (g.kind == ClassKind::Unknown && (t & kTypeMesh))) {
        if (!Mesh(object, g))
            ++c.meshes;
    } else if (IsAnnotationKind(g.kind) ||
               (g.kind == ClassKind::Unknown && (t & kTypeAnnotation))) {
        if (!Annotation(object, g))
            ++c.annotations;
    } else if (g.kind == ClassKind::Point || g.kind == ClassKind::PointCloud ||
               (g.kind == ClassKind::Unknown && (t & (kTypePoint | kTypePointSet)))) {
        if (!Point(object, g))
            ++c.points;
    } else {
        ++c.other;
    }
    if (g.kind == ClassKind::Unknown)
        Trace("WARNING: Skipping an object of the unknown class " + g.classId.Text() + ".");
}

void DumpModel(const Model& model, Dump& dump) {
    // The summary lines go to the trace only.
    Trace("File version: " + std::to_string(model.fileVersion));
    if (model.fileLength > 0)
        Trace("File length: " + std::to_string(model.fileLength) + " bytes");
    if (!model.comments.empty())
        Trace("Start section comments: " + model.comments);
    Trace("Contents: " + std::to_string(model.bitmapCount) + " embedded bitmaps, " +
          std::to_string(model.materialCount) + " render material definitions, " +
          std::to_string(model.layers.size()) + " layers, " + std::to_string(model.lightCount) +
          " render lights, " + std::to_string(model.groups.size()) + " groups, " +
          std::to_string(model.objects.size()) + " objects, " +
          std::to_string(model.userTables.size()) + " user data objects");

    Progress(4532);
    dump.Line("Model summary:");
    dump.Push();
    dump.Line("Properties: openNURBS version " + std::to_string(model.properties.openNurbsVersion));
    dump.Blank();
    const Settings& s = model.settings;
    dump.Line("Settings: unit system " + std::to_string(s.unitSystem) + ", scale to inches " +
              Num(UnitScaleToInches(s)) + ", absolute tolerance " +
              Num(s.absoluteTolerance));
    dump.Blank();
    dump.Pop();
    dump.Blank();

    Progress(4533);
    dump.Line("Material table:");
    dump.Blank();

    Progress(4534);
    dump.Line("Layer table:");
    dump.Push();
    for (size_t i = 0; i < model.layers.size(); ++i) {
        const Layer& layer = model.layers[i];
        dump.Line("Layer " + std::to_string(i) + ":");
        dump.Push();
        const RGB8 rgb = Rgb(layer.colour);
        dump.Line("name = \"" + layer.name + "\"");
        dump.Line(std::string("visible = ") + (layer.visible ? "true" : "false") +
                  ", locked = " + (layer.locked ? "true" : "false") + ", colour = " +
                  std::to_string(rgb.red) + " " + std::to_string(rgb.green) + " " +
                      std::to_string(rgb.blue));
        dump.Pop();
        const std::string name = LayerName(layer.name);
        if (!name.empty()) {
            ImpResult res = 0;
            ImpGetLayer(&res, name.c_str(), layer.visible ? 1 : 0,
                        layer.visible && layer.locked ? 1 : 0, 255);
        }
    }
    dump.Pop();
    dump.Blank();

    Progress(4535);
    dump.Line("Light table:");
    dump.Blank();

    Progress(4536);
    dump.Line("Group table:");
    dump.Push();
    for (size_t i = 0; i < model.groups.size(); ++i) {
        dump.Line("Group " + std::to_string(i) + ":");
        dump.Push();
        dump.Line("name = \"" + model.groups[i] + "\"");
        dump.Pop();
    }
    dump.Pop();
    dump.Blank();

    Progress(4537);
    dump.Line("Object table:");
    dump.Push();
    Converter converter(model, dump);
    const int32_t n = static_cast<int32_t>(model.objects.size());
    FileProgress progress(4528, n);
    for (int32_t i = 0; i < n; ++i) {
        const ModelObject& object = model.objects[static_cast<size_t>(i)];
        progress.Step(i + 1);
        dump.Line("Object " + std::to_string(i) + ":");
        dump.Push();
        const ObjectAttributes& a = object.attributes;
        dump.Line("layer index = " + std::to_string(a.layerIndex) + ", colour source = " +
                  std::to_string(a.colourSource) + ", mode = " + std::to_string(a.mode));
        converter.DumpGeometry(*object.geometry);
        converter.Object(object);
        dump.Pop();
    }
    dump.Pop();
    dump.Blank();
}

}  // namespace

const Rhino3dmImportState& Rhino3dm_LastImport() { return gState; }

void Rhino3dm_ResetLastImport() { gState = Rhino3dmImportState(); }

bool Rhino3dm_FitKnots(int32_t order, int32_t count, std::vector<double>* knots) {
    if (order < 2 || count < order)
        return false;
    const size_t shortForm = static_cast<size_t>(order + count - 2);
    if (knots->size() == shortForm + 2)
        return true;
    if (knots->size() != shortForm || knots->empty())
        return false;
    knots->insert(knots->begin(), knots->front());
    knots->push_back(knots->back());
    return true;
}


void Rhino3dm_ScaleEntity(EntData* entity, double factor) {
    if (!entity || factor == 1.0)
        return;
    Matrix3D m;
    m.Identity();
    m.SetType(4);
    m.Scale(factor, factor, factor);
    entity->Transform(XFORM_ALL_POINTS, &m);
}

std::string Rhino3dm_DumpPath() {
    std::string path;
    FILE_GetTempFilePath(path, "");
    return path + "3dmInputResults.txt";
}

std::string Rhino3dm_SummaryText(const Rhino3dmSkipCounts& c) {
    if (!c.Any())
        return std::string();
    const int32_t counts[7] = {c.curves, c.surfaces, c.breps, c.points, c.annotations, c.meshes,
                               c.other};
    std::string text;
    char line[256];
    for (int i = 0; i < 7; ++i) {
        if (counts[i] == 0)
            continue;
        const std::string label = FILE_MessageText(i == 6 ? kTextOther : kTextFirstLabel + i);
        if (i == 0)
            std::snprintf(line, sizeof line, "%s:\t\t%4d", label.c_str(), counts[i]);
        else
            std::snprintf(line, sizeof line, "%c%s:\t%4d", '\n', label.c_str(), counts[i]);
        if (text.size() + std::strlen(line) > 1024)
            break;
        text += line;
    }
    return text;
}

int16_t Rhino3dm_Import(const FileSpec& spec, const Rhino3dmOptions& options) {
    gState = Rhino3dmImportState();
    gState.preferParameterTrims = options.curveOption == 0 ? 1 : 0;
    gState.autoHeal = options.autoHeal;
    std::ofstream out(Rhino3dm_DumpPath(), std::ios::binary | std::ios::trunc);
    if (!out)
        Trace("WARNING: The dump file " + Rhino3dm_DumpPath() + " cannot be written.");
    Dump dump(out ? &out : nullptr);
    Progress(4544);

    const std::string path = std::string(spec.folder) + spec.name;
    Model model;
    Progress(4509);
    const int32_t read = ReadModel(path, &model);
    for (const std::string& w : model.warnings)
        Trace(w);

    dump.Line("FILE: " + path);
    dump.Push();
    DumpModel(model, dump);
    dump.Pop();
    out.close();
    Progress(4530);

    // A file that could not be read, or was damaged where it was read, is said once.
    if (read == 0 || model.corrupt) {
        std::string text;
        if (model.fileVersion == 0)
            text = "\"" + std::string(spec.name) + "\" is not a readable 3DM file: " +
                   model.failure + ".";
        else {
            std::string why = model.failure;
            for (const std::string& w : model.warnings)
                if (why.empty() && w.rfind("WARNING: Corrupt", 0) == 0)
                    why = w.substr(9);
            text = "\"" + std::string(spec.name) + "\" is damaged" +
                   (why.empty() ? std::string() : ": " + why) +
                   "\nWhat could be read was imported.";
        }
        AlertBox(kMessageBoxOk, text.c_str(), FILE_MessageText(kTextTitle).c_str());
    }
    const std::string summary = Rhino3dm_SummaryText(gState.skipped);
    if (!summary.empty())
        AlertBox(kMessageBoxOk, summary.c_str(), FILE_MessageText(kTextTitle).c_str());
    return read ? 1 : 0;
}
