// The binary COB reader over hand-made files: the header check, a placed and named polygon
// object of triangles and a quad, unusable and hole faces, materials and the mesh they colour,
// skipped chunks and files cut short at every length.
#include "model/model_test_support.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "document/ent_list.h"
#include "files/cob_import.h"
#include "files/open_dispatcher.h"
#include "cob_fixture.h"
#include "model/mesh_class.h"

namespace {

using namespace cob_fixture;

class CobTest : public GeiTest {
protected:
    static std::vector<MeshClass *> Meshes() {
        std::vector<MeshClass *> out;
        for (EntListElement *e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255))
                out.push_back(dynamic_cast<MeshClass *>(e->entity));
        return out;
    }
    static std::vector<int32_t> Corners(MeshClass *m) {
        std::vector<int32_t> out;
        for (int32_t f = 0; f < m->FaceCount; ++f)
            out.push_back(m->Faces[f].CornerCount());
        return out;
    }
    static std::string NameOf(MeshClass *m) {
        char name[256] = {};
        m->GetName(name, sizeof name);
        return name;
    }
};

} // namespace

TEST_F(CobTest, PlacedNamedObjectKeepsItsTrianglesAndQuad) {
    const std::string file =
        Header() +
        Polygon("Cube", kPoints, {{0, {0, 1, 2}}, {0, {0, 2, 3}}, {0, {1, 4, 5, 2}}}, 10, 20, 30) +
        Chunk("END ", "");
    ASSERT_EQ(Cob_ReadBytes(file), 1);
    ASSERT_EQ(Meshes().size(), 1u);
    MeshClass *m = Meshes()[0];
    EXPECT_EQ(Corners(m), (std::vector<int32_t>{3, 3, 4}));
    EXPECT_EQ(NameOf(m), "Cube");
    // The file matrix's fourth column moves every point.
    const DPt3D &q = m->Vertices[m->Faces[2].vertex[1]];
    EXPECT_NEAR(q.x, 12, 1e-5);
    EXPECT_NEAR(q.y, 20, 1e-5);
    EXPECT_NEAR(q.z, 30, 1e-5);
}

TEST_F(CobTest, UnusableFacesAddNothingAndLeaveTheRestInPlace) {
    const std::string file = Header() + Polygon("P", kPoints,
                                                {{0, {0, 1, 2, 3, 4}}, // five corners
                                                 {8, {0, 1, 2}},       // a hole
                                                 {0, {0, 1, 9}}, // a vertex beyond the object's
                                                 {0, {0, 1}},    // two corners
                                                 {0, {1, 4, 5}}});
    ASSERT_EQ(Cob_ReadBytes(file), 1);
    ASSERT_EQ(Meshes().size(), 1u);
    MeshClass *m = Meshes()[0];
    ASSERT_EQ(Corners(m), (std::vector<int32_t>{3}));
    EXPECT_NEAR(m->Vertices[m->Faces[0].vertex[1]].x, 2, 1e-6);
}

TEST_F(CobTest, MaterialsColourTheMeshBeforeThem) {
    const std::string tri = Polygon("A", kPoints, {{0, {0, 1, 2}}});
    const std::string file =
        Header() + Material(1, 0, 0) + tri + Polygon("B", kPoints, {{0, {0, 1, 2}}}) +
        Material(0, 0.5f, 1,
                 "e:" + std::string("\x01\x02\x00xy", 5) + "b:" + std::string("\x01\x00\x00", 3) +
                     std::string(20, '\0')) +
        Chunk("Unkn", "abcdefgh") + Material(0, 1, 0);
    ASSERT_EQ(Cob_ReadBytes(file), 1);
    const std::vector<MeshClass *> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 2u);
    const RGB8 first = meshes[0]->Header.lineStyle.GetColor();
    const RGB8 second = meshes[1]->Header.lineStyle.GetColor();
    EXPECT_FALSE(first.Equals(RGB8(255, 0, 0))) << "the material before any object changes nothing";
    // The second material (after an unknown chunk, skipped) replaces the first one's colour.
    EXPECT_TRUE(second.Equals(RGB8(0, 255, 0)))
        << int(second.red) << "," << int(second.green) << "," << int(second.blue);
}

TEST_F(CobTest, RefusedAndCutShortFiles) {
    // Text form, another header, nothing: refused.
    for (const std::string &bad : {Header('A') + Polygon("A", kPoints, {{0, {0, 1, 2}}}),
                                   std::string("Calibrat") + Header().substr(8), std::string()}) {
        EXPECT_EQ(Cob_ReadBytes(bad), 0);
        EXPECT_TRUE(Meshes().empty());
    }
    // Cut at every length: the meshes before the cut stay, the one cut short is not added.
    const std::string first = Header() + Polygon("A", kPoints, {{0, {0, 1, 2}}});
    const std::string whole = first + Polygon("B", kPoints, {{0, {0, 1, 2}}});
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        DocEntities()->Clear(true);
        Cob_ReadBytes(whole.substr(0, cut));
        EXPECT_EQ(Meshes().size(), cut >= first.size() ? 1u : 0u);
    }
    // A vertex count far beyond the bytes left ends the import with the meshes before it.
    std::string huge = Polygon("C", kPoints, {{0, {0, 1, 2}}});
    const size_t countAt = 20 + 5 + 48 + 48; // chunk header, name word and text, axes, matrix
    huge.replace(countAt, 4, std::string("\xff\xff\xff\x7f", 4));
    DocEntities()->Clear(true);
    EXPECT_EQ(Cob_ReadBytes(first + huge), 1);
    EXPECT_EQ(Meshes().size(), 1u);
}

TEST_F(CobTest, UnreadableFileIsNamedInOneMessage) {
    const std::string path = Temp().path().string() + "/scene.cob";
    std::ofstream(path, std::ios::binary) << Header('A');
    MessageBox_Reset();
    EXPECT_EQ(CobImport(FileSpec(path.c_str())), 0);
    ASSERT_EQ(MessageBox_Count(), 1);
    EXPECT_NE(MessageBox_LastText().find("scene.cob is not a readable binary COB file."),
              std::string::npos);
    // Through the open dispatcher: the file's objects come in.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << Header() + Polygon("A", kPoints, {{0, {0, 1, 2}}});
    FileSpec spec(path.c_str());
    EXPECT_EQ(FILE_OpenOrImport(&spec, 45, kOpenModeMerge), 1);
    EXPECT_EQ(Meshes().size(), 1u);
}
