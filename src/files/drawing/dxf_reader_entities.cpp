// The entity records of DXF files: one routine per kind that takes a group code to a field,
// the heavy polylines with their vertices, inserts with their attributes and the sequence ends
// after them. The groups of a known kind that the database does not model stay on the entity in
// the order they came, and kinds the reader does not know are kept as generic entities.
#include <algorithm>
#include <cmath>

#include "files/drawing/dxf_reader_records.h"
#include "files/drawing/text_codec.h"

namespace drawing::dxf {

// Takes the groups that the dimension kinds share and answers whether the group is used up; false
// leaves it to be kept on the entity. The routine of each kind tests its own codes first and comes
// here last, so a code handled here must not clash with the points (10, 13 to 16) or values (40,
// 50, 52) read there.
bool DimensionField(Reader& rd, Dimension& e, const Field& g) {
    switch (g.code) {
    // The block goes in through the address of the field, unlike the style below, which is the
    // result of its lookup.
    case 2: rd.blockByName(&e.block, e, g.value.asString()); return true;
    case 3: e.dimStyle = rd.dimStyleByName(g.value.asString()); return true;
    case 1: e.textOverride = g.value.asString(); return true;
    case 42: e.measurement = Real(g); return true;
    case 71: e.attachment = Short(g); return true;
    case 72: e.lineSpacingStyle = Short(g); return true;
    case 41: e.lineSpacingFactor = Real(g); return true;
    case 53: e.textRotation = Angle(g); return true;
    case 51: e.horizontalDirection = Angle(g); return true;
    case 70:
        // For example 160 (128 + 32) sets the user position, leaves 32 after the mask and returns
        // false, so the whole group is kept. 130 (128 + 2) leaves 0 and is used up, since the low
        // three bits already chose the class.
        e.userTextPosition = g.value.asInt() & 128;
        // The bits the entity does not carry (32: the block belongs to this dimension alone)
        // stay as the group.
        return (g.value.asInt() & ~int64_t{7 | 64 | 128}) == 0;
    // A point comes as three groups ten apart, so base code 11 stands for 11, 21 and 31, each
    // setting one coordinate.
    default: return SetPoint(e.textPosition, g, 11) || SetPoint(e.clonePoint, g, 12);
    }
}

namespace {

// The rows or columns of a multiple insert: 1 to 32767 (the field's range).
int16_t GridCount(const Reader& rd, const Field& g, const char* what) {
    // The number stays 64 bits wide until its range is checked; narrowed first, 65537 would turn
    // into 1 and pass.
    const int64_t n = g.value.asInt();
    if (n < 1 || n > 32767)
        rd.fail(g, std::string("an insert of ") + std::to_string(n) + " " + what + " (1 to 32767 are possible)");
    return static_cast<int16_t>(n);
}

// The text fields that TEXT, ATTRIB and ATTDEF share; vertical is the code of the vertical
// alignment (73 in texts, 74 in attributes).
bool TextField(Reader& rd, Text& t, const Field& g, int vertical) {
    // Answers true when the group went into a field of the text. Callers with codes of their own
    // test them first: attributes take 73 as the field length before they come here with 74 as the
    // vertical code.
    switch (g.code) {
    case 1: t.textString = g.value.asString(); return true;
    case 40: t.height = Real(g); return true;
    case 50: t.rotation = Angle(g); return true;
    case 41: t.widthFactor = Real(g); return true;
    case 51: t.oblique = Angle(g); return true;
    case 7: t.style = rd.textStyleByName(g.value.asString()); return true;
    case 71: t.generationFlags = Short(g); return true;
    case 72: t.horizontalMode = Short(g); return true;
    default:
        // The code is a parameter and cannot be a case label, so it is compared here. With
        // vertical = 74 a group 73 falls through to the points, matches neither and is returned as
        // not used.
        if (g.code == vertical) {
            t.verticalMode = Short(g);
            return true;
        }
        return SetPoint(t.position, g, 10) || SetPoint(t.alignmentPoint, g, 11);
    }
}

// Follow-on records: the vertices of POLYLINE and the attributes of INSERT.
enum class Follow { None, Vertices, Attributes };

// The entity of a record, by its kind. Attributes are read as such only after their insert
// (inInsert); anywhere else they are kept as they came.
std::unique_ptr<Entity> MakeEntity(Reader& rd, const Record& r, Common& c, Follow& follow, bool inInsert = false) {
    // Each branch hands ReadGroups a small routine that returns true for a group it has used up
    // and false for one to be kept. A kind that no branch takes goes on to MakeMoreEntity and then
    // to the generic entity, so the result is not null. Handle and owner come back in c, and
    // follow tells readEntity which records to collect next.
    std::unique_ptr<Entity> entity;
    const std::string& kind = r.name;
    follow = Follow::None;

    if (kind == "LINE") {
        entity = ReadGroups<Line>(rd, r, c, [](Line& e, const Field& g) {
            return SetPoint(e.start, g, 10) || SetPoint(e.end, g, 11);
        });
    } else if (kind == "POINT") {
        entity = ReadGroups<Point>(rd, r, c, [](Point& e, const Field& g) {
            if (g.code == 50) {
                e.xAxisAngle = Angle(g);
                return true;
            }
            return SetPoint(e.position, g, 10);
        });
    } else if (kind == "CIRCLE") {
        entity = ReadGroups<Circle>(rd, r, c, [](Circle& e, const Field& g) {
            if (g.code == 40) {
                e.radius = Real(g);
                return true;
            }
            return SetPoint(e.center, g, 10);
        });
    } else if (kind == "ARC") {
        entity = ReadGroups<Arc>(rd, r, c, [](Arc& e, const Field& g) {
            switch (g.code) {
            case 40: e.radius = Real(g); return true;
            case 50: e.startAngle = Angle(g); return true;
            case 51: e.endAngle = Angle(g); return true;
            default: return SetPoint(e.center, g, 10);
            }
        });
    } else if (kind == "ELLIPSE") {
        entity = ReadGroups<Ellipse>(rd, r, c, [](Ellipse& e, const Field& g) {
            switch (g.code) {
            case 40: e.radiusRatio = Real(g); return true;
            case 41: e.startParam = Real(g); return true;
            case 42: e.endParam = Real(g); return true;
            default: return SetPoint(e.center, g, 10) || SetPoint(e.majorAxis, g, 11);
            }
        });
    } else if (kind == "SPLINE") {
        // The three counts are compared with the groups that really came before anything is read,
        // so a 72 of 8 with only seven groups 40 fails here. The lists below then grow by the
        // groups themselves, and the counts need no field.
        CheckCount(rd, r, 72, 40, "knots");
        CheckCount(rd, r, 73, 10, "control points");
        CheckCount(rd, r, 74, 11, "fit points");
        entity = ReadGroups<Spline>(rd, r, c, [](Spline& e, const Field& g) {
            switch (g.code) {
            case 70: e.flags = Short(g); return true;
            case 71: e.degree = Short(g); return true;
            case 72: case 73: case 74: return true;  // the counts, checked above
            case 42: e.knotTolerance = Real(g); return true;
            case 43: e.controlTolerance = Real(g); return true;
            case 44: e.fitTolerance = Real(g); return true;
            case 40: e.knots.push_back(Real(g)); return true;
            case 41: e.weights.push_back(Real(g)); return true;
            // A 10 opens a new control point with y and z at 0, and the 20 and 30 after it
            // complete the last one: 10, 20, 10, 20 with 1, 2, 5, 6 gives (1, 2, 0) and (5, 6, 0).
            // The order of the groups therefore matters.
            case 10: e.controlPoints.push_back({Real(g), 0, 0}); return true;
            case 20: case 30:
                // A 20 or 30 ahead of the first 10 has no point to go to; the test keeps back()
                // off an empty list, and the group stays on the entity.
                return !e.controlPoints.empty() && SetPoint(e.controlPoints.back(), g, 10);
            case 11: e.fitPoints.push_back({Real(g), 0, 0}); return true;
            case 21: case 31: return !e.fitPoints.empty() && SetPoint(e.fitPoints.back(), g, 11);
            default:
                return SetPoint(e.normal, g, 210) || SetPoint(e.startTangent, g, 12) ||
                       SetPoint(e.endTangent, g, 13);
            }
        });
    } else if (kind == "RAY") {
        entity = ReadGroups<Ray>(rd, r, c, [](Ray& e, const Field& g) {
            return SetPoint(e.basePoint, g, 10) || SetPoint(e.direction, g, 11);
        });
    } else if (kind == "XLINE") {
        entity = ReadGroups<Xline>(rd, r, c, [](Xline& e, const Field& g) {
            return SetPoint(e.basePoint, g, 10) || SetPoint(e.direction, g, 11);
        });
    } else if (kind == "LWPOLYLINE") {
        CheckCount(rd, r, 90, 10, "vertices");
        entity = ReadGroups<LwPolyline>(rd, r, c, [](LwPolyline& e, const Field& g) {
            // Fetched anew for each group, because the push_back under 10 may move the vertices
            // and leave an older pointer dangling. For the same reason case 10 goes through back()
            // and not through v.
            LwPolyline::Vertex* v = e.vertices.empty() ? nullptr : &e.vertices.back();
            switch (g.code) {
            case 90: return true;  // the count, checked above
            case 70: e.flags = Short(g); return true;
            case 43: e.constantWidth = Real(g); return true;
            case 38: e.elevation = Real(g); return true;
            case 10: e.vertices.push_back({}); e.vertices.back().point.x = Real(g); return true;
            // The groups from here to 91 belong to the vertex opened by the last 10. Before the
            // first vertex v is null and the group is kept unread.
            case 20: if (!v) return false; v->point.y = Real(g); return true;
            case 40: if (!v) return false; v->startWidth = Real(g); return true;
            case 41: if (!v) return false; v->endWidth = Real(g); return true;
            case 42: if (!v) return false; v->bulge = Real(g); return true;
            case 91: if (!v) return false; v->id = static_cast<int32_t>(g.value.asInt()); return true;
            default: return false;
            }
        });
    } else if (kind == "SOLID" || kind == "TRACE" || kind == "3DFACE") {
        // Corner i has the codes 10 + i, 20 + i and 30 + i, so 22 is the y of the third corner.
        // The routine is shared because the three kinds differ only in their class and in the edge
        // flags of 3DFACE.
        auto corners = [](std::array<Point3, 4>& p, const Field& g) {
            for (int i = 0; i < 4; ++i)
                if (SetPoint(p[i], g, 10 + i))
                    return true;
            return false;
        };
        if (kind == "SOLID")
            entity = ReadGroups<Solid2d>(rd, r, c, [&](Solid2d& e, const Field& g) { return corners(e.corners, g); });
        else if (kind == "TRACE")
            entity = ReadGroups<Trace>(rd, r, c, [&](Trace& e, const Field& g) { return corners(e.corners, g); });
        else
            entity = ReadGroups<Face>(rd, r, c, [&](Face& e, const Field& g) {
                if (g.code == 70) {
                    e.invisibleEdges = Short(g);
                    return true;
                }
                return corners(e.corners, g);
            });
    } else if (kind == "TEXT") {
        // Texts have their vertical alignment under 73, the code that attributes use for the field
        // length.
        entity = ReadGroups<Text>(rd, r, c, [&](Text& e, const Field& g) { return TextField(rd, e, g, 73); });
    } else if ((kind == "ATTRIB" && inInsert) || kind == "ATTDEF") {
        // From R2010 on a 280 before the tag is the record's version and the one after it the
        // locked position; a multi-line attribute's embedded text (after 101) is kept as it came.
        bool tagSeen = false, embedded = false;
        // Generic in e so that attributes and attribute definitions can both use it; definitions
        // only add the prompt.
        auto common = [&](auto& e, const Field& g) {
            // The embedded text uses codes such as 1, 10 and 40 again. Without this switch, which
            // stays on to the end of the record, they would overwrite the text, position and
            // height of the attribute itself.
            if (embedded || g.code == 101) {
                embedded = true;
                return false;
            }
            switch (g.code) {
            case 2: e.tag = g.value.asString(); tagSeen = true; return true;
            case 70: e.flags = Short(g); return true;
            case 73: e.fieldLength = Short(g); return true;
            // With the groups 280 = 0, 2 = NAME, 280 = 1 the first is kept as a group and the
            // second locks the position.
            case 280:
                if (!tagSeen)
                    return false;
                e.lockPosition = g.value.asInt() != 0;
                return true;
            default: return TextField(rd, e, g, 74);
            }
        };
        if (kind == "ATTRIB")
            entity = ReadGroups<Attribute>(rd, r, c, common);
        else
            entity = ReadGroups<AttributeDefinition>(rd, r, c, [&](AttributeDefinition& e, const Field& g) {
                // This test runs ahead of the one in common, so it has to look at embedded itself;
                // otherwise a 3 of the embedded text would replace the prompt.
                if (g.code == 3 && !embedded) {
                    e.prompt = g.value.asString();
                    return true;
                }
                return common(e, g);
            });
    } else if (kind == "MTEXT") {
        // Rotation and direction are two ways to give the same thing and may come in either order,
        // so they are noted here and settled after the last group.
        bool direction = false;
        double rotation = 0.0;
        bool rotated = false;
        auto m = ReadGroups<MText>(rd, r, c, [&](MText& e, const Field& g) {
            switch (g.code) {
            // Long contents are split over several groups, joined here in the order they come.
            case 1: case 3: e.contents += g.value.asString(); return true;
            case 40: e.textHeight = Real(g); return true;
            case 41: e.referenceWidth = Real(g); return true;
            case 71: e.attachment = Short(g); return true;
            case 72: e.drawingDirection = Short(g); return true;
            case 7: e.style = rd.textStyleByName(g.value.asString()); return true;
            case 73: e.lineSpacingStyle = Short(g); return true;
            case 44: e.lineSpacingFactor = Real(g); return true;
            case 42: e.actualWidth = Real(g); return true;
            case 43: e.actualHeight = Real(g); return true;
            case 90: e.backgroundFlags = static_cast<int32_t>(g.value.asInt()); return true;
            case 45: e.backgroundScale = Real(g); return true;
            case 63: {
                // An index outside 0 to 256 is no colour index; such a group is kept as it is and
                // the colour stays unchanged.
                const int64_t i = g.value.asInt();
                if (i < 0 || i > 256)
                    return false;
                // A true colour wins over the index in either order: when 421 came first this test
                // keeps it, and when it comes later it overwrites the index.
                if (!e.backgroundColor.isTrueColor())
                    e.backgroundColor = Color::fromIndex(static_cast<int>(i));
                return true;
            }
            case 421:
                // Only the low 24 bits, eight for each of three components, are the colour;
                // anything above them is cut off.
                e.backgroundColor = Color::fromTrueColorValue(static_cast<uint32_t>(g.value.asInt()) & 0xFFFFFF);
                return true;
            case 441: e.backgroundTransparency = static_cast<int32_t>(g.value.asInt()); return true;
            case 50: rotation = Angle(g); rotated = true; return true;
            // One coordinate is enough to count as a direction given by the file, which then wins
            // over the angle of group 50.
            case 11: case 21: case 31: direction = true; return SetPoint(e.direction, g, 11);
            default: return SetPoint(e.location, g, 10);
            }
        });
        // Done on the joined text and not group by group, since an escape sequence can be cut in
        // two by the split. Text without a backslash has nothing to decode.
        if (m->contents.find('\\') != std::string::npos)
            m->contents = decodeEscapes(m->contents, EscapeScan::MText);
        // An angle alone is turned into the direction here. This has to wait until all groups are
        // read, because an 11 may follow the 50.
        if (rotated && !direction)
            m->setRotation(rotation);
        entity = std::move(m);
    } else if (kind == "INSERT") {
        // The class has to be known before the groups are read, so the counts are looked up ahead.
        // One count above 1 makes a multiple insert; for a plain insert a 70 or 71 is not used
        // below and stays as a group.
        const bool grid = FirstInt(r, 70, 1) > 1 || FirstInt(r, 71, 1) > 1;
        bool follows = false;
        // Shared by both kinds of insert; the multiple insert takes its counts and spacings first
        // and passes the rest on.
        auto fields = [&](BlockReference& e, const Field& g) {
            switch (g.code) {
            case 2: rd.blockByName(&e.block, e, g.value.asString()); return true;
            case 41: e.scale.x = Real(g); return true;
            case 42: e.scale.y = Real(g); return true;
            case 43: e.scale.z = Real(g); return true;
            case 50: e.rotation = Angle(g); return true;
            case 66: follows = g.value.asInt() != 0; return true;
            default: return SetPoint(e.position, g, 10);
            }
        };
        if (grid) {
            entity = ReadGroups<MInsertBlock>(rd, r, c, [&](MInsertBlock& e, const Field& g) {
                switch (g.code) {
                // Once the insert is a grid, both counts must be in range: 3 columns with 0 rows
                // gets this far through the 3 and then fails on the 0.
                case 70: e.columns = GridCount(rd, g, "columns"); return true;
                case 71: e.rows = GridCount(rd, g, "rows"); return true;
                case 44: e.columnSpacing = Real(g); return true;
                case 45: e.rowSpacing = Real(g); return true;
                default: return fields(e, g);
                }
            });
        } else {
            entity = ReadGroups<BlockReference>(rd, r, c, fields);
        }
        // Only the flag of group 66 makes readEntity look for attributes and their sequence end.
        if (follows)
            follow = Follow::Attributes;
    } else if (kind == "DIMENSION") {
        const int64_t flags = FirstInt(r, 70);
        auto common = [&](Dimension& e, const Field& g) { return DimensionField(rd, e, g); };
        // The low three bits are the type and the higher ones are flags: 162 is 128 + 32 + 2, a
        // two-line angular dimension. The same code means another point from type to type, so the
        // class must be fixed before the groups are read.
        switch (flags & 7) {
        case 0:
            entity = ReadGroups<RotatedDimension>(rd, r, c, [&](RotatedDimension& e, const Field& g) {
                if (g.code == 50) { e.rotation = Angle(g); return true; }
                if (g.code == 52) { e.oblique = Angle(g); return true; }
                return SetPoint(e.xLine1Point, g, 13) || SetPoint(e.xLine2Point, g, 14) ||
                       SetPoint(e.dimLinePoint, g, 10) || common(e, g);
            });
            break;
        case 1:
            entity = ReadGroups<AlignedDimension>(rd, r, c, [&](AlignedDimension& e, const Field& g) {
                if (g.code == 52) { e.oblique = Angle(g); return true; }
                return SetPoint(e.xLine1Point, g, 13) || SetPoint(e.xLine2Point, g, 14) ||
                       SetPoint(e.dimLinePoint, g, 10) || common(e, g);
            });
            break;
        case 2:
            entity = ReadGroups<TwoLineAngularDimension>(rd, r, c, [&](TwoLineAngularDimension& e, const Field& g) {
                // Here 10 is the end of the second line and 16 lies on the arc; in the three-point
                // type below, 10 is the arc point.
                return SetPoint(e.xLine1Start, g, 13) || SetPoint(e.xLine1End, g, 14) ||
                       SetPoint(e.xLine2Start, g, 15) || SetPoint(e.xLine2End, g, 10) ||
                       SetPoint(e.arcPoint, g, 16) || common(e, g);
            });
            break;
        case 3:
            entity = ReadGroups<DiametricDimension>(rd, r, c, [&](DiametricDimension& e, const Field& g) {
                if (g.code == 40) { e.leaderLength = Real(g); return true; }
                // In this type 10 is the far end of the chord, while in the radial type it is the
                // centre; 15 is the chord point in both.
                return SetPoint(e.farChordPoint, g, 10) || SetPoint(e.chordPoint, g, 15) || common(e, g);
            });
            break;
        case 4:
            entity = ReadGroups<RadialDimension>(rd, r, c, [&](RadialDimension& e, const Field& g) {
                if (g.code == 40) { e.leaderLength = Real(g); return true; }
                return SetPoint(e.center, g, 10) || SetPoint(e.chordPoint, g, 15) || common(e, g);
            });
            break;
        case 5:
            entity = ReadGroups<ThreePointAngularDimension>(rd, r, c, [&](ThreePointAngularDimension& e, const Field& g) {
                return SetPoint(e.xLine1Point, g, 13) || SetPoint(e.xLine2Point, g, 14) ||
                       SetPoint(e.centerPoint, g, 15) || SetPoint(e.arcPoint, g, 10) || common(e, g);
            });
            break;
        case 6:
            entity = ReadGroups<OrdinateDimension>(rd, r, c, [&](OrdinateDimension& e, const Field& g) {
                // No return here: bit 64 is taken for the axis, and the group goes on to
                // DimensionField for the user position and the bits to be kept.
                if (g.code == 70)
                    e.usingXAxis = g.value.asInt() & 64;
                return SetPoint(e.origin, g, 10) || SetPoint(e.definingPoint, g, 13) ||
                       SetPoint(e.leaderEndPoint, g, 14) || common(e, g);
            });
            break;
        default: break;  // a type the format does not have: kept below as a generic entity
        }
    } else if (kind == "POLYLINE") {
        const int64_t flags = FirstInt(r, 70);
        // The polyline's first point only carries the elevation of 2D polylines.
        auto head = [&](Entity& e, const Field& g) {
            // Used-up groups that carry nothing for the entity: the flag that vertices follow, and
            // the x and y of the head point.
            return g.code == 66 || ((g.code == 10 || g.code == 20) && !e.isKindOf<Polyline2d>());
        };
        // The bits are tested in this order and the first one set decides the class, which in turn
        // decides the class of the vertices in readEntity. With none of 64, 16 and 8 set it is a
        // 2D polyline.
        if (flags & 64) {
            entity = ReadGroups<PolyFaceMesh>(rd, r, c, [&](PolyFaceMesh& e, const Field& g) {
                // 64 is implied by the class, so a plain 64 is used up. With 65 a 1 remains, and
                // the group is kept so that the bit is not lost.
                if (g.code == 70) return (g.value.asInt() & ~int64_t{64}) == 0;
                if (g.code == 71) { e.numVertices = Short(g); return true; }
                if (g.code == 72) { e.numFaces = Short(g); return true; }
                // A z of 0 says nothing and is dropped; any other value has no field in this class
                // and is kept as a group.
                return head(e, g) || (g.code == 30 && g.value.asDouble() == 0.0);
            });
        } else if (flags & 16) {
            entity = ReadGroups<PolygonMesh>(rd, r, c, [&](PolygonMesh& e, const Field& g) {
                switch (g.code) {
                // The bit that chose the class is not stored: 17 leaves flags of 1, closed in one
                // direction.
                case 70: e.flags = static_cast<int16_t>(g.value.asInt() & ~int64_t{16}); return true;
                case 71: e.mSize = Short(g); return true;
                case 72: e.nSize = Short(g); return true;
                case 73: e.mDensity = Short(g); return true;
                case 74: e.nDensity = Short(g); return true;
                case 75: e.surfaceType = Short(g); return true;
                default: return head(e, g) || (g.code == 30 && g.value.asDouble() == 0.0);
                }
            });
        } else if (flags & 8) {
            entity = ReadGroups<Polyline3d>(rd, r, c, [&](Polyline3d& e, const Field& g) {
                switch (g.code) {
                // As with the polygon mesh, the class stands for its bit: 9 is stored as 1.
                case 70: e.flags = static_cast<int16_t>(g.value.asInt() & ~int64_t{8}); return true;
                case 75: e.curveType = Short(g); return true;
                default: return head(e, g) || (g.code == 30 && g.value.asDouble() == 0.0);
                }
            });
        } else {
            entity = ReadGroups<Polyline2d>(rd, r, c, [&](Polyline2d& e, const Field& g) {
                switch (g.code) {
                case 70: e.flags = Short(g); return true;
                case 40: e.startWidth = Real(g); return true;
                case 41: e.endWidth = Real(g); return true;
                case 75: e.curveType = Short(g); return true;
                case 10: case 20: case 66: return true;
                case 30: e.elevation = Real(g); return true;
                default: return false;
                }
            });
        }
        follow = Follow::Vertices;
    }
    // Reached by the kinds not named above and by a dimension of type 7, whose switch made no
    // entity.
    if (!entity)
        entity = MakeMoreEntity(rd, r, c);
    if (!entity) {
        // A kind the reader does not know (or a vertex, attribute or sequence end out of
        // place): every group is kept, its subclass markers too.
        std::string className;
        // The class name is the first subclass marker other than AcDbEntity. It stays AcDbEntity
        // when no other follows, and empty when the record has no markers.
        for (const Field& g : r.groups)
            if (g.code == 100) {
                className = g.value.asString();
                if (className != "AcDbEntity")
                    break;
            }
        entity = ReadGroups<GenericEntity>(
            rd, r, c,
            [&](GenericEntity& e, const Field& g) {
                if (g.code != 100)
                    return false;
                // The marker is put on the entity by hand, in its place among the other groups,
                // and true reports it as dealt with. The other groups are kept by returning false.
                rd.keep(e, g);
                return true;
            },
            std::make_unique<GenericEntity>(kind, className));
    }
    return entity;
}

}  // namespace

// Reads the entity of r, adds it to its block and then collects the vertices or attributes that
// belong to it with their sequence end. r is used again for each of those records, so afterwards
// it holds the last one read. A null block means that the entity itself tells where it goes.
void Reader::readEntity(Handle block, Record& r) {
    Common c;
    Follow follow = Follow::None;
    std::unique_ptr<Entity> entity = MakeEntity(*this, r, c, follow);

    // Entities of the ENTITIES section go to the space their owner or their paper-space flag
    // names.
    Handle target = block;
    if (!target) {
        // Has to come before the space ids are asked for below.
        ensureLayouts();
        // The owner counts only when it opens as a block record; with none, or one of another
        // kind, the paper-space flag decides.
        if (c.owner && db_->tryOpen<BlockRecord>(c.owner))
            target = c.owner;
        else
            target = entity->paperSpace ? db_->paperSpaceId() : db_->modelSpaceId();
    }
    // The entity must be in the database before its vertices or attributes, as these are appended
    // to it by handle. After the move the local pointer is empty, and the handle is taken from the
    // entity added, not from c.
    Entity& added = db_->appendEntity(target, std::move(entity), c.handle);
    const Handle owner = added.handle();

    if (follow == Follow::Vertices) {
        // Counted while reading, to be held against the sizes in the head of the mesh once the
        // vertices end.
        size_t meshVertices = 0, faces = 0;
        // The run ends at the first record of another kind, which is only peeked at and so left
        // for the next reader.
        while (peekName() == "VERTEX") {
            nextRecord(r);
            const auto& pl = db_->open<Entity>(owner);
            Common vc;
            auto vertexFields = [&](Vertex& v, const Field& g) {
                if (g.code == 70) {
                    v.flags = Short(g);
                    return true;
                }
                return SetPoint(v.position, g, 10);
            };
            std::unique_ptr<Vertex> v;
            // The class of the polyline picks the class of the vertex; the vertex's own flags are
            // asked only in a polyface mesh.
            if (pl.isKindOf<Polyline2d>()) {
                v = ReadGroups<Vertex2d>(*this, r, vc, [&](Vertex2d& e, const Field& g) {
                    switch (g.code) {
                    case 40: e.startWidth = Real(g); return true;
                    case 41: e.endWidth = Real(g); return true;
                    case 42: e.bulge = Real(g); return true;
                    case 50: e.tangentDirection = Angle(g); return true;
                    case 91: e.id = static_cast<int32_t>(g.value.asInt()); return true;
                    default: return vertexFields(e, g);
                    }
                });
            } else if (pl.isKindOf<Polyline3d>()) {
                v = ReadGroups<Vertex3d>(*this, r, vc, vertexFields);
            } else if (pl.isKindOf<PolygonMesh>()) {
                v = ReadGroups<PolygonMeshVertex>(*this, r, vc, vertexFields);
                ++meshVertices;
            } else if (FirstInt(r, 70) & 64) {
                v = ReadGroups<PolyFaceMeshVertex>(*this, r, vc, vertexFields);
                ++meshVertices;
            } else {
                v = ReadGroups<FaceRecord>(*this, r, vc, [&](FaceRecord& e, const Field& g) {
                    if (g.code >= 71 && g.code <= 74) {
                        // Codes 71 to 74 go to places 0 to 3 of the face's corners.
                        e.vertexIndices[g.code - 71] = Short(g);
                        return true;
                    }
                    return vertexFields(e, g);
                });
                ++faces;
            }
            db_->appendVertex(owner, std::move(v), vc.handle);
        }
        const auto& pl = db_->open<Entity>(owner);
        if (const auto* mesh = tryCast<PolygonMesh>(&pl)) {
            // Multiplied in 64 bits so that large sizes cannot overflow.
            const int64_t need = int64_t{mesh->mSize} * mesh->nSize;
            // Too few vertices are an error, more are accepted: a mesh of 4 x 3 fails with 11 and
            // passes with 16. The sign is tested first, since a negative product cast to unsigned
            // would be huge. The place named is that of the last record read, because r has moved
            // on from the polyline.
            if (need < 0 || static_cast<uint64_t>(need) > meshVertices)
                failAt(r.where, ErrorCode::DamagedFile,
                       "the polygon mesh counts " + std::to_string(mesh->mSize) + " x " + std::to_string(mesh->nSize) +
                           " vertices, " + std::to_string(meshVertices) + " follow it");
        } else if (const auto* face = tryCast<PolyFaceMesh>(&pl)) {
            // Positions and faces are checked separately, and again only a shortage or a negative
            // count fails; the casts follow the sign tests.
            if (face->numVertices < 0 || static_cast<size_t>(face->numVertices) > meshVertices ||
                face->numFaces < 0 || static_cast<size_t>(face->numFaces) > faces)
                failAt(r.where, ErrorCode::DamagedFile,
                       "the polyface mesh counts " + std::to_string(face->numVertices) + " vertices and " +
                           std::to_string(face->numFaces) + " faces, " + std::to_string(meshVertices) +
                           " and " + std::to_string(faces) + " follow it");
        }
    } else if (follow == Follow::Attributes) {
        while (peekName() == "ATTRIB") {
            nextRecord(r);
            Common ac;
            Follow none = Follow::None;
            // The last argument lets ATTRIB be read as an attribute. An attribute has no followers
            // of its own, so none is not looked at again.
            std::unique_ptr<Entity> a = MakeEntity(*this, r, ac, none, true);
            // The cast holds because an ATTRIB read with inInsert set gives an Attribute. release
            // hands the ownership to the new pointer, so the object has one owner throughout.
            db_->appendAttribute(owner, std::unique_ptr<Attribute>(static_cast<Attribute*>(a.release())),
                                 ac.handle);
        }
    }
    // Polylines and flagged inserts get here even when no vertex or attribute followed, so their
    // lists are closed too.
    if (follow != Follow::None) {
        std::unique_ptr<SequenceEnd> end;
        Common sc;
        if (peekName() == "SEQEND") {
            nextRecord(r);
            // A sequence end has no fields of its own; false for each group leaves them all to be
            // kept.
            end = ReadGroups<SequenceEnd>(*this, r, sc, [](SequenceEnd&, const Field&) { return false; });
        }
        // A sequence without its end gets one: the record only closes the list.
        db_->setSequenceEnd(owner, std::move(end), sc.handle);
    }
}

}  // namespace drawing::dxf
