// The entity converters of the catalog-part import: one per drawing kind, each making program
// entities through the import helpers and passing them through the finishing step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/qen_list.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "document/ent_data.h"
#include "entities/font_table.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/dwgdxf/converters_texts.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "model/mesh_class.h"
#include "views/view_class.h"

using namespace drawing;

namespace {

constexpr double kRadToDeg = 57.29577951308232;

Pt3D P(const drawing::Point3& p) { return Pt3D(p.x, p.y, p.z); }
DxfToolkitState& S() { return DxfToolkit_State(); }
void Finish(const Entity& src, EntData* e, int16_t inGroup, int16_t extrusion) {
    if (e)
        DxfToolkit_FinishEntity(src, e, inGroup, extrusion);
}

Pt3D Normal(const Entity& e) { return P(e.extrusion); }

// Common maker for texts, multi-line texts and attributes. Position and height are in drawing
// units, and finishing scales them together. A name is passed for attributes, and mtext marks the
// kind that takes no rotation and is placed from its top.
void MakeText(const Entity& src, const drawing::Point3& at, std::string text, double height, double rotation,
              const char* name, bool mtext) {
    ImpResult r;
    EntData* t = nullptr;
    ImpCreateText(&r, P(at), &t);
    if (!t)
        return;
    // The limit of 255 characters applies to the raw text, with formatting codes still in it.
    if (text.size() > 255)
        text.resize(255);
    // Cleaning removes the codes from the text and returns the style they asked for, so it must
    // come before the text is handed over.
    const uint8_t style = DxfToolkit_CleanTextCodes(text);
    ImpSetTextStyle(&r, style, t);
    ImpSetText(&r, text.c_str(), t);
    ImpSetTextHeightF(&r, static_cast<float>(height), t);
    if (!mtext)
        ImpSetTextAngle(&r, static_cast<float>(rotation * kRadToDeg), t);
    if (name)
        ImpSetName(&r, t, name);
    ImpSetTextFont(&r, kFontPlotterId, t);
    t->SetSubType(2);
    if (mtext) {
        // The multi-line text's point is at its top, so the text moves down by one height: y = 10
        // with height 2 becomes 8. This happens before finishing, while both values are still in
        // drawing units.
        t->RefPts(0).y -= height;
        if (S().counts.mtexts > 0)
            --S().counts.mtexts;
    }
    Finish(src, t, 0, 1);
    t->Changed();
}

// A 2D polyline's segment from the previous vertex to p with the previous bulge.
void Segment(const Entity& src, const Pt3D& a, const Pt3D& b, double bulge) {
    // A bulge belongs to the vertex where the segment starts; it is the tangent of a quarter of
    // the arc's angle, so 1 is a half circle. If no arc can be made, a straight line takes its
    // place.
    EntData* e = nullptr;
    if (bulge != 0.0)
        e = DwgImport_MakeBulgeArc(bulge, a, b, Pt3D(0, 0, 1));
    ImpResult r;
    if (!e)
        ImpCreateLine(&r, a, b, &e);
    if (!e)
        return;
    ImpSetWeight(&r, e, S().polyPenWidth);
    Finish(src, e, 0, 1);
}

// A polyline arrives as separate records: this start, its vertices, and an end. The state
// collected here is read by PolylineVertex and PolylineEnd, so everything left from the previous
// polyline must be reset.
void PolylineStart(const Entity& e) {
    DxfToolkitState& s = S();
    s.polylineOpen = true;
    s.firstVertexPending = true;
    s.points.clear();
    s.lastVertexFlags = 0;
    s.previousBulge = 0.0;
    s.surfaceType = s.mCount = s.nCount = s.mDensity = s.nDensity = 0;
    s.polyPenWidth = 1.0f;
    if (const auto* p = tryCast<Polyline2d>(&e)) {
        s.polyFlags = p->flags;
        s.surfaceType = p->curveType;
        // A width is taken over when it is the same at both ends and not zero, and it is passed on
        // negative: 0.5 becomes -0.5. Otherwise the weight stays 1.
        if (p->startWidth != 0.0 && p->startWidth == p->endWidth)
            s.polyPenWidth = static_cast<float>(-p->startWidth);
    } else if (const auto* p3 = tryCast<Polyline3d>(&e)) {
        // The kind's bit is added because the object's class already tells the kind, while the
        // later steps look at the flags alone: 8 for a 3D polyline, 16 for a mesh, 64 for a
        // polyface.
        s.polyFlags = static_cast<int16_t>(p3->flags | 8);
        s.surfaceType = p3->curveType;
    } else if (const auto* m = tryCast<PolygonMesh>(&e)) {
        s.polyFlags = static_cast<int16_t>(m->flags | 16);
        s.surfaceType = m->surfaceType;
        s.mCount = m->mSize;
        s.nCount = m->nSize;
        s.mDensity = m->mDensity;
        s.nDensity = m->nDensity;
    } else {
        // Whatever is none of the three classes above is handled as a polyface mesh.
        s.polyFlags = 64;
    }
}

// Plain 2D polylines make a segment at once for each vertex after the first. The other kinds
// collect their points for PolylineEnd, except that polyface face records go straight into the
// pending mesh.
void PolylineVertex(const Entity& src, const drawing::Vertex& v) {
    DxfToolkitState& s = S();
    const bool is2d = !(s.polyFlags & (4 | 8 | 16 | 64));
    const auto* v2 = tryCast<drawing::Vertex2d>(&v);
    const double bulge = v2 ? v2->bulge : 0.0;
    int16_t flags = v.flags;
    // 3D, mesh and polyface vertices carry their kind's bit.
    if (tryCast<drawing::Vertex3d>(&v)) flags |= 32;
    if (tryCast<drawing::PolygonMeshVertex>(&v)) flags |= 64;
    if (tryCast<drawing::PolyFaceMeshVertex>(&v)) flags |= 128 | 64;
    // Assigned rather than added, so that a face record is exactly 128 and can be told from a
    // polyface corner, which carries 128 and 64.
    if (tryCast<drawing::FaceRecord>(&v)) flags = 128;
    s.lastVertexFlags = flags;
    Pt3D p = P(v.position);
    if (is2d) {
        if (s.firstVertexPending) {
            // Kept so that a closed polyline can return to its start.
            s.firstVertex = p;
            s.firstVertexPending = false;
        } else {
            // The segment is made when its end vertex arrives, so it needs the bulge saved from
            // the vertex before.
            Segment(src, s.previousVertex, p, s.previousBulge);
        }
        s.previousVertex = p;
        s.previousBulge = bulge;
        return;
    }
    // Control points of a spline frame do not lie on the curve and are left out.
    if (flags & 16)
        return;
    if (!(flags & (8 | 32 | 64))) {
        if (flags == 128) {
            const auto* face = tryCast<drawing::FaceRecord>(&v);
            if (!face)
                return;
            Pt3D q[4];
            int n = 0;
            // Indices count from 1, and a negative one marks an invisible edge, which is ignored.
            // A zero ends the list, and an index beyond the points read so far drops the whole
            // face, so corners must come before faces.
            for (int16_t index : face->vertexIndices) {
                const int k = std::abs(index);
                if (k == 0)
                    break;
                if (k > static_cast<int>(s.points.size()))
                    return;
                q[n++] = s.points[k - 1];
            }
            if (n == 0)
                return;
            Pt3D c[4];
            // Short faces are filled up to four corners by repeating points: a triangle q0, q1, q2
            // becomes q0, q1, q2, q0.
            if (n == 1) c[0] = c[1] = c[2] = c[3] = q[0];
            else if (n == 2) { c[0] = q[0]; c[1] = q[1]; c[2] = q[1]; c[3] = q[0]; }
            else if (n == 3) { c[0] = q[0]; c[1] = q[1]; c[2] = q[2]; c[3] = q[0]; }
            else for (int i = 0; i < 4; ++i) c[i] = q[i];
            // The first face creates the mesh and the rest are added to it. Corners stay in
            // drawing units, because this mesh is not finished, and so not scaled, until
            // PolylineEnd.
            if (!s.pendingPolyface)
                s.pendingPolyface = ImpCreateMeshFace(c);
            else
                s.pendingPolyface->AddQuad(c[0], c[1], c[2], c[3]);
            return;
        }
        if (flags != 0 && flags != 4)
            return;
    }
    if (s.firstVertexPending) {
        s.firstVertex = p;
        s.firstVertexPending = false;
    }
    s.points.push_back(p);
}

// Closes the shape if flag 1 is set, makes the collected entity and finishes it with the
// properties of src, the entity of the end record. A plain 2D polyline has its segments already
// and needs at most the closing one.
void PolylineEnd(const Entity& src) {
    DxfToolkitState& s = S();
    s.polylineOpen = false;
    const int16_t f = s.polyFlags;
    const bool is2d = !(f & (4 | 8 | 16 | 64));
    ImpResult r;
    if (f & 1) {
        if (f & 4) {
            s.points.push_back(s.firstVertex);
        } else if (f & 16) {
            // A closed mesh repeats its first row at the end: with rows of 4 points, 12 points
            // become 16. The minimum guards against a row size larger than the points that
            // arrived.
            const size_t n = std::min<size_t>(std::max<int>(s.nCount, 0), s.points.size());
            for (size_t i = 0; i < n; ++i)
                s.points.push_back(s.points[i]);
        } else if (s.lastVertexFlags & (8 | 32 | 64)) {
            // A polyface has its corners joined by face records, so no closing point is added.
            if (!(f & 64))
                s.points.push_back(s.firstVertex);
        } else if (is2d && !s.firstVertexPending) {
            Segment(src, s.previousVertex, s.firstVertex, s.previousBulge);
        }
    }
    const int32_t n = static_cast<int32_t>(s.points.size());
    EntData* made = nullptr;
    if (s.surfaceType == 0) {
        if (f & 16) {
            ImpCreateGridMesh(&r, s.points.data(), n, s.mCount, s.nCount, f & 1, (f & 32) ? 1 : 0, &made);
        } else if (f & 8) {
            if (n > 0)
                ImpCreateLineWithPts(&r, s.points.data(), n, &made);
        } else if (f & 4) {
            // Neighbouring points that coincide are dropped first, since they would give pieces of
            // no length. Fewer than two remaining points make nothing.
            std::vector<Pt3D> pts;
            for (const Pt3D& p : s.points)
                if (pts.empty() || std::fabs(pts.back().x - p.x) + std::fabs(pts.back().y - p.y) +
                                           std::fabs(pts.back().z - p.z) > 1e-12)
                    pts.push_back(p);
            if (pts.size() >= 2) {
                // Two points, or a last vertex without flags, give a straight polyline; otherwise
                // a spline is made from the points.
                if (s.lastVertexFlags == 0 || pts.size() == 2)
                    ImpCreateLineWithPts(&r, pts.data(), static_cast<int32_t>(pts.size()), &made);
                else
                    ImpCreateBSplineFromPoints(&r, 1, pts.data(), static_cast<int32_t>(pts.size()), &made);
            }
        }
    } else if ((s.surfaceType == 5 || s.surfaceType == 6 || s.surfaceType == 8) && (f & (4 | 16))) {
        // Smoothed polylines: a mesh is built with the densities read at the start, in place of
        // its count of rows and columns, and a curve from at least two points.
        if (f & 16)
            ImpCreateSurfaceMesh(&r, s.points.data(), n, s.mDensity, s.nDensity, &made);
        else if (n >= 2) {
            if (s.lastVertexFlags)
                ImpCreateBSplineFromPoints(&r, 1, s.points.data(), n, &made);
            else
                ImpCreateLineWithPts(&r, s.points.data(), n, &made);
        }
    }
    if (made) {
        if (!(f & 16))
            ImpSetWeight(&r, made, s.polyPenWidth);
        Finish(src, made, 0, 1);
    }
    s.points.clear();
    if (f & 64) {
        // The mesh now has all its faces, so it can be finished once. The pointer is cleared so
        // that the next polyface starts a mesh of its own.
        if (s.pendingPolyface) {
            Finish(src, s.pendingPolyface, 0, 1);
            s.pendingPolyface->Changed();
        }
        s.pendingPolyface = nullptr;
    }
}

// More than two vertices give a group of segments, two give bare segments, and fewer give nothing.
// A closed polyline of four vertices makes three segments and a closing fourth.
void ConvertLwPolyline(const LwPolyline& pl) {
    ImpResult r;
    const size_t n = pl.vertices.size();
    EntData* group = nullptr;
    if (n > 2)
        ImpCreateGroup(&r, nullptr, &group);
    const float width = pl.constantWidth != 0.0 ? static_cast<float>(pl.constantWidth) : 1.0f;
    const Pt3D normal = P(pl.extrusion);
    EntData* last = nullptr;
    auto segment = [&](size_t i, size_t j) {
        const auto& a = pl.vertices[i];
        const auto& b = pl.vertices[j];
        const Pt3D p0(a.point.x, a.point.y, pl.elevation), p1(b.point.x, b.point.y, pl.elevation);
        EntData* e = nullptr;
        // A bulge this close to zero would be an arc of enormous radius, so a straight line is
        // made.
        if (std::fabs(a.bulge) > 1e-10)
            e = DwgImport_MakeBulgeArc(a.bulge, p0, p1, Pt3D(0, 0, 1));
        if (!e)
            ImpCreateLine(&r, p0, p1, &e);
        if (!e)
            return;
        ImpSetWeight(&r, e, width);
        // With a group, the segment is finished as a member and stays out of the current symbol;
        // the group itself is added at the end. If no group could be made, the segments are added
        // one by one.
        DxfToolkit_FinishEntity(pl, e, group ? 1 : 0, 1);
        if (group)
            ImpAddToGroup(&r, e, group);
        last = e;
    };
    (void)normal;
    for (size_t i = 1; i < n; ++i)
        segment(i - 1, i);
    if (pl.isClosed() && n > 1)
        segment(n - 1, 0);
    if (!group)
        return;
    // The group takes its layer from the name remembered by the finishing of its segments, and its
    // colour from the last segment made.
    if (S().options.createLayers) {
        if (!S().lastLayerName.empty())
            ImpSetLayer(&r, group, S().lastLayerName.c_str());
    }
    RGB8 colour;
    if (last && ImpGetPenColor(&r, last, &colour) == 0)
        ImpSetPen(&r, group, colour);
    ImpAppendToList(&r, S().list, group);
    DxfToolkit_AddToCurrentSymbol(group);
}

// Endless lines become long finite ones. They are made just outside blocks, and the length follows
// the view so that the line reaches past what is shown.
void ConvertConstruction(const drawing::Point3& base, const drawing::Vector3& direction, bool ray) {
    if (S().currentSymbol)
        return;
    const ViewClass* view = gCurrentView ? gCurrentView : gMainView;
    double l = 0.0;
    if (view)
        l = std::max(view->viewMax.x - view->viewMin.x, view->viewMax.y - view->viewMin.y);
    // Written as a negated comparison so that a value that is not a number also falls back to
    // 5000.
    if (!(l >= 5000.0) || !std::isfinite(l))
        l = 5000.0;
    const Pt3D p = P(base), d = P(direction);
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero or non-finite direction cannot be normalised and makes no line.
    if (!(len > 0.0) || !std::isfinite(len))
        return;
    const Pt3D u(d.x / len, d.y / len, d.z / len);
    // With l = 5000, base 0 and direction (1,0,0), an endless line runs from -10000 to 10001,
    // while a ray starts at the base and runs to 20001.
    const double back = ray ? 0.0 : 2.0 * l, ahead = ray ? 4.0 * l : 2.0 * l;
    const Pt3D a(p.x - back * u.x, p.y - back * u.y, p.z - back * u.z);
    const Pt3D b(p.x + d.x + ahead * u.x, p.y + d.y + ahead * u.y, p.z + d.z + ahead * u.z);
    auto* line = new LineClass(a, b);
    line->MakeConstructionLine();
    line->Changed();
    ImpResult r;
    ImpAppendToList(&r, S().list, line);
}

// A run of consecutive faces with the same layer and colour goes into one mesh instead of a mesh
// per face. The mesh stays pending until a face that does not fit arrives or the conversion ends.
void ConvertFace(const drawing::Face& face) {
    DxfToolkitState& s = S();
    Pt3D c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = P(face.corners[i]);
    if (s.previousType == kDxt3dFace && s.pendingFaceMesh && s.drawing) {
        const Layer* layer = s.drawing->layerOf(face);
        RGB8 pen;
        ImpResult r;
        const RGB8 colour = DxfToolkit_EntityColor(face);
        // The remembered layer name is set during finishing while layers are being created. With
        // that option off it stays empty, so faces on named layers are not joined.
        if (layer && layer->name() == s.lastLayerName && ImpGetPenColor(&r, s.pendingFaceMesh, &pen) == 0 &&
            pen.red == colour.red && pen.green == colour.green && pen.blue == colour.blue) {
            // The pending mesh was scaled into inches when it was finished, so corners added now
            // must be scaled first. The first face's corners are not, since finishing does it for
            // them.
            for (Pt3D& p : c)
                p = DxfToolkit_ScalePointToInches(p);
            s.pendingFaceMesh->AddQuad(c[0], c[1], c[2], c[3]);
            return;
        }
    }
    // Quads may have been added since the old mesh was finished; this completes it before the
    // pointer moves on.
    if (s.pendingFaceMesh)
        s.pendingFaceMesh->Changed();
    s.pendingFaceMesh = ImpCreateMeshFace(c);
    Finish(face, s.pendingFaceMesh, 0, 1);
}

void ConvertInsert(const BlockReference& insert) {
    DxfToolkitState& s = S();
    const BlockRecord* block = s.drawing ? s.drawing->blockRecord(insert.block) : nullptr;
    if (!block)
        return;
    // A symbol may have been renamed to avoid a clash, so the name recorded for the block's handle
    // goes first: an insert of "DOOR" must find the symbol made as "DOOR1". The block's own name
    // is the fallback.
    std::string name = block->name();
    for (const DxfToolkitBlockName& b : s.blockNames)
        if (b.handle == block->handle())
            name = b.name;
    double scales[3] = {insert.scale.x, insert.scale.y, insert.scale.z};
    ImpResult r;
    EntData* instance = nullptr;
    ImpCreateSymbolInstance(&r, name.c_str(), P(insert.position), scales, insert.rotation, &instance, s.list);
    Finish(insert, instance, 0, 1);
}

// The text form of the solid is preferred and the binary form is used when there is no text; both
// go to the same reader. If nothing comes back, Finish ignores the null.
void ConvertModeler(const ModelerEntity& m) {
    EntData* made = nullptr;
    if (!m.satData.empty())
        DwgImport_ReadSatFile(m.satData.data(), m.satData.size(), &made);
    else if (!m.sabData.empty())
        DwgImport_ReadSatFile(reinterpret_cast<const char*>(m.sabData.data()), m.sabData.size(), &made);
    Finish(m, made, 0, 1);
}

}  // namespace

uint8_t DxfToolkit_CleanTextCodes(std::string& text) { return DwgImport_ParseTextCodes(text); }

// Removes one formatting code at the very start. Codes with a value go up to the semicolon, so
// "\A1;Text" becomes "Text", and simple switches lose two characters, so "\LText" does too. Codes
// further on are left for DxfToolkit_CleanTextCodes.
void DxfToolkit_StripMTextLead(std::string& text) {
    if (text.size() < 2 || text[0] != '\\')
        return;
    if (std::strchr("ACHQWTFfS", text[1]) && text.find(';') != std::string::npos)
        text.erase(0, text.find(';') + 1);
    else if (std::strchr("LlOoP", text[1]))
        text.erase(0, 2);
}

// Called for the records of blocks and of model and paper space, in file order. The order matters,
// because polylines are put together from several records and faces are joined with their
// predecessor.
void DxfToolkit_ConvertEntity(const DxfToolkitRecord& record) {
    if (!record.entity)
        return;
    const Entity& e = *record.entity;
    DxfToolkitState& s = S();
    // Returning here leaves previousType alone, so a hidden entity between two faces does not
    // break their run.
    if (e.invisible)
        return;
    ImpResult r;
    EntData* made = nullptr;
    switch (record.type) {
    case kDxtLine:
    case kDxt3dLine: {
        const auto& l = cast<drawing::Line>(e);
        ImpCreateLine(&r, P(l.start), P(l.end), &made);
        Finish(e, made, 0, 1);
        break;
    }
    case kDxtPoint:
        ImpCreatePoint(&r, P(cast<drawing::Point>(e).position), &made);
        Finish(e, made, 0, 1);
        break;
    case kDxtCircle: {
        const auto& c = cast<drawing::Circle>(e);
        // The centre is stored in the circle's own plane and is turned into world coordinates
        // here, and the curve is built on its normal. Finishing therefore must not extrude it
        // again, hence the last 0; the arc below works the same way.
        if (GEI_MakeFullCircleCurve(&made, P(ocsToWcs(c.extrusion, c.center)), Normal(c), c.radius))
            Finish(e, made, 0, 0);
        break;
    }
    case kDxtArc: {
        const auto& a = cast<drawing::Arc>(e);
        if (GEI_MakeCircularArcCurve(&made, P(ocsToWcs(a.extrusion, a.center)), Normal(a), a.radius,
                                     a.startAngle, a.endAngle))
            Finish(e, made, 0, 0);
        break;
    }
    case kDxtEllipse: {
        const auto& el = cast<drawing::Ellipse>(e);
        // An ellipse is stored in world coordinates already, so its centre needs no conversion,
        // and again no extrusion follows.
        if (GEI_MakeEllipseCurve(&made, P(el.center), Normal(el), P(el.majorAxis), el.radiusRatio,
                                 el.startParam, el.endParam))
            Finish(e, made, 0, 0);
        break;
    }
    case kDxtSpline: {
        const auto& sp = cast<drawing::Spline>(e);
        // Fit points take precedence over control points. A spline with neither fit points nor at
        // least three control points makes nothing.
        if (sp.fitPoints.empty() && sp.controlPoints.size() > 2) {
            std::vector<Pt3D> pts;
            for (const drawing::Point3& p : sp.controlPoints)
                pts.push_back(P(p));
            // Three control points become four by doubling the middle one: a, b, c turns into a,
            // b, b, c.
            if (pts.size() == 3)
                pts.insert(pts.begin() + 1, pts[1]);
            if (ImpCreateBSpline(&r, pts.data(), static_cast<int32_t>(pts.size()), &made) == 0)
                Finish(e, made, 0, 1);
            else
                delete made;
        } else if (!sp.fitPoints.empty()) {
            std::vector<Pt3D> pts;
            for (const drawing::Point3& p : sp.fitPoints)
                pts.push_back(P(p));
            ImpCreateBSplineWithTangents(&r, pts.data(), static_cast<int32_t>(pts.size()),
                                         P(sp.startTangent), P(sp.endTangent), &made);
            Finish(e, made, 0, 1);
        }
        break;
    }
    case kDxtText: {
        const auto& t = cast<drawing::Text>(e);
        if (!t.textString.empty())
            MakeText(e, t.position, DwgImport_ProgramText(t.textString), t.height,
                     t.rotation, nullptr, false);
        break;
    }
    case kDxtMText: {
        const auto& m = cast<MText>(e);
        // Counted as not converted first; MakeText takes it back once the text exists.
        ++s.counts.mtexts;
        std::string text = DwgImport_ProgramText(m.contents);
        DxfToolkit_StripMTextLead(text);
        MakeText(e, m.location, text, m.textHeight, 0.0, nullptr, true);
        break;
    }
    case kDxtAttDef: {
        const auto& a = cast<AttributeDefinition>(e);
        if (a.isInvisible())
            break;
        // A definition without a default text shows its tag instead, and the prompt becomes the
        // entity's name.
        const std::string text = a.textString.empty() ? a.tag : a.textString;
        if (!text.empty())
            MakeText(e, a.position, DwgImport_ProgramText(text), a.height, a.rotation,
                     DwgImport_ProgramText(a.prompt).c_str(), false);
        break;
    }
    case kDxtAttrib: {
        const auto& a = cast<Attribute>(e);
        if (a.isInvisible() || a.textString.empty())
            break;
        MakeText(e, a.position, DwgImport_ProgramText(a.textString), a.height,
                 a.rotation, DwgImport_ProgramText(a.tag).c_str(), false);
        break;
    }
    case kDxtSolid:
    case kDxtTrace: {
        // The drawing stores the corners in a zigzag, so the last two are exchanged to walk round
        // the outline: (0,0), (1,0), (0,1), (1,1) becomes (0,0), (1,0), (1,1), (0,1). Otherwise
        // the polygon would cross itself.
        const auto& corners = record.type == kDxtSolid ? cast<Solid2d>(e).corners : cast<Trace>(e).corners;
        Pt3D q[4] = {P(ocsToWcs(e.extrusion, corners[0])), P(ocsToWcs(e.extrusion, corners[1])),
                     P(ocsToWcs(e.extrusion, corners[3])), P(ocsToWcs(e.extrusion, corners[2]))};
        ImpCreatePoly(&r, q, 4, &made);
        if (made) {
            DxfToolkit_FinishEntity(e, made, 0, 0);
            // A solid is filled with its pen colour, which finishing has just set; a trace stays
            // an outline.
            if (record.type == kDxtSolid) {
                RGB8 pen;
                if (ImpGetPenColor(&r, made, &pen) == 0)
                    made->SetFillAttribute(EntData::kFillColor, pen, 0);
            }
        }
        break;
    }
    case kDxt3dFace:
        ConvertFace(cast<drawing::Face>(e));
        break;
    case kDxtPolyline:
        PolylineStart(e);
        break;
    case kDxtVertex:
        if (s.polylineOpen)
            if (const auto* v = tryCast<drawing::Vertex>(&e))
                PolylineVertex(e, *v);
        break;
    case kDxtSeqEnd:
        // A sequence end also closes the attributes of an insert, so it counts just while a
        // polyline is open.
        if (s.polylineOpen)
            PolylineEnd(e);
        break;
    case kDxtLwPolyline:
        ConvertLwPolyline(cast<LwPolyline>(e));
        break;
    case kDxtRay: {
        const auto& ray = cast<drawing::Ray>(e);
        ConvertConstruction(ray.basePoint, ray.direction, true);
        break;
    }
    case kDxtXline: {
        const auto& x = cast<drawing::Xline>(e);
        ConvertConstruction(x.basePoint, x.direction, false);
        break;
    }
    case kDxtInsert:
        ConvertInsert(cast<BlockReference>(e));
        break;
    case kDxtRegion:
    case kDxt3dSolid:
    case kDxtBody:
        ConvertModeler(cast<ModelerEntity>(e));
        break;
    case kDxtBlock:
    // The markers are handled in DxfToolkit_ImportBlocks and make no entity here.
    case kDxtEndBlock:
        break;
    case kDxtDimension:
        // Raised first and lowered again by Made(), so what remains is the number of dimensions
        // not converted.
        ++s.counts.dimensions;
        DxfToolkit_ConvertDimension(record);
        break;
    // This kind and those below it make no entity; they are counted by kind.
    case kDxtShape: ++s.counts.shapes; break;
    case kDxtViewport: ++s.counts.viewports; break;
    case kDxtTolerance: ++s.counts.tolerances; break;
    case kDxtLeader: ++s.counts.leaders; break;
    case kDxtMLine: ++s.counts.mlines; break;
    case kDxtImage: ++s.counts.images; break;
    case kDxtHatch: ++s.counts.hatches; break;
    case kDxtOle2Frame: ++s.counts.oleFrames; break;
    case kDxtCustom: ++s.counts.custom; break;
    default: ++s.counts.unknown; break;
    }
    // Set even when nothing was made, so any visible record between two 3D faces starts a new face
    // mesh.
    s.previousType = record.type;
}
