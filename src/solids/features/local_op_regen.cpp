// The local face operations on feature solids and their rebuilds: the faces a feature names
// found on a copy of its source, the kernel operation with its retries, the result stored
// only on success, and the registration of the kinds in the regeneration table.
#include "solids/features/local_op_regen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/curve_chains.h"
#include "curves/curve_kernel.h"
#include "curves/profile_placement.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_local_ops.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/body_draw.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/features/feature_classes.h"
#include "solids/features/solid_booleans.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"
#include "solids/solid_regen.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr int16_t kGreen = 4;            // named colour of a failing face
// Both ChainCurves calls use this value, so a thin wall's inputs and a sketch's profile are joined
// by the same measure.
constexpr double kPieceTolerance = 0.0001;

// Parents are numbered from 1. A null solid, a missing link and a linked null all answer null,
// which the loops over n below take as the end of the list.
EntData* Parent(SolidClass* solid, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (solid == nullptr || !LINK_GetPLink(solid->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

EntData* Parent(EntData* entity, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (entity == nullptr || !LINK_GetPLink(entity->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

// The face ids the solid's parameter records name, in record order.
std::vector<int32_t> RecordIds(const SolidClass* solid) {
    // The solid must not be null. Order and duplicates are kept: the callers that read one value
    // per record let the last one win, so reordering the ids could change the result.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < solid->GetParamCount(); ++i)
        if (const SolidParam* p = solid->GetParamAt(i))
            ids.push_back(p->paramId);
    return ids;
}

// The faces of the body the ids name (ids that name no face are passed over).
std::vector<KernelRef> FacesByIds(BodyData* body, const std::vector<int32_t>& ids) {
    // Two records naming the same face give it once, so the kernel is not handed a face twice. Ids
    // of 0 or less are not looked up. The references point into this body and hold only while it
    // lives.
    std::vector<KernelRef> faces;
    for (int32_t id : ids) {
        const KernelRef face = id > 0 ? GEI_FindFace(body, id, 0) : KernelRef();
        if (!face.IsNull() && std::find(faces.begin(), faces.end(), face) == faces.end())
            faces.push_back(face);
    }
    return faces;
}

// A copy of the entity's body; null (reported by the copy) when it has none.
BodyData* CopyOf(EntData* entity) {
    // The copy belongs to the caller. Most callers put it straight into a BodyHolder, so that an
    // early return frees it.
    BodyData* copy = nullptr;
    if (entity == nullptr || !GEI_CopyBody(entity, &copy))
        return nullptr;
    return copy;
}

// Call this while the body the result blames still exists, because the drawing copies the blamed
// entity from it. The solid may be null, as GEI_LawWarp passes it.
void ShowAndReport(const KernelResult& r, EntData* solid) {
    GEI_ShowErrorEntity(r);
    GEI_ReportError(r, solid, nullptr);
}

bool IsKernelSurface(EntData* e) {
    return e != nullptr && e->IsType(0) == QEN_ASURFACE;
}

bool IsSolid(EntData* e) {
    return e != nullptr && e->IsType(0) == QEN_SOLID;
}

// ---- shell --------------------------------------------------------------------------------

std::vector<int32_t> ListIds(const qenList& list) {
    // This list holds the numbers themselves, so GetItem answers the address of an int32_t. In the
    // entity lists of this file GetItem answers the entity pointer, and the two must not be mixed.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        ids.push_back(*static_cast<const int32_t*>(list.GetItem(i)));
    return ids;
}

// ---- tweak --------------------------------------------------------------------------------

struct TweakOutcome {
    // The failure is preset, so each early return of TweakAttempt, for a missing copy as well as
    // for a missing face, already carries a result to report.
    KernelResult result = KernelResult::Failure(KERR_NOT_FOUND, "a face of the replacement is missing");
    BodyData* body = nullptr;  // the result on success (the caller owns it)
};

// One attempt of the replacement by a surface. With show set, a failure is drawn while the
// copies it names still exist.
TweakOutcome TweakAttempt(SolidClass* solid, const KernelLopOptions& options, bool show) {
    // Each call works on new copies of the linked bodies, so GEI_TweakFeature can run it again
    // with a coarser tolerance without touching the source or anything the failed attempt left
    // behind.
    TweakOutcome out;
    EntData* source = Parent(solid, LINK_SOLID_REPLACE_FACE, 1);
    EntData* target = Parent(solid, LINK_SOLID_REPLACE_FACE, 2);
    BodyHolder copy(CopyOf(source));
    if (copy.body == nullptr)
        return out;
    const KernelRef faceA = GEI_FindFace(copy.body, solid->RefId1, 0);
    if (faceA.IsNull())
        return out;
    BodyHolder other;
    KernelRef faceB;
    // Without a second parent, or with the source linked twice, both ids are looked up in the one
    // copy and the second holder stays empty.
    const bool sameBody = target == nullptr || target == source;
    if (!sameBody) {
        other.body = CopyOf(target);
        if (other.body == nullptr)
            return out;
        faceB = GEI_FindFace(other.body, solid->RefId2, 0);
    } else {
        faceB = GEI_FindFace(copy.body, solid->RefId2, 0);
    }
    if (faceB.IsNull())
        return out;
    // The replacement is tried in one sense and then in the other. The flag keeps the sense that
    // worked, because the second pass below must use the same one.
    bool reverse = false;
    BodyData* result = nullptr;
    KernelResult r = KernelTweakFace(copy.body, faceA, faceB, reverse, options, &result);
    if (!r.ok()) {
        reverse = true;
        r = KernelTweakFace(copy.body, faceA, faceB, reverse, options, &result);
    }
    // The second pass needs all three: a first pass that worked, both faces on one body, and
    // option 1 set to 1. Otherwise the first result is the outcome.
    if (r.ok() && sameBody && solid->S1 == 1) {
        // Both faces on one body: once more on the result, the faces found again by id.
        BodyHolder first(result);
        // The holder now owns the first pass's body. Clearing the pointer keeps a failed second
        // pass from handing out a body that the holder is about to delete.
        result = nullptr;
        // The first pass may have merged the two faces into one, under either id.
        KernelRef a = GEI_FindFace(first.body, solid->RefId1, 0);
        // With ids 5 and 9, a merge that leaves only 9 makes the first lookup null, and both
        // references then name face 9. If neither id is found, the pass fails without calling the
        // kernel.
        KernelRef b = GEI_FindFace(first.body, solid->RefId2, 0);
        if (a.IsNull())
            a = b;
        if (b.IsNull())
            b = a;

        r = a.IsNull() || b.IsNull()
                ? KernelResult::Failure(KERR_NOT_FOUND, "a face of the replacement is missing")
                : KernelTweakFace(first.body, a, b, reverse, options, &result);
        if (!r.ok() && show)
            GEI_ShowErrorEntity(r);
        // The intermediate body is deleted on return, so a blamed entity inside it has to be
        // dropped from the result first. That is also why the drawing comes before this line.
        out.result = KernelForgetBlame(r, {first.body});
        out.body = r.ok() ? result : nullptr;
        return out;
    }
    if (!r.ok() && show)
        GEI_ShowErrorEntity(r);
    // The copies go with this attempt; the caller reports against the source's own body.
    out.result = KernelForgetBlame(r, {}, copy.body, GEI_GetEntity(source));
    out.body = r.ok() ? result : nullptr;
    return out;
}

// ---- thicken ------------------------------------------------------------------------------

struct Thickness {
    double value = 0.0;
    bool bothSides = false;
};

// Reads dimension 1 and option 1. With a thickness of 2.5, option 2 gives -2.5 on one side, option
// 3 gives 2.5 on both sides, and any other option gives 2.5 on one side. The sign later decides
// between adding and cutting in GEI_OffsetOrThicken.
Thickness ThicknessOf(SolidClass* solid) {
    Thickness t;
    t.value = FeatureDimension(solid, 1);
    const int16_t mode = FeatureOption(solid, 1);
    if (mode == 2)
        t.value = -t.value;
    t.bothSides = mode == 3;
    return t;
}

// ---- thin wall ----------------------------------------------------------------------------

// Appends the entity's parents through the link kind, in link order.
void AppendParents(EntData* entity, uint8_t kind, qenList* out) {
    // A gap in the numbering ends the walk: parents after the first missing number are not
    // appended. The list gets the entities themselves, not copies.
    for (int32_t n = 1;; ++n) {
        EntData* p = Parent(entity, kind, n);
        if (p == nullptr)
            break;
        out->Append(p);
    }
}

// ---- text ---------------------------------------------------------------------------------

// A temporary kernel surface holding a sheet of one face of the surface (1-based place).
ASurfClass* FaceSurface(ASurfClass* surface, int32_t index) {
    // The surface must hold a body. The sheet passes to the new surface, so the caller has one
    // object to delete. Null means that the face gave no sheet, and nothing is left to free.
    BodyData* sheet = nullptr;
    if (!KernelSheetFromFace(surface->Body, index, &sheet).ok() || sheet == nullptr)
        return nullptr;
    auto* one = new ASurfClass();
    one->SetType(QEN_ASURFACE);
    one->Header.subtype = surface->Header.subtype;
    GEI_SetEntity(one, sheet, 1);
    return one;
}

// Thickens the temporary surface into a fresh temporary solid with the feature's thickness;
// the solid (the caller deletes it) or null when the thickening failed.
SolidClass* ThickenedTemp(ASurfClass* surface, SolidClass* solid) {
    auto* temp = new SolidClass();
    temp->SetKind(SOLID_KIND_THICKEN);
    // These two fields are what ThicknessOf reads, so the temporary solid gets the same thickness
    // and side as the feature. Another field used by ThicknessOf would have to be copied here too.
    temp->Dim[0] = solid->Dim[0];
    temp->S1 = solid->S1;
    // Both conditions are needed before the temporary solid is handed on, since Accumulate takes
    // its body without checking it.
    if (GEI_OffsetOrThicken(surface, temp) != 1 || temp->Body == nullptr) {
        delete temp;
        return nullptr;
    }
    return temp;
}

// The first body goes into the solid as a copy; later ones are combined into it.
void Accumulate(SolidClass* solid, SolidClass* temp, bool* first) {
    // The flag belongs to Regen_ThickenText and is passed down through every glyph and region, so
    // a whole text fills one solid. Resetting it per glyph would make each glyph overwrite the one
    // before.
    if (*first) {
        GEI_CopyEntity(temp, solid, 0);
        *first = false;
    } else {
        GEI_CombineBodies(solid, temp, solid);
    }
}

// Thickens face `index` (1-based) of the surface on its own; false when it cannot.
bool ThickenFace(ASurfClass* surface, int32_t index, SolidClass* solid, bool* first) {
    ASurfClass* one = FaceSurface(surface, index);
    if (one == nullptr)
        return false;
    SolidClass* temp = ThickenedTemp(one, solid);
    // The thickening worked on a copy of the surface's body, so the one-face surface can go before
    // the result is looked at, and both ways out are covered.
    delete one;
    if (temp == nullptr)
        return false;
    Accumulate(solid, temp, first);
    delete temp;
    return true;
}

// One glyph: its loops covered into a temporary surface and thickened, each region on its own.
// False when the loops cannot be built or the first region cannot be thickened.
bool ThickenGlyph(qenList* outline, SolidClass* solid, bool* first) {
    auto* surface = new ASurfClass();
    surface->SetType(QEN_ASURFACE);
    surface->SetFaceSelector(0);
    bool ok = BuildSurfaceLoops(outline, surface, nullptr, false) == 1 && surface->Body != nullptr;
    if (ok) {
        const int32_t faces = KernelCount(surface->Body, KernelKind::Face);
        // A single region is thickened directly from the covered surface. Two or more go face by
        // face, each through a sheet of its own, and are then combined.
        if (faces <= 1) {
            SolidClass* temp = ThickenedTemp(surface, solid);
            ok = temp != nullptr;
            if (ok)
                Accumulate(solid, temp, first);
            delete temp;
        } else {
            // Separate regions: the first, then every further one until one fails.
            ok = ThickenFace(surface, 1, solid, first);
            // Only the first region decides the answer. With three regions, a failure at k = 2
            // leaves region 1 in the solid, skips region 3 and still answers true.
            for (int32_t k = 2; ok && k <= faces; ++k) {
                // The selector counts faces from 0 and ThickenFace from 1, so k = 2 selects face 1
                // here and passes place 2 below.
                surface->SetFaceSelector(static_cast<int16_t>(k - 1));
                if (!ThickenFace(surface, k, solid, first))
                    break;
            }
            surface->SetFaceSelector(ASURF_ALL_FACES);
        }
    }
    delete surface;
    return ok;
}

// ---- registration -------------------------------------------------------------------------

struct Row {
    // The list refers to an array that lives as long as the Row initialized with it. A Row copied
    // out of RegisterRows would point at an array that is gone.
    std::initializer_list<int32_t> kinds;
    SolidRegenHandler handler;
};

void RegisterRows() {
    const Row rows[] = {
        {{SOLID_KIND_MATCH_FACE}, Regen_ReplaceFace2}, {{SOLID_KIND_SHELL}, Regen_Shell},
        {{SOLID_KIND_TAPER}, Regen_Taper},             {{SOLID_KIND_REMOVE_FACE}, Regen_RemoveFace},
        {{SOLID_KIND_WARP}, Regen_Warp},               {{SOLID_KIND_OFFSET_FACE}, Regen_OffsetFace},
        {{SOLID_KIND_THIN}, Regen_Thin},               {{SOLID_KIND_THICKEN}, Regen_Thicken},
        {{SOLID_KIND_REPLACE_FACE}, Regen_ReplaceFace},
    };
    // A kind that already has a handler is passed over, so repeated calls change nothing and a
    // handler registered earlier stays in force.
    for (const Row& row : rows)
        for (int32_t kind : row.kinds)
            if (SolidRegen_GetHandler(kind) == nullptr)
                SolidRegen_RegisterHandler(kind, row.handler);
}


}  // namespace

// ---- failure display ----------------------------------------------------------------------

void GEI_ShowErrorEntity(const KernelResult& result) {
    // A failure that blames nothing, or a whole body, draws nothing. For a face or an edge a
    // separate copy is drawn and deleted again, so the blamed body is left as it was.
    if (result.ok() || result.blamed.IsNull() || result.blamed.kind == KernelKind::Body)
        return;
    BodyData* piece = nullptr;
    if (!KernelCopyEntity(result.blamed, &piece).ok() || piece == nullptr)
        return;
    DrawOut().SetPen(1, 2, 1);
    DrawOut().SetStdColor(kGreen);
    GEI_DrawAcisEntity(piece, nullptr);
    GEI_DeleteAcisEntity(piece);
}

// ---- shell --------------------------------------------------------------------------------

int16_t Shell_HasVaryingThickness(SolidClass* shell) {
    // Answers 1 when two faces that keep a wall differ in thickness, which sends GEI_ShellSolid to
    // the per-face kernel call. Without parameter records there is nothing to differ from the
    // general thickness, so no face is looked at.
    if (shell == nullptr || shell->GetParamCount() == 0)
        return 0;
    std::vector<int32_t> faces = ListIds(shell->FaceIds);
    if (faces.empty()) {
        // Not built yet: the faces it will have are those of its source.
        qenList ids(static_cast<int32_t>(sizeof(int32_t)), 10);
        GEI_GetEntityIds(Parent(shell, LINK_SOLID_SHELL, 1), 1, &ids);
        faces = ListIds(ids);
    }
    // The value -1.0 stands for no wall seen yet. With a general thickness of 2 on faces 11, 12
    // and 13 and a record of 3 for face 12, face 11 sets the reference to 2 and face 12 answers 1.
    // A record of 0 for face 12 is skipped, and the answer is 0.
    double reference = -1.0;
    for (int32_t id : faces) {
        // The general thickness is the starting value, so a face without a record of its own takes
        // part in the comparison with it.
        double t = FeatureDimension(shell, 1);
        int16_t flag = 0;
        if (ShellSolidClass::GetFaceParams(shell, id, &t, &flag) && flag != 0)
            t = 0.0;
        if (t == 0.0)
            continue;
        if (reference == -1.0)
            reference = t;
        else if (t != reference)
            return 1;
    }
    return 0;
}

// One try at a shell of uniform thickness. Try 0 uses the default options, try 1 repairs
// self-intersections and leaves out the inversion check, and try 2 also works on a body scaled to
// a tenth with a set tolerance. On success the caller owns the body; on failure it finds null.
KernelResult GEI_HollowBody(EntData* source, SolidClass* shell, int16_t tryNumber,
                            BodyData** body) {
    if (body == nullptr || shell == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *body = nullptr;
    BodyHolder copy(CopyOf(source));
    if (copy.body == nullptr)
        return KernelResult::Failure(KERR_COPY);
    // Every length given to the kernel must carry this factor. A thickness of 2 becomes -0.2 on
    // the tenth-size body, and scaling the result by 10 brings the wall back to 2.
    const double s = tryNumber == 2 ? 0.1 : 1.0;
    if (tryNumber == 2) {
        const KernelResult scaled = KernelScaleBody(copy.body, s, s, s, Pt3D(0, 0, 0));
        if (!scaled.ok())
            return scaled;
    }
    // The kernel gets the stored thickness with its sign turned: a stored 2 goes in as -2 at full
    // size.
    double thickness = -FeatureDimension(shell, 1) * s;
    std::vector<KernelRef> open;
    for (int32_t id : RecordIds(shell)) {
        double t = 0.0;
        int16_t flag = 0;
        ShellSolidClass::GetFaceParams(shell, id, &t, &flag);
        const KernelRef face = id > 0 ? GEI_FindFace(copy.body, id, 0) : KernelRef();
        // A record whose face is not on the copy is passed over as a whole: it opens nothing, and
        // its thickness is not used either.
        if (face.IsNull())
            continue;
        if (t == 0.0 || flag != 0)
            open.push_back(face);
        // A thickness in a record replaces the general one for the whole shell, and the last such
        // record wins. The call below takes a single thickness.
        if (t != 0.0)
            thickness = -t * s;
    }
    KernelLopOptions options;
    if (tryNumber >= 1) {
        options.repairSelfIntersections = true;
        options.checkInversion = false;
    }
    // On the tenth-size body this tolerance amounts to 0.01 at full size.
    if (tryNumber == 2)
        options.tolerance = 0.001;
    BodyData* result = nullptr;
    KernelResult r = KernelHollowBody(copy.body, open, thickness, options, &result);
    if (!r.ok()) {
        GEI_ShowErrorEntity(r);
        // The copy is deleted on return while the result travels on to the caller's report, so the
        // blame is handed over with the copy and the source's own body. The drawing above still
        // needs the copy and must stay first.
        return KernelForgetBlame(r, {}, copy.body, GEI_GetEntity(source));
    }
    if (tryNumber == 2) {
        // Back to full size, into the geometry.
        r = KernelScaleBody(result, 10.0, 10.0, 10.0, Pt3D(0, 0, 0));
        if (!r.ok()) {
            // The hollowed body is held by a plain pointer here, so this way out has to delete it
            // itself.
            GEI_DeleteAcisEntity(result);
            return r;
        }
    }
    *body = result;
    return r;
}

KernelResult GEI_HollowBodySpecific(EntData* source, SolidClass* shell, BodyData** body) {
    if (body == nullptr || shell == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *body = nullptr;
    BodyHolder copy(CopyOf(source));
    if (copy.body == nullptr)
        return KernelResult::Failure(KERR_COPY);
    std::vector<KernelRef> open;
    // Each entry pairs a face with its own thickness, with the sign turned as for the general one.
    // Faces without a record are in neither list and take the general thickness passed to the
    // kernel.
    std::vector<std::pair<KernelRef, double>> inner;
    for (int32_t id : RecordIds(shell)) {
        double t = 0.0;
        int16_t flag = 0;
        ShellSolidClass::GetFaceParams(shell, id, &t, &flag);
        const KernelRef face = id > 0 ? GEI_FindFace(copy.body, id, 0) : KernelRef();
        if (face.IsNull())
            continue;
        if (t == 0.0)
            open.push_back(face);
        else
            inner.emplace_back(face, -t);
    }
    const KernelResult r = KernelHollowBodySpecific(copy.body, open, -FeatureDimension(shell, 1),
                                                    inner, KernelLopOptions(), body);
    if (!r.ok())
        GEI_ShowErrorEntity(r);
    return KernelForgetBlame(r, {}, copy.body, GEI_GetEntity(source));
}

// The shell's body is replaced only on a success, so a failed rebuild leaves the one it had.
// Differing thicknesses get one attempt through the per-face call, and a uniform thickness gets up
// to three.
int16_t GEI_ShellSolid(EntData* source, SolidClass* shell) {
    if (source == nullptr || shell == nullptr)
        return 0;
    KernelResult last;
    if (Shell_HasVaryingThickness(shell)) {
        BodyData* body = nullptr;
        last = GEI_HollowBodySpecific(source, shell, &body);
        if (last.ok()) {
            GEI_SetEntity(shell, body, 0);
            return 1;
        }
    } else {
        for (int16_t attempt = 0; attempt <= 2; ++attempt) {
            BodyData* body = nullptr;
            last = GEI_HollowBody(source, shell, attempt, &body);
            // A failure here is not reported yet, because a later try may still succeed. Each try
            // overwrites the result, so the report at the end describes the last one.
            if (!last.ok())
                continue;
            // The holder frees this try's body whenever it is not stored, including when a healed
            // body is stored in its place.
            BodyHolder result(body);
            // The last try works with a tolerance of its own, so its body is made tolerant before
            // the check and not after it.
            if (attempt == 2)
                GEI_MakeTolerant(result.body);
            if (GEI_CheckEntity(result.body)) {
                GEI_SetEntity(shell, result.Release(), 0);
                return 1;
            }
            // Healed, the body must pass the check as well.
            BodyData* healed = nullptr;
            if (GEI_HealBody(result.body, &healed) && healed != nullptr) {
                GEI_SetEntity(shell, healed, 0);
                return 1;
            }
            // Up to here the result still says ok from the hollowing. Without this line, a last
            // try that failed its check would reach the report as a success.
            last = KernelResult::Failure(KERR_CHECK, "the shell is not a valid body");
        }
    }
    GEI_ReportError(last, shell, nullptr);
    return 0;
}

// ---- taper --------------------------------------------------------------------------------

int16_t GEI_TaperFaces(EntData* source, SolidClass* taper) {
    if (source == nullptr || taper == nullptr)
        return 0;
    // The origin serves as the root when the solid has no definition point.
    Pt3D root(0, 0, 0);
    if (taper->GetNumPts() > 0)
        taper->GetPts(&root, 0);
    Pt3D direction = FeatureXAxis(taper);
    BodyHolder copy(CopyOf(source));
    if (copy.body == nullptr)
        return 0;
    // One angle serves all the faces: each record that gives a value overwrites the one before, so
    // records of 3 and then 5 degrees taper every named face by 5.
    double angle = 0.0;
    std::vector<int32_t> ids;
    for (int32_t id : RecordIds(taper)) {
        int32_t reference = -1;
        double value = 0.0;
        if (TaperSolidClass::GetFaceParam(taper, id, &reference, &value))
            angle = value;
        ids.push_back(id);
    }
    // The test comes before the face lookup, so a taper with no angle succeeds even when its
    // records name no face of the source.
    if (std::fabs(angle) < kLopZero) {
        // Nothing to draft: the solid holds the source as it is.
        GEI_SetEntity(taper, copy.Release(), 0);
        return 1;
    }
    const std::vector<KernelRef> faces = FacesByIds(copy.body, ids);
    BodyData* result = nullptr;
    // Angles are stored in degrees and the kernel takes radians, so 3 degrees go in as about
    // 0.05236. An empty face list becomes a reported failure without a kernel call.
    const KernelResult r =
        faces.empty() ? KernelResult::Failure(KERR_NOT_FOUND, "no face to taper")
                      : KernelTaperFaces(copy.body, faces, root, direction,
                                         angle * kDegreesToRadians, &result);
    if (!r.ok()) {
        ShowAndReport(r, taper);
        return 0;
    }
    GEI_SetEntity(taper, result, 0);
    // The drafted faces and edges keep the places of the source's: they take its ids by place.
    GEI_TransferIds(GEI_GetEntity(source), result, 3);
    // This runs last because it works on the ids the transfer has just written. From GEI_SetEntity
    // on, the body belongs to the solid, and both id calls change it in place.
    GEI_MakeIdsUnique(result);
    return 1;
}

// ---- scale --------------------------------------------------------------------------------

int16_t GEI_LawWarp(BodyData* body, BodyData** out, double cx, double cy, double cz, double fx,
                    double fy, double fz) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (body == nullptr)
        return 0;
    const KernelResult r = KernelWarpScale(body, Pt3D(cx, cy, cz), fx, fy, fz, out);
    if (!r.ok()) {
        // No feature is known at this level, so the report names none. The drawing and the report
        // are finished here, and GEI_WarpScale just answers 0 without a second report.
        ShowAndReport(r, nullptr);
        return 0;
    }
    return 1;
}

int16_t GEI_WarpScale(EntData* source, SolidClass* solid) {
    if (source == nullptr || solid == nullptr)
        return 0;
    BodyHolder copy(CopyOf(source));
    if (copy.body == nullptr)
        return 0;
    BodyData* result = nullptr;
    // Dimensions 1, 2 and 3 are the factors along x, y and z, and the three zeros put the centre
    // at the origin.
    if (!GEI_LawWarp(copy.body, &result, 0, 0, 0, FeatureDimension(solid, 1),
                     FeatureDimension(solid, 2), FeatureDimension(solid, 3)))
        return 0;
    GEI_SetEntity(solid, result, 0);
    return 1;
}

// ---- remove faces -------------------------------------------------------------------------

int16_t GEI_RemoveFaces(BodyHolder* body, SolidClass* solid) {
    // Works on the caller's holder: its body is exchanged only after the kernel and the
    // closed-body test have both succeeded. On any 0 the holder still has the body it came with.
    if (body == nullptr || body->body == nullptr || solid == nullptr)
        return 0;
    // The cut is made in record order and before the faces are looked up, so an id that names no
    // face still uses up one of the places.
    std::vector<int32_t> ids = RecordIds(solid);
    if (ids.size() > kMostRemovedFaces)
        ids.resize(kMostRemovedFaces);
    const std::vector<KernelRef> faces = FacesByIds(body->body, ids);
    if (faces.empty())
        return 0;
    BodyData* result = nullptr;
    const KernelResult r = KernelRemoveFaces(body->body, faces, &result);
    if (!r.ok()) {
        ShowAndReport(r, solid);
        return 0;
    }
    BodyHolder removed(result);
    // The kernel can succeed and still leave a hole where the faces were. Such a body is refused
    // with a message to the user, and the holder frees it.
    if (!GEI_IsClosedBody(removed.body, 0)) {
        IStringRef text(LOP_TEXT_REMOVE_OPENS);
        IStringRef title(1);
        AlertBox(3, text.Text(), title.Text());
        return 0;
    }
    // Release must hand the new body over, otherwise both holders would delete it. The old body
    // goes first because the assignment overwrites the last pointer to it.
    GEI_DeleteAcisEntity(body->body);
    body->body = removed.Release();
    return 1;
}

int16_t GEI_RemoveFacesOf(EntData* source, SolidClass* solid) {
    if (source == nullptr || solid == nullptr)
        return 0;
    // The removal exchanges the body inside the holder, so it is given a copy and the source keeps
    // its own.
    BodyHolder copy(CopyOf(source));
    if (copy.body == nullptr)
        return 0;
    if (!GEI_RemoveFaces(&copy, solid))
        return 0;
    GEI_SetEntity(solid, copy.Release(), 0);
    return 1;
}

// ---- replace a face -----------------------------------------------------------------------

int16_t GEI_TweakFeature(EntData* source, SolidClass* solid) {
    if (source == nullptr || solid == nullptr)
        return 0;
    // The first attempt draws nothing, because the coarser one may still succeed. Just the second
    // shows its failing face, and one report follows for both.
    TweakOutcome outcome = TweakAttempt(solid, KernelLopOptions(), false);
    if (!outcome.result.ok()) {
        KernelLopOptions coarse;
        // A body made with this tolerance is made tolerant before it is stored. One from the first
        // attempt is stored as it came.
        coarse.tolerance = 0.0005;
        outcome = TweakAttempt(solid, coarse, true);
        if (outcome.result.ok())
            GEI_MakeTolerant(outcome.body);
    }
    if (!outcome.result.ok()) {
        GEI_ReportError(outcome.result, solid, nullptr);
        return 0;
    }
    GEI_SetEntity(solid, outcome.body, 0);
    return 1;
}

// The source is read from the solid's first link and the parameter is ignored. The body is rebuilt
// from sheets: all faces of the source but the removed one, together with all faces of the
// replacement, healed into one body.
int16_t GEI_UnhookFaces(EntData* /*source*/, SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* source = Parent(solid, LINK_SOLID_REPLACE_FACE, 1);
    EntData* replacement = Parent(solid, LINK_SOLID_REPLACE_FACE, 2);
    if (source == nullptr || replacement == nullptr)
        return 0;
    BodyHolder sourceCopy(CopyOf(source));
    BodyHolder replacementCopy(CopyOf(replacement));
    if (sourceCopy.body == nullptr || replacementCopy.body == nullptr)
        return 0;
    const KernelRef removed = GEI_FindFace(sourceCopy.body, solid->RefId1, 0);
    if (removed.IsNull())
        return 0;
    // The faces that stay and the replacement's faces, each a sheet of its own.
    std::vector<BodyData*> sheets;
    auto addSheets = [&](BodyData* body, int32_t skip) {
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            BodyData* sheet = nullptr;
            // Places count from 1, so a skip of 0 leaves out no face. A face that gives no sheet
            // is left out, and the healing then has to manage without it.
            if (i != skip && KernelSheetFromFace(body, i, &sheet).ok() && sheet != nullptr)
                sheets.push_back(sheet);
        }
    };
    addSheets(sourceCopy.body, removed.index);
    addSheets(replacementCopy.body, 0);
    int16_t stored = 0;
    // The first pass asks for an exact result, and the second, with makeTolerant set to 1, runs
    // only when the first stored nothing. Both use the same sheets, so these are freed after the
    // loop and not inside it.
    for (int16_t tolerant = 0; tolerant <= 1 && !stored; ++tolerant) {
        HealOptions options;
        options.simplify = 0;
        options.secondFlag = 1;
        options.stitchTolerance = 0.1;
        options.geometryBuildTolerance = 0.1;
        options.makeTolerant = tolerant;
        options.splitFailingBodies = 0;
        options.checkResult = 1;
        std::vector<BodyData*> healed;
        const int16_t result = GEI_HealBodies(sheets, &healed, options);
        if (result == 1 && !healed.empty()) {
            GEI_SetEntity(solid, healed.front(), 0);
            // The solid has taken the first healed body, so it must leave the list before the
            // clean-up below deletes the rest.
            healed.erase(healed.begin());
            stored = 1;
        }
        for (BodyData* b : healed)
            GEI_DeleteAcisEntity(b);
    }
    for (BodyData* b : sheets)
        GEI_DeleteAcisEntity(b);
    return stored;
}

// ---- thicken and offset -------------------------------------------------------------------

int16_t GEI_OffsetOrThicken(EntData* source, SolidClass* solid) {
    if (source == nullptr || solid == nullptr)
        return 0;
    BodyHolder copy(CopyOf(source));
    if (copy.body == nullptr)
        return 0;
    const Thickness t = ThicknessOf(solid);
    // An input that is neither a kernel surface nor a solid enters no branch below and is reported
    // with this failure.
    KernelResult r = KernelResult::Failure(KERR_BAD_ARGUMENT, "only a sheet or a solid can be thickened");
    BodyData* result = nullptr;
    if (IsKernelSurface(source)) {
        for (int16_t attempt = 0; attempt <= 1; ++attempt) {
            // The first attempt uses the copy already made, and the second takes a new one from
            // the source, so it does not start from a body that a failed thickening has worked on.
            BodyHolder fresh(attempt == 0 ? copy.Release() : CopyOf(source));
            if (fresh.body == nullptr)
                return 0;
            KernelLopOptions options;
            if (attempt == 1) {
                options.repairSelfIntersections = true;
                options.checkInversion = false;
            }
            r = KernelSheetThicken(fresh.body, t.value, t.bothSides, options, &result);
            if (r.ok())
                break;
            // The second failure is drawn and reported inside the loop while its copy still
            // exists. Returning here also avoids a second report from the common check below.
            if (attempt == 1) {
                GEI_ShowErrorEntity(r);
                GEI_ReportError(r, solid, nullptr);
                return 0;
            }
        }
    } else if (IsSolid(source)) {
        if (solid->RefId1 > 0) {
            // One face: a sheet of it thickened, then added to or taken from the body.
            BodyHolder second(CopyOf(source));
            if (second.body == nullptr)
                return 0;
            const KernelRef face = GEI_FindFace(second.body, solid->RefId1, 0);
            BodyData* sheet = nullptr;
            r = face.IsNull() ? KernelResult::Failure(KERR_NOT_FOUND, "the face to thicken")
                              : KernelSheetFromFace(second.body, face.index, &sheet);
            BodyHolder sheetHolder(sheet);
            BodyData* thick = nullptr;
            if (r.ok())
                r = KernelSheetThicken(sheet, t.value, t.bothSides, KernelLopOptions(), &thick);
            BodyHolder thickHolder(thick);
            // The sign from ThicknessOf chooses the operation. A thickness of 2 with option 2
            // arrives as -2 and is subtracted, while option 3 keeps it positive and is united.
            if (r.ok())
                r = KernelBoolean(t.value > 0.0 ? KernelBooleanOp::Unite : KernelBooleanOp::Subtract,
                                  copy.body, thick, &result);
            if (!r.ok())
                GEI_ShowErrorEntity(r);
            // The face's copy, its sheet and the thickened sheet go at the end of this branch.
            r = KernelForgetBlame(r, {thick, sheet, second.body});
        } else {
            // With no face named the whole body is offset by the signed thickness. The both-sides
            // setting plays no part here.
            r = KernelOffsetBody(copy.body, t.value, KernelLopOptions(), &result);
            if (!r.ok())
                GEI_ShowErrorEntity(r);
        }
    }
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    GEI_SetEntity(solid, result, 0);
    return 1;
}

// Builds a wall in three steps: the curves become one wire, the wire is swept along a vector into
// a sheet, and the sheet is thickened. Curves the kernel cannot turn into a wire are passed over,
// and if none is left the answer is 0 without a report.
int16_t GEI_ThickenWire(qenList* curves, SolidClass* solid) {
    if (curves == nullptr || solid == nullptr)
        return 0;
    std::vector<BodyData*> wires;
    std::vector<KernelRef> edges;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(curves->GetItem(i));
        KernelRef edge;
        BodyData* wire = nullptr;
        if (curve == nullptr || !GEI_MakeCurveEntity(curve, &edge, &wire) || wire == nullptr)
            continue;
        wires.push_back(wire);
        // When no edge comes back with the wire, its first edge stands in for it.
        if (edge.IsNull())
            edge = KernelRef{wire, KernelKind::Edge, 1};
        edges.push_back(edge);
    }
    // The edge references point into these wires, so they may be released only after the joined
    // wire, or the trial cover, has been made from them.
    auto release = [&]() {
        for (BodyData* w : wires)
            GEI_DeleteAcisEntity(w);
    };
    if (edges.empty()) {
        release();
        return 0;
    }
    BodyData* wire = nullptr;
    KernelResult r = KernelMakeEdgeWire(edges, &wire);
    if (!r.ok()) {
        // A planar cover of the edges would not give a wall either; it is only made to learn
        // whether the edges close, and deleted.
        BodyData* cover = nullptr;
        const bool covered = GEI_CoverPlanarEdges(edges, &cover);
        GEI_DeleteAcisEntity(cover);
        release();
        // Edges that can be covered have their failure reported. For the others the answer is a
        // silent 0.
        if (covered)
            GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    release();
    BodyHolder wireHolder(wire);
    const Pt3D direction(FeatureDimension(solid, 5), FeatureDimension(solid, 6),
                         FeatureDimension(solid, 7));
    // Dimensions 5 to 7 give just the direction, and dimension 1 sets the length: (0,0,2) with a
    // length of 5 sweeps by (0,0,5).
    const Pt3D vector = Pt3DScaleToLength(direction, FeatureDimension(solid, 1));
    BodyData* sheet = nullptr;
    r = KernelSweepWireVector(wire, vector, &sheet);
    // A failed sweep is not handled here: its result skips the thickening and is reported by the
    // check after it.
    BodyHolder sheetHolder(sheet);
    // Thin walls read their fields differently from ThicknessOf. The thickness is dimension 2,
    // option 2 means one side, option 3 the opposite side, and any other value both sides.
    double thickness = FeatureDimension(solid, 2);
    bool both = true;
    switch (FeatureOption(solid, 1)) {
    case 2: both = false; break;
    case 3: both = false; thickness = -thickness; break;
    default: break;
    }
    BodyData* result = nullptr;
    if (r.ok())
        r = KernelSheetThicken(sheet, thickness, both, KernelLopOptions(), &result);
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    GEI_SetEntity(solid, result, 0);
    return 1;
}

int16_t GEI_OffsetFaces(EntData* source, SolidClass* solid) {
    if (source == nullptr || solid == nullptr)
        return 0;
    BodyHolder copy(CopyOf(source));
    if (copy.body == nullptr)
        return 0;
    // As with the taper, one value serves all the faces and the last record wins. The records have
    // the same layout, so the taper's reader is used for them.
    double distance = 0.0;
    std::vector<int32_t> ids;
    for (int32_t id : RecordIds(solid)) {
        int32_t reference = -1;
        double value = 0.0;
        if (TaperSolidClass::GetFaceParam(solid, id, &reference, &value))
            distance = value;
        ids.push_back(id);
    }
    const std::vector<KernelRef> faces = FacesByIds(copy.body, ids);
    BodyData* result = nullptr;
    KernelResult r = KernelResult::Failure(KERR_NOT_FOUND, "no face to offset");
    // A distance of 0 is a reported failure here, unlike a taper of 0, which stores the source as
    // it is.
    if (!faces.empty())
        r = std::fabs(distance) == 0.0
                ? KernelResult::Failure(KERR_BAD_ARGUMENT, "offset distance 0")
                : KernelOffsetFaces(copy.body, faces, distance, KernelLopOptions(), &result);
    if (!r.ok()) {
        ShowAndReport(r, solid);
        return 0;
    }
    GEI_SetEntity(solid, result, 0);
    return 1;
}

// ---- the rebuilds -------------------------------------------------------------------------

int16_t Regen_ReplaceFace2(SolidClass* solid) {
    // Both replacement kinds read the same link kind. This one has the kernel move the face onto
    // its counterpart, while Regen_ReplaceFace rebuilds the body from sheets. A missing parent
    // arrives as null and answers 0.
    return GEI_TweakFeature(Parent(solid, LINK_SOLID_REPLACE_FACE, 1), solid);
}

int16_t Regen_Shell(SolidClass* solid) {
    return GEI_ShellSolid(Parent(solid, LINK_SOLID_SHELL, 1), solid);
}

int16_t Regen_Taper(SolidClass* solid) {
    return GEI_TaperFaces(Parent(solid, LINK_SOLID_TAPER, 1), solid);
}

int16_t Regen_RemoveFace(SolidClass* solid) {
    return GEI_RemoveFacesOf(Parent(solid, LINK_SOLID_REMOVE_FACE, 1), solid);
}

int16_t Regen_Warp(SolidClass* solid) {
    return GEI_WarpScale(Parent(solid, LINK_SOLID_WARP, 1), solid);
}

int16_t Regen_OffsetFace(SolidClass* solid) {
    return GEI_OffsetFaces(Parent(solid, LINK_SOLID_OFFSET_FACE, 1), solid);
}

int16_t Regen_Thin(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    qenList inputs;
    AppendParents(solid, LINK_SOLID_THIN, &inputs);
    if (inputs.GetCount() == 0)
        return 0;
    // The first input alone decides how the outline is found. A sketch solid or a kernel surface
    // in first place means that the other inputs are not used.
    auto* first = static_cast<EntData*>(inputs.GetItem(0));
    qenList outline;
    if (IsSolid(first) && static_cast<SolidClass*>(first)->GetKind() == SOLID_KIND_SKETCH) {
        SketchProfile_Collect(static_cast<SolidClass*>(first), &outline);
    } else {
        if (IsKernelSurface(first)) {
            // The surface is replaced in the list by the curves linked to it, so the list must be
            // emptied first or the surface itself would go to the chaining.
            inputs.RemoveAll(0, 0);
            AppendParents(first, LINK_SKETCH, &inputs);
        }
        ChainCurves(&inputs, &outline, kPieceTolerance, false);
    }
    return GEI_ThickenWire(&outline, solid);
}

int16_t Regen_Thicken(SolidClass* solid) {
    EntData* input = Parent(solid, LINK_SOLID_THICKEN, 1);
    // A text has no body to copy, so it is sorted out before GEI_OffsetOrThicken, which begins
    // with a copy. A missing input goes on to that call and answers 0 there.
    if (input != nullptr && input->IsType(0) == QEN_TEXT)
        return Regen_ThickenText(static_cast<TextClass*>(input), solid);
    return GEI_OffsetOrThicken(input, solid);
}

int16_t Regen_ReplaceFace(SolidClass* solid) {
    return GEI_UnhookFaces(Parent(solid, LINK_SOLID_REPLACE_FACE, 1), solid);
}

int16_t Regen_ThickenText(TextClass* text, SolidClass* solid) {
    if (text == nullptr || solid == nullptr)
        return 0;
    qenList curves;
    qenList groups;
    text->BuildOutlineCurves(&curves, &groups);
    // Success is the starting value, so a text that yields no groups answers 1 and leaves the
    // solid untouched.
    int16_t result = 1;
    bool first = true;
    for (int32_t g = 0; g < groups.GetCount(); ++g) {
        auto* group = static_cast<EntData*>(groups.GetItem(g));
        if (group == nullptr || group->IsType(0) != QEN_GROUP)
            continue;
        qenList outline;
        GroupClass::CollectMembers(static_cast<GroupClass*>(group), &outline, 0, nullptr);
        if (!ThickenGlyph(&outline, solid, &first)) {
            result = 0;
            // Leaving the loop instead of returning lets the temporary groups and curves below be
            // deleted after a failure too.
            break;
        }
    }
    DeleteEntitiesInList(&groups);
    DeleteEntitiesInList(&curves);
    return result;
}

// ---- sketch profiles and temporary entities -----------------------------------------------

int16_t SketchProfile_Collect(SolidClass* sketch, qenList* out) {
    if (sketch == nullptr || out == nullptr)
        return 1;
    qenList working;
    IStringRef construction(LOP_TEXT_SKETCH_CONSTRUCTION);
    for (int32_t n = 1;; ++n) {
        EntData* p = Parent(sketch, LINK_SKETCH, n);
        if (p == nullptr)
            break;
        // Deleted or hidden entities, those that cannot be chained and those with a line pattern
        // other than 0 are skipped, and the walk goes on. Just a missing parent ends it.
        if (p->Header.deleted != 0 || p->Header.shown == 0 || !IsChainCurve(p) ||
            p->Header.lineStyle.GetPattern() != 0)
            continue;
        // Curves on the sketch's construction layers stay out.
        char name[256] = "";
        if (LayerClass* layers = DocLayers())
            layers->GetLayerName(static_cast<uint16_t>(p->Header.layer), name, sizeof(name));
        // The layer name needs only to contain the construction text somewhere. Without a layer
        // table the name stays empty.
        if (std::strstr(name, construction.Text()) != nullptr)
            continue;
        working.Append(p);
    }
    if (working.GetCount() == 0)
        return 1;
    qenList chained;
    ChainCurves(&working, &chained, kPieceTolerance, true);
    for (int32_t i = 0; i < chained.GetCount(); ++i)
        out->Append(chained.GetItem(i));
    // Curves the chaining did not take are added after the chained ones, so none is lost. With A,
    // B and C collected and B, A chained, the list receives B, A, C.
    for (int32_t i = 0; i < working.GetCount(); ++i)
        if (!chained.Find(working.GetItem(i)))
            out->Append(working.GetItem(i));
    return 1;
}


void LocalOpRegen_EnsureRegistered() {
    RegisterRows();
}
