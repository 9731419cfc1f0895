// Solid regeneration: the switch, the handler chain and its table, success and failure states
// (guard, feature state, hidden byte, change notice, path bit), suppressed features, stale
// inputs and stored ids given back to a rebuilt body in body order.
#include "model/model_test_support.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/run_state.h"
#include "document/document.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "model/gei_entity.h"
#include "solids/features/hole_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

// What the test handlers saw while they ran.
struct HandlerLog {
    int calls = 0;
    uint8_t hiddenDuring = 0;
    uint8_t guardDuring = 0;
    uint8_t noticeDuring = 0;
};
HandlerLog gLog;

// The handler table as other files registered it, put back after each test.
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

// A box of the solid's first three dimensions; fails (leaving the body alone) when the first
// is not positive.
int16_t RegenBox(SolidClass* solid) {
    ++gLog.calls;
    gLog.hiddenDuring = solid->Header.consumed;
    gLog.guardDuring = solid->RebuildGuard;
    gLog.noticeDuring = gDocument ? gDocument->propagationState : 0;
    if (solid->Dim[0] <= 0.0)
        return 0;
    BodyData* body = nullptr;
    if (!KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(solid->Dim[0], solid->Dim[1], solid->Dim[2]), &body).ok())
        return 0;
    GEI_SetEntity(solid, body, 0);
    return 1;
}

// A handler that wrongly declines its own kind.
int16_t RegenDecline(SolidClass*) {
    ++gLog.calls;
    return -1;
}

// A union that needs two solid inputs.
int16_t RegenUnion(SolidClass* solid) {
    ++gLog.calls;
    EntData* a = nullptr;
    EntData* b = nullptr;
    if (!LINK_GetPLink(solid->Links, LINK_ALL, 1, &a) || !LINK_GetPLink(solid->Links, LINK_ALL, 2, &b))
        return 0;
    return 0;
}

class SolidRegenTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        gLog = HandlerLog();
        saved_ = std::make_unique<SavedHandlers>();
        SolidRegen_ResetHandlers();
        SolidRegen_RegisterHandler(120, RegenBox);
        SolidRegen_RegisterHandler(200, RegenUnion);
    }
    void TearDown() override {
        GeiTest::TearDown();
        saved_.reset();
    }

    // A block solid of kind 120 in the document (not yet regenerated).
    SolidClass* NewBox(double x, double y, double z) {
        auto* solid = new SolidClass();
        solid->SetKind(120);
        solid->Dim[0] = x;
        solid->Dim[1] = y;
        solid->Dim[2] = z;
        DocEntities()->Add(solid);
        return solid;
    }
    SolidClass* NewSolid(uint8_t kind) {
        auto* solid = new SolidClass();
        solid->SetKind(kind);
        DocEntities()->Add(solid);
        return solid;
    }
    std::unique_ptr<SavedHandlers> saved_;

    static std::vector<int32_t> List(const qenList& list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(*static_cast<const int32_t*>(list.GetItem(i)));
        return out;
    }
};

} // namespace

TEST_F(SolidRegenTest, SwitchedOff) {
    SolidClass* box = NewBox(1, 1, 1);
    gRunState.regenAllowed = 0;
    EXPECT_EQ(box->Regenerate(), 1);
    EXPECT_EQ(box->Body, nullptr);
    EXPECT_EQ(gLog.calls, 0);
    EXPECT_EQ(box->EnsureBody(), 1);
    EXPECT_EQ(box->Body, nullptr);
    gRunState.regenAllowed = 1;
}

TEST_F(SolidRegenTest, SuccessInstallsTheBodyAndItsIds) {
    SolidClass* box = NewBox(1, 2, 3);
    box->Header.consumed = 0;
    box->SetDirty(1);
    box->RebuildGuard = SOLID_GUARD_DISPLAY_BUILT;
    EXPECT_EQ(box->Regenerate(), 1);
    ASSERT_NE(box->Body, nullptr);
    // While the handler ran: hidden, guard 2, notice armed.
    EXPECT_EQ(gLog.hiddenDuring, 1);
    EXPECT_EQ(gLog.guardDuring, SOLID_GUARD_REBUILDING);
    EXPECT_EQ(gLog.noticeDuring, 1);
    // Afterwards.
    EXPECT_EQ(box->Header.consumed, 0);
    EXPECT_EQ(box->RebuildGuard, SOLID_GUARD_IDLE);
    EXPECT_EQ(box->FeatureState, SOLID_FEATURE_ACTIVE);
    EXPECT_EQ(box->IsDirty(255), 0);
    EXPECT_EQ(box->TestFlags(ENT_FLAG_REGEN_GUARD, true), 0);
    EXPECT_EQ(gDocument->propagationState, 1);
    EXPECT_EQ(box->FacetsStale, 1);
    EXPECT_EQ(List(box->FaceIds), Ids(box->Body, KernelKind::Face));
    EXPECT_EQ(List(box->EdgeIds), Ids(box->Body, KernelKind::Edge));
    EXPECT_EQ(box->FaceIds.GetCount(), 6);
    EXPECT_EQ(box->EdgeIds.GetCount(), 12);
    // A first solid has no parent: every face and edge is its own.
    EXPECT_EQ(List(box->NewFaceIds()), List(box->FaceIds));
    EXPECT_EQ(box->NewEdgeIds().GetCount(), 12);

    // A consumed solid stays consumed after its rebuild.
    box->Header.consumed = 1;
    EXPECT_EQ(box->Regenerate(), 1);
    EXPECT_EQ(box->Header.consumed, 1);
}

TEST_F(SolidRegenTest, FailedRebuildKeepsTheOldBodyUntilTheNextSuccess) {
    SolidClass* box = NewBox(1, 1, 1);
    ASSERT_EQ(box->EnsureBody(), 1);
    BodyData* old = box->Body;
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(box->FaceList->GetFaceCount(), 6);
    ASSERT_EQ(box->RebuildGuard, SOLID_GUARD_DISPLAY_BUILT);

    EXPECT_EQ(box->Header.linkCount, 1);  // the modified word: rebuilt
    box->Header.linkCount = 0;
    box->Dim[0] = -1.0;
    box->SetDirty(1);
    EXPECT_EQ(box->Regenerate(), 0);
    EXPECT_EQ(box->Header.linkCount, 0);  // a failed rebuild leaves it
    EXPECT_EQ(box->Body, old);
    EXPECT_EQ(box->FaceList->GetFaceCount(), 6);
    EXPECT_EQ(box->FacetsStale, 0);
    EXPECT_EQ(box->RebuildGuard, SOLID_GUARD_IDLE);
    EXPECT_EQ(box->FeatureState, SOLID_FEATURE_FAILED);
    EXPECT_EQ(box->IsDirty(255), 0);
    EXPECT_EQ(box->Header.consumed, 0);
    EXPECT_EQ(gDocument->propagationState, 1);

    box->Dim[0] = 2.0;
    EXPECT_EQ(box->Regenerate(), 1);
    EXPECT_EQ(box->FeatureState, SOLID_FEATURE_ACTIVE);
    EXPECT_EQ(box->FaceList->GetFaceCount(), 0);  // facets dropped for the new body
}

TEST_F(SolidRegenTest, UnionWithoutInputsFailsAndIsNotRetried) {
    SolidClass* sum = NewSolid(200);
    EXPECT_EQ(sum->Regenerate(), 0);
    EXPECT_EQ(gLog.calls, 1);
    EXPECT_EQ(sum->Body, nullptr);
    EXPECT_EQ(sum->FeatureState, SOLID_FEATURE_FAILED);
    EXPECT_EQ(sum->RebuildGuard, SOLID_GUARD_REBUILDING);
    EXPECT_EQ(sum->EnsureBody(), 1);
    Pt3D low(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX), high(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
    sum->GetExtents(2, &low, &high);
    EXPECT_EQ(gLog.calls, 1);
}

TEST_F(SolidRegenTest, StoredFaceIdsLandOnTheFirstBodyInBodyOrder) {
    SolidClass* box = NewBox(1, 1, 1);
    for (int32_t id : {501, 502, 503})
        box->FaceIds.Append(&id);
    ASSERT_EQ(box->Regenerate(), 1);
    const std::vector<int32_t> faces = Ids(box->Body, KernelKind::Face);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_EQ(faces[0], 501);
    EXPECT_EQ(faces[1], 502);
    EXPECT_EQ(faces[2], 503);
    EXPECT_EQ(List(box->FaceIds), faces);
    for (size_t i = 3; i < faces.size(); ++i)
        EXPECT_TRUE(faces[i] != 501 && faces[i] != 502 && faces[i] != 503) << i;

    // A solid that already has a body keeps its body's ids instead.
    box->FaceIds.RemoveAll(0, 0);
    for (int32_t id : {901, 902, 903})
        box->FaceIds.Append(&id);
    ASSERT_EQ(box->Regenerate(), 1);
    EXPECT_EQ(Ids(box->Body, KernelKind::Face), faces);
}

TEST_F(SolidRegenTest, SuppressedFeatureCopiesItsInputWithNewIds) {
    SolidClass* base = NewBox(1, 1, 1);
    ASSERT_EQ(base->Regenerate(), 1);
    SolidClass* feature = NewSolid(201);
    LinkMgr::AddLink(base, feature, 50, 0, 4);
    feature->FeatureState = SOLID_FEATURE_SUPPRESSED;
    EXPECT_EQ(feature->Regenerate(), 1);
    ASSERT_NE(feature->Body, nullptr);
    EXPECT_NE(feature->Body, base->Body);
    EXPECT_EQ(feature->FeatureState, SOLID_FEATURE_SUPPRESSED);
    const std::vector<int32_t> baseFaces = Ids(base->Body, KernelKind::Face);
    const std::vector<int32_t> copyFaces = Ids(feature->Body, KernelKind::Face);
    ASSERT_EQ(copyFaces.size(), baseFaces.size());
    for (int32_t id : copyFaces)
        EXPECT_EQ(std::count(baseFaces.begin(), baseFaces.end(), id), 0) << id;

    // Without a chain input the suppressed feature fails.
    SolidClass* lonely = NewSolid(201);
    lonely->FeatureState = SOLID_FEATURE_SUPPRESSED;
    EXPECT_EQ(lonely->Regenerate(), 0);
    EXPECT_EQ(lonely->FeatureState, SOLID_FEATURE_FAILED);
}

TEST_F(SolidRegenTest, UnknownKindsSucceedWithoutABodyChange) {
    SolidClass* odd = NewSolid(99);
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
    GEI_SetEntity(odd, body, 1);
    EXPECT_EQ(odd->Regenerate(), 1);
    EXPECT_EQ(odd->Body, body);
    EXPECT_EQ(odd->FaceIds.GetCount(), 6);
    // A primitive kind whose family registered nothing falls through to the last handler.
    SolidClass* sphere = NewSolid(100);
    EXPECT_EQ(sphere->Regenerate(), 1);
    EXPECT_EQ(sphere->Body, nullptr);
    EXPECT_EQ(gLog.calls, 0);
    // A family handler that declines its own kind is asked once, not again by the last one.
    SolidRegen_RegisterHandler(100, RegenDecline);
    EXPECT_EQ(sphere->Regenerate(), 1);
    EXPECT_EQ(gLog.calls, 1);
    // Kinds outside the families are rebuilt by their registered handler at the end.
    SolidRegen_RegisterHandler(99, RegenBox);
    odd->Dim[0] = odd->Dim[1] = odd->Dim[2] = 2.0;
    EXPECT_EQ(odd->Regenerate(), 1);
    EXPECT_EQ(gLog.calls, 2);
    EXPECT_NE(odd->Body, body);
}

TEST_F(SolidRegenTest, FailedStaleInputStopsBeforeTheChain) {
    SolidClass* input = NewBox(-1, 1, 1);  // cannot be built
    SolidClass* user = NewBox(1, 1, 1);
    LinkMgr::AddLink(input, user, 49, 0, 1);
    input->SetDirty(1);
    EXPECT_EQ(user->Regenerate(), 0);
    EXPECT_EQ(gLog.calls, 1);  // the input's attempt only
    EXPECT_EQ(gDocument->propagationState, 0);
    EXPECT_EQ(user->Body, nullptr);
    EXPECT_EQ(user->FeatureState, SOLID_FEATURE_ACTIVE);
    EXPECT_EQ(user->RebuildGuard, SOLID_GUARD_REBUILDING);
    EXPECT_EQ(user->Header.consumed, 0);
    EXPECT_EQ(input->FeatureState, SOLID_FEATURE_FAILED);
    for (SolidClass* s : {input, user})
        EXPECT_EQ(s->TestFlags(ENT_FLAG_REGEN_GUARD, true), 0);

    // Once the input can be built, the user rebuilds after it.
    input->Dim[0] = 1.0;
    input->SetDirty(1);
    EXPECT_EQ(user->Regenerate(), 1);
    EXPECT_NE(input->Body, nullptr);
    EXPECT_NE(user->Body, nullptr);
}

TEST(SolidRegenTable, RegistrationByKind) {
    const SavedHandlers saved;
    SolidRegen_ResetHandlers();
    EXPECT_FALSE(SolidRegen_RegisterHandler(-1, RegenBox));
    EXPECT_FALSE(SolidRegen_RegisterHandler(256, RegenBox));
    EXPECT_EQ(SolidRegen_GetHandler(300), nullptr);
    for (int32_t kind : {140, 141, 142})
        EXPECT_TRUE(SolidRegen_RegisterHandler(kind, RegenBox));
    for (int32_t kind : {140, 141, 142})
        EXPECT_EQ(SolidRegen_GetHandler(kind), RegenBox) << kind;
    EXPECT_TRUE(SolidRegen_RegisterHandler(141, nullptr));
    EXPECT_EQ(SolidRegen_GetHandler(141), nullptr);
    SolidRegen_ResetHandlers();
    EXPECT_EQ(SolidRegen_GetHandler(140), nullptr);
}

// Every kind of the primitive, profile and feature families has its rebuild once the families
// are registered, holes and bosses among them (a kind of a family without one would fall
// through to the last handler and "succeed" without a body); a row already registered stays.
TEST(SolidRegenTable, EveryFamilyKindHasItsRebuild) {
    const SavedHandlers saved;
    SolidRegen_ResetHandlers();
    SolidRegen_RegisterHandler(120, RegenBox);
    SolidRegen_RegisterFamilies();
    for (int32_t kind = 0; kind < 256; ++kind) {
        if (SolidClass::IsPrimitiveKind(kind) || SolidRegen_IsProfileKind(kind) ||
            SolidRegen_IsFeatureKind(kind)) {
            EXPECT_NE(SolidRegen_GetHandler(kind), nullptr) << kind;
        }
    }
    EXPECT_EQ(SolidRegen_GetHandler(120), RegenBox);
    for (int32_t kind : {212, 213, 214})
        EXPECT_EQ(SolidRegen_GetHandler(kind), Regen_Hole) << kind;
    EXPECT_EQ(SolidRegen_GetHandler(215), Regen_Boss);
}
