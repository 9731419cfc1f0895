// SAT files and the document: what the export passes collect (bodies, kernel curves, group
// members, other curves, points) and in which unit, and what the import builds from each kind
// of body (solid, surfaces in a group, curves, points).
#include "model/model_test_support.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/file_spec.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "common/scripted_alerts.h"
#include "files/import_helpers.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "kernel/queries/body_queries.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/kernel_body.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_file_info.h"
#include "files/sat_files.h"
#include "kernel/sat/sat_tokens.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "document/document.h"

namespace {

class SatFilesTest : public GeiTest {
protected:
    void TearDown() override {
        GEI_SetSatUnits(25.4);
        GeiTest::TearDown();
    }
    std::string PathOf(const char* name) const { return Temp().path().string() + "/" + name; }

    static double Volume(BodyData* body) {
        double v = 0;
        EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
        return v;
    }
    // The entities of the document in order, as (type, subtype, consumed).
    static std::vector<std::tuple<int32_t, int32_t, int32_t>> Document() {
        std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            out.emplace_back(e->entity->IsType(0), e->entity->IsSubType(255), e->entity->Header.consumed);
        return out;
    }
    // An open body of the first three faces of a block (each face a sheet of its own).
    static BodyPtr ThreeFaceSheet() {
        BodyPtr block = Block(0, 0, 0, 1, 2, 3);
        BodyPtr sheet;
        for (int32_t k = 1; k <= 3; ++k) {
            BodyData* face = nullptr;
            EXPECT_TRUE(KernelSheetFromFace(block.get(), k, &face).ok());
            BodyPtr faceOwner(face);
            if (!sheet) {
                sheet = std::move(faceOwner);
                continue;
            }
            BodyData* both = nullptr;
            EXPECT_TRUE(KernelCombine(sheet.get(), face, &both).ok());
            sheet.reset(both);
        }
        return sheet;
    }
    // A body of two lone vertices.
    static BodyPtr LooseVertices() {
        BodyData* a = nullptr;
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakePointBody(Pt3D(1, 2, 3), &a).ok());
        EXPECT_TRUE(KernelMakePointBody(Pt3D(-4, 5, 6), &b).ok());
        BodyPtr first(a), second(b);
        BodyData* both = nullptr;
        EXPECT_TRUE(KernelCombine(a, b, &both).ok());
        return BodyPtr(both);
    }
    // The bodies and points of a SAT file as written (not scaled).
    static void ReadBack(const std::string& path, std::vector<BodyPtr>* bodies, SatHeader* header,
                         std::vector<Pt3D>* points = nullptr) {
        auto bytes = zdtest::ReadFileBytes(path);
        SatFile f;
        std::string err;
        ASSERT_TRUE(SatParse(bytes.data(), bytes.size(), f, err)) << err;
        *header = f.header;
        if (points) *points = SatReadTopPoints(f);
        std::vector<SatReadBody> read;
        if (!SatReadBodies(f, read, err)) return;
        for (SatReadBody& one : read) {
            ASSERT_NE(one.body, nullptr) << one.message;
            bodies->emplace_back(one.body);
        }
    }
};

using Row = std::tuple<int32_t, int32_t, int32_t>;

}  // namespace

// Each kind of body becomes its own kind of entity; a body that cannot be read adds nothing.
TEST_F(SatFilesTest, ImportBuildsEntitiesByBodyKind) {
    Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    BodyData* w = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(pts, 3, false, &w).ok());
    BodyPtr wire(w);
    BodyPtr sheet = ThreeFaceSheet();
    std::string err;
    ASSERT_TRUE(SatExportFile({wire.get()}, PathOf("wire.sat").c_str(), 7, 0, 1, false, err)) << err;
    ASSERT_TRUE(SatExportFile({sheet.get()}, PathOf("sheet.sat").c_str(), 7, 0, 1, false, err)) << err;
    BodyPtr vertices = LooseVertices();
    ASSERT_TRUE(SatExportFile({vertices.get()}, PathOf("vertices.sat").c_str(), 7, 0, 4, false, err)) << err;

    const struct {
        std::string path;
        int32_t restored;
        std::vector<Row> entities;
        int32_t messages;
    } cases[] = {
        {zdtest::FixturePath("sat/sphere_v7.sat"), 1, {{4, 16, 0}}, 0},
        {zdtest::FixturePath("sat/square_v4.sat"), 1, {{15, 225, 0}}, 0},  // one face: no group
        {PathOf("sheet.sat"), 1, {{15, 225, 1}, {15, 225, 1}, {15, 225, 1}, {22, 1, 0}}, 1},
        {PathOf("wire.sat"), 1, {{9, 1, 0}, {9, 1, 0}}, 0},  // one curve per edge
        {PathOf("vertices.sat"), 1, {{8, 0, 0}, {8, 0, 0}}, 0},  // one point per lone vertex
        {zdtest::FixturePath("sat/unknown_surface_v7.sat"), 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FreeEntList(DocEntities());
        MessageBox_Reset();
        EXPECT_EQ(GEI_ImportSatFile(c.path.c_str(), &err), c.restored) << err;
        EXPECT_EQ(Document(), c.entities);
        EXPECT_EQ(MessageBox_Count(), c.messages);
        if (c.messages) {
            EXPECT_EQ(MessageBox_LastText(), "Kind5270");
            EXPECT_EQ(MessageBox_LastTitle(), "Kind25");
        }
        if (c.restored == 0) {
            EXPECT_FALSE(err.empty());
            EXPECT_DOUBLE_EQ(GEI_GetSatUnits(), 25.4);
        }
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
            EntData* entity = e->entity;
            if (entity->IsType(0) == 4 || entity->IsType(0) == 15) {
                ASSERT_NE(GEI_GetEntity(entity), nullptr);
                EXPECT_GT(GEI_GetIdCounter(), 1);
            }
            if (entity->IsType(0) == 8) {  // written in millimetres, back in inches
                Pt3D p;
                entity->GetPts(&p, 0);
                const bool first = entity == DocEntities()->GetFirst()->entity;
                EXPECT_NEAR(p.x, first ? 1.0 : -4.0, 1e-9);
                EXPECT_NEAR(p.z, first ? 3.0 : 6.0, 1e-9);
            }
            if (entity->IsType(0) == 22) {
                qenList members;
                EXPECT_TRUE(GroupClass::CollectMembers(static_cast<GroupClass*>(entity), &members, 1, nullptr));
                EXPECT_EQ(members.GetCount(), 3);
            }
        }
    }
}

// Faces saved on their own become surfaces; parts of bodies saved on their own make nothing
// and say so, one message each.
TEST_F(SatFilesTest, LooseFacesAndPartsOfBodies) {
    std::string err;
    EXPECT_EQ(GEI_ImportSatFile(zdtest::FixturePath("sat/loose_face_v7.sat").c_str(), &err), 2) << err;
    ASSERT_EQ(Document(), (std::vector<Row>{{15, 225, 0}}));
    BodyData* sheet = GEI_GetEntity(DocEntities()->GetFirst()->entity);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Ids(sheet, KernelKind::Face), (std::vector<int32_t>{42}));
    double area = 0;
    GEI_GetKernelEntityArea(KernelRef{sheet, KernelKind::Face, 1}, &area);
    EXPECT_NEAR(area, 4.0 * M_PI * 25.0, 1e-6);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), "Kind5");
    EXPECT_EQ(MessageBox_LastTitle(), "Kind4");
}

// The import takes every list of a file, and a specification must name a resolved folder.
TEST_F(SatFilesTest, ImportReadsEveryListAndNeedsAResolvedSpecification) {
    BodyPtr a = Block(0, 0, 0, 1, 1, 1), b = Sphere(Pt3D(5, 5, 5), 1.0);
    std::string err;
    std::vector<uint8_t> one, two;
    SatWriteOptions opt;
    ASSERT_TRUE(SatSaveBodies({a.get()}, opt, false, one, err)) << err;
    opt.units = 1.0;  // the second list is in millimetres
    ASSERT_TRUE(SatSaveBodies({b.get()}, opt, false, two, err)) << err;
    one.push_back('\n');
    one.insert(one.end(), two.begin(), two.end());
    zdtest::WriteFileBytes(PathOf("two.sat"), std::string(one.begin(), one.end()));
    EXPECT_EQ(GEI_ImportSatFile(PathOf("two.sat").c_str(), &err), 2) << err;
    EXPECT_EQ(Document(), (std::vector<Row>{{4, 16, 0}, {4, 16, 0}}));
    double r = 1.0 / 25.4;
    EXPECT_NEAR(Volume(GEI_GetEntity(DocEntities()->GetFirst()->GetNext()->entity)), 4.0 / 3.0 * M_PI * r * r * r, 1e-6 * r * r * r);
    EXPECT_DOUBLE_EQ(GEI_GetSatUnits(), 1.0);  // the file's units stay after a read

    FreeEntList(DocEntities());
    FileSpec bare;  // names the file but its folder was never resolved: not opened
    std::snprintf(bare.folder, sizeof bare.folder, "%s/", Temp().path().string().c_str());
    std::snprintf(bare.name, sizeof bare.name, "two.sat");
    MessageBox_Reset();
    EXPECT_EQ(GEI_ImportSAT(&bare, nullptr, 1, nullptr, 0), 0);
    EXPECT_EQ(DocEntities()->GetFirst(), nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);
    FileSpec resolved(PathOf("two.sat").c_str());
    EXPECT_EQ(GEI_ImportSAT(&resolved, nullptr, 1, nullptr, 0), 1);
    EXPECT_EQ(Document().size(), 2u);
    EXPECT_EQ(GEI_ImportSAT(nullptr, nullptr, 1, nullptr, 0), 0);
    FileSpec missing(PathOf("none.sat").c_str());
    EXPECT_EQ(GEI_ImportSAT(&missing, nullptr, 1, nullptr, 0), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
}

// Reading a file shows message 11 while it runs; on every way out, read or not, the message
// line gives the running tool's prompt back.
TEST_F(SatFilesTest, ImportGivesTheToolsPromptBackAfterItsMessage) {
    zdtest::WriteFileBytes(PathOf("cube.sat"),
                           zdtest::ReadFileBytes(zdtest::FixturePath("sat/loose_face_v7.sat")));
    FileSpec unresolved;
    std::snprintf(unresolved.folder, sizeof unresolved.folder, "%s/", Temp().path().string().c_str());
    std::snprintf(unresolved.name, sizeof unresolved.name, "cube.sat");
    const FileSpec resolved(PathOf("cube.sat").c_str());
    const FileSpec missing(PathOf("none.sat").c_str());
    struct Case {
        const char* name;
        const FileSpec* spec;
        int16_t result;
    };
    const Case cases[] = {
        {"read", &resolved, 1},
        {"no file", &missing, 0},
        {"folder not resolved", &unresolved, 0},
        {"no specification", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Alerts().ShowMessage(1, "Pick the tool's point");
        EXPECT_EQ(GEI_ImportSAT(c.spec, nullptr, 1, nullptr, 0), c.result);
        EXPECT_STREQ(Alerts_Shown(), "Pick the tool's point");
    }
}

// The export passes: live bodies, members through their group, kernel curves and other curves
// as edges; consumed entities only through their group; the document's unit on request.
TEST_F(SatFilesTest, ExportCollectsByPassAndWritesInTheDocumentUnit) {
    auto* solid = new SolidClass();
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &body).ok());
    GEI_SetEntity(solid, body, 1);
    auto* member = new SolidClass();
    body = nullptr;
    ASSERT_TRUE(KernelMakeSphere(Pt3D(10, 0, 0), 1.0, &body).ok());
    GEI_SetEntity(member, body, 1);
    auto* group = new GroupClass();
    ImpResult r = 0;
    ImpAddToGroup(&r, member, group);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 5));
    auto* gone = new SolidClass();  // deleted: not in a copy of the document
    body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(5, 5, 5), Pt3D(6, 6, 6), &body).ok());
    GEI_SetEntity(gone, body, 1);
    gone->SetDeleted(2);
    DocEntities()->Add(gone);
    const Pt3D at(1, 2, 3);
    PointClass* point = PointClass::PointClassAt(&at);
    PointClass* controller = PointClass::PointClassAt(&at);
    controller->SetSubType(POINT_CURVE_PLANE);  // only plain points are written
    for (EntData* e : std::vector<EntData*>{solid, member, group, line, point, controller}) DocEntities()->Add(e);

    const struct { int16_t unit, docUnits; double scale, units; } cases[] = {
        {1, 0, 1.0, 25.4}, {4, 1, 25.4, 1.0}, {6, 1, 0.0254, 1000.0}, {4, 0, 1.0, 25.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + std::to_string(c.docUnits));
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        std::FILE* f = std::fopen(PathOf("out.sat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(GEI_ExportSAT(f, 1, 1, 5, 7, 0, 4, 0, 1, c.docUnits, 0), 1);
        std::fclose(f);
        EXPECT_DOUBLE_EQ(GEI_GetSatUnits(), 25.4);
        std::vector<BodyPtr> bodies;
        SatHeader header;
        std::vector<Pt3D> points;
        ReadBack(PathOf("out.sat"), &bodies, &header, &points);
        EXPECT_DOUBLE_EQ(header.units, c.units);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_NEAR(points[0].z, 3.0 * c.scale, 1e-12);
        EXPECT_EQ(header.Major(), 7);
        ASSERT_EQ(bodies.size(), 3u);  // the block, the group's sphere, the line's edge
        const double s3 = c.scale * c.scale * c.scale;
        EXPECT_NEAR(Volume(bodies[0].get()), 6.0 * s3, 1e-9 * 6.0 * s3);
        EXPECT_NEAR(Volume(bodies[1].get()), 4.0 / 3.0 * M_PI * s3, 1e-6 * s3);
        EXPECT_EQ(KernelCount(bodies[2].get(), KernelKind::Edge), 1);
        // The entities' own bodies are not scaled.
        EXPECT_NEAR(Volume(GEI_GetEntity(solid)), 6.0, 1e-9);
    }
    gPrefsStore->UnitGroup()->SetUnitType(1);

    // Without the curves-and-points pass the line is left out; selection mode 3 takes only
    // selected entities.
    std::FILE* f = std::fopen(PathOf("out.sat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GEI_ExportSAT(f, 0, 0, 5, 16, 0, 4, 0, 1, 0, 0), 1);
    std::fclose(f);
    std::vector<BodyPtr> bodies;
    SatHeader header;
    ReadBack(PathOf("out.sat"), &bodies, &header);
    EXPECT_EQ(bodies.size(), 2u);
    EXPECT_EQ(header.Major(), 16);
    // The kernel point of a file becomes a point entity again.
    f = std::fopen(PathOf("point.sat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    line->SetHighlighted(0);
    point->SetHighlighted(1);
    EXPECT_EQ(GEI_ExportSAT(f, 1, 1, 3, 7, 0, 4, 0, 1, 0, 0), 1);
    std::fclose(f);
    FreeEntList(DocEntities());
    std::string err;
    EXPECT_EQ(GEI_ImportSatFile(PathOf("point.sat").c_str(), &err), 1) << err;
    ASSERT_EQ(Document(), (std::vector<Row>{{8, 0, 0}}));
    Pt3D p;
    DocEntities()->GetFirst()->entity->GetPts(&p, 0);
    EXPECT_NEAR(p.y, 2.0, 1e-12);
    line = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 5));
    DocEntities()->Add(line);
    f = std::fopen(PathOf("none.sat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GEI_ExportSAT(f, 1, 1, 3, 7, 0, 4, 0, 1, 0, 0), 0);  // nothing selected
    // A version the writer does not have fails and says so instead of writing nothing quietly.
    line->SetHighlighted(1);
    MessageBox_Reset();
    EXPECT_EQ(GEI_ExportSAT(f, 1, 1, 3, 1, 5, 4, 0, 1, 0, 0), -1);
    EXPECT_EQ(MessageBox_Count(), 1);
    std::fclose(f);
    EXPECT_TRUE(zdtest::ReadFileBytes(PathOf("none.sat")).empty());
    int16_t major = 0, minor = 0;
    GEI_GetSatSaveVersion(&major, &minor);
    EXPECT_EQ(major, 7);  // the defaults are back
}

// The SAT copy of a native document (members through their groups only, the document's unit)
// and the one-entity file of the drawing exporters, which leaves the document's list alone.
TEST_F(SatFilesTest, DocumentCopyAndOneEntityFiles) {
    auto* solid = new SolidClass();
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
    GEI_SetEntity(solid, body, 1);
    DocEntities()->Add(solid);
    gPrefsStore->UnitGroup()->SetUnitType(5);  // centimetres
    std::FILE* f = std::fopen(PathOf("copy.sat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(GEI_WriteDocumentSatCopy(f));
    std::fclose(f);
    gPrefsStore->UnitGroup()->SetUnitType(1);
    std::vector<BodyPtr> bodies;
    SatHeader header;
    ReadBack(PathOf("copy.sat"), &bodies, &header);
    EXPECT_DOUBLE_EQ(header.units, 10.0);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(Volume(bodies[0].get()), 2.54 * 2.54 * 2.54, 1e-9);
    EXPECT_FALSE(GEI_WriteDocumentSatCopy(nullptr));

    EXPECT_EQ(GEI_SatHasUnsupportedSurfaces(PathOf("one.sat").c_str(), solid, 7, 0), 1);
    bodies.clear();
    ReadBack(PathOf("one.sat"), &bodies, &header);
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(DocEntities()->GetFirst()->entity, solid);  // the document's list is back
    EXPECT_EQ(DocEntities()->GetFirst()->GetNext(), nullptr);
    EXPECT_EQ(GEI_SatHasUnsupportedSurfaces(PathOf("no/such/folder.sat").c_str(), solid, 7, 0), 0);
    EXPECT_EQ(GEI_SatHasUnsupportedSurfaces(PathOf("one.sat").c_str(), nullptr, 7, 0), 0);
}
