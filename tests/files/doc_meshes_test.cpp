// Meshes in native documents: a mesh saved and reopened in both forms comes back as a mesh
// with equal arrays, inside a group too; a damaged mesh record is kept as a generic entity
// with its bytes, and the records after it read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "curves/line_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "entities/generic_class.h"
#include "entities/group_class.h"
#include "model/mesh_class.h"

namespace {

using zdtest::DocFile;

std::vector<EntData*> Entities() {
    std::vector<EntData*> out;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        out.push_back(n->GetEnt());
    return out;
}

class DocMeshes : public DocFile {};

MeshClass* AddQuadMesh() {
    auto* m = new MeshClass();
    m->AddQuad(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 1));
    m->Flipped = 1;
    DocEntities()->Add(m);
    return m;
}

TEST_F(DocMeshes, AMeshSavesAndReopensWithEqualArraysAloneAndInAGroup) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        ClearDoc();
        MeshClass* m = AddQuadMesh();
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        DocEntities()->Add(line);
        qenList list;
        list.Append(AddQuadMesh());
        list.Append(line);
        GroupClass* g = Group_FromEntities(&list);
        ASSERT_NE(g, nullptr);
        DocEntities()->Add(g);
        const std::vector<DPt3D> vertices(m->Vertices, m->Vertices + m->VertexCount);
        const std::vector<MeshFace> faces(m->Faces, m->Faces + m->FaceCount);
        const std::string first = WriteDoc(doc_, 9, type);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        const std::vector<EntData*> read = Entities();
        ASSERT_EQ(read.size(), 4u);
        auto* back = dynamic_cast<MeshClass*>(read[0]);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Flipped, 1);
        ASSERT_EQ(back->VertexCount, static_cast<int32_t>(vertices.size()));
        ASSERT_EQ(back->FaceCount, static_cast<int32_t>(faces.size()));
        EXPECT_EQ(std::memcmp(back->Vertices, vertices.data(), vertices.size() * sizeof(DPt3D)), 0);
        EXPECT_EQ(std::memcmp(back->Faces, faces.data(), faces.size() * sizeof(MeshFace)), 0);
        auto* group = dynamic_cast<GroupClass*>(read[3]);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Members().size(), 2u);
        std::unique_ptr<FaceListClass> faceList(group->GetFaceList());
        ASSERT_NE(faceList, nullptr);
        EXPECT_EQ(faceList->GetFaceCount(), 1) << "the member mesh's faces";
        EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9, type), first);
    }
}

TEST_F(DocMeshes, ADamagedMeshRecordIsKeptWithItsBytesAndTheNextRecordsRead) {
    ClearDoc();
    MeshClass* m = AddQuadMesh();
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // An index past the vertices: the record cannot be a mesh.
    m->Faces[1].vertex[2] = 77;
    const std::string bytes = WriteDoc(doc_, 9, STRM_BINARY_DOCUMENT);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT));
    const std::vector<EntData*> read = Entities();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(dynamic_cast<MeshClass*>(read[0]), nullptr);
    ASSERT_NE(dynamic_cast<GenericClass*>(read[0]), nullptr);
    EXPECT_EQ(read[0]->StoredTypeCode(), QEN_MESH);
    EXPECT_NE(dynamic_cast<LineClass*>(read[1]), nullptr);
    // The generic entity writes the record back as read, the damaged index with it.
    const std::string again = WriteDoc(dir_.file("again.zd"), 9, STRM_BINARY_DOCUMENT);
    const std::string damaged("\0\0\0\x03\0\0\0\x04\0\0\0\x4D", 12);
    EXPECT_NE(bytes.find(damaged), std::string::npos);
    EXPECT_NE(again.find(damaged), std::string::npos);
}

}  // namespace
