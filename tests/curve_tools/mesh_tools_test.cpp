// The Extrude tool of the Mesh palette: one pass over three curves makes three meshes in one
// undo group; a typed vector rebuilds them once in a second group; typed counts of 1 or less
// and texts that are not numbers keep the remembered values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "curve_tools/mesh_tools.h"
#include "curve_tool_fixture.h"
#include "model/mesh_class.h"

namespace zdtest {
namespace {

class MeshToolsTest : public CurveToolFixture {
protected:
    static std::vector<char> Fields(std::initializer_list<const char*> values) {
        std::vector<char> t(kEntryBarTextSize * kEntryBarFields, '\0');
        int i = 0;
        for (const char* v : values)
            std::strncpy(&t[static_cast<size_t>(i++) * kEntryBarTextSize], v, kEntryBarTextSize - 1);
        return t;
    }
    static void Type(std::initializer_list<const char*> values) {
        std::vector<char> t = Fields(values);
        MeshCmd_ExtrudeValueChanged(t.data(), nullptr, 2, 0);
    }
    static std::vector<MeshClass*> Meshes() {
        std::vector<MeshClass*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (auto* m = dynamic_cast<MeshClass*>(e->GetEnt()); m && !m->IsDeleted(255))
                out.push_back(m);
        return out;
    }
};

TEST_F(MeshToolsTest, ThreeCurvesExtrudedAreRebuiltOnceByATypedVector) {
    std::vector<EntData*> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(AddLine(Pt3D(0, i, 0), Pt3D(2, i, 0)));
    Type({"0", "0", "1", "4"});  // the remembered count; no meshes to rebuild yet
    EXPECT_EQ(MeshCmd_SampleCount(), 4);
    MeshCmd_ExtrudePass(lines, Pt3D(0, 0, 1));
    ASSERT_EQ(Meshes().size(), 3u);
    EXPECT_EQ(TopUndoName(), "Extrude Meshes");
    EXPECT_EQ(MeshCmd_MadeMeshCount(), 3);
    for (MeshClass* m : Meshes()) {
        EXPECT_EQ(m->FaceCount, 3);
        EXPECT_FLOAT_EQ(m->Vertices[7].z, 1.0f);
    }

    Type({"0", "0", "2.5", "4"});
    EXPECT_EQ(TopUndoName(), "Change Extruded Meshes");
    for (MeshClass* m : Meshes())
        EXPECT_FLOAT_EQ(m->Vertices[7].z, 2.5f) << "rebuilt along the typed vector";
    EXPECT_EQ(MeshCmd_MadeMeshCount(), 0);
    Type({"0", "0", "7", "4"});
    for (MeshClass* m : Meshes())
        EXPECT_FLOAT_EQ(m->Vertices[7].z, 2.5f) << "a second edit changes them no more";

    // Counts of magnitude 1 or less, and texts that are no numbers, keep the values.
    for (const char* count : {"1", "0.5", "-1", "many"}) {
        SCOPED_TRACE(count);
        Type({"0", "x", "7", count});
        EXPECT_EQ(MeshCmd_SampleCount(), 4);
        EXPECT_DOUBLE_EQ(MeshCmd_ExtrusionVector().y, 0.0);
        EXPECT_DOUBLE_EQ(MeshCmd_ExtrusionVector().z, 7.0);
    }
    Type({"0", "0", "7", "-12.9"});
    EXPECT_EQ(MeshCmd_SampleCount(), 12);

    // Undo takes the rebuild back, then the meshes.
    Undo_DoUndo(0);
    for (MeshClass* m : Meshes())
        EXPECT_FLOAT_EQ(m->Vertices[7].z, 1.0f);
    Undo_DoUndo(0);
    EXPECT_TRUE(Meshes().empty());
}

}  // namespace
}  // namespace zdtest
