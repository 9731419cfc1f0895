// Rebuilds of the remaining solid kinds: plain bodies, splits with their pieces, stitched and
// lofted solids, trims and shell cores.
#include "solids/features/other_regen.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "entities/surf_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "model/warp_bodies.h"
#include "solids/assembly_class.h"
#include "solids/features/feature_classes.h"
#include "solids/features/face_move_regen.h"
#include "solids/features/pending_features.h"
#include "solids/features/solid_booleans.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/features/solid_stitch_loft.h"
#include "solids/features/split_pieces.h"
#include "solids/features/xform_copy.h"

namespace {

// Looks up the n-th source of the solid through one link kind, counting from 1. Null covers both a
// failed lookup and a link with no entity behind it, so callers test just the pointer.
EntData* Parent(SolidClass* solid, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(solid->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

// Collects the sources in link order and stops at the first number without a parent. With parents
// 1 and 2 present and 3 absent, the list gets two entries and no later number is tried.
void Parents(SolidClass* solid, uint8_t kind, qenList* out) {
    for (int32_t n = 1;; ++n) {
        EntData* parent = Parent(solid, kind, n);
        if (parent == nullptr)
            break;
        out->Append(parent);
    }
}

// Kernel bodies listed in a qenList, owned here until handed on.
struct OwnedPieces {
    // Entries still non-null belong to this struct. Whoever hands a body on must null its entry,
    // or the destructor deletes a body that a solid now holds.
    std::vector<BodyData*> bodies;
    ~OwnedPieces() {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
    }
    // Copies the pointers and leaves the list itself as it was; from here on the deletion is this
    // struct's duty, so the list's bodies must not be freed elsewhere.
    void Take(qenList* list) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            bodies.push_back(static_cast<BodyData*>(list->GetItem(i)));
    }
};

// The subtype is read only after the type test, since it is compared with a surface subtype.
// CutBlank relies on this result for its cast to SurfClass.
bool IsPlane(EntData* e) {
    return e->IsType(0) == QEN_SURFACE && e->Header.subtype == kSurfPlaneSubtype;
}

// The blank cut by the tool into new bodies; false when the cut fails.
bool CutBlank(EntData* blank, EntData* tool, int16_t filter, OwnedPieces* out) {
    qenList pieces;
    if (IsPlane(tool)) {
        // A plane without stored points is taken to pass through the world origin; its normal
        // still comes from the surface.
        const Pt3D origin = tool->NumDefPts > 0 && tool->Pts ? tool->Pts[0] : Pt3D(0, 0, 0);
        const int16_t done = GEI_SplitByPlane(blank, origin,
                                              static_cast<SurfClass*>(tool)->PlaneNormal,
                                              &pieces, 0, 0);
        // The pieces are taken before the result is looked at, so bodies from a failed cut are
        // deleted with the caller's OwnedPieces. The other branches keep the same order.
        out->Take(&pieces);
        return done == 1;
    }
    if (tool->IsType(0) == QEN_ASURFACE) {
        const int16_t done = GEI_SplitOffLumps(blank, tool, &pieces);
        out->Take(&pieces);
        return done == 1;
    }
    if (tool->IsType(0) == QEN_SOLID) {
        // This call returns a number of pieces, not a 1 or 0 outcome, so the test is for more than
        // zero: a cut into 3 bodies returns 3 and must pass.
        const int16_t count = GEI_SplitBody(blank, tool, filter, &pieces);
        out->Take(&pieces);
        return count > 0;
    }
    // A tool of any other type is no failure but yields no pieces, so Regen_Split carries on with
    // an empty set of bodies.
    return true;
}

}  // namespace

int16_t Regen_PlainBody(SolidClass* solid) {
    return solid != nullptr && solid->Body != nullptr ? 1 : 0;
}

// The cut bodies go to separate piece solids linked to this one, not into the split solid itself.
// Existing pieces are reused where possible so that what refers to them survives a rebuild. A
// missing source or failed cut returns before any piece is touched.
int16_t Regen_Split(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* blank = Parent(solid, LINK_SOLID_SPLIT, 1);
    EntData* tool = Parent(solid, LINK_SOLID_SPLIT, 2);
    if (blank == nullptr || tool == nullptr)
        return 0;
    OwnedPieces made;
    if (!CutBlank(blank, tool, solid->S1, &made))
        return 0;
    SplitPieces pieces = SplitPiece_Collect(solid);
    SplitPiece_ClearUsedMarks(&pieces);
    // Matching pass: a body goes to the piece it came from.
    std::vector<bool> placed(made.bodies.size(), false);
    // This pass must finish before free pieces are given out; otherwise an unmatched body could
    // take the piece that a later body matches. Example: with pieces A and B and three bodies,
    // where body 1 matches A, body 0 then takes B and body 2 gets a new piece.
    for (size_t i = 0; i < made.bodies.size(); ++i) {
        SolidClass* piece = SplitPiece_FindMatch(made.bodies, i, &pieces);
        if (piece == nullptr)
            continue;
        GEI_SetEntity(piece, made.bodies[i], 0);
        // The piece has the body now; the null keeps the OwnedPieces destructor from deleting it.
        // Later calls of SplitPiece_FindMatch therefore see null entries for bodies already
        // placed.
        made.bodies[i] = nullptr;
        placed[i] = true;
        pieces.MarkUsed(piece);
        SplitPiece_Finish(piece);
    }
    // Assignment pass: free pieces in order, then new pieces.
    for (size_t i = 0; i < made.bodies.size(); ++i) {
        if (placed[i])
            continue;
        SolidClass* piece = SplitPiece_FirstFree(&pieces);
        if (piece == nullptr) {
            piece = new SolidClass();
            piece->SetKind(SOLID_KIND_SPLIT_PART);
            GEI_SetEntity(piece, made.bodies[i], 0);
            EntData::CopyAttributes(blank, piece);
            if (DocEntities() != nullptr)
                DocEntities()->Add(piece);
            // The link makes the new solid one of this split's pieces, which is how a later
            // rebuild can find and reuse it.
            LinkMgr::AddLink(solid, piece, LINK_SOLID_SPLIT, 0, 1);
        } else {
            GEI_SetEntity(piece, made.bodies[i], 0);
        }
        made.bodies[i] = nullptr;
        pieces.MarkUsed(piece);
        SplitPiece_Finish(piece);
    }
    // Runs after both passes because it depends on the used marks: pieces that no body reached
    // count as emptied, and are then invalidated.
    SplitPiece_MarkEmptied(&pieces);
    SplitPiece_InvalidateEmptied(&pieces);
    return 1;
}

int16_t Regen_Stitched(SolidClass* solid) {
    return GEI_SolidFromSurfaces(solid);
}

// Lofts through two or more sections. When the first is a solid other than a sketch, the loft runs
// between faces of the first two sources, and further sections and the guide curves play no part.
int16_t Regen_SectionLoft(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    qenList sections;
    Parents(solid, LINK_SOLID_SECTION, &sections);
    if (sections.GetCount() < 2)
        return 0;
    auto* first = static_cast<EntData*>(sections.GetItem(0));
    if (first->IsType(0) == QEN_SOLID &&
        static_cast<SolidClass*>(first)->GetKind() != SOLID_KIND_SKETCH)
        return GEI_LoftFaces(first, static_cast<EntData*>(sections.GetItem(1)), solid);
    qenList guides;
    Parents(solid, LINK_SOLID_GUIDECURVE, &guides);
    int16_t r = GEI_LoftSolid(&sections, &guides, solid);
    // A failed loft with a zero dimension 0 gets one more try with 1.0. The new value stays in the
    // solid, even when the second try fails too; a non-zero value is never altered.
    if (r == 0 && solid->Dim[0] == 0.0) {
        solid->Dim[0] = 1.0;
        r = GEI_LoftSolid(&sections, &guides, solid);
    }
    return r;
}

int16_t Regen_Loft(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* a = Parent(solid, LINK_SOLID_LOFT, 1);
    EntData* b = Parent(solid, LINK_SOLID_LOFT, 2);
    if (a == nullptr || b == nullptr)
        return 0;
    return GEI_LoftFaces(a, b, solid);
}

int16_t Regen_Shave(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* a = Parent(solid, LINK_SOLID_SHAVE, 1);
    EntData* b = Parent(solid, LINK_SOLID_SHAVE, 2);
    if (a == nullptr || b == nullptr)
        return 0;
    return GEI_CutWithSweep(a, b, solid);
}

// Splits the first source by the second and keeps one piece, the one whose volume is nearest in
// kind to the difference of the two source volumes. The other pieces are deleted when the function
// returns.
int16_t Regen_ShellCore(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* a = Parent(solid, LINK_SOLID_SHELL_CORE, 1);
    EntData* b = Parent(solid, LINK_SOLID_SHELL_CORE, 2);
    if (a == nullptr || b == nullptr)
        return 0;
    qenList list;
    const int16_t count = GEI_SplitBody(a, b, 1, &list);
    OwnedPieces pieces;
    pieces.Take(&list);
    if (count <= 0 || pieces.bodies.empty())
        return 0;
    double va = 0.0, vb = 0.0;
    GEI_IsClosedEntity(a, &va);
    GEI_IsClosedEntity(b, &vb);
    // The piece is chosen before anything is stored, so the pieces not kept are never left
    // behind in the solid or leaked.
    size_t chosen = pieces.bodies.size() - 1;
    for (size_t i = 0; i < pieces.bodies.size(); ++i) {
        double v = 0.0;
        if (GEI_BodyMassProps(pieces.bodies[i], &v) != 1)
            continue;
        // Compares the piece with the first volume less the second, within a share of the first.
        // For volumes 100 and 30, a piece of 70 or -70 leaves a difference of 0. The first piece
        // within the limit wins; if none is, the last piece stays chosen. The comparison is
        // strict, so a first volume of 0 matches nothing.
        if (std::abs(va - vb - std::abs(v)) < kShellCoreShare * va) {
            chosen = i;
            break;
        }
    }
    BodyData* kept = pieces.bodies[chosen];
    pieces.bodies[chosen] = nullptr;
    GEI_SetEntity(solid, kept, 0);
    return 1;
}

int16_t Regen_Assembly(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    const int16_t r = AssemblyClass::Regenerate(solid);
    // A success without a body on the solid is reported as a failure.
    return solid->Body != nullptr ? r : 0;
}

int16_t Regen_Bend(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* axis = Parent(solid, LINK_SOLID_BEND, 2);
    if (axis != nullptr) {
        Pt3D p0, p1;
        axis->GetPts(&p0, 0);
        axis->GetPts(&p1, 1);
        // An axis of no length would write a zero X axis: refused before anything changes.
        if (axis->NumDefPts < 2 || Pt3DDistance(p0, p1) == 0.0) {
            GEI_ReportText(WARP_TEXT_BEND_AXIS, solid);
            return 0;
        }
        // The axis entity overrides the solid's own placement on each rebuild. Its length is kept:
        // points (1,0,0) and (4,0,0) give an X axis of (3,0,0).
        solid->XAxis = p1 - p0;
        if (solid->NumDefPts < 1)
            solid->AssignPts(&p0, 1);
        else
            solid->SetPts(0, p0);
    }
    return GEI_BendEntity(Parent(solid, LINK_SOLID_BEND, 1), solid);
}

int16_t Regen_Twist(SolidClass* solid) {
    return solid ? GEI_TwistEntity(Parent(solid, LINK_SOLID_TWIST, 1), solid) : 0;
}

int16_t Regen_Stretch(SolidClass* solid) {
    return solid ? GEI_StretchEntity(Parent(solid, LINK_SOLID_STRETCH, 1), solid) : 0;
}

// Shares its link kind with Regen_Bend, but here parent 2 is the path curve and not a straight
// axis.
int16_t Regen_BendAlongCurve(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    return GEI_BendToPathCurve(Parent(solid, LINK_SOLID_BEND, 1),
                               Parent(solid, LINK_SOLID_BEND, 2), solid);
}

int16_t Regen_XformCopy(SolidClass* solid) {
    // A face feature's marker that was never transformed holds its own body: its placement is
    // where it stands.
    if (solid && solid->GetKind() == SOLID_KIND_XFORM_COPY_2 &&
        !XformCopy_FindRecord(solid, nullptr))
        return solid->Body ? 1 : 0;
    return XformCopy_Regenerate(solid);
}

// Parent 2 decides the form: a curve means that all parents from 2 on are parting curves and no
// plane is passed; otherwise the curve list stays empty and parent 2 is passed as the plane.
int16_t Regen_PartingLine(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    EntData* base = Parent(solid, LINK_SOLID_PARTINGLINE, 1);
    EntData* second = Parent(solid, LINK_SOLID_PARTINGLINE, 2);
    if (second == nullptr)
        return 0;
    qenList curves;
    EntData* plane = nullptr;
    if (second->GetCategory() == ENT_CATEGORY_CURVE) {
        for (int32_t n = 2;; ++n) {
            EntData* curve = Parent(solid, LINK_SOLID_PARTINGLINE, n);
            if (curve == nullptr)
                break;
            curves.Append(curve);
        }
    } else if (second->GetCategory() == QEN_SURFACE) {
        // The surface's normal and first point are copied into the solid before the taper runs, so
        // its direction and position follow the surface on each rebuild.
        if (auto* surface = dynamic_cast<SurfClass*>(second))
            solid->XAxis = surface->PlaneNormal;
        Pt3D origin;
        second->GetPts(&origin, 0);
        solid->AssignPts(&origin, 1);
        plane = second;
    } else {
        plane = second;
    }
    return GEI_EdgeTaperFeature(base, &curves, plane, solid);
}

int16_t Regen_MoveFace(SolidClass* solid) {
    return solid ? GEI_MoveFaceFeature(Parent(solid, LINK_SOLID_MOVE_FACE, 1), solid) : 0;
}

int16_t Regen_Sketch(SolidClass* solid) {
    return solid ? SketchProfile_Regenerate(solid, 1) : 0;
}

int16_t Regen_Deform(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    qenList others;
    for (int32_t n = 2;; ++n) {
        EntData* other = Parent(solid, LINK_SOLID_DEFORM, n);
        if (other == nullptr)
            break;
        others.Append(other);
    }
    // Parent 1 is the body to deform and the rest are optional; having none is passed as a null
    // list, not an empty one.
    return GEI_DeformFeature(Parent(solid, LINK_SOLID_DEFORM, 1), solid,
                             others.GetCount() > 0 ? &others : nullptr, 1);
}

void OtherRegen_Register() {
    struct Row {
        int32_t kind;
        SolidRegenHandler handler;
    };
    const Row rows[] = {
        {SOLID_KIND_BODY, Regen_PlainBody},
        {SOLID_KIND_SPLIT, Regen_Split},
        {SOLID_KIND_STITCHED, Regen_Stitched},
        {SOLID_KIND_SECTION_LOFT, Regen_SectionLoft},
        {SOLID_KIND_FACE_LOFT, Regen_Loft},
        {SOLID_KIND_TRIM, Regen_Shave},
        {SOLID_KIND_SHELL_CORE, Regen_ShellCore},
        {SOLID_KIND_ASSEMBLY, Regen_Assembly},
        {SOLID_KIND_BEND, Regen_Bend},
        {SOLID_KIND_TWIST, Regen_Twist},
        {SOLID_KIND_STRETCH, Regen_Stretch},
        {SOLID_KIND_CURVE_BEND, Regen_BendAlongCurve},
        {SOLID_KIND_XFORM_COPY, Regen_XformCopy},
        {SOLID_KIND_XFORM_COPY_2, Regen_XformCopy},
        {SOLID_KIND_PARTING_LINE, Regen_PartingLine},
        {SOLID_KIND_MOVE_FACE, Regen_MoveFace},
        {SOLID_KIND_SKETCH, Regen_Sketch},
        {SOLID_KIND_DEFORM, Regen_Deform},
    };
    // A kind that already has a handler keeps it, so a handler meant to replace one of these must
    // be registered earlier. Calling this again changes nothing.
    for (const Row& row : rows)
        if (SolidRegen_GetHandler(row.kind) == nullptr)
            SolidRegen_RegisterHandler(row.kind, row.handler);
}

