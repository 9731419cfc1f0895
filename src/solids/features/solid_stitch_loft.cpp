// Solids from surfaces (stitched, else healed) and lofted solids (through sections, capped,
// or between two faces).
#include "solids/features/solid_stitch_loft.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_skin.h"
#include "kernel/ops/body_stitch_loft.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/solid_class.h"
#include "surfaces/surface_kernel.h"

namespace {

// Texts of the check failure of a healed solid.
constexpr uint32_t kTextHealCheckFailed = 5001;
constexpr uint32_t kTitleHealCheckFailed = 1325;
// The heal route's tolerances when a loft is capped.
constexpr double kCapHealTolerance = 0.1;

// Deletes the bodies of a list on every way out.
struct OwnedBodies {
    // Plain owning pointers: a body that is to outlive this object must be taken out of the list
    // before the destructor runs, as the heal code does with the front body. Copying is deleted
    // because two lists holding the same pointers would delete each body twice.
    std::vector<BodyData*> list;
    OwnedBodies() = default;
    OwnedBodies(const OwnedBodies&) = delete;
    OwnedBodies& operator=(const OwnedBodies&) = delete;
    ~OwnedBodies() {
        for (BodyData* b : list)
            GEI_DeleteAcisEntity(b);
    }
    // Builds a new vector because a vector of BodyData* does not convert to a vector of const
    // BodyData*. The pointers in it are borrowed, so it must not be used after this object is
    // gone.
    std::vector<const BodyData*> Const() const { return {list.begin(), list.end()}; }
};

// The single-body counterpart of OwnedBodies. Callers hand the address of body to a kernel call as
// its output, so whatever the call leaves there is deleted on the early returns too.
struct OwnedBody {
    BodyData* body = nullptr;
    ~OwnedBody() { GEI_DeleteAcisEntity(body); }
    BodyData* Release() {
        BodyData* b = body;
        body = nullptr;
        return b;
    }
};

// The cast has no run-time check, so the list must hold entities. Indexes count from 0, unlike
// link numbers, kernel face numbers and feature field numbers, which count from 1.
EntData* Item(qenList* list, int32_t i) {
    return static_cast<EntData*>(list->GetItem(i));
}

bool IsSolid(EntData* e) {
    return e != nullptr && e->IsType(0) == QEN_SOLID;
}

// The type test comes first, since it is what makes the cast to SolidClass valid.
bool IsSketch(EntData* e) {
    return IsSolid(e) && static_cast<SolidClass*>(e)->GetKind() == SOLID_KIND_SKETCH;
}

// Stores the body in the target (the target owns it from then on); true when stored.
bool Store(EntData* target, BodyData* body) {
    return GEI_SetEntity(target, body, 0) != 0;
}

// The heal route: the sheets healed into one body stored in the target.
int16_t HealRoute(const std::vector<BodyData*>& sheets, EntData* target, double tolerance1,
                  double tolerance2, bool check) {
    // Of the result codes, -2 shows the message, 1 and -1 go on with the first healed body, and
    // anything else fails silently.
    HealOptions options;
    options.stitchTolerance = tolerance1;
    options.geometryBuildTolerance = tolerance2;
    options.checkResult = check ? 1 : 0;
    OwnedBodies healed;
    const int16_t result = GEI_HealBodies(sheets, &healed.list, options);
    if (result == -2) {
        IStringRef text(kTextHealCheckFailed);
        IStringRef title(kTitleHealCheckFailed);
        AlertBox(kMessageBoxOk, text.Text(), title.Text());
        return 0;
    }
    if ((result != 1 && result != -1) || healed.list.empty())
        return 0;
    // Dimension 4 is read from the target, so the target's fields must be set before the heal
    // starts.
    const double openAccepted = FeatureDimension(target, 4);
    BodyData* body = healed.list.front();
    if (openAccepted != 0.0)
        GEI_MakeFacesSingleSided(body);
    // Taking the front body out of the list keeps the destructor from deleting the body that the
    // target is about to own. Further healed bodies stay in the list and are deleted on return.
    healed.list.erase(healed.list.begin());
    if (!Store(target, body))
        return 0;
    // Written after the store, so a failed heal leaves the earlier value of option 3. For example,
    // code 1 gives 1, while code -1 with dimension 4 set to 1.0 gives 2 and with 0.0 gives 0.
    SetFeatureOption(target, 3, result == 1 ? 1 : (openAccepted > 0.0 ? 2 : 0));
    return 1;
}

}  // namespace

// A kernel failure and a missing result both give 0 without a message, which lets
// GEI_SurfacesToSolid go on to the heal route.
int16_t GEI_EncloseVoid(const std::vector<BodyData*>& sheets, EntData* target) {
    if (target == nullptr)
        return 0;
    BodyData* solid = nullptr;
    const KernelResult r =
        KernelEncloseVoid(std::vector<const BodyData*>(sheets.begin(), sheets.end()), &solid);
    if (!r.ok() || solid == nullptr)
        return 0;
    return Store(target, solid) ? 1 : 0;
}

int16_t GEI_SheetsFromEntities(qenList* sources, std::vector<BodyData*>* out, int16_t reverse,
                               int16_t singleSided) {
    if (sources == nullptr || out == nullptr)
        return 0;
    const int32_t count = sources->GetCount();
    int16_t result = 1;
    // Set after the first mesh so that several meshes among the sources give one log line per
    // call.
    bool meshLogged = false;
    for (int32_t k = 0; k < count && result == 1; ++k) {
        // With three sources the reversed order is 2, 1, 0. Just the sources are reversed; the
        // faces within each source keep their order.
        EntData* source = Item(sources, reverse ? count - 1 - k : k);
        // A null item, a mesh or an entity without a body is skipped without counting as a
        // failure, so the call can answer 1 with nothing appended.
        if (source == nullptr)
            continue;
        if (source->IsType(0) == QEN_MESH) {
            if (!meshLogged)
                Log::Info("Meshes cannot be stitched yet; a mesh among the sources is left out.");
            meshLogged = true;
            continue;
        }
        BodyData* body = GEI_GetEntity(source);
        if (body == nullptr)
            continue;
        const int32_t faces = KernelCount(body, KernelKind::Face);
        // Kernel face numbers run from 1 up to and including the count.
        for (int32_t i = 1; i <= faces; ++i) {
            BodyData* sheet = nullptr;
            if (!KernelSheetFromFace(body, i, &sheet).ok() || sheet == nullptr) {
                result = 0;
                continue;
            }
            KernelSetDoubleSided(sheet, singleSided == 0);
            out->push_back(sheet);
            result = 1;
        }
    }
    return result;
}

int16_t GEI_SurfacesToSolid(qenList* sources, EntData* target, int16_t healOption,
                            int16_t reverse, int16_t enclose, int16_t healMode, double tolerance1,
                            double tolerance2) {
    if (sources == nullptr || target == nullptr || sources->GetCount() == 0)
        return 0;
    // A non-zero heal mode or heal option asks for healing, so the enclose route is switched off
    // for several sources. A single source that is not a solid still tries it, through the count
    // test below.
    if (healMode != 0 || healOption != 0)
        enclose = 0;
    const int32_t count = sources->GetCount();
    // With dimension 4 at zero the sheets are made single-sided here. Otherwise they go in
    // double-sided, and HealRoute makes the finished body single-sided.
    const bool singleSided = FeatureDimension(target, 4) == 0.0;
    const bool oneSolid = count == 1 && IsSolid(Item(sources, 0));
    // The limit is exclusive: 24 sources may take this route, 25 go straight to healing. A lone
    // solid is left out because it is healed whole below instead of being split into sheets.
    if (!oneSolid && (enclose != 0 || count == 1) && count < kMaxEncloseEntities) {
        OwnedBodies sheets;
        GEI_SheetsFromEntities(sources, &sheets.list, 0, singleSided ? 1 : 0);
        if (!sheets.list.empty() && GEI_EncloseVoid(sheets.list, target) == 1) {
            SetFeatureOption(target, 3, 1);
            return 1;
        }
    }
    // Sheets are made afresh for healing: those of the enclose attempt were deleted when its block
    // ended, and this set follows the requested order.
    OwnedBodies sheets;
    if (oneSolid) {
        BodyData* copy = nullptr;
        // The heal works on a copy, so the source entity keeps its own body whatever happens here.
        if (GEI_CopyBody(Item(sources, 0), &copy) != 1 || copy == nullptr)
            return 0;
        sheets.list.push_back(copy);
    } else if (GEI_SheetsFromEntities(sources, &sheets.list, reverse, singleSided ? 1 : 0) != 1) {
        return 0;
    }
    // The result check is requested for sheets but not for the copy of a single solid.
    return HealRoute(sheets.list, target, tolerance1, tolerance2, !oneSolid);
}

int16_t GEI_SolidFromSurfaces(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    qenList sources;
    // Link numbers start at 1, and the first number without a parent ends the list, so the sources
    // keep their link order.
    for (int32_t n = 1;; ++n) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(solid->Links, LINK_SOLID_STITCH_SOURCE, n, &parent) || !parent)
            break;
        // A group contributes just its surface members. A parent linked directly is added whatever
        // its type, so a solid can be a source too.
        if (parent->IsType(0) == QEN_GROUP) {
            qenList members;
            GroupClass::CollectMembers(static_cast<GroupClass*>(parent), &members, 0, nullptr);
            for (int32_t i = 0; i < members.GetCount(); ++i)
                if (Item(&members, i) && Item(&members, i)->IsType(0) == QEN_ASURFACE)
                    sources.Append(Item(&members, i));
        } else {
            sources.Append(parent);
        }
    }
    const double tolerance1 = FeatureDimension(solid, 1);
    // With dimension 2 at zero the second tolerance follows the first: 0.01 gives 0.03.
    const double tolerance2 =
        FeatureDimension(solid, 2) != 0.0 ? FeatureDimension(solid, 3) : 3.0 * tolerance1;
    const int16_t healMode = FeatureOption(solid, 1);
    const int16_t healOption = FeatureOption(solid, 4);
    if (GEI_SurfacesToSolid(&sources, solid, healOption, 0, 1, healMode, tolerance1,
                            tolerance2) == 1)
        return 1;
    // A non-zero option 2 makes the first failure final. Otherwise the sources are tried once more
    // from last to first and with enclose off, since the heal can depend on the order of its
    // sheets.
    if (FeatureOption(solid, 2) != 0)
        return 0;
    return GEI_SurfacesToSolid(&sources, solid, healOption, 1, 0, healMode, tolerance1,
                               tolerance2);
}

void GEI_FreeEdgesToCurves(EntData* entity, qenList* curves) {
    if (entity == nullptr || curves == nullptr)
        return;
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return;
    // Read once and handed to each edge conversion, so that the curves take account of the body's
    // placement. An edge that cannot be converted is skipped, so the list may gain fewer curves
    // than there are free edges.
    const Matrix3D transform = KernelBodyTransform(body);
    for (const KernelRef& edge : KernelFreeEdges(body)) {
        EntData* curve = nullptr;
        if (GEI_EdgeToCurve(edge, &transform, 6, 2, &curve) == 1 && curve != nullptr)
            curves->Append(curve);
    }
}

int16_t GEI_IsCappableSection(EntData* entity) {
    if (entity == nullptr)
        return 0;
    // Polygons, groups and sketch solids pass on type alone, without a look at their geometry.
    // Whether they can really be covered shows later, when CapOf tries.
    const int32_t type = entity->IsType(0);
    if (type == QEN_POLYGON || type == QEN_GROUP || IsSketch(entity))
        return 1;
    // This test must stay ahead of the cast to CurveClass below.
    if (entity->GetCategory() != ENT_CATEGORY_CURVE)
        return 0;
    auto* curve = static_cast<CurveClass*>(entity);
    Pt3D start, end;
    // Parameters 0 and 1 are the two ends of the curve. A gap of 0.0005 counts as closed, one of
    // 0.002 does not, and a curve that cannot be evaluated is refused.
    if (curve->Evaluate(0, 0.0, &start, nullptr) != 1 || curve->Evaluate(0, 1.0, &end, nullptr) != 1)
        return 0;
    return Pt3DDistance(start, end) < 0.001 ? 1 : 0;
}

namespace {

// The wires of the first kMaxLoftSections entities of the list through make; false when one
// fails. A longer list is cut, with a log line saying how many were left out.
template <typename Make>
bool LoftWires(qenList* list, const char* what, OwnedBodies* wires, Make make) {
    if (list == nullptr)
        return true;
    const int32_t count = list->GetCount();
    // A list of 130 entries uses the first 100 and logs 30 as left out.
    const int32_t used = std::min(count, kMaxLoftSections);
    if (count > used)
        Log::Info("A loft uses the first " + std::to_string(used) + " " + what + "; " +
                  std::to_string(count - used) + " further ones are left out.");
    for (int32_t i = 0; i < used; ++i) {
        BodyData* wire = nullptr;
        if (!make(Item(list, i), &wire) || wire == nullptr) {
            // The failed wire is not in the list yet, so it is deleted here. Wires made earlier
            // belong to the caller's OwnedBodies.
            GEI_DeleteAcisEntity(wire);
            return false;
        }
        wires->list.push_back(wire);
    }
    return true;
}

// The skin of the loft as the solid's fields ask for it; the open skin in *out.
KernelResult SkinOf(const OwnedBodies& wires, const OwnedBodies& guides, SolidClass* solid,
                    BodyData** out) {
    // The cast to int16_t drops the fraction before the test, so a stored 0.9 leaves a flag off
    // and 1.0 sets it.
    SkinFlags flags;
    flags.arcLength = static_cast<int16_t>(FeatureDimension(solid, 1)) != 0;
    flags.noTwist = static_cast<int16_t>(FeatureDimension(solid, 2)) != 0;
    flags.align = static_cast<int16_t>(FeatureDimension(solid, 3)) != 0;
    flags.simplify = static_cast<int16_t>(FeatureDimension(solid, 4)) != 0;
    // Codes 2 and 4 both close the skin, and 4 also asks for a solid. Other codes leave it open.
    const int16_t closedCode = FeatureOption(solid, 2);
    flags.closed = (closedCode == 2 || closedCode == 4) ? 2 : 0;
    flags.solid = closedCode == 4;
    const double start = FeatureDimension(solid, 5);
    const double end = FeatureDimension(solid, 6);
    // The added 360 tells a set draft from an unset one: a draft of 5 degrees is stored as 365,
    // while an untouched 0 fails the test. Both ends must be set for either to count.
    const bool drafts = std::abs(start) > 180.0 && std::abs(end) > 180.0;
    const std::vector<const BodyData*> sections = wires.Const();
    // A closed loft takes this branch even when dimension 7 is set. Within it drafts win over
    // guide curves, so guides have no effect when both are present.
    if (FeatureDimension(solid, 7) == 0.0 || flags.closed != 0) {
        if (drafts) {
            constexpr double kRad = 0.017453292519943295;
            const Pt3D axis = FeatureXAxis(solid);
            const double m1 = std::abs(axis.x) < 1e-4 ? 1.0 : axis.x;
            const double m2 = std::abs(axis.y) < 1e-4 ? 1.0 : axis.y;
            // Subtracting 360 restores the angle before conversion to radians: a stored 365
            // becomes 5 degrees, about 0.0873.
            return KernelSkinDraft(sections, (start - 360.0) * kRad, (end - 360.0) * kRad, m1, m2,
                                   flags, out);
        }
        if (!guides.list.empty())
            return KernelSkinGuided(sections, guides.Const(), flags, false, out);
        // The corner option is kernel state that outlives this call, so it is read first and put
        // back after the skin. The result is kept in r so that the restore also happens when
        // skinning fails.
        const bool matched = KernelSkinCornersMatched();
        GEI_SetSkinCornerOptions(0);
        const KernelResult r = KernelSkinSections(sections, false, flags, out);
        GEI_SetSkinCornerOptions(matched ? 1 : 0);
        return r;
    }
    KernelResult r = KernelSkinSections(sections, false, flags, out);
    if (!r.ok())
        r = KernelSkinSections(sections, false, flags, out);
    return r;
}

// The planar cap of a section; null when it cannot be covered.
BodyData* CapOf(EntData* section) {
    // A group is covered through its members' curves together; another section is passed on as the
    // one entry of the list.
    qenList curves;
    if (section->IsType(0) == QEN_GROUP)
        GroupClass::CollectMembers(static_cast<GroupClass*>(section), &curves, 0, nullptr);
    else
        curves.Append(section);
    BodyData* cap = nullptr;
    if (GEI_CoverCurves(&curves, &cap) != 1) {
        GEI_DeleteAcisEntity(cap);
        return nullptr;
    }
    return cap;
}

}  // namespace

int16_t GEI_LoftSolid(qenList* sections, qenList* guides, SolidClass* solid) {
    if (sections == nullptr || solid == nullptr)
        return 0;
    // Reporting uses a lower threshold than the no-twist flag read from the same dimension: 0.5
    // turns reports on but leaves no-twist off, and 1.0 does both.
    const bool report = FeatureDimension(solid, 2) > 0.1;
    OwnedBodies wires, guideWires;
    if (!LoftWires(sections, "sections", &wires,
                   [](EntData* e, BodyData** w) { return GEI_EntityToWire(e, w) == 1; }))
        return 0;
    if (!LoftWires(guides, "guide curves", &guideWires, [](EntData* e, BodyData** w) {
            return GEI_MakeCurveEntity(e, nullptr, w) == 1;
        }))
        return 0;
    // Reached with fewer than two wires when the section list is short, since a section that fails
    // to give a wire has already ended the call above.
    if (wires.list.size() < 2) {
        if (report)
            GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, "a loft needs two sections"),
                            solid, nullptr);
        return 0;
    }
    OwnedBody skin;
    const KernelResult r = SkinOf(wires, guideWires, solid, &skin.body);
    if (!r.ok() || skin.body == nullptr) {
        if (report)
            GEI_ReportError(r.ok() ? KernelResult::Failure(KERR_NOT_DONE) : r, solid, nullptr);
        return 0;
    }
    // Each used section gave one wire, so the wire count also indexes the last section used. With
    // 130 sections that is item 99, and the cap fits the end of the skin rather than the end of
    // the list.
    const int32_t used = static_cast<int32_t>(wires.list.size());
    EntData* first = Item(sections, 0);
    EntData* last = Item(sections, used - 1);
    // An open end section ends the call without a report, even when reporting is on.
    if (!GEI_IsCappableSection(first) || !GEI_IsCappableSection(last))
        return 0;
    // Filled in the order first, last. A missing cap returns at once, so both entries exist when
    // the heal below indexes them.
    OwnedBodies caps;
    for (EntData* section : {first, last}) {
        BodyData* cap = CapOf(section);
        if (cap == nullptr)
            return 0;
        caps.list.push_back(cap);
    }
    KernelSkinTo2d(skin.body);
    HealOptions options;
    options.stitchTolerance = kCapHealTolerance;
    options.geometryBuildTolerance = kCapHealTolerance;
    options.checkResult = 1;
    OwnedBodies healed;
    // The skin and both caps stay owned by this function and are deleted on return; the healed
    // list owns the results.
    const int16_t h =
        GEI_HealBodies({skin.body, caps.list[0], caps.list[1]}, &healed.list, options);
    if ((h != 1 && h != -1) || healed.list.empty()) {
        if (report)
            GEI_ReportError(KernelResult::Failure(KERR_NOT_DONE, "the loft could not be capped"),
                            solid, nullptr);
        return 0;
    }
    BodyData* body = healed.list.front();
    // Removed from the list before storing, so the list's destructor does not delete the body
    // handed to the solid.
    healed.list.erase(healed.list.begin());
    return Store(solid, body) ? 1 : 0;
}

int16_t GEI_LoftFaces(EntData* first, EntData* second, SolidClass* solid) {
    if (first == nullptr || second == nullptr || solid == nullptr)
        return 0;
    // Both entities keep their bodies, as the loft runs on copies that are deleted on every
    // return. The face references below point into these copies and are valid just as long.
    OwnedBody a, b;
    if (GEI_CopyBody(first, &a.body) != 1 || GEI_CopyBody(second, &b.body) != 1)
        return 0;
    // The stored ids are looked up in the copies, not in the entities' own bodies, so the lookup
    // relies on a copy carrying the same face ids.
    const KernelRef faceA = GEI_FindFace(a.body, solid->RefId1, 0);
    const KernelRef faceB = GEI_FindFace(b.body, solid->RefId2, 0);
    if (faceA.IsNull() || faceB.IsNull())
        return 0;
    if (KernelCount(faceA.body, KernelKind::Edge) == 0 || KernelCount(faceB.body, KernelKind::Edge) == 0)
        return 0;
    BodyData* lofted = nullptr;
    const KernelResult r = KernelLoftFaces(faceA, faceB, &lofted);
    // A bad-argument answer fails quietly. Other failures are reported against the solid, and a
    // success code without a body is reported as not done.
    if (r.code == KERR_BAD_ARGUMENT)
        return 0;
    if (!r.ok() || lofted == nullptr) {
        GEI_ReportError(r.ok() ? KernelResult::Failure(KERR_NOT_DONE) : r, solid, nullptr);
        return 0;
    }
    return Store(solid, lofted) ? 1 : 0;
}
