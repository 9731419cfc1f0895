// Feature chains: the rebuild from the root in order with its failure messages and marks, the
// link manager's pass over changed solids, applying edits, which feature comes first, and
// copies of entities with their inputs.
#include "model/model_test_support.h"

#include <memory>
#include <string>
#include <vector>

#include "common/recording_progress.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "prefs/prefs_store.h"
#include "solids/features/feature_chain.h"
#include "solids/features/feature_classes.h"
#include "solids/features/solid_booleans.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

constexpr uint8_t kLinkUnion = 49;
constexpr uint8_t kLinkSubtract = 50;

// The solids rebuilt, in order.
std::vector<SolidClass*> gRebuilt;

int16_t RegenBlock(SolidClass* solid) {
    gRebuilt.push_back(solid);
    if (solid->Dim[0] <= 0.0)
        return 0;
    BodyData* body = nullptr;
    if (!KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(solid->Dim[0], solid->Dim[1], solid->Dim[2]), &body).ok())
        return 0;
    GEI_SetEntity(solid, body, 0);
    return 1;
}

// A Boolean of the blank (flag-4 parent) with the other parents.
int16_t RegenBoolean(SolidClass* solid) {
    gRebuilt.push_back(solid);
    EntData* blank = nullptr;
    if (!LinkMgr::GetFlag4Parent(solid, 1, &blank) || !blank)
        return 0;
    qenList tools;
    LinkMgr::CollectLinked(&tools, solid, LINK_DIR_TO_PARENT, LINK_ALL_NO_FLAG4);
    return solid->GetKind() == SOLID_KIND_UNION ? GEI_UniteBodies(blank, &tools, solid)
                                                 : GEI_SubtractBodies(blank, &tools, solid);
}

int16_t RegenCount(SolidClass* solid) {
    gRebuilt.push_back(solid);
    return 1;
}

class SavedHandlers {
public:
    SavedHandlers() {
        for (int32_t kind = 0; kind < 256; ++kind)
            saved_[kind] = SolidRegen_GetHandler(kind);
    }
    ~SavedHandlers() {
        for (int32_t kind = 0; kind < 256; ++kind)
            SolidRegen_RegisterHandler(kind, saved_[kind]);
    }

private:
    SolidRegenHandler saved_[256];
};

class FeatureChain : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        saved_ = std::make_unique<SavedHandlers>();
        SolidRegen_ResetHandlers();
        SolidRegen_RegisterHandler(120, RegenBlock);
        SolidRegen_RegisterHandler(SOLID_KIND_UNION, RegenBoolean);
        SolidRegen_RegisterHandler(SOLID_KIND_SUBTRACT, RegenBoolean);
        SolidRegen_RegisterHandler(SOLID_KIND_SPLIT, RegenCount);
        SolidRegen_RegisterHandler(SOLID_KIND_HISTORY_RESULT, RegenCount);
        gRebuilt.clear();
        MSGBOX_Reset();
    }
    void TearDown() override {
        GeiTest::TearDown();
        saved_.reset();
    }
    SolidClass* NewSolid(uint8_t kind, const char* name = nullptr) {
        auto* s = new SolidClass();
        s->SetKind(kind);
        if (name)
            s->SetName(name);
        DocEntities()->Add(s);
        return s;
    }
    SolidClass* NewBlock(double x, double y, double z, const char* name = nullptr) {
        SolidClass* s = NewSolid(120, name);
        s->Dim[0] = x;
        s->Dim[1] = y;
        s->Dim[2] = z;
        return s;
    }
    // block -> union (with a tool block) -> subtraction (with a tool block), all built.
    struct Chain3 {
        SolidClass* block;
        SolidClass* sum;
        SolidClass* cut;
        SolidClass* addTool;
        SolidClass* cutTool;
    };
    Chain3 MakeChain() {
        Chain3 c{};
        c.block = NewBlock(2, 2, 2, "Block");
        c.addTool = NewBlock(4, 1, 1, "Bar");
        c.cutTool = NewBlock(1, 1, 4, "Pin");
        c.sum = NewSolid(SOLID_KIND_UNION, "Union");
        c.cut = NewSolid(SOLID_KIND_SUBTRACT, "Cut");
        LinkMgr::AddLink(c.block, c.sum, kLinkUnion, 0, 4);
        LinkMgr::AddLink(c.addTool, c.sum, kLinkUnion, 0, 1);
        LinkMgr::AddLink(c.sum, c.cut, kLinkSubtract, 0, 4);
        LinkMgr::AddLink(c.cutTool, c.cut, kLinkSubtract, 0, 1);
        for (SolidClass* s : {c.block, c.addTool, c.cutTool, c.sum, c.cut})
            EXPECT_EQ(s->Regenerate(), 1);
        c.block->Header.consumed = 1;
        c.sum->Header.consumed = 1;
        c.addTool->Header.consumed = 1;
        c.cutTool->Header.consumed = 1;
        gRebuilt.clear();
        return c;
    }
    std::unique_ptr<SavedHandlers> saved_;
};

TEST_F(FeatureChain, RebuildStartsBehindAnUnchangedRootWithABody) {
    Chain3 c = MakeChain();
    c.sum->SetDirty(1);
    c.cut->SetDirty(1);
    zdtest::RecordingProgress progress;
    EXPECT_EQ(FeatureChain_Rebuild(c.cut, 1), 1);
    EXPECT_EQ(gRebuilt, (std::vector<SolidClass*>{c.sum, c.cut}));
    EXPECT_EQ(c.sum->IsDirty(255), 0);
    EXPECT_EQ(c.cut->IsDirty(255), 0);
    EXPECT_EQ(progress.shown, (std::vector<std::string>{"Kind931Union 0/2", "Kind931Cut 1/2"}));
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(MessageBox_Count(), 0);

    // A changed root is rebuilt first.
    gRebuilt.clear();
    c.block->SetDirty(1);
    c.cut->SetDirty(1);
    EXPECT_EQ(FeatureChain_Rebuild(c.sum, 0), 1);
    EXPECT_EQ(gRebuilt, (std::vector<SolidClass*>{c.block, c.cut}));
    std::vector<EntData*> chain;
    EXPECT_TRUE(CollectTargetChain(c.block, chain));
    EXPECT_EQ(chain, (std::vector<EntData*>{c.sum, c.cut}));
    EXPECT_EQ(FindEarlierInChain(c.cut, c.sum), c.sum);
    EXPECT_EQ(FindEarlierInChain(c.sum, c.block), c.block);
    EXPECT_EQ(FindEarlierInChain(c.sum, c.addTool), c.sum);
    EXPECT_EQ(FindEarlierInChain(c.addTool, c.sum), c.addTool);  // its own root
}

TEST_F(FeatureChain, SolidsThatNeedNoRebuild) {
    // A chain of one kind-53 solid only loses its changed mark.
    SolidClass* result = NewSolid(SOLID_KIND_HISTORY_RESULT);
    result->SetDirty(1);
    EXPECT_EQ(FeatureChain_Rebuild(result, 0), 1);
    EXPECT_EQ(result->IsDirty(255), 0);
    EXPECT_TRUE(gRebuilt.empty());

    // A split solid without a body is not rebuilt for that reason alone.
    SolidClass* block = NewBlock(1, 1, 1);
    ASSERT_EQ(block->Regenerate(), 1);
    SolidClass* split = NewSolid(SOLID_KIND_SPLIT);
    LinkMgr::AddLink(block, split, kLinkUnion, 0, 4);
    gRebuilt.clear();
    EXPECT_EQ(FeatureChain_Rebuild(split, 0), 1);
    EXPECT_TRUE(gRebuilt.empty());
    split->SetDirty(1);
    EXPECT_EQ(FeatureChain_Rebuild(split, 0), 1);
    EXPECT_EQ(gRebuilt, (std::vector<SolidClass*>{split}));
    EXPECT_EQ(FeatureChain_Rebuild(nullptr, 0), 0);
}

TEST_F(FeatureChain, AFailingStepStopsTheChainWithItsMessage) {
    Chain3 c = MakeChain();
    BodyData* cutBody = c.cut->Body;
    c.cut->Header.layer = 999;  // a layer without a name
    c.block->Dim[0] = -1.0;     // the block can no longer be built
    LinkMgr::PropagateChange(1, c.block);
    ASSERT_EQ(c.cut->IsDirty(255), 1);
    EXPECT_EQ(FeatureChain_Rebuild(c.sum, 0), 0);
    EXPECT_EQ(gRebuilt, (std::vector<SolidClass*>{c.block}));
    ASSERT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), "Kind5177:Block (Block Layer=???????)");
    EXPECT_EQ(MessageBox_LastTitle(), "Kind4633");
    EXPECT_EQ(MSGBOX_Questions().back().kind, 1);
    // The chain's changed solids failed; the later ones keep their bodies.
    for (SolidClass* s : {c.block, c.sum, c.cut}) {
        EXPECT_EQ(s->FeatureState, SOLID_FEATURE_FAILED);
        EXPECT_EQ(s->IsDirty(255), 0);
    }
    EXPECT_EQ(c.cut->Body, cutBody);

    // With a named layer the message names it.
    MSGBOX_Reset();
    c.cut->Header.layer = static_cast<int16_t>(DocLayers()->GetCurrentLayer());
    c.block->SetDirty(1);
    EXPECT_EQ(FeatureChain_Rebuild(c.block, 0), 0);
    EXPECT_EQ(MessageBox_LastText(), "Kind5177:Block (Block Layer=Model)");
}

TEST_F(FeatureChain, ReferencesNotFoundStopTheChain) {
    // Without the full update at the end, which answers for the whole chain.
    gPrefsStore->GeneralGroup()->SetAutoRegen(0);
    Chain3 c = MakeChain();
    // A blend behind the cut whose edge is nowhere on the cut's body.
    SolidClass* blend = NewSolid(175, "Round");
    LinkMgr::AddLink(c.cut, blend, LINK_SOLID_FILLET, 0, 4);
    BlendSolidClass::SetEdgeParam1(blend, 77777, 1, 2, 0.1, 0);
    FeatureRef lost;
    lost.kind = 99;
    lost.id = 77777;
    lost.measure = 123.0;
    blend->FeatureRefs.emplace(1, lost);
    blend->SetDirty(1);
    EXPECT_EQ(FeatureChain_Rebuild(blend, 0), 0);
    EXPECT_EQ(MessageBox_LastText(), "Kind5175:Round (Block Layer=Model)");
    EXPECT_TRUE(gRebuilt.empty());

    MSGBOX_Reset();
    EXPECT_EQ(ApplyFeatureEdits({blend}), 0);
    EXPECT_EQ(MessageBox_LastText(), "Kind5175:Round");
    // A solid that failed before is passed over by the keep-failed form.
    blend->FeatureState = SOLID_FEATURE_FAILED;
    MSGBOX_Reset();
    EXPECT_EQ(ApplyFeatureEditsKeepFailed({blend}), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(FeatureChain, ApplyingEditsRegeneratesInOrder) {
    Chain3 c = MakeChain();
    EXPECT_EQ(ApplyFeatureEdits({c.sum, c.cut}), 1);
    EXPECT_EQ(gRebuilt, (std::vector<SolidClass*>{c.sum, c.cut}));
    c.block->Dim[0] = -1;
    c.block->SetDirty(1);
    EXPECT_EQ(ApplyFeatureEdits({c.block, c.sum}), 0);
    EXPECT_EQ(MessageBox_LastText(), "Kind5174:Block");
    MSGBOX_Reset();
    c.block->FeatureState = SOLID_FEATURE_ACTIVE;
    c.block->SetDirty(1);
    EXPECT_EQ(ApplyFeatureEditsKeepFailed({c.block}), 0);
    EXPECT_EQ(MessageBox_LastText(), "Kind5176:Block");

    // The preference asks for a full update at the end, which reports what it found.
    MSGBOX_Reset();
    c.block->Dim[0] = 2;
    gPrefsStore->GeneralGroup()->SetAutoRegen(1);
    gRebuilt.clear();
    LinkMgr::PropagateChange(1, c.addTool);
    EXPECT_EQ(ApplyFeatureEdits({c.block}), 1);
    EXPECT_EQ(c.sum->IsDirty(255), 0);
    EXPECT_EQ(c.cut->IsDirty(255), 0);
    gPrefsStore->GeneralGroup()->SetAutoRegen(0);
}

TEST_F(FeatureChain, UpdateAllRebuildsChangedChainsOnceEachInOrder) {
    Chain3 c = MakeChain();
    c.block->Dim[2] = 3;
    LinkMgr::PropagateChange(1, c.block);
    EXPECT_EQ(LinkMgr::UpdateAll(0), 1);
    EXPECT_EQ(gRebuilt, (std::vector<SolidClass*>{c.block, c.sum, c.cut}));
    for (SolidClass* s : {c.block, c.sum, c.cut})
        EXPECT_EQ(s->IsDirty(255), 0);

    // The first failure ends the pass with its message.
    gRebuilt.clear();
    c.block->Dim[0] = -1;
    LinkMgr::PropagateChange(1, c.block);
    EXPECT_EQ(LinkMgr::UpdateAll(0), 0);
    EXPECT_EQ(gRebuilt, (std::vector<SolidClass*>{c.block}));
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText().rfind("Kind5177:Block", 0), 0u);
}

TEST_F(FeatureChain, CopiesShareTheCopyOfACommonInput) {
    // Two features built on one input, both inputs of a line.
    SolidClass* input = NewBlock(1, 1, 1, "Input");
    ASSERT_EQ(input->Regenerate(), 1);
    SolidClass* first = NewSolid(SOLID_KIND_BODY, "First");
    SolidClass* second = NewSolid(SOLID_KIND_BODY, "Second");
    LinkMgr::AddLink(input, first, 30, 7, 1);
    LinkMgr::AddLink(input, second, 31, 9, 2);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    LinkMgr::AddLink(first, line, 1, 0, 1);
    LinkMgr::AddLink(second, line, 1, 0, 1);

    std::vector<EntData*> made;
    EntData* out = nullptr;
    ASSERT_EQ(CopyWithInputs(line, made, &out), 1);
    ASSERT_EQ(made.size(), 4u);  // the line, both features, the input once
    EXPECT_EQ(made[0], out);
    EXPECT_TRUE(out->IsType(QEN_LINE));
    // In the order made: the line, the first feature, its input, the second feature.
    EntData* inputCopy = made[2];
    EXPECT_EQ(inputCopy->IsSubType(255), 120);
    EXPECT_NE(inputCopy, input);
    for (size_t i : {size_t(1), size_t(3)}) {
        EntData* featureCopy = made[i];
        EXPECT_EQ(featureCopy->IsSubType(255), SOLID_KIND_BODY);
        LinkRecord* up = LinkMgr::FindRecordFor(featureCopy, inputCopy);
        LinkRecord* down = LinkMgr::FindRecordFor(inputCopy, featureCopy);
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(up->direction, LINK_DIR_TO_PARENT);
        EXPECT_EQ(down->direction, LINK_DIR_TO_CHILD);
        EXPECT_EQ(up->kind, i == 1 ? 30 : 31);
        EXPECT_EQ(up->flag, i == 1 ? 1 : 2);
        EXPECT_EQ(up->number, i == 1 ? 7 : 9);
        EXPECT_EQ(down->number, up->number);
        EXPECT_NE(LinkMgr::FindRecordFor(out, featureCopy), nullptr);
    }
    // The originals keep their own links only.
    EXPECT_EQ(LinkMgr::FindRecordFor(input, inputCopy), nullptr);
    EXPECT_NE(static_cast<SolidClass*>(inputCopy)->Body, nullptr);
    for (EntData* e : made)
        DocEntities()->Add(e);
}

TEST_F(FeatureChain, CopyOfAnEntityWithoutLinks) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    DocEntities()->Add(line);
    std::vector<EntData*> made;
    EntData* out = nullptr;
    ASSERT_EQ(CopyWithInputs(line, made, &out), 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], out);
    EXPECT_NE(out, line);
    DocEntities()->Add(out);

    // A solid chain is copied from its end back to its root.
    Chain3 c = MakeChain();
    made.clear();
    ASSERT_EQ(CopyWithInputs(c.sum, made, &out), 1);
    EXPECT_EQ(made.size(), 5u);  // root, cut, union, both tools
    EXPECT_EQ(made[0]->IsSubType(255), 120);
    EXPECT_EQ(out->IsSubType(255), SOLID_KIND_SUBTRACT);
    EXPECT_EQ(FindRootSolid(out), made[0]);
    for (EntData* e : made)
        DocEntities()->Add(e);
    EXPECT_EQ(CopyWithInputs(nullptr, made, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(FeatureChain, SourceOfATransformedCopyAndChainsOfChildren) {
    Chain3 c = MakeChain();
    // A transformed copy of the block's chain, with a feature of its own behind it.
    SolidClass* copy = NewSolid(220, "Copy");
    LinkMgr::AddLink(c.block, copy, LINK_SOLID_HISTORY, 0, 1);
    SolidClass* after = NewSolid(SOLID_KIND_UNION, "After");
    LinkMgr::AddLink(copy, after, kLinkUnion, 0, 4);
    int16_t fromHistory = 0;
    EXPECT_EQ(GetFeatureSource(after, &fromHistory), c.cut);
    EXPECT_EQ(fromHistory, 1);
    EXPECT_EQ(GetFeatureSource(c.cut, &fromHistory), nullptr);
    EXPECT_EQ(fromHistory, 0);
    EXPECT_EQ(GetFeatureSource(nullptr, &fromHistory), nullptr);

    // The chains of every solid child of the tool are rebuilt, with progress.
    c.cut->SetDirty(1);
    zdtest::RecordingProgress progress;
    EXPECT_EQ(RebuildChainsOfChildren(c.cutTool), 1);
    EXPECT_EQ(gRebuilt, (std::vector<SolidClass*>{c.cut}));
    EXPECT_EQ(progress.ends, 1);
}

} // namespace
