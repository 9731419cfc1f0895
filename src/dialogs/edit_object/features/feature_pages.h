// The Edit Object pages of solid features: the base of the solid pages, which edits the feature
// solid a picked face belongs to, and one class per kind of feature with its page kind id. The
// primitive pages (primitive_pages.h) edit their solids; the pages declared here still refuse
// every entity (no other feature has its fields on a page yet), so none shows. The surface
// pages are in surface_pages.h.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_page.h"

class qenSolidEditPage : public qenEntEditCtlPage {
public:
    qenSolidEditPage(qenEntEditDlgC* palette, int32_t kindId, const char* title, int32_t flags);
    // Offers the entity the item stands for (a picked face: the solid of its feature; a
    // drawing-view curve: its model entity); false when that entity is listed already.
    int16_t CanEdit(SelectSet* selection, int32_t index) override;
    // A null entity: the applicable flag. Any entity: refused (a page of its own kinds says
    // otherwise).
    int16_t Accept(EntData* entity) override;
};

// A feature page whose kind id is fixed by its class.
#define ZD_FEATURE_PAGE(Class, Base, kind)                                          \
    class Class : public Base {                                                     \
    public:                                                                         \
        static constexpr int32_t kKindId = kind;                                    \
        Class(qenEntEditDlgC* palette, const char* title, int32_t flags)            \
            : Base(palette, kKindId, title, flags) {}                               \
    };

// Solid features (the primitives are in primitive_pages.h, shells, holes and blends in
// shell_hole_blend_pages.h, the local face operations in local_op_pages.h, warps and stitches in
// warp_stitch_pages.h, ribs, sketches and skins in rib_sketch_skin_pages.h; the surface pages
// are in surface_pages.h).
ZD_FEATURE_PAGE(qenSolLinearArrayEditPage, qenSolidEditPage, 97)
ZD_FEATURE_PAGE(qenSolDuplicateEditPage, qenSolidEditPage, 97)
ZD_FEATURE_PAGE(qenSolBossEditPage, qenSolidEditPage, 37)
ZD_FEATURE_PAGE(qenSolDraftEditPage, qenSolidEditPage, 38)
ZD_FEATURE_PAGE(qenSolPartingEditPage, qenSolidEditPage, 39)
ZD_FEATURE_PAGE(qenSolCutoutEditPage, qenSolidEditPage, 40)
ZD_FEATURE_PAGE(qenSolAddonEditPage, qenSolidEditPage, 41)
ZD_FEATURE_PAGE(qenSolLoftEditPage, qenSolidEditPage, 80)
ZD_FEATURE_PAGE(qenSolLatheEditPage, qenSolidEditPage, 42)
ZD_FEATURE_PAGE(qenSolExtrudeEditPage, qenSolidEditPage, 43)
ZD_FEATURE_PAGE(qenSolSweepEditPage, qenSolidEditPage, 44)
ZD_FEATURE_PAGE(qenSolPipeEditPage, qenSolidEditPage, 45)
