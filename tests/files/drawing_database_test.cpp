// The drawing database: the default drawing with its records and owners, handles from each
// database's own seed, the class casts, walks that reach what is appended on the way and skip
// what is erased, the tables' names, the sub-entities of polylines and inserts, moves and
// copies that change nothing when a part cannot follow, the explosion of graphics blocks, the
// header's typed and raw variables and the group codes.
#include "files/drawing/database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "files/drawing/text_codec.h"

namespace drawing {
namespace {

// Angles here are in radians. The cosine of kPi / 2 in doubles comes out near 6e-17 and not 0, so
// results of turns are compared within a tolerance.
constexpr double kPi = 3.14159265358979323846;

// The names come in the order the table is walked, and the callers compare whole vectors, so a
// change of record order fails them as a missing record would. Erased records do not appear;
// records with an empty name do.
std::vector<std::string> RecordNames(const Database& db, TableKind kind) {
    std::vector<std::string> names;
    for (const SymbolTableRecord& r : db.records(kind))
        names.push_back(r.name());
    return names;
}

// The database takes ownership of the line, so the returned reference points at the stored object,
// with its handle and owner already set.
Line& AddLine(Database& db, Handle block, Point3 a, Point3 b) {
    auto line = std::make_unique<Line>();
    line->start = a;
    line->end = b;
    return db.appendEntity(block, std::move(line));
}

// The tolerance is absolute and applies to each coordinate by itself. A failure is reported at
// these lines and not at the caller's, so the label is what tells which check went wrong.
void ExpectNear(const Point3& a, const Point3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// Turns a refusal into a value that the tables of cases can compare: the code of the Error thrown,
// or Ok when f returns normally. It also demands a description, so each refused case checks its
// message too. An exception of another type is not caught here and fails the test that called it.
ErrorCode CodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        EXPECT_FALSE(e.description().empty());
        return e.code();
    }
    return ErrorCode::Ok;
}

TEST(DrawingDatabase, ANewDrawingHoldsExactlyTheDefaultRecordsUnderConsistentOwners) {
    const auto db = createDatabase();
    struct Row {
        TableKind kind;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {TableKind::Block, {"*Model_Space", "*Paper_Space"}},
        {TableKind::Layer, {"0"}},
        {TableKind::Linetype, {"ByBlock", "ByLayer", "Continuous"}},
        {TableKind::TextStyle, {"Standard"}},
        {TableKind::DimStyle, {"Standard"}},
        {TableKind::RegApp, {"ACAD"}},
        {TableKind::Viewport, {}},
        {TableKind::View, {}},
        {TableKind::Ucs, {}},
    };
    // The trace adds the table's name to any failure inside the loop, including those in the
    // nested record loop.
    for (const Row& row : rows) {
        SCOPED_TRACE(tableName(row.kind));
        const Handle table = db->tableId(row.kind);
        // An assertion that ends the test, since opening the table and walking its records mean
        // nothing without a handle.
        ASSERT_NE(table, kNullHandle);
        EXPECT_EQ(db->open<SymbolTable>(table).owner, kNullHandle);
        EXPECT_EQ(RecordNames(*db, row.kind), row.names);
        for (const SymbolTableRecord& r : db->records(row.kind))
            EXPECT_EQ(r.owner, table) << r.name();
    }

    // The named-object dictionary belongs to the root; its dictionaries to it.
    const Dictionary& nod = db->namedObjectsDictionary();
    EXPECT_EQ(nod.owner, kNullHandle);
    std::vector<std::string> keys;
    for (const Dictionary::Entry& e : nod.entries()) {
        keys.push_back(e.key);
        EXPECT_EQ(db->open<Dictionary>(e.value).owner, nod.handle()) << e.key;
    }
    // The order of the entries is compared as well as the keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE",
                                              "ACAD_PLOTSETTINGS", "ACAD_PLOTSTYLENAME"}));
    // The default entry must be the very handle stored under "Normal", not a second placeholder
    // like it.
    const auto& plotStyles = db->open<DictionaryWithDefault>(db->namedObject("ACAD_PLOTSTYLENAME"));
    EXPECT_EQ(plotStyles.defaultEntry, plotStyles.getAt("Normal"));
    EXPECT_TRUE(db->open(plotStyles.defaultEntry).isKindOf<Placeholder>());

    // Model and paper space with their layouts, each pointing at the other.
    const auto& layouts = db->open<Dictionary>(db->namedObject("ACAD_LAYOUT"));
    // The pairs decay the two names to const char*. Without that, "Model" and "Layout1" would be
    // arrays of different lengths and the list could not have one element type.
    for (const auto& [block, layoutName] : {std::pair{db->modelSpaceId(), "Model"},
                                            std::pair{db->paperSpaceId(), "Layout1"}}) {
        const auto& record = db->open<BlockRecord>(block);
        const auto& layout = db->open<Layout>(record.layout);
        EXPECT_EQ(layout.layoutName, layoutName);
        EXPECT_EQ(layout.blockRecord, block);
        EXPECT_EQ(layout.owner, layouts.handle());
        EXPECT_EQ(layouts.getAt(layoutName), layout.handle());
        EXPECT_TRUE(record.isLayout());
        EXPECT_EQ(db->open<BlockBegin>(record.blockBegin).owner, block);
        EXPECT_EQ(db->open<BlockEnd>(record.blockEnd).owner, block);
        EXPECT_EQ(db->entityCount(block), 0u);
    }
    // The header refers to its current records by handle, so these checks follow the handle to the
    // record and then compare the name. The layer is followed one step further, to its line type.
    EXPECT_EQ(db->open<Layer>(db->header().clayer).name(), "0");
    EXPECT_EQ(db->open<Linetype>(db->open<Layer>(db->header().clayer).linetype).name(), "Continuous");
    EXPECT_EQ(db->open<TextStyle>(db->header().textstyle).name(), "Standard");
    EXPECT_EQ(db->open<DimStyle>(db->header().dimstyle).vars.dimtxsty(), db->header().textstyle);

    // Further layouts get paper-space blocks of their own, last in tab order.
    Layout& extra = db->addLayout("Sheet 2");
    const auto& extraBlock = db->open<BlockRecord>(extra.blockRecord);
    // The first paper-space block carries no number, so the numbering of further ones begins at 0.
    EXPECT_EQ(extraBlock.name(), "*Paper_Space0");
    EXPECT_EQ(extraBlock.layout, extra.handle());
    // Model and Layout1 are there already, so the third layout gets 2 when counting from 0.
    EXPECT_EQ(extra.tabOrder, 2);
    EXPECT_EQ(layouts.getAt("SHEET 2"), extra.handle());
    // The line itself never sets paperSpace; it is appending to a paper-space block that does. The
    // block of an added layout must count as one just as the default block does.
    EXPECT_TRUE(AddLine(*db, extra.blockRecord, {}, {1, 0, 0}).paperSpace);
    EXPECT_EQ(CodeOf([&] { db->addLayout("Layout1"); }), ErrorCode::DuplicateKey);

    // Every handle is unique (the map holds each once) and below the seed.
    const std::vector<Handle> handles = db->handles();
    // This runs after the added layout, its line and the refused duplicate, so the counts and the
    // seed are checked for those changes as well as for the fresh drawing.
    EXPECT_EQ(handles.size(), db->objectCount());
    EXPECT_EQ(std::set<Handle>(handles.begin(), handles.end()).size(), handles.size());
    for (Handle h : handles) {
        EXPECT_NE(h, kNullHandle);
        // Strictly below: the seed is the next handle to give out, so an object that already had
        // it would collide with the next one appended.
        EXPECT_LT(h, db->handseed());
    }
}

TEST(DrawingDatabase, EachDatabaseGivesHandlesFromItsOwnSeed) {
    const auto first = createDatabase();
    const auto second = createDatabase();
    const Handle seed = second->handseed();
    // Two default drawings are built by the same steps and so stop at the same seed. The checks
    // below depend on this starting point.
    EXPECT_EQ(first->handseed(), seed);
    for (int i = 0; i < 10; ++i)
        AddLine(*first, first->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
    // An appended line takes exactly one handle, so ten lines move the seed by ten. An append that
    // also created a helper object would show here.
    EXPECT_EQ(first->handseed(), seed + 10);
    EXPECT_EQ(second->handseed(), seed);
    EXPECT_EQ(AddLine(*second, second->modelSpaceId(), {}, {1, 1, 0}).handle(), seed);

    // A handle given from a file raises the seed above it; one in use is refused; the seed
    // never drops to a handle in use.
    Line& given = first->appendEntity(first->modelSpaceId(), std::make_unique<Line>(), 0x500);
    EXPECT_EQ(given.handle(), 0x500u);
    EXPECT_EQ(first->handseed(), 0x501u);
    // The line in use stays as it is; the newcomer is refused and not given another handle.
    EXPECT_EQ(CodeOf([&] { first->appendEntity(first->modelSpaceId(), std::make_unique<Line>(), 0x500); }),
              ErrorCode::DuplicateHandle);
    // The highest handle in use is 0x500, so asking for 3 leaves the seed at 0x501. Asking for
    // 0x9000, above all in use, is taken as given, and the next allocation returns that very
    // number.
    first->setHandseed(3);
    EXPECT_EQ(first->handseed(), 0x501u);
    first->setHandseed(0x9000);
    EXPECT_EQ(first->allocateHandle(), 0x9000u);
}

TEST(DrawingDatabase, CastsGiveTheClassOrItsBasesAndRefuseEveryOther) {
    // Each case makes a fresh object outside any database, so the outcome rests on the object's
    // class alone. The result of the cast is dropped; only whether it throws matters.
    struct Row {
        const char* what;
        std::function<std::unique_ptr<Object>()> make;
        std::function<void(Object&)> cast;
        bool fits;
    };
    // The false rows pick classes that look related but do not derive from one another, such as an
    // arc and a circle, or derive the other way round, such as a text taken for an attribute.
    const Row rows[] = {
        {"line as line", [] { return std::make_unique<Line>(); }, [](Object& o) { cast<Line>(o); }, true},
        {"line as curve", [] { return std::make_unique<Line>(); }, [](Object& o) { cast<Curve>(o); }, true},
        {"line as entity", [] { return std::make_unique<Line>(); }, [](Object& o) { cast<Entity>(o); }, true},
        {"line as arc", [] { return std::make_unique<Line>(); }, [](Object& o) { cast<Arc>(o); }, false},
        {"arc as circle", [] { return std::make_unique<Arc>(); }, [](Object& o) { cast<Circle>(o); }, false},
        {"attribute as text", [] { return std::make_unique<Attribute>(); }, [](Object& o) { cast<Text>(o); }, true},
        {"text as attribute", [] { return std::make_unique<Text>(); }, [](Object& o) { cast<Attribute>(o); }, false},
        {"table as insert", [] { return std::make_unique<Table>(); }, [](Object& o) { cast<BlockReference>(o); }, true},
        {"wipeout as image", [] { return std::make_unique<Wipeout>(); }, [](Object& o) { cast<RasterImage>(o); }, true},
        {"rotated as aligned", [] { return std::make_unique<RotatedDimension>(); },
         [](Object& o) { cast<AlignedDimension>(o); }, false},
        {"layer as entity", [] { return std::make_unique<Layer>("L"); }, [](Object& o) { cast<Entity>(o); }, false},
        {"layout as plot settings", [] { return std::make_unique<Layout>(); },
         [](Object& o) { cast<PlotSettings>(o); }, true},
    };
    for (const Row& row : rows) {
        std::unique_ptr<Object> o = row.make();
        EXPECT_EQ(CodeOf([&] { row.cast(*o); }), row.fits ? ErrorCode::Ok : ErrorCode::NotThatKindOfClass)
            << row.what;
    }
    Line line;
    // tryCast answers a misfit with null where cast throws. A null pointer is no misfit: cast
    // hands it back as null, so callers must still check for it.
    EXPECT_EQ(tryCast<Arc>(&line), nullptr);
    EXPECT_EQ(tryCast<Curve>(&line), &line);
    EXPECT_EQ(cast<Arc>(static_cast<Object*>(nullptr)), nullptr);
    EXPECT_EQ(line.dxfName(), "LINE");
    // A generic entity reports the name it was built with, where a line has the fixed name of its
    // class.
    EXPECT_EQ(GenericEntity("ACME_THING", "AcmeThing").dxfName(), "ACME_THING");
}

TEST(DrawingDatabase, AWalkReachesEntitiesAppendedOnTheWayAndSkipsErasedOnes) {
    const auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    const Handle a = AddLine(*db, ms, {0, 0, 0}, {1, 0, 0}).handle();
    const Handle b = AddLine(*db, ms, {1, 0, 0}, {2, 0, 0}).handle();
    const Handle c = AddLine(*db, ms, {2, 0, 0}, {3, 0, 0}).handle();
    // Erased before the walk starts, and lying between two live lines, so the walk has to step
    // over it to reach c.
    db->erase(b);
    Handle appended = kNullHandle;
    std::vector<Handle> seen;
    for (EntityWalk w = db->entities(ms); !w.done(); w.step()) {
        seen.push_back(w.handle());
        // Only the first step appends. Without this guard every step would add another circle
        // ahead of the walk, and the loop would never end.
        if (!appended)
            appended = db->appendEntity(ms, std::make_unique<Circle>()).handle();
    }
    EXPECT_EQ(seen, (std::vector<Handle>{a, c, appended}));
    EXPECT_EQ(db->entityCount(ms), 3u);
    // The range form walks the same way.
    std::vector<Handle> ranged;
    for (Entity& e : db->entities(ms))
        ranged.push_back(e.handle());
    EXPECT_EQ(ranged, seen);
    // Brought back, the erased line is walked again; opened while erased it is refused.
    EXPECT_EQ(CodeOf([&] { db->open<Line>(b); }), ErrorCode::WasErased);
    // The second argument lets an erased object be opened. Erasing only marks the line; it stays
    // in the database, which is why the next call can bring it back.
    EXPECT_NO_THROW(db->open<Line>(b, true));
    db->erase(b, false);
    // The two live lines, the circle and the restored line make four.
    EXPECT_EQ(db->entityCount(ms), 4u);
}

TEST(DrawingDatabase, TablesFindNamesWithoutLetterCaseAndKeepThemUnique) {
    const auto db = createDatabase();
    Layer& walls = db->addRecord(std::make_unique<Layer>("Walls"));
    EXPECT_EQ(db->findRecord(TableKind::Layer, "WALLS"), walls.handle());
    EXPECT_EQ(walls.owner, db->layerTableId());
    struct Row {
        const char* what;
        std::function<void()> act;
        ErrorCode code;
    };
    // The cases only run in the loop below, while the layer is still called "Walls"; the first row
    // depends on that. The "no table" row uses a bare Database, which unlike the result of
    // createDatabase has no tables to add to.
    const Row rows[] = {
        {"same name", [&] { db->addRecord(std::make_unique<Layer>("walls")); }, ErrorCode::DuplicateRecordName},
        {"empty name", [&] { db->addRecord(std::make_unique<Layer>("")); }, ErrorCode::InvalidName},
        {"renamed onto another", [&] { walls.setName("0"); }, ErrorCode::DuplicateRecordName},
        {"no table", [&] { Database empty; empty.addRecord(std::make_unique<Layer>("A")); }, ErrorCode::KeyNotFound},
        {"second table", [&] { db->addTable(TableKind::Layer); }, ErrorCode::InvalidInput},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CodeOf(row.act), row.code) << row.what;
    // The refused rename to "0" must leave the old name standing, not a half-changed record.
    EXPECT_EQ(walls.name(), "Walls");

    // A rename moves the name; an erased record frees it, and cannot come back once it is
    // taken again.
    walls.setName("Outer walls");
    EXPECT_EQ(db->findRecord(TableKind::Layer, "walls"), kNullHandle);
    EXPECT_EQ(db->findRecord(TableKind::Layer, "outer WALLS"), walls.handle());
    // The reference stays valid after this, because the erased record is kept. That is what makes
    // it possible to ask for it back below and to see that it is still erased.
    db->erase(walls.handle());
    EXPECT_EQ(RecordNames(*db, TableKind::Layer), (std::vector<std::string>{"0"}));
    Layer& again = db->addRecord(std::make_unique<Layer>("Outer walls"));
    // Bringing the record back would give the table two live layers of one name. The refusal has
    // to come before the erased mark is cleared, as the next check shows.
    EXPECT_EQ(CodeOf([&] { db->erase(walls.handle(), false); }), ErrorCode::DuplicateRecordName);
    EXPECT_TRUE(walls.isErased());
    EXPECT_EQ(db->findRecord(TableKind::Layer, "Outer walls"), again.handle());

    // Text styles of shape files go without names, as many as there are.
    for (int i = 0; i < 2; ++i) {
        auto shapes = std::make_unique<TextStyle>("");
        // The flag must be set before the record is added, since it is what excuses the empty
        // name. A style without it is refused as InvalidName a few lines below.
        shapes->setShapeFile(true);
        shapes->fontFile = "ltypeshp.shx";
        db->addRecord(std::move(shapes));
    }
    EXPECT_EQ(RecordNames(*db, TableKind::TextStyle), (std::vector<std::string>{"Standard", "", ""}));
    EXPECT_EQ(db->table(TableKind::TextStyle).count(), 3u);
    EXPECT_EQ(CodeOf([&] { db->addRecord(std::make_unique<TextStyle>("")); }), ErrorCode::InvalidName);

    // Names are kept whole, however long; cuts are the callers', by characters.
    const std::string longName(300, 'x');
    EXPECT_EQ(db->addRecord(std::make_unique<BlockRecord>(longName)).name(), longName);
    // The cut counts characters, not bytes: in UTF-8 the "ä" takes two bytes, so the three
    // characters kept are four bytes long.
    EXPECT_EQ(cutToCharacters("Wände", 3), "Wän");
}

TEST(DrawingDatabase, EntitiesGoOnlyIntoBlocksAndVerticesOnlyIntoTheirPolylines) {
    const auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    // The two refusals differ: a layer's handle names an object of the wrong class, while 0x7FFF
    // names no object at all.
    EXPECT_EQ(CodeOf([&] { db->appendEntity(db->header().clayer, std::make_unique<Line>()); }),
              ErrorCode::NotThatKindOfClass);
    EXPECT_EQ(CodeOf([&] { db->appendEntity(0x7FFF, std::make_unique<Line>()); }), ErrorCode::UnknownHandle);
    EXPECT_TRUE(AddLine(*db, db->paperSpaceId(), {}, {1, 0, 0}).paperSpace);

    auto& pline = db->appendEntity(ms, std::make_unique<Polyline3d>());
    // The layer is set before any vertex is appended. The vertices are never given one of their
    // own, yet are expected to read as "Pipes" below.
    pline.layer = db->addRecord(std::make_unique<Layer>("Pipes")).handle();
    std::vector<Handle> vertices;
    for (int i = 0; i < 3; ++i)
        vertices.push_back(db->appendVertex(pline.handle(), std::make_unique<Vertex3d>()).handle());
    EXPECT_EQ(CodeOf([&] { db->appendVertex(pline.handle(), std::make_unique<Vertex2d>()); }),
              ErrorCode::NotThatKindOfClass);
    // The line made for this call is appended to model space before the vertex is refused, and it
    // stays there. It is the second entity in the count further down.
    EXPECT_EQ(CodeOf([&] { db->appendVertex(AddLine(*db, ms, {}, {}).handle(), std::make_unique<Vertex3d>()); }),
              ErrorCode::NotThatKindOfClass);
    const Handle seqEnd = db->setSequenceEnd(pline.handle()).handle();
    EXPECT_EQ(CodeOf([&] { db->setSequenceEnd(pline.handle()); }), ErrorCode::InvalidOwner);
    // The expected list is the vertices in the order they were appended, then the sequence end. It
    // also shows that the refused Vertex2d left no trace in the polyline.
    std::vector<Handle> expected = vertices;
    expected.push_back(seqEnd);
    EXPECT_EQ(pline.subEntities(), expected);
    for (const Entity& v : db->vertices(pline)) {
        EXPECT_EQ(v.owner, pline.handle());
        EXPECT_EQ(db->layerName(v), "Pipes");
    }
    // The polyline is walked once (beside the line of the refused vertex), its vertices only
    // through it; erasing it erases them.
    EXPECT_EQ(db->entityCount(ms), 2u);
    db->erase(pline.handle());
    for (Handle h : expected)
        EXPECT_TRUE(db->getObject(h)->isErased());

    // A PolyFace mesh takes vertices and face records in one list.
    auto& mesh = db->appendEntity(ms, std::make_unique<PolyFaceMesh>());
    db->appendVertex(mesh.handle(), std::make_unique<PolyFaceMeshVertex>());
    db->appendVertex(mesh.handle(), std::make_unique<FaceRecord>());
    EXPECT_EQ(mesh.vertices.size(), 2u);

    // Null references read as layer "0" and line type "ByLayer".
    Line& bare = AddLine(*db, ms, {}, {});
    EXPECT_EQ(db->layerName(bare), "0");
    EXPECT_EQ(db->linetypeName(bare), "ByLayer");
    EXPECT_EQ(db->layerOf(bare)->name(), "0");
}

TEST(DrawingDatabase, MovesTurnEveryPartOrNoneAtAll) {
    const auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    // A mirror across the Y axis keeps the arc's extrusion and turns its sense.
    auto& arc = db->appendEntity(ms, std::make_unique<Arc>());
    arc.center = {2, 0, 0};
    arc.radius = 1;
    arc.startAngle = 0;
    arc.endAngle = kPi / 2;
    // The arc runs from (3, 0) to (2, 1). Mirrored, these become (-3, 0) at angle pi and (-2, 1)
    // at pi / 2. An arc runs counterclockwise from start to end, so the two angles also change
    // places.
    db->transformEntity(arc, Matrix3d::scaling(-1, 1, 1));
    ExpectNear(arc.center, {-2, 0, 0}, "arc centre");
    EXPECT_NEAR(arc.startAngle, kPi / 2, 1e-12);
    EXPECT_NEAR(arc.endAngle, kPi, 1e-12);
    ExpectNear(arc.extrusion, kZAxis, "arc extrusion");

    // An arc upside down (extrusion -Z) keeps its points in world coordinates.
    auto& flipped = db->appendEntity(ms, std::make_unique<Circle>());
    flipped.center = {1, 2, 3};
    db->transformEntity(flipped, Matrix3d::rotation(kPi, kXAxis));
    ExpectNear(flipped.extrusion, {0, 0, -1}, "flipped extrusion");
    // The centre is stored in the circle's own coordinates, so it cannot be compared directly.
    // With the extrusion at -Z the X axis is (-1, 0, 0) and the stored centre is about (-1, -2,
    // 3), which ocsToWcs turns back into (1, -2, -3).
    ExpectNear(ocsToWcs(flipped.extrusion, flipped.center), {1, -2, -3}, "flipped centre");

    // A 2D polyline's vertices follow its OCS; a non-uniform scale of its bulges leaves it
    // and its vertices as they were.
    auto& pline = db->appendEntity(ms, std::make_unique<Polyline2d>());
    pline.elevation = 5;
    auto& v0 = db->appendVertex(pline.handle(), std::make_unique<Vertex2d>());
    auto& v1 = db->appendVertex(pline.handle(), std::make_unique<Vertex2d>());
    v1.position = {4, 0, 5};
    v1.bulge = 1.0;
    db->transformEntity(pline, Matrix3d::translation({1, 1, 1}));
    // This vertex was given no position, yet ends at z = 6: the polyline's elevation of 5 plus the
    // move's 1.
    ExpectNear(v0.position, {1, 1, 6}, "first vertex");
    ExpectNear(v1.position, {5, 1, 6}, "second vertex");
    EXPECT_DOUBLE_EQ(pline.elevation, 6);
    // A bulge describes a circular arc. Stretched along one axis only, it would become part of an
    // ellipse, which no bulge can express.
    EXPECT_EQ(CodeOf([&] { db->transformEntity(pline, Matrix3d::scaling(2, 1, 1)); }),
              ErrorCode::CannotScaleNonUniformly);
    ExpectNear(v1.position, {5, 1, 6}, "second vertex after the refused scale");
    EXPECT_DOUBLE_EQ(v1.bulge, 1.0);

    // A lightweight polyline's points stay at one elevation; a mirror turns its bulges.
    auto& lw = db->appendEntity(ms, std::make_unique<LwPolyline>());
    lw.elevation = 5;
    lw.vertices = {{{0, 0}, 0, 0, 1.0, 0}, {{2, 0}, 0.5, 0.5, 0, 0}};
    db->transformEntity(lw, Matrix3d::translation({1, 1, 1}));
    EXPECT_EQ(lw.vertices[0].point, (Point2{1, 1}));
    EXPECT_EQ(lw.vertices[1].point, (Point2{3, 1}));
    EXPECT_DOUBLE_EQ(lw.elevation, 6);
    // Equal in size on all axes, so the bulges allow it, but mirrored in X. Point (3, 1) goes to
    // (-6, 2), the bulge changes sign, and the width 0.5 and the elevation 6 double by the size of
    // the scale, without its sign.
    db->transformEntity(lw, Matrix3d::scaling(-2, 2, 2));
    EXPECT_EQ(lw.vertices[1].point, (Point2{-6, 2}));
    EXPECT_DOUBLE_EQ(lw.vertices[0].bulge, -1.0);
    EXPECT_DOUBLE_EQ(lw.vertices[1].startWidth, 1.0);
    EXPECT_DOUBLE_EQ(lw.elevation, 12);

    // An insert turns its attributes with it.
    auto& insert = db->appendEntity(ms, std::make_unique<BlockReference>());
    auto& attribute = db->appendAttribute(insert.handle(), std::make_unique<Attribute>());
    attribute.position = {1, 0, 0};
    // The turn is about the world origin, so the attribute at (1, 0, 0) swings to (0, 1, 0) and
    // its own rotation grows by the same quarter.
    db->transformEntity(insert, Matrix3d::rotation(kPi / 2, kZAxis));
    ExpectNear(attribute.position, {0, 1, 0}, "attribute");
    EXPECT_NEAR(attribute.rotation, kPi / 2, 1e-12);
    EXPECT_NEAR(insert.rotation, kPi / 2, 1e-12);
}

TEST(DrawingDatabase, ExplodingCopiesTheGraphicsBlockOrChangesNothing) {
    const auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    BlockRecord& graphics = db->addBlock(db->uniqueBlockName("*T"));
    EXPECT_EQ(graphics.name(), "*T1");
    EXPECT_TRUE(graphics.isAnonymous());
    AddLine(*db, graphics.handle(), {0, 0, 0}, {1, 0, 0});

    // A table is placed by its insert: at (10, 0, 0), turned a quarter.
    auto& table = db->appendEntity(ms, std::make_unique<Table>());
    table.block = graphics.handle();
    table.position = {10, 0, 0};
    table.rotation = kPi / 2;
    // The block's line ends at (1, 0, 0). The quarter turn takes that to (0, 1, 0), and the
    // table's position then moves it to (10, 1, 0).
    std::vector<Handle> made = db->explodeToBlock(table, ms);
    ASSERT_EQ(made.size(), 1u);
    const auto& placed = db->open<Line>(made[0]);
    ExpectNear(placed.start, {10, 0, 0}, "table line start");
    ExpectNear(placed.end, {10, 1, 0}, "table line end");
    EXPECT_EQ(placed.owner, ms);

    // A dimension's graphics lie in world coordinates already.
    auto& dim = db->appendEntity(ms, std::make_unique<AlignedDimension>());
    dim.block = graphics.handle();
    // The same block as for the table, now copied without any placement, so its line ends at (1,
    // 0, 0) again.
    made = db->explodeToBlock(dim, ms);
    ASSERT_EQ(made.size(), 1u);
    ExpectNear(db->open<Line>(made[0]).end, {1, 0, 0}, "dimension line end");

    // Without graphics there is nothing to explode; a part that cannot be placed keeps the
    // target as it was.
    EXPECT_EQ(CodeOf([&] { db->explodeToBlock(placed, ms); }), ErrorCode::CannotExplode);
    // The block now holds a line that can be placed, followed by a hatch that cannot. The refusal
    // must therefore not leave a copy of the line behind.
    db->appendEntity(graphics.handle(), std::make_unique<Hatch>());
    // Two counts, because the walk of model space alone would miss an object left in the database
    // but not listed in the block.
    const size_t before = db->entityCount(ms), objectsBefore = db->objectCount();
    EXPECT_EQ(CodeOf([&] { db->explodeToBlock(table, ms); }), ErrorCode::NotImplemented);
    EXPECT_EQ(db->entityCount(ms), before);
    EXPECT_EQ(db->objectCount(), objectsBefore);

    // A copy of a polyline copies its vertices under new handles.
    auto& pline = db->appendEntity(graphics.handle(), std::make_unique<Polyline3d>());
    db->appendVertex(pline.handle(), std::make_unique<Vertex3d>());
    db->setSequenceEnd(pline.handle());
    const auto& copy = db->open<Polyline3d>(db->cloneEntity(pline, ms));
    // Ends the test on a wrong count, since the checks below index the first vertex.
    ASSERT_EQ(copy.vertices.size(), 1u);
    EXPECT_NE(copy.vertices[0], pline.vertices[0]);
    // The copied vertex must belong to the copy. Had it kept the old owner, it would point back
    // into the source block.
    EXPECT_EQ(db->open<Vertex3d>(copy.vertices[0]).owner, copy.handle());
    EXPECT_NE(copy.seqEnd, kNullHandle);
    EXPECT_NE(copy.seqEnd, pline.seqEnd);
}

TEST(DrawingDatabase, TheHeaderKeepsTypedAndRawVariables) {
    Header h;
    // A typed variable is stored in a member of the header and has no raw entry; one that is not
    // typed lives only in the raw list. In both cases get must return the very groups that were
    // set.
    struct Row {
        const char* name;
        Groups groups;
        bool typed;
    };
    const Row rows[] = {
        {"$INSUNITS", {GroupValue::integer(70, 6)}, true},
        {"$EXTMIN", {GroupValue::real(10, 1), GroupValue::real(20, 2), GroupValue::real(30, 3)}, true},
        {"$DIMSCALE", {GroupValue::real(40, 2.5)}, true},
        {"$DWGCODEPAGE", {GroupValue::text(3, "ANSI_1251")}, true},
        {"$ANGBASE", {GroupValue::real(50, 0.5)}, false},
        {"$PROJECTNAME", {GroupValue::text(1, "Bridge")}, false},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(h.set(row.name, row.groups)) << row.name;
        EXPECT_EQ(h.get(row.name), row.groups) << row.name;
        EXPECT_EQ(h.raw(row.name) != nullptr, !row.typed) << row.name;
    }
    EXPECT_EQ(h.insunits, units::kMeters);
    ExpectNear(h.extmin, {1, 2, 3}, "$EXTMIN");
    EXPECT_DOUBLE_EQ(h.dimVars.dimscale(), 2.5);
    EXPECT_EQ(codePageFromName(h.dwgcodepage), 1251);
    // Raw variables stay in the order they came.
    ASSERT_EQ(h.rawVariables().size(), 2u);
    EXPECT_EQ(h.rawVariables()[0].name, "$ANGBASE");
    // Groups that do not give a typed variable's value are kept, not lost.
    EXPECT_FALSE(h.set("$INSUNITS", {GroupValue::text(1, "metres")}));
    // The typed member keeps its last good value while the text lies in the raw list under the
    // same name, so after a refused set the two can differ.
    EXPECT_EQ(h.insunits, units::kMeters);
    EXPECT_EQ(*h.raw("$INSUNITS"), (Groups{GroupValue::text(1, "metres")}));
    EXPECT_FALSE(h.get("$NOSUCHVAR").has_value());
    EXPECT_EQ(versionFromAcadver("ac1015"), Version::R2000);
    // An unknown version gives an empty result and no exception, so callers must test it before
    // use.
    EXPECT_FALSE(versionFromAcadver("AC9999").has_value());
}

TEST(DrawingDatabase, GroupCodesTakeTheValueKindOfTheirRange) {
    // The value kind hangs on the code alone. Codes 80 and 2000 fall outside the known ranges and
    // give Unknown, though 80 lies between codes that have a kind.
    const std::pair<int, GroupType> rows[] = {
        {0, GroupType::String},    {5, GroupType::Handle},   {8, GroupType::String},
        {10, GroupType::Double},   {62, GroupType::Int16},   {90, GroupType::Int32},
        {100, GroupType::String},  {105, GroupType::Handle}, {140, GroupType::Double},
        {160, GroupType::Int64},   {210, GroupType::Double}, {280, GroupType::Int16},
        {290, GroupType::Bool},    {310, GroupType::Binary}, {330, GroupType::Handle},
        {370, GroupType::Int16},   {390, GroupType::Handle}, {420, GroupType::Int32},
        {430, GroupType::String},  {1000, GroupType::String}, {1004, GroupType::Binary},
        {1005, GroupType::Handle}, {1040, GroupType::Double}, {1070, GroupType::Int16},
        {1071, GroupType::Int32},  {80, GroupType::Unknown},  {2000, GroupType::Unknown},
    };
    for (const auto& [code, type] : rows)
        EXPECT_EQ(groupTypeOf(code), type) << code;
    // A real given for an integer code is converted by dropping the fraction: 3.9 becomes 3, not
    // 4. Text for a real code has no such conversion and throws.
    EXPECT_EQ(GroupValue::of(70, 3.9).asInt(), 3);
    EXPECT_EQ(CodeOf([] { GroupValue::of(40, std::string("x")); }), ErrorCode::InvalidInput);
    // Reading a value as a kind it does not hold gives zero and does not throw, so a zero alone
    // does not prove that a number was there.
    EXPECT_EQ(GroupValue::text(1, "a").asDouble(), 0.0);
}

TEST(DrawingDatabase, TheObjectCoordinateSystemFollowsTheArbitraryAxisRule) {
    struct Row {
        Vector3 extrusion;
        Vector3 xAxis;
    };
    // Near Z the X axis is world Y x extrusion, elsewhere world Z x extrusion. So (1, 0, 0) gives
    // (0, 1, 0), and (0, 1, 0) gives (-1, 0, 0).
    const Row rows[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {-1, 0, 0}},
        {{0.01, 0, 1}, {1, 0, -0.01}},  // within 1/64 of Z: world Y x Z
    };
    for (const Row& row : rows) {
        const Ocs ocs(row.extrusion);
        // The last row's extrusion and X axis are not of unit length, so the expected axis is
        // normalized before it is compared with the one computed.
        ExpectNear(ocs.xAxis, row.xAxis.normalized(), "X axis");
        const Point3 p{1.5, -2, 7};
        // A point only survives the way there and back if the three axes are perpendicular and of
        // unit length, so this also checks the axes that the rows do not list.
        ExpectNear(ocs.toOcs(ocs.toWcs(p)), p, "round trip");
    }
}

}  // namespace
}  // namespace drawing
