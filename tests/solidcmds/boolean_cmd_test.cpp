// The Boolean commands of the Solids palette: results of two overlapping blocks with their undo
// group and hidden inputs, the preselection and the picks, several tools at once, refused and
// failed Booleans, selections that name a solid twice or hold the blank among the tools, and
// the display of a cut into a result on show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "prefs/file_prefs_group.h"
#include "document/links/history_flatten.h"
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_boolean.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "solids/features/boolean_regen.h"
#include "solids/hidden_lines/hidden_lines.h"
#include "solidcmds/solid_boolean_cmd.h"
#include "solidcmds/solidcmds_fixture.h"

namespace zdtest {
namespace {

using namespace w32;

class BooleanCmd : public SolidCmdTest {
protected:
    void TearDown() override {
        KernelSetBooleanProbe(nullptr);
        SolidCmdTest::TearDown();
    }
    static SolidClass* Holding(BodyData* body) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        return solid;
    }
    static SolidClass* Box(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        return Holding(body);
    }
    static SolidClass* Cylinder(const Pt3D& base, const Pt3D& top, double r) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeCylinderCone(base, top, r, r, &body).ok());
        return Holding(body);
    }
    static bool Hidden(SolidClass* s) { return s->Header.consumed != 0; }
    static int32_t UndoCount() { return DocUndo() ? DocUndo()->CountUndo() : 0; }
    // The solids of the document that are not deleted, hidden ones too.
    static std::vector<SolidClass*> Live() {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt()); s && s->IsDeleted(255) == 0)
                out.push_back(s);
        return out;
    }
};

constexpr double kPi = 3.14159265358979323846;

TEST_F(BooleanCmd, TwoBlocksUndoAndRedoAlsoAfterTheResultWasFlattened) {
    const struct {
        int16_t op;
        uint8_t kind;
        double volume;
        uint32_t name;
    } cases[] = {{kSolidBooleanUnite, SOLID_KIND_UNION, 12.0, 3796},
                 {kSolidBooleanSubtract, SOLID_KIND_SUBTRACT, 4.0, 3798},
                 {kSolidBooleanIntersect, SOLID_KIND_INTERSECT, 4.0, 3797}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
        SolidClass* b = Box(Pt3D(1, 0, 0), Pt3D(3, 2, 2));
        gSelect->SelectEntity(a);
        const int32_t groups = UndoCount();
        SolidClass* result = SolidBoolean_Apply(c.op, a, {b});
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->GetKind(), c.kind);
        EXPECT_NEAR(Volume(result), c.volume, 1e-9);
        EXPECT_EQ(UndoCount(), groups + 1);
        EXPECT_EQ(UndoName(), Text(c.name));
        EXPECT_TRUE(Hidden(a));
        EXPECT_TRUE(Hidden(b));
        EXPECT_FALSE(Hidden(result));
        EXPECT_EQ(gSelect->GetCount(), 0);

        // The next turn of the main loop flattens the result; undo and redo work on either.
        for (bool flatten : {false, true}) {
            SCOPED_TRACE(flatten);
            if (flatten)
                FlattenDocumentHistory();
            Undo_DoUndo(0);
            EXPECT_NE(result->IsDeleted(255), 0);
            EXPECT_FALSE(Hidden(a));
            EXPECT_FALSE(Hidden(b));
            Undo_DoRedo(0);
            EXPECT_EQ(result->IsDeleted(255), 0);
            EXPECT_TRUE(Hidden(a));
            EXPECT_TRUE(Hidden(b));
            EXPECT_NEAR(Volume(result), c.volume, 1e-9);
        }
        EXPECT_EQ(result->GetKind(), SOLID_KIND_BODY);
        EXPECT_EQ(LinkMgr::FindRecordFor(result, a), nullptr);
    }
}

TEST_F(BooleanCmd, APlateLessThreeCylindersIsOneResultAndOneUndoGroup) {
    SolidClass* plate = Box(Pt3D(0, 0, 0), Pt3D(10, 4, 1));
    std::vector<SolidClass*> tools;
    for (double x : {2.0, 5.0, 8.0})
        tools.push_back(Cylinder(Pt3D(x, 2, -1), Pt3D(x, 2, 2), 1.0));
    const int32_t groups = UndoCount();
    SolidClass* result = SolidBoolean_Apply(kSolidBooleanSubtract, plate, tools);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(Volume(result), 40.0 - 3 * kPi, 1e-9);
    EXPECT_EQ(UndoCount(), groups + 1);
    for (SolidClass* t : tools)
        EXPECT_TRUE(Hidden(t));
}

// A solid named twice, the blank among the tools, hidden or deleted solids: each solid counts
// once, only live shown ones count, and the blank is never its own tool.
TEST_F(BooleanCmd, RepeatedHiddenAndDeletedSolidsAndTheBlankAreNoTools) {
    SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* b = Box(Pt3D(1, 0, 0), Pt3D(3, 2, 2));
    SolidClass* hidden = Box(Pt3D(0, 0, 1), Pt3D(2, 2, 3));
    hidden->Header.shown = 0;
    SolidClass* gone = Box(Pt3D(0, 1, 0), Pt3D(2, 3, 2));
    gone->SetDeleted(2);
    for (SolidClass* s : {a, b, hidden, gone})
        gSelect->SelectEntity(s);
    gSelect->SelectEntity(b);  // no duplicate item
    EXPECT_EQ(SolidBoolean_SelectedSolids(), (std::vector<SolidClass*>{a, b}));
    SolidClass* result = SolidBoolean_Apply(kSolidBooleanSubtract, a, {a, b, b, hidden, gone});
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(Volume(result), 4.0, 1e-9);
    EXPECT_FALSE(Hidden(gone));
    EXPECT_EQ(hidden->Header.shown, 0);
    // Only the blank given: nothing to do.
    SolidClass* c = Box(Pt3D(5, 0, 0), Pt3D(6, 1, 1));
    EXPECT_EQ(SolidBoolean_Apply(kSolidBooleanSubtract, c, {c}), nullptr);
}

// The used-up inputs stay in the document, hidden, through a save, so that Undo can still bring
// them back; a save that empties the undo history drops them, and so does reading the document
// back, which has no history: what is read is the result alone, as it was saved.
TEST_F(BooleanCmd, UsedUpInputsLastAsLongAsTheUndoHistory) {
    for (bool clearUndo : {false, true}) {
        SCOPED_TRACE(clearUndo);
        FILE_ClearDocument();
        SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
        SolidClass* b = Box(Pt3D(1, 0, 0), Pt3D(3, 2, 2));
        ASSERT_NE(SolidBoolean_Apply(kSolidBooleanSubtract, a, {b}), nullptr);
        FlattenDocumentHistory();
        const std::string path = dir.file("used_up.zd");
        FILE_SetDocumentPath(path);
        PREFS_FilePrefs().SetClearUndoOnSave(clearUndo);
        ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
        PREFS_FilePrefs().SetClearUndoOnSave(false);
        const std::vector<SolidClass*> kept = Live();
        if (clearUndo) {
            ASSERT_EQ(kept.size(), 1u) << "nothing can bring the inputs back";
        } else {
            ASSERT_EQ(kept.size(), 3u);
            EXPECT_TRUE(Hidden(a));
            EXPECT_TRUE(Hidden(b));
            Undo_DoUndo(0);
            EXPECT_FALSE(Hidden(a));
            EXPECT_FALSE(Hidden(b));
            Undo_DoRedo(0);
        }
        DocumentSettings settings;
        ASSERT_EQ(FILE_OpenNativeFile(path, false, &settings), NativeOpen::Read);
        const std::vector<SolidClass*> read = Live();
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->GetKind(), SOLID_KIND_BODY);
        EXPECT_FALSE(Hidden(read[0]));
        EXPECT_NEAR(Volume(read[0]), 4.0, 1e-9);
    }
}

// Solids apart from each other unite into one result holding both.
TEST_F(BooleanCmd, DisjointSolidsUnite) {
    SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* b = Box(Pt3D(5, 0, 0), Pt3D(6, 2, 2));
    SolidClass* result = SolidBoolean_Apply(kSolidBooleanUnite, a, {b});
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(Volume(result), 12.0, 1e-9);
    EXPECT_TRUE(Hidden(a));
    EXPECT_TRUE(Hidden(b));
}

TEST_F(BooleanCmd, ARefusedOrFailedBooleanLeavesNothingAndTheInputsShown) {
    // Disjoint blocks have nothing in common; a kernel failure refuses a union.
    struct Case {
        int16_t op;
        Pt3D b0, b1;
        bool failKernel;
    };
    for (const Case& c : {Case{kSolidBooleanIntersect, Pt3D(5, 0, 0), Pt3D(7, 2, 2), false},
                          Case{kSolidBooleanUnite, Pt3D(1, 0, 0), Pt3D(3, 2, 2), true}}) {
        SCOPED_TRACE(c.op);
        MSGBOX_Reset();
        SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
        SolidClass* b = Box(c.b0, c.b1);
        KernelBooleanProbe fail = [](int16_t, double, const BodyData*) { return true; };
        KernelSetBooleanProbe(c.failKernel ? fail : nullptr);
        const size_t solids = Solids().size();
        const int32_t groups = UndoCount();
        EXPECT_EQ(SolidBoolean_Apply(c.op, a, {b}), nullptr);
        KernelSetBooleanProbe(nullptr);
        EXPECT_EQ(Solids().size(), solids);
        EXPECT_EQ(UndoCount(), groups);
        EXPECT_FALSE(Hidden(a));
        EXPECT_FALSE(Hidden(b));
        EXPECT_NEAR(Volume(a), 8.0, 1e-9);
    }
}

// With two solids selected the command takes them (the first is the blank) without asking;
// Escape at the next turn's pick ends the command.
TEST_F(BooleanCmd, SubtractTakesThePreselectionWithoutPicks) {
    UseView(7);
    SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* b = Box(Pt3D(1, 0, 0), Pt3D(3, 2, 2));
    gSelect->SelectEntity(a);
    gSelect->SelectEntity(b);
    driver().Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCmd_Subtract(); }));
    const std::vector<SolidClass*> shown = [] {
        std::vector<SolidClass*> out;
        for (SolidClass* s : Solids())
            if (!Hidden(s))
                out.push_back(s);
        return out;
    }();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetKind(), SOLID_KIND_SUBTRACT);
    EXPECT_NEAR(Volume(shown[0]), 4.0, 1e-9);
    EXPECT_TRUE(Hidden(a));
    EXPECT_TRUE(Hidden(b));
}

// With one solid selected the command asks: a click on the blank, then on the tool.
TEST_F(BooleanCmd, WithOneSolidSelectedTheCommandAsksForPicks) {
    UseView(3);
    SolidClass* a = Box(Pt3D(-4, -1, 0), Pt3D(0, 1, 1));
    SolidClass* b = Box(Pt3D(-1, -1, 0), Pt3D(3, 1, 1));
    a->Draw(1);
    b->Draw(1);
    gSelect->SelectEntity(b);
    // The blank's own part, then the tool's own part (seen from the top).
    ClickAt(Pt3D(-3, 0, 1));
    ClickAt(Pt3D(2, 0, 1));
    driver().Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SolidCmd_Unite(); }));
    SolidClass* result = nullptr;
    for (SolidClass* s : Solids())
        if (s->GetKind() == SOLID_KIND_UNION)
            result = s;
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(Volume(result), 14.0, 1e-9);
    EXPECT_TRUE(Hidden(a));
    EXPECT_TRUE(Hidden(b));
    // The blank is the one picked first: the result carries its data.
    EntData* blank = nullptr;
    ASSERT_TRUE(LINK_GetPLink(result->Links, LINK_SOLID_UNION, 1, &blank));
    EXPECT_EQ(blank, a);
}


// A cut into a result on show: the faces the cut leaves unchanged are shown with the facets
// they had (the result carries their mesh on), and the whole result as meshing it afresh shows
// it.
TEST_F(BooleanCmd, ACutIntoAShownResultShowsTheUnchangedFacesAsBefore) {
    using Faces = std::map<int32_t, std::vector<std::array<double, 3>>>;
    auto facesOf = [](SolidClass* s) {
        Faces out;
        FaceListClass* list = s->FacetCache();
        for (int32_t i = 0; list && i < list->GetFaceCount(); ++i) {
            auto& points = out[list->GetFaceId(i)];
            const DPt3D* v = list->GetVerticesAt(i);
            for (int32_t k = 0; v && k < list->GetVertexCountAt(i); ++k)
                points.push_back({v[k].x, v[k].y, v[k].z});
        }
        return out;
    };
    SolidClass* plate = Box(Pt3D(0, 0, 0), Pt3D(10, 4, 1));
    std::vector<SolidClass*> tools;
    for (double x : {2.0, 5.0, 8.0})
        tools.push_back(Cylinder(Pt3D(x, 2, -1), Pt3D(x, 2, 2), 0.6));
    SolidClass* holed = SolidBoolean_Apply(kSolidBooleanSubtract, plate, tools);
    ASSERT_NE(holed, nullptr);
    const Faces before = facesOf(holed);
    ASSERT_EQ(before.size(), 9u);  // four sides, top, bottom and three bores

    SolidClass* bore = Cylinder(Pt3D(3.5, 2, -1), Pt3D(3.5, 2, 2), 0.3);
    SolidClass* result = SolidBoolean_Apply(kSolidBooleanSubtract, holed, {bore});
    ASSERT_NE(result, nullptr);
    const Faces after = facesOf(result);
    ASSERT_EQ(after.size(), 10u);
    int kept = 0;
    for (const auto& [id, points] : before) {
        const bool flat = std::all_of(points.begin(), points.end(), [&](const auto& p) {
            return p[2] == points.front()[2];
        });
        if (flat)
            continue;  // the top and the bottom, which the new bore goes through
        ASSERT_EQ(after.count(id), 1u) << id;
        EXPECT_EQ(after.at(id), points) << "face " << id;
        ++kept;
    }
    EXPECT_EQ(kept, 7);

    GEI_DeleteFacets(result);
    result->ClearFacets();
    ASSERT_TRUE(result->Facet());
    EXPECT_EQ(facesOf(result), after);
}

}  // namespace
}  // namespace zdtest
