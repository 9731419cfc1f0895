// Path sweeps and pipes of solids over the kernel's sweeps along path wires.
#include "solids/features/sweep_regen.h"

#include <memory>
#include <new>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_chains.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_plane.h"
#include "curves/curve_utils.h"
#include "curves/profile_placement.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_path_sweep.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "surfaces/asurf_class.h"
#include "surfaces/guide_sweep.h"
#include "surfaces/surface_kernel.h"

namespace {

// The subtype of a light that carries a path of its own.
constexpr int16_t kPathLightSubtype = 5;

// The parents of the solid through the link kind in link order, a group giving its own
// members (one level) in its place.
void PathParents(SolidClass* solid, uint8_t kind, qenList* out) {
    for (int32_t n = 1;; ++n) {
        EntData* parent = nullptr;
        // The first missing or null link ends the walk, so parents behind a gap in the numbering
        // are not reached.
        if (!LINK_GetPLink(solid->Links, kind, n, &parent) || parent == nullptr)
            break;
        if (parent->IsType(0) == QEN_GROUP)
            GroupClass::CollectMembers(static_cast<GroupClass*>(parent), out, 0, nullptr);
        else
            out->Append(parent);
    }
}

void RegisterRows() {
    // A row is filled only while it is empty, so repeated calls change nothing and a handler
    // registered earlier is kept.
    if (SolidRegen_GetHandler(SOLID_KIND_PIPE) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_PIPE, Regen_Pipe);
    if (SolidRegen_GetHandler(SOLID_KIND_SWEEP) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_SWEEP, Regen_Sweep);
    if (SolidRegen_GetHandler(SOLID_KIND_TWO_RAIL_SWEEP) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_TWO_RAIL_SWEEP, Regen_TwoRailSweep);
}

// The tolerance of the path chaining.
constexpr double kPathGap = 0.0001;

EntData* ParentOf(EntData* entity, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    // A failed lookup and a link without an entity both give null, which the numbered loops below
    // take as the end of the list.
    if (!LINK_GetPLink(entity->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

bool IsCurve(EntData* e) {
    return e != nullptr && e->GetCategory() == ENT_CATEGORY_CURVE;
}

bool IsCompound(EntData* e) {
    return e != nullptr && e->IsType(QEN_POLYGON) && e->IsSubType(POLY_SUBTYPE_COMPOUND);
}

// Deletes the entities of a list on every way out.
struct OwnedEntities {
    qenList list;
    ~OwnedEntities() { DeleteEntitiesInList(&list); }
};

// The wire of a placed profile: its own wire, or for a compound the wires of its members
// joined. False when there is none.
bool PlacedWire(qenList* placed, BodyData** out) {
    *out = nullptr;
    if (placed->GetCount() == 0)
        return false;
    // The first item decides: a plain curve gives its own wire and the rest of the list is not
    // read, while a compound is followed by its members.
    auto* first = static_cast<EntData*>(placed->GetItem(0));
    if (!IsCompound(first))
        return GEI_EntityToWire(first, out) == 1 && *out != nullptr;
    std::vector<BodyData*> wires;
    // Frees the members' wires on every return. It refers to the vector instead of copying it, so
    // wires added later are covered too.
    struct Owned {
        std::vector<BodyData*>& list;
        ~Owned() {
            for (BodyData* b : list)
                GEI_DeleteAcisEntity(b);
        }
    } owned{wires};
    // Starts at 1 because item 0 is the compound itself. A member that yields no wire is left out
    // and the others are still joined.
    for (int32_t i = 1; i < placed->GetCount(); ++i) {
        BodyData* wire = nullptr;
        if (GEI_EntityToWire(static_cast<EntData*>(placed->GetItem(i)), &wire) == 1 && wire)
            wires.push_back(wire);
        else
            GEI_DeleteAcisEntity(wire);
    }
    if (wires.empty())
        return false;
    const std::vector<const BodyData*> parts(wires.begin(), wires.end());
    return KernelUniteWires(parts, out).ok() && *out != nullptr;
}

// The profile face of a sweep as a one-face sheet: a kernel surface's face (its face index
// when above 0) moved by the placement, a sketch's first face where it lies, else the placed
// copy's wire covered facing the path tangent. Null when there is none.
BodyData* ProfileFace(EntData* profile, qenList* placed, const Matrix3D& placement,
                      const Pt3D& tangent) {
    const bool surface = profile->IsType(QEN_ASURFACE) != 0;
    const bool sketch = profile->IsType(QEN_SOLID) && profile->IsSubType(SOLID_KIND_SKETCH);
    if (surface || sketch) {
        BodyData* copy = nullptr;
        if (!GEI_CopyBody(profile, &copy) || copy == nullptr)
            return nullptr;
        BodyHolder held(copy);
        // The kernel counts faces from 1, so this default is the first face, used for a sketch and
        // for a surface without a face index.
        int32_t index = 1;
        if (surface) {
            const int32_t at = static_cast<ASurfClass*>(profile)->FaceIndex;
            if (at > 0) {
                // FaceIndex is 0-based: with 3 faces, 2 selects kernel face 3 and 3 is refused. No
                // other face is taken instead.
                if (at >= KernelCount(copy, KernelKind::Face))
                    return nullptr;
                index = at + 1;
            }
            // Moves the copy, so the profile surface stays where it is. The face is cut out
            // afterwards and therefore lies at the path's start.
            if (!GEI_TransformAcisEntity(copy, &placement))
                return nullptr;
        }
        // Catches a body without faces, for which even the default index 1 is too high.
        if (KernelCount(copy, KernelKind::Face) < index)
            return nullptr;
        BodyData* face = nullptr;
        if (!KernelSheetFromFace(copy, index, &face).ok())
            return nullptr;
        return face;
    }
    BodyData* wire = nullptr;
    if (!PlacedWire(placed, &wire))
        return nullptr;
    BodyHolder held(wire);
    BodyData* face = nullptr;
    // Several placed items mean a compound, whose wires are covered together without regard to the
    // tangent; a single profile is covered facing along the path.
    if (placed->GetCount() > 1) {
        // A compound's loops: one inside another is its hole.
        if (!KernelCoverWires(wire, &face).ok())
            return nullptr;
        return face;
    }
    if (!GEI_CoverPlanarProfile(wire, tangent, &face))
        return nullptr;
    return face;
}

// A body from the chain sweep that fails the check is healed when it can be; one that cannot
// is kept (turned right side out).
BodyData* Checked(BodyData* body) {
    // Takes over the body and returns the one to keep, so the caller must go on with the result
    // and not with the pointer it passed in.
    if (GEI_CheckEntity(body))
        return body;
    BodyData* healed = nullptr;
    if (GEI_HealBody(body, &healed) && healed != nullptr) {
        // The original is deleted only once a healed body has taken its place.
        GEI_DeleteAcisEntity(body);
        return healed;
    }
    KernelFixInsideOut(body);
    return body;
}

// The sketch's curves for a path: shown, live curves off the layer the sketch names in S4,
// chained from the first.
void SketchPathCurves(SolidClass* sketch, qenList* out) {
    qenList taken;
    for (int32_t n = 1;; ++n) {
        EntData* p = ParentOf(sketch, LINK_SKETCH, n);
        if (p == nullptr)
            break;
        // Hidden, deleted and non-curve parents are passed over without ending the walk, as are
        // curves on the excluded layer.
        if (p->Header.shown == 0 || p->Header.deleted != 0 || !IsCurve(p) ||
            p->Header.layer == sketch->S4)
            continue;
        taken.Append(p);
    }
    if (taken.GetCount() == 0)
        return;
    qenList chained;
    // The links come in the order they were made, not in path order. The caller's list is given
    // the chained curves behind whatever it already holds.
    ChainCurves(&taken, &chained, kPathGap, true);
    for (int32_t i = 0; i < chained.GetCount(); ++i)
        out->Append(chained.GetItem(i));
}


}  // namespace

bool GEI_PathWireOfCurves(qenList* path, BodyData** out) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (path == nullptr)
        return false;
    std::vector<BodyData*> wires;
    // The single wires are needed only until they are united, and this frees them on success and
    // failure alike.
    struct Owned {
        std::vector<BodyData*>& list;
        ~Owned() {
            for (BodyData* b : list)
                GEI_DeleteAcisEntity(b);
        }
    } owned{wires};
    for (int32_t i = 0; i < path->GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(path->GetItem(i));
        if (curve == nullptr)
            continue;
        // Leaves a log line and goes on, so a path that also has curves is still built from those.
        if (curve->IsType(QEN_LIGHT) && curve->IsSubType(kPathLightSubtype)) {
            MSGLOG_Write("A light's path is not taken into a pipe's path yet; it is skipped.");
            continue;
        }
        KernelRef edge;
        BodyData* wire = nullptr;
        // The direct conversion comes first, and the general one below is tried only when it gives
        // no wire.
        if (GEI_MakeCurveEntity(curve, &edge, &wire) == 1 && wire != nullptr) {
            wires.push_back(wire);
            continue;
        }
        // A failed attempt may have left a body behind. It is deleted and the pointer cleared, so
        // that the second attempt starts from null and the same body cannot be deleted twice.
        GEI_DeleteAcisEntity(wire);
        wire = nullptr;
        // Only entities of category 1 with more than two points get the second attempt. What still
        // gives no wire is left out of the path without failing it.
        if (curve->GetCategory() == 1 && curve->GetNumPts() > 2 &&
            GEI_EntityToWire(curve, &wire) == 1 && wire != nullptr)
            wires.push_back(wire);
        else
            GEI_DeleteAcisEntity(wire);
    }
    if (wires.empty())
        return false;
    const std::vector<const BodyData*> parts(wires.begin(), wires.end());
    return KernelUniteWires(parts, out).ok() && *out != nullptr;
}

// ---- sweeps along paths ----------------------------------------------------------------------

SweepAlongPathCounts& SweepAlongPath_Counts() {
    // One set of counters for the whole program, created on first use. The sweeps below add to it
    // and nothing here resets it.
    static SweepAlongPathCounts counts;
    return counts;
}

namespace {

// The options of the general sweep from the solid; false (with the outcome) when the body to
// sweep up to cannot be had. The copy of that body is held by `upTo`.
bool SweepOptionsOf(SolidClass* solid, const BodyData* path, EntData* target, bool makeSolid,
                    KernelPathSweepOptions* options, BodyHolder* upTo, KernelResult* failure,
                    bool* reported) {
    // Dimensions 1 and 2 are stored in degrees and handed on in radians.
    options->twistRadians = KernelRadians(FeatureDimension(solid, 1));
    options->draftRadians = KernelRadians(FeatureDimension(solid, 2));
    options->rigid = FeatureOption(solid, 1) == 2;
    options->makeSolid = makeSolid;
    const int16_t how = FeatureOption(solid, 2);
    // Option 2 at 2 without a target sets no limit, and the whole path is swept.
    if (how == 2 && target != nullptr) {
        // A target without a body is told apart from a failed copy: this failure is still to be
        // reported by the caller, the one below is not.
        if (GEI_GetEntity(target) == nullptr) {
            *failure = KernelResult::Failure(KERR_NO_BODY, "no body to sweep up to");
            return false;
        }
        // A copy that fails was reported by the copy itself.
        if (!GEI_CopyBody(target, &upTo->body) || upTo->body == nullptr) {
            *failure = KernelResult::Failure(KERR_COPY, "the body to sweep up to");
            if (reported)
                *reported = true;
            return false;
        }
        // The options only point at the copy, so the holder passed in has to outlive the kernel's
        // sweep.
        options->upTo = upTo->body;
    } else if (how == 3) {
        Pt3D a, b;
        // The solid's first two points mark the portion. Each is turned into a fraction of the
        // path, and a point that cannot be placed on the path fails the sweep.
        solid->GetPts(&a, 0);
        solid->GetPts(&b, 1);
        double fa = 0.0, fb = 1.0;
        if (!KernelPathFractionAt(path, a, &fa) || !KernelPathFractionAt(path, b, &fb)) {
            *failure = KernelResult::Failure(KERR_NOT_FOUND, "the portion of the path");
            return false;
        }
        options->portion = true;
        options->portionStart = fa;
        options->portionEnd = fb;
    }
    return true;
}

KernelResult SweepWithOptions(const BodyData* profile, const BodyData* path, SolidClass* solid,
                              EntData* target, bool makeSolid, bool* reported) {
    // Cleared first, so the caller finds a definite value on each return, the early ones included.
    if (reported)
        *reported = false;
    if (profile == nullptr || path == nullptr || solid == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "profile or path");
    KernelPathSweepOptions options;
    // Declared here and not inside the options' function, because the body to sweep up to must
    // still exist while the kernel runs.
    BodyHolder upTo;
    KernelResult failure;
    if (!SweepOptionsOf(solid, path, target, makeSolid, &options, &upTo, &failure, reported))
        return failure;
    BodyData* body = nullptr;
    const KernelResult r = KernelSweepAlongPathGeneral(profile, path, options, &body);
    // On success the solid takes the body. On failure whatever was built is deleted and the solid
    // is not touched; reporting is left to the caller.
    if (r.ok())
        GEI_SetEntity(solid, body, 0);
    else
        GEI_DeleteAcisEntity(body);
    return r;
}

}  // namespace

KernelResult GEI_SweepBodyAlongPath(const BodyData* profile, const BodyData* path,
                                    SolidClass* solid, EntData* target, bool makeSolid,
                                    bool* reported) {
    return SweepWithOptions(profile, path, solid, target, makeSolid, reported);
}

KernelResult GEI_SweepWireAlongPath(EntData* profile, const BodyData* path, SolidClass* solid,
                                    EntData* target, bool* reported) {
    // Needed here as well, since a bad profile returns before the shared function could clear the
    // flag.
    if (reported)
        *reported = false;
    BodyData* wire = nullptr;
    if (profile == nullptr || GEI_EntityToWire(profile, &wire) != 1 || wire == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "profile");
    BodyHolder held(wire);
    // The wire is swept without asking for a solid. It stays held until the sweep is over, as the
    // kernel reads it but does not take it.
    return SweepWithOptions(wire, path, solid, target, false, reported);
}

// Joins the path, places the profile at its start, makes a face of it and sweeps that. The plain
// chain sweep is tried first where the settings allow it, then the general sweep. Failures before
// the profile is placed return 0 without a report.
int16_t GEI_SweepAlongPath(EntData* profile, qenList* path, SolidClass* solid,
                           const Pt3D* origin, EntData* target) {
    if (profile == nullptr || solid == nullptr || path == nullptr || path->GetCount() == 0)
        return 0;
    auto* first = static_cast<EntData*>(path->GetItem(0));
    BodyData* firstWire = nullptr;
    // The wire is built only as a test and deleted at once. The path builder leaves out curves it
    // cannot convert, so without this test a bad first curve would be dropped and the sweep would
    // start at the second.
    if (GEI_EntityToWire(first, &firstWire) != 1 || firstWire == nullptr) {
        GEI_DeleteAcisEntity(firstWire);
        return 0;
    }
    GEI_DeleteAcisEntity(firstWire);
    BodyData* wire = nullptr;
    if (!GEI_PathWireOfCurves(path, &wire))
        return 0;
    BodyHolder heldPath(wire);
    Pt3D start, tangent;
    // The start point and tangent decide where the profile goes and which way its face looks, so
    // the joined path must exist before the profile is placed.
    if (!KernelPathStart(wire, &start, &tangent))
        return 0;

    BodyHolder face;
    {
        // The placed copies serve only to build the face. The inner block ends their life before
        // the sweep begins.
        OwnedEntities placed;
        Matrix3D placement;
        GEI_PlaceProfileOnPath(FeatureOption(solid, 1), profile, start, tangent, origin,
                               &placed.list, &placement);
        face.body = ProfileFace(profile, &placed.list, placement, tangent);
    }  // the placed copies are gone on every way out

    // The chain sweep takes no options, so it is used only when both are 0 and there is neither
    // twist nor draft. Planarity is tested on the first curve of the path alone.
    const bool planarSimple = IsCurvePlanar(first) && FeatureOption(solid, 1) == 0 &&
                              FeatureOption(solid, 2) == 0;
    const bool angles = FeatureDimension(solid, 1) != 0.0 || FeatureDimension(solid, 2) != 0.0;
    // The outcome to report when no face could be made and neither sweep runs.
    KernelResult last = KernelResult::Failure(KERR_MAKE_SHAPE, "profile");
    if (face.body != nullptr && planarSimple && !angles) {
        ++SweepAlongPath_Counts().chain;
        BodyData* body = nullptr;
        last = KernelSweepFaceAlongPath(face.body, wire, &body);
        if (last.ok() && body != nullptr) {
            GEI_SetEntity(solid, Checked(body), 0);
            return 1;
        }
        // A failed chain sweep is not final: its remains are deleted and the general sweep below
        // gets the same face and path.
        GEI_DeleteAcisEntity(body);
    }
    bool reported = false;
    if (face.body != nullptr) {
        ++SweepAlongPath_Counts().general;
        // Stores the body in the solid itself, so nothing is left to hand over on success.
        last = GEI_SweepBodyAlongPath(face.body, wire, solid, target, true, &reported);
        if (last.ok())
            return 1;
    }
    // A failed copy of the target has already been reported; without this test the user would see
    // the same failure twice. Otherwise the outcome of the last sweep tried is reported.
    if (!reported)
        GEI_ReportError(last, solid, nullptr);
    return 0;
}

int16_t GEI_MakePipe(qenList* path, SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    BodyData* wire = nullptr;
    if (!GEI_PathWireOfCurves(path, &wire))
        return 0;
    BodyHolder heldWire(wire);
    BodyData* body = nullptr;
    bool boreMissing = false;
    const KernelResult r = KernelMakePipe(wire, FeatureDimension(solid, 1),
                                          FeatureDimension(solid, 2), &body, &boreMissing);
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    // A missing bore is reported but does not fail the pipe: the body is stored without it and the
    // result is still 1.
    if (boreMissing)
        GEI_ReportError(KernelResult::Failure(KERR_MAKE_SHAPE, "the pipe's bore"), solid,
                        nullptr);
    GEI_SetEntity(solid, body, 0);
    return 1;
}

int16_t Regen_Pipe(SolidClass* solid) {
    // -1 says that the solid is not of this kind, as against 0 for a pipe that could not be built.
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_PIPE)
        return -1;
    qenList path;
    PathParents(solid, LINK_SOLID_PIPE_PATH, &path);
    return GEI_MakePipe(&path, solid);
}

// ---- the sweep rows --------------------------------------------------------------------------

int16_t Regen_SweepText(TextClass* text, qenList* path, SolidClass* solid, const Pt3D* origin,
                        EntData* target) {
    if (text == nullptr || solid == nullptr)
        return 0;
    OwnedEntities curves;
    OwnedEntities groups;
    // Outline curves and their groups are temporary entities, and both lists delete their contents
    // when the function returns.
    text->BuildOutlineCurves(&curves.list, &groups.list);
    if (curves.list.GetCount() == 0)
        return 0;
    auto* surface = new (std::nothrow) ASurfClass();
    if (surface == nullptr)
        return 0;
    // The surface exists for this sweep only. It can go afterwards because the profile's face is
    // cut from a copy of its body.
    std::unique_ptr<ASurfClass> held(surface);
    surface->SetType(QEN_ASURFACE);
    if (GEI_CoverPlanarCurves(&curves.list, surface) == 0)
        return 0;
    // From here the text is an ordinary surface profile: its covered body is moved to the path's
    // start by the placement.
    return GEI_SweepAlongPath(surface, path, solid, origin, target);
}

int16_t Regen_Sweep(SolidClass* solid) {
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_SWEEP)
        return -1;
    EntData* profile = ParentOf(solid, LINK_SOLID_SWEEP_PATH, 1);
    qenList pieces;
    EntData* target = nullptr;
    // Link 1 is the profile, so the path starts at 2. Curves, groups and sketches add to the path;
    // a parent of another kind becomes the body to sweep up to, and with several of them the last
    // one counts.
    for (int32_t n = 2;; ++n) {
        EntData* p = ParentOf(solid, LINK_SOLID_SWEEP_PATH, n);
        if (p == nullptr)
            break;
        if (IsCurve(p))
            pieces.Append(p);
        else if (p->IsType(0) == QEN_GROUP)
            GroupClass::CollectMembers(static_cast<GroupClass*>(p), &pieces, 0, nullptr);
        else if (p->IsType(QEN_SOLID) && p->IsSubType(SOLID_KIND_SKETCH))
            SketchPathCurves(static_cast<SolidClass*>(p), &pieces);
        else
            target = p;
    }
    qenList chain;
    if (pieces.GetCount() > 0) {
        // Chained before it is oriented, as the direction of each curve follows from its
        // neighbours. Both steps use the same gap, 0.0001.
        ChainCurves(&pieces, &chain, kPathGap, true);
        OrientCurveChain(&chain, kPathGap);
    }
    // Two points on the solid mark a portion of the path. They are worked out again from
    // dimensions 6 and 7 on the first curve of the chain, so that they follow a changed path
    // before the sweep reads them.
    if (solid->GetNumPts() == 2 && chain.GetCount() > 0) {
        if (auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(chain.GetItem(0)))) {
            Pt3D a, b, t;
            // Both points must be found before either is written, so the old pair is never mixed
            // with a new one.
            if (curve->Evaluate(2, FeatureDimension(solid, 6), &a, &t) &&
                curve->Evaluate(2, FeatureDimension(solid, 7), &b, &t)) {
                solid->SetPts(0, a);
                solid->SetPts(1, b);
            }
        }
    }
    Pt3D origin;
    // Stays null without a marker, which tells the placement that no origin was chosen.
    const Pt3D* originAt = nullptr;
    if (EntData* marker = ParentOf(solid, LINK_ORIGIN_MARKER, 1)) {
        marker->GetPts(&origin, 0);
        originAt = &origin;
    }
    if (profile != nullptr && profile->IsType(0) == QEN_TEXT)
        return Regen_SweepText(static_cast<TextClass*>(profile), &chain, solid, originAt, target);
    // A missing profile or an empty chain is not tested here; the sweep itself turns both down
    // with 0.
    return GEI_SweepAlongPath(profile, &chain, solid, originAt, target);
}

int16_t Regen_TwoRailSweep(SolidClass* solid) {
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_TWO_RAIL_SWEEP)
        return -1;
    EntData* rail1 = ParentOf(solid, LINK_SOLID_2RAIL_SWEEP, 1);
    EntData* rail2 = ParentOf(solid, LINK_SOLID_2RAIL_SWEEP, 2);
    qenList sections;
    // Links 1 and 2 are the rails, so the sections begin at 3 and keep their link order, which is
    // also the order handed to the surface builder.
    for (int32_t n = 3;; ++n) {
        EntData* p = ParentOf(solid, LINK_SOLID_2RAIL_SWEEP, n);
        if (p == nullptr)
            break;
        if (p->IsType(0) != QEN_GROUP) {
            sections.Append(p);
            continue;
        }
        // The members of the group and of the groups inside it, not the groups themselves.
        qenList members;
        GroupClass::CollectMembers(static_cast<GroupClass*>(p), &members, 1, nullptr);
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            auto* member = static_cast<EntData*>(members.GetItem(i));
            // The nested collection can list inner groups beside their members, and a group is no
            // section curve.
            if (member != nullptr && member->IsType(0) != QEN_GROUP)
                sections.Append(member);
        }
    }
    // Anything but 1 from the builder becomes 0, so that no other value reaches the caller, for
    // whom -1 means a solid of another kind.
    return SurfRegen_FromGuideCurves(solid, rail1, rail2, &sections, FeatureOption(solid, 2)) ==
                   1
               ? 1
               : 0;
}

// Must run before a solid of these kinds is rebuilt through the handler table; calling it more
// than once is harmless.
void SweepRegen_EnsureRegistered() {
    RegisterRows();
}
