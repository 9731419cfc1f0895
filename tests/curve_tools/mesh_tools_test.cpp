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
#include "document/links/link_mgr.h"
#include "common/test_prefs.h"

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
TEST_F(MeshToolsTest, FromCurvesTakesTheWholeSpacingAndRebuildsBySampleCount) {
    MeshCmd_ResetOptions();
    std::vector<EntData*> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(AddLine(Pt3D(0, i, 0), Pt3D(2, i, 0)));
    EXPECT_EQ(MeshCmd_FromCurvesPass({lines[0]}, 1.0), nullptr) << "one curve makes nothing";
    EXPECT_TRUE(Meshes().empty());

    struct Case {
        double option;
        int16_t mode;
    } cases[] = {{3.7, 3}, {2.0, 2}, {4.0, 4}, {1.0, 1}, {0.0, 1}, {5.0, 1}, {-3.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        MeshClass* m = MeshCmd_FromCurvesPass(lines, c.option);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Header.subtype, MESH_CURVES_SPACED);
        EXPECT_EQ(m->SpacingMode, c.mode);
        EXPECT_DOUBLE_EQ(m->CurveCount, 3.0);
        EXPECT_EQ(m->VertexCount, 3 * 25);
        EXPECT_EQ(m->FaceCount, 2 * 24);
        EXPECT_EQ(TopUndoName(), "Mesh Through Curves");
        EXPECT_EQ(EntryBar_GetEntity(1), m);
    }
    MeshClass* last = Meshes().back();

    // A typed count rebuilds the entry bar's mesh in a step of its own.
    std::vector<char> t = Fields({"5"});
    MeshCmd_FromCurvesValueChanged(t.data(), nullptr, 0, 0);
    EXPECT_EQ(MeshCmd_SampleCount(), 5);
    EXPECT_EQ(last->VertexCount, 15);
    EXPECT_EQ(TopUndoName(), "Change Mesh Samples");
    for (const char* ignored : {"1", "0.5", "n"}) {
        t = Fields({ignored});
        MeshCmd_FromCurvesValueChanged(t.data(), nullptr, 0, 0);
        EXPECT_EQ(MeshCmd_SampleCount(), 5) << ignored;
        EXPECT_EQ(last->VertexCount, 15);
    }
    // Every commit of the bar is a rebuild step of its own.
    for (int i = 0; i < 3; ++i)
        Undo_DoUndo(0);
    EXPECT_EQ(last->VertexCount, 15);
    Undo_DoUndo(0);
    EXPECT_EQ(last->VertexCount, 75) << "the samples before the edit";

    // Without its curves the rebuild fails and its step is taken back.
    LinkMgr::UnlinkEntity(last, 0, 0);
    t = Fields({"9"});
    MeshCmd_FromCurvesValueChanged(t.data(), nullptr, 0, 0);
    EXPECT_EQ(last->VertexCount, 75);
    EXPECT_DOUBLE_EQ(last->SampleCount, 25.0);
    EXPECT_EQ(TopUndoName(), "Mesh Through Curves");
    MeshCmd_ResetOptions();
}

TEST_F(MeshToolsTest, TheFirstExtrusionVectorFollowsTheDocumentsUnit) {
    struct Case {
        int16_t unit;
        double x;
    } cases[] = {{4, 10.0 / 25.4}, {5, 1.0 / 2.54}, {1, 1.0}, {2, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        ScopedBasePrefs prefs;
        prefs.unitType = c.unit;
        MeshCmd_ResetOptions();
        MeshCmd_SetUnitDefault();
        EXPECT_NEAR(MeshCmd_ExtrusionVector().x, c.x, 1e-12);
        prefs.unitType = 1;
        MeshCmd_SetUnitDefault();
        EXPECT_NEAR(MeshCmd_ExtrusionVector().x, c.x, 1e-12) << "only the first use";
    }
    MeshCmd_ResetOptions();
}

}  // namespace zdtest
