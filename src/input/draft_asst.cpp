// The drafting assistant's record, its snap kinds and their three flag sets, the snap-set
// stack and the settings.
#include "input/draft_asst.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "curves/line_class.h"
#include "math/frames.h"
#include "prefs/draft_asst_prefs_group.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

SCData* gSCData = nullptr;

namespace {
// The snap-set stack of PushSnapSet / PopSnapSet.
std::deque<std::array<int16_t, kSnapKindCount>> gSnapSets;
int32_t gResets = 0;
int16_t gLastResetHow = -1;

DraftAsstListener gNoListener;
DraftAsstListener* gListener = nullptr;
void RefreshPalette() { (gListener ? *gListener : gNoListener).SettingsChanged(); }
// The record, made on first need when the start-up has not made it yet.
SCData* Rec() { return DraftAsst::Create(); }
}  // namespace

// ---- the record -----------------------------------------------------------------------------

void DraftAsst_InitSnapFlags(uint8_t* flags) {
    std::fill(flags, flags + kSnapKindCount, uint8_t{1});
    flags[SNAP_FACE] = 0;
    flags[21] = 0;
}

SCData::SCData() {
    DraftAsst_InitSnapFlags(userSnap);
    DraftAsst_InitSnapFlags(savedSnap);
    DraftAsst_InitSnapFlags(effectiveSnap);
}

SCData::~SCData() { delete scratchLine; }

SCData* DraftAsst::Create() {
    if (!gSCData) {
        gSCData = new SCData();
    }
    return gSCData;
}

void DraftAsst::ResetSettings() {
    DraftAsst_Delete();
    gSnapSets.clear();
    gResets = 0;
    gLastResetHow = -1;
    ForgetLastCursor();
    Create();
}

void DraftAsst_Delete() {
    delete gSCData;
    gSCData = nullptr;
}

// ---- flags and the cursor's result ----------------------------------------------------------

void DraftAsst::SetFlag(int16_t which, int16_t value) {
    if (!Rec())
        return;
    if (which == 0) {
        Rec()->trackingAllowed = value != 0;
    } else {
        Rec()->assistantOn = value != 0;
        RefreshPalette();
    }
}

void DraftAsst::ToggleFlag(int16_t which) { SetFlag(which, GetFlag(which) ? 0 : 1); }

int16_t DraftAsst::GetFlag(int16_t which) {
    if (!Rec())
        return 0;
    return which == 0 ? Rec()->trackingAllowed : Rec()->assistantOn;
}

Pt3D* DraftAsst::GetCursorPoint(Pt3D* out) {
    if (out)
        *out = Rec() ? Rec()->feedback.point : Pt3D();
    return out;
}

int16_t DraftAsst::GetState() { return Rec() ? Rec()->feedback.kind : 0; }

void DraftAsst::SetPreviousPoint(const Pt3D& point, int16_t valid) {
    if (!Rec())
        return;
    Rec()->previousPoint = point;
    Rec()->previousValid = valid != 0;
}

void DraftAsst::ClearHit() {
    if (!Rec())
        return;
    Rec()->trailCount = 0;
    Rec()->hitEntity[0] = Rec()->hitEntity[1] = nullptr;
    Rec()->hitTarget[0] = Rec()->hitTarget[1] = nullptr;
    Rec()->lines.count = 0;
    Rec()->feedback.snapX = Rec()->feedback.snapY = -1;
    Rec()->shown.snapX = Rec()->shown.snapY = -1;
}

void DraftAsst::Reset(int16_t mode) {
    gLastResetHow = mode;
    if (mode == 1)
        ++gResets;
    SCData* d = Rec();
    if (!d)
        return;
    if (mode == 11) {
        ShowFeedback(0);
        return;
    }
    if (mode == 10) {
        ShowFeedback(10);
        for (int16_t i = 0; i < d->centreCount; ++i)
            DrawMark(d->centres[i], SNAP_CENTRE_MARK);
        return;
    }
    if (mode != 2)
        ShowFeedback(0);
    d->feedback.onFace = 0;
    d->shown.onFace = 0;
    d->inferenceCount = 0;
    d->lines.count = 0;
    d->lines.intersectionShown = 0;
    d->shownLines.count = 0;
    d->shownLines.intersectionShown = 0;
    d->alignLineSet = 0;
    d->trailCount = 0;
    d->feedback.snapX = d->feedback.snapY = -1;
    d->shown.snapX = d->shown.snapY = -1;
    if (mode != 2)
        for (int16_t i = 0; i < d->centreCount; ++i)
            DrawMark(d->centres[i], SNAP_CENTRE_MARK);
    d->centreCount = 0;
}

int32_t DraftAsst::ResetCount() { return gResets; }
int16_t DraftAsst::LastResetHow() { return gLastResetHow; }

void DraftAsst::SetTrail(const Pt3D* points, int32_t count) {
    if (!Rec() || !Rec()->trailOn)
        return;
    if (!points || count <= 0) {
        Rec()->trailCount = 0;
        return;
    }
    const int32_t kept = std::min<int32_t>(count, kMaxTrail);
    std::copy_n(points + (count - kept), kept, Rec()->trail);
    Rec()->trailCount = kept;
}

int32_t DraftAsst::TrailCount() { return Rec() ? Rec()->trailCount : 0; }

EntData* DraftAsst::GetHitEntity() { return Rec() ? Rec()->hitEntity[0] : nullptr; }
EntData* DraftAsst::GetHitTarget() { return Rec() ? Rec()->hitTarget[0] : nullptr; }
EntData* DraftAsst::GetPreviousHitTarget() { return Rec() ? Rec()->hitTarget[1] : nullptr; }

int16_t DraftAsst::GetFaceFrame(Pt3D out[3]) {
    if (!Rec() || !out || Rec()->feedback.kind != SNAP_FACE)
        return 0;
    Pt3D normal = Rec()->feedback.second;
    if (!normal.Normalize())
        return 0;
    out[2] = normal;
    MakeFrameFromNormal(normal, &out[0], &out[1]);
    return 1;
}

int16_t DraftAsst::GetFaceSnap(DraftFaceSnap* out) {
    if (!Rec() || !out || Rec()->feedback.kind != SNAP_FACE || Rec()->feedback.faceId < 0)
        return 0;
    const DraftFeedback& f = Rec()->feedback;
    out->entity = reinterpret_cast<EntData*>(f.faceHandles[0]);
    out->faceId = f.faceId;
    out->u = f.u;
    out->v = f.v;
    out->point = f.point;
    out->normal = f.second;
    return out->entity != nullptr ? 1 : 0;
}

int16_t DraftAsst::SetMode(int16_t value) {
    if (!Rec())
        return 0;
    if (value != -1) {
        Rec()->planeProjection = value;
        RefreshPalette();
    }
    return Rec()->planeProjection;
}

int16_t DraftAsst::SetOptionB(int16_t value) {
    if (!Rec())
        return 0;
    if (value != -1) {
        Rec()->inPlaneOnly = value;
        RefreshPalette();
    }
    return Rec()->inPlaneOnly;
}

int16_t DraftAsst::GetEntityFilter() { return Rec() ? Rec()->entityFilter : 0; }
void DraftAsst::SetEntityFilter(int16_t filter) {
    if (Rec() && filter >= 0 && filter <= 2)
        Rec()->entityFilter = static_cast<uint8_t>(filter);
}
int16_t DraftAsst::GetMarkBeforeLabel() { return Rec() ? Rec()->drawMarks : 0; }
void DraftAsst::SetMarkBeforeLabel(int16_t value) {
    if (Rec())
        Rec()->drawMarks = value;
}

// ---- snap sets ------------------------------------------------------------------------------

void DraftAsst::ApplySnapSet() {
    if (Rec())
        std::memcpy(Rec()->effectiveSnap, Rec()->userSnap, kSnapKindCount);
}

int16_t DraftAsst::SetSnapEnabled(int16_t kind, int16_t on, int16_t refresh) {
    if (!Rec() || kind <= -kSnapKindCount || kind >= kSnapKindCount)
        return 0;
    if (kind < 0) {
        const int16_t old = Rec()->effectiveSnap[-kind];
        Rec()->effectiveSnap[-kind] = on != 0;
        return old;
    }
    const int16_t old = Rec()->userSnap[kind];
    if (old != (on != 0 ? 1 : 0)) {
        Rec()->userSnap[kind] = on != 0;
        if (refresh)
            RefreshPalette();
    }
    ApplySnapSet();
    return old;
}

int16_t DraftAsst::IsSnapEnabled(int16_t kind) {
    if (!Rec() || kind <= -kSnapKindCount || kind >= kSnapKindCount)
        return 0;
    return kind < 0 ? Rec()->effectiveSnap[-kind] : Rec()->userSnap[kind];
}

void DraftAsst::ToggleSnapKind(int16_t kind) {
    if (!Rec() || !IsValidSnapKind(kind))
        return;
    Rec()->userSnap[kind] = Rec()->userSnap[kind] ? 0 : 1;
    RefreshPalette();
    ApplySnapSet();
}

void DraftAsst::SetSingleSnap(int16_t kind, int16_t refresh) {
    if (!Rec())
        return;
    // Only kinds 0..21, their negatives and -100 (kind 0 of the effective set) are taken.
    if (kind == -100)
        kind = -0x7fff;
    else if (kind <= -kSnapKindCount || kind >= kSnapKindCount)
        return;
    if (kind >= 0) {
        std::fill(Rec()->userSnap, Rec()->userSnap + kSnapKindCount, uint8_t{0});
        Rec()->userSnap[kind] = 1;
        if (refresh)
            RefreshPalette();
        ApplySnapSet();
        return;
    }
    std::fill(Rec()->effectiveSnap, Rec()->effectiveSnap + kSnapKindCount, uint8_t{0});
    Rec()->effectiveSnap[kind == -0x7fff ? 0 : -kind] = 1;
}

void DraftAsst::DisableAllSnaps() {
    for (int16_t k = 0; k < kSnapKindCount; ++k)
        SetSnapEnabled(k, 0, 1);
}

void DraftAsst::PushSnapSet() {
    std::array<int16_t, kSnapKindCount> set{};
    for (int16_t k = 0; k < kSnapKindCount; ++k)
        set[k] = IsSnapEnabled(k);
    gSnapSets.push_back(set);
}

void DraftAsst::PopSnapSet() {
    if (gSnapSets.empty())
        return;
    const auto set = gSnapSets.back();
    gSnapSets.pop_back();
    for (int16_t k = 0; k < kSnapKindCount; ++k)
        SetSnapEnabled(k, set[k], 1);
}

size_t DraftAsst::SnapSetDepth() { return gSnapSets.size(); }

DraftAsstListener* DraftAsst_InstallListener(DraftAsstListener* listener) {
    DraftAsstListener* before = gListener;
    gListener = listener;
    return before;
}
