// The cutout and add-on rows of the feature-solid rebuilds.
#include "solids/features/feature_regen.h"

#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "solids/features/profile_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/features/solid_sweeps.h"

namespace {

// The entity must not be null. The number n picks among parents of the same link kind, which is
// how blank and profile are told apart.
EntData* ParentOf(EntData* entity, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(entity->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

using ProfileOperation = int16_t (*)(EntData* blank, EntData* profile, SolidClass* solid);

// Carries the arguments through the void pointer of the text callback, which captures nothing
// itself. It lives on WithText's stack, so the callback must not keep it.
struct TextContext {
    EntData* blank;
    SolidClass* solid;
    ProfileOperation operation;
};

int16_t WithText(EntData* blank, TextClass* text, SolidClass* solid, ProfileOperation op) {
    if (solid == nullptr)
        return 0;
    TextContext context{blank, solid, op};
    return Regen_WithTextProfile(
        text,
        [](EntData* surface, void* c) -> int16_t {
            auto* t = static_cast<TextContext*>(c);
            // Set inside the callback, just before the operation, so the option changes only once
            // the text has yielded a profile surface.
            t->solid->S1 = 4;
            return t->operation(t->blank, surface, t->solid);
        },
        &context);
}

// The shared path of both features; only kind, link and kernel operation differ. The answer -1
// means the solid is not of this kind, 0 that a parent is missing, and otherwise the operation's
// own result is passed on.
int16_t Rebuild(SolidClass* solid, uint8_t kind, uint8_t link, ProfileOperation op) {
    if (solid == nullptr || solid->GetKind() != kind)
        return -1;
    EntData* blank = ParentOf(solid, link, 1);
    EntData* profile = ParentOf(solid, link, 2);
    if (blank == nullptr || profile == nullptr)
        return 0;
    // The cast to TextClass rests on this type test, so the two must stay together.
    if (profile->IsType(0) == QEN_TEXT)
        return WithText(blank, static_cast<TextClass*>(profile), solid, op);
    return op(blank, profile, solid);
}

void RegisterRows() {
    // Fills only an empty slot, so repeated calls change nothing and whichever handler was
    // registered first stays.
    if (SolidRegen_GetHandler(SOLID_KIND_CUTOUT) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_CUTOUT, Regen_Cutout);
    if (SolidRegen_GetHandler(SOLID_KIND_ADDON) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_ADDON, Regen_AddOn);
}


}  // namespace

int16_t Regen_Cutout(SolidClass* solid) {
    return Rebuild(solid, SOLID_KIND_CUTOUT, LINK_SOLID_CUTOUT, GEI_ExtrudeCut);
}

int16_t Regen_AddOn(SolidClass* solid) {
    return Rebuild(solid, SOLID_KIND_ADDON, LINK_SOLID_ADDON, GEI_ExtrudeProfile);
}

int16_t Regen_CutoutText(SolidClass* blank, TextClass* text, SolidClass* solid) {
    return WithText(blank, text, solid, GEI_ExtrudeCut);
}

int16_t Regen_AddOnText(SolidClass* blank, TextClass* text, SolidClass* solid) {
    return WithText(blank, text, solid, GEI_ExtrudeProfile);
}

void FeatureRegen_EnsureRegistered() {
    RegisterRows();
}
