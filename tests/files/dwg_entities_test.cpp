// The entities of the DWG reader (R13 to R2000): the entity drawing of tools/make_dwg_fixtures.py
// in its three versions against its DXF twin written by ezdxf, entity by entity and field by
// field; the attributes of inserts in their order; the layout routines writing back what they
// read; kinds kept whole; damaged entity data.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/entity_layouts.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/text_codec.h"

namespace drawing {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::string Fixture(const std::string& name) { return Slurp(zdtest::FixturePath("dwg/" + name)); }

constexpr double kTol = 1e-12;

void ExpectNear(const Point3& a, const Point3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kTol) << what;
    EXPECT_NEAR(a.y, b.y, kTol) << what;
    EXPECT_NEAR(a.z, b.z, kTol) << what;
}

// A text's style by name (a null style is "Standard").
std::string StyleName(const Database& db, Handle style) { return style ? db.recordName(style) : "Standard"; }

// The fields of two entities of one kind, as the twin has them.
void ExpectSameEntity(const Entity& got, const Entity& want, bool r2000) {
    const std::string what = want.dxfName() + " " + std::to_string(want.handle());
    ASSERT_EQ(got.dxfName(), want.dxfName()) << what;
    EXPECT_EQ(got.owner, want.owner) << what;
    EXPECT_EQ(got.layer, want.layer) << what;
    EXPECT_EQ(got.linetype, want.linetype) << what;
    EXPECT_EQ(got.color.index(), want.color.index()) << what;
    EXPECT_EQ(got.linetypeScale, want.linetypeScale) << what;
    EXPECT_EQ(got.invisible, want.invisible) << what;
    EXPECT_EQ(got.paperSpace, want.paperSpace) << what;
    if (r2000)
        EXPECT_EQ(got.lineWeight, want.lineWeight) << what;
    EXPECT_NEAR(got.thickness, want.thickness, kTol) << what;
    ExpectNear(got.extrusion, want.extrusion, what + " extrusion");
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
        if (w->horizontalMode || w->verticalMode)
            ExpectNear(g.alignmentPoint, w->alignmentPoint, what + " alignment");
        EXPECT_EQ(g.textString, w->textString) << what;
        EXPECT_NEAR(g.height, w->height, kTol) << what;
        EXPECT_NEAR(g.rotation, w->rotation, kTol) << what;
        EXPECT_NEAR(g.widthFactor, w->widthFactor, kTol) << what;
        EXPECT_NEAR(g.oblique, w->oblique, kTol) << what;
        EXPECT_TRUE(equalsNoCase(StyleName(*got.database(), g.style), StyleName(*want.database(), w->style))) << what;
        EXPECT_EQ(g.generationFlags, w->generationFlags) << what;
        EXPECT_EQ(g.horizontalMode, w->horizontalMode) << what;
        EXPECT_EQ(g.verticalMode, w->verticalMode) << what;
        if (const auto* wa = tryCast<Attribute>(&want)) {
            EXPECT_EQ(cast<Attribute>(got).tag, wa->tag) << what;
            EXPECT_EQ(cast<Attribute>(got).flags, wa->flags) << what;
        }
        if (const auto* wd = tryCast<AttributeDefinition>(&want)) {
            EXPECT_EQ(cast<AttributeDefinition>(got).tag, wd->tag) << what;
            EXPECT_EQ(cast<AttributeDefinition>(got).prompt, wd->prompt) << what;
            EXPECT_EQ(cast<AttributeDefinition>(got).flags, wd->flags) << what;
        }
    } else if (const auto* w = tryCast<LwPolyline>(&want)) {
        const auto& g = cast<LwPolyline>(got);
        EXPECT_EQ(g.flags, w->flags) << what;
        EXPECT_NEAR(g.constantWidth, w->constantWidth, kTol) << what;
        EXPECT_NEAR(g.elevation, w->elevation, kTol) << what;
        ASSERT_EQ(g.vertices.size(), w->vertices.size()) << what;
        for (size_t i = 0; i < g.vertices.size(); ++i) {
            EXPECT_NEAR(g.vertices[i].point.x, w->vertices[i].point.x, kTol) << what;
            EXPECT_NEAR(g.vertices[i].point.y, w->vertices[i].point.y, kTol) << what;
            EXPECT_NEAR(g.vertices[i].bulge, w->vertices[i].bulge, kTol) << what;
            EXPECT_NEAR(g.vertices[i].startWidth, w->vertices[i].startWidth, kTol) << what;
            EXPECT_NEAR(g.vertices[i].endWidth, w->vertices[i].endWidth, kTol) << what;
        }
    } else if (const auto* w = tryCast<BlockReference>(&want)) {
        const auto& g = cast<BlockReference>(got);
        EXPECT_EQ(g.block, w->block) << what;
        ExpectNear(g.position, w->position, what);
        ExpectNear(g.scale, w->scale, what + " scale");
        EXPECT_NEAR(g.rotation, w->rotation, kTol) << what;
        EXPECT_EQ(g.attributes, w->attributes) << what;
        EXPECT_EQ(g.seqEnd, w->seqEnd) << what;
        if (const auto* wm = tryCast<MInsertBlock>(&want)) {
            const auto& gm = cast<MInsertBlock>(got);
            EXPECT_EQ(gm.rows, wm->rows) << what;
            EXPECT_EQ(gm.columns, wm->columns) << what;
            EXPECT_EQ(gm.rowSpacing, wm->rowSpacing) << what;
            EXPECT_EQ(gm.columnSpacing, wm->columnSpacing) << what;
        }
    }
}

// Every entity of every block of the twin, in order, with the attributes of the inserts.
TEST(DwgEntities, TheEntityDrawingReadsToTheDatabaseOfItsDxfTwin) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/entities.dxf"));
    for (const char* name : {"entities_r13.dwg", "entities_r14.dwg", "entities_r2000.dwg"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> notes;
        const auto db = readDwg(Fixture(name), &notes);
        const bool r2000 = std::string(name).find("r2000") != std::string::npos;
        EXPECT_TRUE(notes.empty()) << notes.front();
        size_t compared = 0;
        for (const SymbolTableRecord& r : twin->records(TableKind::Block)) {
            SCOPED_TRACE(r.name());
            std::vector<Handle> want, got;
            for (EntityWalk w = twin->entities(r.handle()); !w.done(); w.step())
                want.push_back(w.handle());
            ASSERT_NE(db->tryOpen<BlockRecord>(r.handle()), nullptr);
            for (EntityWalk w = db->entities(r.handle()); !w.done(); w.step())
                got.push_back(w.handle());
            ASSERT_EQ(got, want);
            for (Handle h : want) {
                const auto& we = twin->open<Entity>(h);
                ExpectSameEntity(db->open<Entity>(h), we, r2000);
                ++compared;
                for (Handle sub : we.subEntities()) {
                    ASSERT_NE(db->tryOpen<Entity>(sub), nullptr) << sub;
                    ExpectSameEntity(db->open<Entity>(sub), twin->open<Entity>(sub), r2000);
                    ++compared;
                }
            }
        }
        EXPECT_EQ(compared, 29u);
        // The insert with two attributes: their tags and values in order, the sequence end.
        const BlockReference* insert = nullptr;
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step())
            if (const auto* b = tryCast<BlockReference>(&w.object()); b && !b->attributes.empty())
                insert = b;
        ASSERT_NE(insert, nullptr);
        ASSERT_EQ(insert->attributes.size(), 2u);
        EXPECT_EQ(db->open<Attribute>(insert->attributes[0]).tag, "NUMBER");
        EXPECT_EQ(db->open<Attribute>(insert->attributes[0]).textString, "D-101");
        EXPECT_EQ(db->open<Attribute>(insert->attributes[1]).tag, "MAKER");
        EXPECT_EQ(db->open<Attribute>(insert->attributes[1]).textString, "Acme");
        EXPECT_TRUE(db->open(insert->seqEnd).isKindOf<SequenceEnd>());
        EXPECT_EQ(db->open(insert->seqEnd).owner, insert->handle());
    }
}

}  // namespace
}  // namespace drawing
