// The entity writers of the database filler for points, lines, arcs and circles, ellipses,
// conics, splines, 3D polylines, kernel curves, solids and surfaces. Each multiplies the points
// it writes by the unit factor; the model entity is only read.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/ellipse_class.h"
#include "curves/splines/curve_sample.h"
#include "document/ent_data.h"
#include "files/drawing/database.h"
#include "files/dwgdxf/db_filler.h"
#include "files/import_helpers.h"
#include "kernel/exchange/nurbs_export.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/body_queries.h"
#include "kernel/sat/sat_body.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "model/mesh_class.h"
#include "solids/solid_utils.h"

namespace {

constexpr double kDegToRad = 3.141592653589793 / 180.0;
// A sweep within this of a full turn is a whole circle.
constexpr double kFullCircleSlack = 0.001;
// Millimetres per inch: the SAT header's units of a body in drawing units.
constexpr double kMillimetresPerInch = 25.4;

drawing::Vector3 Vec(const Pt3D& v) { return {v.x, v.y, v.z}; }

// A body the drawing does without: one line in the log, the rest of the export goes on.
void LeftOut(EntData* entity, const std::string& why) {
    char name[128] = {};
    const std::string text = std::string("The DXF export leaves out \"") +
                             (entity->GetName(name, sizeof name) ? name : "a body") + "\": " + why;
    LOGGER_Assert(text.c_str(), kDxfWriterSource, -1);
}

// The drawing entity of a body: a closed solid is a 3D solid, one planar sheet a region,
// anything else a body.
std::unique_ptr<drawing::ModelerEntity> ModelerFor(BodyData* body) {
    if (KernelIsBody(body) && !KernelIsWireBody(body)) {
        if (!KernelIsSheetBody(body) && KernelIsClosedBody(body))
            return std::make_unique<drawing::Solid3d>();
        if (KernelIsSheetBody(body) && KernelCountTopology(body, 4) == 1 &&
            KernelFaceSurfaceKind(KernelRef{body, KernelKind::Face, 1}) == kNurbsSurfPlane)
            return std::make_unique<drawing::Region>();
    }
    return std::make_unique<drawing::Body>();
}

}  // namespace

void DbFiller::addPoint(drawing::Handle owner, EntData* entity) {
    Pt3D p;
    entity->GetPts(&p, 0);
    auto point = std::make_unique<drawing::Point>();
    point->position = scaled(p);
    extend(point->position);
    appendWithProps(owner, entity, std::move(point));
}

void DbFiller::addLine(drawing::Handle owner, EntData* entity) {
    Pt3D a, b;
    entity->GetPts(&a, 0);
    entity->GetPts(&b, 1);
    auto line = std::make_unique<drawing::Line>();
    line->start = scaled(a);
    line->end = scaled(b);
    extend(line->start);
    extend(line->end);
    appendWithProps(owner, entity, std::move(line));
}

void DbFiller::addCircle(drawing::Handle owner, EntData* entity) {
    auto* circle = static_cast<CircleClass*>(entity);
    Pt3D normal;
    circle->GetNormal(&normal);
    if (!(normal.Length() > 0.0))
        normal = Pt3D(0, 0, 1);
    normal.Normalize();
    ImpResult r = 0;
    Pt3D centre;
    double radius = 0.0;
    if (std::fabs(circle->GetAngle() - 360.0) <= kFullCircleSlack) {
        if (ImpGetCircle(&r, &centre, &radius, entity) != 0)
            return;
        // The circle keeps its plane: the centre goes into the object coordinates of its normal.
        auto full = std::make_unique<drawing::Circle>();
        full->extrusion = Vec(normal);
        full->center = drawing::wcsToOcs(full->extrusion, scaled(centre));
        full->radius = radius * unitFactor_;
        const drawing::Point3 c = scaled(centre);
        extend(c - drawing::Vector3{full->radius, full->radius, full->radius});
        extend(c + drawing::Vector3{full->radius, full->radius, full->radius});
        appendWithProps(owner, entity, std::move(full));
        return;
    }
    double start = 0.0, end = 0.0;
    if (ImpGetArc(&r, &centre, &radius, &start, &end, entity) != 0)
        return;
    // An arc seen from below is written seen from above, its angles mirrored.
    if (std::fabs(normal.z + 1.0) < 0.0001) {
        normal.z = 1.0;
        const double s = start;
        start = 360.0 - end;
        end = 360.0 - s;
    }
    // The drawing measures the angles from the X axis of the normal's object coordinates (the
    // arbitrary-axis rule); the circle from its own X axis.
    Pt3D xAxis;
    circle->GetXAxis(&xAxis);
    const drawing::Ocs ocs(Vec(normal));
    const Pt3D x0(ocs.xAxis.x, ocs.xAxis.y, ocs.xAxis.z);
    const Pt3D from = centre + xAxis;
    const Pt3D to = centre + x0;
    const double shift = AngleAroundAxis(&from, &centre, &to, &normal);
    start -= shift;
    end -= shift;
    auto arc = std::make_unique<drawing::Arc>();
    arc->extrusion = Vec(normal);
    arc->center = drawing::wcsToOcs(arc->extrusion, scaled(centre));
    arc->radius = radius * unitFactor_;
    arc->startAngle = start * kDegToRad;
    arc->endAngle = end * kDegToRad;
    const drawing::Point3 c = scaled(centre);
    extend(c - drawing::Vector3{arc->radius, arc->radius, arc->radius});
    extend(c + drawing::Vector3{arc->radius, arc->radius, arc->radius});
    appendWithProps(owner, entity, std::move(arc));
}

void DbFiller::addEllipse(drawing::Handle owner, EntData* entity) {
    Pt3D centre, majorEnd;
    double ratio = 1.0, start = 0.0, end = 360.0;
    ImpResult r = 0;
    if (ImpGetEllipse(&r, entity, &centre, &majorEnd, &ratio, &start, &end) != 0)
        return;
    if (std::fabs(start - end) < 359.9999) {
        addSpline(owner, entity);
        return;
    }
    Pt3D normal = static_cast<EllipseClass*>(entity)->GetNormal();
    if (!(normal.Length() > 0.0))
        return;
    normal.Normalize();
    auto ellipse = std::make_unique<drawing::Ellipse>();
    ellipse->center = scaled(centre);
    ellipse->extrusion = Vec(normal);
    ellipse->majorAxis = scaled(majorEnd) - scaled(centre);
    ellipse->radiusRatio = ratio;
    ellipse->startParam = start * kDegToRad;
    ellipse->endParam = end * kDegToRad;
    const double reach = ellipse->majorAxis.length();
    extend(ellipse->center - drawing::Vector3{reach, reach, reach});
    extend(ellipse->center + drawing::Vector3{reach, reach, reach});
    appendWithProps(owner, entity, std::move(ellipse));
}

void DbFiller::addConic(drawing::Handle owner, EntData* entity) {
    EntData* sampled = nullptr;
    if (!SampleCurvePoints(entity, &sampled, 0) || !sampled)
        return;
    std::unique_ptr<EntData> hold(sampled);
    if (!sampled->IsType(QEN_BSPLINE))
        return;
    EntData::CopyAttributes(entity, sampled);
    addFitSpline(owner, sampled);
}

void DbFiller::addSpline(drawing::Handle owner, EntData* entity) {
    if (entity->IsType(QEN_BSPLINE) && entity->IsSubType(1)) {
        addFitSpline(owner, entity);
        return;
    }
    EntData* sampled = nullptr;
    if (!SampleCurvePoints(entity, &sampled, 0) || !sampled)
        return;
    std::unique_ptr<EntData> hold(sampled);
    // Only a through-point B-spline is written (a second sampling would not end).
    if (!sampled->IsType(QEN_BSPLINE) || !sampled->IsSubType(1))
        return;
    EntData::CopyAttributes(entity, sampled);
    addFitSpline(owner, sampled);
}

bool DbFiller::controlForm(EntData* entity, drawing::Spline& s) const {
    int16_t degree = 3, rational = 0;
    qenList poles(sizeof(Pt3D), 16), weights(sizeof(double), 16), knots(sizeof(double), 16);
    if (GEI_GetCurveSplineLists(entity, &degree, &rational, &poles, &weights, &knots) == 0)
        return false;
    const int32_t nc = poles.GetCount();
    std::vector<double> k;
    for (int32_t i = 0; i < knots.GetCount(); ++i)
        k.push_back(*static_cast<const double*>(knots.GetItem(i)));
    // The kernel's stored form lacks the outermost knot at either end.
    if (!k.empty() && static_cast<int32_t>(k.size()) == nc + degree - 1) {
        k.insert(k.begin(), k.front());
        k.push_back(k.back());
    }
    if (degree < 1 || nc <= degree || static_cast<int32_t>(k.size()) != nc + degree + 1)
        return false;
    s.degree = degree;
    s.knots = std::move(k);
    for (int32_t i = 0; i < nc; ++i)
        s.controlPoints.push_back(scaled(*static_cast<const Pt3D*>(poles.GetItem(i))));
    if (rational && weights.GetCount() == nc) {
        s.flags |= drawing::Spline::kRational;
        for (int32_t i = 0; i < nc; ++i)
            s.weights.push_back(*static_cast<const double*>(weights.GetItem(i)));
    }
    return true;
}

void DbFiller::addFitSpline(drawing::Handle owner, EntData* entity) {
    if (!entity->IsType(QEN_BSPLINE))
        return;
    const int32_t n = entity->GetNumPts();
    auto spline = std::make_unique<drawing::Spline>();
    drawing::Spline& s = *spline;
    // The curve's own control form, so that readers that take no fit data draw it exactly.
    controlForm(entity, s);
    if (n >= 3) {
        Pt3D p;
        for (int32_t i = 0; i <= n - 3; ++i) {
            entity->GetPts(&p, i);
            s.fitPoints.push_back(scaled(p));
        }
        Pt3D first, last, startHandle, endHandle;
        entity->GetPts(&first, 0);
        entity->GetPts(&last, n - 3);
        entity->GetPts(&startHandle, n - 2);
        entity->GetPts(&endHandle, n - 1);
        s.startTangent = scaled(startHandle) - scaled(first);
        s.endTangent = scaled(endHandle) - scaled(last);
        s.fitTolerance = 0.0;
    }
    for (const drawing::Point3& q : s.fitPoints)
        extend(q);
    for (const drawing::Point3& q : s.controlPoints)
        extend(q);
    if (s.fitPoints.size() < 2 && s.controlPoints.empty())
        return;
    appendWithProps(owner, entity, std::move(spline));
}

void DbFiller::add3dPolyline(drawing::Handle owner, EntData* entity) {
    if (!entity->DPts || entity->NumDPts < 2)
        return;
    auto& added = static_cast<drawing::Polyline3d&>(
        appendWithProps(owner, entity, std::make_unique<drawing::Polyline3d>()));
    for (int32_t i = 0; i < entity->NumDPts; ++i) {
        auto vertex = std::make_unique<drawing::Vertex3d>();
        vertex->position = scaled(Pt3D(&entity->DPts[i]));
        extend(vertex->position);
        vertex->layer = added.layer;
        db_->appendVertex(added.handle(), std::move(vertex));
    }
    db_->setSequenceEnd(added.handle());
}

// ---- bodies --------------------------------------------------------------------------------------

MeshClass* DbFiller::meshFromBody(EntData* entity) {
    // Facets the solid or surface when it has none yet; the facets it has are taken as shown.
    MeshFace* facets = nullptr;
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    GetMeshArrays(entity, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 0);
    MeshClass* mesh = nullptr;
    if (!SolidToMesh(entity, &mesh) || !mesh) {
        delete mesh;
        return nullptr;
    }
    EntData::CopyAttributes(entity, mesh);
    return mesh;
}

void DbFiller::addBodyFaces(drawing::Handle owner, EntData* entity, const MeshClass& mesh,
                            bool repeatThird) {
    if (!mesh.Faces || !mesh.Vertices)
        return;
    const int32_t nv = mesh.VertexCount;
    for (int32_t f = 0; f < mesh.FaceCount; ++f) {
        const MeshFace& face = mesh.Faces[f];
        int32_t idx[4] = {face.vertex[0], face.vertex[1], face.vertex[2],
                          face.vertex[3] == -1 ? face.vertex[0] : face.vertex[3]};
        bool valid = true;
        for (int32_t i : idx)
            valid = valid && i >= 0 && i < nv;
        if (!valid)
            continue;
        auto out = std::make_unique<drawing::Face>();
        for (int c = 0; c < 4; ++c) {
            const DPt3D& v = mesh.Vertices[idx[c]];
            out->corners[static_cast<size_t>(c)] = scaled(Pt3D(&v));
            extend(out->corners[static_cast<size_t>(c)]);
        }
        // A triangle repeats its third corner, as the drawing's readers expect.
        if (face.vertex[3] == -1 && repeatThird)
            out->corners[3] = out->corners[2];
        appendWithProps(owner, entity, std::move(out));
    }
}

void DbFiller::addBodySat(drawing::Handle owner, EntData* entity) {
    BodyData* body = GEI_GetEntity(entity);
    if (!body)
        return;
    // The body in drawing units: a scaled copy when the factor asks for one, the body itself
    // otherwise (it is only read).
    std::unique_ptr<BodyData, void (*)(BodyData*)> copy(nullptr, [](BodyData* b) { GEI_DeleteAcisEntity(b); });
    const BodyData* written = body;
    if (unitFactor_ != 1.0) {
        copy.reset(SatScaledCopy(body, unitFactor_));
        if (!copy) {
            LeftOut(entity, "it could not be scaled to the drawing unit");
            return;
        }
        written = copy.get();
    }
    SatWriteOptions options;
    options.major = 7;
    options.minor = 0;
    options.units = kMillimetresPerInch / unitFactor_;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!SatSaveBodies({written}, options, false, bytes, error)) {
        LeftOut(entity, "its SAT could not be written (" + error + ")");
        return;
    }
    std::unique_ptr<drawing::ModelerEntity> modeler = ModelerFor(body);
    modeler->satData.assign(bytes.begin(), bytes.end());
    Pt3D low, high;
    if (KernelBodyBox(body, &low, &high)) {
        extend(scaled(low));
        extend(scaled(high));
    }
    appendWithProps(owner, entity, std::move(modeler));
}

void DbFiller::addBody(drawing::Handle owner, EntData* entity) {
    if (versionCode_ == 16) {
        // The oldest version has no modeler entities: solids and kernel surfaces go as the 3D
        // faces of their facets; plane surfaces are not written.
        if (!entity->IsType(QEN_SOLID) && !entity->IsType(QEN_ASURFACE))
            return;
        std::unique_ptr<MeshClass> mesh(meshFromBody(entity));
        if (mesh)
            addBodyFaces(owner, entity, *mesh);
        return;
    }
    addBodySat(owner, entity);
}

void DbFiller::addAcisCurve(drawing::Handle owner, EntData* entity) {
    // The oldest version has no bodies: the curve goes as a spline through its samples (which
    // that version writes as a polyline) rather than not at all.
    if (versionCode_ == 16) {
        addSpline(owner, entity);
        return;
    }
    // A curve of spline form is the drawing's spline with its own degree, knots and weights;
    // the others (lines, arcs of the kernel) travel as bodies.
    auto spline = std::make_unique<drawing::Spline>();
    if (controlForm(entity, *spline)) {
        for (const drawing::Point3& q : spline->controlPoints)
            extend(q);
        appendWithProps(owner, entity, std::move(spline));
        return;
    }
    addBody(owner, entity);
}
