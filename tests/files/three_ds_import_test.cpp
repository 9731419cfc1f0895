// The 3D Studio reader and filter over hand-made chunk fixtures: refusals and damaged files,
// scale and axes, materials and colours, triangle merging, grouping and smoothing, dropped
// faces, and the filter's options, settings and undo step.
#include "model/model_test_support.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "common/scripted_alerts.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "files/filters/three_ds_filter.h"
#include "files/three_ds_fixture.h"
#include "files/three_ds_import.h"
#include "filter_fakes.h"
#include "model/mesh_class.h"

namespace {

using namespace threeds_fixture;

// A unit square in the file's x-y plane split along its diagonal, both triangles wound alike.
const std::vector<Pt3D> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<Tri> kSquareFaces = {{0, 1, 2}, {0, 2, 3}};

class ThreeDsTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MessageBox_Reset();
    }
    std::string PathOf(const char *name) const { return Temp().path().string() + "/" + name; }
    std::string Write(const std::string &bytes, const char *name = "model.3ds") const {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Imports through the reader with the options.
    int16_t Import(const std::string &bytes, int16_t group = 0, int16_t smooth = 0) {
        const std::string path = Write(bytes);
        const FileSpec spec(path.c_str());
        const ThreeDsFilterChoice choice{group, smooth};
        return ThreeDsImport(&spec, &choice);
    }
    static std::vector<MeshClass *> Meshes() {
        std::vector<MeshClass *> out;
        for (EntListElement *e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255))
                out.push_back(dynamic_cast<MeshClass *>(e->entity));
        return out;
    }
    static RGB8 PenOf(MeshClass *m) { return m->Header.lineStyle.GetColor(); }
};

} // namespace

TEST_F(ThreeDsTest, RefusedFilesNameTheFaultAndMakeNothing) {
    const std::string good = File(Object(kSquare, kSquareFaces));
    std::string noMain = good;
    noMain[0] = 0x12;
    std::string noData = Chunk(0x4D4D, Chunk(0x0002, "abcd"));
    const struct {
        const char *what;
        std::string bytes;
        const char *text;
    } cases[] = {
        {"not a 3DS file", noMain, "is not a valid 3DS file."},
        {"empty file", "", "is not a valid 3DS file."},
        {"no data chunk", noData, "has no MDATA chunk."},
        {"no point array", File(Chunk(0x4000, ZText("o") + Chunk(0x4100, ""))),
         "points array not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MessageBox_Reset();
        EXPECT_EQ(Import(c.bytes), 0);
        ASSERT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(MessageBox_LastTitle(), "Importing 3DS");
        EXPECT_NE(MessageBox_LastText().find(c.text), std::string::npos) << MessageBox_LastText();
        EXPECT_TRUE(Meshes().empty());
    }
    const FileSpec missing(PathOf("missing.3ds").c_str());
    EXPECT_EQ(ThreeDsImport(&missing, nullptr), 0);
    EXPECT_NE(MessageBox_LastText().find("Unable to open 3DS file"), std::string::npos);
    EXPECT_EQ(ThreeDsImport(nullptr, nullptr), 0);
}

TEST_F(ThreeDsTest, TruncatedAndDamagedFilesNeverReadPastTheirBytes) {
    const std::string good =
        File(Material("red", 255, 0, 0) + Object(kSquare, kSquareFaces, {{"red", {0, 1}}}));
    // Every length of the file cut short: an answer, never a crash, nothing half made.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        DocEntities()->Clear(true);
        const int16_t answer = Import(good.substr(0, cut));
        EXPECT_TRUE(answer == 0 || answer == 1);
        if (answer == 0) {
            EXPECT_TRUE(Meshes().empty());
        }
    }
    // Chunk lengths below the header or past the end stop the walk.
    const struct {
        const char *what;
        size_t at; // offset of the 32-bit length to damage
        uint32_t length;
    } damaged[] = {
        {"data chunk of length 0", 12, 0},
        {"data chunk of length 5", 12, 5},
        {"data chunk past the end", 12, 0xFFFFFFF0u},
        {"main chunk of length 3", 2, 3},
    };
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.what);
        std::string bytes = good;
        std::string len;
        PutU32(len, d.length);
        bytes.replace(d.at + 6, 4, len); // past the main header and the version chunk
        if (d.at == 2)
            bytes.replace(2, 4, len);
        DocEntities()->Clear(true);
        const int16_t answer = Import(bytes);
        EXPECT_TRUE(answer == 0 || answer == 1);
    }
}

TEST_F(ThreeDsTest, ScaleAxesAndCornerOrder) {
    // One triangle (a, b, c) becomes the mesh triangle (b, c, a), (x, y, z) stored (x, -z, y).
    const std::vector<Pt3D> points = {{2, 4, 6}, {8, 4, 6}, {2, 10, 6}};
    for (const float scale : {0.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        DocEntities()->Clear(true);
        ASSERT_EQ(Import(File(Object(points, {{0, 1, 2}}), scale)), 1);
        ASSERT_EQ(Meshes().size(), 1u);
        MeshClass *m = Meshes()[0];
        ASSERT_EQ(m->FaceCount, 1);
        ASSERT_EQ(m->VertexCount, 3);
        const double f = scale == 0 ? 1.0 : 0.5;
        const Pt3D expected[3] = {
            {8 * f, -6 * f, 4 * f}, {2 * f, -6 * f, 10 * f}, {2 * f, -6 * f, 4 * f}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m->Vertices[i].x, expected[i].x, 1e-6) << i;
            EXPECT_NEAR(m->Vertices[i].y, expected[i].y, 1e-6) << i;
            EXPECT_NEAR(m->Vertices[i].z, expected[i].z, 1e-6) << i;
        }
    }
}

TEST_F(ThreeDsTest, MaterialsColourTheirFacesAndUngroupedFacesAreGrey) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},  {5, 0, 0}, {6, 0, 0},
                                   {5, 1, 0}, {9, 0, 0}, {10, 0, 0}, {9, 1, 0}};
    // "m" twice: the first colour is kept; bytes 128, 64, 0 become 127, 63, 0.
    const std::string data =
        Material("m", 128, 64, 0) + Material("m", 0, 0, 255) + Material("n", 0, 200, 0) +
        Object(pts, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}, {{"m", {0}}, {"n", {1}}, {"m", {7}}});
    ASSERT_EQ(Import(File(data)), 1);
    const std::vector<MeshClass *> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 3u);
    const RGB8 expected[3] = {{127, 63, 0}, {0, 199, 0}, {128, 128, 128}};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(PenOf(meshes[size_t(i)]).Equals(expected[i]))
            << i << ": " << int(PenOf(meshes[size_t(i)]).red) << ","
            << int(PenOf(meshes[size_t(i)]).green) << "," << int(PenOf(meshes[size_t(i)]).blue);
    EXPECT_NE(ThreeDs_Messages().find("duplicate material name (m)"), std::string::npos);
}

// The diffuse colour is the display colour; a material with only an ambient one keeps it.
TEST_F(ThreeDsTest, TheDiffuseColourIsTheMeshesPen) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    const int darkAmbient[3] = {13, 13, 13}, diffuse[3] = {201, 101, 51};
    const std::string data = MaterialWithDiffuse("lit", darkAmbient, diffuse) +
                             Material("plain", 0, 200, 0) +
                             Object(pts, {{0, 1, 2}, {3, 4, 5}}, {{"lit", {0}}, {"plain", {1}}});
    ASSERT_EQ(Import(File(data)), 1);
    const std::vector<MeshClass *> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 2u);
    const RGB8 expected[2] = {{200, 100, 50}, {0, 199, 0}};  // bytes read as n / 256
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(PenOf(meshes[size_t(i)]).Equals(expected[i]))
            << i << ": " << int(PenOf(meshes[size_t(i)]).red) << ","
            << int(PenOf(meshes[size_t(i)]).green) << "," << int(PenOf(meshes[size_t(i)]).blue);
}

TEST(ThreeDsMerge, NeighbouringTrianglesBecomeQuadsWhenFlatAndConvex) {
    // Points in the program's axes; the triangles as the reader stores them.
    const std::vector<Pt3D> v = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                 {1, 1, 0}, {8, 0, 0}, {8, 4, 0}, {4, 4, 0.5}};
    auto face = [&v](int32_t a, int32_t b, int32_t c, int32_t material = 0) {
        ThreeDsFace f;
        f.material = material;
        f.corners[0] = a;
        f.corners[1] = b;
        f.corners[2] = c;
        f.normal = ThreeDs_FaceNormal(f, v);
        return f;
    };
    const struct {
        const char *what;
        std::vector<ThreeDsFace> faces;
        std::vector<int32_t> counts; // corner counts after the pass
    } cases[] = {
        {"shared edge the other way round", {face(0, 2, 1), face(0, 3, 2)}, {4}},
        {"reflex corner", {face(0, 4, 1), face(0, 3, 4)}, {3, 3}},
        {"three in a row", {face(0, 2, 1), face(0, 3, 2), face(1, 2, 6)}, {4, 3}},
        {"two materials", {face(0, 2, 1), face(0, 3, 2, 1)}, {3, 3}},
        {"normals apart", {face(0, 7, 1), face(0, 3, 7)}, {3, 3}},
        {"same direction edge", {face(0, 2, 1), face(0, 2, 3)}, {3, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ThreeDsFace> faces = c.faces;
        ThreeDs_MergeTriangles(&faces, v);
        std::vector<int32_t> counts;
        for (const ThreeDsFace &f : faces)
            counts.push_back(f.count);
        EXPECT_EQ(counts, c.counts);
    }
    // The merged quad walks the first face and takes the second face's far corner after d.
    std::vector<ThreeDsFace> pair = {face(0, 2, 1), face(0, 3, 2)};
    ThreeDs_MergeTriangles(&pair, v);
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(std::vector<int32_t>(pair[0].corners, pair[0].corners + 4),
              (std::vector<int32_t>{0, 3, 2, 1}));
}

TEST_F(ThreeDsTest, MergedSquareIsOneQuadMesh) {
    // Two triangles of one file square, wound alike, meet along their diagonal.
    ASSERT_EQ(Import(File(Object(kSquare, kSquareFaces))), 1);
    ASSERT_EQ(Meshes().size(), 1u);
    MeshClass *m = Meshes()[0];
    ASSERT_EQ(m->FaceCount, 1);
    EXPECT_GE(m->Faces[0].vertex[3], 0); // four corners
}

TEST_F(ThreeDsTest, GroupingJoinsFacesOfOneColourAndSmoothingStopsAt500Faces) {
    // Two far triangles, of two materials of equal colour, then one of another colour.
    const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},  {5, 0, 0}, {6, 0, 0},
                                   {5, 1, 0}, {9, 0, 0}, {10, 0, 0}, {9, 1, 0}};
    const std::string data =
        Material("a", 10, 20, 30) + Material("b", 10, 20, 30) + Material("c", 99, 0, 0) +
        Object(pts, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}, {{"a", {0}}, {"b", {1}}, {"c", {2}}});
    const struct {
        int16_t group;
        size_t meshes;
    } grouping[] = {{0, 3}, {1, 2}};
    for (const auto &g : grouping) {
        SCOPED_TRACE(g.group);
        DocEntities()->Clear(true);
        ASSERT_EQ(Import(File(data), g.group, 0), 1);
        EXPECT_EQ(Meshes().size(), g.meshes);
    }

    // A folded strip of faces, about 11 degrees between neighbours, alternating between two
    // materials of one colour (so nothing merges and all group): smoothed normals differ from
    // the faces' own at the shared corners.
    auto strip = [](int32_t faces) {
        std::vector<Pt3D> pts;
        std::vector<Tri> tris;
        for (int32_t i = 0; i <= faces / 2 + 1; ++i) {
            const double z = (i % 2) * 0.1;
            pts.push_back(Pt3D(i, 0, z));
            pts.push_back(Pt3D(i, 1, z));
        }
        for (int32_t k = 0; k < faces / 2; ++k) {
            const uint16_t a = uint16_t(2 * k), b = uint16_t(2 * k + 1);
            tris.push_back({a, uint16_t(a + 2), b});
            tris.push_back({b, uint16_t(a + 2), uint16_t(b + 2)});
        }
        if (faces % 2)
            tris.push_back({uint16_t(2 * (faces / 2)), uint16_t(2 * (faces / 2) + 2),
                            uint16_t(2 * (faces / 2) + 1)});
        Group even{"a", {}}, odd{"b", {}};
        for (int32_t k = 0; k < faces; ++k)
            (k % 2 ? odd : even).faces.push_back(uint16_t(k));
        return File(Material("a", 10, 20, 30) + Material("b", 10, 20, 30) +
                    Object(pts, tris, {even, odd}));
    };
    for (const int32_t faces : {499, 500}) {
        SCOPED_TRACE(faces);
        DocEntities()->Clear(true);
        ThreeDs_Flags().Reset();
        ASSERT_EQ(Import(strip(faces), 1, 1), 1);
        ASSERT_EQ(Meshes().size(), 1u);
        MeshClass *m = Meshes()[0];
        ASSERT_EQ(m->FaceCount, faces);
        // The first face's corner on the fold: its normal leans away from the face's plane.
        const MeshFace &f = m->Faces[0];
        const DPt3D &n0 = m->Normals[f.normal[0]];
        const DPt3D &n1 = m->Normals[f.normal[1]];
        const DPt3D &n2 = m->Normals[f.normal[2]];
        const bool smoothed = std::fabs(n0.x - n1.x) + std::fabs(n0.z - n1.z) +
                                  std::fabs(n0.x - n2.x) + std::fabs(n0.z - n2.z) >
                              1e-4;
        EXPECT_EQ(smoothed, faces < 500);
    }
}

TEST_F(ThreeDsTest, FacesWithRepeatedOrOutsideCornersAreDropped) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                   {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    const struct {
        const char *what;
        std::vector<Tri> faces;
    } cases[] = {
        {"repeated corner", {{0, 1, 1}, {3, 4, 5}}},
        {"corner beyond the points", {{0, 1, 6}, {3, 4, 5}}},
        {"corner far beyond", {{0, 60000, 2}, {3, 4, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        ASSERT_EQ(Import(File(Object(pts, c.faces))), 1);
        ASSERT_EQ(Meshes().size(), 1u);
        EXPECT_NEAR(Meshes()[0]->Vertices[0].x, 6, 1e-6); // the second face's (b, c, a)
    }
    // A material group's face number beyond the faces is ignored.
    DocEntities()->Clear(true);
    ASSERT_EQ(Import(File(Material("r", 255, 0, 0) + Object(pts, {{0, 1, 2}}, {{"r", {0, 9}}}))),
              1);
    ASSERT_EQ(Meshes().size(), 1u);
    EXPECT_EQ(PenOf(Meshes()[0]).red, 254); // 255 / 256 x 255.9
}

TEST_F(ThreeDsTest, ConverterOptionsAndArgumentErrors) {
    const char *none[] = {"3dsRead"};
    EXPECT_EQ(ThreeDs_ParseOptions(1, none), -1);
    const std::string path = Write(File(Object(kSquare, kSquareFaces)));
    const char *two[] = {"3dsRead", path.c_str(), path.c_str()};
    EXPECT_EQ(ThreeDs_ParseOptions(3, two), 1);
    EXPECT_NE(ThreeDs_Messages().find("Exactly one input file must be specified"),
              std::string::npos);
    // "-tri" keeps the triangles; "-scale 3" divides the master scale, tripling the points;
    // an unknown word is noted.
    const std::string scaled = Write(File(Object(kSquare, kSquareFaces), 1.0f), "scaled.3ds");
    const char *tri[] = {"3dsRead", "-tri", "-scale", "3", "-q", scaled.c_str()};
    EXPECT_EQ(ThreeDs_ParseOptions(6, tri), 0);
    EXPECT_NE(ThreeDs_Messages().find("Illegal option given: '-q'"), std::string::npos);
    ASSERT_EQ(Meshes().size(), 2u);
    double maxX = 0;
    for (MeshClass *m : Meshes())
        for (int32_t i = 0; i < m->VertexCount; ++i)
            maxX = std::max<double>(maxX, m->Vertices[i].x);
    EXPECT_NEAR(maxX, 3, 1e-6);
}

TEST_F(ThreeDsTest, FilterOptionsSettingsAndWhatTheReaderReceives) {
    zdtest::RecordingOwner owner;
    zdtest::RecordingPage page(PathOf("dialogs.ini"));
    qen3DSFilterC byFormat(&owner, &page, "*.3DS");
    EXPECT_EQ(byFormat.GetTypeId(), 33);
    EXPECT_EQ(byFormat.CanExport(), 0);
    EXPECT_EQ(byFormat.BuildOptionControls(0), 0);
    ASSERT_EQ(byFormat.BuildOptionControls(1), 1);
    auto *group = page.ById(3301);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->id, 3301);
    EXPECT_TRUE(group->checked && group->shown);
    // Grouping off disables smoothing at once and on OK.
    page.SetChecked(byFormat.Box(3301), false);
    byFormat.OnOptionEvent(3301, qen3DSFilterC::kCheckReason);
    EXPECT_FALSE(page.ById(3302)->enabled);
    byFormat.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
    EXPECT_EQ(byFormat.GroupMesh(), 0);
    EXPECT_EQ(byFormat.SmoothNormals(), 1);
    byFormat.SaveSettings();
    EXPECT_FALSE(IniFile(page.file, false).GetBOOL("*.3DS", "GroupMesh", true));
    // The partner-application entry keeps its own section.
    zdtest::RecordingPage other(PathOf("dialogs.ini"));
    qen3DSFilterC byPartner(&owner, &other, "3D Studio");
    ASSERT_EQ(byPartner.BuildOptionControls(1), 1);
    EXPECT_EQ(byPartner.GroupMesh(), 1);
    EXPECT_EQ(byFormat.HideOptionControls(), 1);
    EXPECT_FALSE(page.ById(3301)->shown);

    // The reader gets smoothing off whatever is stored while grouping is off.
    const std::string path = Write(File(Object(kSquare, kSquareFaces)));
    const FileSpec spec(path.c_str());
    ASSERT_EQ(byFormat.Import(&spec), 1);
    EXPECT_EQ(ThreeDs_Flags().grouping, 0);
    EXPECT_EQ(ThreeDs_Flags().smoothing, 0);
}

TEST_F(ThreeDsTest, FilterImportIsOneUndoStepOfTheNewMeshesAndFailuresAnswerZero) {
    auto *before = new MeshClass();
    before->AddQuad(Pt3D(0, 0, 5), Pt3D(1, 0, 5), Pt3D(1, 1, 5), Pt3D(0, 1, 5));
    DocEntities()->Add(before);
    const std::vector<Pt3D> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                   {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    const std::string path =
        Write(File(Material("a", 255, 0, 0) + Material("b", 0, 0, 255) +
                   Object(pts, {{0, 1, 2}, {3, 4, 5}}, {{"a", {0}}, {"b", {1}}})));
    qen3DSFilterC filter;
    const FileSpec spec(path.c_str());
    const int32_t undoBefore = DocUndo()->CountUndo();
    ASSERT_EQ(filter.Import(&spec), 1);
    EXPECT_EQ(Meshes().size(), 3u);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    DocUndo()->PerformUndo(0);
    ASSERT_EQ(Meshes().size(), 1u);
    EXPECT_EQ(Meshes()[0], before);

    const std::string bad = Write("not a model", "bad.3ds");
    const FileSpec badSpec(bad.c_str());
    EXPECT_EQ(filter.Import(&badSpec), 0);
    EXPECT_EQ(MessageBox_LastTitle(), "Importing 3DS");
}
