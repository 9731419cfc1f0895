// Skinned surfaces on kernel-surface entities: profile and guide conversion, the settings read
// from the surface's fields, the choice of the skin and the storing of the sheet.
#include "surfaces/surf_skins.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "entities/group_class.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_skin.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

namespace {

// The program's degrees-to-radians factor.
constexpr double kSkinDegreesToRadians = 0.017453292519943295;
// A draft magnitude below this in size counts as 1.
constexpr double kMinDraftMagnitude = 0.0001;

// A field value truncated toward zero (0 for values that are not finite or out of range).
int32_t Truncated(double value) {
    // The range test comes before the cast because converting a double beyond the range of int32_t
    // is undefined; 2.0e9 lies just inside the limit of 2147483647. So 2.7 gives 2, -2.7 gives -2
    // and NaN gives 0.
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9)
        return 0;
    return static_cast<int32_t>(std::trunc(value));
}

// A setting is on from a magnitude of one: 1.0 and -1.0 are on, while 0.9 truncates to 0 and is
// off, as is NaN.
bool Flag(double value) {
    return Truncated(value) != 0;
}

// The wires and edges made for one skin call, deleted when it ends.
struct MadeBodies {
    std::vector<BodyData*> bodies;
    MadeBodies() = default;
    // A copy would hold the same pointers, and the two destructors would then delete each body
    // twice.
    MadeBodies(const MadeBodies&) = delete;
    MadeBodies& operator=(const MadeBodies&) = delete;
    ~MadeBodies() {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
    }
    // The pointers are borrowed and stay valid while this holder lives. With six bodies, from 2
    // and count 3 give indices 2, 3 and 4; comparing i - from with count avoids the overflow that
    // from + count could meet with the default SIZE_MAX.
    std::vector<const BodyData*> View(size_t from = 0, size_t count = SIZE_MAX) const {
        std::vector<const BodyData*> v;
        for (size_t i = from; i < bodies.size() && i - from < count; ++i)
            v.push_back(bodies[i]);
        return v;
    }
};

// Kernel error reports off while the inputs are converted: an input that makes no wire or
// edge ends the skin without a message.
struct QuietReports {
    // The initializer runs before the constructor's body, so the setting is read before it is
    // switched off, and nested scopes put back what they found.
    int16_t saved = GEI_GetErrorReporting();
    QuietReports() { GEI_SetErrorReporting(0); }
    ~QuietReports() { GEI_SetErrorReporting(saved); }
};

// The wire of one profile: a group's members' wires joined into one wire (a lone member's
// own), any other entity's wire.
bool ProfileWire(EntData* profile, BodyData** out) {
    *out = nullptr;
    if (profile == nullptr || profile->IsType(0) != QEN_GROUP)
        return GEI_EntityToWire(profile, out) == 1;
    qenList members;
    GroupClass::CollectMembers(profile, &members, 1, nullptr);
    // The member wires belong to this local holder and are deleted on return, whether the joining
    // succeeds or not, so the joined wire must be a body separate from them.
    MadeBodies wires;
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        auto* member = static_cast<EntData*>(members.GetItem(i));
        if (member == nullptr || member->IsType(0) == QEN_GROUP)
            continue;
        BodyData* wire = nullptr;
        // One member without a wire fails the whole group, rather than leaving a profile with a
        // gap in it.
        if (!GEI_EntityToWire(member, &wire) || wire == nullptr) {
            GEI_DeleteAcisEntity(wire);
            return false;
        }
        wires.bodies.push_back(wire);
    }
    if (wires.bodies.empty())
        return false;
    if (wires.bodies.size() == 1) {
        *out = wires.bodies.front();
        // Ownership passes to the caller: without the clear, the holder's destructor would delete
        // the wire just handed out.
        wires.bodies.clear();
        return true;
    }
    return KernelUniteWires(wires.View(), out).ok() && *out != nullptr;
}

// The first `limit` profiles (all when negative) as wires; false at the first that makes none.
bool ProfileWires(qenList* profiles, int32_t limit, MadeBodies* out) {
    // A null list counts as success with nothing made; the callers notice it by the number of
    // wires.
    if (profiles == nullptr)
        return true;
    // This scope ends on return, so a failure that the caller then passes to Finish is reported
    // under the restored setting.
    QuietReports quiet;
    int32_t n = profiles->GetCount();
    if (limit >= 0 && n > limit)
        n = limit;
    for (int32_t i = 0; i < n; ++i) {
        BodyData* wire = nullptr;
        if (!ProfileWire(static_cast<EntData*>(profiles->GetItem(i)), &wire) || !wire) {
            GEI_DeleteAcisEntity(wire);
            // Wires made before the failure stay in out, whose owner deletes them.
            return false;
        }
        out->bodies.push_back(wire);
    }
    return true;
}

// The first `limit` guides as kernel edges (held in their wires); false at the first that
// makes none.
bool GuideEdges(qenList* guides, int32_t limit, MadeBodies* out) {
    if (guides == nullptr)
        return true;
    QuietReports quiet;
    int32_t n = guides->GetCount();
    // Unlike in ProfileWires, a negative limit does not mean all of them here: the loop would not
    // run.
    if (n > limit)
        n = limit;
    for (int32_t i = 0; i < n; ++i) {
        BodyData* wire = nullptr;
        KernelRef edge;
        if (!GEI_MakeCurveEntity(static_cast<EntData*>(guides->GetItem(i)), &edge, &wire) ||
            !wire || edge.IsNull()) {
            GEI_DeleteAcisEntity(wire);
            return false;
        }
        // The edge is checked but not kept; the wire that holds it is stored, one for each guide.
        out->bodies.push_back(wire);
    }
    return true;
}

// The corner options off for a scope, back on when it ends on any path.
struct CornersOff {
    CornersOff() { GEI_SetSkinCornerOptions(0); }
    ~CornersOff() { GEI_SetSkinCornerOptions(1); }
    CornersOff(const CornersOff&) = delete;
    CornersOff& operator=(const CornersOff&) = delete;
};

// The closed and solid flags are left at their defaults, because what OptionValue says about them
// differs between the skins; the callers set them afterwards.
SkinFlags FlagsOf(const ASurfClass* surface) {
    SkinFlags f;
    f.arcLength = Flag(surface->Dimension[0]);
    f.noTwist = Flag(surface->Dimension[1]);
    f.align = Flag(surface->Dimension[2]);
    f.simplify = Flag(surface->Dimension[3]);
    return f;
}

KernelResult TooFewProfiles() {
    return KernelResult::Failure(KERR_BAD_ARGUMENT, "a skin needs at least two profiles");
}

// Steps common to the skins: the sheet made two-dimensional and stored, or the failure
// reported.
int16_t Finish(const KernelResult& r, BodyData* body, ASurfClass* surface, bool report) {
    // Finish takes over the body: on failure it is deleted and the surface is left as it was. A
    // result that is ok but comes without a body counts as a failure too, reported as
    // KERR_NOT_DONE.
    if (!r.ok() || body == nullptr) {
        GEI_DeleteAcisEntity(body);
        if (report)
            GEI_ReportError(r.ok() ? KernelResult::Failure(KERR_NOT_DONE) : r, nullptr, nullptr);
        return 0;
    }
    KernelSkinTo2d(body);
    GEI_SetEntity(surface, body, 0);
    return 1;
}

// The sign is kept: -0.5 stays -0.5, while 0.00005, 0 and NaN become 1.0.
double DraftMagnitude(double value) {
    return std::isfinite(value) && std::fabs(value) >= kMinDraftMagnitude ? value : 1.0;
}

}  // namespace

int16_t GEI_SkinWires(qenList* profiles, ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    MadeBodies wires;
    // A profile that makes no wire ends the call with 0 and no message, while too few profiles,
    // tested next, is reported.
    if (!ProfileWires(profiles, kSkinRuledMaxProfiles, &wires))
        return 0;
    if (wires.bodies.size() < 2)
        return Finish(TooFewProfiles(), nullptr, surface, true);
    SkinFlags flags = FlagsOf(surface);
    // Here kSkinClosedSolid leaves the surface open, unlike in GEI_SkinSurface.
    flags.closed = surface->OptionValue[1] == kSkinClosed ? 2 : 0;
    BodyData* body = nullptr;
    const KernelResult r = KernelSkinSections(wires.View(), true, flags, &body);
    return Finish(r, body, surface, true);
}

int16_t GEI_BoundarySurface(EntData* first, EntData* second, ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    // The same entity given twice supplies just one chain, so it is answered like a missing one.
    if (first == nullptr || second == nullptr || first == second)
        return Finish(TooFewProfiles(), nullptr, surface, true);
    qenList chains;
    chains.Append(first);
    chains.Append(second);
    MadeBodies wires;
    // The conversion runs with reports off, so the failure gets its message here, once the former
    // setting is back.
    if (!ProfileWires(&chains, 2, &wires))
        return Finish(KernelResult::Failure(KERR_BAD_ARGUMENT,
                                            "an edge chain of the boundary cannot be made"),
                      nullptr, surface, true);
    if (wires.bodies.size() < 2)
        return Finish(TooFewProfiles(), nullptr, surface, true);
    // The surface's dimension values are not read for a boundary: apart from closed, the flags
    // keep their defaults.
    SkinFlags flags;
    flags.closed = 0;
    BodyData* body = nullptr;
    const KernelResult r = KernelSkinSections(wires.View(), true, flags, &body);
    return Finish(r, body, surface, true);
}

int16_t GEI_SkinSurface(qenList* profiles, qenList* guides, ASurfClass* surface, int16_t report) {
    if (surface == nullptr)
        return 0;
    MadeBodies wires, guideEdges;
    if (!ProfileWires(profiles, -1, &wires))
        return 0;
    // The guides are converted before the kind of skin is chosen, so a guide that makes no edge
    // ends the call even when normals or drafts apply.
    if (!GuideEdges(guides, kSkinMaxGuides, &guideEdges))
        return 0;
    const bool reporting = report != 0;
    if (wires.bodies.size() < 2)
        return Finish(TooFewProfiles(), nullptr, surface, reporting);

    SkinFlags flags = FlagsOf(surface);
    const int16_t closedOption = surface->OptionValue[1];
    flags.closed = (closedOption == kSkinClosed || closedOption == kSkinClosedSolid) ? 2 : 0;
    flags.solid = closedOption == kSkinClosedSolid;
    const bool last = surface->Dimension[6] == 10.0;
    const double startDraft = surface->Dimension[4], endDraft = surface->Dimension[5];
    // Values of 370 and 350 give drafts of 10 and -10 degrees, about 0.1745 and -0.1745 radians.
    // Both must exceed 180 in magnitude: 370 with 90 leaves the skin undrafted.
    const bool drafted = std::fabs(startDraft) > 180.0 && std::fabs(endDraft) > 180.0;
    // This depends on flags.closed, so it must follow the option test above. On a closed skin the
    // face id is ignored, and the drafts or guides decide.
    const bool normals = static_cast<int16_t>(surface->FaceId) != 0 && flags.closed == 0;

    BodyData* body = nullptr;
    KernelResult r;
    if (normals) {
        const auto first = wires.View(0, kSkinMaxConstrainedWires);
        r = KernelSkinNormals(first, flags, &body);
        if (!r.ok())
            r = KernelSkinNormals(first, flags, &body);
    } else if (drafted) {
        r = KernelSkinDraft(wires.View(0, kSkinMaxConstrainedWires),
                            (startDraft - 360.0) * kSkinDegreesToRadians,
                            (endDraft - 360.0) * kSkinDegreesToRadians,
                            DraftMagnitude(surface->XAxis.x), DraftMagnitude(surface->XAxis.y),
                            flags, &body);
    } else if (guideEdges.bodies.empty()) {
        // The guard covers this branch alone, so the corner options are on again before Finish
        // stores the sheet.
        CornersOff corners;
        r = KernelSkinSections(wires.View(), false, flags, &body);
    } else {
        r = KernelSkinGuided(wires.View(), guideEdges.View(), flags, last, &body);
    }
    return Finish(r, body, surface, reporting);
}

int16_t GEI_SkinBranched(qenList* profiles, ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    const int32_t trunkSize = surface->OptionValue[0];
    if (trunkSize < 1 || trunkSize > kSkinBranchedMaxProfiles)
        return 0;
    const int32_t branchCount = surface->OptionValue[1];
    if (branchCount > kSkinMaxBranches)
        return Finish(KernelResult::Failure(KERR_BAD_ARGUMENT, "a branched skin has at most 7 branches"),
                      nullptr, surface, true);
    // Tested before the conversion, which has no limit of its own here, so an overlong list makes
    // no wires.
    if (profiles && profiles->GetCount() > kSkinBranchedMaxProfiles)
        return Finish(KernelResult::Failure(KERR_BAD_ARGUMENT,
                                            "a branched skin takes at most 200 profiles"),
                      nullptr, surface, true);
    MadeBodies wires;
    if (!ProfileWires(profiles, -1, &wires))
        return 0;
    const int32_t count = static_cast<int32_t>(wires.bodies.size());
    if (count < trunkSize)
        return Finish(TooFewProfiles(), nullptr, surface, true);
    if (branchCount < 2)
        return Finish(KernelResult::Failure(KERR_BAD_ARGUMENT, "a branched skin needs two branches"),
                      nullptr, surface, true);

    // With 7 profiles, a trunk of 2 and sizes 3 and 2, the trunk takes wires 0 and 1, the branches
    // take 2 to 4 and 5 to 6, and next ends at 7. Profiles left over after the last branch take no
    // part.
    std::vector<std::vector<const BodyData*>> branches;
    int32_t next = trunkSize;
    for (int32_t b = 0; b < branchCount; ++b) {
        const int32_t size = b < 6 ? Truncated(surface->Dimension[b]) : 0;
        // Testing against count - next keeps the slice inside the wires: with 7 wires and next at
        // 5, a size of 3 is refused, where View would quietly return two.
        if (size < 1 || size > count - next)
            return Finish(KernelResult::Failure(KERR_BAD_ARGUMENT,
                                                "a branch has no profiles or too many"),
                          nullptr, surface, true);
        branches.push_back(wires.View(static_cast<size_t>(next), static_cast<size_t>(size)));
        next += size;
    }
    // The dimension values hold branch sizes in this skin, so the flags are fixed here instead of
    // coming from FlagsOf.
    SkinFlags flags;
    flags.arcLength = true;
    flags.noTwist = true;
    flags.align = true;
    BodyData* body = nullptr;
    const KernelResult r =
        KernelSkinBranched(wires.View(0, static_cast<size_t>(trunkSize)), branches, flags, &body);
    return Finish(r, body, surface, true);
}
