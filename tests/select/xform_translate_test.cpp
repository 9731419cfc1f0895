// XForm > Translate on a document: passes that move or copy, typed vectors that redo the last
// step or make a further copy and never undo another command, and the feature faces of one
// solid moved as one face feature.
#include "select/xform_fixture.h"

#include <cstring>

#include "document/links/history_flatten.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_ids.h"
#include "select/xform/xform_translate.h"
#include "solids/features/pattern_regen.h"

namespace zdtest {
namespace {

using namespace xformtest;

class XformTranslateTest : public XformTest {
protected:
    // Enter in the bar with the three typed values.
    static void Type(const char* x, const char* y, const char* z, int16_t reason = 0) {
        static char texts[kEntryBarTextSize * kEntryBarFields];
        std::memset(texts, 0, sizeof texts);
        std::strcpy(texts, x);
        std::strcpy(texts + kEntryBarTextSize, y);
        std::strcpy(texts + 2 * kEntryBarTextSize, z);
        const uint8_t kinds[3] = {8, 9, 10};
        XformTranslate_OnTypedValues(texts, kinds, 0, reason);
    }
    static void Pass(const Pt3D& from, const Pt3D& to) {
        const Pt3D p[2] = {from, to};
        Xform_TranslatePass(p);
    }
};

}  // namespace

TEST_F(XformTranslateTest, TypedValuesRedoTheLastMove) {
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    Select({line});
    Pass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    EXPECT_NEAR(line->Pts[0].x, 10, 1e-12);
    const int32_t depth = DocUndo()->CountUndo();
    Type("5", "0", "0");
    EXPECT_NEAR(line->Pts[0].x, 5, 1e-12);
    EXPECT_EQ(DocUndo()->CountUndo(), depth);
    EXPECT_NEAR(Xform_TypedVector().x, 5, 1e-12);
    // Leaving a field only stores the values.
    Type("7", "0", "0", 1);
    EXPECT_NEAR(line->Pts[0].x, 5, 1e-12);
    // A value that is not finite is refused: nothing moves, the stored vector stays.
    Type("inf", "0", "0");
    EXPECT_NEAR(line->Pts[0].x, 5, 1e-12);
    EXPECT_NEAR(Xform_TypedVector().x, 7, 1e-12);
    Undo_DoUndo(0);
    EXPECT_NEAR(line->Pts[0].x, 0, 1e-12);
}

TEST_F(XformTranslateTest, AfterACopyTheEntryMakesAFurtherCopy) {
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    Select({line});
    Xform_State().last.copyState = 1;  // Control held
    Pass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    EntData* first = Select_FirstEntity();
    ASSERT_NE(first, line);
    EXPECT_NEAR(first->Pts[0].x, 10, 1e-12);
    EXPECT_NEAR(line->Pts[0].x, 0, 1e-12);
    const int32_t depth = DocUndo()->CountUndo();
    Type("5", "0", "0");
    EntData* second = Select_FirstEntity();
    ASSERT_NE(second, first);
    ASSERT_NE(second, line);
    EXPECT_NEAR(second->Pts[0].x, 15, 1e-12);
    EXPECT_NEAR(first->Pts[0].x, 10, 1e-12);
    EXPECT_FALSE(first->IsDeleted(255));
    EXPECT_EQ(DocUndo()->CountUndo(), depth + 1);
}

TEST_F(XformTranslateTest, AfterAnotherCommandTheEntryIsANewMove) {
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* other = Add(new LineClass(Pt3D(0, 5, 0), Pt3D(1, 5, 0)));
    Select({line});
    Pass(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // An unrelated command in between.
    DocUndo()->InitList("Other", 1);
    other->UndoAction(UNDO_PTS, 0);
    other->SetPts(0, Pt3D(-3, 5, 0));
    DocUndo()->CloseList();
    const int32_t depth = DocUndo()->CountUndo();
    Type("5", "0", "0");
    EXPECT_NEAR(line->Pts[0].x, 15, 1e-12);
    EXPECT_NEAR(other->Pts[0].x, -3, 1e-12);
    EXPECT_EQ(DocUndo()->CountUndo(), depth + 1);
    // Undo takes the new move, then the other command, then the first move.
    Undo_DoUndo(0);
    EXPECT_NEAR(line->Pts[0].x, 10, 1e-12);
    Undo_DoUndo(0);
    EXPECT_NEAR(other->Pts[0].x, 0, 1e-12);
}

TEST_F(XformTranslateTest, TheFacesOfABossMoveAsOneFaceFeature) {
    SolidClass* base = BossBlock();
    const double volume = Volume(base);
    const std::vector<int32_t> faces = BossFaces(base);
    ASSERT_EQ(faces.size(), 5u);
    SelectFaces(base, faces);
    StartFaceMode(base);
    const int32_t depth = DocUndo()->CountUndo();
    Pass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(DocUndo()->CountUndo(), depth + 1);
    std::vector<EntData*> features = LiveOfKind(QEN_SOLID, kXformFaceFeatureKind);
    ASSERT_EQ(features.size(), 1u);
    auto* feature = static_cast<SolidClass*>(features[0]);
    EXPECT_EQ(feature->S1, kXformTranslate);
    EXPECT_NEAR(Volume(feature), volume, 1e-6);
    EXPECT_NE(KernelPointInBody(Pt3D(2.5, 1.5, 1.5), feature->Body), 0);
    EXPECT_EQ(KernelPointInBody(Pt3D(1.25, 1.5, 1.5), feature->Body), 0);
    EXPECT_EQ(base->Header.consumed, 1);
    ASSERT_NE(Xform_State().marker, nullptr);
    EXPECT_EQ(Xform_State().marker->IsSubType(255), kXformFaceMarkerKind);
    EXPECT_EQ(Xform_State().marker->Header.consumed, 1);
    // One undo step takes it all back.
    Undo_DoUndo(0);
    EXPECT_EQ(base->Header.consumed, 0);
    EXPECT_TRUE(feature->IsDeleted(255));
    gCopyType = 0;
}

TEST_F(XformTranslateTest, FacesOfTwoSolidsGiveNothing) {
    SolidClass* a = BossBlock();
    SolidClass* b = Box(Pt3D(10, 0, 0), Pt3D(11, 1, 1));
    SelectFaces(a, BossFaces(a));
    SelHit hit;
    hit.entity = b;
    hit.kind = 6;
    hit.indices[0] = GEI_GetEntityId(KernelRef{b->Body, KernelKind::Face, 1});
    hit.indexCount = 1;
    ASSERT_TRUE(gSelect->AddItem(&hit, 1, 0));
    gCopyType = 1;
    EXPECT_FALSE(Xform_CollectFeatureFaces());
    EXPECT_EQ(gSelect->GetCount(), 0);
    // A line is no solid: the box says so.
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    gSelect->SelectEntity(line, 1, 1, 0);
    MSGBOX_Reset();
    EXPECT_FALSE(Xform_CollectFeatureFaces());
    EXPECT_EQ(MessageBox_LastText(), "Not solid");
    EXPECT_EQ(MessageBox_LastTitle(), "Error");
    gCopyType = 0;
}

TEST_F(XformTranslateTest, AFailingFaceFeatureRollsTheStepBack) {
    DocUndo()->InitList("Earlier", 1);
    auto* line = Add(new LineClass(Pt3D(0, 5, 0), Pt3D(1, 5, 0)));
    line->UndoAction(UNDO_REMOVE, 0);
    DocUndo()->CloseList();
    SolidClass* base = BossBlock();
    // Face ids that name no face of the base: the feature cannot be rebuilt.
    SelectFaces(base, {999991, 999992});
    StartFaceMode(base);
    Pass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_TRUE(LiveOfKind(QEN_SOLID, kXformFaceFeatureKind).empty());
    EXPECT_EQ(base->Header.consumed, 0);
    ASSERT_EQ(DocUndo()->CountUndo(), 1);
    EXPECT_FALSE(line->IsDeleted(255));
    gCopyType = 0;
}

}  // namespace zdtest
