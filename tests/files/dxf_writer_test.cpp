// The DXF writer: a drawing with one entity of every kind the reader models, written at each of
// the six versions and read back, gives the same records and fields (and R2000 written twice the
// same bytes); the numbers under a German locale; the handles, owners and layouts of the written
// file; the R12 forms of the newer kinds; texts in UTF-8 and in the code page; the drawing's
// properties; line ends in names; a failed write that keeps the old file; and the peers (ezdxf's
// audit and counts for every version, FreeCAD's importer for R2000); the structured kinds of the
// fixtures of other writers (bodies of SAT and SAB, hatches, xrecords) and of a drawing built
// here (tables, proxies, text along arcs, arc and jogged dimensions, dictionary variables, groups).
#include "files/drawing/dxf_writer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/dxf_tokens.h"
#include "files/dxf_peer_support.h"
#include "kernel/kernel_test_support.h"
#include "kernel/queries/body_queries.h"
#include "kernel/sat/sat_body.h"

namespace drawing {
namespace {

constexpr double kPi = 3.14159265358979323846;

const Version kVersions[] = {Version::R12, Version::R13, Version::R14, Version::R2000, Version::R2004, Version::R2007};

DxfWriteOptions At(Version v) {
    DxfWriteOptions o;
    o.version = v;
    return o;
}

template <class E> E& Add(Database& db, std::unique_ptr<E> e, Handle layer) {
    e->layer = layer;
    return db.appendEntity(db.modelSpaceId(), std::move(e));
}

// A drawing with one entity of every kind the reader models, every value within 16 digits.
std::unique_ptr<Database> AllKinds() {
    auto db = createDatabase();
    db->summaryInfo().comments = "File was created by Korvane Dorrin";
    auto walls = std::make_unique<Layer>("Walls");
    walls->color = Color::fromIndex(3);
    const Handle wallsId = db->addRecord(std::move(walls)).handle();
    auto dashed = std::make_unique<Linetype>("Dashed");
    dashed->description = "__ __ __";
    dashed->patternLength = 0.75;
    dashed->dashes.resize(2);
    dashed->dashes[0].length = 0.5;
    dashed->dashes[1].length = -0.25;
    const Handle dashedId = db->addRecord(std::move(dashed)).handle();

    BlockRecord& bolt = db->addBlock("Bolt");
    bolt.origin = {1, 2, 0};
    const Handle boltId = bolt.handle();
    auto head = std::make_unique<Circle>();
    head->center = {1, 2, 0};
    head->radius = 0.5;
    db->appendEntity(boltId, std::move(head));
    auto def = std::make_unique<AttributeDefinition>();
    def->tag = "SIZE";
    def->prompt = "Size?";
    def->textString = "M8";
    def->height = 0.25;
    db->appendEntity(boltId, std::move(def));

    auto line = std::make_unique<Line>();
    line->start = {0.1, 0.2, 0.3};
    line->end = {10.5, -4.25, 1e-7};
    line->linetype = dashedId;
    line->color = Color::fromIndex(1);
    line->lineWeight = 35;
    line->thickness = 2;
    Add(*db, std::move(line), wallsId);
    auto point = std::make_unique<Point>();
    point->position = {3, 4, 5};
    Add(*db, std::move(point), wallsId);
    auto circle = std::make_unique<Circle>();
    circle->center = {5, 5, 0};
    circle->radius = 2.5;
    Add(*db, std::move(circle), wallsId);
    auto arc = std::make_unique<Arc>();
    arc->center = {0, 0, 0};
    arc->radius = 3;
    arc->startAngle = kPi / 6;
    arc->endAngle = 2 * kPi / 3;
    Add(*db, std::move(arc), wallsId);
    auto ellipse = std::make_unique<Ellipse>();
    ellipse->center = {20, 0, 0};
    ellipse->majorAxis = {2, 0, 0};
    ellipse->radiusRatio = 0.5;
    ellipse->startParam = 0.25;
    ellipse->endParam = 3.5;
    Add(*db, std::move(ellipse), wallsId);
    auto spline = std::make_unique<Spline>();
    spline->degree = 3;
    spline->flags = Spline::kPlanar;
    spline->knots = {0, 0, 0, 0, 1, 1, 1, 1};
    spline->controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    spline->normal = {0, 0, 1};
    Add(*db, std::move(spline), wallsId);
    auto ray = std::make_unique<Ray>();
    ray->basePoint = {1, 1, 0};
    ray->direction = {0, 1, 0};
    Add(*db, std::move(ray), wallsId);
    auto xline = std::make_unique<Xline>();
    xline->basePoint = {2, 1, 0};
    xline->direction = {1, 0, 0};
    Add(*db, std::move(xline), wallsId);
    auto lw = std::make_unique<LwPolyline>();
    lw->vertices = {{{0, 0}, 0, 0, 0.5}, {{4, 0}, 0.25, 0.5, 0}, {{4, 3}, 0, 0, 0}};
    lw->setClosed(true);
    lw->elevation = 1.5;
    Add(*db, std::move(lw), wallsId);
    auto solid = std::make_unique<Solid2d>();
    solid->corners = {Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{0, 1, 0}, Point3{1, 1, 0}};
    Add(*db, std::move(solid), wallsId);
    auto trace = std::make_unique<Trace>();
    trace->corners = {Point3{0, 0, 0}, Point3{2, 0, 0}, Point3{0, 1, 0}, Point3{2, 1, 0}};
    Add(*db, std::move(trace), wallsId);
    auto face = std::make_unique<Face>();
    face->corners = {Point3{0, 0, 0}, Point3{1, 0, 1}, Point3{1, 1, 1}, Point3{0, 1, 0}};
    face->invisibleEdges = 2;
    Add(*db, std::move(face), wallsId);
    auto text = std::make_unique<Text>();
    text->position = {1, 1, 0};
    text->alignmentPoint = {3, 1, 0};
    text->horizontalMode = 1;
    text->height = 0.5;
    text->rotation = kPi / 4;
    text->textString = "Hello";
    Add(*db, std::move(text), wallsId);
    auto mtext = std::make_unique<MText>();
    mtext->location = {0, 10, 0};
    mtext->textHeight = 0.5;
    mtext->contents = "First line\\PSecond line";
    Add(*db, std::move(mtext), wallsId);
    auto insert = std::make_unique<BlockReference>();
    insert->block = boltId;
    insert->position = {7, 7, 0};
    insert->scale = {2, 2, 2};
    insert->rotation = kPi / 2;
    const Handle insertId = Add(*db, std::move(insert), wallsId).handle();
    auto attrib = std::make_unique<Attribute>();
    attrib->tag = "SIZE";
    attrib->textString = "M10";
    attrib->position = {7, 8, 0};
    attrib->height = 0.25;
    db->appendAttribute(insertId, std::move(attrib));
    db->setSequenceEnd(insertId);
    auto grid = std::make_unique<MInsertBlock>();
    grid->block = boltId;
    grid->columns = 3;
    grid->rows = 2;
    grid->columnSpacing = 1.5;
    grid->rowSpacing = 2.5;
    Add(*db, std::move(grid), wallsId);

    // Each dimension draws itself through an anonymous block of its own.
    auto dimBlock = [&db] {
        BlockRecord& b = db->addBlock(db->uniqueBlockName("*D"));
        b.blockFlags = BlockRecord::kAnonymous;
        const Handle id = b.handle();
        auto stroke = std::make_unique<Line>();
        stroke->end = {1, 1, 0};
        db->appendEntity(id, std::move(stroke));
        return id;
    };
    auto rotated = std::make_unique<RotatedDimension>();
    rotated->xLine1Point = {0, 0, 0};
    rotated->xLine2Point = {10, 0, 0};
    rotated->dimLinePoint = {10, 2, 0};
    rotated->textPosition = {5, 2, 0};
    rotated->rotation = 0.125;
    rotated->measurement = 10;
    rotated->block = dimBlock();
    Add(*db, std::move(rotated), wallsId);
    auto aligned = std::make_unique<AlignedDimension>();
    aligned->xLine1Point = {0, 0, 0};
    aligned->xLine2Point = {3, 4, 0};
    aligned->dimLinePoint = {2, 5, 0};
    aligned->textOverride = "<> mm";
    aligned->block = dimBlock();
    Add(*db, std::move(aligned), wallsId);
    auto angular = std::make_unique<TwoLineAngularDimension>();
    angular->xLine1Start = {0, 0, 0};
    angular->xLine1End = {5, 0, 0};
    angular->xLine2Start = {0, 0, 0};
    angular->xLine2End = {3, 4, 0};
    angular->arcPoint = {2, 1, 0};
    angular->block = dimBlock();
    Add(*db, std::move(angular), wallsId);
    auto diametric = std::make_unique<DiametricDimension>();
    diametric->farChordPoint = {-5, 0, 0};
    diametric->chordPoint = {5, 0, 0};
    diametric->leaderLength = 1;
    diametric->block = dimBlock();
    Add(*db, std::move(diametric), wallsId);
    auto radial = std::make_unique<RadialDimension>();
    radial->center = {0, 0, 0};
    radial->chordPoint = {3, 0, 0};
    radial->block = dimBlock();
    Add(*db, std::move(radial), wallsId);
    auto three = std::make_unique<ThreePointAngularDimension>();
    three->centerPoint = {0, 0, 0};
    three->xLine1Point = {4, 0, 0};
    three->xLine2Point = {0, 4, 0};
    three->arcPoint = {2, 2, 0};
    three->block = dimBlock();
    Add(*db, std::move(three), wallsId);
    auto ordinate = std::make_unique<OrdinateDimension>();
    ordinate->origin = {0, 0, 0};
    ordinate->definingPoint = {4, 3, 0};
    ordinate->leaderEndPoint = {6, 5, 0};
    ordinate->usingXAxis = true;
    ordinate->block = dimBlock();
    Add(*db, std::move(ordinate), wallsId);

    auto p2 = std::make_unique<Polyline2d>();
    p2->flags = Polyline2d::kClosed;
    p2->elevation = 0.5;
    const Handle p2Id = Add(*db, std::move(p2), wallsId).handle();
    for (auto [x, y, bulge] : {std::tuple{0.0, 0.0, 0.25}, {5.0, 0.0, 0.0}, {5.0, 5.0, 0.0}}) {
        auto v = std::make_unique<Vertex2d>();
        v->position = {x, y, 0.5};
        v->bulge = bulge;
        db->appendVertex(p2Id, std::move(v));
    }
    db->setSequenceEnd(p2Id);
    auto p3 = std::make_unique<Polyline3d>();
    const Handle p3Id = Add(*db, std::move(p3), wallsId).handle();
    for (Point3 q : {Point3{0, 0, 0}, Point3{1, 2, 3}, Point3{4, 5, 6}}) {
        auto v = std::make_unique<Vertex3d>();
        v->position = q;
        v->flags = 32;
        db->appendVertex(p3Id, std::move(v));
    }
    db->setSequenceEnd(p3Id);
    auto mesh = std::make_unique<PolygonMesh>();
    mesh->mSize = 2;
    mesh->nSize = 2;
    const Handle meshId = Add(*db, std::move(mesh), wallsId).handle();
    for (Point3 q : {Point3{0, 0, 0}, Point3{0, 1, 0}, Point3{1, 0, 0}, Point3{1, 1, 1}}) {
        auto v = std::make_unique<PolygonMeshVertex>();
        v->position = q;
        v->flags = 64;
        db->appendVertex(meshId, std::move(v));
    }
    db->setSequenceEnd(meshId);
    auto pface = std::make_unique<PolyFaceMesh>();
    pface->numVertices = 3;
    pface->numFaces = 1;
    const Handle pfaceId = Add(*db, std::move(pface), wallsId).handle();
    for (Point3 q : {Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{0, 1, 0}}) {
        auto v = std::make_unique<PolyFaceMeshVertex>();
        v->position = q;
        v->flags = 192;
        db->appendVertex(pfaceId, std::move(v));
    }
    auto fr = std::make_unique<FaceRecord>();
    fr->vertexIndices = {1, 2, 3, 0};
    fr->flags = 128;
    db->appendVertex(pfaceId, std::move(fr));
    db->setSequenceEnd(pfaceId);
    return db;
}

// The records of a section: each record's name and groups, as code and value text.
struct Rec {
    std::string name;
    std::vector<std::pair<int, std::string>> groups;
    std::string value(int code, size_t nth = 0) const {
        for (const auto& [c, v] : groups)
            if (c == code && nth-- == 0)
                return v;
        return {};
    }
};

std::map<std::string, std::vector<Rec>> Sections(const std::string& text) {
    std::map<std::string, std::vector<Rec>> out;
    dxf::TokenStream tokens(text);
    dxf::Token t;
    std::string section;
    std::vector<Rec>* records = nullptr;
    bool wantName = false;
    while (tokens.next(t)) {
        const std::string v(t.form == dxf::ValueForm::Text ? std::string(t.text)
                                                           : t.form == dxf::ValueForm::Real ? std::to_string(t.real)
                                                                                            : std::to_string(t.integer));
        if (t.code == 0) {
            if (v == "SECTION") {
                wantName = true;
                continue;
            }
            if (v == "ENDSEC" || v == "EOF") {
                records = nullptr;
                continue;
            }
            if (records)
                records->push_back({v, {}});
            continue;
        }
        if (wantName && t.code == 2) {
            records = &out[v];
            wantName = false;
            continue;
        }
        if (records && !records->empty())
            records->back().groups.push_back({t.code, v});
    }
    return out;
}

// The top-level kinds of the ENTITIES section (vertices, attributes and sequence ends aside).
std::map<std::string, int> EntityCounts(const std::string& text) {
    std::map<std::string, int> counts;
    auto sections = Sections(text);
    for (const Rec& r : sections["ENTITIES"])
        if (r.name != "VERTEX" && r.name != "SEQEND" && r.name != "ATTRIB")
            ++counts[r.name];
    return counts;
}

std::map<std::string, int> ModelKinds(const Database& db) {
    std::map<std::string, int> counts;
    for (const Entity& e : db.entities(db.modelSpaceId()))
        ++counts[e.isA().name];
    return counts;
}

// Where two files part: the line and the lines around it; empty when they are the same.
std::string Difference(const std::string& a, const std::string& b) {
    if (a == b)
        return {};
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = a.rfind('\n', at > 80 ? at - 80 : 0);
    const size_t start = from == std::string::npos ? 0 : from;
    return "line " + std::to_string(std::count(a.begin(), a.begin() + static_cast<long>(at), '\n') + 1) +
           ":\n--- first\n" + a.substr(start, 200) + "\n--- second\n" + b.substr(start, 200);
}

class DxfWriterTest : public ::testing::Test {
protected:
    zdtest::TempDir temp_;
};

// ---- round trips ------------------------------------------------------------------------------

TEST_F(DxfWriterTest, EveryVersionReadsBackToTheSameDrawing) {
    auto db = AllKinds();
    for (Version v : kVersions) {
        SCOPED_TRACE(acadverName(v));
        const std::string first = writeDxf(*db, At(v));
        auto back = readDxf(first);
        // Everything the version holds is read back as written: a second write is the same
        // file byte for byte.
        { const std::string d = Difference(first, writeDxf(*back, At(v))); EXPECT_TRUE(d.empty()) << d; }
        EXPECT_TRUE(back->findRecord(TableKind::Layer, "Walls"));
        EXPECT_TRUE(back->findRecord(TableKind::Linetype, "Dashed"));
        const auto& dashed = back->open<Linetype>(back->findRecord(TableKind::Linetype, "Dashed"));
        ASSERT_EQ(dashed.dashes.size(), 2u);
        EXPECT_EQ(dashed.dashes[1].length, -0.25);
        const Handle bolt = back->findRecord(TableKind::Block, "Bolt");
        ASSERT_TRUE(bolt);
        EXPECT_EQ(back->entityCount(bolt), 2u);
        EXPECT_EQ(back->open<BlockRecord>(bolt).origin, (Point3{1, 2, 0}));

        std::map<std::string, int> want = ModelKinds(*db), got = ModelKinds(*back);
        if (v == Version::R12) {
            // R12's forms: polylines for the lightweight polyline, the ellipse and the spline;
            // two texts for the multi-line text; no rays or construction lines.
            want["Polyline2d"] += want["LwPolyline"] + want["Ellipse"] + want["Spline"];
            want["Text"] += 2 * want["MText"];
            for (const char* gone : {"LwPolyline", "Ellipse", "Spline", "MText", "Ray", "Xline"})
                want.erase(gone);
        } else if (v == Version::R13) {
            want["Polyline2d"] += want["LwPolyline"];
            want.erase("LwPolyline");
        }
        EXPECT_EQ(got, want);

        // Field values, to 1e-12, against the drawing written.
        const auto& line = *tryCast<Line>(&*back->entities(back->modelSpaceId()).begin());
        EXPECT_EQ(line.start, (Point3{0.1, 0.2, 0.3}));
        EXPECT_EQ(line.end, (Point3{10.5, -4.25, 1e-7}));
        EXPECT_EQ(back->layerName(line), "Walls");
        EXPECT_EQ(back->linetypeName(line), "Dashed");
        EXPECT_EQ(line.color, Color::fromIndex(1));
        EXPECT_EQ(line.thickness, 2.0);
        EXPECT_EQ(line.lineWeight, v >= Version::R2000 ? 35 : lineweight::kByLayer);
        for (const Entity& e : back->entities(back->modelSpaceId())) {
            if (const auto* a = tryCast<Arc>(&e)) {
                EXPECT_NEAR(a->startAngle, kPi / 6, 1e-12);
                EXPECT_NEAR(a->endAngle, 2 * kPi / 3, 1e-12);
            } else if (const auto* t = tryCast<Text>(&e); t && t->textString == "Hello") {
                EXPECT_NEAR(t->rotation, kPi / 4, 1e-12);
                EXPECT_EQ(t->horizontalMode, 1);
                EXPECT_EQ(t->alignmentPoint, (Point3{3, 1, 0}));
            } else if (const auto* lw = tryCast<LwPolyline>(&e)) {
                ASSERT_EQ(lw->vertices.size(), 3u);
                EXPECT_EQ(lw->vertices[0].bulge, 0.5);
                EXPECT_EQ(lw->vertices[1].endWidth, 0.5);
                EXPECT_TRUE(lw->isClosed());
                EXPECT_EQ(lw->elevation, 1.5);
            } else if (const auto* ins = tryCast<MInsertBlock>(&e)) {
                EXPECT_EQ(ins->block, bolt);
                EXPECT_EQ(ins->columns, 3);
                EXPECT_EQ(ins->rowSpacing, 2.5);
            } else if (const auto* ref = tryCast<BlockReference>(&e)) {
                EXPECT_EQ(ref->block, bolt);
                EXPECT_NEAR(ref->rotation, kPi / 2, 1e-12);
                auto attributes = back->attributes(*ref);
                ASSERT_FALSE(attributes.done());
                EXPECT_EQ(cast<Attribute>(attributes.object()).textString, "M10");
            } else if (const auto* od = tryCast<OrdinateDimension>(&e)) {
                EXPECT_TRUE(od->usingXAxis);
                EXPECT_EQ(od->leaderEndPoint, (Point3{6, 5, 0}));
            } else if (const auto* rd = tryCast<RotatedDimension>(&e)) {
                EXPECT_NEAR(rd->rotation, 0.125, 1e-12);
                EXPECT_EQ(rd->xLine2Point, (Point3{10, 0, 0}));
            } else if (const auto* sp = tryCast<Spline>(&e)) {
                EXPECT_EQ(sp->knots.size(), 8u);
                EXPECT_EQ(sp->controlPoints[2], (Point3{3, 2, 0}));
            } else if (const auto* el = tryCast<Ellipse>(&e)) {
                EXPECT_EQ(el->radiusRatio, 0.5);
                EXPECT_EQ(el->endParam, 3.5);
            } else if (const auto* pf = tryCast<PolyFaceMesh>(&e)) {
                EXPECT_EQ(pf->numFaces, 1);
                size_t faces = 0;
                for (const Entity& ve : back->vertices(*pf))
                    if (const auto* f = tryCast<FaceRecord>(&ve)) {
                        ++faces;
                        EXPECT_EQ(f->vertexIndices[2], 3);
                    }
                EXPECT_EQ(faces, 1u);
            }
        }
    }
}

TEST_F(DxfWriterTest, R2000WrittenFromWhatItReadIsTheSameFile) {
    auto db = AllKinds();
    // Values of 17 digits are written with 16: the second write keeps the first's text.
    auto extra = std::make_unique<Line>();
    extra->start = {123456789.123456789, 1.0 / 3.0, 2.0 / 3.0};
    db->appendEntity(db->modelSpaceId(), std::move(extra));
    auto first = readDxf(writeDxf(*db, At(Version::R2000)));
    const std::string once = writeDxf(*first, At(Version::R2000));
    const std::string twice = writeDxf(*readDxf(once), At(Version::R2000));
    { const std::string d = Difference(once, twice); EXPECT_TRUE(d.empty()) << d; }
}

TEST_F(DxfWriterTest, NumbersIgnoreTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; ran under the current locale";
    auto db = createDatabase();
    auto line = std::make_unique<Line>();
    line->start = {0.1, 1e-300, 123456789.123456789};
    line->end = {-2.5, 1e20, 100};
    db->appendEntity(db->modelSpaceId(), std::move(line));
    const std::string text = writeDxf(*db);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(writeDxf(*db), text);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(text.find(" 10\n0.1\n 20\n1e-300\n 30\n123456789.1234568\n"), std::string::npos);
    EXPECT_NE(text.find(" 11\n-2.5\n 21\n1e+20\n 31\n100.0\n"), std::string::npos);
    EXPECT_EQ(text.find("0,1"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// ---- the file's structure ---------------------------------------------------------------------

std::unique_ptr<Database> StructuredKinds();

// Of the drawing of every kind, and of the structured kinds at the versions that hold them all.
TEST_F(DxfWriterTest, HandlesOwnersAndLayoutsHoldTogether) {
    for (int structured : {0, 1})
    for (Version v : {Version::R13, Version::R14, Version::R2000, Version::R2004, Version::R2007}) {
        if (structured && v < Version::R2004)
            continue;
        SCOPED_TRACE(std::string(acadverName(v)) + (structured ? " of the structured kinds" : ""));
        auto db = structured ? StructuredKinds() : AllKinds();
        const std::string text = writeDxf(*db, At(v));
        auto sections = Sections(text);
        Handle seed = 0;
        const auto& hdr = sections["HEADER"];
        (void)hdr;
        const size_t at = text.find("$HANDSEED\n  5\n");
        ASSERT_NE(at, std::string::npos);
        ASSERT_TRUE(dxf::parseHandle(text.substr(at + 14, text.find('\n', at + 14) - at - 14), seed));
        std::set<Handle> handles;
        std::vector<std::pair<std::string, Handle>> owners;
        std::map<Handle, const Rec*> byHandle;
        for (const char* s : {"TABLES", "BLOCKS", "ENTITIES", "OBJECTS"})
            for (const Rec& r : sections[s]) {
                if (r.name == "ENDTAB")
                    continue;
                std::string hs = r.value(r.name == "DIMSTYLE" ? 105 : 5);
                Handle h = 0;
                ASSERT_TRUE(dxf::parseHandle(hs, h) && h) << r.name;
                EXPECT_TRUE(handles.insert(h).second) << "handle " << hs << " twice";
                EXPECT_LT(h, seed);
                byHandle[h] = &r;
                // Owners, reactors, dictionary entries and the other references of groups 330,
                // 350 and 360 name objects.
                for (const auto& [code, value] : r.groups) {
                    Handle owner = 0;
                    if (code != 330 && code != 350 && code != 360)
                        continue;
                    ASSERT_TRUE(dxf::parseHandle(value, owner));
                    owners.push_back({r.name, owner});
                }
            }
        for (const auto& [name, owner] : owners)
            if (owner)
                EXPECT_TRUE(handles.count(owner)) << name << " names the owner " << owner;
        // The block record of model space owns exactly the model entities.
        Handle model = 0;
        for (const Rec& r : sections["TABLES"])
            if (r.name == "BLOCK_RECORD" && r.value(2) == "*Model_Space")
                dxf::parseHandle(r.value(5), model);
        ASSERT_TRUE(model);
        size_t owned = 0;
        for (const Rec& r : sections["ENTITIES"])
            if (r.value(330) == byHandle[model]->value(5))
                ++owned;
        EXPECT_EQ(owned, db->entityCount(db->modelSpaceId()));
        // Each layout names its block record and the record it.
        size_t layouts = 0;
        for (const Rec& r : sections["OBJECTS"])
            if (r.name == "LAYOUT") {
                ++layouts;
                Handle record = 0;
                size_t owners330 = 0;
                for (const auto& g : r.groups)
                    owners330 += g.first == 330;
                ASSERT_TRUE(dxf::parseHandle(r.value(330, owners330 - 1), record));
                ASSERT_TRUE(byHandle.count(record));
                EXPECT_EQ(byHandle[record]->value(340), r.value(5));
            }
        EXPECT_EQ(layouts, v >= Version::R2000 ? 2u : 0u);
    }
}

// ---- R12 --------------------------------------------------------------------------------------

TEST_F(DxfWriterTest, R12WritesItsOwnFormsAndLeavesOutWhatItCannotHold) {
    auto db = AllKinds();
    auto solid = std::make_unique<Solid3d>();
    solid->satData = "400 0 1 0\n";
    db->appendEntity(db->modelSpaceId(), std::move(solid));
    DxfWriteReport report;
    const std::string text = writeDxf(*db, At(Version::R12), &report);
    for (const char* kind : {"LWPOLYLINE", "ELLIPSE", "SPLINE", "MTEXT", "3DSOLID", "RAY", "XLINE"})
        EXPECT_EQ(text.find(std::string("  0\n") + kind + "\n"), std::string::npos) << kind;
    EXPECT_EQ(text.find("\n  5\n"), std::string::npos);  // no handles
    EXPECT_EQ(text.find("AcDb"), std::string::npos);
    EXPECT_EQ(report.leftOutCount(), 3);  // the ray, the construction line and the solid
    auto sections = Sections(text);
    EXPECT_EQ(sections.count("OBJECTS") + sections.count("CLASSES"), 0u);

    auto back = readDxf(text);
    std::vector<std::string> texts;
    for (const Entity& e : back->entities(back->modelSpaceId()))
        if (const auto* t = tryCast<Text>(&e))
            texts.push_back(t->textString);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "First line"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Second line"), texts.end());
}

TEST_F(DxfWriterTest, R12EllipseIsAPolylineOnTheEllipse) {
    for (bool full : {false, true}) {
        auto db = createDatabase();
        auto e = std::make_unique<Ellipse>();
        e->center = {1, -2, 0};
        e->majorAxis = {0, 2, 0};  // radii 2 and 1, the major axis along y
        e->radiusRatio = 0.5;
        e->startParam = full ? 0.0 : 0.5;
        e->endParam = full ? 2 * kPi : 4.0;
        const Ellipse copy = *e;
        db->appendEntity(db->modelSpaceId(), std::move(e));
        DxfWriteOptions o = At(Version::R12);
        o.chordTolerance = 1e-3;
        auto back = readDxf(writeDxf(*db, o));
        auto walk = back->entities(back->modelSpaceId());
        ASSERT_FALSE(walk.done());
        const auto* pl = tryCast<Polyline2d>(&walk.object());
        ASSERT_TRUE(pl);
        EXPECT_EQ(pl->isClosed(), full);
        std::vector<Point3> pts;
        for (const Entity& v : back->vertices(*pl))
            pts.push_back(cast<Vertex>(v).position);
        ASSERT_GT(pts.size(), 20u);
        for (const Point3& p : pts) {
            const double u = (p.y + 2) / 2, w = (p.x - 1) / 1;
            EXPECT_NEAR(u * u + w * w, 1.0, 1e-9);
        }
        auto at = [&](double t) {
            const Vector3 minor = kZAxis.cross(copy.majorAxis) * copy.radiusRatio;
            return copy.center + copy.majorAxis * std::cos(t) + minor * std::sin(t);
        };
        EXPECT_TRUE(pts.front().isEqualTo(at(copy.startParam), 1e-12));
        if (!full) {
            EXPECT_TRUE(pts.back().isEqualTo(at(copy.endParam), 1e-12));
        }
        // Every chord keeps within the tolerance: its middle lies near the ellipse.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point3 m = (pts[i] + pts[i + 1]) * 0.5;
            const double u = (m.y + 2) / 2, w = (m.x - 1) / 1;
            EXPECT_LT(1.0 - std::sqrt(u * u + w * w), 1e-3);
        }
    }
}

// ---- texts ------------------------------------------------------------------------------------

TEST_F(DxfWriterTest, NamesAreUtf8InR2007AndTheCodePageBefore) {
    auto db = createDatabase();
    db->addRecord(std::make_unique<Layer>("Wände"));
    auto t = std::make_unique<Text>();
    t->textString = "Ω ist kein Zeichen von 1252";
    db->appendEntity(db->modelSpaceId(), std::move(t));
    const std::string utf8 = writeDxf(*db, At(Version::R2007));
    const std::string ansi = writeDxf(*db, At(Version::R2000));
    EXPECT_NE(utf8.find("\nW\xc3\xa4nde\n"), std::string::npos);
    EXPECT_NE(ansi.find("\nW\xe4nde\n"), std::string::npos);
    EXPECT_NE(ansi.find("\\U+03A9 ist"), std::string::npos);
    EXPECT_NE(utf8.find("\xce\xa9 ist"), std::string::npos);
    for (const std::string* text : {&utf8, &ansi}) {
        auto back = readDxf(*text);
        EXPECT_TRUE(back->findRecord(TableKind::Layer, "Wände"));
        const auto& read = cast<Text>(*back->entities(back->modelSpaceId()).begin());
        EXPECT_EQ(read.textString, "Ω ist kein Zeichen von 1252");
    }
}

TEST_F(DxfWriterTest, LineEndsInNamesAndTextsNeverBreakTheGroups) {
    auto db = createDatabase();
    db->addRecord(std::make_unique<Layer>("two\nlines"));
    auto t = std::make_unique<Text>();
    t->textString = "a\r\nb\x01";
    db->appendEntity(db->modelSpaceId(), std::move(t));
    for (Version v : kVersions) {
        const std::string text = writeDxf(*db, At(v));
        EXPECT_NE(text.find("\ntwo^Jlines\n"), std::string::npos);
        EXPECT_NE(text.find("\na^M^Jb^A\n"), std::string::npos);
        auto back = readDxf(text);  // the groups still pair up
        EXPECT_TRUE(back->findRecord(TableKind::Layer, "two^Jlines"));
    }
}

TEST_F(DxfWriterTest, TheCommentIsWrittenAsTheDrawingsProperties) {
    auto db = createDatabase();
    db->summaryInfo().comments = "File was created by Korvane Dorrin";
    db->summaryInfo().author = "Z";
    for (Version v : kVersions) {
        SCOPED_TRACE(acadverName(v));
        const std::string text = writeDxf(*db, At(v));
        auto back = readDxf(text);
        if (v >= Version::R2000) {
            EXPECT_NE(text.find("DWGPROPS COOKIE"), std::string::npos);
            EXPECT_EQ(back->summaryInfo(), db->summaryInfo());
            // Written again from what was read, the one record is kept.
            const std::string again = writeDxf(*back, At(v));
            { const std::string d = Difference(text, again); EXPECT_TRUE(d.empty()) << d; }
        } else {
            EXPECT_EQ(text.find("DWGPROPS"), std::string::npos);
            EXPECT_EQ(back->summaryInfo(), SummaryInfo{});
        }
    }
}

// ---- the file ---------------------------------------------------------------------------------

TEST_F(DxfWriterTest, AFailedWriteKeepsTheOldFile) {
    auto db = AllKinds();
    const std::string target = temp_.file("drawing.dxf");
    ASSERT_TRUE(zdtest::WriteFileBytes(target, "the user's drawing"));
    auto leftovers = [&] {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
            n += entry.path().filename() != "drawing.dxf";
        return n;
    };
    // A disk that fills up: a file size limit below the drawing's size.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        writeDxfFile(*db, target, At(Version::R2000));
    } catch (const Error& e) {
        raised = true;
        EXPECT_EQ(e.code(), ErrorCode::FileWriteError);
        EXPECT_NE(e.description().find("too large"), std::string::npos) << e.description();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(zdtest::ReadFileBytes(target), "the user's drawing");
    EXPECT_EQ(leftovers(), 0u);

    // A folder that cannot be written (a file stands where the folder should be).
    const std::string blocked = temp_.file("drawing.dxf") + "/inside.dxf";
    EXPECT_THROW(writeDxfFile(*db, blocked), Error);
    EXPECT_EQ(leftovers(), 0u);

    writeDxfFile(*db, target, At(Version::R2000));
    EXPECT_EQ(zdtest::ReadFileBytes(target), writeDxf(*db, At(Version::R2000)));
    EXPECT_EQ(leftovers(), 0u);
}

TEST_F(DxfWriterTest, VersionCodesOfTheExport) {
    const std::pair<int, Version> codes[] = {{16, Version::R12},   {19, Version::R13},   {21, Version::R14},
                                             {23, Version::R2000}, {25, Version::R2004}, {27, Version::R2007}};
    for (const auto& [code, v] : codes)
        EXPECT_EQ(versionFromDwgCode(code), v);
    EXPECT_FALSE(versionFromDwgCode(29));
    auto db = createDatabase();
    EXPECT_THROW(writeDxf(*db, At(Version::R2010)), Error);
}

// ---- peers ------------------------------------------------------------------------------------

using zdtest::HasEzdxf;
using zdtest::Installed;
using zdtest::PeerLine;

// The "counts" object of the peer's answer as a map.
std::map<std::string, int> PeerCounts(const std::string& json) {
    std::map<std::string, int> out;
    const size_t start = json.find("\"counts\": {");
    if (start == std::string::npos)
        return out;
    const std::string list = json.substr(start + 11, json.find('}', start) - start - 11);
    const std::regex pair("\"([A-Z0-9_]+)\": ([0-9]+)");
    for (std::sregex_iterator it(list.begin(), list.end(), pair), end; it != end; ++it)
        out[(*it)[1]] = std::stoi((*it)[2]);
    return out;
}

TEST_F(DxfWriterTest, EzdxfAuditsEveryVersionClean) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    auto db = AllKinds();
    for (Version v : kVersions) {
        SCOPED_TRACE(acadverName(v));
        const std::string path = temp_.file(std::string("peer_") + acadverName(v) + ".dxf");
        writeDxfFile(*db, path, At(v));
        const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                          path + "' 2>&1");
        ASSERT_FALSE(json.empty()) << "ezdxf gave no answer";
        EXPECT_EQ(json.find("\"error\""), std::string::npos) << json;
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        EXPECT_NE(json.find("\"Walls\""), std::string::npos) << json;
        EXPECT_EQ(PeerCounts(json), EntityCounts(zdtest::ReadFileBytes(path))) << json;
    }
}

// Files other programs wrote, read and written again at their own version (and at R2000 when
// theirs is later than R2007): ezdxf audits them clean and counts the entities they had, and a
// second round gives the same bytes.
TEST_F(DxfWriterTest, FilesOfOtherWritersAreWrittenBackWhole) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    const char* fixtures[] = {"ezdxf_r12.dxf",      "ezdxf_r2000.dxf",     "ezdxf_r2004_bin.dxf", "ezdxf_r2007.dxf",
                              "ezdxf_r2013.dxf",    "freecad_r12.dxf",     "freecad_r14.dxf"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const std::string source = zdtest::FixturePath(std::string("dxf/") + name);
        auto db = readDxf(zdtest::ReadFileBytes(source));
        const Version own = versionFromAcadver(db->header().acadver).value_or(Version::R2000);
        const Version v = own > Version::R2007 ? Version::R2000 : own;
        const std::string path = temp_.file("again.dxf");
        writeDxfFile(*db, path, At(v));
        const std::string text = zdtest::ReadFileBytes(path);
        const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                          path + "' 2>&1");
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        const std::string original = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                              source + "' 2>&1");
        EXPECT_EQ(PeerCounts(json), PeerCounts(original)) << json << "\n" << original;
        const std::string d = Difference(text, writeDxf(*readDxf(text), At(v)));
        EXPECT_TRUE(d.empty()) << d;
    }
}

TEST_F(DxfWriterTest, EzdxfReadsTheSatTextOfSolidsAndRegions) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    // Every letter the substitution treats apart: blanks, '@', '_', 'A' (a caret), '^', digits.
    const std::string sat = "700 0 1 0\n@7 unknown ACIS_Z ^A# 12 $-1 -0.5e-3 ~x|y\n" + std::string(300, 'A') + "B\nEnd-of-ACIS-data\n";
    auto db = createDatabase();
    auto solid = std::make_unique<Solid3d>();
    solid->satData = sat;
    db->appendEntity(db->modelSpaceId(), std::move(solid));
    auto region = std::make_unique<Region>();
    region->satData = "400 0 1 0\nregion $-1 #\n";
    db->appendEntity(db->modelSpaceId(), std::move(region));
    for (Version v : {Version::R13, Version::R2000, Version::R2007}) {
        SCOPED_TRACE(acadverName(v));
        const std::string path = temp_.file("solid.dxf");
        writeDxfFile(*db, path, At(v));
        const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                          path + "' 2>&1");
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        std::string want = sat.substr(0, sat.size() - 1);
        std::string escaped;
        for (char c : want)
            escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        EXPECT_NE(json.find("\"" + escaped + "\""), std::string::npos) << json;
        EXPECT_NE(json.find("\"400 0 1 0\\nregion $-1 #\""), std::string::npos) << json;
    }
}

TEST_F(DxfWriterTest, EzdxfReadsHatchesOfEveryBoundaryKind) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    auto db = createDatabase();
    auto solid = std::make_unique<Hatch>();
    Hatch::Loop square;
    square.flags = Hatch::Loop::kExternal | Hatch::Loop::kPolyline;
    square.polyline = {{{0, 0}, 0.0}, {{4, 0}, 0.5}, {{4, 4}, 0.0}, {{0, 4}, 0.0}};
    solid->loops.push_back(square);
    db->appendEntity(db->modelSpaceId(), std::move(solid));
    auto pattern = std::make_unique<Hatch>();
    pattern->patternName = "ANSI31";
    pattern->solidFill = false;
    pattern->patternAngle = kPi / 4;
    pattern->patternLines.push_back({kPi / 4, {0, 0}, {-0.088388, 0.088388}, {}});
    Hatch::Loop edges;
    edges.flags = Hatch::Loop::kExternal;
    Hatch::Edge line;
    line.start = {0, 0};
    line.end = {10, 0};
    Hatch::Edge arc;
    arc.type = Hatch::Edge::Type::CircularArc;
    arc.center = {10, 5};
    arc.radius = 5;
    arc.startAngle = -kPi / 2;
    arc.endAngle = kPi / 2;
    Hatch::Edge ellipse;
    ellipse.type = Hatch::Edge::Type::EllipticArc;
    ellipse.center = {5, 10};
    ellipse.majorAxis = {5, 0};
    ellipse.minorRatio = 0.5;
    ellipse.startAngle = 0;
    ellipse.endAngle = kPi;
    Hatch::Edge spline;
    spline.type = Hatch::Edge::Type::Spline;
    spline.degree = 3;
    spline.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    spline.controlPoints = {{0, 10}, {-1, 7}, {-1, 3}, {0, 0}};
    edges.edges = {line, arc, ellipse, spline};
    pattern->loops.push_back(edges);
    pattern->seedPoints = {{5, 5}};
    db->appendEntity(db->modelSpaceId(), std::move(pattern));
    for (Version v : {Version::R2000, Version::R2007}) {
        SCOPED_TRACE(acadverName(v));
        const std::string path = temp_.file("hatch.dxf");
        writeDxfFile(*db, path, At(v));
        const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                          path + "' 2>&1");
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        EXPECT_NE(json.find("\"hatches\": [[\"SOLID\", 1, 0], [\"ANSI31\", 1, 4]]"), std::string::npos) << json;
    }
    DxfWriteReport report;
    writeDxf(*db, At(Version::R12), &report);
    EXPECT_EQ(report.leftOutCount(), 2);
}

TEST_F(DxfWriterTest, EzdxfReadsMultilinesOleFramesAndImages) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    auto db = createDatabase();
    auto ml = std::make_unique<MLine>();
    ml->style = db->open<Dictionary>(db->namedObject("ACAD_MLINESTYLE")).getAt("Standard");
    ml->styleElementCount = 2;
    ml->startPoint = {0, 0, 0};
    for (Point3 p : {Point3{0, 0, 0}, Point3{10, 0, 0}}) {
        MLine::Segment seg;
        seg.position = p;
        seg.direction = {1, 0, 0};
        seg.miter = {0, 1, 0};
        seg.elementParams = {{0.5, 0.0}, {-0.5, 0.0}};
        seg.fillParams = {{}, {}};
        ml->segments.push_back(seg);
    }
    db->appendEntity(db->modelSpaceId(), std::move(ml));
    auto ole = std::make_unique<Ole2Frame>();
    ole->upperLeft = {0, 5, 0};
    ole->lowerRight = {4, 0, 0};
    ole->data = Bytes(300, 0xA5);
    db->appendEntity(db->modelSpaceId(), std::move(ole));
    auto image = std::make_unique<RasterImage>();
    image->insertionPoint = {1, 1, 0};
    image->imageSize = {640, 480};
    image->clipBoundary = {{-0.5, -0.5}, {639.5, 479.5}};
    db->appendEntity(db->modelSpaceId(), std::move(image));
    for (Version v : {Version::R2000, Version::R2007}) {
        SCOPED_TRACE(acadverName(v));
        const std::string path = temp_.file("more.dxf");
        writeDxfFile(*db, path, At(v));
        const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                          path + "' 2>&1");
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        const auto counts = PeerCounts(json);
        EXPECT_EQ(counts.count("MLINE") ? counts.at("MLINE") : 0, 1) << json;
        EXPECT_EQ(counts.count("OLE2FRAME") ? counts.at("OLE2FRAME") : 0, 1) << json;
    }
}

// What Debian's dxflib reads of a file: the layers and the entities per kind.
std::map<std::string, int> DxflibCounts(const std::string& path) {
    std::map<std::string, int> out;
#ifdef ZD_DXFLIB_COUNT
    std::FILE* pipe = ::popen((std::string("'") + ZD_DXFLIB_COUNT + "' '" + path + "'").c_str(), "r");
    if (!pipe)
        return out;
    char kind[64];
    int n = 0;
    while (std::fscanf(pipe, "%63s %d", kind, &n) == 2)
        out[kind] = n;
    ::pclose(pipe);
#else
    (void)path;
#endif
    return out;
}

bool HasDxflib() {
#ifdef ZD_DXFLIB_COUNT
    return std::filesystem::exists(ZD_DXFLIB_COUNT);
#else
    return false;
#endif
}

TEST_F(DxfWriterTest, DxflibCountsTheSameLayersAndEntities) {
    REQUIRE_PEER(HasDxflib(), "libdxflib-dev")
    auto db = AllKinds();
    for (Version v : {Version::R12, Version::R2000}) {
        SCOPED_TRACE(acadverName(v));
        const std::string path = temp_.file("dxflib.dxf");
        writeDxfFile(*db, path, At(v));
        std::map<std::string, int> want = EntityCounts(zdtest::ReadFileBytes(path));
        // dxflib hands over both polyline forms as one kind.
        want["POLYLINE"] += want["LWPOLYLINE"];
        want.erase("LWPOLYLINE");
        want["LAYERS"] = static_cast<int>(db->table(TableKind::Layer).count());
        EXPECT_EQ(DxflibCounts(path), want);
    }
}

// A line from (0, 0) to (10, 5), a circle about (5, 5) of radius 2.5 and an arc about the
// origin of radius 3 from 30 to 120 degrees, in millimetres.
std::unique_ptr<Database> ThreeCurves() {
    auto db = createDatabase(1);
    db->header().insunits = units::kMillimeters;
    auto line = std::make_unique<Line>();
    line->start = {0, 0, 0};
    line->end = {10, 5, 0};
    db->appendEntity(db->modelSpaceId(), std::move(line));
    auto circle = std::make_unique<Circle>();
    circle->center = {5, 5, 0};
    circle->radius = 2.5;
    db->appendEntity(db->modelSpaceId(), std::move(circle));
    auto arc = std::make_unique<Arc>();
    arc->radius = 3;
    arc->startAngle = kPi / 6;
    arc->endAngle = 2 * kPi / 3;
    db->appendEntity(db->modelSpaceId(), std::move(arc));
    return db;
}

TEST_F(DxfWriterTest, FreecadImportsTheR2000File) {
    REQUIRE_PEER(Installed("freecadcmd"), "freecadcmd")
    auto db = ThreeCurves();
    const std::string path = temp_.file("peer.dxf");
    writeDxfFile(*db, path, At(Version::R2000));
    const std::string json = PeerLine("ZD_DXF_FILE='" + path + "' timeout 120 freecadcmd '" + zdtest::SourceDir() +
                                      "/tools/dxf_peer_check.py' 2>/dev/null");
    ASSERT_FALSE(json.empty()) << "freecadcmd gave no answer";
    std::vector<double> lengths;
    const std::regex number("[0-9]+\\.[0-9eE+-]+|[0-9]+");
    const size_t at = json.find("\"shapes\"");
    ASSERT_NE(at, std::string::npos) << json;
    for (std::sregex_iterator it(json.begin() + static_cast<long>(at), json.end(), number), end; it != end; ++it)
        lengths.push_back(std::stod(it->str()));
    std::sort(lengths.begin(), lengths.end());
    const std::vector<double> want = {3 * kPi / 2, std::sqrt(125.0), 5 * kPi};
    ASSERT_EQ(lengths.size(), 3u) << json;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(lengths[i], want[i], 1e-6) << json;
}

}  // namespace
}  // namespace drawing

namespace drawing {
namespace {

TEST_F(DxfWriterTest, LibrecadRendersTheR2000File) {
    REQUIRE_PEER(Installed("librecad") && Installed("pdftoppm"), "librecad")
    auto db = ThreeCurves();
    const std::string path = temp_.file("curves.dxf"), pdf = temp_.file("curves.pdf");
    writeDxfFile(*db, path, At(Version::R2000));
    const std::string runtime = temp_.file("runtime");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ASSERT_EQ(std::system(("XDG_RUNTIME_DIR='" + runtime + "' QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -o '" +
                           pdf + "' '" + path + "' >/dev/null 2>&1").c_str()),
              0);
    ASSERT_EQ(std::system(("pdftoppm -gray -singlefile -scale-to 1000 '" + pdf + "' '" + temp_.file("page") + "'").c_str()), 0);
    const std::string pgm = zdtest::ReadFileBytes(temp_.file("page.pgm"));
    int w = 0, h = 0, max = 0, used = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used), 3);
    const unsigned char* px = reinterpret_cast<const unsigned char*>(pgm.data()) + used + 1;
    ASSERT_GE(pgm.size(), static_cast<size_t>(used + 1 + w * h));
    auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && px[y * w + x] < 160; };
    // Where the drawing lies on the page: the box of the ink is the drawing's, x from -1.5 to 10
    // and y from 0 to 7.5.
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 50) << "no ink on the page";
    const double k = (x1 - x0) / 11.5;
    EXPECT_NEAR((y1 - y0) / k, 7.5, 0.3);
    auto near = [&](double x, double y, int r) {
        const int cx = static_cast<int>(std::lround(x0 + (x + 1.5) * k)), cy = static_cast<int>(std::lround(y1 - y * k));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (ink(cx + dx, cy + dy))
                    return true;
        return false;
    };
    const std::pair<double, double> onCurves[] = {{2, 1}, {8, 4}, {2.5, 5}, {5, 7.5}, {7.5, 5},
                                                  {3 * std::cos(1.309), 3 * std::sin(1.309)}, {0, 3}};
    for (const auto& [x, y] : onCurves)
        EXPECT_TRUE(near(x, y, 3)) << "no ink at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{5.0, 5.0}, std::pair{9.0, 7.0}, std::pair{-1.0, 6.0}})
        EXPECT_FALSE(near(x, y, 2)) << "ink at " << x << ", " << y;
}

}  // namespace
}  // namespace drawing

// ---- the structured kinds: modeler data, hatches, tables, proxies and the objects ----------------

namespace drawing {
namespace {

std::string FixtureText(const std::string& name) { return zdtest::ReadFileBytes(zdtest::FixturePath("dxf/" + name)); }

template <class T> std::vector<const T*> Model(const Database& db) {
    std::vector<const T*> out;
    for (const Entity& e : db.entities(db.modelSpaceId()))
        if (const auto* t = tryCast<T>(&e))
            out.push_back(t);
    return out;
}

class DxfWriterModelerTest : public KernelTest {
protected:
    zdtest::TempDir temp_;
};

struct Bodies {
    bool ok = false;
    std::vector<SatReadBody> bodies;
    SatHeader header;
    std::string error;
    ~Bodies() {
        for (SatReadBody& b : bodies)
            GEI_DeleteAcisEntity(b.body);
    }
};

// The volume of a solid's body (its area for a region), and the header of its data.
double Measure(const ModelerEntity& m, SatHeader* header, bool area = false) {
    EXPECT_TRUE(m.sabData.empty());
    Bodies b;
    b.ok = SatLoadBodies(m.satData.data(), m.satData.size(), b.bodies, b.error, &b.header);
    EXPECT_TRUE(b.ok) << b.error;
    if (!b.ok || b.bodies.size() != 1 || !b.bodies[0].body)
        return -1;
    *header = b.header;
    double v = 0;
    if (area)
        EXPECT_EQ(KernelGetArea(b.bodies[0].body, &v), 1);
    else
        EXPECT_EQ(GEI_BodyMassProps(b.bodies[0].body, &v), 1);
    return v;
}

// Solids, bodies and regions that ezdxf wrote of R2000 to R2018 (SAT text in the entity up to
// R2010, SAB in the ACDSDATA section from R2013 on) written at every version that holds them:
// each comes back as SAT text the kernel loads to the same volume or area, under the header of
// ACIS 7.0 up to R2004 and of its own ShapeManager version from R2007; no record of the
// ACDSDATA section is written, nothing is left out, and a second round gives the same bytes.
TEST_F(DxfWriterModelerTest, SolidsOfEveryFixtureKeepTheirBodiesAtEveryVersion) {
    const std::pair<const char*, int32_t> fixtures[] = {{"solids_r2000.dxf", 0},     {"solids_r2004.dxf", 0},
                                                        {"solids_r2010.dxf", 21800}, {"solids_r2013.dxf", 21800},
                                                        {"solids_r2018.dxf", 21800}};
    for (const auto& [name, asmVersion] : fixtures) {
        const auto db = readDxf(FixtureText(name));
        for (Version v : {Version::R13, Version::R14, Version::R2000, Version::R2004, Version::R2007}) {
            SCOPED_TRACE(std::string(name) + " at " + acadverName(v));
            DxfWriteReport report;
            const std::string text = writeDxf(*db, At(v), &report);
            EXPECT_EQ(report.leftOutCount(), 0);
            EXPECT_EQ(text.find("ACDS"), std::string::npos);
            const auto back = readDxf(text);
            const auto solids = Model<Solid3d>(*back);
            const auto bodies = Model<Body>(*back);
            const auto regions = Model<Region>(*back);
            ASSERT_EQ(solids.size(), 2u);
            ASSERT_EQ(bodies.size(), 1u);
            ASSERT_EQ(regions.size(), 1u);
            SatHeader header;
            EXPECT_NEAR(Measure(*solids[0], &header), 24.0, 24.0 * 1e-9);
            EXPECT_EQ(header.asmVersion, v >= Version::R2007 ? asmVersion : 0);
            EXPECT_EQ(header.version, 700);
            EXPECT_NEAR(Measure(*solids[1], &header), 4.0 / 3.0 * kPi, 4.0 / 3.0 * kPi * 1e-9);
            EXPECT_NEAR(Measure(*bodies[0], &header), 24.0, 24.0 * 1e-9);
            EXPECT_NEAR(Measure(*regions[0], &header, true), 6.0, 1e-9);
            const std::string d = Difference(text, writeDxf(*back, At(v)));
            EXPECT_TRUE(d.empty()) << d;
        }
    }
}

// A record of modeler data that names no entity cannot follow its body into the older versions:
// it is counted among what the version leaves out.
TEST_F(DxfWriterModelerTest, ARecordOfModelerDataThatNamesNoBodyIsCounted) {
    std::string bytes = FixtureText("solids_r2018.dxf");
    const size_t record = bytes.find("ACDSRECORD\n 90\n");
    ASSERT_NE(record, std::string::npos);
    const size_t handle = bytes.find("\n320\n", record);
    ASSERT_NE(handle, std::string::npos);
    const size_t valueStart = handle + 5;
    bytes.replace(valueStart, bytes.find('\n', valueStart) - valueStart, "FFFFF");
    const auto db = readDxf(bytes);
    DxfWriteReport report;
    const std::string text = writeDxf(*db, At(Version::R2007), &report);
    EXPECT_EQ(report.leftOut, (std::vector<std::pair<std::string, int>>{{"ACDSRECORD", 1}}));
    EXPECT_EQ(text.find("ACDS"), std::string::npos);
    size_t withData = 0;
    const auto back = readDxf(text);
    for (const Solid3d* s : Model<Solid3d>(*back))
        withData += s->hasData();
    EXPECT_EQ(withData, 1u);
}

// A body whose payload is no SAT text keeps its groups: written back in place, read back the same.
TEST_F(DxfWriterModelerTest, APayloadThatIsNoSatTextIsWrittenAsItCame) {
    const std::string file =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n3DSOLID\n5\n2A\n"
        "100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n1\nnot a body\n1\nsecond line\n0\nENDSEC\n0\nEOF\n";
    const auto db = readDxf(file);
    ASSERT_EQ(Model<Solid3d>(*db).size(), 1u);
    ASSERT_FALSE(Model<Solid3d>(*db)[0]->hasData());
    const std::string text = writeDxf(*db, At(Version::R2000));
    EXPECT_NE(text.find("  1\nnot a body\n  1\nsecond line\n"), std::string::npos);
    const auto back = readDxf(text);
    ASSERT_EQ(Model<Solid3d>(*back).size(), 1u);
    EXPECT_EQ(Model<Solid3d>(*back)[0]->rawGroups, Model<Solid3d>(*db)[0]->rawGroups);
}

void ExpectSameLoops(const Hatch& a, const Hatch& b) {
    ASSERT_EQ(a.loops.size(), b.loops.size());
    for (size_t i = 0; i < a.loops.size(); ++i) {
        const Hatch::Loop &p = a.loops[i], &q = b.loops[i];
        EXPECT_EQ(p.flags, q.flags);
        EXPECT_EQ(p.polyline, q.polyline);
        EXPECT_EQ(p.sourceObjects, q.sourceObjects);
        ASSERT_EQ(p.edges.size(), q.edges.size());
        for (size_t k = 0; k < p.edges.size(); ++k) {
            Hatch::Edge e = p.edges[k], f = q.edges[k];
            // Angles travel in degrees.
            EXPECT_NEAR(e.startAngle, f.startAngle, 1e-12);
            EXPECT_NEAR(e.endAngle, f.endAngle, 1e-12);
            e.startAngle = f.startAngle;
            e.endAngle = f.endAngle;
            // Fit points of spline edges are a record of R2010 on.
            e.fitPoints = f.fitPoints;
            e.startTangent = f.startTangent;
            e.endTangent = f.endTangent;
            EXPECT_TRUE(e == f) << "edge " << k << " of loop " << i;
        }
    }
}

// The hatches and the xrecord ezdxf wrote, at R2000 and R2010, written at R2000, R2004 and R2007:
// the same paths, pattern lines and seed points, the same data, and a clean audit.
TEST_F(DxfWriterTest, HatchesAndXrecordsOfEzdxfReadBackTheSame) {
    for (const char* name : {"hatches_r2000.dxf", "hatches_r2010.dxf"}) {
        const auto db = readDxf(FixtureText(name));
        const auto hatches = Model<Hatch>(*db);
        ASSERT_EQ(hatches.size(), 4u);
        const Handle notes = db->namedObject("ZANDOR_NOTES");
        ASSERT_TRUE(notes);
        for (Version v : {Version::R2000, Version::R2004, Version::R2007}) {
            SCOPED_TRACE(std::string(name) + " at " + acadverName(v));
            const std::string path = temp_.file("hatches.dxf");
            writeDxfFile(*db, path, At(v));
            const auto back = readDxf(zdtest::ReadFileBytes(path));
            const auto again = Model<Hatch>(*back);
            ASSERT_EQ(again.size(), 4u);
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(again[i]->patternName, hatches[i]->patternName);
                EXPECT_EQ(again[i]->solidFill, hatches[i]->solidFill);
                EXPECT_EQ(again[i]->color, hatches[i]->color);
                EXPECT_EQ(again[i]->seedPoints, hatches[i]->seedPoints);
                EXPECT_NEAR(again[i]->patternAngle, hatches[i]->patternAngle, 1e-12);
                EXPECT_EQ(again[i]->patternScale, hatches[i]->patternScale);
                ASSERT_EQ(again[i]->patternLines.size(), hatches[i]->patternLines.size());
                for (size_t k = 0; k < hatches[i]->patternLines.size(); ++k) {
                    EXPECT_NEAR(again[i]->patternLines[k].angle, hatches[i]->patternLines[k].angle, 1e-12);
                    EXPECT_EQ(again[i]->patternLines[k].offset, hatches[i]->patternLines[k].offset);
                    EXPECT_EQ(again[i]->patternLines[k].dashes, hatches[i]->patternLines[k].dashes);
                }
                ExpectSameLoops(*hatches[i], *again[i]);
            }
            const Handle notesBack = back->namedObject("ZANDOR_NOTES");
            ASSERT_TRUE(notesBack);
            EXPECT_EQ(back->open<Xrecord>(notesBack).data, db->open<Xrecord>(notes).data);
            if (HasEzdxf()) {
                const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() +
                                                  "/tools/dxf_peer_check.py' '" + path + "' 2>&1");
                EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
                EXPECT_EQ(PeerCounts(json), EntityCounts(zdtest::ReadFileBytes(path))) << json;
            }
        }
    }
    // The round trips hold without the peer; its audit is skipped with a note when it is missing.
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
}

// ezdxf reads the bodies written of every fixture as SAT text of the version's header.
TEST_F(DxfWriterTest, EzdxfReadsTheBodiesOfTheFixturesAtR2000AndR2007) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    for (const char* name : {"solids_r2000.dxf", "solids_r2010.dxf", "solids_r2018.dxf"}) {
        const auto db = readDxf(FixtureText(name));
        for (Version v : {Version::R2000, Version::R2007}) {
            SCOPED_TRACE(std::string(name) + " at " + acadverName(v));
            const std::string path = temp_.file("solids.dxf");
            writeDxfFile(*db, path, At(v));
            const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() +
                                              "/tools/dxf_peer_check.py' '" + path + "' 2>&1");
            EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
            const std::map<std::string, int> want = {{"3DSOLID", 2}, {"BODY", 1}, {"REGION", 1}};
            EXPECT_EQ(PeerCounts(json), want) << json;
            // The bodies of ShapeManager data keep their header in R2007 (the fixtures' regions
            // of R2010 and before are ACIS 7.0 data).
            const std::string source = name;
            const size_t asmData = v < Version::R2007 ? 0 : source == "solids_r2010.dxf" ? 3 : source == "solids_r2018.dxf" ? 4 : 0;
            auto count = [&json](const std::string& head) {
                size_t n = 0;
                for (size_t at = json.find(head); at != std::string::npos; at = json.find(head, at + 1))
                    ++n;
                return n;
            };
            EXPECT_EQ(count("\"21800 0 "), asmData) << json;
            EXPECT_EQ(count("\"700 0 "), 4 - asmData) << json;
        }
    }
}

// A drawing with a table, a proxy entity, a text along an arc, an arc dimension, a jogged
// radius dimension, a dictionary variable, a proxy object and a group.
std::unique_ptr<Database> StructuredKinds() {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    auto arc = std::make_unique<Arc>();
    arc->center = {0, 0, 0};
    arc->radius = 5;
    arc->endAngle = kPi / 2;
    const Handle arcId = db->appendEntity(ms, std::move(arc)).handle();

    BlockRecord& tb = db->addBlock("*T1");
    tb.blockFlags = BlockRecord::kAnonymous;
    const Handle tableBlock = tb.handle();
    auto border = std::make_unique<Line>();
    border->end = {20, 0, 0};
    db->appendEntity(tableBlock, std::move(border));
    auto table = std::make_unique<Table>();
    table->block = tableBlock;
    table->position = {10, 20, 0};
    table->rowCount = 2;
    table->columnCount = 2;
    table->rowHeights = {1.5, 1.25};
    table->columnWidths = {10, 7.5};
    const std::string texts[] = {"Part", "Count", "Bolt M8", std::string(300, 'x')};
    for (const std::string& text : texts) {
        Table::Cell c;
        c.text = text;
        c.autofit = true;
        table->cells.push_back(c);
    }
    table->cells[1].rotation = kPi / 2;
    db->appendEntity(ms, std::move(table));

    auto proxy = std::make_unique<ProxyEntity>();
    proxy->applicationClassId = 500;
    proxy->entityData = Bytes{1, 2, 3, 250};
    proxy->entityDataBits = 30;
    proxy->objectIds = {arcId};
    proxy->dataFormat = 23;
    db->appendEntity(ms, std::move(proxy));

    auto curved = std::make_unique<ArcAlignedText>();
    curved->textString = "Along the arc";
    curved->fontName = "Arial";
    curved->arc = arcId;
    curved->center = {0, 0, 0};
    curved->radius = 5;
    curved->textHeight = 0.5;
    curved->charSpacing = 0.125;
    curved->startAngle = 0.25;
    curved->endAngle = 1.25;
    curved->alignment = 4;
    curved->bold = true;
    db->appendEntity(ms, std::move(curved));

    auto dimBlock = [&db](const char* name) {
        BlockRecord& b = db->addBlock(db->uniqueBlockName(name));
        b.blockFlags = BlockRecord::kAnonymous;
        auto stroke = std::make_unique<Line>();
        stroke->end = {1, 1, 0};
        db->appendEntity(b.handle(), std::move(stroke));
        return b.handle();
    };
    auto arcDim = std::make_unique<ArcDimension>();
    arcDim->block = dimBlock("*D");
    arcDim->arcPoint = {0, 6, 0};
    arcDim->textPosition = {4.5, 4.5, 0};
    arcDim->xLine1Point = {5, 0, 0};
    arcDim->xLine2Point = {0, 5, 0};
    arcDim->centerPoint = {0, 0, 0};
    arcDim->arcStartParam = 0.0;
    arcDim->arcEndParam = kPi / 2;
    arcDim->measurement = 5 * kPi / 2;
    db->appendEntity(ms, std::move(arcDim));
    auto jogged = std::make_unique<RadialDimensionLarge>();
    jogged->block = dimBlock("*D");
    jogged->center = {0, 0, 0};
    jogged->chordPoint = {3.5, 2.5, 0};
    jogged->overrideCenter = {10, 2, 0};
    jogged->jogPoint = {8, 4, 0};
    jogged->jogAngle = kPi / 4;
    jogged->measurement = 5;
    db->appendEntity(ms, std::move(jogged));

    const Handle nod = db->namedObjectsDictionaryId();
    const Handle vars = db->addToDictionary(nod, "AcDbVariableDictionary", std::make_unique<Dictionary>()).handle();
    auto var = std::make_unique<DictionaryVar>();
    var->value = "2.5";
    db->addToDictionary(vars, "DIMASSOC", std::move(var));
    auto po = std::make_unique<ProxyObject>();
    po->applicationClassId = 501;
    po->entityData = Bytes(200, 0x5A);
    po->entityDataBits = 1600;
    po->dataFormat = 23;
    db->addToDictionary(nod, "ZANDOR_PROXY", std::move(po));
    auto group = std::make_unique<Group>();
    group->description = "The arc and its text";
    group->entities = {arcId};
    db->addToDictionary(db->namedObject("ACAD_GROUP"), "ARCS", std::move(group));
    return db;
}

// The structured kinds at R2000, R2004 and R2007 read back with their fields; the kinds younger
// than a version are left out and counted (a table before R2004 becomes the insert of its block).
TEST_F(DxfWriterTest, TablesProxiesArcTextsAndTheNewDimensionsReadBack) {
    const auto db = StructuredKinds();
    for (Version v : {Version::R14, Version::R2000, Version::R2004, Version::R2007}) {
        SCOPED_TRACE(acadverName(v));
        DxfWriteReport report;
        const std::string text = writeDxf(*db, At(v), &report);
        const auto back = readDxf(text);
        {
            const std::string d = Difference(text, writeDxf(*back, At(v)));
            EXPECT_TRUE(d.empty()) << d;
        }
        const int younger = v < Version::R2000 ? 4 : v < Version::R2004 ? 2 : 0;
        EXPECT_EQ(report.leftOutCount(), younger);
        const auto tables = Model<Table>(*back);
        if (v < Version::R2004) {
            EXPECT_TRUE(tables.empty());
            // The insert of the table's block.
            size_t inserts = 0;
            for (const BlockReference* r : Model<BlockReference>(*back))
                if (back->recordName(r->block) == "*T1") {
                    ++inserts;
                    EXPECT_EQ(r->position, (Point3{10, 20, 0}));
                }
            EXPECT_EQ(inserts, 1u);
        } else {
            ASSERT_EQ(tables.size(), 1u);
            const Table& t = *tables[0];
            EXPECT_EQ(back->recordName(t.block), "*T1");
            EXPECT_EQ(t.position, (Point3{10, 20, 0}));
            EXPECT_EQ(t.rowCount, 2);
            EXPECT_EQ(t.columnWidths, (std::vector<double>{10, 7.5}));
            ASSERT_EQ(t.cells.size(), 4u);
            EXPECT_EQ(t.cells[2].text, "Bolt M8");
            EXPECT_EQ(t.cells[3].text, std::string(300, 'x'));
            EXPECT_TRUE(t.cells[0].autofit);
            EXPECT_NEAR(t.cells[1].rotation, kPi / 2, 1e-12);
            const auto arcDims = Model<ArcDimension>(*back);
            ASSERT_EQ(arcDims.size(), 1u);
            EXPECT_EQ(arcDims[0]->arcPoint, (Point3{0, 6, 0}));
            EXPECT_EQ(arcDims[0]->xLine2Point, (Point3{0, 5, 0}));
            EXPECT_NEAR(arcDims[0]->arcEndParam, kPi / 2, 1e-12);
            EXPECT_NEAR(arcDims[0]->measurement, 5 * kPi / 2, 1e-12);
            EXPECT_TRUE(back->getObject(arcDims[0]->block));
            const auto jogged = Model<RadialDimensionLarge>(*back);
            ASSERT_EQ(jogged.size(), 1u);
            EXPECT_EQ(jogged[0]->jogPoint, (Point3{8, 4, 0}));
            EXPECT_EQ(jogged[0]->chordPoint, (Point3{3.5, 2.5, 0}));
            EXPECT_NEAR(jogged[0]->jogAngle, kPi / 4, 1e-12);
        }
        const auto arcs = Model<Arc>(*back);
        ASSERT_EQ(arcs.size(), 1u);
        const auto proxies = Model<ProxyEntity>(*back);
        const auto curved = Model<ArcAlignedText>(*back);
        if (v < Version::R2000) {
            EXPECT_TRUE(proxies.empty());
            EXPECT_TRUE(curved.empty());
        } else {
            ASSERT_EQ(proxies.size(), 1u);
            EXPECT_EQ(proxies[0]->entityData, (Bytes{1, 2, 3, 250}));
            EXPECT_EQ(proxies[0]->entityDataBits, 30);
            EXPECT_EQ(proxies[0]->objectIds, (std::vector<Handle>{arcs[0]->handle()}));
            EXPECT_EQ(proxies[0]->dataFormat, 23);
            ASSERT_EQ(curved.size(), 1u);
            EXPECT_EQ(curved[0]->textString, "Along the arc");
            EXPECT_EQ(curved[0]->arc, arcs[0]->handle());
            EXPECT_EQ(curved[0]->charSpacing, 0.125);
            EXPECT_NEAR(curved[0]->endAngle, 1.25, 1e-12);
            EXPECT_EQ(curved[0]->alignment, 4);
            EXPECT_TRUE(curved[0]->bold);
        }
        const Handle vars = back->namedObject("AcDbVariableDictionary");
        ASSERT_TRUE(vars);
        const Handle var = back->open<Dictionary>(vars).getAt("DIMASSOC");
        ASSERT_TRUE(var);
        EXPECT_EQ(back->open<DictionaryVar>(var).value, "2.5");
        const Handle po = back->namedObject("ZANDOR_PROXY");
        ASSERT_TRUE(po);
        EXPECT_EQ(back->open<ProxyObject>(po).entityData, Bytes(200, 0x5A));
        EXPECT_EQ(back->open<ProxyObject>(po).applicationClassId, 501);
        const Handle group = back->open<Dictionary>(back->namedObject("ACAD_GROUP")).getAt("ARCS");
        ASSERT_TRUE(group);
        EXPECT_EQ(back->open<Group>(group).entities, (std::vector<Handle>{arcs[0]->handle()}));
        EXPECT_EQ(back->open<Group>(group).description, "The arc and its text");
    }
}

TEST_F(DxfWriterTest, EzdxfAuditsTheStructuredKindsClean) {
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    const auto db = StructuredKinds();
    for (Version v : {Version::R2000, Version::R2004, Version::R2007}) {
        SCOPED_TRACE(acadverName(v));
        const std::string path = temp_.file("kinds.dxf");
        writeDxfFile(*db, path, At(v));
        const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" +
                                          path + "' 2>&1");
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        EXPECT_EQ(PeerCounts(json), EntityCounts(zdtest::ReadFileBytes(path))) << json;
    }
}

}  // namespace
}  // namespace drawing

namespace drawing {
namespace {

// The hand-made drawings of the reader's structured kinds (leaders, frames, shapes, viewports,
// wipeouts, OLE frames, multilines, an arc dimension, proxies, a table, classes the reader does
// not model) written at R2004 and R2007: the same kinds read back, a second round gives the
// same bytes, and ezdxf audits them clean with the same counts.
TEST_F(DxfWriterTest, TheReadersHandMadeKindsAreWrittenBackWhole) {
    for (const char* name : {"kinds_r2000.dxf", "tables_r2000.dxf"}) {
        const auto db = readDxf(zdtest::ReadFileBytes(zdtest::FixturePath(std::string("fuzz/dxf_reader_fuzz/") + name)));
        for (Version v : {Version::R2004, Version::R2007}) {
            SCOPED_TRACE(std::string(name) + " at " + acadverName(v));
            const std::string path = temp_.file("kinds.dxf");
            DxfWriteReport report;
            writeDxfFile(*db, path, At(v), &report);
            EXPECT_EQ(report.leftOutCount(), 0);
            const std::string text = zdtest::ReadFileBytes(path);
            const auto back = readDxf(text);
            EXPECT_EQ(ModelKinds(*back), ModelKinds(*db));
            const std::string d = Difference(text, writeDxf(*back, At(v)));
            EXPECT_TRUE(d.empty()) << d;
            if (HasEzdxf()) {
                const std::string json = PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() +
                                                  "/tools/dxf_peer_check.py' '" + path + "' 2>&1");
                EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
                // ezdxf drops a dimension without the block that draws it, as the hand-made
                // arc dimension is.
                std::map<std::string, int> want = EntityCounts(text);
                want.erase("ARC_DIMENSION");
                std::map<std::string, int> got = PeerCounts(json);
                got.erase("ARC_DIMENSION");
                EXPECT_EQ(got, want) << json;
            }
        }
    }
    // The round trips hold without the peer; its audit is skipped with a note when it is missing.
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
}

}  // namespace
}  // namespace drawing
