// The drawing import of polylines, 2D solids, traces, 3D faces, polyface and polygon meshes and
// the modeler kinds (3D solids, bodies, regions), through the walker and the import driver, over
// the drawings ezdxf wrote (tools/make_dxf_shape_fixtures.py: shapes_r2000.dxf, each case on a
// layer of its own, and shapes_mm_r2000.dxf in millimetres; the earlier ezdxf fixtures of every
// version, tools/make_dxf_fixtures.py and tools/make_dxf_acis_fixtures.py) and drawings built here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/file_spec.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "common/test_support.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/stream/doc_container.h"
#include "document/undo/undo_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "drafting/line_pattern_table.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "files/drawing/database.h"
#include "files/drawing/entities.h"
#include "files/drawing/host_services.h"
#include "files/dwgdxf/db_dumper.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/doc_reader.h"
#include "files/doc_writer.h"
#include "files/import_helpers.h"
#include "kernel/sat/sat_body.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/mesh_class.h"
#include "model/model_test_support.h"
#include "platform/plat/services.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

using namespace drawing;

// Keeps the texts the application log receives while it lives.
class LogLines : public Log::IAppender {
public:
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

Pt3D PointOf(const EntData* e, int32_t i) {
    Pt3D p;
    e->GetPts(&p, i);
    return p;
}

bool Near(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

std::string Str(const Pt3D& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// The point of an arc halfway along it.
Pt3D ArcMiddle(const CircleClass& arc) {
    Pt3D centre, normal, x;
    arc.GetCenter(&centre);
    arc.GetNormal(&normal);
    arc.GetXAxis(&x);
    const Pt3D y = normal.Cross(x);
    const double a = (arc.GetStartAngle() + arc.GetEndAngle()) / 2.0 * M_PI / 180.0;
    return centre + x * (arc.GetRadius() * std::cos(a)) + y * (arc.GetRadius() * std::sin(a));
}

class DwgShapesTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        plat::ResetServices();
        LogManager::Instance().AddSink(new Log::Sink(new LogLines(&log_), new Log::LineFormatter));
        log_.clear();
    }
    void TearDown() override {
        registry_.uninitialize();
        LogManager::Reset();
        GeiTest::TearDown();
    }

    // Reads a fixture and walks it; the walker keeps the list.
    qenList* WalkFixture(DbDumper& walker, const std::string& name) {
        db_ = MyServices().readFile(zdtest::FixturePath("dxf/" + name));
        if (!db_)
            return nullptr;
        registry_.initialize();
        return walker.ImportDatabase(*db_);
    }
    qenList* Walk(DbDumper& walker, const Database& db) {
        registry_.initialize();
        return walker.ImportDatabase(db);
    }
    static std::vector<EntData*> Items(const qenList* list) {
        std::vector<EntData*> out;
        for (int32_t i = 0; list && i < list->GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list->GetItem(i)));
        return out;
    }
    // The listed entities on the layer of that name, in list order.
    static std::vector<EntData*> OnLayer(const qenList* list, const char* layer) {
        const uint16_t number = ImpFindLayerNumber(layer);
        std::vector<EntData*> out;
        for (EntData* e : Items(list))
            if (number != LAYER_NONE && e->Header.layer == static_cast<int16_t>(number))
                out.push_back(e);
        return out;
    }
    static std::vector<EntData*> OfType(const std::vector<EntData*>& all, int32_t type) {
        std::vector<EntData*> out;
        for (EntData* e : all)
            if (e->IsType(type))
                out.push_back(e);
        return out;
    }
    std::vector<EntData*> DocumentEntities() const {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            out.push_back(e->GetEnt());
        return out;
    }
    int CountContaining(const std::string& text) const {
        int n = 0;
        for (const std::string& l : log_)
            n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::unique_ptr<Database> db_;
    std::vector<std::string> log_;
    ExProtocolExtension registry_;
};

// Every entity of the list once, and every member of a listed group listed before the group.
void ExpectEachOnceMembersFirst(const qenList* list) {
    std::set<EntData*> seen;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        EXPECT_TRUE(seen.insert(e).second) << "listed twice: item " << i;
        if (e->IsType(QEN_GROUP))
            for (EntData* member : static_cast<GroupClass*>(e)->Members())
                EXPECT_TRUE(seen.count(member)) << "a member of group " << i << " is not listed before it";
    }
}

// ---- polylines ---------------------------------------------------------------------------------

TEST_F(DwgShapesTest, LightweightPolylinesBecomeGroupsOfLinesAndBulgeArcs) {
    DbDumper walker;
    qenList* list = WalkFixture(walker, "shapes_r2000.dxf");
    ASSERT_NE(list, nullptr);
    ExpectEachOnceMembersFirst(list);

    // Segment lists: a group last, its members (lines or arcs) before it, in order.
    struct Case {
        const char* layer;
        std::vector<std::pair<Pt3D, Pt3D>> segments;  // start and end of each member
    };
    const Case cases[] = {
        {"LW_OPEN2", {{Pt3D(0, 0, 0), Pt3D(3, 0, 0)}}},
        {"LW_CLOSED4",
         {{Pt3D(0, 0, 0), Pt3D(4, 0, 0)}, {Pt3D(4, 0, 0), Pt3D(4, 3, 0)}, {Pt3D(4, 3, 0), Pt3D(0, 3, 0)},
          {Pt3D(0, 3, 0), Pt3D(0, 0, 0)}}},
        {"LW_WEIGHT", {{Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, {Pt3D(1, 0, 0), Pt3D(1, 1, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        const std::vector<EntData*> on = OnLayer(list, c.layer);
        ASSERT_EQ(on.size(), c.segments.size() + 1);
        ASSERT_TRUE(on.back()->IsType(QEN_GROUP));
        const std::vector<EntData*> members = static_cast<GroupClass*>(on.back())->Members();
        ASSERT_EQ(members.size(), c.segments.size());
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(members[i], on[i]) << "the members in the list in their order, before the group";
            ASSERT_TRUE(members[i]->IsType(QEN_LINE));
            EXPECT_TRUE(Near(PointOf(members[i], 0), c.segments[i].first)) << Str(PointOf(members[i], 0));
            EXPECT_TRUE(Near(PointOf(members[i], 1), c.segments[i].second)) << Str(PointOf(members[i], 1));
        }
    }

    // Bulge 1 from (0, 0) to (2, 0): the half circle about (1, 0) counter-clockwise about +z,
    // through (1, -1); bulge -1 the other half, through (1, 1).
    const struct { const char* layer; double normalZ; Pt3D middle; } arcs[] = {
        {"LW_BULGE", 1.0, Pt3D(1, -1, 0)},
        {"LW_BULGE_NEG", -1.0, Pt3D(1, 1, 0)},
    };
    for (const auto& a : arcs) {
        SCOPED_TRACE(a.layer);
        const std::vector<EntData*> on = OnLayer(list, a.layer);
        ASSERT_EQ(on.size(), 2u);
        ASSERT_TRUE(on[0]->IsType(QEN_CIRCLE));
        const auto& arc = *static_cast<CircleClass*>(on[0]);
        EXPECT_EQ(arc.IsSubType(255), 9);
        Pt3D centre, normal;
        arc.GetCenter(&centre);
        arc.GetNormal(&normal);
        EXPECT_TRUE(Near(centre, Pt3D(1, 0, 0))) << Str(centre);
        EXPECT_NEAR(arc.GetRadius(), 1.0, 1e-12);
        EXPECT_NEAR(normal.z, a.normalZ, 1e-12);
        EXPECT_TRUE(Near(arc.GetStartPoint(), Pt3D(0, 0, 0), 1e-9)) << Str(arc.GetStartPoint());
        EXPECT_TRUE(Near(arc.GetEndPoint(), Pt3D(2, 0, 0), 1e-9)) << Str(arc.GetEndPoint());
        EXPECT_TRUE(Near(ArcMiddle(arc), a.middle, 1e-9)) << Str(ArcMiddle(arc));
    }

    // Pen widths: constant width 0 takes the line weight, a constant width stays as it is,
    // vertex widths give 1.0.
    const struct { const char* layer; float width; } widths[] = {
        {"LW_WEIGHT", static_cast<float>(-50.0 / 2540)}, {"LW_CONST", 0.5f}, {"LW_VWIDTH", 1.0f},
    };
    for (const auto& w : widths) {
        SCOPED_TRACE(w.layer);
        const std::vector<EntData*> on = OnLayer(list, w.layer);
        ASSERT_EQ(on.size(), 3u);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ(on[i]->Header.lineStyle.GetWeight(), w.width);
    }

    // One vertex: open makes nothing, closed one zero-length line standing alone.
    EXPECT_TRUE(OnLayer(list, "LW_ONE_OPEN").empty());
    const std::vector<EntData*> one = OnLayer(list, "LW_ONE_CLOSED");
    ASSERT_EQ(one.size(), 1u);
    ASSERT_TRUE(one[0]->IsType(QEN_LINE));
    EXPECT_TRUE(Near(PointOf(one[0], 0), Pt3D(5, 5, 0)));
    EXPECT_TRUE(Near(PointOf(one[0], 1), Pt3D(5, 5, 0)));
    EXPECT_EQ(one[0]->Header.consumed, 0);
}

TEST_F(DwgShapesTest, HeavyPolylinesKeepTheirBulgesAndTheirClosingSegment) {
    DbDumper walker;
    qenList* list = WalkFixture(walker, "shapes_r2000.dxf");
    ASSERT_NE(list, nullptr);
    // The 2D polyline (0, 0) bulge 1 to (2, 0), then (2, 2): an arc and a line, both listed
    // (and so in the document) before their group.
    const std::vector<EntData*> two = OnLayer(list, "PL2D_BULGE");
    ASSERT_EQ(two.size(), 3u);
    ASSERT_TRUE(two[0]->IsType(QEN_CIRCLE));
    ASSERT_TRUE(two[1]->IsType(QEN_LINE));
    ASSERT_TRUE(two[2]->IsType(QEN_GROUP));
    EXPECT_EQ(static_cast<GroupClass*>(two[2])->Members(), (std::vector<EntData*>{two[0], two[1]}));
    const auto& arc = *static_cast<CircleClass*>(two[0]);
    EXPECT_NEAR(arc.GetRadius(), 1.0, 1e-12);
    EXPECT_TRUE(Near(ArcMiddle(arc), Pt3D(1, -1, 0))) << Str(ArcMiddle(arc));
    EXPECT_TRUE(Near(PointOf(two[1], 0), Pt3D(2, 0, 0)));
    EXPECT_TRUE(Near(PointOf(two[1], 1), Pt3D(2, 2, 0)));

    EXPECT_TRUE(OnLayer(list, "PL2D_ONE").empty());

    // The closed 3D polyline ends where it starts.
    const std::vector<EntData*> three = OnLayer(list, "PL3D_CLOSED");
    ASSERT_EQ(three.size(), 1u);
    ASSERT_TRUE(three[0]->IsType(QEN_LINE));
    ASSERT_EQ(three[0]->GetNumPts(), 4);
    EXPECT_TRUE(Near(PointOf(three[0], 2), Pt3D(1, 1, 2)));
    EXPECT_TRUE(Near(PointOf(three[0], 3), Pt3D(0, 0, 0)));

    // A 2D polyline without vertices makes nothing and maps nothing (no layer report).
    auto db = createDatabase();
    auto& empty = db->appendEntity(db->modelSpaceId(), std::make_unique<Polyline2d>());
    empty.layer = 0xdead;  // no such layer: a mapping would report it
    log_.clear();
    OdDb2dPolyline_Dumper converter;
    EXPECT_EQ(converter.Convert(empty, nullptr), nullptr);
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(DwgShapesTest, PlanarKindsLieInTheirObjectCoordinateSystem) {
    // Mirrored in x (extrusion (0, 0, -1), as a mirror writes them): the object X axis is the
    // world's -x. A lightweight polyline at elevation 2 from (0, 0) with bulge 1 to (2, 0), then
    // to (2, 1); a 2D polyline the same; a 2D solid (0, 0) (1, 0) (0, 1) (1, 1).
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    auto lw = std::make_unique<LwPolyline>();
    lw->extrusion = {0, 0, -1};
    lw->elevation = 2;
    lw->vertices = {{{0, 0}, 0, 0, 1.0}, {{2, 0}}, {{2, 1}}};
    db->appendEntity(ms, std::move(lw));
    auto& heavy = db->appendEntity(ms, std::make_unique<Polyline2d>());
    heavy.extrusion = {0, 0, -1};
    heavy.elevation = 2;
    for (const auto& [x, y, bulge] : {std::tuple{0.0, 0.0, 1.0}, {2.0, 0.0, 0.0}, {2.0, 1.0, 0.0}}) {
        auto& v = db->appendVertex(heavy.handle(), std::make_unique<Vertex2d>());
        v.position = {x, y, 0};
        v.bulge = bulge;
    }
    auto solid = std::make_unique<Solid2d>();
    solid->extrusion = {0, 0, -1};
    solid->corners = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}};
    db->appendEntity(ms, std::move(solid));
    DbDumper walker;
    qenList* list = Walk(walker, *db);
    const std::vector<EntData*> groups = OfType(Items(list), QEN_GROUP);
    ASSERT_EQ(groups.size(), 2u);
    for (EntData* group : groups) {
        const std::vector<EntData*> members = static_cast<GroupClass*>(group)->Members();
        ASSERT_EQ(members.size(), 2u);
        ASSERT_TRUE(members[0]->IsType(QEN_CIRCLE));
        const auto& arc = *static_cast<CircleClass*>(members[0]);
        EXPECT_TRUE(Near(arc.GetStartPoint(), Pt3D(0, 0, -2))) << Str(arc.GetStartPoint());
        EXPECT_TRUE(Near(arc.GetEndPoint(), Pt3D(-2, 0, -2))) << Str(arc.GetEndPoint());
        EXPECT_TRUE(Near(ArcMiddle(arc), Pt3D(-1, -1, -2))) << Str(ArcMiddle(arc));
        EXPECT_TRUE(Near(PointOf(members[1], 1), Pt3D(-2, 1, -2))) << Str(PointOf(members[1], 1));
    }
    const std::vector<EntData*> polygons = OfType(Items(list), QEN_POLYGON);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_TRUE(Near(PointOf(polygons[0], 1), Pt3D(-1, 0, 0)));
    EXPECT_TRUE(Near(PointOf(polygons[0], 2), Pt3D(-1, 1, 0)));
}

TEST_F(DwgShapesTest, SolidsTracesAndFacesBecomePolygonsAndMeshes) {
    DbDumper walker;
    qenList* list = WalkFixture(walker, "shapes_r2000.dxf");
    ASSERT_NE(list, nullptr);
    const struct { const char* layer; Pt3D first; RGB8 pen; bool fillIsPen; } polygons[] = {
        {"SOLID", Pt3D(0, 0, 0), RGB8(255, 0, 0), true},
        {"TRACE", Pt3D(2, 0, 0), RGB8(0, 255, 0), false},
    };
    for (const auto& c : polygons) {
        SCOPED_TRACE(c.layer);
        const std::vector<EntData*> on = OnLayer(list, c.layer);
        ASSERT_EQ(on.size(), 1u);
        ASSERT_TRUE(on[0]->IsType(QEN_POLYGON));
        const auto& p = *static_cast<PolyClass*>(on[0]);
        EXPECT_EQ(p.Kind(), 5);
        ASSERT_EQ(p.GetNumPts(), 4);
        // Corners 0, 1, 3, 2: the outline runs round.
        const Pt3D expected[4] = {c.first, c.first + Pt3D(1, 0, 0), c.first + Pt3D(1, 1, 0), c.first + Pt3D(0, 1, 0)};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(PointOf(&p, i), expected[i])) << i << " " << Str(PointOf(&p, i));
        EXPECT_TRUE(p.Header.lineStyle.GetColor().Equals(c.pen));
        EXPECT_NE(p.FillPattern, 0) << "filled";
        EXPECT_TRUE(p.FillColor.Equals(c.fillIsPen ? c.pen : gEntityDefaults.fillColor));
        Pt3D normal;
        p.GetNormal(&normal);
        EXPECT_TRUE(Near(normal, Pt3D(0, 0, 1)));
    }
    const struct { const char* layer; int corners; } faces[] = {{"FACE_TRI", 3}, {"FACE_QUAD3", 4}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.layer);
        const std::vector<EntData*> on = OnLayer(list, f.layer);
        ASSERT_EQ(on.size(), 1u);
        ASSERT_TRUE(on[0]->IsType(QEN_MESH));
        const auto& mesh = *static_cast<MeshClass*>(on[0]);
        ASSERT_EQ(mesh.FaceCount, 1);
        EXPECT_EQ(mesh.Faces[0].CornerCount(), f.corners);
    }
    EXPECT_TRUE(OnLayer(list, "FACE_FLAT").empty()) << "a face without area makes nothing";
}

// ---- meshes ------------------------------------------------------------------------------------

TEST_F(DwgShapesTest, PolyfaceAndPolygonMeshes) {
    DbDumper walker;
    qenList* list = WalkFixture(walker, "shapes_r2000.dxf");
    ASSERT_NE(list, nullptr);
    const struct { const char* layer; int faces; int firstCorners; } polyfaces[] = {
        {"PF_TRI", 1, 3},    // (1, 2, 3, 0): a triangle
        {"PF_TWO", 3, 4},    // the first quad as one face, the second as two triangles
        {"PF_DEGEN", 1, 4},  // the degenerate first face makes nothing: the mesh starts at the quad
        {"PF_BAD", 1, 4},    // the faces naming vertex 0 and vertex 9 of 4 are left out
    };
    for (const auto& c : polyfaces) {
        SCOPED_TRACE(c.layer);
        const std::vector<EntData*> on = OnLayer(list, c.layer);
        ASSERT_EQ(on.size(), 1u);
        ASSERT_TRUE(on[0]->IsType(QEN_MESH));
        const auto& mesh = *static_cast<MeshClass*>(on[0]);
        ASSERT_EQ(mesh.FaceCount, c.faces);
        EXPECT_EQ(mesh.Faces[0].CornerCount(), c.firstCorners);
        EXPECT_TRUE(mesh.IndicesValid());
    }
    // PF_TWO's second quad, named (2, -5, 6, 3): the negative number is vertex 5.
    const auto& two = *static_cast<MeshClass*>(OnLayer(list, "PF_TWO")[0]);
    const DPt3D& corner = two.Vertices[two.Faces[1].vertex[1]];
    EXPECT_DOUBLE_EQ(corner.x, 2.0);
    EXPECT_DOUBLE_EQ(corner.y, 0.0);
    EXPECT_EQ(CountContaining("2 faces of a polyface mesh name vertices it does not have"), 1);

    const struct { const char* layer; int faces; } grids[] = {
        {"PM_OPEN", 6}, {"PM_CLOSED_M", 9}, {"PM_CLOSED_MN", 12},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.layer);
        const std::vector<EntData*> on = OnLayer(list, g.layer);
        ASSERT_EQ(on.size(), 1u);
        ASSERT_TRUE(on[0]->IsType(QEN_MESH));
        const auto& mesh = *static_cast<MeshClass*>(on[0]);
        EXPECT_EQ(mesh.VertexCount, 16) << "the 12 vertices and the copy of row 0";
        EXPECT_EQ(mesh.NormalCount, 1);
        ASSERT_EQ(mesh.FaceCount, g.faces);
        EXPECT_TRUE(mesh.IndicesValid());
        // The first cell (0, 1, 5, 4); closed in M, the last strip's cells end on row 3, the copy.
        EXPECT_EQ(mesh.Faces[0].vertex[2], 5);
        EXPECT_EQ(mesh.Faces[0].vertex[3], 4);
        if (g.faces > 6) {
            const MeshFace& closing = mesh.Faces[g.faces == 9 ? 6 : 8];
            EXPECT_EQ(closing.vertex[0], 8);
            EXPECT_EQ(closing.vertex[2], 13);
            EXPECT_EQ(closing.vertex[3], 12);
        }
    }
}

TEST_F(DwgShapesTest, APolygonMeshThatDoesNotHoldItsGridMakesNothing) {
    // The reader refuses such a file; a database may still hold one (a DWG, a program).
    auto db = createDatabase();
    const struct { int16_t m, n; int given; } cases[] = {{3, 4, 8}, {3, 4, 0}, {1, 4, 4}, {3, 1, 3}};
    for (const auto& c : cases) {
        auto mesh = std::make_unique<PolygonMesh>();
        mesh->mSize = c.m;
        mesh->nSize = c.n;
        mesh->flags = PolygonMesh::kClosedM;
        const Handle h = db->appendEntity(db->modelSpaceId(), std::move(mesh)).handle();
        for (int i = 0; i < c.given; ++i)
            db->appendVertex(h, std::make_unique<PolygonMeshVertex>()).position = {double(i % c.n), double(i / c.n), 0};
    }
    DbDumper walker;
    EXPECT_EQ(Walk(walker, *db)->GetCount(), 0);
    EXPECT_EQ(CountContaining("A polygon mesh of 3 x 4 vertices gives 8; it was left out"), 1);
    EXPECT_EQ(CountContaining("it was left out"), 4);
}

TEST(DwgGridMesh, TheGridOfThePointsGiven) {
    std::vector<Pt3D> points;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            points.emplace_back(k, i, 0);
    ImpResult r = 0;
    EntData* mesh = nullptr;
    // Rows 0 to 2 of 3 and row 3 given beside them: closed in M the last strip ends on row 3.
    ASSERT_EQ(ImpCreateGridMesh(&r, points.data(), 12, 3, 3, 1, 0, &mesh), 0);
    auto* m = static_cast<MeshClass*>(mesh);
    ASSERT_EQ(m->FaceCount, 6);
    EXPECT_EQ(m->Faces[4].vertex[2], 10);
    EXPECT_EQ(m->Faces[4].vertex[3], 9);
    Pt3D normal(m->Normals[0].x, m->Normals[0].y, m->Normals[0].z);
    EXPECT_TRUE(Near(normal, Pt3D(0, 0, 1)));
    delete mesh;
    // Without row 3 the closing strip joins row 0.
    ASSERT_EQ(ImpCreateGridMesh(&r, points.data(), 9, 3, 3, 1, 0, &mesh), 0);
    m = static_cast<MeshClass*>(mesh);
    EXPECT_EQ(m->Faces[4].vertex[2], 1);
    EXPECT_EQ(m->Faces[4].vertex[3], 0);
    delete mesh;
    // A grid the points do not hold, sizes below 2, no points: nothing.
    const struct { int32_t n, rows, columns; const Pt3D* p; } refused[] = {
        {8, 3, 3, points.data()}, {12, 1, 3, points.data()}, {12, 3, 1, points.data()}, {12, 3, 3, nullptr},
    };
    for (const auto& c : refused) {
        mesh = reinterpret_cast<EntData*>(&r);
        EXPECT_EQ(ImpCreateGridMesh(&r, c.p, c.n, c.rows, c.columns, 0, 0, &mesh), -1);
        EXPECT_EQ(mesh, nullptr);
    }
    points[4].x = NAN;
    EXPECT_EQ(ImpCreateGridMesh(&r, points.data(), 9, 3, 3, 0, 0, &mesh), -1);
}

TEST(DwgPolygons, APolygonInThePlaneOfItsPoints) {
    ImpResult r = 0;
    EntData* made = nullptr;
    // A square turned clockwise still faces +z; a square upright in x-z faces along y.
    const Pt3D clockwise[4] = {Pt3D(0, 0, 1), Pt3D(0, 1, 1), Pt3D(1, 1, 1), Pt3D(1, 0, 1)};
    ASSERT_EQ(ImpCreatePoly(&r, clockwise, 4, &made), 0);
    auto* p = static_cast<PolyClass*>(made);
    EXPECT_EQ(p->Kind(), 5);
    EXPECT_EQ(p->ReverseOrientation, 0);
    EXPECT_EQ(p->ShowOutline, 1);
    Pt3D normal;
    p->GetNormal(&normal);
    EXPECT_TRUE(Near(normal, Pt3D(0, 0, 1)));
    delete made;
    const Pt3D upright[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 1)};
    ASSERT_EQ(ImpCreatePoly(&r, upright, 3, &made), 0);
    static_cast<PolyClass*>(made)->GetNormal(&normal);
    EXPECT_NEAR(std::fabs(normal.y), 1.0, 1e-12);
    delete made;
    // Fewer than three points, points on one line, points that are not finite, no out.
    const Pt3D line[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 2, 0)};
    const Pt3D bad[3] = {Pt3D(0, 0, 0), Pt3D(NAN, 1, 0), Pt3D(2, 0, 0)};
    EXPECT_EQ(ImpCreatePoly(&r, upright, 2, &made), -1);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(ImpCreatePoly(&r, line, 3, &made), -1);
    EXPECT_EQ(ImpCreatePoly(&r, bad, 3, &made), -1);
    EXPECT_EQ(ImpCreatePoly(&r, nullptr, 3, &made), -1);
    EXPECT_EQ(ImpCreatePoly(&r, upright, 3, nullptr), -1);
}

TEST_F(DwgShapesTest, PolylinesFreeCadWrote) {
    // tools/make_freecad_dxf_fixtures.py: FreeCAD's writer gives a B-spline as the polyline of
    // its four control points (0, 0) ... (7, 0) and an ellipse about (20, 0) as five points,
    // lightweight polylines in R14 (the ellipse's closed), 2D polylines in R12 (both open).
    const struct { const char* name; size_t ellipseSegments; } files[] = {
        {"freecad_polylines_r14.dxf", 5}, {"freecad_polylines_r12.dxf", 4},
    };
    std::vector<Pt3D> splinePoints[2];
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(files[f].name);
        DbDumper walker;
        qenList* list = WalkFixture(walker, files[f].name);
        ASSERT_NE(list, nullptr);
        ExpectEachOnceMembersFirst(list);
        const std::vector<EntData*> groups = OfType(Items(list), QEN_GROUP);
        ASSERT_EQ(groups.size(), 2u);
        const std::vector<EntData*> spline = static_cast<GroupClass*>(groups[0])->Members();
        const std::vector<EntData*> ellipse = static_cast<GroupClass*>(groups[1])->Members();
        ASSERT_EQ(spline.size(), 3u);
        ASSERT_EQ(ellipse.size(), files[f].ellipseSegments);
        for (EntData* m : spline) {
            ASSERT_TRUE(m->IsType(QEN_LINE));
            splinePoints[f].push_back(PointOf(m, 0));
        }
        splinePoints[f].push_back(PointOf(spline.back(), 1));
        EXPECT_TRUE(Near(splinePoints[f].front(), Pt3D(0, 0, 0)));
        EXPECT_TRUE(Near(splinePoints[f].back(), Pt3D(7, 0, 0)));
        EXPECT_TRUE(Near(PointOf(ellipse[0], 0), Pt3D(24, 0, 0)));
        EXPECT_TRUE(Near(PointOf(ellipse.back(), 1), Pt3D(24, 0, 0), 1e-12));
    }
    ASSERT_EQ(splinePoints[0].size(), splinePoints[1].size());
    for (size_t i = 0; i < splinePoints[0].size(); ++i)
        EXPECT_TRUE(Near(splinePoints[0][i], splinePoints[1][i], 1e-12)) << "both forms alike at " << i;
}

TEST_F(DwgShapesTest, LightweightPolylinesLibreCadWrote) {
    // A pattern drawing Debian's librecad ships (R2007, written by LibreCAD): its blocks hold
    // two open lightweight polylines of 15 vertices with the constant width 0.18.
    const std::string path = "/usr/share/librecad/patterns/gost_concrete.dxf";
    if (!std::filesystem::exists(path)) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "librecad is not installed: CI needs every peer";
        GTEST_SKIP() << "librecad is not installed: the peer check is skipped";
    }
    DbDumper walker;
    db_ = MyServices().readFile(path);
    ASSERT_NE(db_, nullptr);
    qenList* list = Walk(walker, *db_);
    ExpectEachOnceMembersFirst(list);
    const std::vector<EntData*> groups = OfType(Items(list), QEN_GROUP);
    ASSERT_EQ(groups.size(), 2u);
    for (EntData* group : groups) {
        const std::vector<EntData*> members = static_cast<GroupClass*>(group)->Members();
        ASSERT_EQ(members.size(), 14u);
        EXPECT_TRUE(Near(PointOf(members[0], 0), Pt3D(-0.25, 0, 0)));
        EXPECT_TRUE(Near(PointOf(members[0], 1), Pt3D(0, -0.25, 0)));
        for (EntData* m : members) {
            EXPECT_TRUE(m->IsType(QEN_LINE));
            EXPECT_FLOAT_EQ(m->Header.lineStyle.GetWeight(), 0.18f);
        }
        // The segments end where the next starts.
        for (size_t i = 1; i < members.size(); ++i)
            EXPECT_TRUE(Near(PointOf(members[i - 1], 1), PointOf(members[i], 0), 1e-12)) << i;
    }
}

// ---- 3D solids, bodies and regions ---------------------------------------------------------

TEST_F(DwgShapesTest, ModelerKindsBecomeSolidsSurfacesAndCurves) {
    DbDumper walker;
    qenList* list = WalkFixture(walker, "shapes_r2000.dxf");
    ASSERT_NE(list, nullptr);
    const std::vector<EntData*> solid = OnLayer(list, "SOLID3D");
    ASSERT_EQ(solid.size(), 1u);
    ASSERT_TRUE(solid[0]->IsType(QEN_SOLID));
    EXPECT_EQ(solid[0]->IsSubType(255), 16);
    double volume = 0.0;
    EXPECT_TRUE(GEI_IsClosedEntity(solid[0], &volume));
    EXPECT_NEAR(volume, 24.0, 24.0 * 1e-9);
    EXPECT_TRUE(solid[0]->Header.lineStyle.GetColor().Equals(RGB8(0, 0, 255)));
    const std::vector<EntData*> region = OnLayer(list, "REGION");
    ASSERT_EQ(region.size(), 1u);
    ASSERT_TRUE(region[0]->IsType(QEN_ASURFACE));
    EXPECT_EQ(region[0]->IsSubType(255), 225);
    double area = 0.0;
    EXPECT_TRUE(GEI_GetArea(region[0], &area));
    EXPECT_NEAR(area, 6.0, 6.0 * 1e-9);
    EXPECT_TRUE(OnLayer(list, "BAD_ACIS").empty());

    // The same bodies from DWG files of R13 to R2000, their SAT text kept encoded in blocks.
    for (const char* name : {"annotations_r13.dwg", "annotations_r14.dwg", "annotations_r2000.dwg"}) {
        SCOPED_TRACE(name);
        const auto dwg = drawing::readDwgFile(zdtest::FixturePath(std::string("dwg/") + name));
        DbDumper other;
        qenList* made = Walk(other, *dwg);
        ASSERT_NE(made, nullptr);
        const std::vector<EntData*> all = Items(made);
        ASSERT_EQ(OfType(all, QEN_SOLID).size(), 1u);
        double v = 0.0;
        EXPECT_TRUE(GEI_IsClosedEntity(OfType(all, QEN_SOLID)[0], &v));
        EXPECT_NEAR(v, 24.0, 24.0 * 1e-9);
        ASSERT_EQ(OfType(all, QEN_ASURFACE).size(), 1u);
        double a = 0.0;
        EXPECT_TRUE(GEI_GetArea(OfType(all, QEN_ASURFACE)[0], &a));
        EXPECT_NEAR(a, 6.0, 6.0 * 1e-9);
    }

    // SAB from R2013 on: the block, the sphere, the body of the block and the region.
    for (const char* name : {"solids_r2013.dxf", "solids_r2018.dxf", "solids_r2010.dxf"}) {
        SCOPED_TRACE(name);
        DbDumper other;
        qenList* made = WalkFixture(other, name);
        ASSERT_NE(made, nullptr);
        const std::vector<EntData*> all = Items(made);
        ASSERT_EQ(OfType(all, QEN_SOLID).size(), 3u);
        ASSERT_EQ(OfType(all, QEN_ASURFACE).size(), 1u);
        double v = 0.0;
        EXPECT_TRUE(GEI_IsClosedEntity(OfType(all, QEN_SOLID)[0], &v));
        EXPECT_NEAR(v, 24.0, 24.0 * 1e-9);
    }
}

TEST_F(DwgShapesTest, WireBodiesBecomeCurvesAndRefusedDataMakesNothingUnreported) {
    // The SAT of a wire body: the arc of radius 2 about the origin.
    EntData* arc = nullptr;
    ASSERT_TRUE(GEI_MakeCircularArcCurve(&arc, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2.0, 0.0, M_PI / 2));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SatSaveBodies({GEI_GetEntity(arc)}, SatWriteOptions{}, false, bytes, error)) << error;
    delete arc;

    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    auto body = std::make_unique<Body>();
    body->satData.assign(bytes.begin(), bytes.end());
    body->color = Color::fromIndex(3);
    db->appendEntity(ms, std::move(body));
    for (const char* bad : {"", "700 0 1 0\nnonsense\n", "\x01\x02\x03"}) {
        auto solid = std::make_unique<Solid3d>();
        solid->satData = bad;
        db->appendEntity(ms, std::move(solid));
    }
    DbDumper walker;
    qenList* list = Walk(walker, *db);
    ASSERT_EQ(list->GetCount(), 1);
    EntData* curve = Items(list)[0];
    ASSERT_TRUE(curve->IsType(QEN_ACURVE));
    EXPECT_TRUE(curve->Header.lineStyle.GetColor().Equals(RGB8(0, 255, 0)));
    EXPECT_TRUE(log_.empty()) << log_.front();

    // The in-memory reader: refused data and no data make nothing, with the reason.
    EntData* made = reinterpret_cast<EntData*>(&walker);
    EXPECT_FALSE(DwgImport_ReadSatFile(nullptr, 0, &made));
    EXPECT_EQ(made, nullptr);
    EXPECT_FALSE(DwgImport_ReadSatFile("garbage", 7, &made));
    EXPECT_FALSE(DwgImport_ReadSatFile("x", 1, nullptr));
    EXPECT_TRUE(log_.empty());
}

// ---- the driver ----------------------------------------------------------------------------

TEST_F(DwgShapesTest, AMillimetreDrawingIsScaledOnceGroupMembersIncluded) {
    const std::string temp = plat::PrivateTempFolder();
    const int before = DocEntities()->Count();
    ASSERT_TRUE(DxfReader_Import(FileSpec(zdtest::FixturePath("dxf/shapes_mm_r2000.dxf").c_str()), -1,
                                 true, true, true));
    const std::vector<EntData*> all = DocumentEntities();
    std::vector<EntData*> made(all.begin() + before, all.end());
    // The polyline's four segments and its group, the face, the mesh and the solid.
    ASSERT_EQ(made.size(), 8u);
    std::set<EntData*> unique(made.begin(), made.end());
    EXPECT_EQ(unique.size(), made.size());
    const std::vector<EntData*> groups = OfType(made, QEN_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    const std::vector<EntData*> members = static_cast<GroupClass*>(groups[0])->Members();
    ASSERT_EQ(members.size(), 4u);
    for (EntData* m : members)
        EXPECT_TRUE(unique.count(m)) << "every member in the document";
    ASSERT_TRUE(members[0]->IsType(QEN_CIRCLE));
    const auto& arc = *static_cast<CircleClass*>(members[0]);
    EXPECT_NEAR(arc.GetRadius(), 0.5, 1e-12);
    EXPECT_TRUE(Near(arc.GetStartPoint(), Pt3D(0, 0, 0)));
    EXPECT_TRUE(Near(arc.GetEndPoint(), Pt3D(1, 0, 0))) << Str(arc.GetEndPoint());
    EXPECT_TRUE(Near(PointOf(members[1], 1), Pt3D(1, 2, 0))) << Str(PointOf(members[1], 1));
    EXPECT_TRUE(Near(PointOf(members[3], 1), Pt3D(0, 0, 0)));

    const std::vector<EntData*> meshes = OfType(made, QEN_MESH);
    ASSERT_EQ(meshes.size(), 2u);
    const auto& face = *static_cast<MeshClass*>(meshes[0]);
    EXPECT_NEAR(face.Vertices[2].x, 1.0, 1e-6);
    EXPECT_NEAR(face.Vertices[2].z, 1.0, 1e-6);
    const auto& grid = *static_cast<MeshClass*>(meshes[1]);
    EXPECT_NEAR(grid.Vertices[0].x, 10.0, 1e-6);
    EXPECT_NEAR(grid.Vertices[3].x, 11.0, 1e-6);
    EXPECT_NEAR(grid.Vertices[3].y, 1.0, 1e-6);

    const std::vector<EntData*> solids = OfType(made, QEN_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    double volume = 0.0;
    EXPECT_TRUE(GEI_IsClosedEntity(solids[0], &volume));
    const double inches = 24.0 / (25.4 * 25.4 * 25.4);
    EXPECT_NEAR(volume, inches, inches * 1e-9);

    // No SAT file anywhere the program keeps its temporary files.
    if (!temp.empty() && std::filesystem::exists(temp))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp))
            EXPECT_NE(entry.path().extension(), ".sat") << entry.path();
}

TEST_F(DwgShapesTest, ImportedPolylinesKeepTheirSegmentsThroughASave) {
    ASSERT_TRUE(DxfReader_Import(FileSpec(zdtest::FixturePath("dxf/shapes_road_r2000.dxf").c_str()), 1,
                                 true, true, true));
    const std::string path = ::testing::TempDir() + "dwgdxf_shapes_saved.zd";
    DocumentStream* out = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, path.c_str(), nullptr, 1);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(FILE_WriteDocument(nullptr, 0, out, STRM_BINARY_DOCUMENT), 1);
    // A new document, then the saved one read into it.
    ResetDocument();
    gDocument = new Document();
    gDocument->layers = new LayerClass(1, 0);
    gDocument->entities = new EntListClass();
    gSelect = new SelectSet();
    gDocument->undo = new UndoList();
    double version = 8.24;
    DocumentStream* in = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path.c_str(), &version, 1);
    ASSERT_NE(in, nullptr);
    ASSERT_TRUE(FILE_ReadDocument(in, STRM_BINARY_DOCUMENT, nullptr, version, FILE_READ_OPEN, 1));
    std::remove(path.c_str());
    const std::vector<EntData*> groups = OfType(DocumentEntities(), QEN_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    const std::vector<EntData*> members = static_cast<GroupClass*>(groups[0])->Members();
    ASSERT_EQ(members.size(), 4u) << "the polyline's three lines and its arc";
    EXPECT_TRUE(members[1]->IsType(QEN_CIRCLE));
    EXPECT_EQ(OfType(DocumentEntities(), QEN_MESH).size(), 2u);
    EXPECT_EQ(OfType(DocumentEntities(), QEN_SOLID).size(), 1u);
}

TEST_F(DwgShapesTest, TheShapesOfEveryEzdxfFixtureArrive) {
    // What tools/make_dxf_fixtures.py puts in every version: a closed 2D polyline of three
    // vertices with bulges (on "Walls"), a 3D polyline of three vertices, a 3 x 4 polygon mesh,
    // a 2D solid, a trace and a 3D face; from R2000 on two lightweight polylines (closed with
    // bulges, and open).
    for (const char* name : {"ezdxf_r12.dxf", "ezdxf_r2000.dxf", "ezdxf_r2007.dxf", "ezdxf_r2018.dxf",
                             "ezdxf_r2018_bin.dxf"}) {
        SCOPED_TRACE(name);
        DbDumper walker;
        qenList* list = WalkFixture(walker, name);
        ASSERT_NE(list, nullptr);
        ExpectEachOnceMembersFirst(list);
        const std::vector<EntData*> all = Items(list);
        const bool modern = std::string(name) != "ezdxf_r12.dxf";
        const std::vector<EntData*> groups = OfType(all, QEN_GROUP);
        ASSERT_EQ(groups.size(), modern ? 3u : 1u);
        // The 2D polyline: (0, 0) bulge 0.5 to (4, 0), a line to (4, 3), bulge -1 back to (0, 0).
        const std::vector<EntData*> first = static_cast<GroupClass*>(groups[0])->Members();
        ASSERT_EQ(first.size(), 3u);
        EXPECT_TRUE(first[0]->IsType(QEN_CIRCLE));
        EXPECT_TRUE(first[1]->IsType(QEN_LINE));
        EXPECT_TRUE(first[2]->IsType(QEN_CIRCLE));
        // Each segment has the pen of "Walls": red, its dashes and (from R2000 on) 0.5 mm.
        for (EntData* segment : first) {
            EXPECT_TRUE(segment->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
            EXPECT_EQ(segment->Header.lineStyle.GetPattern(), LinePattern_FindByName("DASHDOT2"));
            if (modern)
                EXPECT_FLOAT_EQ(segment->Header.lineStyle.GetWeight(), static_cast<float>(-50.0 / 2540));
        }
        const std::vector<EntData*> meshes = OfType(all, QEN_MESH);
        ASSERT_EQ(meshes.size(), 2u);  // the face and the grid
        EXPECT_EQ(static_cast<MeshClass*>(meshes[1])->FaceCount, 6);
        // The solid, the trace (and the arrowheads of the dimension's block).
        int solidAndTrace = 0;
        for (EntData* e : OfType(all, QEN_POLYGON))
            solidAndTrace += e->GetNumPts() == 4 && (Near(PointOf(e, 2), Pt3D(1, 1, 0)) || Near(PointOf(e, 2), Pt3D(3, 1, 0)));
        EXPECT_EQ(solidAndTrace, 2);
        bool polyline3d = false;
        for (EntData* e : OfType(all, QEN_LINE))
            polyline3d = polyline3d || (e->GetNumPts() == 3 && Near(PointOf(e, 2), Pt3D(4, 5, 6)));
        EXPECT_TRUE(polyline3d);
    }
}

}  // namespace
