// The drafting assistant's snap points of entities and its settings.
#include "input/draft_asst.h"

namespace {
int16_t gMode = 0;
uint32_t gSnapKinds = 0xFFFFFFFEu;
uint32_t gFlags = 1;
int32_t gResets = 0;
int16_t gLastResetHow = -1;
}  // namespace

void DraftAsst::BuildSnapPoints(EntData* /*entity*/) {}

int16_t DraftAsst::SetMode(int16_t mode) {
    if (mode != -1)
        gMode = mode;
    return gMode;
}

void DraftAsst::ToggleSnapKind(int16_t kind) {
    if (kind >= 1 && kind <= 31)
        gSnapKinds ^= 1u << kind;
}

bool DraftAsst::IsSnapKindOn(int16_t kind) {
    return kind >= 1 && kind <= 31 && (gSnapKinds & (1u << kind)) != 0;
}

void DraftAsst::ToggleFlag(uint32_t flag) { gFlags ^= flag; }
bool DraftAsst::IsFlagOn(uint32_t flag) { return (gFlags & flag) != 0; }
void DraftAsst::SetTrail() {}
void DraftAsst::Reset(int16_t how) {
    gLastResetHow = how;
    if (how == 1)
        ++gResets;
}
int16_t DraftAsst::LastResetHow() { return gLastResetHow; }
int32_t DraftAsst::ResetCount() { return gResets; }

void DraftAsst::ResetSettings() {
    gMode = 0;
    gSnapKinds = 0xFFFFFFFEu;
    gFlags = 1;
    gResets = 0;
    gLastResetHow = -1;
}

void DraftAsst_Delete() { DraftAsst::ResetSettings(); }
