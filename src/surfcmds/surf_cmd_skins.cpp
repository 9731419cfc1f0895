// Ruled, Skin and branched surfaces: the shared profile collector, the picks of each command,
// the surfaces they build and the Control tap that opens the advanced skin options.
#include "surfcmds/surf_cmd_skins.h"

#include <cmath>
#include <string>

#include "base/alert_sink.h"
#include "curves/curve_chains.h"
#include "curves/curve_makers.h"
#include "curves/curve_utils.h"
#include "curves/tool_opts.h"
#include "document/selection/select_set.h"
#include "math/point_geometry.h"
#include "surfaces/surf_skins.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"

namespace {

// Turns picked curves and surface edges into ruled, skin and branched surfaces. The commands loop
// until the break flag is raised: they pick, pass the picks through the collector, fill a new
// surface record, link the inputs in order and commit the result as an undo step. The input lists
// carry the edge curves made for picked edges, so a turn ends either by handing them to the commit
// or by dropping them. The skin options are shared between the record builder and the dialog,
// which the Control hook opens while the skin command runs.
constexpr uint32_t kUndoRuled = 4709;
constexpr uint32_t kUndoSkin = 1442;
constexpr uint32_t kUndoBranched = 4812;
constexpr uint32_t kProfilesTitle = 1515;
constexpr double kClosedGap = 1e-5;
constexpr double kParallelDot = 0.99999;
constexpr double kGuideTolerance = 10.0;
constexpr double kDraftOffset = 360.0;

SurfSkinOptions gOptions;

void Refuse(const std::string& text) {
    Alerts().Ask(kMessageBoxOk, text.c_str(), SurfCmd_Text(kProfilesTitle).c_str());
}

// Closed profiles touching in parallel planes: the current curve's end lies in the previous
// curve's plane while one of the two is closed.
bool TouchingInOnePlane(SurfInputs& profiles) {
    // Neighbours in pick order are compared, not every pair. A circle at z = 0 followed by a
    // parallel one at z = 5 passes with a distance of 5; a second circle at z = 0 gives distance 0
    // and is reported.
    bool havePrevious = false;
    Pt3D prevNormal, prevOrigin;
    bool prevClosed = false;
    for (const SurfInput& input : profiles) {
        EntData* e = input.entity;
        // A skipped item leaves the previous plane in place, so the curves on either side of it
        // are compared as neighbours.
        if (e == nullptr || e->GetCategory() != ENT_CATEGORY_CURVE)
            continue;
        Pt3D normal, origin, start, end;
        GetCurvePlane(e, &normal, &origin);
        if (!CurveEnds(e, &start, &end))
            continue;
        const bool closed = (end - start).Length() < kClosedGap;
        // The dot product is taken by absolute value so that profiles drawn in opposite senses
        // still count as parallel; 0.99999 allows about a quarter of a degree between the planes.
        if (havePrevious && (prevClosed || closed) &&
            std::fabs(prevNormal.Dot(normal)) > kParallelDot &&
            std::fabs(PointPlaneDistance(&end, &prevNormal, &prevOrigin)) < kClosedGap)
            return true;
        havePrevious = true;
        prevNormal = normal;
        prevOrigin = origin;
        prevClosed = closed;
    }
    return false;
}

bool IsLine(EntData* e) { return e != nullptr && e->IsType(0) == QEN_LINE; }

// A pick with the profile filter; the collected set, or false when the pick ended empty or the
// profiles were refused.
SelFilter ProfileFilter(int16_t requiredCount) {
    SelFilter filter = SurfCmd_CurveFilter(false, true, true, true);
    filter.requiredCount = requiredCount;
    return filter;
}

void RunSkinSubMode(int16_t subMode) {
    while (!gBreakFlag) {
        // Set again on each turn, so the hook is in place for the picks even if the callback was
        // changed since the last one.
        if (gAppContext)
            gAppContext->SetCallback2(SurfCmd_SkinOptionsHook(subMode));
        ASurfClass* made = nullptr;
        SurfInputs profiles, guides;
        // Neither sub-mode equals kProfilesUnchecked, so passing the sub-mode as the collector's
        // mode runs the full checks.
        if (SurfCmd_Pick(ProfileFilter(2), 1466) &&
            SurfCmd_CollectProfiles(&profiles, subMode)) {
            bool go = true;
            if (subMode == 1) {
                // The profiles are already held in the list. Clearing the selection here leaves
                // the guide loop below with the guide picks alone.
                SurfCmd_Deselect();
                if (SurfCmd_Pick(ProfileFilter(1), 1465) && !gBreakFlag) {
                    for (int32_t i = 0; i < gSelect->GetCount(); ++i)
                        if (EntData* e = gSelect->ItemEntity(i))
                            guides.push_back({e, false});
                } else {
                    // Without guides the turn is given up, and the edge curves made for the
                    // profiles are dropped below.
                    go = false;
                }
            }
            if (go && !gBreakFlag)
                made = SurfCmd_MakeSkin(subMode, profiles, guides);
            else
                SurfCmd_DropMadeInputs(profiles);
        }
        SurfCmd_Deselect();
        if (made != nullptr)
            EntryBar_SetEntity(made);
    }
    // The callback is cleared only while it is still this sub-mode's hook, so one set by other
    // code stays in place.
    if (gAppContext && gAppContext->GetCallback2() == SurfCmd_SkinOptionsHook(subMode))
        gAppContext->SetCallback2(nullptr);
}

}  // namespace

SurfSkinOptions& SurfCmd_SkinOptions() { return gOptions; }

bool SurfCmd_CollectProfiles(SurfInputs* profiles, int16_t mode) {
    if (profiles == nullptr || gSelect == nullptr)
        return false;
    profiles->clear();
    const int32_t picked = gSelect->GetCount();
    if (mode != kProfilesUnchecked && picked < 2)
        return false;
    // Counted before any edge curve is made for the picks.
    if (picked > kSurfMostProfiles) {
        Refuse(SurfCmd_Text(1512));
        return false;
    }
    // An item that yields no input is left out, so the list can be shorter than the selection.
    for (int32_t i = 0; i < picked; ++i) {
        SurfInput input;
        if (SurfCmd_ItemInput(i, &input))
            profiles->push_back(input);
    }
    std::string problem;
    if (mode != kProfilesUnchecked && TouchingInOnePlane(*profiles))
        problem = SurfCmd_Text(1513);
    // Stops at the first refused curve, because problem then holds its text, and does not start
    // when the plane test has already failed. Codes 2 and 3 refuse a curve; other codes let it
    // through.
    for (size_t i = 0; problem.empty() && i < profiles->size(); ++i) {
        EntData* e = (*profiles)[i].entity;
        if (e == nullptr || e->GetCategory() != ENT_CATEGORY_CURVE)
            continue;
        char text[512] = {};
        const int16_t code = GEI_CheckEdgeText(e, text, sizeof text);
        if (code == 2 || code == 3)
            problem = text;
    }
    if (problem.empty())
        return true;
    Refuse(problem);
    SurfCmd_DropMadeInputs(*profiles);
    profiles->clear();
    return false;
}

// ---- Ruled --------------------------------------------------------------------------------

ASurfClass* SurfCmd_MakeRuled() {
    SurfInputs profiles;
    if (!SurfCmd_CollectProfiles(&profiles, kProfilesChecked))
        return nullptr;
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindRuled);
    if (s != nullptr) {
        for (int i = 0; i < 4; ++i)
            s->Dimension[i] = 1.0;
        s->OptionValue[1] = 0;
        s->KindValue2 = 1;
        SurfCmd_LinkInputs(s, profiles, LINK_RULED_SURF);
    }
    return SurfCmd_Commit(s, profiles, kUndoRuled);
}

void SurfCmd_Ruled() {
    // A hook left by an earlier command would otherwise still answer Control during these picks.
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    while (!gBreakFlag) {
        ASurfClass* made = nullptr;
        if (SurfCmd_Pick(ProfileFilter(2), 4710))
            made = SurfCmd_MakeRuled();
        SurfCmd_Deselect();
        if (made != nullptr)
            EntryBar_SetEntity(made);
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// ---- Skin ---------------------------------------------------------------------------------

ASurfClass* SurfCmd_NewSkin(int16_t subMode, const SurfInputs& profiles,
                           const SurfInputs& guides) {
    const SurfSkinOptions& o = gOptions;
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindSkin);
    if (s == nullptr)
        return nullptr;
    s->Dimension[0] = o.arcLength ? 1.0 : 0.0;
    s->Dimension[1] = o.noTwist ? 1.0 : 0.0;
    s->Dimension[2] = o.align ? 1.0 : 0.0;
    s->Dimension[3] = o.simplify ? 1.0 : 0.0;
    // The arc length option is stored twice, here and in Dimension[0], and the two must agree.
    s->KindValue2 = o.arcLength ? 1 : 0;
    // Closing takes at least three profiles; with two the option is ignored and the field is 0.
    s->OptionValue[1] = o.closed && profiles.size() > 2 ? kSkinClosed : 0;
    s->FaceId = o.normals ? 1 : 0;
    // Draft angles are stored with 360 added: 5 becomes 365 and -5 becomes 355. With the option
    // off, both fields keep what the new record held.
    if (o.draft) {
        s->Dimension[4] = o.startDraft + kDraftOffset;
        s->Dimension[5] = o.endDraft + kDraftOffset;
    }
    if (subMode == 1)
        s->Dimension[6] = kGuideTolerance;
    // Profiles and guides are told apart by their link type, and within each type the link order
    // is the pick order.
    SurfCmd_LinkInputs(s, profiles, LINK_SURFACE_SKIN);
    SurfCmd_LinkInputs(s, guides, LINK_SURFACE_GUIDECURVE);
    if (!guides.empty())
        s->OptionValue[0] = 1;
    return s;
}

ASurfClass* SurfCmd_MakeSkin(int16_t subMode, SurfInputs& profiles, SurfInputs& guides) {
    // The empty test must come first, since front and back need an element. Only the two ends
    // count: line, circle, line is refused, while line, circle, circle goes on.
    if (gOptions.draft && !profiles.empty() && IsLine(profiles.front().entity) &&
        IsLine(profiles.back().entity)) {
        SurfCmd_DropMadeInputs(profiles);
        Alerts().Ask(kMessageBoxOk, SurfCmd_Text(4031).c_str(),
                     SurfCmd_Text(kProfilesTitle).c_str());
        return nullptr;
    }
    ASurfClass* s = SurfCmd_NewSkin(subMode, profiles, guides);
    // Joined before the lists are cleared, so the commit receives the profiles and the guides
    // together. The caller's lists come back empty, because their edge curves now belong to the
    // commit.
    SurfInputs all = profiles;
    all.insert(all.end(), guides.begin(), guides.end());
    ASurfClass* done = SurfCmd_Commit(s, all, kUndoSkin);
    profiles.clear();
    guides.clear();
    return done;
}

namespace {

// The hook of one sub-mode: it is taken out while the dialog runs and put back after.
int16_t SkinOptionsHook(int16_t subMode, int16_t code) {
    if (gAppContext == nullptr)
        return 1;
    const AppHook16 self = SurfCmd_SkinOptionsHook(subMode);
    gAppContext->SetCallback2(nullptr);
    // A cell value of -1 with code 0 is the tap. Setting the cell to 0 before the dialog opens
    // keeps the same tap from opening it again.
    if (code == 0 && gAppContext->inputCells[kCellCtrl] == -1) {
        gAppContext->inputCells[kCellCtrl] = 0;
        SurfCmd_EditSkinOptions(subMode);
    }
    gAppContext->SetCallback2(self);
    return 1;
}

// The callback receives nothing but a code, so each sub-mode needs a function of its own.
// RunSkinSubMode also compares these addresses to recognise its hook.
int16_t ProfilesOnlyHook(int16_t code) { return SkinOptionsHook(0, code); }
int16_t WithGuidesHook(int16_t code) { return SkinOptionsHook(1, code); }

}  // namespace

AppHook16 SurfCmd_SkinOptionsHook(int16_t subMode) {
    return subMode == 1 ? WithGuidesHook : ProfilesOnlyHook;
}

void SurfCmd_Skin() {
    static const int16_t kPictures[2] = {5039, 5040};
    static const uint32_t kLabels[2] = {1516, 1517};
    SurfCmd_RunSubModes(&gLastSkinSelect, kPictures, kLabels, RunSkinSubMode);
}

// ---- branched -----------------------------------------------------------------------------

ASurfClass* SurfCmd_NewBranched(const SurfInputs sets[3]) {
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindBranched);
    if (s == nullptr)
        return nullptr;
    // The three sets are linked as one run under a single link type, so these counts are what
    // marks where each set ends. Sets of 1, 2 and 3 curves store 1, 2.0 and 3.0 and give six
    // links.
    s->OptionValue[0] = static_cast<int16_t>(sets[0].size());
    s->OptionValue[1] = 2;
    s->Dimension[0] = static_cast<double>(sets[1].size());
    s->Dimension[1] = static_cast<double>(sets[2].size());
    for (int i = 0; i < 3; ++i)
        SurfCmd_LinkInputs(s, sets[i], LINK_BRANCHED_SURF);
    return s;
}

ASurfClass* SurfCmd_MakeBranched(SurfInputs sets[3]) {
    SurfInputs all;
    for (int i = 0; i < 3; ++i)
        all.insert(all.end(), sets[i].begin(), sets[i].end());
    ASurfClass* s = SurfCmd_NewBranched(sets);
    // Cleared once their contents are in the joined list, so the caller no longer holds edge
    // curves that the commit takes over.
    for (int i = 0; i < 3; ++i)
        sets[i].clear();
    return SurfCmd_Commit(s, all, kUndoBranched);
}

void SurfCmd_Branched() {
    static const uint32_t kPrompts[3] = {4809, 4810, 4811};
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    while (!gBreakFlag) {
        SurfInputs sets[3];
        bool complete = true;
        for (int i = 0; i < 3 && complete; ++i) {
            // The unchecked mode lets a set consist of one profile; the limit on picks and the
            // kernel edge check still apply. An empty set ends the turn.
            complete = SurfCmd_Pick(ProfileFilter(1), kPrompts[i]) && !gBreakFlag &&
                       SurfCmd_CollectProfiles(&sets[i], kProfilesUnchecked) && !sets[i].empty();
            SurfCmd_Deselect();
        }
        ASurfClass* made = nullptr;
        if (complete)
            made = SurfCmd_MakeBranched(sets);
        else
            for (SurfInputs& set : sets)
                SurfCmd_DropMadeInputs(set);
        if (made != nullptr)
            EntryBar_SetEntity(made);
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

void SurfCmdSkins_Reset() {
    gOptions = SurfSkinOptions();
}
