// The drafting assistant's snap points of entities and its settings.
#include "input/draft_asst.h"

#include <algorithm>
#include <iterator>

#include "entities/cp_class.h"
#include "views/view_class.h"

namespace {
int16_t gMode = 0;
uint32_t gSnapKinds = 0xFFFFFFFEu;
uint32_t gFlags = 1;
int32_t gResets = 0;
int16_t gLastResetHow = -1;
Pt3D gCursorPoint;
Pt3D gPreviousPoint;
int16_t gPreviousKind = 0;
int16_t gFlagWords[32] = {};
int32_t gTrailCount = 0;
int16_t gEntityFilter = 0;
int16_t gMarkBeforeLabel = 0;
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
void DraftAsst::SetTrail() { SetTrail(nullptr, 0); }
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
    gCursorPoint = Pt3D();
    gPreviousPoint = Pt3D();
    gPreviousKind = 0;
    std::fill(std::begin(gFlagWords), std::end(gFlagWords), int16_t{0});
    gTrailCount = 0;
    gEntityFilter = 0;
    gMarkBeforeLabel = 0;
}

bool DraftAsst::PixelPoint(int16_t x, int16_t y, Pt3D* out) {
    if (!gCurrentView || !out)
        return false;
    Pt3D model;
    gCurrentView->PixelToModel(x, y, &model.x, &model.y, &model.z);
    if (gWorkPlane) {
        Pt3D onPlane;
        gWorkPlane->ProjectToPlane(&model, &onPlane);
        model = onPlane;
        if (IsSnapKindOn(9))
            gWorkPlane->SnapToGrid(&model.x, &model.y, &model.z);
    }
    *out = model;
    return true;
}

void DraftAsst::Track(int16_t x, int16_t y, int16_t /*button*/, uint8_t /*key*/) {
    PixelPoint(x, y, &gCursorPoint);
}

Pt3D* DraftAsst::GetCursorPoint(Pt3D* out) {
    *out = gCursorPoint;
    return out;
}

int16_t DraftAsst::GetFlag(int16_t which) {
    return which >= 0 && which < 32 ? gFlagWords[which] : 0;
}
void DraftAsst::SetFlag(int16_t which, int16_t value) {
    if (which >= 0 && which < 32)
        gFlagWords[which] = value;
}
void DraftAsst::SetTrail(const Pt3D* /*points*/, int32_t count) { gTrailCount = count; }
int32_t DraftAsst::TrailCount() { return gTrailCount; }
void DraftAsst::SetPreviousPoint(const Pt3D& point, int16_t kind) {
    gPreviousPoint = point;
    gPreviousKind = kind;
}
int16_t DraftAsst::GetEntityFilter() { return gEntityFilter; }
void DraftAsst::SetEntityFilter(int16_t filter) { gEntityFilter = filter; }
int16_t DraftAsst::GetMarkBeforeLabel() { return gMarkBeforeLabel; }
void DraftAsst::SetMarkBeforeLabel(int16_t value) { gMarkBeforeLabel = value; }

void DraftAsst_Delete() { DraftAsst::ResetSettings(); }
