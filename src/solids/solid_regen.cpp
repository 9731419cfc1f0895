// Solid regeneration: stale inputs first, then the chain of six handlers, then either the new
// body's display and ids are brought in step or the failure is recorded with the old body
// kept; and the table of registered rebuilds by kind.
#include "solids/solid_regen.h"

#include <algorithm>
#include <vector>

#include "document/entity_hooks.h"
#include "solids/features/blend_regen.h"
#include "solids/features/boolean_regen.h"
#include "solids/features/feature_chain.h"
#include "solids/features/feature_regen.h"
#include "solids/features/hole_regen.h"
#include "solids/features/imprint_regen.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/other_regen.h"
#include "solids/features/pattern_regen.h"
#include "solids/primitives/prim_regen.h"
#include "solids/features/profile_regen.h"
#include "solids/features/rib_lip_regen.h"
#include "solids/features/sweep_regen.h"
#include "solids/features/feature_ref_fixup.h"
#include "document/links/link_mgr.h"
#include "document/document_events.h"
#include "model/gei_entity.h"
#include "kernel/kernel_ids.h"
#include "solids/solid_class.h"
#include "base/run_state.h"
#include "document/document.h"

namespace {

// Indexed directly by kind, 0 to 255, with null for a kind without a handler. The table is zero
// before any initialiser runs, so registrations made during start-up are not wiped by its own
// initialisation.
SolidRegenHandler gHandlers[256] = {};

// The link manager's pass over changed solids rebuilds each with its whole feature chain.
const bool kChainHookInstalled = [] {
    // The current hooks are fetched, one is changed and the whole set is put back, so hooks
    // installed earlier by others stay in place.
    EntityHooks hooks = Doc_EntityHooks();
    hooks.rebuildFeatureChain = &FeatureChain_Rebuild;
    Doc_InstallEntityHooks(hooks);
    return true;
}();

SolidRegenHandler HandlerOf(const SolidClass* solid) {
    return solid ? gHandlers[solid->GetKind()] : nullptr;
}

// The registered handler's answer for a kind of the family; -1 outside it or unregistered.
int16_t RunFamily(SolidClass* solid, bool inFamily) {
    // The answer -1 tells RunChain to ask the next step. It is given both for a kind outside the
    // family and for one with no handler, and a handler may return it itself to pass the solid on.
    if (!solid || !inFamily)
        return -1;
    SolidRegenHandler handler = HandlerOf(solid);
    return handler ? handler(solid) : -1;
}

} // namespace

// ---- registration ---------------------------------------------------------------------------

bool SolidRegen_RegisterHandler(int32_t kind, SolidRegenHandler handler) {
    if (kind < 0 || kind > 255)
        return false;
    // A second registration for a kind replaces the first, and a null handler removes it.
    gHandlers[kind] = handler;
    return true;
}

SolidRegenHandler SolidRegen_GetHandler(int32_t kind) {
    return kind >= 0 && kind <= 255 ? gHandlers[kind] : nullptr;
}

void SolidRegen_ResetHandlers() {
    for (SolidRegenHandler& h : gHandlers)
        h = nullptr;
}

void SolidRegen_RegisterFamilies() {
    SolidPrim_EnsureRegistered();
    ProfileRegen_EnsureRegistered();
    FeatureRegen_EnsureRegistered();
    BooleanRegen_EnsureRegistered();
    BlendRegen_EnsureRegistered();
    HoleRegen_EnsureRegistered();
    ImprintRegen_EnsureRegistered();
    LocalOpRegen_EnsureRegistered();
    PatternRegen_EnsureRegistered();
    RibLipRegen_EnsureRegistered();
    SweepRegen_EnsureRegistered();
    OtherRegen_Register();
}

namespace {
// Runs during static initialisation, so the handlers are in place before main. ReadData asks for
// them again, which matters after SolidRegen_ResetHandlers has emptied the table.
const bool kFamiliesRegistered = [] {
    SolidRegen_RegisterFamilies();
    return true;
}();
}  // namespace

// The profile, feature and primitive tests decide which step of the chain may call a handler, and
// Regen_OtherByKind excludes the same kinds. A kind added to a family here therefore moves from
// that last step to the family's own.
bool SolidRegen_IsProfileKind(int32_t kind) {
    return kind == 1 || kind == 3 || kind == 4 || kind == 241 || kind == 245;
}

bool SolidRegen_IsFeatureKind(int32_t kind) {
    switch (kind) {
    case 175: case 176: case 177: case 200: case 201: case 202: case 206: case 208: case 209:
    case 210: case 211: case 212: case 213: case 214: case 215: case 218: case 219: case 221:
    case 222: case 227: case 235: case 236: case 247: case 251: case 252: case 253: case 254:
        return true;
    default:
        return false;
    }
}

// ---- the chain ------------------------------------------------------------------------------

int16_t Regen_FromSource(SolidClass* solid) {
    if (!solid)
        return 0;
    // Only a solid in some other feature state takes its body from its source; for these three the
    // answer is -1, and the handlers rebuild it. Once past this test the step answers 0 or 1, so
    // the chain ends here.
    const uint8_t state = solid->FeatureState;
    if (state == SOLID_FEATURE_ACTIVE || state == SOLID_FEATURE_UNSUPPRESSING ||
        state == SOLID_FEATURE_FAILED)
        return -1;
    EntData* source = nullptr;
    if (!LinkMgr::GetFlag4Parent(solid, 1, &source) || !source)
        return 0;
    // A split is not copied itself: the entity before it is taken instead. Only one split is
    // stepped over, and a split with nothing before it is a failure.
    if (source->IsType(QEN_SOLID) && source->IsSubType(SOLID_KIND_SPLIT)) {
        EntData* before = nullptr;
        if (!LinkMgr::GetFlag4Parent(source, 1, &before) || !before)
            return 0;
        source = before;
    }
    if (!GEI_GetEntity(source))
        return 0;
    // Success is judged by the body pointer having changed, since a failed copy leaves the old one
    // in place.
    BodyData* old = solid->Body;
    GEI_CopyEntity(source, solid, 1);
    // A failed copy is reported by the adapter and leaves the solid as it was.
    return solid->Body && solid->Body != old ? 1 : 0;
}

int16_t Regen_PrimitiveByKind(SolidClass* solid) {
    return RunFamily(solid, solid && SolidClass::IsPrimitiveKind(solid->GetKind()));
}

int16_t Regen_ProfileByKind(SolidClass* solid) {
    return RunFamily(solid, solid && SolidRegen_IsProfileKind(solid->GetKind()));
}

int16_t Regen_FeatureByKind(SolidClass* solid) {
    return RunFamily(solid, solid && SolidRegen_IsFeatureKind(solid->GetKind()));
}

// A history result has nothing to rebuild, so the answer is 1, which ends the chain as a success
// with the body untouched.
int16_t Regen_LinkedInstance(SolidClass* solid) {
    if (!solid || solid->GetKind() != SOLID_KIND_HISTORY_RESULT)
        return -1;
    return 1;
}

int16_t Regen_OtherByKind(SolidClass* solid) {
    if (!solid)
        return 0;
    const int32_t kind = solid->GetKind();
    // A family's own handler was asked already; it is not asked twice.
    const bool asked = SolidClass::IsPrimitiveKind(kind) || SolidRegen_IsProfileKind(kind) ||
                       SolidRegen_IsFeatureKind(kind) || kind == SOLID_KIND_HISTORY_RESULT;
    // A family kind whose handler is missing or answered -1 also ends up here, gets no handler and
    // is answered with 1. The last step therefore never returns -1, and the chain always has an
    // answer by then.
    SolidRegenHandler handler = asked ? nullptr : HandlerOf(solid);
    if (!handler)
        return 1;
    const int16_t answer = handler(solid);
    return answer < 0 ? 1 : answer;
}

// ---- the driver -----------------------------------------------------------------------------

namespace {

int16_t RunChain(SolidClass* solid) {
    using Step = int16_t (*)(SolidClass*);
    // The order matters: Regen_FromSource has to come first, so that a solid that takes its
    // source's body never reaches the handler of its kind.
    static const Step kChain[] = {Regen_FromSource,     Regen_PrimitiveByKind,
                                  Regen_ProfileByKind,  Regen_FeatureByKind,
                                  Regen_LinkedInstance, Regen_OtherByKind};
    for (Step step : kChain) {
        const int16_t answer = step(solid);
        if (answer != -1)
            return answer;
    }
    return 0;
}

// Whenever Regenerate returns, the solid is off the stale-input path.
struct PathBitClear {
    // A destructor does the clearing so that the early return after failed inputs is covered as
    // well as the normal end.
    SolidClass* solid;
    ~PathBitClear() { solid->ClearFlags(ENT_FLAG_REGEN_GUARD); }
};

} // namespace

int16_t SolidClass::Regenerate() {
    // With rebuilding switched off the answer is 1 although nothing was done, so callers must not
    // take 1 as proof that there is a body.
    if (!gRunState.regenAllowed)
        return 1;
    PathBitClear pathBit{this};
    // The solid is marked consumed for the whole rebuild and gets its old value back on both ways
    // out. A new return in between has to restore it too, or a visible solid would stay hidden.
    const uint8_t hidden = Header.consumed;
    Header.consumed = 1;
    gDocument->propagationState = 1;
    // Has to be noted before the chain runs, since afterwards a body from this rebuild cannot be
    // told from one that was there before.
    const bool hadBody = Body != nullptr;
    RebuildGuard = SOLID_GUARD_REBUILDING;

    // Inputs are brought up to date first because the steps work from the parents' bodies;
    // Regen_FromSource, for instance, copies one directly.
    if (!LinkMgr::UpdateDependents(this)) {
        gDocument->propagationState = 0;
        Header.consumed = hidden;
        return 0;
    }

    FreeShadedData();
    // References are resolved against the inputs before the handlers need them, and
    // PostRebuildFixup captures them again once the new body is in place.
    PreRebuildFixup();
    int16_t result = RunChain(this);

    if (result > 0) {
        result = 1;
        // Only the failed state is lifted by a success; other states, such as the one that made
        // Regen_FromSource copy a body, stay as they are.
        if (FeatureState == SOLID_FEATURE_FAILED)
            FeatureState = SOLID_FEATURE_ACTIVE;
        ClearDisplay();
        // Ids are handed back to the body only when the solid had none before, as after reading a
        // record that held the id lists but no body.
        SyncFaceLists(!hadBody);
        // The stored extents belong to the old body. The pointer is cleared after the delete so
        // that nothing reads them or frees them twice.
        delete Extents;
        Extents = nullptr;
        if (GetKind() != SOLID_KIND_SPLIT)
            LinkMgr::PropagateChange(0, this);
        SetDirty(0);
        RebuildGuard = SOLID_GUARD_IDLE;
        PostRebuildFixup();
        // The modified word (the header's link-count field, free outside saving): the solid
        // was rebuilt. The pass over changed solids reads it as its rebuilt mark.
        Header.linkCount = 1;
        RebuildNewEdgeIds();
        RebuildNewFaceIds();
    } else {
        result = 0;
    }

    Header.consumed = hidden;
    if (result == 0) {
        // Dependents are told of a failure too, and here splits are not left out, unlike after a
        // success.
        LinkMgr::PropagateChange(0, this);
        SetDirty(0);
        FeatureState = SOLID_FEATURE_FAILED;
        // Without a body the guard stays at rebuilding, and EnsureBody then returns at once
        // instead of repeating a failed rebuild each time it is called.
        if (Body)
            RebuildGuard = SOLID_GUARD_IDLE;
    }
    gDocument->propagationState = 1;
    return result;
}

int16_t SolidClass::EnsureBody() {
    if (!gRunState.regenAllowed)
        return 1;
    const uint8_t kind = GetKind();
    if (kind == SOLID_KIND_SPLIT || kind == SOLID_KIND_SKETCH)
        return 1;
    if (RebuildGuard == SOLID_GUARD_DISPLAY_BUILT || RebuildGuard == SOLID_GUARD_REBUILDING)
        return 1;
    int16_t answer = 1;
    // A body that already exists is not rebuilt, even when the solid is dirty; it only gets its
    // facets and extents.
    if (!Body)
        answer = Regenerate();
    if (answer != 0 && Body) {
        Tessellate(1, 0, 0);
        UpdateExtents(17);
        DocEvents().EntityRebuilt(this);
        return 1;
    }
    // Reached with 0 after a failed rebuild, or with 1 when the rebuild counted as done but left
    // no body to display.
    return answer;
}

int16_t SolidClass::PreRebuildFixup() {
    const uint8_t kind = GetKind();
    if (kind == SOLID_KIND_HISTORY_RESULT || kind == SOLID_KIND_SPLIT)
        return 1;
    return ResolveFeatureRefs(this);
}

int16_t SolidClass::PostRebuildFixup() {
    const uint8_t kind = GetKind();
    if (kind == SOLID_KIND_HISTORY_RESULT || kind == SOLID_KIND_SPLIT)
        return 1;
    return CaptureFeatureRefs(this);
}

int16_t SolidClass::SyncFaceLists(bool restoreIds) {
    // The stored lists are passed on before the calls below are given the same two lists to bring
    // in step with the body. In both pairs of calls 1 goes with faces and 2 with edges.
    if (restoreIds && Body) {
        if (FaceIds.GetCount() > 0)
            GEI_ListSubEntities(this, 1, &FaceIds);
        if (EdgeIds.GetCount() > 0)
            GEI_ListSubEntities(this, 2, &EdgeIds);
    }
    GEI_GetEntityIds(this, 1, &FaceIds);
    GEI_GetEntityIds(this, 2, &EdgeIds);
    return 1;
}
