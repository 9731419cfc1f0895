// The entities of the DWG reader (R13 to R2000): the entity drawing of tools/make_dwg_fixtures.py
// in its three versions against its DXF twin written by ezdxf, entity by entity and field by
// field; the attributes of inserts in their order; the layout routines writing back what they
// read; kinds kept whole; damaged entity data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/container_writer.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/dwg_writer.h"
#include "files/drawing/dwg/entity_layouts.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/objects.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/dxf_writer.h"
#include "files/drawing/text_codec.h"

namespace drawing {
namespace {

// Binary mode keeps the bytes as they are, without line end translation. A path that cannot be
// opened gives an empty string here, so the failure shows up later, in the reader that is handed
// the text.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// readDwg takes the bytes of a drawing, so the DWG fixtures pass through here, while the DXF twins
// are opened by path with readDxfFile.
std::string Fixture(const std::string& name) { return Slurp(zdtest::FixturePath("dwg/" + name)); }

// The tolerance is absolute. From 8192 upwards neighbouring doubles lie further apart than 1e-12,
// so for such coordinates a near comparison amounts to equality.
constexpr double kTol = 1e-12;

// The checks do not stop at the first difference, so one failure report shows which of the three
// coordinates are off.
void ExpectNear(const Point3& a, const Point3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kTol) << what;
    EXPECT_NEAR(a.y, b.y, kTol) << what;
    EXPECT_NEAR(a.z, b.z, kTol) << what;
}

// A text's style by name (a null style is "Standard").
std::string StyleName(const Database& db, Handle style) { return style ? db.recordName(style) : "Standard"; }

// The fields of two entities of one kind, as the twin has them.
void ExpectSameEntity(const Entity& got, const Entity& want, bool r2000) {
    // The want side steers the comparison: its kind picks the branch below, and its name and
    // handle label the failures. The handle is printed in decimal here, while the messages of the
    // DWG reader are matched through dwg::hexHandle, so handle 0x7F appears as 127 in this label.
    const std::string what = want.dxfName() + " " + std::to_string(want.handle());
    // The branches below cast got to the class they found want to be, so the kinds have to agree
    // first. ASSERT returns from this function only; the caller goes on with its next entity.
    ASSERT_EQ(got.dxfName(), want.dxfName()) << what;
    // Owner, layer and line type are compared as handles, not by name. This relies on the drawing
    // and its twin numbering their objects alike: a fixture made again with other handles would
    // fail here even if its records kept their names.
    EXPECT_EQ(got.owner, want.owner) << what;
    EXPECT_EQ(got.layer, want.layer) << what;
    EXPECT_EQ(got.linetype, want.linetype) << what;
    EXPECT_EQ(got.color.index(), want.color.index()) << what;
    EXPECT_EQ(got.linetypeScale, want.linetypeScale) << what;
    EXPECT_EQ(got.invisible, want.invisible) << what;
    EXPECT_EQ(got.paperSpace, want.paperSpace) << what;
    // The flag says whether the fields that came with R2000 are to be compared. Line weight is one
    // of them; for an R13 or R14 drawing the twin may hold a value that the file has no place for.
    if (r2000)
        EXPECT_EQ(got.lineWeight, want.lineWeight) << what;
    EXPECT_NEAR(got.thickness, want.thickness, kTol) << what;
    ExpectNear(got.extrusion, want.extrusion, what + " extrusion");
    // One branch runs, the first whose class fits. tryCast accepts derived classes too, as the
    // Attribute test inside the Text branch shows, so a class whose base already has a branch must
    // be tested before that branch or inside it. An entity that fits no branch gets only the
    // common checks above, so a new kind needs a branch of its own here before its fields count as
    // compared.
    if (const auto* w = tryCast<Line>(&want)) {
        const auto& g = cast<Line>(got);
        ExpectNear(g.start, w->start, what);
        ExpectNear(g.end, w->end, what);
    } else if (const auto* w = tryCast<Point>(&want)) {
        const auto& g = cast<Point>(got);
        ExpectNear(g.position, w->position, what);
        EXPECT_NEAR(g.xAxisAngle, w->xAxisAngle, kTol) << what;
    } else if (const auto* w = tryCast<Arc>(&want)) {
        const auto& g = cast<Arc>(got);
        ExpectNear(g.center, w->center, what);
        EXPECT_NEAR(g.radius, w->radius, kTol) << what;
        EXPECT_NEAR(g.startAngle, w->startAngle, kTol) << what;
        EXPECT_NEAR(g.endAngle, w->endAngle, kTol) << what;
    } else if (const auto* w = tryCast<Circle>(&want)) {
        const auto& g = cast<Circle>(got);
        ExpectNear(g.center, w->center, what);
        EXPECT_NEAR(g.radius, w->radius, kTol) << what;
    } else if (const auto* w = tryCast<Ellipse>(&want)) {
        const auto& g = cast<Ellipse>(got);
        ExpectNear(g.center, w->center, what);
        ExpectNear(g.majorAxis, w->majorAxis, what);
        EXPECT_NEAR(g.radiusRatio, w->radiusRatio, kTol) << what;
        EXPECT_NEAR(g.startParam, w->startParam, kTol) << what;
        EXPECT_NEAR(g.endParam, w->endParam, kTol) << what;
    } else if (const auto* w = tryCast<Spline>(&want)) {
        const auto& g = cast<Spline>(got);
        // Flags, degree, knots and weights are compared exactly, without the tolerance: a knot
        // that differs in its last bit fails. Control points, fit points and tangents below go
        // through ExpectNear instead.
        EXPECT_EQ(g.flags, w->flags) << what;
        EXPECT_EQ(g.degree, w->degree) << what;
        EXPECT_EQ(g.knots, w->knots) << what;
        EXPECT_EQ(g.weights, w->weights) << what;
        // The loop takes its bound from got and indexes both lists with it, so unequal lengths
        // must end the comparison here; otherwise the shorter list of want would be read past its
        // end. The other ASSERTs on sizes in this function do the same work for their loops.
        ASSERT_EQ(g.controlPoints.size(), w->controlPoints.size()) << what;
        for (size_t i = 0; i < g.controlPoints.size(); ++i)
            ExpectNear(g.controlPoints[i], w->controlPoints[i], what);
        ASSERT_EQ(g.fitPoints.size(), w->fitPoints.size()) << what;
        for (size_t i = 0; i < g.fitPoints.size(); ++i)
            ExpectNear(g.fitPoints[i], w->fitPoints[i], what);
        ExpectNear(g.startTangent, w->startTangent, what + " start tangent");
        ExpectNear(g.endTangent, w->endTangent, what + " end tangent");
        EXPECT_EQ(g.knotTolerance, w->knotTolerance) << what;
        EXPECT_EQ(g.controlTolerance, w->controlTolerance) << what;
        // The fit tolerance belongs to splines given by fit points. For one given by control
        // points the two formats need not agree on it, so it is left out.
        if (!w->fitPoints.empty())
            EXPECT_EQ(g.fitTolerance, w->fitTolerance) << what;
    } else if (const auto* w = tryCast<Ray>(&want)) {
        ExpectNear(cast<Ray>(got).basePoint, w->basePoint, what);
        ExpectNear(cast<Ray>(got).direction, w->direction, what);
    } else if (const auto* w = tryCast<Xline>(&want)) {
        ExpectNear(cast<Xline>(got).basePoint, w->basePoint, what);
        ExpectNear(cast<Xline>(got).direction, w->direction, what);
    } else if (const auto* w = tryCast<Face>(&want)) {
        const auto& g = cast<Face>(got);
        for (size_t i = 0; i < 4; ++i)
            ExpectNear(g.corners[i], w->corners[i], what + " corner " + std::to_string(i));
        EXPECT_EQ(g.invisibleEdges, w->invisibleEdges) << what;
    } else if (const auto* w = tryCast<Solid2d>(&want)) {
        for (size_t i = 0; i < 4; ++i)
            ExpectNear(cast<Solid2d>(got).corners[i], w->corners[i], what);
    } else if (const auto* w = tryCast<Trace>(&want)) {
        for (size_t i = 0; i < 4; ++i)
            ExpectNear(cast<Trace>(got).corners[i], w->corners[i], what);
    } else if (const auto* w = tryCast<Text>(&want)) {
        const auto& g = cast<Text>(got);
        ExpectNear(g.position, w->position, what);
        // The alignment point has a meaning only when one of the two modes is set. With both at
        // zero the text is placed by its position alone, and the point may differ between the two
        // readings without changing the drawing.
        if (w->horizontalMode || w->verticalMode)
            ExpectNear(g.alignmentPoint, w->alignmentPoint, what + " alignment");
        EXPECT_EQ(g.textString, w->textString) << what;
        EXPECT_NEAR(g.height, w->height, kTol) << what;
        EXPECT_NEAR(g.rotation, w->rotation, kTol) << what;
        EXPECT_NEAR(g.widthFactor, w->widthFactor, kTol) << what;
        EXPECT_NEAR(g.oblique, w->oblique, kTol) << what;
        // An entity outside a database (read back from its bytes) names the records of want's.
        const Database& gotDb = got.database() ? *got.database() : *want.database();
        // Styles are compared by name, without regard to case, and not by handle. A null style on
        // one side therefore matches a record named "STANDARD" on the other.
        EXPECT_TRUE(equalsNoCase(StyleName(gotDb, g.style), StyleName(*want.database(), w->style))) << what;
        EXPECT_EQ(g.generationFlags, w->generationFlags) << what;
        EXPECT_EQ(g.horizontalMode, w->horizontalMode) << what;
        EXPECT_EQ(g.verticalMode, w->verticalMode) << what;
        // An Attribute or AttributeDefinition is a Text as well, so its text fields have been
        // compared above and only its own fields are left. want has the same class name as got at
        // this point, which is what makes the casts of got hold.
        if (const auto* wa = tryCast<Attribute>(&want)) {
            EXPECT_EQ(cast<Attribute>(got).tag, wa->tag) << what;
            EXPECT_EQ(cast<Attribute>(got).flags, wa->flags) << what;
        }
        if (const auto* wd = tryCast<AttributeDefinition>(&want)) {
            EXPECT_EQ(cast<AttributeDefinition>(got).tag, wd->tag) << what;
            EXPECT_EQ(cast<AttributeDefinition>(got).prompt, wd->prompt) << what;
            EXPECT_EQ(cast<AttributeDefinition>(got).flags, wd->flags) << what;
        }
    } else if (const auto* w = tryCast<MText>(&want)) {
        const auto& g = cast<MText>(got);
        ExpectNear(g.location, w->location, what);
        ExpectNear(g.direction, w->direction, what + " direction");
        EXPECT_EQ(g.contents, w->contents) << what;
        EXPECT_NEAR(g.textHeight, w->textHeight, kTol) << what;
        EXPECT_NEAR(g.referenceWidth, w->referenceWidth, kTol) << what;
        EXPECT_EQ(g.attachment, w->attachment) << what;
        EXPECT_EQ(g.drawingDirection, w->drawingDirection) << what;
        EXPECT_EQ(g.lineSpacingStyle, w->lineSpacingStyle) << what;
        EXPECT_NEAR(g.lineSpacingFactor, w->lineSpacingFactor, kTol) << what;
        EXPECT_EQ(g.backgroundFlags, w->backgroundFlags) << what;
        EXPECT_NEAR(g.backgroundScale, w->backgroundScale, kTol) << what;
        EXPECT_EQ(g.backgroundColor, w->backgroundColor) << what;
        EXPECT_EQ(g.backgroundTransparency, w->backgroundTransparency) << what;
        const Database& gotDb = got.database() ? *got.database() : *want.database();
        EXPECT_TRUE(equalsNoCase(StyleName(gotDb, g.style), StyleName(*want.database(), w->style))) << what;
    } else if (const auto* w = tryCast<LwPolyline>(&want)) {
        const auto& g = cast<LwPolyline>(got);
        EXPECT_EQ(g.flags, w->flags) << what;
        EXPECT_NEAR(g.constantWidth, w->constantWidth, kTol) << what;
        EXPECT_NEAR(g.elevation, w->elevation, kTol) << what;
        // Vertex by vertex, the point, bulge and both widths are compared with the tolerance. A
        // width on the whole polyline is a separate field, constantWidth, and is checked on its
        // own above.
        ASSERT_EQ(g.vertices.size(), w->vertices.size()) << what;
        for (size_t i = 0; i < g.vertices.size(); ++i) {
            EXPECT_NEAR(g.vertices[i].point.x, w->vertices[i].point.x, kTol) << what;
            EXPECT_NEAR(g.vertices[i].point.y, w->vertices[i].point.y, kTol) << what;
            EXPECT_NEAR(g.vertices[i].bulge, w->vertices[i].bulge, kTol) << what;
            EXPECT_NEAR(g.vertices[i].startWidth, w->vertices[i].startWidth, kTol) << what;
            EXPECT_NEAR(g.vertices[i].endWidth, w->vertices[i].endWidth, kTol) << what;
        }
    } else if (const auto* w = tryCast<Vertex>(&want)) {
        const auto& g = cast<Vertex>(got);
        ExpectNear(g.position, w->position, what);
        EXPECT_EQ(g.flags, w->flags) << what;
        // The common vertex fields are done above for the whole family. The 2D vertex adds widths,
        // bulge and tangent, and the face record adds its vertex indices; other vertex classes
        // have nothing further compared.
        if (const auto* w2 = tryCast<Vertex2d>(&want)) {
            EXPECT_NEAR(cast<Vertex2d>(got).startWidth, w2->startWidth, kTol) << what;
            EXPECT_NEAR(cast<Vertex2d>(got).endWidth, w2->endWidth, kTol) << what;
            EXPECT_NEAR(cast<Vertex2d>(got).bulge, w2->bulge, kTol) << what;
            EXPECT_NEAR(cast<Vertex2d>(got).tangentDirection, w2->tangentDirection, kTol) << what;
        }
        if (const auto* wf = tryCast<FaceRecord>(&want))
            EXPECT_EQ(cast<FaceRecord>(got).vertexIndices, wf->vertexIndices) << what;
    } else if (const auto* w = tryCast<Polyline2d>(&want)) {
        const auto& g = cast<Polyline2d>(got);
        EXPECT_EQ(g.flags, w->flags) << what;
        EXPECT_EQ(g.curveType, w->curveType) << what;
        EXPECT_NEAR(g.elevation, w->elevation, kTol) << what;
        EXPECT_NEAR(g.startWidth, w->startWidth, kTol) << what;
        EXPECT_NEAR(g.endWidth, w->endWidth, kTol) << what;
        // This compares the list of vertex handles, not the vertices. Their fields are compared
        // when ExpectSameAsTwin walks the subEntities of the polyline and calls this function once
        // for each of them.
        EXPECT_EQ(g.vertices, w->vertices) << what;
        EXPECT_EQ(g.seqEnd, w->seqEnd) << what;
    } else if (const auto* w = tryCast<Polyline3d>(&want)) {
        EXPECT_EQ(cast<Polyline3d>(got).flags, w->flags) << what;
        EXPECT_EQ(cast<Polyline3d>(got).vertices, w->vertices) << what;
    } else if (const auto* w = tryCast<PolygonMesh>(&want)) {
        const auto& g = cast<PolygonMesh>(got);
        EXPECT_EQ(g.flags, w->flags) << what;
        EXPECT_EQ(g.mSize, w->mSize) << what;
        EXPECT_EQ(g.nSize, w->nSize) << what;
        EXPECT_EQ(g.mDensity, w->mDensity) << what;
        EXPECT_EQ(g.nDensity, w->nDensity) << what;
        EXPECT_EQ(g.surfaceType, w->surfaceType) << what;
        EXPECT_EQ(g.vertices, w->vertices) << what;
    } else if (const auto* w = tryCast<PolyFaceMesh>(&want)) {
        EXPECT_EQ(cast<PolyFaceMesh>(got).numVertices, w->numVertices) << what;
        EXPECT_EQ(cast<PolyFaceMesh>(got).numFaces, w->numFaces) << what;
        EXPECT_EQ(cast<PolyFaceMesh>(got).vertices, w->vertices) << what;
    } else if (const auto* w = tryCast<Dimension>(&want)) {
        const auto& g = cast<Dimension>(got);
        // The block that draws the dimension and its style are compared as handles. The entities
        // inside that block get their own comparison, since ExpectSameAsTwin goes through the
        // block records one after another.
        EXPECT_EQ(g.block, w->block) << what;
        EXPECT_EQ(g.dimStyle, w->dimStyle) << what;
        ExpectNear(g.textPosition, w->textPosition, what + " text");
        ExpectNear(g.clonePoint, w->clonePoint, what + " clone point");
        EXPECT_EQ(g.textOverride, w->textOverride) << what;
        EXPECT_NEAR(g.textRotation, w->textRotation, kTol) << what;
        EXPECT_NEAR(g.horizontalDirection, w->horizontalDirection, kTol) << what;
        EXPECT_EQ(g.userTextPosition, w->userTextPosition) << what;
        // The measured value, the attachment and the line spacing are compared from R2000 on only,
        // like the line weight above.
        if (r2000) {
            EXPECT_NEAR(g.measurement, w->measurement, kTol) << what;
            EXPECT_EQ(g.attachment, w->attachment) << what;
            EXPECT_EQ(g.lineSpacingStyle, w->lineSpacingStyle) << what;
            EXPECT_NEAR(g.lineSpacingFactor, w->lineSpacingFactor, kTol) << what;
        }
        // The fields common to dimensions are done; this inner chain compares the defining points
        // of the particular kind. The comma in these lines only joins two checks into one
        // statement, and both of them run.
        if (const auto* wd = tryCast<RotatedDimension>(&want)) {
            const auto& gd = cast<RotatedDimension>(got);
            ExpectNear(gd.xLine1Point, wd->xLine1Point, what), ExpectNear(gd.xLine2Point, wd->xLine2Point, what);
            ExpectNear(gd.dimLinePoint, wd->dimLinePoint, what);
            EXPECT_NEAR(gd.rotation, wd->rotation, kTol) << what;
            EXPECT_NEAR(gd.oblique, wd->oblique, kTol) << what;
        } else if (const auto* wd = tryCast<AlignedDimension>(&want)) {
            const auto& gd = cast<AlignedDimension>(got);
            ExpectNear(gd.xLine1Point, wd->xLine1Point, what), ExpectNear(gd.xLine2Point, wd->xLine2Point, what);
            ExpectNear(gd.dimLinePoint, wd->dimLinePoint, what);
            EXPECT_NEAR(gd.oblique, wd->oblique, kTol) << what;
        } else if (const auto* wd = tryCast<RadialDimension>(&want)) {
            const auto& gd = cast<RadialDimension>(got);
            ExpectNear(gd.center, wd->center, what), ExpectNear(gd.chordPoint, wd->chordPoint, what);
            EXPECT_NEAR(gd.leaderLength, wd->leaderLength, kTol) << what;
        } else if (const auto* wd = tryCast<DiametricDimension>(&want)) {
            const auto& gd = cast<DiametricDimension>(got);
            ExpectNear(gd.farChordPoint, wd->farChordPoint, what), ExpectNear(gd.chordPoint, wd->chordPoint, what);
            EXPECT_NEAR(gd.leaderLength, wd->leaderLength, kTol) << what;
        } else if (const auto* wd = tryCast<TwoLineAngularDimension>(&want)) {
            const auto& gd = cast<TwoLineAngularDimension>(got);
            ExpectNear(gd.xLine1Start, wd->xLine1Start, what), ExpectNear(gd.xLine1End, wd->xLine1End, what);
            ExpectNear(gd.xLine2Start, wd->xLine2Start, what), ExpectNear(gd.xLine2End, wd->xLine2End, what);
            ExpectNear(gd.arcPoint, wd->arcPoint, what + " arc point");
        } else if (const auto* wd = tryCast<ThreePointAngularDimension>(&want)) {
            const auto& gd = cast<ThreePointAngularDimension>(got);
            ExpectNear(gd.xLine1Point, wd->xLine1Point, what), ExpectNear(gd.xLine2Point, wd->xLine2Point, what);
            ExpectNear(gd.centerPoint, wd->centerPoint, what), ExpectNear(gd.arcPoint, wd->arcPoint, what);
        } else if (const auto* wd = tryCast<OrdinateDimension>(&want)) {
            const auto& gd = cast<OrdinateDimension>(got);
            ExpectNear(gd.origin, wd->origin, what), ExpectNear(gd.definingPoint, wd->definingPoint, what);
            ExpectNear(gd.leaderEndPoint, wd->leaderEndPoint, what);
            EXPECT_EQ(gd.usingXAxis, wd->usingXAxis) << what;
        } else {
            // Unlike the outer chain, this one ends in a failure: a dimension class without a
            // branch is reported and does not pass on its common fields.
            ADD_FAILURE() << "no comparison for " << what;
        }
    } else if (const auto* w = tryCast<Hatch>(&want)) {
        const auto& g = cast<Hatch>(got);
        EXPECT_NEAR(g.elevation, w->elevation, kTol) << what;
        EXPECT_EQ(g.patternName, w->patternName) << what;
        EXPECT_EQ(g.solidFill, w->solidFill) << what;
        EXPECT_EQ(g.associative, w->associative) << what;
        EXPECT_EQ(g.style, w->style) << what;
        EXPECT_EQ(g.patternType, w->patternType) << what;
        EXPECT_NEAR(g.patternAngle, w->patternAngle, kTol) << what;
        EXPECT_NEAR(g.patternScale, w->patternScale, kTol) << what;
        EXPECT_EQ(g.patternDouble, w->patternDouble) << what;
        EXPECT_NEAR(g.pixelSize, w->pixelSize, kTol) << what;
        EXPECT_EQ(g.seedPoints, w->seedPoints) << what;
        ASSERT_EQ(g.loops.size(), w->loops.size()) << what;
        // Points of a hatch are two-dimensional, so ExpectNear does not fit them. The lambda
        // captures the label and adds the name of the field, which tells a wrong edge from a wrong
        // pattern line in the output.
        auto near2 = [&](const Point2& a, const Point2& b, const std::string& field) {
            EXPECT_NEAR(a.x, b.x, kTol) << what << " " << field;
            EXPECT_NEAR(a.y, b.y, kTol) << what << " " << field;
        };
        for (size_t i = 0; i < g.loops.size(); ++i) {
            const Hatch::Loop &gl = g.loops[i], &wl = w->loops[i];
            EXPECT_EQ(gl.flags, wl.flags) << what;
            EXPECT_EQ(gl.closed, wl.closed) << what;
            EXPECT_EQ(gl.sourceObjects, wl.sourceObjects) << what;
            // A loop holds its boundary as a polyline or as a list of edges. Both lists are
            // compared in each case, so a loop read in the wrong form fails on the sizes.
            ASSERT_EQ(gl.polyline.size(), wl.polyline.size()) << what;
            for (size_t k = 0; k < gl.polyline.size(); ++k) {
                near2(gl.polyline[k].point, wl.polyline[k].point, "polyline point");
                EXPECT_NEAR(gl.polyline[k].bulge, wl.polyline[k].bulge, kTol) << what;
            }
            ASSERT_EQ(gl.edges.size(), wl.edges.size()) << what;
            for (size_t k = 0; k < gl.edges.size(); ++k) {
                const Hatch::Edge &ge = gl.edges[k], &we = wl.edges[k];
                const std::string edge = "edge " + std::to_string(k);
                // The fields of all edge types are compared whatever the type is. For a line edge,
                // for instance, radius and knots must be the same on both sides too, which means
                // that a reader has to leave the fields an edge does not use at their defaults.
                ASSERT_EQ(ge.type, we.type) << what << " " << edge;
                near2(ge.start, we.start, edge), near2(ge.end, we.end, edge), near2(ge.center, we.center, edge);
                near2(ge.majorAxis, we.majorAxis, edge);
                EXPECT_NEAR(ge.radius, we.radius, kTol) << what << " " << edge;
                EXPECT_NEAR(ge.minorRatio, we.minorRatio, kTol) << what << " " << edge;
                EXPECT_NEAR(ge.startAngle, we.startAngle, kTol) << what << " " << edge;
                EXPECT_NEAR(ge.endAngle, we.endAngle, kTol) << what << " " << edge;
                EXPECT_EQ(ge.counterClockwise, we.counterClockwise) << what << " " << edge;
                EXPECT_EQ(ge.degree, we.degree) << what << " " << edge;
                EXPECT_EQ(ge.rational, we.rational) << what << " " << edge;
                EXPECT_EQ(ge.periodic, we.periodic) << what << " " << edge;
                EXPECT_EQ(ge.knots, we.knots) << what << " " << edge;
                EXPECT_EQ(ge.controlPoints, we.controlPoints) << what << " " << edge;
                EXPECT_EQ(ge.weights, we.weights) << what << " " << edge;
            }
        }
        EXPECT_EQ(g.gradientFill, w->gradientFill) << what;
        EXPECT_NEAR(g.gradientAngle, w->gradientAngle, kTol) << what;
        EXPECT_NEAR(g.gradientShift, w->gradientShift, kTol) << what;
        EXPECT_EQ(g.gradientOneColor, w->gradientOneColor) << what;
        EXPECT_NEAR(g.gradientTint, w->gradientTint, kTol) << what;
        EXPECT_EQ(g.gradientColors, w->gradientColors) << what;
        EXPECT_EQ(g.gradientName, w->gradientName) << what;
        ASSERT_EQ(g.patternLines.size(), w->patternLines.size()) << what;
        for (size_t i = 0; i < g.patternLines.size(); ++i) {
            EXPECT_NEAR(g.patternLines[i].angle, w->patternLines[i].angle, kTol) << what;
            near2(g.patternLines[i].base, w->patternLines[i].base, "pattern base");
            near2(g.patternLines[i].offset, w->patternLines[i].offset, "pattern offset");
            EXPECT_EQ(g.patternLines[i].dashes, w->patternLines[i].dashes) << what;
        }
    } else if (const auto* w = tryCast<ModelerEntity>(&want)) {
        // Two empty strings would be equal, so the twin must have a body before the comparison
        // says anything.
        EXPECT_FALSE(w->satData.empty()) << what;
        EXPECT_EQ(cast<ModelerEntity>(got).satData, w->satData) << what;
    } else if (const auto* w = tryCast<Shape>(&want)) {
        // The exchange format names the shape; the file gives its number in the shape file.
        const auto& g = cast<Shape>(got);
        ExpectNear(g.position, w->position, what);
        EXPECT_NEAR(g.size, w->size, kTol) << what;
        EXPECT_NEAR(g.rotation, w->rotation, kTol) << what;
        EXPECT_NEAR(g.widthFactor, w->widthFactor, kTol) << what;
        EXPECT_NEAR(g.oblique, w->oblique, kTol) << what;
    } else if (const auto* w = tryCast<Viewport>(&want)) {
        const auto& g = cast<Viewport>(got);
        ExpectNear(g.centerPoint, w->centerPoint, what);
        EXPECT_NEAR(g.width, w->width, kTol) << what;
        EXPECT_NEAR(g.height, w->height, kTol) << what;
        // The view inside the viewport is compared when the caller asks for it. R13 and R14 files
        // do not keep it among the entity's own fields, but the viewport test passes true for them
        // as well, once the reader has taken the view from the extended data.
        if (r2000) {
            EXPECT_EQ(g.viewCenter, w->viewCenter) << what;
            EXPECT_NEAR(g.viewHeight, w->viewHeight, kTol) << what;
            EXPECT_NEAR(g.twistAngle, w->twistAngle, kTol) << what;
            ExpectNear(g.viewDirection, w->viewDirection, what);
            ExpectNear(g.viewTarget, w->viewTarget, what);
            EXPECT_NEAR(g.lensLength, w->lensLength, kTol) << what;
            EXPECT_EQ(g.snapSpacing, w->snapSpacing) << what;
            EXPECT_EQ(g.gridSpacing, w->gridSpacing) << what;
            EXPECT_EQ(g.circleSides, w->circleSides) << what;
            EXPECT_EQ(g.frozenLayers, w->frozenLayers) << what;
            EXPECT_EQ(g.renderMode, w->renderMode) << what;
            EXPECT_EQ(g.statusFlags, w->statusFlags) << what;
        }
    } else if (const auto* w = tryCast<Leader>(&want)) {
        const auto& g = cast<Leader>(got);
        // After the size check the vertices are compared in order, so a leader read from its tail
        // to its arrow would fail even with the same set of points.
        ASSERT_EQ(g.vertices.size(), w->vertices.size()) << what;
        for (size_t i = 0; i < g.vertices.size(); ++i)
            ExpectNear(g.vertices[i], w->vertices[i], what);
        EXPECT_EQ(g.dimStyle, w->dimStyle) << what;
        EXPECT_EQ(g.annotation, w->annotation) << what;
        EXPECT_EQ(g.hasArrowhead, w->hasArrowhead) << what;
        EXPECT_EQ(g.pathType, w->pathType) << what;
        EXPECT_EQ(g.annotationType, w->annotationType) << what;
        EXPECT_EQ(g.hooklineDirection, w->hooklineDirection) << what;
        EXPECT_EQ(g.hasHookline, w->hasHookline) << what;
        EXPECT_NEAR(g.textHeight, w->textHeight, kTol) << what;
        EXPECT_NEAR(g.textWidth, w->textWidth, kTol) << what;
        ExpectNear(g.horizontalDirection, w->horizontalDirection, what);
        ExpectNear(g.blockOffset, w->blockOffset, what);
    } else if (const auto* w = tryCast<FeatureControlFrame>(&want)) {
        const auto& g = cast<FeatureControlFrame>(got);
        EXPECT_EQ(g.dimStyle, w->dimStyle) << what;
        ExpectNear(g.location, w->location, what);
        ExpectNear(g.direction, w->direction, what);
        EXPECT_EQ(g.text, w->text) << what;
    } else if (const auto* w = tryCast<MLine>(&want)) {
        const auto& g = cast<MLine>(got);
        EXPECT_EQ(g.style, w->style) << what;
        EXPECT_EQ(g.scale, w->scale) << what;
        EXPECT_EQ(g.justification, w->justification) << what;
        EXPECT_EQ(g.flags, w->flags) << what;
        EXPECT_EQ(g.styleElementCount, w->styleElementCount) << what;
        ExpectNear(g.startPoint, w->startPoint, what);
        EXPECT_EQ(g.segments, w->segments) << what;
    } else if (const auto* w = tryCast<RasterImage>(&want)) {
        const auto& g = cast<RasterImage>(got);
        EXPECT_EQ(g.classVersion, w->classVersion) << what;
        ExpectNear(g.insertionPoint, w->insertionPoint, what);
        ExpectNear(g.uVector, w->uVector, what);
        ExpectNear(g.vVector, w->vVector, what);
        EXPECT_EQ(g.imageSize, w->imageSize) << what;
        EXPECT_EQ(g.imageDef, w->imageDef) << what;
        EXPECT_EQ(g.imageDefReactor, w->imageDefReactor) << what;
        EXPECT_EQ(g.displayProperties, w->displayProperties) << what;
        EXPECT_EQ(g.clipping, w->clipping) << what;
        EXPECT_EQ(g.brightness, w->brightness) << what;
        EXPECT_EQ(g.contrast, w->contrast) << what;
        EXPECT_EQ(g.fade, w->fade) << what;
        EXPECT_EQ(g.clipBoundaryType, w->clipBoundaryType) << what;
        EXPECT_EQ(g.clipBoundary, w->clipBoundary) << what;
    } else if (const auto* w = tryCast<Ole2Frame>(&want)) {
        const auto& g = cast<Ole2Frame>(got);
        EXPECT_EQ(g.version, w->version) << what;
        // The space of the frame is stored from R2000 on; the older layouts read back with 0, as
        // the frame tests further down show.
        if (r2000)
            EXPECT_EQ(g.tileMode, w->tileMode) << what;
        ExpectNear(g.upperLeft, w->upperLeft, what + " upper left");
        ExpectNear(g.lowerRight, w->lowerRight, what + " lower right");
        EXPECT_EQ(g.data, w->data) << what;
    } else if (const auto* w = tryCast<BlockReference>(&want)) {
        const auto& g = cast<BlockReference>(got);
        EXPECT_EQ(g.block, w->block) << what;
        ExpectNear(g.position, w->position, what);
        ExpectNear(g.scale, w->scale, what + " scale");
        EXPECT_NEAR(g.rotation, w->rotation, kTol) << what;
        // As with the polylines, this compares which attributes the insert owns and in what order.
        // The attributes' own fields are compared through subEntities.
        EXPECT_EQ(g.attributes, w->attributes) << what;
        EXPECT_EQ(g.seqEnd, w->seqEnd) << what;
        // An MInsertBlock passes as a BlockReference, so the test for it sits inside this branch.
        // Its counts and spacings are compared exactly.
        if (const auto* wm = tryCast<MInsertBlock>(&want)) {
            const auto& gm = cast<MInsertBlock>(got);
            EXPECT_EQ(gm.rows, wm->rows) << what;
            EXPECT_EQ(gm.columns, wm->columns) << what;
            EXPECT_EQ(gm.rowSpacing, wm->rowSpacing) << what;
            EXPECT_EQ(gm.columnSpacing, wm->columnSpacing) << what;
        }
    }
}

// Every entity of every block of the twin, in order, with the attributes of the inserts and the
// vertices of the polylines, compared field by field; the number compared.
size_t ExpectSameAsTwin(const Database& db, const Database& twin, bool r2000) {
    size_t compared = 0;
    // The twin sets the pace: its block records are looked up in db by handle. A block that only
    // db has is not visited and does not change the count.
    for (const SymbolTableRecord& r : twin.records(TableKind::Block)) {
        SCOPED_TRACE(r.name());
        std::vector<Handle> want, got;
        for (EntityWalk w = twin.entities(r.handle()); !w.done(); w.step())
            want.push_back(w.handle());
        // gtest's ASSERT macros return without a value and cannot stand in a function that returns
        // a count. The check is therefore made twice, once to report the failure and once to skip
        // the block.
        EXPECT_NE(db.tryOpen<BlockRecord>(r.handle()), nullptr);
        if (!db.tryOpen<BlockRecord>(r.handle()))
            continue;
        for (EntityWalk w = db.entities(r.handle()); !w.done(); w.step())
            got.push_back(w.handle());
        // The handles must be the same and in the same order. After a mismatch the pairs would no
        // longer belong together, so the block is skipped; its entities are then absent from the
        // count, and a caller that expects an exact number fails there too.
        EXPECT_EQ(got, want);
        if (got != want)
            continue;
        for (Handle h : want) {
            const auto& we = twin.open<Entity>(h);
            ExpectSameEntity(db.open<Entity>(h), we, r2000);
            ++compared;
            // Owned entities do not appear in the walk of the block, so they are fetched from
            // their owner here. They come from the twin's list and are looked up in db by handle.
            for (Handle sub : we.subEntities()) {
                EXPECT_NE(db.tryOpen<Entity>(sub), nullptr) << sub;
                if (db.tryOpen<Entity>(sub))
                    ExpectSameEntity(db.open<Entity>(sub), twin.open<Entity>(sub), r2000);
                // An owned entity that db does not have is counted all the same, because its
                // absence has been reported just above. The count thus measures how much the twin
                // offered, and stays stable when a single attribute fails.
                ++compared;
            }
        }
    }
    return compared;
}

// One twin serves eight versions. Each drawing must come to the same 68 comparisons, owned
// entities included, so a version that loses an entity cannot pass by comparing fewer.
TEST(DwgEntities, TheEntityDrawingReadsToTheDatabaseOfItsDxfTwin) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/entities.dxf"));
    for (const char* name : {"entities_r13.dwg", "entities_r14.dwg", "entities_r2000.dwg", "entities_r2004.dwg",
                             "entities_r2007.dwg", "entities_r2010.dwg", "entities_r2013.dwg", "entities_r2018.dwg"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> notes;
        const auto db = readDwg(Fixture(name), &notes);
        // R2000 stands for "R2000 or later" here: the flag is true for each name that contains
        // neither "r13" nor "r14", so entities_r2018.dwg counts as R2000.
        const bool r2000 = std::string(name).find("r13") == std::string::npos &&
                           std::string(name).find("r14") == std::string::npos;
        // The message is streamed only when the check fails, so front() is not reached while the
        // list is empty.
        EXPECT_TRUE(notes.empty()) << notes.front();
        EXPECT_EQ(ExpectSameAsTwin(*db, *twin, r2000), 68u);
        // The insert with two attributes: their tags and values in order, the sequence end.
        const BlockReference* insert = nullptr;
        // The walk does not stop at the first hit, so with several such inserts the last one would
        // be looked at. The pointer goes into db and is used only while db lives, to the end of
        // this turn of the loop.
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step())
            if (const auto* b = tryCast<BlockReference>(&w.object()); b && !b->attributes.empty())
                insert = b;
        ASSERT_NE(insert, nullptr);
        ASSERT_EQ(insert->attributes.size(), 2u);
        EXPECT_EQ(db->open<Attribute>(insert->attributes[0]).tag, "NUMBER");
        EXPECT_EQ(db->open<Attribute>(insert->attributes[0]).textString, "D-101");
        EXPECT_EQ(db->open<Attribute>(insert->attributes[1]).tag, "MAKER");
        EXPECT_EQ(db->open<Attribute>(insert->attributes[1]).textString, "Acme");
        // The sequence end is an entity of its own, and it belongs to the insert, not to the block
        // in which the insert stands.
        EXPECT_TRUE(db->open(insert->seqEnd).isKindOf<SequenceEnd>());
        EXPECT_EQ(db->open(insert->seqEnd).owner, insert->handle());
    }
}


// The annotation drawing: every dimension kind naming its "*D" block, the hatches with their
// paths, edges and pattern line, the 3D solid and the region with their SAT text.
TEST(DwgEntities, TheAnnotationDrawingReadsToTheDatabaseOfItsDxfTwin) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/annotations.dxf"));
    for (const char* name : {"annotations_r13.dwg", "annotations_r14.dwg", "annotations_r2000.dwg", "annotations_r2004.dwg",
                             "annotations_r2007.dwg", "annotations_r2010.dwg", "annotations_r2013.dwg",
                             "annotations_r2018.dwg"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> notes;
        const auto db = readDwg(Fixture(name), &notes);
        // Each note becomes a failure of its own, so that all of them show in the output and not
        // just the first.
        for (const std::string& n : notes)
            ADD_FAILURE() << n;
        const bool r2000 = std::string(name).find("r13") == std::string::npos &&
                           std::string(name).find("r14") == std::string::npos;
        EXPECT_GT(ExpectSameAsTwin(*db, *twin, r2000), 80u);
        std::vector<std::string> kinds;
        size_t dimensions = 0;
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step()) {
            kinds.push_back(w.object().dxfName() + ":" + w.object().className());
            if (const auto* d = tryCast<Dimension>(&w.object())) {
                ++dimensions;
                const std::string block = db->recordName(d->block);
                // rfind with position 0 looks at the start of the string only, which makes it a
                // test for a prefix: "*D1" gives 0, while a name with "*D" further in gives npos.
                // The next check makes sure that the block has something in it.
                EXPECT_EQ(block.rfind("*D", 0), 0u) << block;
                EXPECT_FALSE(db->entities(d->block).done()) << block;
            }
        }
        // Exploding a dimension gives its block's entities, kind by kind.
        auto mutableDb = readDwg(Fixture(name));
        // Exploding adds blocks and entities, so it runs on a second reading of the file and
        // leaves db as it was read. The pieces go to a new block for each dimension, so the model
        // space walked here does not grow meanwhile.
        for (EntityWalk w = mutableDb->entities(mutableDb->modelSpaceId()); !w.done(); w.step()) {
            const auto* d = tryCast<Dimension>(&w.object());
            if (!d)
                continue;
            std::vector<std::string> want, got;
            for (EntityWalk b = mutableDb->entities(d->block); !b.done(); b.step())
                want.push_back(b.object().dxfName());
            // The handle in the name keeps the eight target blocks apart. The dimension is still
            // used after addBlock, so this code relies on entities keeping their address when
            // records are added to the database.
            auto& target = mutableDb->addBlock("Exploded" + std::to_string(d->handle()));
            for (Handle h : mutableDb->explodeToBlock(*d, target.handle()))
                got.push_back(mutableDb->open<Entity>(h).dxfName());
            EXPECT_EQ(got, want) << mutableDb->recordName(d->block);
        }
        EXPECT_EQ(dimensions, 8u);
        size_t solids = 0;
        // The comparison yields a bool, which adds 1 for each body whose text starts with this
        // header line. Two are expected, the solid and the region, since both are ModelerEntity.
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step())
            if (const auto* m = tryCast<ModelerEntity>(&w.object()))
                solids += m->satData.rfind("700 0 1 0\n", 0) == 0;
        EXPECT_EQ(solids, 2u);
    }
}

// The fills of R2004 and later: the background masks of multi-line texts (an index colour, a
// true colour with its transparency, the window's colour, none) and the gradients of hatches
// (two colours, one colour with its tint), as the twin has them.
TEST(DwgEntities, TheFillDrawingKeepsBackgroundMasksAndGradients) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/fills.dxf"));
    for (const char* name : {"fills_r2004.dwg", "fills_r2007.dwg", "fills_r2018.dwg"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> notes;
        const auto db = readDwg(Fixture(name), &notes);
        for (const std::string& n : notes)
            ADD_FAILURE() << n;
        // The flag is a plain true, because the three files are of R2004 or later and have the
        // fields of R2000.
        EXPECT_EQ(ExpectSameAsTwin(*db, *twin, true), 7u);
        // Each mask becomes one string of its flags, its colour index and a mark for a true
        // colour, so "1 3" is flag 1 with index 3. A single comparison then checks the number, the
        // order and the values of the masks together.
        std::vector<std::string> masks, gradients;
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step()) {
            if (const auto* m = tryCast<MText>(&w.object()))
                masks.push_back(std::to_string(m->backgroundFlags) + " " + std::to_string(m->backgroundColor.index()) +
                                (m->backgroundColor.isTrueColor() ? " true" : ""));
            if (const auto* h = tryCast<Hatch>(&w.object()))
                gradients.push_back(h->gradientName + " " + std::to_string(h->gradientColors.size()));
        }
        // The twin itself, read by the exchange format's reader, holds them as ezdxf wrote them.
        EXPECT_EQ(masks, (std::vector<std::string>{"1 3", "1 " + std::to_string(Color::fromRgb(10, 200, 30).index()) + " true",
                                                   "3 0", "0 256"}));
        // The last entry is a hatch without a gradient: its name is empty and it has no colours,
        // which gives a blank followed by 0.
        EXPECT_EQ(gradients, (std::vector<std::string>{"CYLINDER 2", "SPHERICAL 2", " 0"}));
    }
    const MText* mask = nullptr;
    for (EntityWalk w = twin->entities(twin->modelSpaceId()); !w.done(); w.step())
        if (const auto* m = tryCast<MText>(&w.object()); m && m->backgroundColor.isTrueColor())
            mask = m;
    ASSERT_NE(mask, nullptr);
    // In hexadecimal the three bytes are red, green and blue: 0x0A = 10, 0xC8 = 200, 0x1E = 30,
    // the same colour that the list of masks above names through fromRgb.
    EXPECT_EQ(mask->backgroundColor.trueColorValue(), 0x0AC81Eu);
    EXPECT_EQ(mask->backgroundTransparency, 0x02000040);
    EXPECT_NEAR(mask->backgroundScale, 1.25, kTol);
    std::vector<const Hatch*> hatches;
    for (EntityWalk w = twin->entities(twin->modelSpaceId()); !w.done(); w.step())
        if (const auto* h = tryCast<Hatch>(&w.object()))
            hatches.push_back(h);
    ASSERT_EQ(hatches.size(), 3u);
    // Angles are held in radians, so this is 30 degrees.
    EXPECT_NEAR(hatches[0]->gradientAngle, M_PI / 6, 1e-12);
    EXPECT_EQ(hatches[0]->gradientColors.at(1).color, Color::fromRgb(0, 0, 255));
    EXPECT_TRUE(hatches[1]->gradientOneColor);
    EXPECT_NEAR(hatches[1]->gradientTint, 0.75, kTol);
    EXPECT_NEAR(hatches[1]->gradientShift, 1.0, kTol);
    EXPECT_FALSE(hatches[2]->hasGradient());
    // The exchange format's writer gives them back (R2004 and R2007), and R2000 has no room
    // for them.
    for (Version v : {Version::R2004, Version::R2007, Version::R2000}) {
        SCOPED_TRACE(acadverName(v));
        DxfWriteOptions options;
        options.version = v;
        // The twin goes out as text in version v and comes straight back through the reader, so a
        // field that either side drops shows up as a difference.
        const auto back = readDxf(writeDxf(*twin, options));
        // The entities are paired by their place in model space, which relies on the writer
        // keeping their order. The size check must come before the loop, because b is indexed with
        // the length of a.
        std::vector<const Entity*> a, b;
        for (EntityWalk w = twin->entities(twin->modelSpaceId()); !w.done(); w.step())
            a.push_back(&w.object());
        for (EntityWalk w = back->entities(back->modelSpaceId()); !w.done(); w.step())
            b.push_back(&w.object());
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            if (const auto* m = tryCast<MText>(a[i])) {
                const auto& g = cast<MText>(*b[i]);
                // In R2000 the flags come back as 0, the value of a text without a mask. The other
                // three mask fields are compared only for the versions that can store them.
                EXPECT_EQ(g.backgroundFlags, v == Version::R2000 ? 0 : m->backgroundFlags);
                if (v != Version::R2000) {
                    EXPECT_EQ(g.backgroundColor, m->backgroundColor);
                    EXPECT_EQ(g.backgroundScale, m->backgroundScale);
                    EXPECT_EQ(g.backgroundTransparency, m->backgroundTransparency);
                }
            }
            if (const auto* h = tryCast<Hatch>(a[i])) {
                const auto& g = cast<Hatch>(*b[i]);
                // A hatch that had no gradient must not gain one in R2004 or R2007, and in R2000
                // none may have one. Both cases are in this one condition.
                EXPECT_EQ(g.hasGradient(), v != Version::R2000 && h->hasGradient());
                if (v != Version::R2000) {
                    EXPECT_EQ(g.gradientColors, h->gradientColors);
                    EXPECT_EQ(g.gradientName, h->gradientName);
                    EXPECT_EQ(g.gradientOneColor, h->gradientOneColor);
                    EXPECT_NEAR(g.gradientTint, h->gradientTint, kTol);
                    EXPECT_NEAR(g.gradientAngle, h->gradientAngle, kTol);
                }
                EXPECT_TRUE(g.rawGroups.empty());
            }
        }
    }
}

// R13 and R14 keep a viewport's view in its extended data ("MVIEW"): read into the viewport's
// fields as R2000 gives them, the extended data taken.
TEST(DwgEntities, ViewportsOfR13AndR14TakeTheirViewFromTheExtendedData) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/viewports.dxf"));
    const Viewport* want = nullptr;
    // The paper space can hold more than one viewport, so the one under test is picked by its
    // width. 160.0 is exact as a double, which lets it be compared with ==.
    for (EntityWalk w = twin->entities(twin->paperSpaceId()); !w.done(); w.step())
        if (const auto* v = tryCast<Viewport>(&w.object()); v && v->width == 160.0)
            want = v;
    ASSERT_NE(want, nullptr);
    ASSERT_EQ(want->frozenLayers.size(), 2u);
    for (const char* name : {"viewports_r13.dwg", "viewports_r14.dwg", "viewports_r2000.dwg"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> notes;
        const auto db = readDwg(Fixture(name), &notes);
        for (const std::string& n : notes)
            ADD_FAILURE() << n;
        const bool r2000 = std::string(name).find("r2000") != std::string::npos;
        EXPECT_GE(ExpectSameAsTwin(*db, *twin, r2000), 2u);
        // The comparison below passes true although the file may be R13 or R14. That also compares
        // the line weight, which those files do not store, so the twin's viewport must have the
        // value that the reader gives by default.
        const auto& got = db->open<Viewport>(want->handle());
        // Field by field, also where the comparison of R13 and R14 above leaves them out.
        ExpectSameEntity(got, *want, true);
        ExpectNear(got.viewTarget, {1, 2, 3}, "target");
        EXPECT_EQ(got.snapBase, want->snapBase);
        EXPECT_NEAR(got.snapAngle, want->snapAngle, kTol);
        EXPECT_NEAR(got.frontClip, 4.5, kTol);
        EXPECT_NEAR(got.backClip, -2.5, kTol);
        // The whole value is compared, 0x1222, so a fifth bit set by mistake fails as well as one
        // of the four left out.
        EXPECT_EQ(got.statusFlags, 0x2 | 0x20 | 0x200 | 0x1000);
        EXPECT_EQ(db->recordName(got.frozenLayers.at(1)), "Notes");
        // Once the view is in the fields, the extended data must be gone. If it stayed, the
        // viewport would hold its view twice, and the two could drift apart as soon as a field is
        // changed.
        EXPECT_EQ(got.xdataFor("ACAD"), nullptr);
        // Written again as R13 and R14 (the view back in the extended data) and as R2000.
        for (Version v : {Version::R13, Version::R14, Version::R2000}) {
            SCOPED_TRACE(acadverName(v));
            // Each of the three readings is written in each of the three layouts, nine round trips
            // in all. An R2000 reading written as R13 shows that the extended data is built from
            // the fields and not carried along from the file.
            const auto back = readDwg(writeDwg(*db, v));
            const auto& again = back->open<Viewport>(want->handle());
            ExpectSameEntity(again, got, true);
            EXPECT_EQ(again.statusFlags, got.statusFlags);
            EXPECT_EQ(again.snapBase, got.snapBase);
            EXPECT_EQ(again.frontClip, got.frontClip);
            EXPECT_EQ(again.backClip, got.backClip);
            // Both sides have had their view taken out of the extended data, so what is left has
            // to be equal. A view written for R13 and not taken back would show up here as an
            // additional entry.
            EXPECT_EQ(again.xdata, got.xdata);
        }
    }
}

// R13 and R14 leaders give the arrow's size and the gap they are drawn with: where they differ
// from the style they become the overrides the twin keeps in its extended data; an override the
// extended data gives already, or a value equal to the style's, adds nothing. Written back to
// R13 and R14, the leader gives the same values again.
TEST(DwgEntities, LeadersOfR13AndR14KeepTheirStyleValuesAsOverrides) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/viewports.dxf"));
    std::vector<Handle> leaders;
    // The leaders are collected by handle and not by pointer, because the same handles are then
    // looked up in the twin and in each drawing.
    for (EntityWalk w = twin->entities(twin->modelSpaceId()); !w.done(); w.step())
        if (w.object().isKindOf<Leader>())
            leaders.push_back(w.handle());
    ASSERT_EQ(leaders.size(), 2u);
    // The two leaders cover the two cases: the first has no extended data and must not gain any,
    // the second has overrides under ACAD already.
    ASSERT_TRUE(twin->open(leaders[0]).xdata.empty());
    ASSERT_NE(twin->open(leaders[1]).xdataFor("ACAD"), nullptr);
    for (const char* name : {"viewports_r13.dwg", "viewports_r14.dwg"}) {
        SCOPED_TRACE(name);
        const auto db = readDwg(Fixture(name));
        for (Handle h : leaders)
            EXPECT_EQ(db->open(h).xdata, twin->open(h).xdata) << h;
        // Written back (the values from the style and the overrides) and read again.
        for (Version v : {Version::R13, Version::R14}) {
            for (Handle h : leaders) {
                const auto& l = db->open<Leader>(h);
                // The leader is encoded by itself, without links to a previous or next entity. Its
                // style is still found, because l stays in db.
                const Bytes bytes = dwg::encodeEntity(l, v, 1252, h, kNullHandle, kNullHandle);
                const dwg::DecodedObject d = dwg::decodeObject(bytes.data(), bytes.size(), h, v, {}, 1252);
                // The decoded values come as pairs of a group code and a number, 41 for the arrow
                // size and 147 for the gap. The leader without overrides must give 0.25 and 0.05,
                // the one with extended data 0.5 and 0.1.
                const double size = h == leaders[0] ? 0.25 : 0.5, gap = h == leaders[0] ? 0.05 : 0.1;
                EXPECT_EQ(d.styleValues, (std::vector<std::pair<int16_t, double>>{{41, size}, {147, gap}}));
            }
        }
    }
    // Merging into the extended data there is.
    const DimVars style;
    Leader l;
    // An override is a pair of groups, the variable's code under 1070 and its value after it, and
    // the pairs stand between braces after the word DSTYLE. This leader already overrides 41 with
    // 9.0.
    l.setXData("ACAD", {GroupValue::text(1000, "DSTYLE"), GroupValue::text(1002, "{"), GroupValue::integer(1070, 41),
                        GroupValue::real(1040, 9.0), GroupValue::text(1002, "}")});
    // Three values meet three fates. 41 is there already and keeps its 9.0, 147 differs from the
    // style and is added in front of the closing brace, and 999 is left out of the result
    // altogether.
    dwg::takeLeaderStyleValues(l, {{41, 1.0}, {147, 2.0}, {999, 3.0}}, style);
    EXPECT_EQ(*l.xdataFor("ACAD"), (Groups{GroupValue::text(1000, "DSTYLE"), GroupValue::text(1002, "{"),
                                          GroupValue::integer(1070, 41), GroupValue::real(1040, 9.0),
                                          GroupValue::integer(1070, 147), GroupValue::real(1040, 2.0),
                                          GroupValue::text(1002, "}")}));
    Leader same;
    // Both values are the style's own, so nothing is added, not even an empty DSTYLE list.
    dwg::takeLeaderStyleValues(same, {{41, style.dimasz()}, {147, style.dimgap()}}, style);
    EXPECT_TRUE(same.xdata.empty());
}

// A table (R2004 and later) is read as the insert of the block that draws it, as the twin keeps
// it: exploded, it gives the block's lines and texts. Its cells are not read.
TEST(DwgEntities, ATableIsTheInsertOfItsBlock) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/tables.dxf"));
    for (const char* name : {"tables_r2004.dwg", "tables_r2007.dwg"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> notes;
        auto db = readDwg(Fixture(name), &notes);
        for (const std::string& n : notes)
            ADD_FAILURE() << n;
        EXPECT_EQ(ExpectSameAsTwin(*db, *twin, true), 12u);
        const Table* table = nullptr;
        // The table sits in model space like any insert. The pointer is used after the walk and
        // while the block is exploded below, so it must stay valid through the additions to db.
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step())
            if (const auto* t = tryCast<Table>(&w.object()))
                table = t;
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(db->recordName(table->block), "*T1");
        ExpectNear(table->position, {10, 50, 0}, "table");
        std::vector<std::string> want, got;
        for (EntityWalk b = db->entities(table->block); !b.done(); b.step())
            want.push_back(b.object().dxfName());
        // Without a fixed number, a block that was read empty would explode into nothing and the
        // two lists would still be equal.
        EXPECT_EQ(want.size(), 10u);
        auto& target = db->addBlock("Exploded");
        for (Handle h : db->explodeToBlock(*table, target.handle()))
            got.push_back(db->open<Entity>(h).dxfName());
        EXPECT_EQ(got, want);
    }
}

// Extended data of ACAD on a viewport that is not the view's form stays as it came.
TEST(DwgEntities, ViewportExtendedDataOfAnotherFormIsLeftAlone) {
    // The three lists are one that opens with another word, one that opens like a view but ends
    // after its first value, and one with no groups at all. Each must be turned down as a whole:
    // taking the values up to the break would leave the viewport half changed.
    const Groups cases[] = {
        {GroupValue::text(1000, "OTHER")},
        {GroupValue::text(1000, "MVIEW"), GroupValue::text(1002, "{"), GroupValue::integer(1070, 16)},
        {},
    };
    for (const Groups& g : cases) {
        Viewport v;
        v.width = 5.0;
        v.setXData("ACAD", g);
        EXPECT_FALSE(dwg::takeViewportExtendedData(v));
        // An empty list of groups still counts as extended data that is present, so the pointer is
        // not null in the third case either.
        ASSERT_NE(v.xdataFor("ACAD"), nullptr);
        EXPECT_EQ(*v.xdataFor("ACAD"), g);
        // Width and view height show that the refusal came before a field was written: 5.0 is the
        // value set above, and 1.0 is the one a new Viewport has.
        EXPECT_EQ(v.width, 5.0);
        EXPECT_EQ(v.viewHeight, 1.0);
    }
    Viewport none;
    // A viewport without extended data gives the same answer as one whose data has another form;
    // the result says only whether a view was taken.
    EXPECT_FALSE(dwg::takeViewportExtendedData(none));
}

// The entity classes of the annotation drawing (kinds that only come as classes).
const std::vector<dwg::DwgClass>& EntityClasses() {
    // The list is built on the first call and shared after that. Images and wipeouts have no fixed
    // type number: the writer takes 600 or 601 from this list and the decoder finds the class by
    // that number, so both must be given the same list.
    static const std::vector<dwg::DwgClass> classes = {
        {600, 0, "ISM", "AcDbRasterImage", "IMAGE", false, 0x1F2},
        {601, 0, "WipeOut", "AcDbWipeout", "WIPEOUT", false, 0x1F2},
    };
    return classes;
}

// Every entity read from the three files, written back through its layout routine, reads back
// to the same fields.
TEST(DwgEntities, LayoutRoutinesWriteTheEntitiesTheyRead) {
    // The entities of the files, and of two of them written in the layouts of R2010, R2013 and
    // R2018 (the three streams of each object).
    const struct {
        // The name is the file the entities are read from and the version is the layout they are
        // written in. The two need not agree: entities_r2004.dwg is also written as R2010, and
        // viewports_r14.dwg as R2000.
        const char* name;
        Version version;
    } cases[] = {
        {"entities_r13.dwg", Version::R13}, {"entities_r14.dwg", Version::R14}, {"entities_r2000.dwg", Version::R2000},
        {"entities_r2004.dwg", Version::R2004}, {"annotations_r13.dwg", Version::R13},
        {"annotations_r14.dwg", Version::R14}, {"annotations_r2000.dwg", Version::R2000},
        {"entities_r2018.dwg", Version::R2018}, {"entities_r2004.dwg", Version::R2010},
        {"annotations_r2000.dwg", Version::R2010}, {"annotations_r2000.dwg", Version::R2013},
        {"annotations_r2000.dwg", Version::R2018}, {"fills_r2004.dwg", Version::R2004},
        {"fills_r2007.dwg", Version::R2010}, {"fills_r2018.dwg", Version::R2018},
        {"viewports_r14.dwg", Version::R2000},
    };
    for (const auto& [name, v] : cases) {
        SCOPED_TRACE(std::string(name) + " as " + acadverName(v));
        const auto db = readDwg(Fixture(name));
        size_t written = 0;
        for (Handle h : db->handles()) {
            const auto* e = tryCast<Entity>(db->getObject(h));
            // Generic entities are the ones the reader kept as bytes. There is no layout routine
            // to write them through, so they are skipped and not counted.
            if (!e || e->isKindOf<GenericEntity>())
                continue;
            const auto* b = tryCast<BlockReference>(e);
            const auto* owner = dynamic_cast<const VertexOwner*>(e);
            // An owner names its first and last owned entity. The encoder is handed the two
            // handles here, from the attributes of an insert or the vertices of a polyline, and
            // the decoder must return the same two; both stay null for an entity that owns
            // nothing.
            Handle first = b && !b->attributes.empty() ? b->attributes.front() : kNullHandle;
            Handle last = b && !b->attributes.empty() ? b->attributes.back() : kNullHandle;
            if (owner && !owner->vertices.empty())
                first = owner->vertices.front(), last = owner->vertices.back();
            // The two null handles after h are the previous and the next entity in the block. The
            // entity is written as if it stood alone.
            const Bytes bytes = dwg::encodeEntity(*e, v, 1252, h, kNullHandle, kNullHandle, first, last, EntityClasses());
            dwg::DecodedObject d = dwg::decodeObject(bytes.data(), bytes.size(), h, v, EntityClasses(), 1252);
            ASSERT_TRUE(d.isEntity);
            // If the decoder gave the object back as bytes, the casts below would fail, and the
            // comparison would say nothing about the layout.
            ASSERT_FALSE(d.keptWhole) << e->dxfName();
            // Model space and paper space are named by the entity's mode, other owners by handle.
            const int mode = e->owner == db->modelSpaceId() ? 2 : e->owner == db->paperSpaceId() ? 1 : 0;
            // An entity of model space gives mode 2 and one of paper space mode 1, with a null
            // owner in both cases. One inside another block gives mode 0, and its owner's handle
            // is in the bytes.
            EXPECT_EQ(d.entityMode, mode);
            EXPECT_EQ(d.owner, mode ? kNullHandle : e->owner);
            EXPECT_EQ(d.firstOwned, first);
            EXPECT_EQ(d.lastOwned, last);
            // Decoding a single object cannot give what depends on the rest of the file: the owner
            // behind a mode, the space, and the full lists of owned entities. These are copied
            // from the original so that the comparison below judges only what the bytes hold.
            auto& got = cast<Entity>(*d.object);
            got.owner = e->owner;
            got.paperSpace = e->paperSpace;
            // got has the class of *e, so whenever this cast succeeds owner is not null either.
            // The same holds for b in the branch after it.
            if (auto* go = dynamic_cast<VertexOwner*>(&got)) {
                go->vertices = owner->vertices;
                // The sequence end is in the bytes, so it is checked against the original before
                // the decoded entity takes it over.
                EXPECT_EQ(d.seqEnd, owner->seqEnd);
                go->seqEnd = owner->seqEnd;
            }
            if (auto* gb = tryCast<BlockReference>(&got)) {
                gb->attributes = b->attributes;
                gb->seqEnd = b->seqEnd;
                EXPECT_EQ(d.seqEnd, b->seqEnd);
            }
            // The line types by block and continuous are written by handle here.
            if (d.linetypeFlags == 1 || d.linetypeFlags == 2)
                ADD_FAILURE() << "flags " << int(d.linetypeFlags);
            // The flag follows the version written, not the file read. The decoded entity belongs
            // to no database, so ExpectSameEntity looks its text style up in the database of *e.
            ExpectSameEntity(got, *e, v >= Version::R2000);
            ++written;
        }
        // The floor depends on the kind of file: 7 for the fills, 2 for the viewports, 68 for the
        // others. It keeps the test from passing when the filter at the top of the loop lets
        // nothing through.
        EXPECT_GE(written, std::string(name).rfind("fills", 0) == 0 ? 7u : std::string(name).rfind("viewports", 0) == 0 ? 2u : 68u);
    }
}

// The bytes of the OLE frame of the exchange format's reference sample ("Paintbrush Picture",
// upper left 4.43116, 5.665992, lower right 6.4188, 4.244939): its opening word and four corners.
Bytes ReferenceOleBytes() {
    const std::string hex = "0155764BD60082B91140114B08C8F9A916400000000000000000506DC0D0D9AC1940114B08C8F9A9"
                            "16400000000000000000506DC0D0D9AC194002303E5CD1FA10400000000000000000764BD60082B9"
                            "114002303E5CD1FA10400000000000000000";
    Bytes b;
    // Two digits make one byte, so the string gives 98 bytes: the opening word of 2 and four
    // corners of three 8-byte doubles, 2 + 4 * 24. The tests below compute their offsets from this
    // layout.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        b.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    // The 20 bytes stand for the embedded object. They differ from one another, so bytes that were
    // shifted or cut would be noticed.
    for (uint8_t k = 0; k < 20; ++k)
        b.push_back(k);  // the object that follows
    return b;
}

// An OLE frame keeps its version, space and bytes in every version, and takes its corners from
// the bytes where they hold them; bytes too short or whose points are no frame leave the
// corners as they are.
TEST(DwgEntities, AnOleFrameTakesItsCornersFromItsBytes) {
    const Bytes sample = ReferenceOleBytes();
    Bytes notAFrame = sample;
    // The offset is the opening word, three corners and byte 6 of a little-endian double. Flipping
    // this bit moves the x from about 4.43 to about 6.43, while the other three corners stay as
    // they are.
    notAFrame[2 + 24 * 3 + 6] ^= 0x08;  // the lower left corner's x moved: no parallelogram
    Bytes notFinite = sample;
    // The two highest bytes of the first double become 0x7FF0, which sets the exponent bits to
    // ones; no double with such an exponent is finite. The position does not overlap the corner
    // changed above, and each change is made on its own copy.
    notFinite[2 + 7] = 0x7F, notFinite[2 + 6] = 0xF0;  // the upper left x is infinite
    const struct {
        // Besides the whole sample, the cases have fewer bytes than the 98 that the corners need
        // (6, and 97, which is one short), or enough bytes but points that do not make a frame.
        const char* what;
        Bytes data;
        bool corners;
    } cases[] = {
        {"the reference's sample", sample, true},
        {"six bytes", {0x80, 0x00, 0x01, 0xFF, 0x42, 0x13}, false},
        {"the corners cut short", Bytes(sample.begin(), sample.begin() + 97), false},
        {"no parallelogram", notAFrame, false},
        {"an infinite corner", notFinite, false},
    };
    for (const auto& k : cases) {
        for (Version v : {Version::R13, Version::R14, Version::R2000, Version::R2004, Version::R2018}) {
            SCOPED_TRACE(std::string(k.what) + " " + acadverName(v));
            Ole2Frame o;
            o.version = 2;
            o.tileMode = 1;
            o.data = k.data;
            // The corners of o are not set, and the writer must not put those zeros over the ones
            // in the bytes. The check on g.data below would fail if it did.
            const Bytes bytes = dwg::encodeEntity(o, v, 1252, 0x99, kNullHandle, kNullHandle);
            const dwg::DecodedObject d = dwg::decodeObject(bytes.data(), bytes.size(), 0x99, v, {}, 1252);
            ASSERT_FALSE(d.keptWhole);
            const auto& g = cast<Ole2Frame>(*d.object);
            EXPECT_EQ(g.version, 2);
            // The value 1 set above survives from R2000 on; in R13 and R14 it is lost and reads as
            // 0.
            EXPECT_EQ(g.tileMode, v >= Version::R2000 ? 1 : 0);
            EXPECT_EQ(g.data, k.data);
            if (k.corners) {
                // The corners the exchange format prints for the sample (to its six digits).
                EXPECT_NEAR(g.upperLeft.x, 4.43116, 1e-6);
                EXPECT_NEAR(g.upperLeft.y, 5.665992, 1e-6);
                EXPECT_NEAR(g.lowerRight.x, 6.4188, 1e-6);
                EXPECT_NEAR(g.lowerRight.y, 4.244939, 1e-6);
            } else {
                // Refused bytes are no error. The frame is read with its data complete and its
                // corners at the default point.
                EXPECT_EQ(g.upperLeft, Point3{});
                EXPECT_EQ(g.lowerRight, Point3{});
            }
        }
    }
}

// A frame read from its bytes and written unchanged gives its bytes back, and so does one whose
// corners are no frame (none set); moved and stretched, its bytes carry the new corners (the
// four of the rectangle) and the rest of them unchanged.
TEST(DwgEntities, AMovedOleFrameWritesItsCornersIntoItsBytes) {
    // Only the bytes are given, and the corners come from reading them back. After this step frame
    // has corners and bytes that agree, which is the state a frame has when it comes from a file.
    Ole2Frame read;
    read.data = ReferenceOleBytes();
    const Bytes first = dwg::encodeEntity(read, Version::R2000, 1252, 0x99, kNullHandle, kNullHandle);
    const dwg::DecodedObject d = dwg::decodeObject(first.data(), first.size(), 0x99, Version::R2000, {}, 1252);
    const auto& frame = cast<Ole2Frame>(*d.object);
    ASSERT_EQ(frame.data, ReferenceOleBytes());
    // Writing a frame that was read must not recompute the corners: a double printed or rounded on
    // the way would already change a byte, and the comparison of the data is exact.
    Ole2Frame same = frame;
    const Bytes again = dwg::encodeEntity(same, Version::R2000, 1252, 0x99, kNullHandle, kNullHandle);
    const dwg::DecodedObject d2 = dwg::decodeObject(again.data(), again.size(), 0x99, Version::R2000, {}, 1252);
    EXPECT_EQ(cast<Ole2Frame>(*d2.object).data, ReferenceOleBytes());

    Ole2Frame unset;
    unset.data = ReferenceOleBytes();
    const Bytes kept = dwg::encodeEntity(unset, Version::R2000, 1252, 0x99, kNullHandle, kNullHandle);
    EXPECT_EQ(kept, first);

    Ole2Frame moved = frame;
    moved.upperLeft = {100.0, 60.5, 0.0};
    moved.lowerRight = {140.25, 20.0, 0.0};
    // The moved frame was read from R2000 and is written as R2018, so the new corners must reach
    // the bytes in a layout other than the one they came from.
    const Bytes out = dwg::encodeEntity(moved, Version::R2018, 1252, 0x99, kNullHandle, kNullHandle);
    // The writer patches the corners into what it writes and leaves the entity alone, so an entity
    // can be written several times with the same result.
    EXPECT_EQ(moved.data, ReferenceOleBytes()) << "the entity written keeps its bytes";
    const dwg::DecodedObject d3 = dwg::decodeObject(out.data(), out.size(), 0x99, Version::R2018, {}, 1252);
    const auto& g = cast<Ole2Frame>(*d3.object);
    ExpectNear(g.upperLeft, moved.upperLeft, "upper left");
    ExpectNear(g.lowerRight, moved.lowerRight, "lower right");
    ASSERT_EQ(g.data.size(), ReferenceOleBytes().size());
    // The corners run around the rectangle: upper left, upper right, lower right, lower left, each
    // with z = 0. The two corners set above give x from 100 to 140.25 and y from 60.5 down to 20.
    const double want[12] = {100.0, 60.5, 0, 140.25, 60.5, 0, 140.25, 20.0, 0, 100.0, 20.0, 0};
    for (int k = 0; k < 12; ++k) {
        double x = 0.0;
        // The doubles start at byte 2 and so are not aligned, which is why they are copied out and
        // not read through a pointer. For k = 3 the offset is 26, the x of the upper right corner.
        std::memcpy(&x, g.data.data() + 2 + 8 * k, 8);
        EXPECT_EQ(x, want[k]) << k;
    }
    EXPECT_TRUE(std::equal(g.data.begin(), g.data.begin() + 2, ReferenceOleBytes().begin()));
    // Behind the corners, from byte 98 on, the embedded object must be as it was. The size check
    // above is needed first, since std::equal takes its length from g.data alone.
    EXPECT_TRUE(std::equal(g.data.begin() + 98, g.data.end(), ReferenceOleBytes().begin() + 98));
}

// The OLE drawing of R14, R2000 and R2004 reads to its twin: the frame's corners, version,
// space and bytes, the line, the circle and the text beside it.
TEST(DwgEntities, OleFramesReadAsTheirTwin) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/oles.dxf"));
    for (const auto& [name, r2000] : {std::pair{"oles_r14.dwg", false}, {"oles_r2000.dwg", true}, {"oles_r2004.dwg", true}}) {
        SCOPED_TRACE(name);
        std::vector<std::string> notes;
        const auto db = readDwg(Fixture(name), &notes);
        for (const std::string& n : notes)
            ADD_FAILURE() << n;
        // Four is a lower bound for the frame, the line, the circle and the text; further entities
        // in the blocks of the twin may raise the count.
        EXPECT_GE(ExpectSameAsTwin(*db, *twin, r2000), 4u);
        const Ole2Frame* frame = nullptr;
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step())
            if (const auto* o = tryCast<Ole2Frame>(&w.object()))
                frame = o;
        ASSERT_NE(frame, nullptr);
        ExpectNear(frame->upperLeft, {10.0, 40.0, 0.0}, "upper left");
        ExpectNear(frame->lowerRight, {30.5, 25.25, 0.0}, "lower right");
    }
}

// The bytes of an R2000 entity: type, the common entity data (in model space, no links, by
// layer), the kind's data that data writes, the layer.
Bytes EntityBytes(int16_t type, Handle self, Handle layer, const std::function<void(dwg::BitWriter&)>& data) {
    // The object is built in four pieces, because the size written between the type and the rest
    // depends on pieces that come after it. pre is the type, after the handle and extended data,
    // body the entity's data and h its handle references.
    dwg::BitWriter pre(Version::R2000), after(Version::R2000), body(Version::R2000), h(Version::R2000);
    pre.writeBS(type);
    after.writeH({0, self});
    after.writeBS(0);      // no extended data
    after.writeB(false);   // no preview graphics
    body.writeBB(2);       // model space
    body.writeBL(0);       // no reactors
    // With this bit set the previous and next handles are left out, so h starts with the extension
    // dictionary. The same goes for the owner, which mode 2 has already named. Changing one of
    // these values means adding the matching handle to h.
    body.writeB(true);     // no links
    body.writeCMC(256);
    body.writeBD(1.0);
    body.writeBB(0);       // line type by layer
    body.writeBB(0);       // plot style by layer
    body.writeBS(0);       // visible
    body.writeRC(29);      // line weight by layer
    data(body);
    // The order of the handles is fixed, and they carry no label of their own. The extension
    // dictionary is written even when there is none, as a null handle, so that the layer is found
    // in its place.
    h.writeH({3, 0});      // no extension dictionary
    h.writeH({5, layer});
    dwg::BitWriter all(Version::R2000);
    all.append(pre);
    // The size counts bits from the start of the object to where the handles begin, and includes
    // its own 32. For type 513, whose number takes 18 bits, the size fills bits 18 to 49 and the
    // object's handle starts at bit 50.
    all.writeRL(static_cast<int32_t>(pre.position() + 32 + after.position() + body.position()));
    all.append(after);
    all.append(body);
    all.append(h);
    return all.bytes();
}

// An entity of a kind the reader keeps whole, its data a few bytes.
Bytes KeptEntity(int16_t type, Handle self, Handle layer, const Bytes& payload) {
    // The payload goes in through the bit writer behind the common data, so its bytes need not
    // begin on a byte boundary of the result.
    return EntityBytes(type, self, layer, [&](dwg::BitWriter& w) {
        for (uint8_t b : payload)
            w.writeRC(b);
    });
}

// A table whose opening breaks the insert's layout (cut short, or without the handle of its
// block) is kept whole with its bits.
TEST(DwgEntities, ATableTheReaderCannotOpenIsKeptWhole) {
    // The class gives type number 513 its name. A decoder that is not given this class has no way
    // to tell that the object is a table, so it is passed to decodeObject below.
    const dwg::DwgClass cls{513, 0, "ObjectDBX Classes", "AcDbTable", "ACAD_TABLE", false, 0x1F2};
    // The first body ends after one coordinate of the position. The second is a complete insert
    // with position, scale, rotation, extrusion and no attributes, but EntityBytes writes no
    // handle after the layer, so there is no block to refer to.
    const std::function<void(dwg::BitWriter&)> cases[] = {
        [](dwg::BitWriter& w) { w.writeBD(1.0); },
        [](dwg::BitWriter& w) {
            for (int i = 0; i < 3; ++i)
                w.writeBD(2.0);
            w.writeBB(3);   // the scale is 1
            w.writeBD(0.0);
            for (double v : {0.0, 0.0, 1.0})
                w.writeBD(v);
            w.writeB(false);
        },
    };
    for (const auto& data : cases) {
        const Bytes bytes = EntityBytes(513, 0x77, 0x10, data);
        // Neither case may throw. A table that cannot be opened costs the drawing its insert, not
        // the whole file.
        const dwg::DecodedObject d = dwg::decodeObject(bytes.data(), bytes.size(), 0x77, Version::R2000, {cls}, 1252);
        EXPECT_TRUE(d.keptWhole);
        ASSERT_TRUE(d.object->isKindOf<GenericEntity>());
        EXPECT_EQ(d.object->dxfName(), "ACAD_TABLE");
    }
}

// An entity cut short anywhere, or one whose counts exceed its bits, is an error naming the
// object; a count is checked before anything is allocated for it; flipped bits never crash.
TEST(DwgEntities, EntityDataThatBreaksItsLayoutIsAnErrorNamingTheObject) {
    const auto db = readDwg(Fixture("entities_r2000.dwg"));
    const auto annotations = readDwg(Fixture("annotations_r2000.dwg"));
    // The long polyline adds a sample of many thousands of bytes beside the small entities, so
    // that cuts and flips also land deep inside a list of points.
    LwPolyline big;
    big.layer = db->findRecord(TableKind::Layer, "0");
    for (int i = 0; i < 3000; ++i)
        big.vertices.push_back({{i * 1.5, std::sin(i * 0.1)}, 0.0, 0.0, (i % 7) * 0.1, 0});
    for (Version v : {Version::R13, Version::R14, Version::R2000}) {
        SCOPED_TRACE(static_cast<int>(v));
        std::vector<std::pair<Handle, Bytes>> samples;
        // The samples of both drawings are encoded anew in version v, so the R13 and R14 layouts
        // are tested as well although the two files are R2000. No owned handles are passed, since
        // the decoder looks at one object at a time.
        for (const Database* from : {db.get(), annotations.get()})
            for (Handle h : from->handles())
                if (const auto* e = tryCast<Entity>(from->getObject(h)); e && !e->isKindOf<GenericEntity>())
                    samples.push_back({h, dwg::encodeEntity(*e, v, 1252, h, kNullHandle, kNullHandle, kNullHandle,
                                                            kNullHandle, EntityClasses())});
        samples.push_back({0x7777, dwg::encodeEntity(big, v, 1252, 0x7777, kNullHandle, kNullHandle)});
        size_t errors = 0;
        for (const auto& [h, bytes] : samples)
            for (size_t n = 1; n + 1 < bytes.size(); n += 1 + n / 8) {
                // The cut grows by 1 + n / 8, so short pieces are tried at each length from 1 to 8
                // and long ones in steps of about an eighth: from 100 the next cut is 113. A long
                // sample thus needs few turns. A piece that still decodes is let pass; the count
                // after the loops sets the floor for the errors.
                try {
                    dwg::decodeObject(bytes.data(), n, h, v, EntityClasses(), 1252);
                } catch (const Error& e) {
                    // Just this error type is caught. An exception of another type, such as one
                    // from a failed allocation, would leave the test and fail it.
                    EXPECT_EQ(e.code(), ErrorCode::DamagedFile);
                    EXPECT_NE(e.description().find("DWG object " + dwg::hexHandle(h)), std::string::npos)
                        << e.description();
                    ++errors;
                }
            }
        EXPECT_GT(errors, 300u);
        // Flipped bits (no CRC stands in the way here): an error or an entity, never a crash.
        std::mt19937 random(223);
        for (int i = 0; i < 3000; ++i) {
            const auto& [h, bytes] = samples[random() % samples.size()];
            Bytes bad = bytes;
            // The bound is drawn again before each turn, so there is at least one flip and there
            // are at most three. Two flips can hit the same bit and cancel each other out.
            for (int k = 0; k < 1 + static_cast<int>(random() % 3); ++k)
                bad[random() % bad.size()] ^= static_cast<uint8_t>(1 << (random() % 8));
            try {
                dwg::decodeObject(bad.data(), bad.size(), h, v, EntityClasses(), 1252);
            } catch (const Error& e) {
                // Here the kind of error is left open, and so is whether there is one: a flipped
                // bit in a coordinate gives an entity that decodes without complaint.
                EXPECT_FALSE(e.description().empty());
            }
        }
    }
    // Counts of a million in a few bits: refused by the count, before anything is allocated.
    const struct {
        // what is the name that the error message must contain for the count, so a refusal for
        // some other reason does not pass. data writes the body up to the lying count, and in some
        // cases a little beyond it.
        int16_t type;
        const char* what;
        std::function<void(dwg::BitWriter&)> data;
    } lying[] = {
        {dwg::type::kLwPolyline, "polyline points", [](dwg::BitWriter& w) {
             w.writeBS(0);        // no optional fields
             w.writeBL(1000000);  // points
             w.writeRD(1.0);
         }},
        {dwg::type::kSpline, "spline knots", [](dwg::BitWriter& w) {
             w.writeBL(1);  // control points
             w.writeBL(3);  // degree
             w.writeB(false), w.writeB(false), w.writeB(false);
             w.writeBD(1e-10), w.writeBD(1e-10);
             w.writeBL(1000000);  // knots
             // Four control points are what a cubic curve needs at least, so the number of knots
             // is the value that stands out.
             w.writeBL(4);
             w.writeB(false);
         }},
        {dwg::type::kHatch, "hatch boundary paths", [](dwg::BitWriter& w) {
             // The hatches open alike: the elevation, the extrusion (0, 0, 1), the pattern name,
             // then the solid and associative marks. R2000 has no gradient in front of these.
             w.writeBD(0), w.writeBD(0), w.writeBD(0), w.writeBD(1);
             w.writeTV("SOLID");
             w.writeB(true), w.writeB(false);
             w.writeBL(1000000);  // paths
         }},
        {dwg::type::kHatch, "hatch edges", [](dwg::BitWriter& w) {
             w.writeBD(0), w.writeBD(0), w.writeBD(0), w.writeBD(1);
             w.writeTV("SOLID");
             w.writeB(true), w.writeB(false);
             w.writeBL(1);        // one path
             w.writeBL(1);        // of edges
             w.writeBL(1000000);  // edges
         }},
        {dwg::type::kHatch, "hatch spline knots", [](dwg::BitWriter& w) {
             w.writeBD(0), w.writeBD(0), w.writeBD(0), w.writeBD(1);
             w.writeTV("SOLID");
             w.writeB(true), w.writeB(false);
             // The three ones are one path, its flags, and one edge. The flags lack the mark of a
             // polyline path, so the reader goes on to the edges, as in the case above.
             w.writeBL(1), w.writeBL(1), w.writeBL(1);
             w.writeRC(4);  // a spline edge
             w.writeBL(3), w.writeB(false), w.writeB(false);
             w.writeBL(1000000);  // knots
             w.writeBL(4);
         }},
        {dwg::type::kHatch, "hatch pattern lines", [](dwg::BitWriter& w) {
             w.writeBD(0), w.writeBD(0), w.writeBD(0), w.writeBD(1);
             w.writeTV("ANSI31");
             w.writeB(false), w.writeB(false);
             w.writeBL(0);  // no paths
             // After the paths come the style and pattern type, then the angle, the scale and the
             // double mark. These exist only for a hatch that is not solid, which is why this case
             // sets the solid mark to false.
             w.writeBS(0), w.writeBS(1);
             w.writeBD(0), w.writeBD(1), w.writeB(false);
             // This count is a 16-bit number and cannot hold a million; 30000 is close to the most
             // it can say and still far beyond the bits that follow.
             w.writeBS(30000);  // pattern lines
         }},
        {dwg::type::kSolid3d, "modeler data bytes", [](dwg::BitWriter& w) {
             w.writeB(false), w.writeB(false);
             // The length is believed only after a comparison with the bits left. No byte of the
             // text follows it here.
             w.writeBS(1);
             w.writeBL(1000000);  // bytes of SAT text
         }},
        {dwg::type::kSpline, "spline fit points", [](dwg::BitWriter& w) {
             w.writeBL(2);  // fit points
             w.writeBL(3);
             w.writeBD(1e-10);
             // The six zeros are the start and end tangents, which this form of spline has before
             // its number of fit points.
             w.writeBD(0), w.writeBD(0), w.writeBD(0), w.writeBD(0), w.writeBD(0), w.writeBD(0);
             w.writeBL(1000000);
         }},
    };
    for (const auto& l : lying) {
        SCOPED_TRACE(l.what);
        const Bytes bytes = EntityBytes(l.type, 0x7778, 0x10, l.data);
        try {
            dwg::decodeObject(bytes.data(), bytes.size(), 0x7778, Version::R2000, {}, 1252);
            // Reached only if decodeObject returned. The failure is recorded without an exception,
            // so the catch below does not run for it.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::DamagedFile);
            EXPECT_NE(e.description().find(l.what), std::string::npos) << e.description();
            // The handle is in hexadecimal in the message, so 0x7778 appears as 7778.
            EXPECT_NE(e.description().find("DWG object 7778"), std::string::npos) << e.description();
        }
    }
}

// A body in a form the reader does not follow (the binary one) or one whose text is no SAT is no
// error: the solid is kept whole with its bytes, placed by its common data.
TEST(DwgEntities, ABodyTheReaderDoesNotFollowIsKeptWhole) {
    // Both bodies are well formed as far as the layout goes, which separates them from the lying
    // counts above: there the data contradicts itself, here the reader just has no use for it.
    const std::vector<std::function<void(dwg::BitWriter&)>> bodies = {
        [](dwg::BitWriter& w) {
            w.writeB(false), w.writeB(false);
            // The number in front of the data tells the form of the body. With 1 a text in counted
            // blocks follows, with 2 the binary form, whose length is not given in front.
            w.writeBS(2);  // the binary form
            for (uint8_t b : {'A', 'C', 'I', 'S', 'B', 'i', 'n'})
                w.writeRC(b);
        },
        [](dwg::BitWriter& w) {
            w.writeB(false), w.writeB(false);
            w.writeBS(1);
            w.writeBL(4);  // four bytes that decode to no SAT text
            for (uint8_t b : {'n', 'o', 'n', 'e'})
                w.writeRC(b);
            // A block of length zero ends the list, so the text is complete and the refusal has to
            // come from its content.
            w.writeBL(0);
        },
    };
    for (const auto& body : bodies) {
        const Bytes bytes = EntityBytes(dwg::type::kSolid3d, 0x7779, 0x10, body);
        const dwg::DecodedObject d = dwg::decodeObject(bytes.data(), bytes.size(), 0x7779, Version::R2000, {}, 1252);
        ASSERT_TRUE(d.keptWhole);
        const auto& g = cast<GenericEntity>(*d.object);
        EXPECT_EQ(g.dxfName(), "3DSOLID");
        // The layer comes from the common data, which is read before the body. A kept solid
        // therefore still has its place in the drawing.
        EXPECT_EQ(g.layer, Handle{0x10});
        ASSERT_EQ(g.rawGroups.size(), 2u);
        // The second raw group holds the object from its type number to its last handle, not only
        // the body that could not be followed. This is what allows the object to be written back
        // unchanged.
        EXPECT_EQ(g.rawGroups[1].asBytes(), bytes);
    }
}

// ---- whole files composed through the layouts -------------------------------------------------

std::vector<dwg::DwgClass> Classes() {
    std::vector<dwg::DwgClass> classes;
    // Numbers are given out in the order of the list, so a class's number is kFirstClass plus its
    // position. The test below refers to the stamp as kFirstClass + 5; a class put in front of it
    // would shift that number.
    int16_t number = dwg::type::kFirstClass;
    // The pairs give the DXF name first and the C++ name second, the reverse of their order in
    // DwgClass. These five are object classes and carry 0x1F3, while the entity class added below
    // carries 0x1F2.
    for (const auto& [dxf, cpp] : std::vector<std::pair<const char*, const char*>>{
             {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"}, {"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
             {"LAYOUT", "AcDbLayout"}, {"XRECORD", "AcDbXrecord"}, {"DICTIONARYVAR", "AcDbDictionaryVar"}})
        classes.push_back({number++, 0, "ObjectDBX Classes", cpp, dxf, false, 0x1F3});
    // An entity class of an application the program does not know.
    classes.push_back({number++, 0, "ZandorStamps", "ZdStamp", "ZANDOR_STAMP", false, 0x1F2});
    return classes;
}

// A drawing with a line, an insert whose attributes link back before the last one, a polyline
// whose vertex links leave its vertices, an entity of a custom class and a proxy entity: the
// line is read, the insert and the polyline are left out with one note each and the walk goes
// on, the kept kinds keep their bytes and are counted in one note each.
TEST(DwgEntities, BrokenOwnedChainsLeaveTheirOwnerOutAndKeptKindsKeepTheirBytes) {
    // The drawing is first built whole, with correct chains. The damage is done only later, in the
    // links handed to the encoder, so the database itself stays consistent.
    auto db = createDatabase(1);
    const Handle ms = db->modelSpaceId();
    const Handle layer0 = db->findRecord(TableKind::Layer, "0");
    auto& block = db->addBlock("Tag");
    const Handle blockId = block.handle();
    auto line = std::make_unique<Line>();
    line->end = {5, 5, 0};
    line->layer = layer0;
    // Only the handle is kept, since the entity now belongs to the database. The handles are what
    // the broken links and the checks at the end are made of.
    const Handle lineId = db->appendEntity(ms, std::move(line)).handle();
    auto insert = std::make_unique<BlockReference>();
    insert->block = blockId;
    insert->layer = layer0;
    const Handle insertId = db->appendEntity(ms, std::move(insert)).handle();
    std::vector<Handle> attributes;
    for (const char* tag : {"A", "B", "C"}) {
        auto a = std::make_unique<Attribute>();
        a->tag = tag;
        a->textString = tag;
        a->layer = layer0;
        attributes.push_back(db->appendAttribute(insertId, std::move(a)).handle());
    }
    const Handle seqEnd = db->setSequenceEnd(insertId).handle();
    // A polyline whose first vertex links on to the line, outside the polyline's vertices.
    auto polyline = std::make_unique<Polyline2d>();
    polyline->layer = layer0;
    // The polyline joins the model space before it has vertices, because appendVertex finds it by
    // its handle.
    const Handle polylineId = db->appendEntity(ms, std::move(polyline)).handle();
    std::vector<Handle> vertices;
    for (int i = 0; i < 2; ++i) {
        auto v = std::make_unique<Vertex2d>();
        v->position = {double(i), 0, 0};
        vertices.push_back(db->appendVertex(polylineId, std::move(v)).handle());
    }
    const Handle polylineEnd = db->setSequenceEnd(polylineId).handle();
    // The two handles are reserved now, before $HANDSEED is taken from the database below. The
    // seed then lies beyond them, although the database has no object under either.
    const Handle stampId = db->allocateHandle(), proxyId = db->allocateHandle();

    dwg::ContainerParts parts;
    parts.version = Version::R2000;
    parts.classes = Classes();
    // These two objects go into the file as finished bytes, without passing through an entity
    // class. Keeping the bytes in variables lets the checks at the end compare them with what the
    // reader returns.
    const Bytes stampBytes = KeptEntity(static_cast<int16_t>(dwg::type::kFirstClass + 5), stampId, layer0,
                                        Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x42});
    const Bytes proxyBytes = KeptEntity(dwg::type::kProxyEntity, proxyId, layer0, Bytes{1, 2, 3});
    for (Handle h : db->handles()) {
        const Object& o = *db->getObject(h);
        if (const auto* e = tryCast<Entity>(&o)) {
            if (e->isKindOf<BlockBegin>() || e->isKindOf<BlockEnd>())
                continue;
            // Entities other than the three singled out here are written with null links, so the
            // damage is confined to one attribute chain and one vertex chain.
            Handle previous = kNullHandle, next = kNullHandle;
            if (h == attributes[0])
                next = attributes[1];
            // The insert names A as first and C as last. From A the links go to B and from B back
            // to A, so a reader that only waits for C would go round for ever.
            if (h == attributes[1])
                previous = attributes[0], next = attributes[0];  // back to the first, never to C
            if (h == vertices[0])
                next = lineId;  // out of the polyline
            const bool isInsert = h == insertId;
            // The first and last owned handles are passed for the insert alone; the other entities
            // get null for both.
            parts.objects.push_back({h, dwg::encodeEntity(*e, parts.version, 1252, h, previous, next,
                                                          isInsert ? attributes[0] : kNullHandle,
                                                          isInsert ? attributes[2] : kNullHandle)});
            continue;
        }
        // What is not an entity, such as tables and dictionaries, goes through encodeObject with
        // the class list, because some of these objects have no fixed type number.
        parts.objects.push_back({h, dwg::encodeObject(o, parts.version, 1252, parts.classes)});
    }
    // The two foreign objects are added after the loop, since db->handles() is the source of the
    // loop and the database does not hold them as objects.
    parts.objects.push_back({stampId, stampBytes});
    parts.objects.push_back({proxyId, proxyBytes});
    // The container is assembled by hand, so the header has to name the next free handle and the
    // dictionary from which the other named objects are reached.
    parts.variables = {{"$HANDSEED", {GroupValue::handle(5, db->handseed())}},
                       {dwg::hv::kNamedObjects, {GroupValue::handle(5, db->namedObjectsDictionaryId())}}};
    const std::string file = dwg::writeContainer(parts);

    std::vector<std::string> notes;
    const auto got = readDwg(file, &notes);
    std::vector<Handle> inModel;
    for (EntityWalk w = got->entities(got->modelSpaceId()); !w.done(); w.step())
        inModel.push_back(w.handle());
    // The insert and the polyline stood between the line and the stamp and are gone. The entities
    // after them are still there, so a broken owner does not end the walk of the model space.
    EXPECT_EQ(inModel, (std::vector<Handle>{lineId, stampId, proxyId}));
    // An owner that is left out takes its owned entities with it, also those that were sound in
    // themselves: the second vertex and the sequence end of the polyline have no object either.
    EXPECT_EQ(got->getObject(insertId), nullptr);
    EXPECT_EQ(got->getObject(attributes[0]), nullptr);
    EXPECT_EQ(got->getObject(polylineId), nullptr);
    EXPECT_EQ(got->getObject(vertices[1]), nullptr);
    EXPECT_EQ(got->getObject(polylineEnd), nullptr);
    const auto& stamp = got->open<GenericEntity>(stampId);
    EXPECT_EQ(stamp.dxfName(), "ZANDOR_STAMP");
    EXPECT_EQ(stamp.className(), "ZdStamp");
    // The application is unknown, but the layer lies in the common entity data and is read as for
    // any entity.
    EXPECT_EQ(stamp.layer, layer0);
    ASSERT_EQ(stamp.rawGroups.size(), 2u);
    EXPECT_EQ(stamp.rawGroups[1].asBytes(), stampBytes) << "the object's bytes as the file holds them";
    const auto& proxy = got->open<GenericEntity>(proxyId);
    EXPECT_EQ(proxy.dxfName(), "ACAD_PROXY_ENTITY");
    EXPECT_EQ(proxy.rawGroups[1].asBytes(), proxyBytes);
    // Two notes are for the broken owners and two for the kept kinds, so the many entities left
    // out with their owners add none of their own. The kept kinds come last, the proxy before the
    // stamp although the stamp's handle was reserved first, so their order is not that of the
    // handles.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_NE(notes[0].find("links come back to"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("its links leave its own entities at " + dwg::hexHandle(lineId)), std::string::npos)
        << notes[1];
    EXPECT_NE(notes[2].find("ACAD_PROXY_ENTITY kept whole"), std::string::npos) << notes[2];
    EXPECT_NE(notes[3].find("ZANDOR_STAMP kept whole"), std::string::npos) << notes[3];
}

}  // namespace
}  // namespace drawing
