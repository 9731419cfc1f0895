// The converters of the vertex-based kinds of a drawing: 2D, 3D and lightweight polylines (a
// group of lines and bulge arcs when they have more than one segment), 2D solids and traces
// (filled polygons) and 3D faces (one-face meshes). Coordinates stay in drawing units; the
// import driver scales what was made. The points of planar kinds are taken from their object
// coordinate system into world coordinates.
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/line_class.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "drafting/poly_class.h"
#include "files/drawing/database.h"
#include "files/drawing/entities.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/import_helpers.h"
#include "model/mesh_class.h"

namespace {

// The fill pattern of a solid fill.
constexpr uint8_t kSolidFillPattern = 1;
// The vertex flag of the control points of a spline-fit polyline (2D and 3D alike).
constexpr int16_t kSplineFrameVertex = 16;

// A point of the object coordinate system of the extrusion as a world point.
Pt3D OcsPoint(const drawing::Vector3& extrusion, const drawing::Point3& p) {
    return DwgImport_PointToPt3D(drawing::ocsToWcs(extrusion, p));
}

bool SamePoint(const Pt3D& a, const Pt3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A line from a to b; null when it cannot be made.
EntData* Segment(const Pt3D& a, const Pt3D& b) {
    ImpResult r = 0;
    EntData* line = nullptr;
    ImpCreateLine(&r, a, b, &line);
    if (r != 0) {
        delete line;
        return nullptr;
    }
    return line;
}

// The segment from a to b: the arc of the bulge when it has one and the ends differ, else a
// line.
EntData* BulgedSegment(double bulge, const Pt3D& a, const Pt3D& b, const Pt3D& normal) {
    if (bulge != 0.0 && !SamePoint(a, b))
        return DwgImport_MakeBulgeArc(bulge, a, b, normal);
    return Segment(a, b);
}

// The pen width of a lightweight polyline's segments: 1.0 with vertex widths, else its
// constant width; a width of exactly 0 takes the line weight (by layer: the layer pen's).
double LwPolylineWidth(const drawing::LwPolyline& polyline) {
    double w = 1.0;
    if (!polyline.hasWidths())
        w = polyline.constantWidth;
    if (w != 0.0)
        return w;
    switch (polyline.lineWeight) {
    case drawing::lineweight::kByLayer: {
        ImpResult r = 0;
        int16_t number = -1;
        const std::string name =
            polyline.database() ? polyline.database()->layerName(polyline) : std::string("0");
        ImpFindLayer(&r, name.c_str(), &number);
        if (r != 0 || number <= 0 || !DocLayers()) {
            LOGGER_Assert("Such layer cannot be found", kProtocolExtensionSource, -1);
            return 0.0;
        }
        return DocLayers()->GetItemPen(static_cast<uint16_t>(number)).GetWeight();
    }
    case drawing::lineweight::kByBlock:
        LOGGER_Trace("Line weight _ByBlock_ is not processed", kProtocolExtensionSource, -1);
        return 0.0;
    case drawing::lineweight::kDefault:
        LOGGER_Trace("Line weight _ByDefault_ is not processed", kProtocolExtensionSource, -1);
        return 0.0;
    default:
        return DwgImport_LineWeightToWidth(polyline.lineWeight);
    }
}

// The segments of a polyline of more than one vertex go into a new group, each appended to the
// created-object list once (before the group, which the walker appends); a polyline that makes
// one segment alone answers it. A segment that cannot be made is left out.
class SegmentCollector {
public:
    SegmentCollector(const drawing::Entity& entity, qenList* created, bool grouped)
        : entity_(entity), created_(created) {
        if (grouped) {
            ImpResult r = 0;
            ImpCreateGroup(&r, nullptr, &group_);
            if (r != 0) {
                delete group_;
                group_ = nullptr;
            }
        }
    }
    bool Grouped() const { return group_ != nullptr; }
    // Takes a made segment (null is passed over); mapped tells whether it gets the drawing
    // entity's attributes of its own and width its pen width (negative: none).
    void Add(EntData* segment, bool mapped, bool withWidth, double width) {
        if (!segment)
            return;
        if (mapped)
            DwgImport_MapColorAndLayer(entity_, created_, segment);
        if (withWidth)
            segment->Header.lineStyle.SetWeight(static_cast<float>(width));
        if (group_) {
            ImpResult r = 0;
            ImpAddToGroup(&r, segment, group_);
            ImpAppendToList(&r, created_, segment);
        } else {
            delete last_;  // only when a polyline without a group makes two: never kept both
            last_ = segment;
        }
        ++count_;
    }
    // The group (with the entity's attributes) or the one segment; null when nothing was made
    // (an empty group is destroyed).
    EntData* Finish() {
        if (group_) {
            if (count_ == 0) {
                delete group_;
                return nullptr;
            }
            DwgImport_MapColorAndLayer(entity_, created_, group_);
            group_->Changed();
            return group_;
        }
        return last_;
    }

private:
    const drawing::Entity& entity_;
    qenList* created_;
    EntData* group_ = nullptr;
    EntData* last_ = nullptr;
    int32_t count_ = 0;
};

// A vertex of a 2D polyline in world coordinates with its bulge. The vertices are all read
// (the wrong-class error for one of another kind comes before anything is made); the
// spline-frame vertices (the control points of a spline-fit polyline, not on its curve) are
// left out.
struct Vertex2dData {
    Pt3D point;
    double bulge = 0.0;
};

}  // namespace

EntData* DwgImport_MakeBulgeArc(double bulge, const Pt3D& start, const Pt3D& end, const Pt3D& normal) {
    if (!(bulge != 0.0) || !std::isfinite(bulge))
        return nullptr;
    const double length = normal.Length();
    if (!(length > 0.0))
        return nullptr;
    const Pt3D n = normal * (1.0 / length);
    // The centre lies off the chord's middle by c / 2 times the chord turned a quarter about
    // the normal, c = (1 / b - b) / 2; in the x-y plane this is
    // ((x1 + x2) - c (y2 - y1)) / 2, ((y1 + y2) + c (x2 - x1)) / 2.
    const double c = (1.0 / bulge - bulge) / 2.0;
    const Pt3D chord = end - start;
    const Pt3D centre = (start + end) * 0.5 + n.Cross(chord) * (c * 0.5);
    const Pt3D direction = bulge >= 0.0 ? n : n * -1.0;
    const Pt3D points[4] = {Pt3D(0, 0, 0), centre, start, end};
    ImpResult r = 0;
    EntData* arc = nullptr;
    ImpCreateCircleFromDef(&r, 9, direction, points, &arc);
    if (r != 0) {
        delete arc;
        return nullptr;
    }
    return arc;
}

EntData* OdDb2dPolyline_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& polyline = drawing::cast<drawing::Polyline2d>(entity);
    const drawing::Database* db = polyline.database();
    std::vector<Vertex2dData> vertices;
    if (db)
        for (drawing::Entity& item : db->vertices(polyline)) {
            const auto& vertex = drawing::cast<drawing::Vertex2d>(item);
            if (vertex.flags & kSplineFrameVertex)
                continue;
            const drawing::Point3 p{vertex.position.x, vertex.position.y, polyline.elevation};
            vertices.push_back({OcsPoint(polyline.extrusion, p), vertex.bulge});
        }
    if (vertices.empty())
        return nullptr;
    const Pt3D normal = DwgImport_VectorToPt3D(polyline.extrusion.normalized());
    // Each segment takes the polyline's colour, line weight and line type (a group passes on
    // its colour alone), as the lightweight polyline's do.
    SegmentCollector segments(entity, created, vertices.size() > 1);
    // A failed group ends the walk after the first vertex.
    const size_t last = vertices.size() > 1 && !segments.Grouped() ? 1 : vertices.size();
    for (size_t i = 1; i < last; ++i)
        segments.Add(BulgedSegment(vertices[i - 1].bulge, vertices[i - 1].point, vertices[i].point, normal),
                     true, false, 0.0);
    if (polyline.isClosed() && last == vertices.size())
        segments.Add(BulgedSegment(vertices.back().bulge, vertices.back().point, vertices.front().point,
                                   normal),
                     true, false, 0.0);
    return segments.Finish();
}

EntData* OdDb3dPolyline_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& polyline = drawing::cast<drawing::Polyline3d>(entity);
    const drawing::Database* db = polyline.database();
    std::vector<Pt3D> points;
    points.reserve(100);
    if (db)
        for (drawing::Entity& item : db->vertices(polyline)) {
            const auto& vertex = drawing::cast<drawing::Vertex3d>(item);
            // The control points of a spline-fit polyline are not on its curve.
            if (vertex.flags & kSplineFrameVertex)
                continue;
            points.push_back(DwgImport_PointToPt3D(vertex.position));
        }
    if (points.empty())
        return nullptr;
    // A closed polyline ends where it starts.
    if (polyline.isClosed() && points.size() > 1 && !SamePoint(points.back(), points.front()))
        points.push_back(points.front());
    ImpResult r = 0;
    EntData* line = nullptr;
    ImpCreateLineWithPts(&r, points.data(), static_cast<int32_t>(points.size()), &line);
    if (r != 0 || !line) {
        delete line;
        return nullptr;
    }
    line->Changed();
    DwgImport_MapColorAndLayer(entity, created, line);
    return line;
}

EntData* OdDbPolyline_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& polyline = drawing::cast<drawing::LwPolyline>(entity);
    const size_t n = polyline.vertices.size();
    if (n == 0)
        return nullptr;
    SegmentCollector segments(entity, created, n > 1);
    const double width = LwPolylineWidth(polyline);
    const bool bulges = polyline.hasBulges();
    const Pt3D normal = DwgImport_VectorToPt3D(polyline.extrusion.normalized());
    double bulge = bulges ? polyline.vertices[0].bulge : 0.0;
    Pt3D previous = OcsPoint(polyline.extrusion, polyline.pointAt(0));
    for (size_t s = 1; s <= n; ++s) {
        if (s == n && !polyline.isClosed())
            break;
        const Pt3D end = OcsPoint(polyline.extrusion, polyline.pointAt(s == n ? 0 : s));
        EntData* segment = polyline.isArcSegment(s - 1)
                               ? DwgImport_MakeBulgeArc(bulge, previous, end, normal)
                               : Segment(previous, end);
        segments.Add(segment, true, true, width);
        previous = end;
        if (s < n && bulges)
            bulge = polyline.vertices[s].bulge;
    }
    return segments.Finish();
}

namespace {

// The polygon of a 2D solid or trace: corners 0, 1, 3, 2 in world coordinates, with its
// attributes and filled; the solid's fill takes its pen colour.
EntData* CornerPolygon(const drawing::Entity& entity, const std::array<drawing::Point3, 4>& corners,
                       qenList* created, bool fillInPenColour) {
    const Pt3D points[4] = {OcsPoint(entity.extrusion, corners[0]), OcsPoint(entity.extrusion, corners[1]),
                            OcsPoint(entity.extrusion, corners[3]), OcsPoint(entity.extrusion, corners[2])};
    // A triangle repeats its third corner: the outline keeps it once.
    const int32_t count = SamePoint(points[2], points[3]) ? 3 : 4;
    ImpResult r = 0;
    EntData* made = nullptr;
    ImpCreatePoly(&r, points, count, &made);
    if (r != 0 || !made) {
        delete made;
        return nullptr;
    }
    DwgImport_MapColorAndLayer(entity, created, made);
    auto* polygon = static_cast<PolyClass*>(made);
    polygon->FillPattern = kSolidFillPattern;
    if (fillInPenColour)
        polygon->FillColor = polygon->Header.lineStyle.GetColor();
    return polygon;
}

}  // namespace

EntData* OdDbSolid_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& solid = drawing::cast<drawing::Solid2d>(entity);
    return CornerPolygon(entity, solid.corners, created, true);
}

EntData* OdDbTrace_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& trace = drawing::cast<drawing::Trace>(entity);
    return CornerPolygon(entity, trace.corners, created, false);
}

EntData* OdDbFace_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& face = drawing::cast<drawing::Face>(entity);
    Pt3D corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = DwgImport_PointToPt3D(face.corners[static_cast<size_t>(i)]);
    MeshClass* mesh = ImpCreateMeshFace(corners);
    if (!mesh)
        return nullptr;
    DwgImport_MapColorAndLayer(entity, created, mesh);
    return mesh;
}
