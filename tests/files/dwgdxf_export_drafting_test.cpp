// The drawing export of the drafting kinds: polygons, meshes, texts with their special signs,
// groups, drawing views, hatches and symbols as blocks with their references, read back by the
// program's DXF reader and by the peer ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/named_color_table.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/hatch_curves.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "drafting/hatch_pattern.h"
#include "drafting/line_pattern_table.h"
#include "drafting/poly_class.h"
#include "drafting/symbol_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "facets/facet_cache.h"
#include "files/drawing/database.h"
#include "files/drawing/dxf_reader.h"
#include "files/dwgdxf/db_filler.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "files/import_helpers.h"
#include "files/dxf_peer_support.h"
#include "math/matrix3d.h"
#include "model/mesh_class.h"
#include "document/links/link_mgr.h"
#include "model/model_test_support.h"

namespace {

using drawing::Database;

constexpr double kPi = 3.141592653589793;

// Keeps the entities of one block that cast to T, in the order the block holds them. The pointers
// reach into the database, so it must outlive the result. Several tests match entry i with the
// i-th thing they created, so they also rely on the order in which the export writes.
template <class T> std::vector<T*> EntitiesOf(const Database& db, drawing::Handle block) {
    std::vector<T*> out;
    for (drawing::Entity& e : db.entities(block))
        if (auto* t = drawing::tryCast<T>(&e))
            out.push_back(t);
    return out;
}

// Compares a point of the drawing database with a point of the model. The checks are non-fatal, so
// a wrong point reports every bad coordinate and the test goes on to the next one.
void ExpectPoint(const drawing::Point3& got, const Pt3D& want, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Gives each test a document to fill, a temporary directory for the exported files, and two ways
// out: Fill stops at the database in memory, while ExportAndRead goes through a DXF file on disk.
class DwgExportDraftingTest : public GeiTest {
protected:
    // The base class sets up first and is torn down last, so the line patterns and the colour
    // table are handled while its set-up stands. The colour table is created only if none exists,
    // and the flag remembers that for TearDown.
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        if (!gNamedColorTable) {
            NamedColorTable_Create();
            ownColours_ = true;
        }
    }
    void TearDown() override {
        // A table that existed before SetUp is left alone, since it does not belong to this
        // fixture.
        if (ownColours_)
            NamedColorTable_Delete();
        GeiTest::TearDown();
    }
    // Every entity so far deleted: the next case's export sees only its own.
    void Clear() {
        // The entities are marked deleted and stay in the list, so pointers taken earlier still
        // lead to objects. Tests that loop over cases call this first, or a later export would
        // also contain the shapes of the earlier rounds.
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            e->GetEnt()->SetDeleted(1);
    }
    // Returns its argument with its own type, so an entity can be built, added and configured in
    // one expression. The tests do not delete what they pass here.
    template <class T> T* Add(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    // Fills a database directly from the document, with no file written or read. A failure in a
    // test that uses it therefore lies in the filling and not in the DXF writer or reader. The
    // default factor of 1 leaves coordinates in model units.
    std::unique_ptr<Database> Fill(double factor = 1.0, int32_t code = 27) {
        auto db = drawing::createDatabase();
        DbFiller filler(code);
        filler.init(factor);
        filler.fillDatabase(*db, 2);
        return db;
    }
    // Exported through the driver (units 1 inches, 4 millimetres) and read back by our reader.
    std::unique_ptr<Database> ExportAndRead(const std::string& name, int16_t units = 1, int32_t version = 3) {
        // The path is kept so that a test can hand the same file to the peer after checking what
        // our own reader found.
        path_ = temp_.file(name);
        // This has to be EXPECT_TRUE, because the ASSERT macros return without a value and cannot
        // stand in a function that returns one. Callers stop at their own ASSERT_TRUE on the
        // database instead.
        EXPECT_TRUE(DxfWriter_Export(FileSpec(path_.c_str()), 2, 1, units, version));
        return drawing::readDxfFile(path_);
    }
    // The "Bolt" symbol (a circle and a line) and two instances at (1,0,0) and (5,0,0), scale 2
    // and turned 90 degrees.
    SymbolClass* AddBoltSymbol() {
        // Returns the definition, through whose Instances() the tests reach the two placements in
        // the order they are made here.
        SymbolClass* bolt = nullptr;
        EXPECT_EQ(SymbolClass_CreateDefinition(&bolt, Pt3D(0, 0, 0), "Bolt"), 1);
        bolt->Header.consumed = 1;
        ImpResult r = 0;
        // With the scale of 2 and the turn of 90 degrees below, the circle of radius 0.5 is drawn
        // with radius 1. The line from (-1,0,0) to (1,0,0) becomes, for the instance at (1,0,0),
        // one from (1,-2,0) to (1,2,0), four units long.
        auto* circle = Add(new CircleClass(Pt3D(0, 0, 0), 0.5));
        auto* line = Add(new LineClass(Pt3D(-1, 0, 0), Pt3D(1, 0, 0)));
        line->Changed();
        EXPECT_EQ(ImpAddToSymbol(&r, bolt, circle), 0);
        EXPECT_EQ(ImpAddToSymbol(&r, bolt, line), 0);
        const double scale[3] = {2, 2, 2};
        const double rotation[3] = {0, 0, 90};
        for (double x : {1.0, 5.0}) {
            const Pt3D at(x, 0, 0);
            // The 1 says that one placement point is passed, and the 0 after the point asks for no
            // mirroring.
            SymbolClass* instance = SymbolClass_NewInstance(bolt, 1, &at, 0, scale, rotation);
            instance->Changed();
            Add(instance);
        }
        return bolt;
    }

    zdtest::TempDir temp_;
    // The last file written by ExportAndRead. Tests that call DxfWriter_Export themselves keep
    // their own path and do not set this one.
    std::string path_;
    // True only while the colour table is one that SetUp created.
    bool ownColours_ = false;
};

// ---- polygons and meshes ---------------------------------------------------------------------

TEST_F(DwgExportDraftingTest, PolygonsBySubtype) {
    // A rectangle in the order of its outline.
    const Pt3D quad[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0)};
    // Five corners cannot fit the four of a 2D solid, so this outline shows what the same subtype
    // becomes when the solid is no option.
    const Pt3D five[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 1, 0), Pt3D(1, 2, 0), Pt3D(-1, 1, 0)};
    // Each row gives the subtype, the outline and how many solids and polylines must come out.
    // Subtype 5 gives a solid with four corners but a polyline with five, subtype 6 with five
    // corners gives a polyline, and subtypes 3 and 14 give neither.
    struct Case {
        uint8_t kind;
        const Pt3D* points;
        int32_t n;
        size_t solids, polylines;
    } cases[] = {
        {5, quad, 4, 1, 0}, {5, five, 5, 0, 1}, {6, five, 5, 0, 1}, {3, quad, 4, 0, 0}, {14, quad, 4, 0, 0},
    };
    for (const Case& c : cases) {
        // Packs subtype and corner count into one number for the failure message: subtype 5 with 4
        // points shows as 54, subtype 14 with 4 points as 144.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.n);
        Clear();
        auto* poly = Add(new PolyClass(c.points, c.n, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
        poly->Header.subtype = c.kind;
        // Produces the display points in DPts, which the polyline is compared with further down.
        poly->Tessellate(0, 0, 0);
        auto db = Fill();
        const auto solids = EntitiesOf<drawing::Solid2d>(*db, db->modelSpaceId());
        const auto polylines = EntitiesOf<drawing::Polyline3d>(*db, db->modelSpaceId());
        // The counts are asserted, not just expected, because entry 0 is read below. In the corner
        // check, i = 2 and i = 3 become 5 - i = 3 and 2, so the solid's third corner must be
        // quad[3] = (0,1,0) and its fourth quad[2] = (2,1,0).
        ASSERT_EQ(solids.size(), c.solids);
        ASSERT_EQ(polylines.size(), c.polylines);
        // The 2D solid's corners run 0, 1, 3, 2 round its outline.
        if (c.solids)
            for (int i = 0; i < 4; ++i)
                ExpectPoint(solids[0]->corners[static_cast<size_t>(i)], quad[i < 2 ? i : 5 - i]);
        if (c.polylines) {
            // The polyline is expected to follow the points the polygon shows on screen, so the
            // wanted list is copied from its display points and not from the five input corners.
            std::vector<Pt3D> shown;
            for (int32_t i = 0; i < poly->NumDPts; ++i)
                shown.emplace_back(&poly->DPts[i]);
            // These are handles, not vertex objects, so each is opened through the database to get
            // its position.
            const auto vertices = polylines[0]->vertices;
            ASSERT_EQ(vertices.size(), shown.size());
            // Two empty lists would have equal sizes and pass, so at least two points are
            // demanded.
            ASSERT_GE(shown.size(), 2u);
            for (size_t i = 0; i < shown.size(); ++i)
                ExpectPoint(db->open<drawing::Vertex3d>(vertices[i]).position, shown[i], 1e-6);
        }
    }
}

// Checks that each face becomes a separate 3D face with the right corners, that a triangle is
// filled up to four corners, and that a mesh of the other subtype or without faces writes none.
TEST_F(DwgExportDraftingTest, MeshFacesBecomeThreeDFaces) {
    // The formula makes every vertex different, for example 4 gives (4, 8, 1) and 7 gives (7,
    // 24.5, 1). A wrong index therefore lands on a visibly wrong point.
    std::vector<Pt3D> points;
    for (int i = 0; i < 12; ++i)
        points.emplace_back(i, i * i * 0.5, i % 3);
    MeshFace faces[2];
    // The -1 in the fourth place marks a triangle, while the second face uses all four places.
    faces[0].vertex[0] = 4, faces[0].vertex[1] = 7, faces[0].vertex[2] = 9, faces[0].vertex[3] = -1;
    faces[1].vertex[0] = 4, faces[1].vertex[1] = 7, faces[1].vertex[2] = 9, faces[1].vertex[3] = 11;
    for (uint8_t subtype : {1, 2}) {
        SCOPED_TRACE(static_cast<int>(subtype));
        Clear();
        auto* mesh = Add(new MeshClass());
        mesh->SetVertices(points.data(), static_cast<int32_t>(points.size()));
        ASSERT_EQ(mesh->AssignFaces(faces, 2), 1);
        mesh->Header.subtype = subtype;
        Add(new MeshClass())->Header.subtype = 1;  // no faces: nothing
        // This mesh goes through a real file, so the corners are checked after both writing and
        // reading.
        auto db = ExportAndRead("mesh.dxf");
        ASSERT_TRUE(db);
        const auto written = EntitiesOf<drawing::Face>(*db, db->modelSpaceId());
        // Subtype 2 has the same vertices and faces as subtype 1 and still must write no 3D faces.
        if (subtype != 1) {
            EXPECT_TRUE(written.empty());
            continue;
        }
        // Exactly two: the mesh without faces that was added beside this one contributes none.
        ASSERT_EQ(written.size(), 2u);
        // The triangle 4, 7, 9 comes back with its first corner repeated as the fourth, which is
        // how a 3D face with four fixed corners holds a triangle.
        const int want[2][4] = {{4, 7, 9, 4}, {4, 7, 9, 11}};
        for (int f = 0; f < 2; ++f)
            for (int c = 0; c < 4; ++c)
                ExpectPoint(written[static_cast<size_t>(f)]->corners[static_cast<size_t>(c)], points[static_cast<size_t>(want[f][c])]);
    }
}

// ---- texts ----------------------------------------------------------------------------------

TEST(DwgExportText, SpecialSignsAndUnderlineAsTextCodes) {
    // Degree, plus-minus and diameter signs get their named codes, and other bytes above 127 get
    // %% and their decimal value, so \xE9 becomes %%233. Style 4 puts %%u in front, even of an
    // empty text, while style 1 adds nothing. The literals are split, as in "5\xB1" "1", because a
    // hex escape would otherwise take the following digit into itself.
    struct Case {
        const char* text;
        uint8_t style;
        const char* encoded;
    } cases[] = {
        {"90\xB0", 0, "90%%D"},     {"90\xB0", 4, "%%u90%%D"}, {"5\xB1" "1", 0, "5%%P1"},
        {"\xD8" "20", 0, "%%C20"},  {"caf\xE9", 0, "caf%%233"}, {"plain", 1, "plain"},
        {"", 4, "%%u"},             {"\xFF\x80", 0, "%%255%%128"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DbFiller::encodeText(c.text, c.style), c.encoded) << c.text;
    // The longest text the model holds grows to five times its length and the prefix, uncut.
    const std::string full(255, '\xE9');
    // Each \xE9 grows from one byte to the five of %%233 and the underline adds the three of %%u,
    // so the result has 255 * 5 + 3 = 1278 characters.
    EXPECT_EQ(DbFiller::encodeText(full, 4).size(), 255u * 5 + 3);
}

// ---- the peer --------------------------------------------------------------------------------

using zdtest::HasEzdxf;

// Runs the check script on one exported file and returns its result line. Error output is folded
// into standard output so that both reach the helper through the same pipe.
std::string PeerLine(const std::string& path) {
    return zdtest::PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" + path +
                            "' 2>&1");
}

TEST_F(DwgExportDraftingTest, TextsKeepPlaceHeightAngleAndSigns) {
    const char* texts[] = {"90\xB0", "5\xB1" "1", "\xD8" "20", "caf\xE9"};
    for (int i = 0; i < 4; ++i) {
        // The text, place and angle all depend on i, so two texts swapped or sharing a value would
        // be noticed.
        auto* t = Add(new TextClass(Pt3D(i, 2 * i, 0), texts[i]));
        t->SetHeight(0.25, false);
        t->SetAngle(30.0 * i);
        if (i == 0)
            t->SetFontFlags(4);
        t->Changed();
    }
    auto db = ExportAndRead("texts.dxf", 4);
    ASSERT_TRUE(db);
    const auto written = EntitiesOf<drawing::Text>(*db, db->modelSpaceId());
    ASSERT_EQ(written.size(), 4u);
    const char* encoded[] = {"%%u90%%D", "5%%P1", "%%C20", "caf%%233"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Our reader hands back the codes as they stand in the file, so the comparison is with the
        // encoded form and not with the original signs.
        EXPECT_EQ(written[static_cast<size_t>(i)]->textString, encoded[i]);
        // Text 1, placed at (1, 2, 0), must come back at (25.4, 50.8, 0) with height 6.35 and a
        // rotation of 30 degrees, about 0.5236.
        ExpectPoint(written[static_cast<size_t>(i)]->position, Pt3D(i * 25.4, 2 * i * 25.4, 0));
        EXPECT_NEAR(written[static_cast<size_t>(i)]->height, 0.25 * 25.4, 1e-9);
        EXPECT_NEAR(written[static_cast<size_t>(i)]->rotation, 30.0 * i * 3.141592653589793 / 180.0, 1e-6);
    }
    // The checks above need only the program's own reader and therefore run whether or not ezdxf
    // is installed. Checks that depend on the peer belong below this line.
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    const std::string json = PeerLine(path_);
    EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
    // ezdxf shows the named codes as the signs they stand for (this version leaves the numbered
    // code %%nnn as it stands).
    for (const char* shown : {"[\"%%u90%%D\", \"90\\u00b0\"]", "[\"5%%P1\", \"5\\u00b11\"]",
                              "[\"%%C20\", \"\\u00d820\"]", "[\"caf%%233\", \"caf"})
        EXPECT_NE(json.find(shown), std::string::npos) << shown << "\n" << json;
}

// The numbers of the peer's flat list after the key (its first list of lists), one list each.
std::vector<std::vector<double>> PeerLists(const std::string& json, const std::string& key) {
    // A small scanner for one known shape of output, not a JSON parser. From "key": [[0, 0, 1],
    // [2, 3]] it returns {0, 0, 1} and {2, 3}. The inner lists must be flat, because the first
    // closing bracket ends a list.
    std::vector<std::vector<double>> out;
    size_t at = json.find("\"" + key + "\": [");
    // A missing key gives an empty result, which the callers catch when they assert the number of
    // lists.
    if (at == std::string::npos)
        return out;
    // The search starts at the key's opening quote, so it finds the outer bracket; one step
    // further stands the first inner list.
    at = json.find('[', at) + 1;
    while (at < json.size()) {
        while (at < json.size() && (json[at] == ' ' || json[at] == ','))
            ++at;
        // After the separators, something other than an opening bracket means the outer list has
        // ended.
        if (at >= json.size() || json[at] != '[')
            break;
        ++at;
        std::vector<double> list;
        while (at < json.size() && json[at] != ']') {
            char* end = nullptr;
            const double v = std::strtod(json.c_str() + at, &end);
            // strtod leaves end at its starting place when there is no number there, as at a
            // comma. Stepping over that character keeps the loop moving; without it the loop would
            // stay on the comma for ever.
            if (end == json.c_str() + at) {
                ++at;
                continue;
            }
            list.push_back(v);
            at = static_cast<size_t>(end - json.c_str());
        }
        out.push_back(list);
        // Steps past the closing bracket so that the outer loop sees the next separator or the
        // end.
        ++at;
    }
    return out;
}

// Texts on their own planes: the extrusion is the text's normal, the insertion point in its
// object coordinates and the rotation that of the baseline (the text's X axis turned by its
// angle about the normal); our reader and ezdxf find the text where it stands and the baseline
// where it runs.
TEST_F(DwgExportDraftingTest, TextsStandOnTheirOwnPlanes) {
    // The tilted normal is the Z axis turned 40 degrees about X. With X as the text's own axis,
    // normal cross X gives (0, c40, s40), which is the direction wanted for the text turned by 90
    // degrees.
    const double c40 = std::cos(40 * kPi / 180), s40 = std::sin(40 * kPi / 180);
    const Pt3D tilted(0, -s40, c40);
    struct Case {
        const char* what;
        Pt3D at, normal, xAxis;
        double angle;
        Pt3D baseline;  // where the text runs, in world coordinates
    } cases[] = {
        {"flat, turned", Pt3D(1, 2, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 30, Pt3D(std::cos(kPi / 6), 0.5, 0)},
        {"on a tilted plane", Pt3D(2, 1, 3), tilted, Pt3D(1, 0, 0), 0, Pt3D(1, 0, 0)},
        {"turned up its tilted plane", Pt3D(-1, 4, 2), tilted, Pt3D(1, 0, 0), 90, Pt3D(0, c40, s40)},
        {"on the side plane", Pt3D(0, 3, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0), 0, Pt3D(0, 1, 0)},
        {"seen from below", Pt3D(3, -2, -1), Pt3D(0, 0, -1), Pt3D(1, 0, 0), 0, Pt3D(1, 0, 0)},
    };
    // The five texts share one document, and entry i read back is matched with case i by its
    // position. For the text seen from below, the arbitrary-axis rule turns the extrusion (0, 0,
    // -1) into an object X axis of (-1, 0, 0), so a baseline along world +X needs a stored
    // rotation of half a turn.
    for (const Case& c : cases) {
        auto* t = Add(new TextClass(c.at, "A"));
        t->normal = c.normal;
        t->xAxis = c.xAxis;
        // The Y axis is derived from the other two, so the three stay a right-handed set whatever
        // the case gives.
        t->yAxis = c.normal.Cross(c.xAxis);
        t->SetHeight(0.25, false);
        t->SetAngle(c.angle);
        t->Changed();
    }
    // At R2000 and at R12, which writes the same extrusions.
    for (int16_t version : {3, 0}) {
        SCOPED_TRACE(version);
        auto db = ExportAndRead("plane_texts.dxf", 4, version);
        ASSERT_TRUE(db);
        const auto written = EntitiesOf<drawing::Text>(*db, db->modelSpaceId());
        ASSERT_EQ(written.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.what);
            const drawing::Text& t = *written[i];
            ExpectPoint(t.extrusion, c.normal, 1e-12);
            // The position is stored in object coordinates, so it is taken back to the world
            // before it is compared with the model's place in millimetres.
            ExpectPoint(drawing::ocsToWcs(t.extrusion, t.position), c.at * 25.4, 1e-9);
            // Rebuilds the baseline as a reader would: the object axes follow from the extrusion
            // alone, and the rotation turns from the object X axis towards the object Y axis.
            const drawing::Ocs ocs(t.extrusion);
            const drawing::Vector3 runs = ocs.xAxis * std::cos(t.rotation) + ocs.yAxis * std::sin(t.rotation);
            ExpectPoint(runs, c.baseline, 1e-6);
            // The rotation must lie from 0 up to but not including a full turn, so a negative
            // angle fails even if it points the same way.
            EXPECT_GE(t.rotation, 0.0);
            EXPECT_LT(t.rotation, 2 * kPi);
        }
        REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
        const std::string json = PeerLine(path_);
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        const auto places = PeerLists(json, "textplaces");
        ASSERT_EQ(places.size(), std::size(cases)) << json;
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what);
            const std::vector<double>& p = places[i];
            // Nine numbers for each text: the normal, the place in world coordinates and the
            // baseline direction, three of each.
            ASSERT_EQ(p.size(), 9u);
            ExpectPoint(drawing::Point3{p[0], p[1], p[2]}, cases[i].normal, 1e-12);
            ExpectPoint(drawing::Point3{p[3], p[4], p[5]}, cases[i].at * 25.4, 1e-9);
            ExpectPoint(drawing::Point3{p[6], p[7], p[8]}, cases[i].baseline, 1e-6);
        }
    }
}

// ---- groups, hatches, symbols ----------------------------------------------------------------

TEST_F(DwgExportDraftingTest, GroupsWriteTheirMembersOnceScaledAndLeaveThemAsTheyWere) {
    // A member can be reached both through its group and through the document's own list, so the
    // test asks for exactly one line and one circle, scaled to millimetres.
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 2, 0)));
    line->Changed();
    auto* circle = Add(new CircleClass(Pt3D(3, 0, 0), 0.5));
    EntData* group = nullptr;
    ImpResult r = 0;
    ASSERT_EQ(ImpCreateGroup(&r, "pair", &group), 0);
    // Creating the group does not stand in for adding it to the document; the test does both
    // before the members join.
    Add(group);
    ASSERT_EQ(ImpAddToGroup(&r, line, group), 0);
    ASSERT_EQ(ImpAddToGroup(&r, circle, group), 0);
    group->Changed();
    // Taken after joining the group and before the export, because joining is what sets the field.
    // The assertion that it is not zero makes the later comparison mean something.
    const uint8_t lineHidden = line->Header.consumed, circleHidden = circle->Header.consumed;
    ASSERT_NE(lineHidden, 0);
    const int32_t count = DocEntities()->Count();
    auto db = ExportAndRead("group.dxf", 4);
    ASSERT_TRUE(db);
    const auto lines = EntitiesOf<drawing::Line>(*db, db->modelSpaceId());
    const auto circles = EntitiesOf<drawing::Circle>(*db, db->modelSpaceId());
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(circles.size(), 1u);
    ExpectPoint(lines[0]->end, Pt3D(25.4, 50.8, 0));
    EXPECT_NEAR(circles[0]->radius, 12.7, 1e-9);
    ExpectPoint(circles[0]->center, Pt3D(3 * 25.4, 0, 0));
    // The document as before: no copies, the members' fields untouched.
    EXPECT_EQ(DocEntities()->Count(), count);
    EXPECT_EQ(line->Header.consumed, lineHidden);
    EXPECT_EQ(circle->Header.consumed, circleHidden);
    // The coordinates are compared exactly, without a tolerance. Scaling the members by 25.4 in
    // place and dividing back afterwards could leave a rounding error, and that would fail here.
    Pt3D a, b;
    line->GetPts(&a, 0);
    line->GetPts(&b, 1);
    EXPECT_EQ(b.x, 1.0);
    EXPECT_EQ(b.y, 2.0);
    EXPECT_EQ(a.x, 0.0);
    EXPECT_EQ(static_cast<GroupClass*>(group)->Members().size(), 2u);
}

// The hatch must be written as plain lines that match its display segments in number, with no
// hatch entity in the drawing.
TEST_F(DwgExportDraftingTest, HatchesWriteTheirLinesOnThePatternInsideTheBoundary) {
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)};
    std::vector<EntData*> square;
    for (int i = 0; i < 4; ++i) {
        // The remainder joins the last corner back to the first, so the four sides close the
        // boundary.
        auto* side = Add(new LineClass(c[i], c[(i + 1) % 4]));
        side->Changed();
        square.push_back(side);
    }
    HatchPattern pattern;
    pattern.SetName("Rows");
    HatchLayer layer;
    // Rows 0.5 apart in a square of side 2 put lines at 0.5, 1 and 1.5 inside it, which is why at
    // least three segments are asked for below.
    layer.layerHeight = 0.5;
    pattern.layers.push_back(layer);
    HatchClass* hatch = HATCH_MakeHatch(square, pattern);
    ASSERT_NE(hatch, nullptr);
    // The display points come in pairs, a start and an end for each segment.
    const int32_t segments = hatch->NumDPts / 2;
    ASSERT_GE(segments, 3);
    auto db = ExportAndRead("hatch.dxf");
    ASSERT_TRUE(db);
    const auto lines = EntitiesOf<drawing::Line>(*db, db->modelSpaceId());
    ASSERT_EQ(static_cast<int32_t>(lines.size()), 4 + segments);
    EXPECT_TRUE(EntitiesOf<drawing::Hatch>(*db, db->modelSpaceId()).empty());
    int onPattern = 0;
    // The four sides were created before the hatch and are expected first, so entries from 4 on
    // are the hatch's lines.
    for (size_t i = 4; i < lines.size(); ++i) {
        const drawing::Line& l = *lines[i];
        // Rows of the pattern: horizontal, at multiples of the layer height, inside the square.
        EXPECT_NEAR(l.start.y, l.end.y, 1e-9);
        // Dividing by the layer height turns the rule into a whole number: a line at y = 1.5 gives
        // row 3, while one at 1.6 would give 3.2 and fail.
        const double row = l.start.y / 0.5;
        EXPECT_NEAR(row, std::round(row), 1e-9);
        for (const drawing::Point3& p : {l.start, l.end}) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 2 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, 2 + 1e-9);
        }
        ++onPattern;
    }
    EXPECT_EQ(onPattern, segments);
    // Drops the hatch's links while the document and the boundary lines still exist, before the
    // fixture is torn down.
    LinkMgr::UnlinkEntity(hatch, 0, 0);
}

// Follows a symbol through the file: the definition becomes a block, its members go inside it, and
// each instance becomes a reference with position, scale and rotation.
TEST_F(DwgExportDraftingTest, SymbolsBecomeBlocksWithTheirMembersAndInserts) {
    SymbolClass* bolt = AddBoltSymbol();
    const int32_t count = DocEntities()->Count();
    auto db = ExportAndRead("symbols.dxf");
    ASSERT_TRUE(db);
    const drawing::Handle block = db->findRecord(drawing::TableKind::Block, "Bolt");
    ASSERT_TRUE(block);
    EXPECT_EQ(EntitiesOf<drawing::Circle>(*db, block).size(), 1u);
    EXPECT_EQ(EntitiesOf<drawing::Line>(*db, block).size(), 1u);
    // The total rules out further entities in the block beyond the circle and the line counted
    // above.
    EXPECT_EQ(db->entityCount(block), 2u);
    // The members live in the block only.
    EXPECT_TRUE(EntitiesOf<drawing::Circle>(*db, db->modelSpaceId()).empty());
    const auto inserts = EntitiesOf<drawing::BlockReference>(*db, db->modelSpaceId());
    ASSERT_EQ(inserts.size(), 2u);
    // The two references must come in the order in which the instances were made, as the loop
    // pairs them by index here and with bolt->Instances() below.
    const double xs[2] = {1, 5};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(inserts[i]->block, block);
        ExpectPoint(inserts[i]->position, Pt3D(xs[i], 0, 0));
        EXPECT_NEAR(inserts[i]->scale.x, 2.0, 1e-12);
        EXPECT_NEAR(inserts[i]->scale.y, 2.0, 1e-12);
        EXPECT_NEAR(inserts[i]->rotation, 3.141592653589793 / 2, 1e-12);
        // The block's line through the reference lands where the instance draws it.
        const drawing::Matrix3d xf = inserts[i]->blockTransform(db->open<drawing::BlockRecord>(block).origin);
        // The member's end at (1,0,0) is scaled by 2, turned by 90 degrees and moved, so it lands
        // at (1,2,0) for the first reference and at (5,2,0) for the second.
        const auto& member = *EntitiesOf<drawing::Line>(*db, block)[0];
        const drawing::Point3 end = xf.apply(member.end);
        const Pt3D memberEnd(1, 0, 0);
        auto* instance = static_cast<SymbolClass*>(bolt->Instances()[i]);
        const Pt3D want = TransformPoint(&memberEnd, &instance->transform);
        ExpectPoint(end, want, 1e-9);
    }
    EXPECT_EQ(DocEntities()->Count(), count);
    EXPECT_STREQ(bolt->SymbolName(), "Bolt");
    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    const std::string json = PeerLine(path_);
    EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
    EXPECT_NE(json.find("\"INSERT\": 2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"Bolt\": {\"CIRCLE\": 1, \"LINE\": 1}"), std::string::npos) << json;
}

// The "Bolt" references in millimetres, a mirrored one of each kind beside them, imported back
// in millimetres: one definition whose instances draw the circle and the line where the
// originals drew them (the members are scaled once, in the definition).
TEST_F(DwgExportDraftingTest, SymbolReferencesComeBackAsInstancesOfTheSameGeometry) {
    // Two plain instances come from the helper and two mirrored ones follow: mirror 1 at (-3,2,0)
    // turned 30 degrees and mirror 2 at (-3,4,0) turned 60 degrees, both scaled by 1.5.
    SymbolClass* bolt = AddBoltSymbol();
    for (uint8_t mirror : {1, 2}) {
        const double scale[3] = {1.5, 1.5, 1.5};
        const double rotation[3] = {0, 0, 30.0 * mirror};
        const Pt3D at(-3, 2.0 * mirror, 0);
        SymbolClass* instance = SymbolClass_NewInstance(bolt, 1, &at, mirror, scale, rotation);
        instance->Changed();
        Add(instance);
    }
    // A copy of the list, taken before the import, so the originals stay fixed whatever the import
    // adds.
    const std::vector<EntData*> originals = bolt->Instances();
    ASSERT_EQ(originals.size(), 4u);
    const std::string path = temp_.file("bolts.dxf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 4, 3));
    // The list length at this point separates old from new: the loop below skips every entity
    // whose position is lower, which leaves those the import appended.
    const int32_t before = DocEntities()->Count();
    ASSERT_TRUE(DxfReader_Import(FileSpec(path.c_str()), 4, true, true, true));
    std::vector<SymbolClass*> definitions, instances;
    int32_t i = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext(), ++i) {
        auto* s = dynamic_cast<SymbolClass*>(e->GetEnt());
        if (i < before || !s || s->IsDeleted(255))
            continue;
        (s->IsDefinition() ? definitions : instances).push_back(s);
    }
    ASSERT_EQ(definitions.size(), 1u);
    ASSERT_EQ(instances.size(), originals.size());
    // The line's ends and the circle's rim point on +x, through each placement.
    auto drawn = [](SymbolClass* definition, SymbolClass* instance) {
        // Lists the points that show how a definition appears through one instance. The centre
        // alone would not reveal a wrong radius or scale, so the rim point is taken too; for the
        // bolt this gives four points.
        std::vector<Pt3D> points;
        for (EntData* member : definition->Members()) {
            if (member->IsType(QEN_LINE)) {
                for (int k = 0; k < 2; ++k) {
                    Pt3D p;
                    member->GetPts(&p, k);
                    points.push_back(TransformPoint(&p, &instance->transform));
                }
            } else if (member->IsType(QEN_CIRCLE)) {
                Pt3D centre;
                double radius = 0;
                ImpResult r = 0;
                EXPECT_EQ(ImpGetCircle(&r, &centre, &radius, member), 0);
                const Pt3D rim = centre + Pt3D(radius, 0, 0);
                points.push_back(TransformPoint(&centre, &instance->transform));
                points.push_back(TransformPoint(&rim, &instance->transform));
            }
        }
        return points;
    };
    // Instances are paired with originals by their order, so the import must keep the order in
    // which the references were written.
    for (size_t k = 0; k < originals.size(); ++k) {
        SCOPED_TRACE(k);
        const std::vector<Pt3D> want = drawn(bolt, static_cast<SymbolClass*>(originals[k]));
        const std::vector<Pt3D> got = drawn(definitions[0], instances[k]);
        ASSERT_EQ(got.size(), want.size());
        for (const Pt3D& w : want) {
            // Each wanted point looks for its nearest partner, so the members may come back in a
            // different order within the definition. Starting from a huge distance makes an empty
            // list fail.
            double nearest = 1e300;
            for (const Pt3D& g : got)
                nearest = std::min(nearest, (g - w).Length());
            EXPECT_LT(nearest, 1e-9) << w.x << ", " << w.y << ", " << w.z;
        }
    }
}

// Instances placed by one point with scales, turns and mirrors, by two points on tilted planes,
// and on a plane whose normal points down: each reference lands its block's lines where the
// instance draws them (in millimetres), by our reader's block transform and by ezdxf's virtual
// entities, with the extrusion, rotation and scales of the arbitrary-axis rule; a flat
// instance keeps the world Z as its extrusion.
TEST_F(DwgExportDraftingTest, SymbolReferencesKeepTheirWholePlacement) {
    // The base point lies away from the block's origin on purpose. With (0,0,0), a reference
    // placed by the wrong one of the two would still look right.
    SymbolClass* part = nullptr;
    ASSERT_EQ(SymbolClass_CreateDefinition(&part, Pt3D(0.5, 0.25, 0), "Part"), 1);
    part->Header.consumed = 1;
    ImpResult r = 0;
    // A flat line and one that rises out of the block's plane.
    const Pt3D ends[2][2] = {{Pt3D(-1, 0, 0), Pt3D(1, 0.5, 0)}, {Pt3D(0, 0, 0), Pt3D(0.3, 0.7, 1.1)}};
    for (const auto& e : ends) {
        auto* line = Add(new LineClass(e[0], e[1]));
        line->Changed();
        ASSERT_EQ(ImpAddToSymbol(&r, part, line), 0);
    }
    const double c40 = std::cos(40 * kPi / 180), s40 = std::sin(40 * kPi / 180);
    // The field points says whether the placement uses one point or two; towards matters for two
    // points only. In the tilted two-point case, towards minus at is (2, c40, s40), which is two
    // steps along the plane's X axis and one along its Y axis, so the instance is turned within
    // its plane as well as tilted.
    struct Case {
        const char* what;
        int32_t points;
        Pt3D at, towards;
        uint8_t mirror;
        double scale[3];
        double turn;
        Pt3D xAxis, yAxis;
        bool flat;
    } cases[] = {
        {"flat, turned and scaled", 1, Pt3D(3, 1, 0), Pt3D(), 0, {2, 3, 1.5}, 30, Pt3D(1, 0, 0), Pt3D(0, 1, 0), true},
        {"mirrored about Y", 1, Pt3D(-2, 4, 0), Pt3D(), 1, {1, 1, 1}, 45, Pt3D(1, 0, 0), Pt3D(0, 1, 0), true},
        {"mirrored about X", 1, Pt3D(5, -3, 1), Pt3D(), 2, {2, 2, 2}, 200, Pt3D(1, 0, 0), Pt3D(0, 1, 0), true},
        {"two points on a tilted plane", 2, Pt3D(1, 2, 3), Pt3D(3, 2 + c40, 3 + s40), 0, {1.5, 1.5, 1.5}, 0,
         Pt3D(1, 0, 0), Pt3D(0, c40, s40), false},
        {"turned about a tilted normal", 1, Pt3D(0, -1, 2), Pt3D(), 0, {1, 2, 1}, 30, Pt3D(0, 1, 0), Pt3D(0, 0, 1), false},
        {"two points on a plane facing down", 2, Pt3D(-4, -4, 0), Pt3D(-3, -5, 0), 0, {1, 1, 1}, 0,
         Pt3D(1, 0, 0), Pt3D(0, -1, 0), false},
    };
    std::vector<SymbolClass*> instances;
    for (const Case& c : cases) {
        const Pt3D points[2] = {c.at, c.towards};
        const double rotation[3] = {0, 0, c.turn};
        // Both points are passed in every case, together with the count that applies and the axes
        // of the plane the instance stands on.
        SymbolClass* instance =
            SymbolClass_NewInstance(part, c.points, points, c.mirror, c.scale, rotation, &c.xAxis, &c.yAxis);
        ASSERT_NE(instance, nullptr) << c.what;
        instance->Changed();
        instances.push_back(Add(instance));
    }
    // At R2000 and at R12, which writes the same extrusions.
    for (int16_t version : {3, 0}) {
        SCOPED_TRACE(version);
        auto db = ExportAndRead("placements.dxf", 4, version);
        ASSERT_TRUE(db);
        const drawing::Handle block = db->findRecord(drawing::TableKind::Block, "Part");
        ASSERT_TRUE(block);
        const auto blockLines = EntitiesOf<drawing::Line>(*db, block);
        ASSERT_EQ(blockLines.size(), 2u);
        const auto inserts = EntitiesOf<drawing::BlockReference>(*db, db->modelSpaceId());
        ASSERT_EQ(inserts.size(), std::size(cases));
        // Where each instance draws its block's lines, in millimetres.
        auto drawn = [&](size_t i, int line, int end) {
            return TransformPoint(&ends[line][end], &instances[i]->transform) * 25.4;
        };
        // The line that rises out of the block's plane matters here: a wrong Z scale or an
        // extrusion on the wrong side would leave the flat line correct and move only this one.
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what);
            const drawing::BlockReference& insert = *inserts[i];
            const drawing::Matrix3d xf = insert.blockTransform(db->open<drawing::BlockRecord>(block).origin);
            for (int line = 0; line < 2; ++line) {
                ExpectPoint(xf.apply(blockLines[static_cast<size_t>(line)]->start), drawn(i, line, 0), 1e-9);
                ExpectPoint(xf.apply(blockLines[static_cast<size_t>(line)]->end), drawn(i, line, 1), 1e-9);
            }
            // The extrusion must be a unit vector. Planes that are not flat must lean away from
            // world Z; the plane tilted by 40 degrees, for example, has a Z part of about 0.766.
            EXPECT_NEAR(insert.extrusion.length(), 1.0, 1e-12);
            if (cases[i].flat)
                ExpectPoint(insert.extrusion, Pt3D(0, 0, 1), 1e-12);
            else
                EXPECT_LT(insert.extrusion.z, 0.99) << "the reference stands on the instance's plane";
            EXPECT_GE(insert.rotation, 0.0);
            EXPECT_LT(insert.rotation, 2 * kPi);
        }
        // The flat one as its fields say: turned 30 degrees, scaled 2, 3 and 1.5.
        EXPECT_NEAR(inserts[0]->rotation, 30 * kPi / 180, 1e-12);
        ExpectPoint(inserts[0]->scale, Pt3D(2, 3, 1.5), 1e-12);
        // The extrusion is the image of the block's Z axis, turned to the instance's side.
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Pt3D o(0, 0, 0), z(0, 0, 1);
            // Subtracting the image of the origin removes the placement's shift, and normalising
            // removes the scale: a Z scale of 1.5 turns (0,0,1.5) back into (0,0,1).
            Pt3D up = TransformPoint(&z, &instances[i]->transform) - TransformPoint(&o, &instances[i]->transform);
            up.Normalize();
            // The plane's normal is its X axis cross its Y axis. If the transform sends Z to the
            // other side of the plane, the dot product is negative and the direction is turned
            // round before it is compared.
            const Pt3D n = cases[i].xAxis.Cross(cases[i].yAxis);
            if (up.x * n.x + up.y * n.y + up.z * n.z < 0)
                up = up * -1.0;
            ExpectPoint(inserts[i]->extrusion, up, 1e-12);
        }

        REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
        const std::string json = PeerLine(path_);
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
        const auto placements = PeerLists(json, "placements");
        ASSERT_EQ(placements.size(), std::size(cases)) << json;
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what);
            const std::vector<double>& p = placements[i];
            // The 27 numbers are the extrusion at 0 to 2, the origin at 3 to 5, three axes at 6 to
            // 14, and two lines of two points each at 15 to 26.
            ASSERT_EQ(p.size(), 15u + 12u) << "extrusion, origin, three axes and the two lines";
            ExpectPoint(drawing::Point3{p[0], p[1], p[2]}, Pt3D(inserts[i]->extrusion.x, inserts[i]->extrusion.y,
                                                                 inserts[i]->extrusion.z), 1e-12);
            // The ucs: its origin where the block's own origin (not its base point) lands, its axes
            // along the images of the block's axes.
            const Pt3D base(0.5, 0.25, 0), zero(0, 0, 0);
            ExpectPoint(drawing::Point3{p[3], p[4], p[5]}, TransformPoint(&zero, &instances[i]->transform) * 25.4, 1e-9);
            for (int axis = 0; axis < 3; ++axis) {
                // The comparisons turn into 1 or 0, so the tip lies one unit from the base point
                // along the chosen axis. The difference of the two images is that axis as the
                // instance shows it, and its length, the scale, is dropped.
                const Pt3D tip = base + Pt3D(axis == 0, axis == 1, axis == 2);
                Pt3D along = TransformPoint(&tip, &instances[i]->transform) - TransformPoint(&base, &instances[i]->transform);
                along.Normalize();
                const size_t k = 6 + 3 * static_cast<size_t>(axis);
                ExpectPoint(drawing::Point3{p[k], p[k + 1], p[k + 2]}, along, 1e-9);
            }
            for (int line = 0; line < 2; ++line) {
                const size_t k = 15 + 6 * static_cast<size_t>(line);
                ExpectPoint(drawing::Point3{p[k], p[k + 1], p[k + 2]}, drawn(i, line, 0), 1e-9);
                ExpectPoint(drawing::Point3{p[k + 3], p[k + 4], p[k + 5]}, drawn(i, line, 1), 1e-9);
            }
        }
    }
}

// The window is mapped onto the frame, so a view point (x, y) lands at (10 + 2x, 18 + 2y) on the
// sheet. The line from (0,1) to (2,0) must therefore run from corner to corner of the frame.
TEST_F(DwgExportDraftingTest, DrawingViewsWriteTheirContentsOnceWhereTheFrameShowsThem) {
    // A frame from (10, 20) to (14, 18) on the sheet showing the window (0, 0)-(2, 1) of its
    // view: two sheet units per window unit.
    auto* view = Add(new AuxViewClass());
    ImpResult r = 0;
    ASSERT_EQ(ImpSetPoints2(&r, Pt3D(10, 20, 0), Pt3D(14, 18, 0), view), 0);
    view->settings.windowMinX = 0, view->settings.windowMaxX = 2;
    view->settings.windowMinY = 0, view->settings.windowMaxY = 1;
    view->settings.scale = 1.0;
    auto* content = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(2, 0, 0)));
    content->Changed();
    // The content belongs to the view through this id. The assertion below makes sure that the
    // view really has one, otherwise the test would check a line that names no view.
    content->Header.drawingViewId = view->GetId();
    ASSERT_NE(content->Header.drawingViewId, 0);
    const int32_t count = DocEntities()->Count();
    auto db = ExportAndRead("view.dxf");
    ASSERT_TRUE(db);
    const auto lines = EntitiesOf<drawing::Line>(*db, db->modelSpaceId());
    ASSERT_EQ(lines.size(), 1u) << "once, not again through the entity loop";
    ExpectPoint(lines[0]->start, Pt3D(10, 20, 0));
    ExpectPoint(lines[0]->end, Pt3D(14, 18, 0));
    // Nothing copied into the document, the content where it was.
    EXPECT_EQ(DocEntities()->Count(), count);
    // The start still has y = 1 and not the 20 it has on the sheet, so the mapping was not applied
    // to the model's own line.
    Pt3D a;
    content->GetPts(&a, 0);
    EXPECT_EQ(a.y, 1.0);
}

// A group inside a drawing view (a line and a circle, and a group nested in it holding one more
// line) writes its members once at their places on the sheet, whether the view names the
// group alone or its members too; the document keeps its entities as they were.
TEST_F(DwgExportDraftingTest, GroupsInsideDrawingViewsWriteTheirMembersOnce) {
    // Runs the same drawing twice, because members that also name the view can be reached both
    // through the group and on their own, and must still be written once.
    for (bool membersNamed : {false, true}) {
        SCOPED_TRACE(membersNamed ? "the members name the view too" : "the group alone names the view");
        // Both rounds share one document, so the first round's view and group must be out of the
        // way before the second is exported.
        Clear();
        auto* view = Add(new AuxViewClass());
        ImpResult r = 0;
        ASSERT_EQ(ImpSetPoints2(&r, Pt3D(10, 20, 0), Pt3D(14, 18, 0), view), 0);
        view->settings.windowMinX = 0, view->settings.windowMaxX = 2;
        view->settings.windowMinY = 0, view->settings.windowMaxY = 1;
        view->settings.scale = 1.0;
        auto* line = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(2, 0, 0)));
        line->Changed();
        auto* circle = Add(new CircleClass(Pt3D(1, 0.5, 0), 0.25));
        auto* inner = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
        inner->Changed();
        EntData* group = nullptr;
        EntData* nested = nullptr;
        ASSERT_EQ(ImpCreateGroup(&r, "pair", &group), 0);
        ASSERT_EQ(ImpCreateGroup(&r, "inner", &nested), 0);
        Add(group);
        Add(nested);
        // The inner line joins the nested group before that group joins the outer one, so the line
        // is two levels deep and the export has to descend through both.
        ASSERT_EQ(ImpAddToGroup(&r, inner, nested), 0);
        ASSERT_EQ(ImpAddToGroup(&r, line, group), 0);
        ASSERT_EQ(ImpAddToGroup(&r, circle, group), 0);
        ASSERT_EQ(ImpAddToGroup(&r, nested, group), 0);
        group->Changed();
        group->Header.drawingViewId = view->GetId();
        if (membersNamed)
            for (EntData* e : std::vector<EntData*>{line, circle, inner, nested})
                e->Header.drawingViewId = view->GetId();
        const int32_t count = DocEntities()->Count();
        auto db = ExportAndRead("view_group.dxf");
        ASSERT_TRUE(db);
        const auto lines = EntitiesOf<drawing::Line>(*db, db->modelSpaceId());
        const auto circles = EntitiesOf<drawing::Circle>(*db, db->modelSpaceId());
        ASSERT_EQ(lines.size(), 2u) << "each line once";
        ASSERT_EQ(circles.size(), 1u);
        // Two sheet units per window unit, the window's (0, 1) at the frame's (10, 20).
        ExpectPoint(lines[0]->start, Pt3D(10, 20, 0));
        // With (x, y) going to (10 + 2x, 18 + 2y), the inner line from (0,0) to (1,1) becomes
        // (10,18) to (12,20), and the circle at (1, 0.5) with radius 0.25 becomes one at (12,19)
        // with radius 0.5.
        ExpectPoint(lines[0]->end, Pt3D(14, 18, 0));
        ExpectPoint(lines[1]->start, Pt3D(10, 18, 0));
        ExpectPoint(lines[1]->end, Pt3D(12, 20, 0));
        ExpectPoint(circles[0]->center, Pt3D(12, 19, 0));
        EXPECT_NEAR(circles[0]->radius, 0.5, 1e-9);
        EXPECT_EQ(DocEntities()->Count(), count) << "nothing copied into the document";
        // The line, the circle and the nested group: the export must not flatten the nesting in
        // the model.
        EXPECT_EQ(static_cast<GroupClass*>(group)->Members().size(), 3u);
    }
}

// ---- the round trip ----------------------------------------------------------------------------

using zdtest::Installed;

// Puts one of every kind on a sheet, exports it at two versions, imports the first back and
// compares it with the originals, then lets ezdxf and FreeCAD read it. The kinds lie in different
// areas so that a shape found later can be told apart by its place.
TEST_F(DwgExportDraftingTest, ASheetOfEveryKindComesBackAndThePeersReadIt) {
    const Pt3D quad[4] = {Pt3D(10, 0, 0), Pt3D(12, 0, 0), Pt3D(12, 1, 0), Pt3D(10, 1, 0)};
    auto* poly = Add(new PolyClass(quad, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    poly->Header.subtype = 5;
    poly->Tessellate(0, 0, 0);
    const Pt3D meshPoints[4] = {Pt3D(20, 0, 0), Pt3D(21, 0, 0), Pt3D(21, 1, 1), Pt3D(20, 1, 1)};
    auto* mesh = Add(new MeshClass());
    mesh->SetVertices(meshPoints, 4);
    MeshFace face;
    face.vertex[0] = 0, face.vertex[1] = 1, face.vertex[2] = 2, face.vertex[3] = 3;
    ASSERT_EQ(mesh->AssignFaces(&face, 1), 1);
    mesh->Header.subtype = 1;
    Add(new TextClass(Pt3D(0, 5, 0), "\xD8" "20"))->Changed();
    auto* groupLine = Add(new LineClass(Pt3D(0, 8, 0), Pt3D(3, 9, 0)));
    groupLine->Changed();
    auto* groupCircle = Add(new CircleClass(Pt3D(5, 8, 0), 0.75));
    EntData* group = nullptr;
    ImpResult r = 0;
    ASSERT_EQ(ImpCreateGroup(&r, "pair", &group), 0);
    Add(group);
    ASSERT_EQ(ImpAddToGroup(&r, groupLine, group), 0);
    ASSERT_EQ(ImpAddToGroup(&r, groupCircle, group), 0);
    const Pt3D c[4] = {Pt3D(0, -4, 0), Pt3D(2, -4, 0), Pt3D(2, -2, 0), Pt3D(0, -2, 0)};
    std::vector<EntData*> square;
    for (int i = 0; i < 4; ++i) {
        auto* side = Add(new LineClass(c[i], c[(i + 1) % 4]));
        side->Changed();
        square.push_back(side);
    }
    HatchPattern pattern;
    pattern.SetName("Rows");
    HatchLayer layer;
    layer.layerHeight = 0.5;
    pattern.layers.push_back(layer);
    HatchClass* hatch = HATCH_MakeHatch(square, pattern);
    ASSERT_NE(hatch, nullptr);
    // The explosion gives the lines the hatch stands for as separate objects. They are not added
    // to the document, so the export does not see them; the test owns them and deletes them once
    // their ends are copied.
    std::vector<EntData*> hatchLines;
    ASSERT_TRUE(HATCH_ExplodeToLines(hatch, &hatchLines));
    AddBoltSymbol();

    // Every line the drawing must hold: the group's, the square's and the hatch's.
    std::vector<std::pair<Pt3D, Pt3D>> lines;
    // The symbol's line is left out on purpose, as it lives in the block and not in model space.
    for (EntData* l : std::vector<EntData*>{groupLine, square[0], square[1], square[2], square[3]}) {
        Pt3D a, b;
        l->GetPts(&a, 0);
        l->GetPts(&b, 1);
        lines.emplace_back(a, b);
    }
    for (EntData* l : hatchLines) {
        Pt3D a, b;
        l->GetPts(&a, 0);
        l->GetPts(&b, 1);
        lines.emplace_back(a, b);
        delete l;
    }
    const std::string path = temp_.file("sheet.dxf");
    // Both files are written before the import, so neither contains the entities that the import
    // adds to the same document.
    ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 1, 3));
    const std::string r12 = temp_.file("sheet12.dxf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(r12.c_str()), 2, 1, 1, 0));

    const int32_t before = DocEntities()->Count();
    ASSERT_TRUE(DxfReader_Import(FileSpec(path.c_str()), 1, true, true, true));
    std::vector<std::pair<Pt3D, Pt3D>> backLines;
    std::vector<EntData*> backCircles, backMeshes, backPolygons, backDefinitions;
    // Counts positions in the document's list; entities before the old length are the originals
    // and are skipped along with deleted ones.
    int32_t i = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext(), ++i) {
        EntData* d = e->GetEnt();
        if (i < before || d->IsDeleted(255))
            continue;
        // Sorts what came back by type. Kinds without a branch here, such as texts and symbol
        // instances, are passed over and left to the peer's counts.
        if (d->IsType(QEN_LINE)) {
            Pt3D a, b;
            d->GetPts(&a, 0);
            d->GetPts(&b, 1);
            backLines.emplace_back(a, b);
        } else if (d->IsType(QEN_CIRCLE)) {
            backCircles.push_back(d);
        } else if (d->IsType(QEN_MESH)) {
            backMeshes.push_back(d);
        } else if (d->IsType(QEN_POLYGON)) {
            backPolygons.push_back(d);
        } else if (d->IsType(QEN_SYMBOL) && d->IsSubType(SYMBOL_DEFINITION)) {
            backDefinitions.push_back(d);
        }
    }
    // Each line once, end for end (the symbol's members stay in their block).
    for (const auto& [a, b] : lines) {
        // A match needs start on start and end on end, so a line that comes back reversed does not
        // count.
        int found = 0;
        for (const auto& [p, q] : backLines)
            found += (p - a).Length() < 1e-9 && (q - b).Length() < 1e-9;
        EXPECT_GE(found, 1) << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
    // The group's circle (the block's own circle comes back too, at the block's origin).
    int groupCircles = 0;
    // The centre and the radius together pick out the group's circle; the bolt's own circle of
    // radius 0.5 at the origin meets neither.
    for (EntData* circle : backCircles) {
        Pt3D centre;
        double radius = 0;
        ASSERT_EQ(ImpGetCircle(&r, &centre, &radius, circle), 0);
        groupCircles += (centre - Pt3D(5, 8, 0)).Length() < 1e-9 && std::fabs(radius - 0.75) < 1e-9;
    }
    EXPECT_EQ(groupCircles, 1);
    ASSERT_EQ(backMeshes.size(), 1u);
    auto* backMesh = static_cast<MeshClass*>(backMeshes[0]);
    ASSERT_EQ(backMesh->FaceCount, 1);
    for (int k = 0; k < 4; ++k) {
        // Goes from the face's index to the vertex, so the corners are compared in face order even
        // if the vertices are stored in another order.
        const Pt3D v(&backMesh->Vertices[backMesh->Faces[0].vertex[k]]);
        EXPECT_LT((v - meshPoints[k]).Length(), 1e-9) << k;
    }
    ASSERT_EQ(backPolygons.size(), 1u) << "the 2D solid";
    // The rectangle comes back round its outline as it went, not crossed.
    ASSERT_EQ(backPolygons[0]->GetNumPts(), 4);
    // The solid was written with its last two corners exchanged, so this holds only if the import
    // exchanges them back: the third point must again be (12,1,0) and the fourth (10,1,0).
    for (int k = 0; k < 4; ++k) {
        Pt3D p;
        backPolygons[0]->GetPts(&p, k);
        EXPECT_LT((p - quad[k]).Length(), 1e-9) << k;
    }
    // The block comes back as a definition with its two members (references are not read yet).
    ASSERT_EQ(backDefinitions.size(), 1u);
    EXPECT_STREQ(static_cast<SymbolClass*>(backDefinitions[0])->SymbolName(), "Bolt");
    EXPECT_EQ(static_cast<SymbolClass*>(backDefinitions[0])->Members().size(), 2u);

    REQUIRE_PEER(HasEzdxf(), "python3-ezdxf")
    const std::string json = PeerLine(path);
    EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json;
    // The number of lines is built from the wanted list, which holds the five drawn lines and one
    // for each hatch segment; their exact number is not fixed in the test.
    for (const std::string& count : std::vector<std::string>{"\"SOLID\": 1", "\"3DFACE\": 1", "\"TEXT\": 1", "\"CIRCLE\": 1",
                                     "\"INSERT\": 2", "\"LINE\": " + std::to_string(lines.size())})
        EXPECT_NE(json.find(count), std::string::npos) << count << "\n" << json;
    EXPECT_NE(json.find("\"Bolt\": {\"CIRCLE\": 1, \"LINE\": 1}"), std::string::npos) << json;
    // The same kinds at R12 (the 3D polylines there are heavy polylines, the 2D solid stays).
    const std::string json12 = PeerLine(r12);
    EXPECT_NE(json12.find("\"errors\": []"), std::string::npos) << json12;
    for (const char* count : {"\"SOLID\": 1", "\"3DFACE\": 1", "\"TEXT\": 1", "\"INSERT\": 2"})
        EXPECT_NE(json12.find(count), std::string::npos) << count << "\n" << json12;
    // Needed before tear-down as in the hatch test; the peer runs that follow use only the file.
    LinkMgr::UnlinkEntity(hatch, 0, 0);
    // FreeCAD (its importer without the drafting workbench takes no 2D solids, 3D faces or
    // texts): every line, the circle, and each reference as the block's circle and line scaled
    // twice, in FreeCAD's millimetres (a circle of 2 pi inches and a line of 4 inches).
    REQUIRE_PEER(Installed("freecadcmd"), "freecadcmd")
    std::FILE* pipe = ::popen(("ZD_DXF_FILE='" + path + "' freecadcmd '" + zdtest::SourceDir() +
                               "/tools/dxf_peer_check.py' 2>&1").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string freecad;
    char buffer[1 << 14];
    // Other output may surround the result, so only text after the marker is kept, and a later
    // marker replaces an earlier one. The 9 is the length of the marker with its trailing space.
    while (std::fgets(buffer, sizeof buffer, pipe))
        if (const char* at = std::strstr(buffer, "ZDRESULT "))
            freecad = at + 9;
    ::pclose(pipe);
    size_t shapes = 0;
    // Each shape reports one list of edges: one for every line, one for the group's circle and one
    // for each of the two references, hence lines.size() + 3.
    for (size_t at = freecad.find("\"edges\""); at != std::string::npos; at = freecad.find("\"edges\"", at + 1))
        ++shapes;
    EXPECT_EQ(shapes, lines.size() + 3) << freecad;
    size_t references = 0;
    // The bolt's circle has radius 1 inch after scaling, so its circumference is 2 * pi * 25.4 =
    // 159.5929 mm; its line of 4 inches is 101.6 mm. The text is a prefix without a closing mark,
    // so further digits do not matter.
    const std::string reference = "[159.5929068023";
    // In ", 101.6]" the bracket stands 7 characters after the start. Equality with the next
    // closing bracket minus 7 therefore means that 101.6 ends the same list that began with the
    // circumference, and not some later one.
    for (size_t at = freecad.find(reference); at != std::string::npos; at = freecad.find(reference, at + 1))
        references += freecad.find(", 101.6]", at) == freecad.find(']', at) - 7 ? 1 : 0;
    EXPECT_EQ(references, 2u) << freecad;
}

}  // namespace
