// Feature chain queries: chain ends and roots, hidden results, history solids, base solids by
// kind, the chain preview's placement and restore, and the lists of created ids.
#include "model/model_test_support.h"

#include <algorithm>
#include <vector>

#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/features/feature_classes.h"
#include "solids/features/feature_ref_fixup.h"
#include "solids/features/solid_booleans.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"

namespace {

constexpr uint8_t kLinkUnion = 49;

class SolidChain : public GeiTest {
protected:
    SolidClass* NewSolid(uint8_t kind) {
        auto* s = new SolidClass();
        s->SetKind(kind);
        DocEntities()->Add(s);
        return s;
    }
    SolidClass* NewBlock(const Pt3D& lo, const Pt3D& hi) {
        SolidClass* s = NewSolid(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        GEI_SetEntity(s, body, 1);
        s->SyncFaceLists(false);
        return s;
    }
    // `feature` acts on `target` (a flag-4 link): target's result is feature.
    static void Chain(EntData* target, EntData* feature, uint8_t kind = kLinkUnion) {
        LinkMgr::AddLink(target, feature, kind, 0, 4);
    }
    static std::vector<int32_t> Ids(const qenList& list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(*static_cast<const int32_t*>(list.GetItem(i)));
        return out;
    }
};

TEST_F(SolidChain, ASolidWithoutResultsIsItsOwnEnd) {
    SolidClass* alone = NewSolid(120);
    EXPECT_EQ(WalkFeatureChain(alone, 0, 0, 0), alone);
    EXPECT_EQ(FindChainEnd(alone), alone);
    EXPECT_EQ(FindRootSolid(alone), alone);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    EXPECT_EQ(WalkFeatureChain(line, 0, 0, 0), line);
    EXPECT_EQ(FindRootSolid(line), line);
    EXPECT_EQ(WalkFeatureChain(nullptr, 0, 0, 0), nullptr);
}

TEST_F(SolidChain, WalksPassOverHiddenResultsAcceptedOnlyOnTheFirstStep) {
    // block -> cut (hidden, consumed by what follows) -> marker (a hidden non-solid) -> last
    SolidClass* block = NewSolid(120);
    SolidClass* cut = NewSolid(201);
    auto* marker = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(marker);
    SolidClass* last = NewSolid(200);
    Chain(block, cut);
    Chain(cut, marker);
    Chain(marker, last);
    block->Header.consumed = 1;
    cut->Header.consumed = 1;
    marker->Header.consumed = 1;

    EXPECT_EQ(WalkFeatureChain(block, 0, 0, 0), last);
    // Hidden accepted: the cut is taken on the first step, but behind it the hidden marker is
    // passed over again.
    EXPECT_EQ(WalkFeatureChain(block, 0, 1, 0), last);
    // Accepted on the first step, a non-solid result ends the walk where it stands.
    EXPECT_EQ(WalkFeatureChain(cut, 0, 1, 0), marker);
    EXPECT_EQ(WalkFeatureChain(cut, 0, 0, 0), last);
    EXPECT_EQ(FindRootSolid(last), last);  // the marker is no solid
    EXPECT_EQ(FindRootSolid(cut), block);
}

TEST_F(SolidChain, ChainEndStopsWhereTheWalkWouldComeBack) {
    // The end has no result, so the walk turns to its first parent, the block, met already.
    SolidClass* block = NewSolid(120);
    SolidClass* end = NewSolid(200);
    Chain(block, end);
    EXPECT_EQ(FindChainEnd(block), end);
    EXPECT_EQ(FindChainEnd(end), block);
    // Results that lead round in a circle end too.
    SolidClass* a = NewSolid(200);
    SolidClass* b = NewSolid(201);
    Chain(a, b);
    Chain(b, a);
    EXPECT_EQ(FindChainEnd(a), b);
    EXPECT_NE(WalkFeatureChain(a, 0, 0, 0), nullptr);
    EXPECT_NE(FindRootSolid(a), nullptr);
}

TEST_F(SolidChain, HistorySolidIsTheFirstOfTheChainThatHoldsTheId) {
    SolidClass* block = NewBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* next = NewSolid(201);
    Chain(block, next);
    const int32_t shared = Ids(block->FaceIds).front();
    const int32_t own = 987654;
    next->FaceIds.Append(&shared);
    next->FaceIds.Append(&own);
    SolidClass* found = nullptr;
    EXPECT_TRUE(FindHistorySolid(next, shared, &found, 1, 0));
    EXPECT_EQ(found, block);
    EXPECT_TRUE(FindHistorySolid(block, own, &found, 1, 0));
    EXPECT_EQ(found, next);
    EXPECT_FALSE(FindHistorySolid(next, own, &found, 2, 0));  // not an edge id
    EXPECT_EQ(found, nullptr);
}

TEST_F(SolidChain, FeatureBaseSolidByKind) {
    SolidClass* block = NewBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* middle = NewBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    Chain(block, middle);
    const int32_t blockFace = Ids(block->FaceIds).front();
    const int32_t blockEdge = Ids(block->EdgeIds).front();
    const int32_t middleFace = Ids(middle->FaceIds).front();

    struct Case {
        uint8_t kind;
        int16_t s1;
        int32_t ref1, ref2;
        int32_t paramId;   // 0: no record
        SolidClass* expected;
    };
    const Case cases[] = {
        {175, 0, -1, 0, blockEdge, block},    // blends: the edge of the first record
        {200, 0, -1, 0, 0, block},            // Booleans: the root
        {219, 0, -1, 0, 0, block},
        {212, 0, middleFace, 0, 0, middle},   // holes and face features: reference id 1
        {244, 0, blockFace, 0, 0, block},
        {230, 0, -1, 0, middleFace, middle},  // shell: its first record's face
        {230, 0, -1, 0, 0, block},            // ... or the root without one
        {236, 2, blockFace, 0, 0, block},     // S1 2: reference id 1 as a face
        {236, 1, blockEdge, middleFace, 0, block},  // S1 1: the edge search comes last
        {16, 0, -1, 0, 0, middle},            // any other: the first blank parent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SolidClass* f = NewSolid(c.kind);
        Chain(middle, f);
        f->S1 = c.s1;
        f->RefId1 = c.ref1;
        f->RefId2 = c.ref2;
        if (c.paramId)
            f->SetParam(SPARAM_ID, c.paramId, c.paramId, 0.0);
        SolidClass* base = nullptr;
        EXPECT_EQ(FindFeatureBaseSolid(f, &base), 1);
        EXPECT_EQ(base, c.expected);
        LinkMgr::Unlink(middle, f);
    }
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    SolidClass* base = block;
    EXPECT_EQ(FindFeatureBaseSolid(line, &base), 0);
    EXPECT_EQ(base, nullptr);
}

TEST_F(SolidChain, CreatedIdsCompareWithTheFirstParentOnly) {
    SolidClass* blank = NewBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* tool = NewBlock(Pt3D(1, 1, 1), Pt3D(3, 3, 3));
    SolidClass* sum = NewSolid(SOLID_KIND_UNION);
    LinkMgr::AddLink(blank, sum, kLinkUnion, 0, 4);
    LinkMgr::AddLink(tool, sum, kLinkUnion, 0, 1);
    qenList tools;
    tools.Append(tool);
    ASSERT_EQ(GEI_UniteBodies(blank, &tools, sum), 1);
    sum->SyncFaceLists(false);
    sum->RebuildNewFaceIds();
    sum->RebuildNewEdgeIds();

    const std::vector<int32_t> blankIds = Ids(blank->FaceIds);
    std::vector<int32_t> expected;
    for (int32_t id : Ids(sum->FaceIds))
        if (std::none_of(blankIds.begin(), blankIds.end(),
                         [id](int32_t b) { return GEI_IdsMatch(id, b, 0) != 0; }))
            expected.push_back(id);
    EXPECT_EQ(Ids(sum->NewFaceIds()), expected);
    // The faces that came from the tool count as made by the union: only the blank is
    // compared.
    EXPECT_FALSE(expected.empty());
    EXPECT_LT(expected.size(), Ids(sum->FaceIds).size());
    EXPECT_FALSE(Ids(sum->NewEdgeIds()).empty());

    // Snapshot of new faces: plain equality with the parent's ids.
    qenList snapshot(static_cast<int32_t>(sizeof(int32_t)), 10);
    EXPECT_EQ(Solid_CollectNewFaceIds(sum, &snapshot), 1);
    for (int32_t id : Ids(snapshot))
        EXPECT_EQ(std::find(blankIds.begin(), blankIds.end(), id), blankIds.end());

    // A deform feature lists only the face it acts on.
    SolidClass* deform = NewBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    deform->SetKind(244);
    LinkMgr::AddLink(blank, deform, 94, 0, 4);
    deform->RefId1 = 4242;
    qenList one(static_cast<int32_t>(sizeof(int32_t)), 10);
    Solid_CollectNewFaceIds(deform, &one);
    EXPECT_EQ(Ids(one), std::vector<int32_t>{4242});
}

TEST_F(SolidChain, EverythingIsNewBehindAParentThatIsNoSolid) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    SolidClass* swept = NewBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    LinkMgr::AddLink(line, swept, 30, 0, 1);
    swept->RebuildNewFaceIds();
    swept->RebuildNewEdgeIds();
    EXPECT_EQ(Ids(swept->NewFaceIds()), Ids(swept->FaceIds));
    EXPECT_EQ(Ids(swept->NewEdgeIds()), Ids(swept->EdgeIds));
    qenList all(static_cast<int32_t>(sizeof(int32_t)), 10);
    Solid_CollectNewFaceIds(NewBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1)), &all);
    EXPECT_EQ(all.GetCount(), 6);
}

TEST_F(SolidChain, ChainPreviewPlacesAndRestores) {
    SolidClass* block = NewBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    BodyData* body = block->Body;
    // Restoring without a placement changes nothing.
    block->RestoreChainPlacement();
    EXPECT_EQ(block->Body, body);
    EXPECT_EQ(block->SavedBodyFlag, 0);

    SolidClass* next = NewSolid(201);
    Chain(block, next);
    next->SetDirty(1);
    block->PlaceAtChainEnd();
    EXPECT_EQ(block->SavedBodyFlag, 1);
    ASSERT_NE(block->SavedBody, nullptr);
    EXPECT_EQ(next->IsDirty(255), 1);  // changed marks put back
    BodyData* placed = block->Body;
    block->PlaceAtChainEnd();  // a second placement keeps the first saved body
    EXPECT_EQ(block->Body, placed);
    block->RestoreChainPlacement();
    EXPECT_EQ(block->SavedBodyFlag, 0);
    EXPECT_EQ(block->SavedBody, nullptr);
    ASSERT_NE(block->Body, nullptr);
    qenList faces(static_cast<int32_t>(sizeof(int32_t)), 10);
    GEI_GetEntityIds(block, 1, &faces);
    EXPECT_EQ(faces.GetCount(), 6);

    // The document pass takes highlighted solids with the preview flag only.
    block->ChainPreview = 1;
    PlaceHighlightedSolids();
    EXPECT_EQ(block->SavedBodyFlag, 0);
    block->Header.highlight = 1;
    PlaceHighlightedSolids();
    EXPECT_EQ(block->SavedBodyFlag, 1);
    RestoreHighlightedSolids();
    EXPECT_EQ(block->SavedBodyFlag, 0);
}

} // namespace
