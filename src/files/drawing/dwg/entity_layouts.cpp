// The layouts of the DWG entities, R13 to R2000, each one routine for reading and writing (the
// stream's kReading tells which), and the common entity data every entity opens with.
#include "files/drawing/dwg/entity_layouts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/layout_context.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/text_codec.h"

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
    // R2007 and later: the material (3 names one) and the shadows; R2010 and later the
    // visual styles (full, face, edge) each named when its flag is set; R2013 and later
    // whether the data store holds data of the entity.
    uint8_t materialFlags = 0;
    uint8_t shadowFlags = 0;
    Handle material = kNullHandle;
    bool fullVisualStyle = false, faceVisualStyle = false, edgeVisualStyle = false;
    Handle visualStyles[3] = {kNullHandle, kNullHandle, kNullHandle};
    bool hasDataStore = false;
};

// The entity colour of R2004 and later: the index with flags (0x8000 a true colour follows,
// 0x4000 a colour-book colour is named in the handles, 0x2000 a transparency follows). Whether
// a colour-book handle follows.
template <class IO> bool EntityColor(IO& io, Color& color) {
    int16_t word = 0;
    int32_t rgb = 0, transparency = 0;
    if constexpr (!IO::kReading) {
        word = static_cast<int16_t>(color.isTrueColor() ? 0x8000 | color.index() : color.index());
        rgb = static_cast<int32_t>(0xC2000000u | color.trueColorValue());
    }
    io.BS(word);
    const uint16_t flags = static_cast<uint16_t>(word);
    if (flags & 0x8000)
        io.BL(rgb);
    if (flags & 0x2000)
        io.BL(transparency);
    if constexpr (IO::kReading) {
        const int index = flags & 0x1FF;
        if (flags & 0x8000)
            color = Color::fromTrueColorValue(static_cast<uint32_t>(rgb) & 0xFFFFFF);
        else
            color = Color::fromIndex(index <= 256 ? index : 256);
    }
    return flags & 0x4000;
}

// A colour of R2004 and later in its full form: an index (0), the colour word (its high byte
// the method: 0xC0 by layer, 0xC1 by block, 0xC2 a true colour, 0xC3 an index) and a byte whose
// bits say that the colour's name (1) and its book's name (2) follow.
template <class IO> void FullColor(IO& io, Color& color) {
    int16_t index = 0;
    int32_t word = 0;
    uint8_t names = 0;
    std::string name, book;
    if constexpr (!IO::kReading) {
        const uint32_t w = color.isByLayer()   ? 0xC0000000u
                           : color.isByBlock() ? 0xC1000000u
                           : color.isTrueColor() ? 0xC2000000u | color.trueColorValue()
                                                 : 0xC3000000u | static_cast<uint32_t>(color.index() & 0xFF);
        word = static_cast<int32_t>(w);
        if (!color.name().empty()) {
            // The name is kept "BOOK$COLOR".
            const size_t at = color.name().find('$');
            names = at == std::string::npos ? 1 : 3;
            name = at == std::string::npos ? color.name() : color.name().substr(at + 1);
            book = at == std::string::npos ? std::string() : color.name().substr(0, at);
        }
    }
    io.BS(index);
    io.BL(word);
    io.RC(names);
    if (names & 1)
        io.TV(name);
    if (names & 2)
        io.TV(book);
    if constexpr (IO::kReading) {
        const uint32_t w = static_cast<uint32_t>(word);
        switch (w >> 24) {
        case 0xC0: color = Color::byLayer(); break;
        case 0xC1: color = Color::byBlock(); break;
        case 0xC2: color = Color::fromTrueColorValue(w & 0xFFFFFF); break;
        case 0xC3: color = Color::fromIndex((w & 0xFF) == 0 ? 256 : static_cast<int>(w & 0xFF)); break;
        default: color = Color::fromIndex(index >= 0 && index <= 256 ? index : 256); break;
        }
        if (names & 1)
            color.setName((names & 2) && !book.empty() ? book + "$" + name : name);
    }
}

template <class IO> void CommonEntityData(Ctx<IO>& c, Entity& e, EntityCommon& k) {
    c.d.BB(k.mode);
    int32_t n = 0;
    const size_t reactors = c.count(n, e.reactors.size(), true);
    // R2004 and later say when the extension dictionary is missing.
    bool noDictionary = e.extensionDictionary == kNullHandle;
    if (c.r2004())
        c.d.B(noDictionary);
    // R2013 and later: whether the entity has data in the data store (3D solids keep their
    // modeler data there).
    if (c.r2013())
        c.d.B(k.hasDataStore);
    // R13 and R14 say whether the line type is by layer; R2000 gives the line type's flags.
    bool byLayerLinetype = e.linetype == kNullHandle;
    if (!c.r2000())
        c.d.B(byLayerLinetype);
    // R2004 and later list what an owner holds and give no links.
    if (!c.r2004())
        c.d.B(k.noLinks);
    else
        k.noLinks = true;
    bool colorBook = false;
    if (c.r2004()) {
        colorBook = EntityColor(c.d, e.color);
    } else {
        int16_t color = static_cast<int16_t>(e.color.index());
        c.d.CMC(color);
        if constexpr (IO::kReading)
            e.color = Color::fromIndex(color < 0 ? -color : color);
    }
    c.d.BD(e.linetypeScale);
    if (c.r2000()) {
        c.d.BB(k.linetypeFlags);
        c.d.BB(k.plotStyleFlags);
    }
    if (c.r2007()) {
        c.d.BB(k.materialFlags);
        c.d.RC(k.shadowFlags);
    }
    if (c.r2010()) {
        c.d.B(k.fullVisualStyle);
        c.d.B(k.faceVisualStyle);
        c.d.B(k.edgeVisualStyle);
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
    if (!c.r2004() || !noDictionary)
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
    if (colorBook) {
        Handle book = kNullHandle;  // the colour-book colour object
        c.ref(book, 5);
    }
    if (c.r2000()) {
        c.ref(e.layer, 5);
        if (k.linetypeFlags == 3)
            c.ref(e.linetype, 5);
        if (k.materialFlags == 3 && c.r2007())
            c.ref(k.material, 5);
        if (k.plotStyleFlags == 3)
            c.ref(k.plotStyle, 5);
    }
    if (c.r2010()) {
        if (k.fullVisualStyle)
            c.ref(k.visualStyles[0], 5);
        if (k.faceVisualStyle)
            c.ref(k.visualStyles[1], 5);
        if (k.edgeVisualStyle)
            c.ref(k.visualStyles[2], 5);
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
    if (c.r2004()) {
        // The background mask: its flags, and for a filled one its border, colour and
        // transparency.
        c.d.BL(t.backgroundFlags);
        if (t.backgroundFlags & 1) {
            c.d.BD(t.backgroundScale);
            FullColor(c.d, t.backgroundColor);
            c.d.BL(t.backgroundTransparency);
        }
    }
    if (c.r2018()) {
        // R2018 and later: a text that is not annotative repeats its frame and gives its
        // columns (the database keeps the frame once and no columns).
        bool notAnnotative = true;
        c.d.B(notAnnotative);
        if (notAnnotative) {
            int16_t version = 0, columnType = 0;
            bool defaultFlag = false;
            Handle app = kNullHandle;
            int32_t attachment = t.attachment;
            Vector3 xAxis = t.direction;
            Point3 insertion = t.location;
            double width = t.referenceWidth, height = t.actualHeight, extentWidth = t.actualWidth,
                   extentHeight = t.actualHeight;
            c.d.BS(version);
            c.d.B(defaultFlag);
            c.ref(app, 5);
            c.d.BL(attachment);
            c.d.BD3(xAxis);
            c.d.BD3(insertion);
            c.d.BD(width);
            c.d.BD(height);
            c.d.BD(extentWidth);
            c.d.BD(extentHeight);
            c.d.BS(columnType);
            if (columnType != 0) {
                int32_t count = 0;
                double columnWidth = 0, gutter = 0;
                bool autoHeight = false, reversed = false;
                c.d.BL(count);
                c.d.BD(columnWidth);
                c.d.BD(gutter);
                c.d.B(autoHeight);
                c.d.B(reversed);
                if constexpr (IO::kReading)
                    if (!autoHeight && columnType == 2) {
                        const size_t n = c.d.checkCount(count, 2, "column heights");
                        for (size_t i = 0; i < n; ++i)
                            c.d.readBD();
                    }
            }
        }
    }
    c.ref(t.style, 5);
}

template <class IO, class A> void AttributeFields(Ctx<IO>& c, A& a) {
    // R2010 and later open the attribute with its version (0).
    if (c.r2010()) {
        uint8_t version = 0;
        c.d.RC(version);
    }
    TextLayout(c, a);
    if (c.r2018()) {
        // R2018 and later: the attribute's type (1 a single line; 2 and 4 a multi-line text,
        // whose layout the reader does not follow: the entity is kept whole).
        uint8_t kind = 1;
        c.d.RC(kind);
        if constexpr (IO::kReading)
            if (kind != 1) {
                if (c.out) {
                    c.out->keptWhole = true;
                    return;
                }
                c.d.fail("a multi-line attribute (type " + std::to_string(kind) + ")");
            }
    }
    c.d.TV(a.tag);
    c.d.BS(a.fieldLength);
    uint8_t flags = static_cast<uint8_t>(a.flags);
    c.d.RC(flags);
    a.flags = flags;
    if (c.r2007()) {
        bool lockPosition = false;
        c.d.B(lockPosition);
    }
}

template <class IO> void AttdefLayout(Ctx<IO>& c, AttributeDefinition& a) {
    AttributeFields(c, a);
    if (c.out && c.out->keptWhole)
        return;
    if (c.r2010()) {
        uint8_t version = 0;
        c.d.RC(version);
    }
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
    std::vector<Handle> attributes = b.attributes;
    size_t attributeCount = 0;
    if (c.r2004() && hasAttributes) {
        int32_t n = 0;
        attributeCount = c.count(n, attributes.size(), true);
    }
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
        if (c.r2004()) {
            c.refs(attributes, attributeCount, 4);
            first = attributes.empty() ? kNullHandle : attributes.front();
            last = attributes.empty() ? kNullHandle : attributes.back();
        } else {
            c.ref(first, 4);
            c.ref(last, 4);
        }
        c.ref(seqEnd, 3);
        if (c.out) {
            c.out->firstOwned = first, c.out->lastOwned = last, c.out->seqEnd = seqEnd;
            if (c.r2004())
                c.out->owned = std::move(attributes);
        }
    }
}

// The first and last entity an entity owns (vertices) and its sequence end, from the reader's
// record or, when writing, from the owner.
template <class IO> void OwnedHandles(Ctx<IO>& c, const VertexOwner& owner) {
    Handle first = c.out ? c.out->firstOwned : (owner.vertices.empty() ? kNullHandle : owner.vertices.front());
    Handle last = c.out ? c.out->lastOwned : (owner.vertices.empty() ? kNullHandle : owner.vertices.back());
    Handle seqEnd = c.out ? c.out->seqEnd : owner.seqEnd;
    if (c.r2004()) {
        // R2004 and later list the vertices (their count closes the data).
        std::vector<Handle> vertices = owner.vertices;
        int32_t n = 0;
        c.refs(vertices, c.count(n, vertices.size(), true), 4);
        first = vertices.empty() ? kNullHandle : vertices.front();
        last = vertices.empty() ? kNullHandle : vertices.back();
        if (c.out)
            c.out->owned = std::move(vertices);
    } else {
        c.ref(first, 4);
        c.ref(last, 4);
    }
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

// ---- dimensions ----------------------------------------------------------------------------------

// What every dimension opens with: the extrusion, the text's middle and the clone point in the
// OCS at one elevation, the flags (bit 0: the text at its default place, bit 1: the block
// belongs to this dimension alone), the text, its rotation and direction, the block's scale
// and rotation (dropped: the block is drawn as the dimension), and from R2000 the text's
// attachment, line spacing and the measurement.
template <class IO> void DimensionCommon(Ctx<IO>& c, Dimension& dim) {
    // R2010 and later open the dimension with its version (0).
    if (c.r2010()) {
        uint8_t version = 0;
        c.d.RC(version);
    }
    c.d.BD3(dim.extrusion);
    Point2 mid{dim.textPosition.x, dim.textPosition.y};
    c.d.RD2(mid);
    double elevation = dim.textPosition.z;
    c.d.BD(elevation);
    uint8_t flags = static_cast<uint8_t>((dim.userTextPosition ? 0 : 1) | (dim.block ? 2 : 0));
    c.d.RC(flags);
    dim.userTextPosition = !(flags & 1);
    c.d.TV(dim.textOverride);
    c.d.BD(dim.textRotation);
    c.d.BD(dim.horizontalDirection);
    Point3 insScale{1, 1, 1};
    double insRotation = 0.0;
    c.d.BD3(insScale);
    c.d.BD(insRotation);
    if (c.r2000()) {
        c.d.BS(dim.attachment);
        c.d.BS(dim.lineSpacingStyle);
        c.d.BD(dim.lineSpacingFactor);
        c.d.BD(dim.measurement);
    }
    if (c.r2007()) {
        // An unknown bit and whether the two arrows are flipped (the database keeps neither).
        bool unknown = false, flip1 = false, flip2 = false;
        c.d.B(unknown);
        c.d.B(flip1);
        c.d.B(flip2);
    }
    Point2 clone{dim.clonePoint.x, dim.clonePoint.y};
    c.d.RD2(clone);
    if constexpr (IO::kReading) {
        dim.textPosition = {mid.x, mid.y, elevation};
        dim.clonePoint = {clone.x, clone.y, elevation};
    }
}

// The style and the anonymous block ("*D...") that draws the dimension.
template <class IO> void DimensionHandles(Ctx<IO>& c, Dimension& dim) {
    c.ref(dim.dimStyle, 5);
    c.ref(dim.block, 5);
}

template <class IO> void OrdinateLayout(Ctx<IO>& c, OrdinateDimension& o) {
    DimensionCommon(c, o);
    c.d.BD3(o.origin);
    c.d.BD3(o.definingPoint);
    c.d.BD3(o.leaderEndPoint);
    uint8_t flags2 = o.usingXAxis ? 1 : 0;
    c.d.RC(flags2);
    o.usingXAxis = flags2 & 1;
    DimensionHandles(c, o);
}

template <class IO> void LinearLayout(Ctx<IO>& c, RotatedDimension& r) {
    DimensionCommon(c, r);
    c.d.BD3(r.xLine1Point);
    c.d.BD3(r.xLine2Point);
    c.d.BD3(r.dimLinePoint);
    c.d.BD(r.oblique);
    c.d.BD(r.rotation);
    DimensionHandles(c, r);
}

template <class IO> void AlignedLayout(Ctx<IO>& c, AlignedDimension& a) {
    DimensionCommon(c, a);
    c.d.BD3(a.xLine1Point);
    c.d.BD3(a.xLine2Point);
    c.d.BD3(a.dimLinePoint);
    c.d.BD(a.oblique);
    DimensionHandles(c, a);
}

template <class IO> void Angular3PtLayout(Ctx<IO>& c, ThreePointAngularDimension& a) {
    DimensionCommon(c, a);
    c.d.BD3(a.arcPoint);
    c.d.BD3(a.xLine1Point);
    c.d.BD3(a.xLine2Point);
    c.d.BD3(a.centerPoint);
    DimensionHandles(c, a);
}

// The arc's point is kept in the OCS, in two dimensions at the text's elevation.
template <class IO> void Angular2LnLayout(Ctx<IO>& c, TwoLineAngularDimension& a) {
    DimensionCommon(c, a);
    Point2 arc{a.arcPoint.x, a.arcPoint.y};
    c.d.RD2(arc);
    if constexpr (IO::kReading)
        a.arcPoint = {arc.x, arc.y, a.textPosition.z};
    c.d.BD3(a.xLine1Start);
    c.d.BD3(a.xLine1End);
    c.d.BD3(a.xLine2Start);
    c.d.BD3(a.xLine2End);
    DimensionHandles(c, a);
}

template <class IO> void RadiusLayout(Ctx<IO>& c, RadialDimension& r) {
    DimensionCommon(c, r);
    c.d.BD3(r.center);
    c.d.BD3(r.chordPoint);
    c.d.BD(r.leaderLength);
    DimensionHandles(c, r);
}

// The diameter's chord point comes before the far one.
template <class IO> void DiameterLayout(Ctx<IO>& c, DiametricDimension& r) {
    DimensionCommon(c, r);
    c.d.BD3(r.chordPoint);
    c.d.BD3(r.farChordPoint);
    c.d.BD(r.leaderLength);
    DimensionHandles(c, r);
}

// ---- hatches -----------------------------------------------------------------------------------

// One edge of a boundary path: its type, then a line's ends, an arc's centre, radius and
// angles, an elliptic arc's centre, major axis and ratio, or a spline's degree, knots and
// control points (with their weights when it is rational).
template <class IO> void HatchEdgeLayout(Ctx<IO>& c, Hatch::Edge& e) {
    using T = Hatch::Edge::Type;
    uint8_t t = static_cast<uint8_t>(e.type);
    c.d.RC(t);
    if constexpr (IO::kReading) {
        if (t < 1 || t > 4)
            c.d.fail("a hatch edge of the type " + std::to_string(t));
        e.type = static_cast<T>(t);
    }
    switch (e.type) {
    case T::Line:
        c.d.RD2(e.start);
        c.d.RD2(e.end);
        break;
    case T::CircularArc:
        c.d.RD2(e.center);
        c.d.BD(e.radius);
        c.d.BD(e.startAngle);
        c.d.BD(e.endAngle);
        c.d.B(e.counterClockwise);
        break;
    case T::EllipticArc:
        c.d.RD2(e.center);
        c.d.RD2(e.majorAxis);
        c.d.BD(e.minorRatio);
        c.d.BD(e.startAngle);
        c.d.BD(e.endAngle);
        c.d.B(e.counterClockwise);
        break;
    case T::Spline: {
        int32_t degree = e.degree;
        c.d.BL(degree);
        if constexpr (IO::kReading) {
            if (degree < 1 || degree > 25)
                c.d.fail("a hatch spline edge of degree " + std::to_string(degree));
            e.degree = static_cast<int16_t>(degree);
        }
        c.d.B(e.rational);
        c.d.B(e.periodic);
        int32_t knots = static_cast<int32_t>(e.knots.size()), points = static_cast<int32_t>(e.controlPoints.size());
        c.d.BL(knots);
        c.d.BL(points);
        if constexpr (IO::kReading) {
            // A knot takes at least 2 bits, a control point 128 (and its weight 2 more).
            e.knots.assign(c.d.checkCount(knots, 2, "hatch spline knots"), 0.0);
            const size_t n = c.d.checkCount(points, e.rational ? 130 : 128, "hatch spline control points");
            if (c.d.bitsLeft() < e.knots.size() * 2 + n * (e.rational ? 130 : 128))
                c.d.fail("a hatch spline edge of " + std::to_string(knots) + " knots and " + std::to_string(points) +
                         " control points in fewer bits");
            e.controlPoints.assign(n, {});
            e.weights.assign(e.rational ? n : 0, 1.0);
        }
        for (double& k : e.knots)
            c.d.BD(k);
        for (size_t i = 0; i < e.controlPoints.size(); ++i) {
            c.d.RD2(e.controlPoints[i]);
            if (e.rational)
                c.d.BD(e.weights[i]);
        }
        break;
    }
    }
}

// One boundary path: its flags, then a polyline's points with their bulges or the edges, and
// the number of the boundary objects (which follow in the handles, after every path).
template <class IO> void HatchLoopLayout(Ctx<IO>& c, Hatch::Loop& loop, int32_t& sources) {
    c.d.BL(loop.flags);
    if (!loop.isPolyline()) {
        int32_t n = static_cast<int32_t>(loop.edges.size());
        c.d.BL(n);
        if constexpr (IO::kReading)
            loop.edges.assign(c.d.checkCount(n, 24, "hatch edges"), {});
        for (Hatch::Edge& e : loop.edges)
            HatchEdgeLayout(c, e);
    } else {
        bool bulges = false;
        for (const Hatch::PolylineVertex& v : loop.polyline)
            bulges |= v.bulge != 0.0;
        c.d.B(bulges);
        c.d.B(loop.closed);
        int32_t n = static_cast<int32_t>(loop.polyline.size());
        c.d.BL(n);
        if constexpr (IO::kReading)
            loop.polyline.assign(c.d.checkCount(n, bulges ? 130 : 128, "hatch polyline points"), {});
        for (Hatch::PolylineVertex& v : loop.polyline) {
            c.d.RD2(v.point);
            if (bulges)
                c.d.BD(v.bulge);
        }
    }
    sources = static_cast<int32_t>(loop.sourceObjects.size());
    c.d.BL(sources);
    if constexpr (IO::kReading)
        loop.sourceObjects.assign(c.h.checkCount(sources, 8, "hatch boundary objects"), kNullHandle);
}

template <class IO> void HatchPatternLineLayout(Ctx<IO>& c, Hatch::PatternLine& l) {
    c.d.BD(l.angle);
    c.d.BD2(l.base);
    c.d.BD2(l.offset);
    int16_t n = static_cast<int16_t>(l.dashes.size());
    c.d.BS(n);
    if constexpr (IO::kReading)
        l.dashes.assign(c.d.checkCount(n, 2, "hatch pattern dashes"), 0.0);
    for (double& d : l.dashes)
        c.d.BD(d);
}

template <class IO> void HatchLayout(Ctx<IO>& c, Hatch& h) {
    if (c.r2004()) {
        // The gradient fill of R2004 and later: whether there is one, a reserved word, its
        // angle, shift, one colour or two and the tint, its colours and its name.
        int32_t gradient = h.gradientFill ? 1 : 0, oneColor = h.gradientOneColor ? 1 : 0;
        c.d.BL(gradient);
        c.d.BL(h.gradientReserved);
        c.d.BD(h.gradientAngle);
        c.d.BD(h.gradientShift);
        c.d.BL(oneColor);
        c.d.BD(h.gradientTint);
        int32_t colours = static_cast<int32_t>(h.gradientColors.size());
        c.d.BL(colours);
        if constexpr (IO::kReading) {
            h.gradientFill = gradient != 0;
            h.gradientOneColor = oneColor != 0;
            // Each colour takes at least its place (2 bits) and its colour (12).
            h.gradientColors.assign(c.d.checkCount(colours, 14, "hatch gradient colours"), {});
        }
        for (Hatch::GradientColor& g : h.gradientColors) {
            c.d.BD(g.value);
            FullColor(c.d, g.color);
        }
        c.d.TV(h.gradientName);
    }
    c.d.BD(h.elevation);
    c.d.BD3(h.extrusion);
    c.d.TV(h.patternName);
    c.d.B(h.solidFill);
    c.d.B(h.associative);
    int32_t n = static_cast<int32_t>(h.loops.size());
    c.d.BL(n);
    if constexpr (IO::kReading)
        h.loops.assign(c.d.checkCount(n, 8, "hatch boundary paths"), {});
    bool derived = false;
    for (Hatch::Loop& loop : h.loops) {
        int32_t sources = 0;
        HatchLoopLayout(c, loop, sources);
        derived |= (loop.flags & Hatch::Loop::kDerived) != 0;
    }
    c.d.BS(h.style);
    c.d.BS(h.patternType);
    if (!h.solidFill) {
        c.d.BD(h.patternAngle);
        c.d.BD(h.patternScale);
        c.d.B(h.patternDouble);
        int16_t lines = static_cast<int16_t>(h.patternLines.size());
        c.d.BS(lines);
        if constexpr (IO::kReading)
            h.patternLines.assign(c.d.checkCount(lines, 8, "hatch pattern lines"), {});
        for (Hatch::PatternLine& l : h.patternLines)
            HatchPatternLineLayout(c, l);
    } else if constexpr (IO::kReading) {
        h.patternLines.clear();
    }
    // The pixel size is kept only by hatches with a derived boundary.
    if (derived)
        c.d.BD(h.pixelSize);
    int32_t seeds = static_cast<int32_t>(h.seedPoints.size());
    c.d.BL(seeds);
    if constexpr (IO::kReading)
        h.seedPoints.assign(c.d.checkCount(seeds, 128, "hatch seed points"), {});
    for (Point2& p : h.seedPoints)
        c.d.RD2(p);
    for (Hatch::Loop& loop : h.loops)
        for (Handle& s : loop.sourceObjects)
            c.ref(s, 4);
}

// ---- modeler geometry ----------------------------------------------------------------------

// REGION, 3DSOLID and BODY: whether the body is empty, then its form (1: SAT text in blocks,
// each its size and its encoded bytes, a size of 0 after the last), then the wireframe the file
// may keep for display and a closing bit.
template <class IO> void ModelerLayout(Ctx<IO>& c, ModelerEntity& m) {
    bool empty = m.satData.empty();
    c.d.B(empty);
    if (empty) {
        if constexpr (IO::kReading)
            m.satData.clear();
        return;
    }
    bool unknown = false;
    c.d.B(unknown);
    int16_t form = 1;
    c.d.BS(form);
    if constexpr (IO::kReading) {
        if (form != 1) {
            // Another form (the binary one of later versions): the entity is kept whole.
            if (c.out) {
                c.out->keptWhole = true;
                return;
            }
            c.d.fail("modeler data of the form " + std::to_string(form) + " (SAT text blocks are read)");
        }
        std::string encoded;
        for (;;) {
            const int32_t size = c.d.readBL();
            if (size == 0)
                break;
            drawing::Bytes block;
            c.d.Bytes(block, c.d.checkCount(size, 8, "modeler data bytes"));
            encoded.append(block.begin(), block.end());
        }
        m.satData = decodeSatText(encoded);
        if (m.satData.empty()) {
            // Text that is no SAT body (as the exchange format's reader, the entity keeps it).
            if (c.out) {
                c.out->keptWhole = true;
                return;
            }
            c.d.fail("modeler data that decodes to no SAT text");
        }
        // The wireframe kept for display and a closing bit follow; the program draws the body
        // from its SAT text, and the handles stand apart, so they are left unread.
    } else {
        const std::string encoded = encodeSatText(m.satData);
        // Blocks of 4096 bytes, as drawings hold them.
        for (size_t at = 0; at < encoded.size(); at += 4096) {
            const size_t n = std::min<size_t>(4096, encoded.size() - at);
            c.d.writeBL(static_cast<int32_t>(n));
            for (size_t i = 0; i < n; ++i)
                c.d.writeRC(static_cast<uint8_t>(encoded[at + i]));
        }
        c.d.writeBL(0);
        c.d.writeB(false);  // no wireframe
        c.d.writeB(true);   // the closing bit, as drawings set it
    }
}

// ---- annotation ----------------------------------------------------------------------------------

// The leader: its points, the plane and direction of its annotation, the annotation's box and
// the hook line, then the annotation and the dimension style. R13 and R14 keep a few of the
// style's values (the gap, the arrow) that later versions take from the style alone.
template <class IO> void LeaderLayout(Ctx<IO>& c, Leader& l) {
    bool unknown = false;
    c.d.B(unknown);
    c.d.BS(l.pathType);
    c.d.BS(l.annotationType);
    int32_t n = static_cast<int32_t>(l.vertices.size());
    c.d.BL(n);
    if constexpr (IO::kReading)
        l.vertices.assign(c.d.checkCount(n, 6, "leader points"), {});
    for (Point3& p : l.vertices)
        c.d.BD3(p);
    Point3 origin = l.vertices.empty() ? Point3{} : l.vertices.front();
    c.d.BD3(origin);
    c.d.BD3(l.extrusion);
    c.d.BD3(l.horizontalDirection);
    c.d.BD3(l.blockOffset);
    if (c.r14() || c.r2000())
        c.d.BD3(l.annotationOffset);
    // R13 and R14: the values of the style the leader is drawn with (the writer gives them in
    // the reader's record, by group code: 41 the arrow's size, 147 the gap).
    auto styleValue = [&](int16_t code) {
        if (c.out)
            for (const auto& [k, v] : c.out->styleValues)
                if (k == code)
                    return v;
        return 0.0;
    };
    double gap = styleValue(147), arrowSize = styleValue(41);
    if (!c.r2000())
        c.d.BD(gap);
    c.d.BD(l.textHeight);
    c.d.BD(l.textWidth);
    bool hookDirection = l.hooklineDirection != 0;
    c.d.B(hookDirection);
    l.hooklineDirection = hookDirection ? 1 : 0;
    c.d.B(l.hasArrowhead);
    int16_t s = 0;
    bool b = false;
    if (!c.r2000()) {
        c.d.BS(s);  // the arrow's kind
        c.d.BD(arrowSize);
        c.d.B(b), c.d.B(b);
        c.d.BS(s);
        c.d.BS(s);  // the colour of ByBlock
        if constexpr (IO::kReading)
            if (c.out)
                c.out->styleValues = {{41, arrowSize}, {147, gap}};
    } else {
        c.d.BS(s);
    }
    c.d.B(l.hasHookline);
    c.d.B(b);
    c.ref(l.annotation, 2);
    c.ref(l.dimStyle, 5);
}

// The feature control frame: R13 and R14 keep the text's height and gap of the style.
template <class IO> void ToleranceLayout(Ctx<IO>& c, FeatureControlFrame& f) {
    if (!c.r2000()) {
        int16_t s = 0;
        double height = 0.0, gap = 0.0;
        c.d.BS(s);
        c.d.BD(height);
        c.d.BD(gap);
    }
    c.d.BD3(f.location);
    c.d.BD3(f.direction);
    c.d.BD3(f.extrusion);
    c.d.TV(f.text);
    c.ref(f.dimStyle, 5);
}

// The multiline: per vertex its point, direction and miter, and per element of its style the
// parameters along the element and of its fill.
template <class IO> void MlineLayout(Ctx<IO>& c, MLine& m) {
    c.d.BD(m.scale);
    uint8_t just = static_cast<uint8_t>(m.justification);
    c.d.RC(just);
    m.justification = just;
    c.d.BD3(m.startPoint);
    c.d.BD3(m.extrusion);
    c.d.BS(m.flags);
    uint8_t elements = static_cast<uint8_t>(m.styleElementCount);
    c.d.RC(elements);
    m.styleElementCount = elements;
    int16_t n = static_cast<int16_t>(m.segments.size());
    c.d.BS(n);
    if constexpr (IO::kReading)
        m.segments.assign(c.d.checkCount(n, 18 + elements * 4, "multiline vertices"), {});
    for (MLine::Segment& s : m.segments) {
        c.d.BD3(s.position);
        c.d.BD3(s.direction);
        c.d.BD3(s.miter);
        if constexpr (IO::kReading)
            s.elementParams.assign(elements, {}), s.fillParams.assign(elements, {});
        for (size_t k = 0; k < elements && k < s.elementParams.size() && k < s.fillParams.size(); ++k) {
            for (std::vector<double>* list : {&s.elementParams[k], &s.fillParams[k]}) {
                int16_t count = static_cast<int16_t>(list->size());
                c.d.BS(count);
                if constexpr (IO::kReading)
                    list->assign(c.d.checkCount(count, 2, "multiline parameters"), 0.0);
                for (double& p : *list)
                    c.d.BD(p);
            }
        }
    }
    c.ref(m.style, 5);
}

// The OLE object's bytes open with a 16-bit word and the frame's four corners, each three
// little-endian doubles: the upper left, the upper right, the lower right and the lower left
// (the exchange format's reference shows it in its sample, and says its corners come from these
// bytes). The corners are taken only where the bytes hold them: the four points finite and a
// parallelogram of some size.
constexpr size_t kOleCornersAt = 2;
constexpr size_t kOleCornersEnd = kOleCornersAt + 12 * 8;

bool OleCorners(const Bytes& data, Point3 (&p)[4]) {
    if (data.size() < kOleCornersEnd)
        return false;
    double v[12];
    for (int k = 0; k < 12; ++k) {
        uint64_t bits = 0;
        for (int b = 7; b >= 0; --b)
            bits = (bits << 8) | data[kOleCornersAt + 8 * k + b];
        std::memcpy(&v[k], &bits, sizeof bits);
        if (!std::isfinite(v[k]))
            return false;
    }
    for (int i = 0; i < 4; ++i)
        p[i] = {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
    const Vector3 diagonal = p[2] - p[0], off = p[0] + p[2] - p[1] - p[3];
    const double size = std::max({std::abs(diagonal.x), std::abs(diagonal.y), std::abs(diagonal.z)});
    const double miss = std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)});
    return size > 0.0 && miss <= 1e-9 * std::max(1.0, size);
}

void PutOleCorner(Bytes& data, size_t at, const Point3& p) {
    const double v[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v[a], sizeof bits);
        for (int b = 0; b < 8; ++b)
            data[at + 8 * a + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

// The OLE frame: its version, from R2000 its space, and the object's bytes, from which the
// frame's corners are read. Written back, the bytes of a frame whose corners the bytes hold as
// a rectangle along the axes carry the frame's corners when they span one (a moved or
// stretched frame keeps its picture with it); other bytes go back as they came.
template <class IO> void Ole2FrameLayout(Ctx<IO>& c, Ole2Frame& o) {
    c.d.BS(o.version);
    if (c.r2000())
        c.d.BS(o.tileMode);
    int32_t n = static_cast<int32_t>(o.data.size());
    c.d.BL(n);
    if constexpr (IO::kReading) {
        c.d.Bytes(o.data, c.d.checkCount(n, 8, "OLE object bytes"));
        if (Point3 p[4]; OleCorners(o.data, p))
            o.upperLeft = p[0], o.lowerRight = p[2];
    } else {
        Bytes bytes = o.data;
        if (Point3 p[4]; OleCorners(bytes, p) && p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y &&
                         p[3].x == p[0].x && o.upperLeft.x != o.lowerRight.x && o.upperLeft.y != o.lowerRight.y &&
                         (p[0] != o.upperLeft || p[2] != o.lowerRight)) {
            const Point3& a = o.upperLeft;
            const Point3& b = o.lowerRight;
            const Point3 corners[4] = {a, {b.x, a.y, a.z}, b, {a.x, b.y, b.z}};
            for (int i = 0; i < 4; ++i)
                PutOleCorner(bytes, kOleCornersAt + 24 * i, corners[i]);
        }
        c.d.Bytes(bytes, bytes.size());
    }
    if (c.r2000()) {
        uint8_t unknown = 0;
        c.d.RC(unknown);
    }
}

// Raster images and wipeouts: the corner and the pixel vectors, the size in pixels, the
// display settings and the clip boundary (a rectangle by two corners or a polygon).
template <class IO> void ImageLayout(Ctx<IO>& c, RasterImage& r) {
    c.d.BL(r.classVersion);
    c.d.BD3(r.insertionPoint);
    c.d.BD3(r.uVector);
    c.d.BD3(r.vVector);
    c.d.RD2(r.imageSize);
    c.d.BS(r.displayProperties);
    c.d.B(r.clipping);
    uint8_t brightness = static_cast<uint8_t>(r.brightness), contrast = static_cast<uint8_t>(r.contrast),
            fade = static_cast<uint8_t>(r.fade);
    c.d.RC(brightness);
    c.d.RC(contrast);
    c.d.RC(fade);
    r.brightness = brightness, r.contrast = contrast, r.fade = fade;
    c.d.BS(r.clipBoundaryType);
    if (r.clipBoundaryType == 1) {
        if constexpr (IO::kReading)
            r.clipBoundary.assign(2, {});
        else if (r.clipBoundary.size() < 2)
            r.clipBoundary.resize(2);
        c.d.RD2(r.clipBoundary[0]);
        c.d.RD2(r.clipBoundary[1]);
    } else {
        int32_t n = static_cast<int32_t>(r.clipBoundary.size());
        c.d.BL(n);
        if constexpr (IO::kReading)
            r.clipBoundary.assign(c.d.checkCount(n, 128, "clip boundary points"), {});
        for (Point2& p : r.clipBoundary)
            c.d.RD2(p);
    }
    c.ref(r.imageDef, 5);
    c.ref(r.imageDefReactor, 3);
}

// The shape: the file names it by its number in the shape file of its style (the name the
// exchange format gives comes from that file).
template <class IO> void ShapeLayout(Ctx<IO>& c, Shape& s) {
    c.d.BD3(s.position);
    c.d.BD(s.size);
    c.d.BD(s.rotation);
    c.d.BD(s.widthFactor);
    c.d.BD(s.oblique);
    c.d.BD(s.thickness);
    c.d.BS(s.shapeNumber);
    c.d.BD3(s.extrusion);
    c.ref(s.style, 5);
}

// The paper-space viewport: its place and size; from R2000 its view, snap and grid, the layers
// it freezes, its flags, plot style sheet and render mode and its UCS (which the program does
// not keep). R13 and R14 keep the view in the viewport's entity header object.
template <class IO> void ViewportLayout(Ctx<IO>& c, Viewport& v) {
    c.d.BD3(v.centerPoint);
    c.d.BD(v.width);
    c.d.BD(v.height);
    size_t frozen = 0;
    Handle header = kNullHandle;
    if (c.r2000()) {
        c.d.BD3(v.viewTarget);
        c.d.BD3(v.viewDirection);
        c.d.BD(v.twistAngle);
        c.d.BD(v.viewHeight);
        c.d.BD(v.lensLength);
        c.d.BD(v.frontClip);
        c.d.BD(v.backClip);
        c.d.BD(v.snapAngle);
        c.d.RD2(v.viewCenter);
        c.d.RD2(v.snapBase);
        c.d.RD2(v.snapSpacing);
        c.d.RD2(v.gridSpacing);
        c.d.BS(v.circleSides);
        int32_t n = 0;
        frozen = c.count(n, v.frozenLayers.size(), true);
        c.d.BL(v.statusFlags);
        c.d.TV(v.plotStyleSheet);
        uint8_t mode = static_cast<uint8_t>(v.renderMode);
        c.d.RC(mode);
        v.renderMode = mode;
        bool atOrigin = true, perViewport = false;
        c.d.B(atOrigin);
        c.d.B(perViewport);
        Point3 origin, xAxis{1, 0, 0}, yAxis{0, 1, 0};
        c.d.BD3(origin);
        c.d.BD3(xAxis);
        c.d.BD3(yAxis);
        double elevation = 0.0;
        c.d.BD(elevation);
        int16_t ortho = 0;
        c.d.BS(ortho);
        // R2004 and later: the shade-plot mode; R2007 and later the lighting.
        if (c.r2004()) {
            int16_t shadePlot = 0;
            c.d.BS(shadePlot);
        }
        if (c.r2007()) {
            bool defaultLights = true;
            uint8_t lighting = 1;
            double brightness = 0.0, contrast = 0.0;
            Color ambient = Color::fromIndex(250);
            c.d.B(defaultLights);
            c.d.RC(lighting);
            c.d.BD(brightness);
            c.d.BD(contrast);
            FullColor(c.d, ambient);
        }
    } else {
        c.ref(header, 5);
        return;
    }
    c.refs(v.frozenLayers, frozen, 5);
    c.ref(v.clipBoundary, 5);
    // The viewport entity header is named up to R2000 only.
    if (!c.r2004())
        c.ref(header, 5);
    Handle ucs = kNullHandle, baseUcs = kNullHandle;
    c.ref(ucs, 5);
    c.ref(baseUcs, 5);
    if (c.r2007()) {
        Handle background = kNullHandle, visualStyle = kNullHandle, shadePlot = kNullHandle, sun = kNullHandle;
        c.ref(background, 4);
        c.ref(visualStyle, 5);
        c.ref(shadePlot, 5);
        c.ref(sun, 3);
    }
}

// The table (read only): it opens as an insert of the anonymous block that draws it (its lines
// and texts), whose handle comes first among its own; the cells, rows, columns and overrides
// that follow are left unread, so the table is its block. A table whose opening breaks the
// insert's layout is kept whole. The writer writes a table as the insert of its block.
template <class IO> void TableLayout(Ctx<IO>& c, Table& t) {
    if constexpr (IO::kReading) {
        try {
            InsertLayout(c, t, nullptr);
            if (t.block == kNullHandle)
                c.d.fail("a table without its block");
        } catch (const Error&) {
            if (!c.out)
                throw;
            c.out->keptWhole = true;
            c.out->firstOwned = c.out->lastOwned = c.out->seqEnd = kNullHandle;
            c.out->owned.clear();
        }
    } else {
        InsertLayout(c, t, nullptr);
    }
}

// The BLOCK record's name (the block record holds it; it is read and dropped).
template <class IO> void BlockBeginLayout(Ctx<IO>& c, BlockBegin&, const std::string& name) {
    std::string n = name;
    c.d.TV(n);
}

// The kind of an entity class the reader follows (by its record name); 0 for another.
int16_t ClassKind(const DwgClass& cls) {
    if (cls.dxfName == "LWPOLYLINE") return type::kLwPolyline;
    if (cls.dxfName == "HATCH") return type::kHatch;
    if (cls.dxfName == "IMAGE") return type::kImage;
    if (cls.dxfName == "WIPEOUT") return type::kWipeout;
    if (cls.dxfName == "ACAD_TABLE") return type::kTable;
    return 0;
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
    case type::kDimOrdinate: return std::make_unique<OrdinateDimension>();
    case type::kDimLinear: return std::make_unique<RotatedDimension>();
    case type::kDimAligned: return std::make_unique<AlignedDimension>();
    case type::kDimAng3Pt: return std::make_unique<ThreePointAngularDimension>();
    case type::kDimAng2Ln: return std::make_unique<TwoLineAngularDimension>();
    case type::kDimRadius: return std::make_unique<RadialDimension>();
    case type::kDimDiameter: return std::make_unique<DiametricDimension>();
    case type::kHatch: return std::make_unique<Hatch>();
    case type::kRegion: return std::make_unique<Region>();
    case type::kSolid3d: return std::make_unique<Solid3d>();
    case type::kBody: return std::make_unique<Body>();
    case type::kShape: return std::make_unique<Shape>();
    case type::kViewport: return std::make_unique<Viewport>();
    case type::kLeader: return std::make_unique<Leader>();
    case type::kTolerance: return std::make_unique<FeatureControlFrame>();
    case type::kMline: return std::make_unique<MLine>();
    case type::kOle2Frame: return std::make_unique<Ole2Frame>();
    case type::kImage: return std::make_unique<RasterImage>();
    case type::kWipeout: return std::make_unique<Wipeout>();
    case type::kTable: return std::make_unique<Table>();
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
    if (e.isKindOf<OrdinateDimension>()) return type::kDimOrdinate;
    if (e.isKindOf<RotatedDimension>()) return type::kDimLinear;
    if (e.isKindOf<AlignedDimension>()) return type::kDimAligned;
    if (e.isKindOf<ThreePointAngularDimension>()) return type::kDimAng3Pt;
    if (e.isKindOf<TwoLineAngularDimension>()) return type::kDimAng2Ln;
    if (e.isKindOf<RadialDimension>()) return type::kDimRadius;
    if (e.isKindOf<DiametricDimension>()) return type::kDimDiameter;
    if (e.isKindOf<Hatch>()) return type::kHatch;
    if (e.isKindOf<Region>()) return type::kRegion;
    if (e.isKindOf<Solid3d>()) return type::kSolid3d;
    if (e.isKindOf<Body>()) return type::kBody;
    if (e.isKindOf<Shape>()) return type::kShape;
    if (e.isKindOf<Viewport>()) return type::kViewport;
    if (e.isKindOf<Leader>()) return type::kLeader;
    if (e.isKindOf<FeatureControlFrame>()) return type::kTolerance;
    if (e.isKindOf<MLine>()) return type::kMline;
    if (e.isKindOf<Ole2Frame>()) return type::kOle2Frame;
    if (e.isKindOf<Wipeout>()) return type::kWipeout;
    if (e.isKindOf<RasterImage>()) return type::kImage;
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
    case type::kDimOrdinate: OrdinateLayout(c, cast<OrdinateDimension>(e)); break;
    case type::kDimLinear: LinearLayout(c, cast<RotatedDimension>(e)); break;
    case type::kDimAligned: AlignedLayout(c, cast<AlignedDimension>(e)); break;
    case type::kDimAng3Pt: Angular3PtLayout(c, cast<ThreePointAngularDimension>(e)); break;
    case type::kDimAng2Ln: Angular2LnLayout(c, cast<TwoLineAngularDimension>(e)); break;
    case type::kDimRadius: RadiusLayout(c, cast<RadialDimension>(e)); break;
    case type::kDimDiameter: DiameterLayout(c, cast<DiametricDimension>(e)); break;
    case type::kHatch: HatchLayout(c, cast<Hatch>(e)); break;
    case type::kRegion: case type::kSolid3d: case type::kBody: ModelerLayout(c, cast<ModelerEntity>(e)); break;
    case type::kShape: ShapeLayout(c, cast<Shape>(e)); break;
    case type::kViewport: ViewportLayout(c, cast<Viewport>(e)); break;
    case type::kLeader: LeaderLayout(c, cast<Leader>(e)); break;
    case type::kTolerance: ToleranceLayout(c, cast<FeatureControlFrame>(e)); break;
    case type::kMline: MlineLayout(c, cast<MLine>(e)); break;
    case type::kOle2Frame: Ole2FrameLayout(c, cast<Ole2Frame>(e)); break;
    case type::kImage: case type::kWipeout: ImageLayout(c, cast<RasterImage>(e)); break;
    case type::kTable: TableLayout(c, cast<Table>(e)); break;
    default: break;
    }
}

}  // namespace

bool followsEntityLayout(int16_t t, const DwgClass* cls) {
    if (cls)
        return ClassKind(*cls) != 0;
    return MakeEntity(t) != nullptr;
}

void decodeEntity(BitReader& d, const uint8_t* data, size_t size, int32_t bitSize, DecodedObject& out,
                  const DwgClass* cls, const std::string& kindName) {
    // The graphics of an entity that has a preview: a kind kept whole keeps them among its
    // bytes; the others drop them (the program draws the entity from its data).
    if (d.readB()) {
        // R2010 and later give the graphics' size in a 64-bit bit code.
        const int64_t n = d.version() >= Version::R2010 ? d.readBLL() : d.readRL();
        Bytes graphics;
        d.Bytes(graphics, d.checkCount(n, 8, "preview graphics bytes"));
    }
    if (d.version() < Version::R2000)
        bitSize = d.readRL();
    if (bitSize < 0 || static_cast<size_t>(bitSize) > size * 8 || static_cast<size_t>(bitSize) < d.position())
        d.fail("its size in bits (" + std::to_string(bitSize) + ") leaves the object's data");
    // R2007 and later end the data where the strings stream starts (d ends there).
    const size_t dataEnd = d.version() >= Version::R2007 ? d.end() : static_cast<size_t>(bitSize);
    const size_t dataStart = d.position();
    BitReader d2(data, size, dataStart, dataEnd, d.version(), d.where());
    d2.setCodePage(d.codePage());
    d2.setStrings(d.strings());
    BitReader h(data, size, static_cast<size_t>(bitSize), size * 8, d.version(), d.where() + " (handles)");
    Ctx<BitReader> c{d2, h, out.handle, &out};
    const int16_t t = cls ? ClassKind(*cls) : out.type;
    auto keepWhole = [&] {
        // Kept whole, with its class name and its bits, placed by its common data.
        auto g = std::make_unique<GenericEntity>(kindName, cls ? cls->cppName : std::string());
        g->rawGroups.push_back(GroupValue::integer(90, static_cast<int64_t>(size * 8)));
        g->rawGroups.push_back(GroupValue::binary(310, Bytes(data, data + size)));
        out.keptWhole = true;
        return g;
    };
    std::unique_ptr<Entity> e = followsEntityLayout(out.type, cls) ? MakeEntity(t) : nullptr;
    if (!e)
        e = keepWhole();
    EntityCommon k;
    CommonEntityData(c, *e, k);
    if (!out.keptWhole) {
        KindLayout(c, t, *e, std::string());
        if (out.keptWhole) {
            // The kind's data takes a form the reader does not follow (a body in binary form
            // or one that is no SAT text): kept whole after all, its common data read again.
            BitReader d3(data, size, dataStart, dataEnd, d.version(), d.where());
            d3.setCodePage(d.codePage());
            d3.setStrings(d.strings());
            BitReader h3(data, size, static_cast<size_t>(bitSize), size * 8, d.version(), d.where() + " (handles)");
            Ctx<BitReader> c3{d3, h3, out.handle, &out};
            e = keepWhole();
            k = EntityCommon{};
            CommonEntityData(c3, *e, k);
        }
    }
    if (d2.position() > dataEnd)
        d2.fail("the entity's data runs into its handles");
    out.isEntity = true;
    out.hasDataStore = k.hasDataStore;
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

bool takeViewportExtendedData(Viewport& v) {
    auto it = std::find_if(v.xdata.begin(), v.xdata.end(), [](const XDataEntry& x) { return equalsNoCase(x.application, "ACAD"); });
    if (it == v.xdata.end())
        return false;
    const Groups& g = it->groups;
    size_t i = 0;
    bool ok = true;
    auto next = [&](int code) -> const GroupValue* {
        if (!ok || i >= g.size() || g[i].code() != code) {
            ok = false;
            return nullptr;
        }
        return &g[i++];
    };
    auto real = [&]() { const GroupValue* x = next(1040); return x ? x->asDouble() : 0.0; };
    auto integer = [&]() { const GroupValue* x = next(1070); return x ? x->asInt() : 0; };
    auto point = [&]() {
        Point3 p;
        const GroupValue* x = next(1010);
        const GroupValue* y = next(1020);
        const GroupValue* z = next(1030);
        if (x && y && z)
            p = {x->asDouble(), y->asDouble(), z->asDouble()};
        return p;
    };
    auto text = [&](int code, const char* want) {
        const GroupValue* x = next(code);
        if (x && x->asString() != want)
            ok = false;
    };
    Viewport t = v;
    text(1000, "MVIEW");
    text(1002, "{");
    integer();  // the version of the data (16)
    t.viewTarget = point();
    t.viewDirection = point();
    t.twistAngle = real();
    t.viewHeight = real();
    t.viewCenter.x = real();
    t.viewCenter.y = real();
    t.lensLength = real();
    t.frontClip = real();
    t.backClip = real();
    // The modes come one by one; the viewport keeps them as bits (the isometric plane left as
    // neither of its two bits).
    const int64_t viewMode = integer();
    t.circleSides = static_cast<int16_t>(integer());
    const int64_t fastZoom = integer(), ucsIcon = integer(), snap = integer(), grid = integer();
    const int64_t snapStyle = integer(), isoPair = integer();
    t.snapAngle = real();
    t.snapBase.x = real();
    t.snapBase.y = real();
    t.snapSpacing.x = real();
    t.snapSpacing.y = real();
    t.gridSpacing.x = real();
    t.gridSpacing.y = real();
    const int64_t hiddenInPlot = integer();
    text(1002, "{");
    t.frozenLayers.clear();
    while (ok && i < g.size() && g[i].code() == 1003) {
        // The file gives each layer by its handle.
        try {
            t.frozenLayers.push_back(std::stoull(g[i].asString(), nullptr, 16));
        } catch (const std::exception&) {
            ok = false;
        }
        ++i;
    }
    text(1002, "}");
    text(1002, "}");
    if (!ok || i != g.size())
        return false;
    t.statusFlags = static_cast<int32_t>((viewMode & 0x1F) | ((ucsIcon & 1) ? 0x20 : 0) | ((ucsIcon & 2) ? 0x40 : 0) |
                                         (fastZoom ? 0x80 : 0) | (snap ? 0x100 : 0) | (grid ? 0x200 : 0) |
                                         (snapStyle ? 0x400 : 0) | (hiddenInPlot ? 0x800 : 0) |
                                         (isoPair == 1 ? 0x1000 : isoPair == 2 ? 0x2000 : 0));
    t.xdata.erase(t.xdata.begin() + (it - v.xdata.begin()));
    v = std::move(t);
    return true;
}

void giveViewportExtendedData(Viewport& v) {
    if (v.xdataFor("ACAD"))
        return;
    Groups g;
    auto real = [&](double x) { g.push_back(GroupValue::real(1040, x)); };
    auto integer = [&](int64_t x) { g.push_back(GroupValue::integer(1070, x)); };
    auto point = [&](const Point3& p) {
        g.push_back(GroupValue::real(1010, p.x));
        g.push_back(GroupValue::real(1020, p.y));
        g.push_back(GroupValue::real(1030, p.z));
    };
    const int32_t f = v.statusFlags;
    g.push_back(GroupValue::text(1000, "MVIEW"));
    g.push_back(GroupValue::text(1002, "{"));
    integer(16);
    point(v.viewTarget);
    point(v.viewDirection);
    real(v.twistAngle);
    real(v.viewHeight);
    real(v.viewCenter.x);
    real(v.viewCenter.y);
    real(v.lensLength);
    real(v.frontClip);
    real(v.backClip);
    integer(f & 0x1F);
    integer(v.circleSides);
    integer((f & 0x80) ? 1 : 0);
    integer(((f & 0x20) ? 1 : 0) | ((f & 0x40) ? 2 : 0));
    integer((f & 0x100) ? 1 : 0);
    integer((f & 0x200) ? 1 : 0);
    integer((f & 0x400) ? 1 : 0);
    // The isometric plane: top, right, else left (both bits or none).
    const int32_t pair = f & 0x3000;
    integer(pair == 0x1000 ? 1 : pair == 0x2000 ? 2 : 0);
    real(v.snapAngle);
    real(v.snapBase.x);
    real(v.snapBase.y);
    real(v.snapSpacing.x);
    real(v.snapSpacing.y);
    real(v.gridSpacing.x);
    real(v.gridSpacing.y);
    integer((f & 0x800) ? 1 : 0);
    g.push_back(GroupValue::text(1002, "{"));
    for (Handle layer : v.frozenLayers)
        g.push_back(GroupValue::text(1003, hexHandle(layer)));
    g.push_back(GroupValue::text(1002, "}"));
    g.push_back(GroupValue::text(1002, "}"));
    v.setXData("ACAD", std::move(g));
}

namespace {

// The overrides of the dimension variables in an object's extended data ("DSTYLE" of "ACAD"):
// the index of the entry and of its list's closing brace, or -1.
struct StyleOverrides {
    long entry = -1, close = -1;
    std::vector<std::pair<int16_t, double>> values;
};

StyleOverrides FindStyleOverrides(const Object& o) {
    StyleOverrides out;
    for (size_t k = 0; k < o.xdata.size(); ++k) {
        if (!equalsNoCase(o.xdata[k].application, "ACAD"))
            continue;
        const Groups& g = o.xdata[k].groups;
        for (size_t i = 0; i + 1 < g.size(); ++i)
            if (g[i].code() == 1000 && g[i].asString() == "DSTYLE" && g[i + 1].code() == 1002) {
                out.entry = static_cast<long>(k);
                size_t j = i + 2;
                for (; j < g.size() && g[j].code() != 1002; ++j)
                    if (g[j].code() == 1070 && j + 1 < g.size() && g[j + 1].code() == 1040)
                        out.values.push_back({static_cast<int16_t>(g[j].asInt()), g[j + 1].asDouble()}), ++j;
                out.close = j < g.size() ? static_cast<long>(j) : -1;
                return out;
            }
    }
    return out;
}

}  // namespace

void takeLeaderStyleValues(Leader& l, const std::vector<std::pair<int16_t, double>>& values, const DimVars& style) {
    StyleOverrides have = FindStyleOverrides(l);
    Groups add;
    for (const auto& [code, value] : values) {
        const auto var = dimVarByCode(code);
        if (!var)
            continue;
        const int16_t wanted = code;  // a copy: clang 14 cannot capture a structured binding
        if (std::any_of(have.values.begin(), have.values.end(), [wanted](const auto& x) { return x.first == wanted; }))
            continue;
        if (value == style.real(*var))
            continue;
        add.push_back(GroupValue::integer(1070, code));
        add.push_back(GroupValue::real(1040, value));
    }
    if (add.empty())
        return;
    if (have.entry >= 0 && have.close >= 0) {
        Groups& g = l.xdata[static_cast<size_t>(have.entry)].groups;
        g.insert(g.begin() + have.close, add.begin(), add.end());
        return;
    }
    Groups list{GroupValue::text(1000, "DSTYLE"), GroupValue::text(1002, "{")};
    list.insert(list.end(), add.begin(), add.end());
    list.push_back(GroupValue::text(1002, "}"));
    for (XDataEntry& x : l.xdata)
        if (equalsNoCase(x.application, "ACAD") && have.entry < 0) {
            x.groups.insert(x.groups.end(), list.begin(), list.end());
            return;
        }
    l.xdata.push_back({"ACAD", std::move(list)});
}

bool writesEntityLayout(const Entity& entity) { return TypeOfEntity(entity) != 0; }

Bytes encodeEntity(const Entity& entity, Version version, int codePage, Handle self, Handle previous, Handle next,
                   Handle firstOwned, Handle lastOwned, const std::vector<DwgClass>& classes,
                   const std::vector<RawXData>* xdata) {
    const int16_t t = TypeOfEntity(entity);
    if (t == 0)
        throw Error(ErrorCode::NotImplemented, "DWG: entities of the kind " + entity.dxfName() + " are not written yet");
    int16_t number = t;
    if (t < 0) {
        number = 0;
        for (const DwgClass& c : classes)
            if (c.itemClassId == 0x1F2 && ClassKind(c) == t)
                number = c.number;
        if (number == 0)
            throw Error(ErrorCode::NotImplemented, "DWG: no class is given for the entities of the kind " + entity.dxfName());
    }
    std::unique_ptr<Object> copy = entity.clone();
    auto& e = static_cast<Entity&>(*copy);
    BitWriter body(version), h(version), strings(version);
    body.setCodePage(codePage);
    body.setStrings(&strings);
    DecodedObject links;
    links.firstOwned = firstOwned;
    links.lastOwned = lastOwned;
    if (const auto* b = tryCast<BlockReference>(&entity))
        links.seqEnd = b->seqEnd;
    if (const auto* l = tryCast<Leader>(&entity); l && version < Version::R2000) {
        // R13 and R14 give the arrow's size and the gap the leader is drawn with: its
        // overrides', else its style's.
        const Database* db = entity.database();
        const auto* style = db ? db->tryOpen<DimStyle>(l->dimStyle) : nullptr;
        const StyleOverrides have = FindStyleOverrides(*l);
        for (int16_t code : {int16_t{41}, int16_t{147}}) {
            double v = style ? style->vars.real(*dimVarByCode(code)) : db ? db->header().dimVars.real(*dimVarByCode(code)) : 0.0;
            for (const auto& [k, x] : have.values)
                if (k == code)
                    v = x;
            links.styleValues.push_back({code, v});
        }
    }
    if (const auto* o = dynamic_cast<const VertexOwner*>(&entity)) {
        links.seqEnd = o->seqEnd;
        if (!firstOwned && !o->vertices.empty())
            links.firstOwned = o->vertices.front(), links.lastOwned = o->vertices.back();
    }
    Ctx<BitWriter> c{body, h, self, &links};
    EntityCommon k;
    k.owner = entity.owner;
    // An entity of model space or of the paper space says so by its mode and names no owner,
    // as other writers give it and other readers look for it.
    if (const Database* db = entity.database(); db && entity.owner != kNullHandle)
        k.mode = entity.owner == db->modelSpaceId() ? 2 : entity.owner == db->paperSpaceId() ? 1 : 0;
    k.noLinks = previous == kNullHandle && next == kNullHandle;
    k.previous = previous;
    k.next = next;
    k.linetypeFlags = entity.linetype ? 3 : 0;
    // R2013 and later: a body in its binary form (SAB) lies in the data store, the entity's
    // own data empty.
    if (const auto* m = tryCast<ModelerEntity>(&entity); m && version >= Version::R2013 && m->satData.empty())
        k.hasDataStore = !m->sabData.empty();
    CommonEntityData(c, e, k);
    std::string blockName;
    if (t == type::kBlock && entity.database())
        blockName = entity.database()->recordName(entity.owner);
    KindLayout(c, t, e, blockName);

    BitWriter pre(version), afterSize(version);
    pre.writeObjectType(number);
    afterSize.writeH({0, self});
    WriteExtendedData(afterSize, xdata);
    afterSize.writeB(false);  // no preview graphics
    return FrameObject(version, pre, afterSize, body, h, &strings);
}

}  // namespace drawing::dwg
