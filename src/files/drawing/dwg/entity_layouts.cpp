// The layouts of the DWG entities, R13 to R2000, each one routine for reading and writing (the
// stream's kReading tells which), and the common entity data every entity opens with.
#include "files/drawing/dwg/entity_layouts.h"

#include <memory>

#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/layout_context.h"

namespace drawing::dwg {

namespace {

// What the common entity data gives besides the entity's own fields.
struct EntityCommon {
    uint8_t mode = 0;       // 0 the owner is named, 1 paper space, 2 model space
    bool noLinks = true;    // the previous and next entity are the handles - 1 and + 1
    Handle owner = kNullHandle;
    Handle previous = kNullHandle, next = kNullHandle;
    uint8_t linetypeFlags = 0;   // R2000
    uint8_t plotStyleFlags = 0;  // R2000
    Handle plotStyle = kNullHandle;
};

template <class IO> void CommonEntityData(Ctx<IO>& c, Entity& e, EntityCommon& k) {
    c.d.BB(k.mode);
    int32_t n = 0;
    const size_t reactors = c.count(n, e.reactors.size(), true);
    // R13 and R14 say whether the line type is by layer; R2000 gives the line type's flags.
    bool byLayerLinetype = e.linetype == kNullHandle;
    if (!c.r2000())
        c.d.B(byLayerLinetype);
    c.d.B(k.noLinks);
    int16_t color = static_cast<int16_t>(e.color.index());
    c.d.CMC(color);
    if constexpr (IO::kReading)
        e.color = Color::fromIndex(color < 0 ? -color : color);
    c.d.BD(e.linetypeScale);
    if (c.r2000()) {
        c.d.BB(k.linetypeFlags);
        c.d.BB(k.plotStyleFlags);
    }
    int16_t invisibility = e.invisible ? 1 : 0;
    c.d.BS(invisibility);
    e.invisible = invisibility & 1;
    if (c.r2000()) {
        uint8_t weight = static_cast<uint8_t>(lineWeightIndex(e.lineWeight));
        c.d.RC(weight);
        if constexpr (IO::kReading)
            e.lineWeight = lineWeightOfIndex(weight);
    }
    // The handles: the owner (when the mode names none, the entity lies in a space), the
    // reactors, the extension dictionary, the layer, the line type and the links.
    if (k.mode == 0)
        c.ref(k.owner, 4);
    c.refs(e.reactors, reactors, 4);
    c.ref(e.extensionDictionary, 3);
    if (!c.r2000()) {
        c.ref(e.layer, 5);
        if (!byLayerLinetype)
            c.ref(e.linetype, 5);
        if constexpr (IO::kReading)
            if (byLayerLinetype)
                e.linetype = kNullHandle;
    }
    if (!k.noLinks) {
        c.ref(k.previous, 4);
        c.ref(k.next, 4);
    }
    if (c.r2000()) {
        c.ref(e.layer, 5);
        if (k.linetypeFlags == 3)
            c.ref(e.linetype, 5);
        if (k.plotStyleFlags == 3)
            c.ref(k.plotStyle, 5);
    }
}

// Points of the R2000 forms that take their default from a value given before.
template <class IO> void DefaultedPoint3(IO& io, Point3& p, const Point3& def) {
    io.DD(p.x, def.x);
    io.DD(p.y, def.y);
    io.DD(p.z, def.z);
}

template <class IO> void LineLayout(Ctx<IO>& c, Line& l) {
    if (!c.r2000()) {
        c.d.BD3(l.start);
        c.d.BD3(l.end);
    } else {
        bool zZero = l.start.z == 0.0 && l.end.z == 0.0;
        c.d.B(zZero);
        c.d.RD(l.start.x);
        c.d.DD(l.end.x, l.start.x);
        c.d.RD(l.start.y);
        c.d.DD(l.end.y, l.start.y);
        if (!zZero) {
            c.d.RD(l.start.z);
            c.d.DD(l.end.z, l.start.z);
        } else if constexpr (IO::kReading) {
            l.start.z = l.end.z = 0.0;
        }
    }
    c.d.BT(l.thickness);
    c.d.BE(l.extrusion);
}

template <class IO> void PointLayout(Ctx<IO>& c, Point& p) {
    c.d.BD3(p.position);
    c.d.BT(p.thickness);
    c.d.BE(p.extrusion);
    c.d.BD(p.xAxisAngle);
}

template <class IO> void CircleLayout(Ctx<IO>& c, Circle& o) {
    c.d.BD3(o.center);
    c.d.BD(o.radius);
    c.d.BT(o.thickness);
    c.d.BE(o.extrusion);
}

template <class IO> void ArcLayout(Ctx<IO>& c, Arc& a) {
    c.d.BD3(a.center);
    c.d.BD(a.radius);
    c.d.BT(a.thickness);
    c.d.BE(a.extrusion);
    c.d.BD(a.startAngle);
    c.d.BD(a.endAngle);
}

template <class IO> void EllipseLayout(Ctx<IO>& c, Ellipse& e) {
    c.d.BD3(e.center);
    c.d.BD3(e.majorAxis);
    c.d.BD3(e.extrusion);
    c.d.BD(e.radiusRatio);
    c.d.BD(e.startParam);
    c.d.BD(e.endParam);
    if constexpr (IO::kReading)
        if (!(e.radiusRatio > 0.0 && e.radiusRatio <= 1.0 + 1e-12))
            c.d.fail("an ellipse with the axis ratio " + std::to_string(e.radiusRatio));
}

// A spline by its control points, knots and weights (scenario 1) or by its fit points with the
// tangents at its ends (scenario 2). The file keeps no planar or linear flag.
template <class IO> void SplineLayout(Ctx<IO>& c, Spline& s) {
    int32_t scenario = s.fitPoints.empty() || !s.controlPoints.empty() ? 1 : 2;
    c.d.BL(scenario);
    if constexpr (IO::kReading)
        if (scenario != 1 && scenario != 2)
            c.d.fail("a spline of the scenario " + std::to_string(scenario));
    int32_t degree = s.degree;
    c.d.BL(degree);
    if constexpr (IO::kReading) {
        if (degree < 1 || degree > 25)
            c.d.fail("a spline of degree " + std::to_string(degree));
        s.degree = static_cast<int16_t>(degree);
    }
    int32_t knots = static_cast<int32_t>(s.knots.size()), points = static_cast<int32_t>(s.controlPoints.size());
    int32_t fits = static_cast<int32_t>(s.fitPoints.size());
    bool weighted = !s.weights.empty();
    if (scenario == 2) {
        c.d.BD(s.fitTolerance);
        c.d.BD3(s.startTangent);
        c.d.BD3(s.endTangent);
        c.d.BL(fits);
        if constexpr (IO::kReading) {
            s.fitPoints.assign(c.d.checkCount(fits, 6, "spline fit points"), {});
            s.knots.clear(), s.controlPoints.clear(), s.weights.clear();
        }
    } else {
        bool rational = s.isRational(), closed = s.isClosed(), periodic = s.isPeriodic();
        c.d.B(rational);
        c.d.B(closed);
        c.d.B(periodic);
        c.d.BD(s.knotTolerance);
        c.d.BD(s.controlTolerance);
        c.d.BL(knots);
        c.d.BL(points);
        c.d.B(weighted);
        if constexpr (IO::kReading) {
            s.flags = static_cast<int16_t>((rational ? Spline::kRational : 0) | (closed ? Spline::kClosed : 0) |
                                           (periodic ? Spline::kPeriodic : 0));
            // Each knot takes at least 2 bits, each control point 6 (and its weight 2 more).
            s.knots.assign(c.d.checkCount(knots, 2, "spline knots"), 0.0);
            const size_t n = c.d.checkCount(points, weighted ? 8 : 6, "spline control points");
            if (c.d.bitsLeft() < s.knots.size() * 2 + n * (weighted ? 8 : 6))
                c.d.fail("a spline of " + std::to_string(knots) + " knots and " + std::to_string(points) +
                         " control points in fewer bits");
            s.controlPoints.assign(n, {});
            s.weights.assign(weighted ? n : 0, 1.0);
            s.fitPoints.clear();
        }
    }
    for (double& k : s.knots)
        c.d.BD(k);
    for (size_t i = 0; i < s.controlPoints.size(); ++i) {
        c.d.BD3(s.controlPoints[i]);
        if (weighted)
            c.d.BD(s.weights[i]);
    }
    for (Point3& p : s.fitPoints)
        c.d.BD3(p);
}

template <class IO, class L> void LineLikeLayout(Ctx<IO>& c, L& l) {
    c.d.BD3(l.basePoint);
    c.d.BD3(l.direction);
}

template <class IO> void FaceLayout(Ctx<IO>& c, Face& f) {
    if (!c.r2000()) {
        for (Point3& p : f.corners)
            c.d.BD3(p);
        c.d.BS(f.invisibleEdges);
        return;
    }
    bool noFlags = f.invisibleEdges == 0;
    c.d.B(noFlags);
    bool zZero = f.corners[0].z == 0.0;
    c.d.B(zZero);
    c.d.RD(f.corners[0].x);
    c.d.RD(f.corners[0].y);
    if (!zZero)
        c.d.RD(f.corners[0].z);
    else if constexpr (IO::kReading)
        f.corners[0].z = 0.0;
    for (size_t i = 1; i < 4; ++i)
        DefaultedPoint3(c.d, f.corners[i], f.corners[i - 1]);
    if (!noFlags)
        c.d.BS(f.invisibleEdges);
    else if constexpr (IO::kReading)
        f.invisibleEdges = 0;
}

// SOLID and TRACE: four corners in the OCS at one elevation.
template <class IO, class S> void SolidLayout(Ctx<IO>& c, S& s) {
    c.d.BT(s.thickness);
    double elevation = s.corners[0].z;
    c.d.BD(elevation);
    for (Point3& p : s.corners) {
        Point2 xy{p.x, p.y};
        c.d.RD2(xy);
        if constexpr (IO::kReading)
            p = {xy.x, xy.y, elevation};
    }
    c.d.BE(s.extrusion);
}

template <class IO> void TextLayout(Ctx<IO>& c, Text& t) {
    double elevation = t.position.z;
    Point2 insertion{t.position.x, t.position.y};
    Point2 alignment{t.alignmentPoint.x, t.alignmentPoint.y};
    if (!c.r2000()) {
        c.d.BD(elevation);
        c.d.RD2(insertion);
        c.d.RD2(alignment);
        c.d.BD3(t.extrusion);
        c.d.BD(t.thickness);
        c.d.BD(t.oblique);
        c.d.BD(t.rotation);
        c.d.BD(t.height);
        c.d.BD(t.widthFactor);
        c.d.TV(t.textString);
        c.d.BS(t.generationFlags);
        c.d.BS(t.horizontalMode);
        c.d.BS(t.verticalMode);
    } else {
        // The data flags say which fields keep their defaults and are left out.
        uint8_t f = static_cast<uint8_t>((elevation == 0.0 ? 0x01 : 0) |
                                         (alignment.x == 0.0 && alignment.y == 0.0 ? 0x02 : 0) |
                                         (t.oblique == 0.0 ? 0x04 : 0) | (t.rotation == 0.0 ? 0x08 : 0) |
                                         (t.widthFactor == 1.0 ? 0x10 : 0) | (t.generationFlags == 0 ? 0x20 : 0) |
                                         (t.horizontalMode == 0 ? 0x40 : 0) | (t.verticalMode == 0 ? 0x80 : 0));
        c.d.RC(f);
        if constexpr (IO::kReading) {
            elevation = 0.0, alignment = {}, t.oblique = 0.0, t.rotation = 0.0, t.widthFactor = 1.0;
            t.generationFlags = t.horizontalMode = t.verticalMode = 0;
        }
        if (!(f & 0x01))
            c.d.RD(elevation);
        c.d.RD2(insertion);
        if (!(f & 0x02)) {
            c.d.DD(alignment.x, insertion.x);
            c.d.DD(alignment.y, insertion.y);
        }
        c.d.BE(t.extrusion);
        c.d.BT(t.thickness);
        if (!(f & 0x04))
            c.d.RD(t.oblique);
        if (!(f & 0x08))
            c.d.RD(t.rotation);
        c.d.RD(t.height);
        if (!(f & 0x10))
            c.d.RD(t.widthFactor);
        c.d.TV(t.textString);
        if (!(f & 0x20))
            c.d.BS(t.generationFlags);
        if (!(f & 0x40))
            c.d.BS(t.horizontalMode);
        if (!(f & 0x80))
            c.d.BS(t.verticalMode);
    }
    if constexpr (IO::kReading) {
        t.position = {insertion.x, insertion.y, elevation};
        t.alignmentPoint = {alignment.x, alignment.y, alignment.x == 0.0 && alignment.y == 0.0 ? 0.0 : elevation};
    }
    c.ref(t.style, 5);
}

template <class IO> void MtextLayout(Ctx<IO>& c, MText& t) {
    c.d.BD3(t.location);
    c.d.BD3(t.extrusion);
    c.d.BD3(t.direction);
    c.d.BD(t.referenceWidth);
    c.d.BD(t.textHeight);
    c.d.BS(t.attachment);
    c.d.BS(t.drawingDirection);
    c.d.BD(t.actualHeight);
    c.d.BD(t.actualWidth);
    c.d.TV(t.contents);
    if (c.r2000()) {
        c.d.BS(t.lineSpacingStyle);
        c.d.BD(t.lineSpacingFactor);
        bool unknown = false;
        c.d.B(unknown);
    }
    c.ref(t.style, 5);
}

template <class IO, class A> void AttributeFields(Ctx<IO>& c, A& a) {
    TextLayout(c, a);
    c.d.TV(a.tag);
    c.d.BS(a.fieldLength);
    uint8_t flags = static_cast<uint8_t>(a.flags);
    c.d.RC(flags);
    a.flags = flags;
}

template <class IO> void AttdefLayout(Ctx<IO>& c, AttributeDefinition& a) {
    AttributeFields(c, a);
    c.d.TV(a.prompt);
}

// INSERT and MINSERT: the attributes are named by the first and the last (the others follow
// from the attributes' links), the sequence end after them.
template <class IO> void InsertLayout(Ctx<IO>& c, BlockReference& b, MInsertBlock* m) {
    c.d.BD3(b.position);
    if (!c.r2000()) {
        c.d.BD3(b.scale);
    } else {
        Vector3& s = b.scale;
        uint8_t f = s.x == 1.0 && s.y == 1.0 && s.z == 1.0 ? 3 : s.x == 1.0 ? 1 : (s.y == s.x && s.z == s.x) ? 2 : 0;
        c.d.BB(f);
        switch (f) {
        case 3:
            s = {1, 1, 1};
            break;
        case 1:
            s.x = 1.0;
            c.d.DD(s.y, 1.0);
            c.d.DD(s.z, 1.0);
            break;
        case 2:
            c.d.RD(s.x);
            s.y = s.z = s.x;
            break;
        default:
            c.d.RD(s.x);
            c.d.DD(s.y, s.x);
            c.d.DD(s.z, s.x);
            break;
        }
    }
    c.d.BD(b.rotation);
    c.d.BD3(b.extrusion);
    bool hasAttributes = !b.attributes.empty() || (c.out && c.out->firstOwned);
    c.d.B(hasAttributes);
    if (m) {
        c.d.BS(m->columns);
        c.d.BS(m->rows);
        c.d.BD(m->columnSpacing);
        c.d.BD(m->rowSpacing);
    }
    c.ref(b.block, 5);
    if (hasAttributes) {
        Handle first = c.out ? c.out->firstOwned : kNullHandle;
        Handle last = c.out ? c.out->lastOwned : kNullHandle;
        Handle seqEnd = c.out ? c.out->seqEnd : b.seqEnd;
        c.ref(first, 4);
        c.ref(last, 4);
        c.ref(seqEnd, 3);
        if (c.out)
            c.out->firstOwned = first, c.out->lastOwned = last, c.out->seqEnd = seqEnd;
    }
}

// The first and last entity an entity owns (vertices) and its sequence end, from the reader's
// record or, when writing, from the owner.
template <class IO> void OwnedHandles(Ctx<IO>& c, const VertexOwner& owner) {
    Handle first = c.out ? c.out->firstOwned : (owner.vertices.empty() ? kNullHandle : owner.vertices.front());
    Handle last = c.out ? c.out->lastOwned : (owner.vertices.empty() ? kNullHandle : owner.vertices.back());
    Handle seqEnd = c.out ? c.out->seqEnd : owner.seqEnd;
    c.ref(first, 4);
    c.ref(last, 4);
    c.ref(seqEnd, 3);
    if (c.out)
        c.out->firstOwned = first, c.out->lastOwned = last, c.out->seqEnd = seqEnd;
}

template <class IO> void Polyline2dLayout(Ctx<IO>& c, Polyline2d& p) {
    c.d.BS(p.flags);
    c.d.BS(p.curveType);
    c.d.BD(p.startWidth);
    c.d.BD(p.endWidth);
    c.d.BT(p.thickness);
    c.d.BD(p.elevation);
    c.d.BE(p.extrusion);
    OwnedHandles(c, p);
}

// The 3D polyline keeps its spline kind (1 quadratic, 2 cubic) and its closed bit in two bytes.
template <class IO> void Polyline3dLayout(Ctx<IO>& c, Polyline3d& p) {
    uint8_t spline = p.curveType == 5 ? 1 : p.curveType == 6 ? 2 : 0;
    uint8_t closed = p.isClosed() ? 1 : 0;
    c.d.RC(spline);
    c.d.RC(closed);
    if constexpr (IO::kReading) {
        p.curveType = spline == 1 ? 5 : spline == 2 ? 6 : 0;
        p.flags = static_cast<int16_t>(((closed & 1) ? Polyline3d::kClosed : 0) | (spline ? Polyline3d::kSplineFit : 0));
    }
    OwnedHandles(c, p);
}

template <class IO> void PolyfaceLayout(Ctx<IO>& c, PolyFaceMesh& p) {
    c.d.BS(p.numVertices);
    c.d.BS(p.numFaces);
    OwnedHandles(c, p);
}

template <class IO> void MeshLayout(Ctx<IO>& c, PolygonMesh& p) {
    // The file's flags carry the mesh bit (16), which the class stands for.
    int16_t flags = static_cast<int16_t>(p.flags | 16);
    c.d.BS(flags);
    p.flags = static_cast<int16_t>(flags & ~16);
    c.d.BS(p.surfaceType);
    c.d.BS(p.mSize);
    c.d.BS(p.nSize);
    c.d.BS(p.mDensity);
    c.d.BS(p.nDensity);
    OwnedHandles(c, p);
}

template <class IO> void VertexFlags(Ctx<IO>& c, Vertex& v) {
    uint8_t flags = static_cast<uint8_t>(v.flags);
    c.d.RC(flags);
    v.flags = flags;
}

template <class IO> void Vertex2dLayout(Ctx<IO>& c, Vertex2d& v) {
    VertexFlags(c, v);
    c.d.BD3(v.position);
    // A negative start width stands for equal start and end widths.
    double start = v.startWidth;
    const bool same = v.startWidth == v.endWidth && v.startWidth > 0.0;
    if constexpr (!IO::kReading)
        if (same)
            start = -v.startWidth;
    c.d.BD(start);
    if (start < 0.0) {
        v.startWidth = v.endWidth = -start;
    } else {
        v.startWidth = start;
        c.d.BD(v.endWidth);
    }
    c.d.BD(v.bulge);
    c.d.BD(v.tangentDirection);
}

template <class IO> void Vertex3dLayout(Ctx<IO>& c, Vertex& v) {
    VertexFlags(c, v);
    c.d.BD3(v.position);
}

template <class IO> void FaceRecordLayout(Ctx<IO>& c, FaceRecord& f) {
    for (int16_t& i : f.vertexIndices)
        c.d.BS(i);
    if constexpr (IO::kReading)
        f.flags = 128;  // a face record, as the exchange format flags it
}

// The lightweight polyline's flags in the file: which optional fields follow.
enum LwFlags : int16_t {
    kLwExtrusion = 1, kLwThickness = 2, kLwConstantWidth = 4, kLwElevation = 8, kLwBulges = 16,
    kLwWidths = 32, kLwPlinegen = 256, kLwClosed = 512,
};

template <class IO> void LwPolylineLayout(Ctx<IO>& c, LwPolyline& p) {
    bool anyBulge = false, anyWidth = false;
    for (const auto& v : p.vertices)
        anyBulge |= v.bulge != 0.0, anyWidth |= v.startWidth != 0.0 || v.endWidth != 0.0;
    int16_t f = static_cast<int16_t>((p.extrusion != kZAxis ? kLwExtrusion : 0) | (p.thickness != 0.0 ? kLwThickness : 0) |
                                     (p.constantWidth != 0.0 ? kLwConstantWidth : 0) |
                                     (p.elevation != 0.0 ? kLwElevation : 0) | (anyBulge ? kLwBulges : 0) |
                                     (anyWidth ? kLwWidths : 0) |
                                     ((p.flags & LwPolyline::kPlinegen) ? kLwPlinegen : 0) |
                                     ((p.flags & LwPolyline::kClosed) ? kLwClosed : 0));
    c.d.BS(f);
    if constexpr (IO::kReading)
        p.flags = static_cast<int16_t>(((f & kLwClosed) ? LwPolyline::kClosed : 0) |
                                       ((f & kLwPlinegen) ? LwPolyline::kPlinegen : 0));
    if (f & kLwConstantWidth)
        c.d.BD(p.constantWidth);
    if (f & kLwElevation)
        c.d.BD(p.elevation);
    if (f & kLwThickness)
        c.d.BD(p.thickness);
    if (f & kLwExtrusion)
        c.d.BD3(p.extrusion);
    int32_t n = static_cast<int32_t>(p.vertices.size());
    int32_t bulges = anyBulge ? n : 0, widths = anyWidth ? n : 0;
    c.d.BL(n);
    if (f & kLwBulges)
        c.d.BL(bulges);
    if (f & kLwWidths)
        c.d.BL(widths);
    if constexpr (IO::kReading) {
        // Each point takes at least 4 bits, each bulge 2, each pair of widths 4.
        p.vertices.assign(c.d.checkCount(n, c.r2000() ? 4 : 128, "polyline points"), {});
        if (bulges < 0 || bulges > n || widths < 0 || widths > n)
            c.d.fail("a polyline of " + std::to_string(n) + " points with " + std::to_string(bulges) +
                     " bulges and " + std::to_string(widths) + " widths");
    }
    for (size_t i = 0; i < p.vertices.size(); ++i) {
        Point2& q = p.vertices[i].point;
        if (!c.r2000() || i == 0) {
            c.d.RD2(q);
        } else {
            const Point2 prev = p.vertices[i - 1].point;
            c.d.DD(q.x, prev.x);
            c.d.DD(q.y, prev.y);
        }
    }
    for (int32_t i = 0; i < bulges; ++i)
        c.d.BD(p.vertices[static_cast<size_t>(i)].bulge);
    for (int32_t i = 0; i < widths; ++i) {
        c.d.BD(p.vertices[static_cast<size_t>(i)].startWidth);
        c.d.BD(p.vertices[static_cast<size_t>(i)].endWidth);
    }
}

// The BLOCK record's name (the block record holds it; it is read and dropped).
template <class IO> void BlockBeginLayout(Ctx<IO>& c, BlockBegin&, const std::string& name) {
    std::string n = name;
    c.d.TV(n);
}

std::unique_ptr<Entity> MakeEntity(int16_t t) {
    switch (t) {
    case type::kText: return std::make_unique<Text>();
    case type::kMtext: return std::make_unique<MText>();
    case type::kAttrib: return std::make_unique<Attribute>();
    case type::kAttdef: return std::make_unique<AttributeDefinition>();
    case type::kBlock: return std::make_unique<BlockBegin>();
    case type::kEndblk: return std::make_unique<BlockEnd>();
    case type::kSeqend: return std::make_unique<SequenceEnd>();
    case type::kInsert: return std::make_unique<BlockReference>();
    case type::kMinsert: return std::make_unique<MInsertBlock>();
    case type::kArc: return std::make_unique<Arc>();
    case type::kCircle: return std::make_unique<Circle>();
    case type::kLine: return std::make_unique<Line>();
    case type::kPoint: return std::make_unique<Point>();
    case type::kFace3d: return std::make_unique<Face>();
    case type::kSolid: return std::make_unique<Solid2d>();
    case type::kTrace: return std::make_unique<Trace>();
    case type::kEllipse: return std::make_unique<Ellipse>();
    case type::kSpline: return std::make_unique<Spline>();
    case type::kRay: return std::make_unique<Ray>();
    case type::kXline: return std::make_unique<Xline>();
    case type::kLwPolyline: return std::make_unique<LwPolyline>();
    case type::kPolyline2d: return std::make_unique<Polyline2d>();
    case type::kPolyline3d: return std::make_unique<Polyline3d>();
    case type::kPolylinePface: return std::make_unique<PolyFaceMesh>();
    case type::kPolylineMesh: return std::make_unique<PolygonMesh>();
    case type::kVertex2d: return std::make_unique<Vertex2d>();
    case type::kVertex3d: return std::make_unique<Vertex3d>();
    case type::kVertexMesh: return std::make_unique<PolygonMeshVertex>();
    case type::kVertexPface: return std::make_unique<PolyFaceMeshVertex>();
    case type::kVertexPfaceFace: return std::make_unique<FaceRecord>();
    default: return nullptr;
    }
}

int16_t TypeOfEntity(const Entity& e) {
    if (e.isKindOf<MInsertBlock>()) return type::kMinsert;
    if (e.isKindOf<BlockReference>()) return type::kInsert;
    if (e.isKindOf<Attribute>()) return type::kAttrib;
    if (e.isKindOf<AttributeDefinition>()) return type::kAttdef;
    if (e.isKindOf<Text>()) return type::kText;
    if (e.isKindOf<MText>()) return type::kMtext;
    if (e.isKindOf<BlockBegin>()) return type::kBlock;
    if (e.isKindOf<BlockEnd>()) return type::kEndblk;
    if (e.isKindOf<SequenceEnd>()) return type::kSeqend;
    if (e.isKindOf<Arc>()) return type::kArc;
    if (e.isKindOf<Circle>()) return type::kCircle;
    if (e.isKindOf<Line>()) return type::kLine;
    if (e.isKindOf<Point>()) return type::kPoint;
    if (e.isKindOf<Face>()) return type::kFace3d;
    if (e.isKindOf<Solid2d>()) return type::kSolid;
    if (e.isKindOf<Trace>()) return type::kTrace;
    if (e.isKindOf<Ellipse>()) return type::kEllipse;
    if (e.isKindOf<Spline>()) return type::kSpline;
    if (e.isKindOf<Ray>()) return type::kRay;
    if (e.isKindOf<Xline>()) return type::kXline;
    if (e.isKindOf<LwPolyline>()) return type::kLwPolyline;
    if (e.isKindOf<Polyline2d>()) return type::kPolyline2d;
    if (e.isKindOf<Polyline3d>()) return type::kPolyline3d;
    if (e.isKindOf<PolyFaceMesh>()) return type::kPolylinePface;
    if (e.isKindOf<PolygonMesh>()) return type::kPolylineMesh;
    if (e.isKindOf<Vertex2d>()) return type::kVertex2d;
    if (e.isKindOf<Vertex3d>()) return type::kVertex3d;
    if (e.isKindOf<PolygonMeshVertex>()) return type::kVertexMesh;
    if (e.isKindOf<PolyFaceMeshVertex>()) return type::kVertexPface;
    if (e.isKindOf<FaceRecord>()) return type::kVertexPfaceFace;
    return 0;
}

// The kind's own data and handles, after the common entity data.
template <class IO> void KindLayout(Ctx<IO>& c, int16_t t, Entity& e, const std::string& blockName) {
    switch (t) {
    case type::kText: TextLayout(c, cast<Text>(e)); break;
    case type::kMtext: MtextLayout(c, cast<MText>(e)); break;
    case type::kAttrib: AttributeFields(c, cast<Attribute>(e)); break;
    case type::kAttdef: AttdefLayout(c, cast<AttributeDefinition>(e)); break;
    case type::kBlock: BlockBeginLayout(c, cast<BlockBegin>(e), blockName); break;
    case type::kEndblk: case type::kSeqend: break;
    case type::kInsert: InsertLayout(c, cast<BlockReference>(e), nullptr); break;
    case type::kMinsert: InsertLayout(c, cast<BlockReference>(e), &cast<MInsertBlock>(e)); break;
    case type::kArc: ArcLayout(c, cast<Arc>(e)); break;
    case type::kCircle: CircleLayout(c, cast<Circle>(e)); break;
    case type::kLine: LineLayout(c, cast<Line>(e)); break;
    case type::kPoint: PointLayout(c, cast<Point>(e)); break;
    case type::kFace3d: FaceLayout(c, cast<Face>(e)); break;
    case type::kSolid: SolidLayout(c, cast<Solid2d>(e)); break;
    case type::kTrace: SolidLayout(c, cast<Trace>(e)); break;
    case type::kEllipse: EllipseLayout(c, cast<Ellipse>(e)); break;
    case type::kSpline: SplineLayout(c, cast<Spline>(e)); break;
    case type::kRay: LineLikeLayout(c, cast<Ray>(e)); break;
    case type::kXline: LineLikeLayout(c, cast<Xline>(e)); break;
    case type::kLwPolyline: LwPolylineLayout(c, cast<LwPolyline>(e)); break;
    case type::kPolyline2d: Polyline2dLayout(c, cast<Polyline2d>(e)); break;
    case type::kPolyline3d: Polyline3dLayout(c, cast<Polyline3d>(e)); break;
    case type::kPolylinePface: PolyfaceLayout(c, cast<PolyFaceMesh>(e)); break;
    case type::kPolylineMesh: MeshLayout(c, cast<PolygonMesh>(e)); break;
    case type::kVertex2d: Vertex2dLayout(c, cast<Vertex2d>(e)); break;
    case type::kVertex3d: case type::kVertexMesh: case type::kVertexPface: Vertex3dLayout(c, cast<Vertex>(e)); break;
    case type::kVertexPfaceFace: FaceRecordLayout(c, cast<FaceRecord>(e)); break;
    default: break;
    }
}

}  // namespace

bool followsEntityLayout(int16_t t, const DwgClass* cls) {
    if (cls)
        return cls->dxfName == "LWPOLYLINE";
    return MakeEntity(t) != nullptr;
}

void decodeEntity(BitReader& d, const uint8_t* data, size_t size, int32_t bitSize, DecodedObject& out,
                  const DwgClass* cls, const std::string& kindName) {
    // The graphics of an entity that has a preview: a kind kept whole keeps them among its
    // bytes; the others drop them (the program draws the entity from its data).
    if (d.readB()) {
        const int32_t n = d.readRL();
        Bytes graphics;
        d.Bytes(graphics, d.checkCount(n, 8, "preview graphics bytes"));
    }
    if (d.version() < Version::R2000)
        bitSize = d.readRL();
    if (bitSize < 0 || static_cast<size_t>(bitSize) > size * 8 || static_cast<size_t>(bitSize) < d.position())
        d.fail("its size in bits (" + std::to_string(bitSize) + ") leaves the object's data");
    BitReader d2(data, size, d.position(), static_cast<size_t>(bitSize), d.version(), d.where());
    d2.setCodePage(d.codePage());
    BitReader h(data, size, static_cast<size_t>(bitSize), size * 8, d.version(), d.where() + " (handles)");
    Ctx<BitReader> c{d2, h, out.handle, &out};
    const int16_t t = cls && cls->dxfName == "LWPOLYLINE" ? type::kLwPolyline : out.type;
    std::unique_ptr<Entity> e = followsEntityLayout(out.type, cls) ? MakeEntity(t) : nullptr;
    if (!e) {
        // Kept whole, with its class name and its bits, placed by its common data.
        auto g = std::make_unique<GenericEntity>(kindName, cls ? cls->cppName : std::string());
        g->rawGroups.push_back(GroupValue::integer(90, static_cast<int64_t>(size * 8)));
        g->rawGroups.push_back(GroupValue::binary(310, Bytes(data, data + size)));
        e = std::move(g);
        out.keptWhole = true;
    }
    EntityCommon k;
    CommonEntityData(c, *e, k);
    if (!out.keptWhole)
        KindLayout(c, t, *e, std::string());
    if (d2.position() > static_cast<size_t>(bitSize))
        d2.fail("the entity's data runs into its handles");
    out.isEntity = true;
    out.entityMode = k.mode;
    out.owner = k.owner;
    out.linetypeFlags = c.r2000() ? k.linetypeFlags : (e->linetype ? 3 : 0);
    if (k.noLinks) {
        // The links are taken as the neighbouring handles.
        out.previous = out.handle > 1 ? out.handle - 1 : kNullHandle;
        out.next = out.handle + 1;
    } else {
        out.previous = k.previous;
        out.next = k.next;
    }
    out.object = std::move(e);
}

bool writesEntityLayout(const Entity& entity) { return TypeOfEntity(entity) != 0; }

Bytes encodeEntity(const Entity& entity, Version version, int codePage, Handle self, Handle previous, Handle next,
                   Handle firstOwned, Handle lastOwned, const std::vector<RawXData>* xdata) {
    const int16_t t = TypeOfEntity(entity);
    if (t == 0)
        throw Error(ErrorCode::NotImplemented, "DWG: entities of the kind " + entity.dxfName() + " are not written yet");
    std::unique_ptr<Object> copy = entity.clone();
    auto& e = static_cast<Entity&>(*copy);
    BitWriter body(version), h(version);
    body.setCodePage(codePage);
    DecodedObject links;
    links.firstOwned = firstOwned;
    links.lastOwned = lastOwned;
    if (const auto* b = tryCast<BlockReference>(&entity))
        links.seqEnd = b->seqEnd;
    if (const auto* o = dynamic_cast<const VertexOwner*>(&entity)) {
        links.seqEnd = o->seqEnd;
        if (!firstOwned && !o->vertices.empty())
            links.firstOwned = o->vertices.front(), links.lastOwned = o->vertices.back();
    }
    Ctx<BitWriter> c{body, h, self, &links};
    EntityCommon k;
    k.owner = entity.owner;
    k.noLinks = previous == kNullHandle && next == kNullHandle;
    k.previous = previous;
    k.next = next;
    k.linetypeFlags = entity.linetype ? 3 : 0;
    CommonEntityData(c, e, k);
    std::string blockName;
    if (t == type::kBlock && entity.database())
        blockName = entity.database()->recordName(entity.owner);
    KindLayout(c, t, e, blockName);

    BitWriter pre(version), afterSize(version);
    pre.writeBS(t);
    afterSize.writeH({0, self});
    WriteExtendedData(afterSize, xdata);
    afterSize.writeB(false);  // no preview graphics
    return FrameObject(version, pre, afterSize, body, h);
}

}  // namespace drawing::dwg
