// The extrusion and lathe rows of the profile-solid rebuilds.
#include "solids/features/profile_regen.h"

#include <memory>
#include <new>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/profile_placement.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/features/solid_sweeps.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surface_kernel.h"

namespace {

// Rebuilds extrusion and lathe solids from the entities linked to them as parents. A rebuild
// checks the solid's kind, fetches the profile and, for a lathe, works out an axis, then hands a
// plain profile straight to the sweep or revolve. A text profile takes a detour: its outlines are
// covered into a temporary surface, and a callback runs the operation on that surface while the
// outline curves still exist. Handlers are entered in the regeneration table only where the slot
// is empty.
EntData* ParentOf(EntData* entity, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(entity->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

bool IsText(EntData* e) { return e != nullptr && e->IsType(0) == QEN_TEXT; }

// The outline curves and glyph groups of one rebuild; deleted however the rebuild ends.
struct Temporaries {
    qenList curves;
    qenList groups;
    ~Temporaries() {
        DeleteEntitiesInList(&groups);
        DeleteEntitiesInList(&curves);
    }
};

void RegisterRows() {
    if (SolidRegen_GetHandler(SOLID_KIND_EXTRUDE) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_EXTRUDE, Regen_Extrude);
    if (SolidRegen_GetHandler(SOLID_KIND_LATHE) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_LATHE, Regen_Lathe);
}


// Borrowed pointers only: the arrays and the solid must outlive the callback, which holds because
// it runs before Regen_LatheText returns.
struct LatheContext {
    const double* dir;
    const double* point;
    SolidClass* solid;
};

}  // namespace

int16_t Regen_WithTextProfile(TextClass* text, TextProfileOperation operation, void* context) {
    if (text == nullptr || operation == nullptr)
        return 0;
    Temporaries temporaries;
    text->BuildOutlineCurves(&temporaries.curves, &temporaries.groups);
    if (temporaries.curves.GetCount() == 0)
        return 0;
    // Declared after the temporaries, so on return the surface is destroyed first and the curves
    // it was covered from afterwards.
    std::unique_ptr<ASurfClass> surface(new (std::nothrow) ASurfClass());
    if (!surface)
        return 0;
    surface->SetType(QEN_ASURFACE);
    if (GEI_CoverPlanarCurves(&temporaries.curves, surface.get()) == 0)
        return 0;
    return operation(surface.get(), context);
}

int16_t Regen_ExtrudeText(SolidClass* solid, TextClass* text) {
    if (solid == nullptr)
        return 0;
    // The lambda captures nothing because TextProfileOperation is a plain function pointer; the
    // solid travels through the context argument instead.
    return Regen_WithTextProfile(
        text,
        [](EntData* surface, void* c) -> int16_t {
            return GEI_SweepToBody(static_cast<SolidClass*>(c), surface) ? 1 : 0;
        },
        solid);
}

int16_t Regen_LatheText(TextClass* text, const double axisDir[3], const double axisPoint[3],
                        SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    LatheContext context{axisDir, axisPoint, solid};
    return Regen_WithTextProfile(
        text,
        [](EntData* surface, void* c) -> int16_t {
            auto* l = static_cast<LatheContext*>(c);
            // Written into the solid itself before the revolve, and not put back here when the
            // revolve fails.
            l->solid->S1 = 1;
            return GEI_RevolveProfile(surface, l->dir, l->point, l->solid);
        },
        &context);
}

int16_t Regen_Extrude(SolidClass* solid) {
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_EXTRUDE)
        return -1;
    EntData* profile = ParentOf(solid, LINK_SOLID_EXTRUDE_VEC, 1);
    if (profile == nullptr)
        return 0;
    // With dimension 2 at 0 or below, a linked second parent is ignored. The text branch does not
    // pass the up-to entity on.
    EntData* upTo = solid->Dim[2] > 0.0 ? ParentOf(solid, LINK_SOLID_EXTRUDE_VEC, 2) : nullptr;
    if (IsText(profile))
        return Regen_ExtrudeText(solid, static_cast<TextClass*>(profile));
    return GEI_SweepFeature(profile, upTo, solid);
}

int16_t Regen_Lathe(SolidClass* solid) {
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_LATHE)
        return -1;
    EntData* profile = ParentOf(solid, LINK_SOLID_LATHE_AXIS, 1);
    if (profile == nullptr)
        return 0;
    EntData* axis = ParentOf(solid, LINK_SOLID_LATHE_AXIS, 2);
    Pt3D point, dir;
    auto* curve = dynamic_cast<CurveClass*>(axis);
    // Without a curve as parent 2, or when its evaluation fails, the definition points decide: (1,
    // 0, 0) and (1, 0, 5) give that first point and dir (0, 0, 5), normalized below to (0, 0, 1).
    if (curve == nullptr || !curve->Evaluate(2, 0.0, &point, &dir)) {
        if (solid->GetNumPts() < 2)
            return 0;
        Pt3D second;
        solid->GetPts(&point, 0);
        solid->GetPts(&second, 1);
        dir = second - point;
    }
    // Two coincident points leave a zero direction, which defines no axis, so the rebuild stops
    // before the revolve.
    if (dir.Normalize() == 0)
        return 0;
    const double d[3] = {dir.x, dir.y, dir.z};
    const double p[3] = {point.x, point.y, point.z};
    if (IsText(profile))
        return Regen_LatheText(static_cast<TextClass*>(profile), d, p, solid);
    return GEI_RevolveProfile(profile, d, p, solid);
}

void ProfileRegen_EnsureRegistered() {
    RegisterRows();
}
