// The light entity: its record in every format with its bounds, names, direction, undo, copies,
// the shape it takes from a source, transforms and flips, and its symbols in the view.
#include "renderdata/light_class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/app_folders.h"
#include "document/active_view.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "document/lw_primitive.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "math/matrix3d.h"
#include "renderdata/light_facets.h"
#include "renderdata/light_symbols.h"

namespace {

using zdtest::EntityTest;

void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-5) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

uint16_t BigEndian16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]));
}

// A unit square of two faces (two triangles each ... one quad per face), normals up.
FaceListClass* TwoFaceSquare() {
    auto* list = new FaceListClass();
    for (int32_t face : {1, 2}) {
        list->BeginFace(face, 0, 0, 0);
        const double x0 = face == 1 ? 0 : 1;
        for (const Pt3D& p : {Pt3D(x0, 0, 0), Pt3D(x0 + 1, 0, 0), Pt3D(x0 + 1, 1, 0), Pt3D(x0, 1, 0)})
            list->AddVertexXYZ(face, p.x, p.y, p.z);
        const DPt3D up(0, 0, 1);
        for (int i = 0; i < 4; ++i)
            list->AddNormal(face, &up);
        list->AddFacet(face, 0, 1, 2, 3);
    }
    return list;
}

// A source whose facets are the square; one facet of face 2 points past its vertices.
class FacetSource : public EntData {
public:
    explicit FacetSource(int32_t type) { SetType(type); }
    FaceListClass* GetFaceList() override {
        FaceListClass* list = TwoFaceSquare();
        list->AddFacet(2, 0, 1, 9, -1);
        return list;
    }
};

// A view window of the given width around the origin.
class WindowView : public ActiveView {
public:
    double width = 100.0;
    bool Exists() const override { return true; }
    void ViewWindow(Pt3D* min, Pt3D* max) const override {
        *min = Pt3D(-width / 2, -width / 2, 0);
        *max = Pt3D(width / 2, width / 2, 0);
    }
};

class LightTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        Doc_InstallActiveView(&view_);
    }
    void TearDown() override {
        Doc_InstallActiveView(nullptr);
        EntityTest::TearDown();
    }
    std::string WriteRecord(LightClass* l, uint8_t type, int16_t version) {
        return Write(type, [&](DocumentStream* s) { EXPECT_EQ(l->WriteData(s, type, version), 101); });
    }
    int16_t ReadRecord(LightClass* l, uint8_t type, const std::string& bytes) {
        int16_t result = 0;
        Read(type, bytes, [&](DocumentStream* s) { result = l->ReadData(s, type); });
        return result;
    }
    WindowView view_;
};

// Offsets in a binary record: block length, format, on, intensity, falloff.
constexpr size_t kFormatAt = 4;
constexpr size_t kFalloffAt = 4 + 2 + 1 + 8;
constexpr size_t kGeometryAt = kFalloffAt + 2 + 1 + 24;  // after the beam distribution

TEST_F(LightTest, EachFileVersionWritesItsFormatAndReadsBackWhatItCarries) {
    LightClass spot(LIGHT_SPOT, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.5);
    LightData& d = spot.MutableData();
    d.scattering = 1;
    d.softness = 5;
    d.shadowResolution = 512;
    d.shadowSoftness = 3.5;
    d.shadowQuality = 9;
    d.visibleGeometry = 0;
    d.coneAngle = 30;
    struct Row {
        int16_t version;
        uint16_t format;
        bool shadowBlock;
        bool visibleFlag;
    };
    for (const Row& r : {Row{2, 2, false, false}, Row{8, 3, true, false}, Row{9, 5, true, true}}) {
        for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
            const std::string bytes = WriteRecord(&spot, type, r.version);
            if (type == STRM_BINARY_DOCUMENT) {
                EXPECT_EQ(BigEndian16(bytes, kFormatAt), r.format) << r.version;
            }
            LightClass back;
            back.SetSubType(LIGHT_SPOT);
            ASSERT_EQ(ReadRecord(&back, type, bytes), 101) << r.version;
            const LightData& b = back.Data();
            EXPECT_DOUBLE_EQ(b.intensity, 0.5);
            EXPECT_DOUBLE_EQ(b.coneAngle, 30);
            EXPECT_EQ(b.scattering, r.shadowBlock ? 1 : 0);
            EXPECT_EQ(b.softness, r.shadowBlock ? 5 : 1);
            EXPECT_EQ(b.shadowResolution, r.shadowBlock ? 512 : 0);
            EXPECT_DOUBLE_EQ(b.shadowSoftness, r.shadowBlock ? 3.5 : 1.0);
            EXPECT_EQ(b.shadowQuality, r.shadowBlock ? 9 : 4);
            EXPECT_EQ(b.visibleGeometry, r.visibleFlag ? 0 : 1) << r.version;
        }
    }
}

TEST_F(LightTest, OnlyLineAndAreaLightsCarryGeometryAndOnlyFromFormatFour) {
    const Pt3D ends[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0)};
    LightClass line(LIGHT_LINE, 0.75);
    line.AssignPts(ends, 3);
    line.AssignDPts(ends, 1, 3);
    LightClass back(LIGHT_LINE, 0.75);
    ASSERT_EQ(ReadRecord(&back, STRM_BINARY_DOCUMENT, WriteRecord(&line, STRM_BINARY_DOCUMENT, 9)), 101);
    ASSERT_EQ(back.NumDPts, 3);
    ExpectNear(Pt3D(&back.DPts[2]), ends[2]);
    // Version 8 has no geometry: the shadow block follows the beam distribution at once.
    const std::string v8 = WriteRecord(&line, STRM_BINARY_DOCUMENT, 8);
    const std::string spotV8 = [&] {
        LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.75);
        return WriteRecord(&spot, STRM_BINARY_DOCUMENT, 8);
    }();
    EXPECT_EQ(v8.size(), spotV8.size());
    // A spot light of format 5 writes no geometry either.
    LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.75);
    spot.AssignDPts(ends, 1, 3);
    EXPECT_EQ(WriteRecord(&spot, STRM_BINARY_DOCUMENT, 9).size(), v8.size() + 1);

    // An area light without curve lists: its facet list, then three zero presence values.
    LightClass area(LIGHT_AREA, 0.75);
    area.SetFaceList(TwoFaceSquare());
    const std::string a = WriteRecord(&area, STRM_BINARY_DOCUMENT, 9);
    const std::string facets = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        area.FaceList()->Write(s, STRM_BINARY_DOCUMENT);
    });
    ASSERT_GT(a.size(), kGeometryAt + facets.size() + 12);
    EXPECT_EQ(a.substr(kGeometryAt, facets.size()), facets);
    EXPECT_EQ(a.substr(kGeometryAt + facets.size(), 12), std::string(12, '\0'));
    // With curve lists and in text, everything comes back.
    auto edges = std::make_unique<LightCurveList>();
    edges->push_back(std::make_unique<EntData>());
    edges->back()->AssignDPts(ends, 1, 3);
    area.SetCurveList(1, std::move(edges));
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        LightClass readBack(LIGHT_AREA, 0.75);
        ASSERT_EQ(ReadRecord(&readBack, type, WriteRecord(&area, type, 9)), 101);
        ASSERT_NE(readBack.FaceList(), nullptr);
        EXPECT_EQ(readBack.FaceList()->GetFaceCount(), 2);
        EXPECT_EQ(readBack.CurveList(0), nullptr);
        ASSERT_NE(readBack.CurveList(1), nullptr);
        ASSERT_EQ(readBack.CurveList(1)->size(), 1u);
        EXPECT_EQ(readBack.CurveList(1)->front()->NumDPts, 3);
        EXPECT_EQ(readBack.CurveList(2), nullptr);
    }
    // An area light not shaped yet writes an empty facet list that reads back in step.
    LightClass fresh(LIGHT_AREA, 0.75);
    fresh.MutableData().intensity = 0.25;
    LightClass freshBack(LIGHT_AREA, 0.75);
    ASSERT_EQ(ReadRecord(&freshBack, STRM_BINARY_DOCUMENT, WriteRecord(&fresh, STRM_BINARY_DOCUMENT, 9)), 101);
    EXPECT_DOUBLE_EQ(freshBack.Data().intensity, 0.25);
    ASSERT_NE(freshBack.FaceList(), nullptr);
    EXPECT_EQ(freshBack.FaceList()->GetFaceCount(), 0);
}

TEST_F(LightTest, UnknownCodesAndDamagedRecordsAreRefusedOrMended) {
    LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.75);
    spot.MutableData().falloff = 9;
    spot.MutableData().softness = 7;
    std::string bytes = WriteRecord(&spot, STRM_BINARY_DOCUMENT, 9);
    EXPECT_EQ(BigEndian16(bytes, kFalloffAt), 1);
    // A file holding falloff 9 reads as 1.
    bytes[kFalloffAt + 1] = 9;
    LightClass back;
    ASSERT_EQ(ReadRecord(&back, STRM_BINARY_DOCUMENT, bytes), 101);
    EXPECT_EQ(back.Data().falloff, 1);
    EXPECT_EQ(back.Data().softness, 1);
    // Format 0 and a raw stream are not taken.
    std::string format0 = bytes;
    format0[kFormatAt] = format0[kFormatAt + 1] = 0;
    EXPECT_EQ(ReadRecord(&back, STRM_BINARY_DOCUMENT, format0), 100);
    EXPECT_EQ(back.ReadData(nullptr, STRM_RAW_BINARY), 100);

    // Counts that cannot fit the block drop the light.
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    LightClass line(LIGHT_LINE, 0.75);
    line.AssignDPts(ends, 1, 2);
    std::string lineBytes = WriteRecord(&line, STRM_BINARY_DOCUMENT, 9);
    lineBytes[kGeometryAt] = 0x7f;
    LightClass lineBack(LIGHT_LINE, 0.75);
    EXPECT_EQ(ReadRecord(&lineBack, STRM_BINARY_DOCUMENT, lineBytes), 100);
    EXPECT_EQ(lineBack.NumDPts, 0);

    LightClass area(LIGHT_AREA, 0.75);
    area.SetFaceList(TwoFaceSquare());
    auto iso = std::make_unique<LightCurveList>();
    iso->push_back(std::make_unique<EntData>());
    iso->back()->AssignDPts(ends, 1, 2);
    area.SetCurveList(0, std::move(iso));
    const std::string good = WriteRecord(&area, STRM_BINARY_DOCUMENT, 9);
    const std::string facets = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        area.FaceList()->Write(s, STRM_BINARY_DOCUMENT);
    });
    const size_t curveCountAt = kGeometryAt + facets.size() + 12;
    for (size_t at : {curveCountAt, curveCountAt + 4}) {  // the curve count, the point count
        std::string bad = good;
        bad[at] = 0x40;
        LightClass areaBack(LIGHT_AREA, 0.75);
        EXPECT_EQ(ReadRecord(&areaBack, STRM_BINARY_DOCUMENT, bad), 100) << at;
        EXPECT_EQ(areaBack.FaceList(), nullptr);
    }
    // Every cut of a good record reads without a crash and never as taken with lost data.
    for (size_t cut = 0; cut + 1 < good.size(); cut += 3) {
        LightClass cutBack(LIGHT_AREA, 0.75);
        const int16_t r = ReadRecord(&cutBack, STRM_BINARY_DOCUMENT, good.substr(0, cut));
        EXPECT_NE(r, 101) << cut;
    }
}

TEST_F(LightTest, ImageFilesAreStoredBareAndFoundInTheTexturesFolder) {
    const std::string root = dir_.file("user/");
    FILE_SetUserRoot(root);
    const std::string folder = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "Slide.png") << "x";
    LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.75);
    struct Row {
        const char* held;
        std::string readBack;
    };
    for (const Row& r : {Row{"c:\\far\\away\\Slide.png", folder + "Slide.png"},
                         Row{"/elsewhere/Slide.png", folder + "Slide.png"}, Row{"Missing.png", ""},
                         Row{"", ""}}) {
        spot.SetFileName(r.held);
        const std::string bytes = WriteRecord(&spot, STRM_BINARY_DOCUMENT, 9);
        EXPECT_EQ(bytes.find("far"), std::string::npos);
        EXPECT_EQ(bytes.find("elsewhere"), std::string::npos);
        LightClass back(LIGHT_SPOT, 0.75);
        ASSERT_EQ(ReadRecord(&back, STRM_BINARY_DOCUMENT, bytes), 101);
        EXPECT_EQ(back.FileName(), r.readBack) << r.held;
    }
    FILE_SetUserRoot("");
}

TEST_F(LightTest, NameTablesAndDirection) {
    bool found = false;
    EXPECT_EQ(LightKindFromName("area", &found), 6);
    EXPECT_TRUE(found);
    EXPECT_EQ(LightKindFromName("Sun", &found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(LightFalloffFromName("unclamped linear", &found), 4);
    EXPECT_TRUE(found);
    EXPECT_EQ(LightFalloffFromName("Sideways", &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(LightSoftnessFromName("BLURRY", &found), 4);
    EXPECT_EQ(LightKindName(3, nullptr, 0), nullptr);
    char buffer[4];
    EXPECT_STREQ(LightKindName(5, buffer, sizeof buffer), "Lin");
    EXPECT_STREQ(LightSoftnessName(2, nullptr, 0), "Medium");
    EXPECT_EQ(LightSoftnessName(5, nullptr, 0), nullptr);

    LightClass l(LIGHT_SPOT, 0.75);
    EXPECT_TRUE(l.SetFalloffByName("clamped quadratic"));
    EXPECT_EQ(l.Data().falloff, 3);
    EXPECT_FALSE(l.SetFalloff(6));
    EXPECT_EQ(l.Data().falloff, 3);

    // A zero vector on coincident points: the target 1.0 below the position.
    const Pt3D same[2] = {Pt3D(1, 2, 3), Pt3D(1, 2, 3)};
    l.AssignPts(same, 2);
    l.SetDirection(Pt3D(0, 0, 0));
    ExpectNear(l.RefPts(1), Pt3D(1, 2, 2));
    // Turning keeps the distance.
    const Pt3D apart[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 5)};
    l.AssignPts(apart, 2);
    l.SetDirection(Pt3D(2, 0, 0));
    ExpectNear(l.RefPts(1), Pt3D(5, 0, 0));
    // The constructor: target along the direction at the distance from the position to (0, 0, -1).
    LightClass made(LIGHT_DISTANT, Pt3D(0, 0, 3), Pt3D(1, 0, 0), 0.75);
    ExpectNear(made.RefPts(1), Pt3D(4, 0, 3));
}

struct CountingPrimitive : LwPrimitive {
    static inline int released = 0;
    ~CountingPrimitive() override { ++released; }
};

TEST_F(LightTest, UndoOfTheDataBlockRestoresItAndReleasesThePrimitive) {
    auto* light = new LightClass(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.75);
    gDocument->entities->Add(light);
    light->SetFileName("Slide.png");
    ASSERT_TRUE(DocUndo()->InitList("Edit", 1));
    light->UndoAction(UNDO_MISC_DATA, 0);
    LightData& d = light->MutableData();
    d.intensity = 2.0;
    d.coneAngle = 80;
    d.coneDelta = 1;
    d.shadows = 0;
    d.on = 0;
    light->SetFileName("Other.png");
    CountingPrimitive::released = 0;
    d.primitive = new CountingPrimitive();
    DocUndo()->CloseList();
    Undo_DoUndo(1);
    EXPECT_DOUBLE_EQ(light->Data().intensity, 0.75);
    EXPECT_DOUBLE_EQ(light->Data().coneAngle, 45);
    EXPECT_DOUBLE_EQ(light->Data().coneDelta, 5);
    EXPECT_EQ(light->Data().shadows, 1);
    EXPECT_EQ(light->Data().on, 1);
    EXPECT_STREQ(light->FileName(), "Slide.png");
    // The visible geometry of the last render is gone: the next render builds it again.
    EXPECT_EQ(CountingPrimitive::released, 1);
    EXPECT_EQ(light->Data().primitive, nullptr);
}

TEST_F(LightTest, CopiesTakeTheDataWithoutThePrimitiveAndNeedPoints) {
    LightClass none(LIGHT_AMBIENT, 0.3);
    EXPECT_EQ(none.CloneTransformed(nullptr), nullptr);
    LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.4);
    spot.MutableData().primitive = new CountingPrimitive();
    Matrix3D move;
    move.m[3][0] = 10;
    std::unique_ptr<EntData> copy(spot.CloneTransformed(&move));
    auto* c = dynamic_cast<LightClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->Data().intensity, 0.4);
    EXPECT_EQ(c->Data().primitive, nullptr);
    EXPECT_NE(c->GetId(), spot.GetId());
    ExpectNear(c->RefPts(0), Pt3D(10, 0, 0));
    EXPECT_EQ(c->Kind(), LIGHT_SPOT);
}

TEST_F(LightTest, AnAreaLightTakesOneMergedFaceFromItsSourceAndKeepsItWithout) {
    auto* source = new FacetSource(QEN_MESH);
    auto* light = new LightClass(LIGHT_AREA, 0.75);
    gDocument->entities->Add(source);
    gDocument->entities->Add(light);
    LinkMgr::AddLink(source, light, LINK_LIGHT_SURFACE, 0, 2);
    light->Changed();
    ASSERT_NE(light->FaceList(), nullptr);
    ASSERT_EQ(light->FaceList()->GetFaceCount(), 1);
    // The facet that points past its face is left out; each square is two triangles.
    EXPECT_EQ(light->FaceList()->GetFacetCountAt(0), 4);
    EXPECT_EQ(light->FaceList()->GetVertexCountAt(0), 8);
    ASSERT_EQ(light->GetNumPts(), 16);
    ExpectNear(light->RefPts(5), Pt3D(2, 0, 0));
    ExpectNear(light->RefPts(8 + 5), Pt3D(2, 0, 1));  // vertex 5's normal tip
    ExpectNear(light->Data().areaNormal, Pt3D(0, 0, 1));
    // Once the link is cut the light keeps its facets, curves and points.
    auto curves = std::make_unique<LightCurveList>();
    curves->push_back(std::make_unique<EntData>());
    light->SetCurveList(2, std::move(curves));
    light->DetachLinks(0, 0);
    source->DetachLinks(0, 0);
    light->Changed();
    ASSERT_NE(light->FaceList(), nullptr);
    EXPECT_EQ(light->GetNumPts(), 16);
    EXPECT_NE(light->CurveList(2), nullptr);

    // Flipping mirrors every tip about its vertex and turns the normal.
    light->FlipDirection();
    ExpectNear(light->RefPts(8 + 5), Pt3D(2, 0, -1));
    ExpectNear(light->Data().areaNormal, Pt3D(0, 0, -1));
    // Dragging a tip by (0, 0, 1) adds it to that normal, not renormalised.
    light->AddRef(8 + 5, 0);
    Matrix3D up;
    up.m[3][2] = 1;
    light->Transform(XFORM_REFS_ONLY, &up);
    const DPt3D n = light->FaceList()->GetNormalsAt(0)[5];
    ExpectNear(Pt3D(&n), Pt3D(0, 0, 0));
    ExpectNear(light->RefPts(8 + 5), Pt3D(2, 0, 0));
    // A plane surface gives no facets.
    auto* plane = new FacetSource(QEN_SURFACE);
    auto* other = new LightClass(LIGHT_AREA, 0.75);
    gDocument->entities->Add(plane);
    gDocument->entities->Add(other);
    LinkMgr::AddLink(plane, other, LINK_LIGHT_SURFACE, 0, 2);
    other->Changed();
    EXPECT_EQ(other->FaceList(), nullptr);
}

TEST_F(LightTest, UndoingACornerDragOfAnAreaLightPutsItsFacetsBackToo) {
    auto* light = new LightClass(LIGHT_AREA, 0.75);
    gDocument->entities->Add(light);
    light->SetFaceList(TwoFaceSquare());
    light->Changed();
    ASSERT_TRUE(DocUndo()->InitList("Drag", 1));
    light->UndoAction(UNDO_PTS, 0);
    light->AddRef(1, 0);  // vertex 1 of face 0, at (1, 0, 0)
    Matrix3D move;
    move.m[3][0] = 5;
    light->Transform(XFORM_REFS_ONLY, &move);
    DocUndo()->CloseList();
    ExpectNear(Pt3D(&light->FaceList()->GetVerticesAt(0)[1]), Pt3D(6, 0, 0));
    Undo_DoUndo(1);
    ExpectNear(Pt3D(&light->FaceList()->GetVerticesAt(0)[1]), Pt3D(1, 0, 0));
    // Its next change rebuilds the same points from the facets.
    light->Changed();
    ExpectNear(light->RefPts(1), Pt3D(1, 0, 0));
}

TEST_F(LightTest, FlipsAndTransformsOfPointLights) {
    LightClass spot(LIGHT_SPOT, Pt3D(1, 0, 0), Pt3D(0, 0, -1), 0.75);
    const Pt3D target = spot.RefPts(1);
    spot.FlipDirection();
    ExpectNear(spot.RefPts(1), Pt3D(1, 0, 1.41421356));
    spot.FlipDirection();
    ExpectNear(spot.RefPts(1), target);
    // A line light follows its curve's display points while they are linked.
    auto* curve = new EntData();
    curve->SetType(QEN_LINE);
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(0, 4, 0)};
    curve->AssignPts(ends, 2);
    auto* line = new LightClass(LIGHT_LINE, 0.75);
    gDocument->entities->Add(curve);
    gDocument->entities->Add(line);
    LinkMgr::AddLink(curve, line, LINK_LIGHT_CURVE, 0, 2);
    line->Changed();
    ASSERT_EQ(line->GetNumPts(), 2);
    ExpectNear(line->RefPts(1), Pt3D(0, 4, 0));
    EXPECT_DOUBLE_EQ(line->GetLength(), 4.0);
    EXPECT_STREQ(LINK_KindName(LINK_LIGHT_CURVE), "LINK_LIGHT_CURVE");
    EXPECT_STREQ(LINK_KindName(LINK_LIGHT_SURFACE), "LINK_LIGHT_SURFACE");
}

// ---- symbols --------------------------------------------------------------------------------

double Span(const std::vector<LightSymbolLine>& lines) {
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    for (const auto& l : lines)
        for (const Pt3D& p : l.points) {
            min = Pt3D(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max = Pt3D(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
    return (max - min).Length();
}

TEST_F(LightTest, AnAreaLightsOutlineGoesRoundItsRectanglesAndTriangles) {
    // Each square is kept as two triangles; its outline still has four sides and no diagonal,
    // with one normal arrow a corner. A lone triangle keeps its three sides.
    struct Case {
        const char* name;
        bool addTriangle;
        size_t sides, arrows;
    };
    const Case cases[] = {{"two squares", false, 8, 8}, {"two squares and a triangle", true, 11, 11}};
    for (const Case& c : cases) {
        FaceListClass* faces = TwoFaceSquare();
        if (c.addTriangle)
            faces->AddFacet(2, 1, 2, 3, -1);
        LightClass area(LIGHT_AREA, 0.75);
        area.SetFaceList(faces);
        size_t sides = 0, arrows = 0;
        for (const LightSymbolLine& line : LIGHT_SymbolLines(area)) {
            ASSERT_EQ(line.points.size(), 2u) << c.name;
            if (line.arrow) {
                ++arrows;
                continue;
            }
            ++sides;
            // Every side of a unit square is one long: no diagonal.
            EXPECT_NEAR((line.points[1] - line.points[0]).Length(),
                        c.addTriangle && sides == 11 ? std::sqrt(2.0) : 1.0, 1e-9)
                << c.name << " side " << sides;
        }
        EXPECT_EQ(sides, c.sides) << c.name;
        EXPECT_EQ(arrows, c.arrows) << c.name;
    }
}

TEST_F(LightTest, SymbolsKeepTheirScreenSize) {
    LightClass point(LIGHT_POINT, Pt3D(0, 0, 0), Pt3D(0, 0, 0), 0.75);
    LightClass distant(LIGHT_DISTANT, Pt3D(0, 0, 0), Pt3D(1, 1, 0), 0.75);
    LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 1, 0), 0.75);
    for (LightClass* l : {&point, &distant, &spot}) {
        view_.width = 100;
        const double near = Span(LIGHT_SymbolLines(*l));
        view_.width = 200;
        EXPECT_NEAR(Span(LIGHT_SymbolLines(*l)), 2 * near, 1e-9) << int(l->Kind());
        EXPECT_GT(near, 0);
    }
}

TEST_F(LightTest, ASpotShowsItsConeAndWithShownPointsReachesItsTarget) {
    view_.width = 40;  // s = 1
    LightClass spot(LIGHT_SPOT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 0.75);
    const Pt3D target(0, 0, -6);
    spot.SetPts(1, target);
    const double rad = M_PI / 180;
    auto lines = LIGHT_SymbolLines(spot);
    // Inner circle, arrow, four generators, the cone's base.
    ASSERT_EQ(lines.size(), 7u);
    const Pt3D base(0, 0, -2);
    EXPECT_NEAR((lines[0].points[0] - base).Length(), 2 * std::tan(17.5 * rad), 1e-9);
    EXPECT_TRUE(lines[1].arrow);
    ExpectNear(lines[1].points[1], Pt3D(0, 0, -3.5));
    EXPECT_NEAR((lines[6].points[0] - base).Length(), 2 * std::tan(22.5 * rad), 1e-9);
    ExpectNear(lines[2].points[1], lines[6].points[0]);
    // Shown points: the cone reaches the target, twelve generators, the axis and point marks.
    spot.Header.displayFlags = 1;
    lines = LIGHT_SymbolLines(spot);
    int generators = 0, marks = 0;
    for (const auto& l : lines) {
        marks += l.mark;
        if (!l.mark && !l.arrow && l.points.size() == 2 && std::fabs(l.points[1].z + 6) < 1e-9 &&
            (l.points[1] - target).Length() > 1e-9)
            ++generators;
    }
    EXPECT_EQ(generators, 12);
    EXPECT_EQ(marks, 2);
    // No soft band: no inner circle.
    spot.Header.displayFlags = 0;
    spot.MutableData().coneDelta = 0;
    EXPECT_EQ(LIGHT_SymbolLines(spot).size(), 6u);
}

TEST_F(LightTest, LineTubesAreClampedAndAreaAndAmbientLightsAreNotHitWithoutGeometry) {
    view_.width = 1000;
    struct Row {
        double length;
        double radius;
    };
    for (const Row& r : {Row{2, 5}, Row{50, 50}, Row{500, 100}}) {
        LightClass line(LIGHT_LINE, 0.75);
        const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(r.length, 0, 0)};
        line.AssignPts(ends, 2);
        const auto lines = LIGHT_SymbolLines(line);
        ASSERT_FALSE(lines.empty());
        EXPECT_NEAR((lines[0].points[0] - ends[0]).Length(), r.radius, 1e-9) << r.length;
    }
    SelFilter filter{};
    const double box[4] = {-1e6, -1e6, 1e6, 1e6};
    LightClass area(LIGHT_AREA, 0.75);
    const Pt3D somewhere[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    area.AssignPts(somewhere, 2);
    EXPECT_TRUE(LIGHT_SymbolLines(area).empty());
    EXPECT_EQ(area.HitTest(&filter, box, nullptr), 0);
    LightClass ambient(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.2);
    EXPECT_TRUE(LIGHT_SymbolLines(ambient).empty());
    EXPECT_EQ(ambient.HitTest(&filter, box, nullptr), 0);
    // With facets the area light is hit inside their box, and a spot by its symbol.
    area.SetFaceList(TwoFaceSquare());
    SelHit hit;
    EXPECT_EQ(area.HitTest(&filter, box, &hit), 1);
    EXPECT_EQ(hit.entity, &area);
    EXPECT_EQ(hit.kind, 2);
    const double far[4] = {50, 50, 60, 60};
    EXPECT_EQ(area.HitTest(&filter, far, nullptr), 0);
}

}  // namespace
