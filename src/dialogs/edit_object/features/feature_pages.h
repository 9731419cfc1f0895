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
// shell_hole_blend_pages.h; the surface pages are in surface_pages.h).
ZD_FEATURE_PAGE(qenSolFaceMoveEditPage, qenSolidEditPage, 67)
ZD_FEATURE_PAGE(qenSolThickenEditPage, qenSolidEditPage, 68)
ZD_FEATURE_PAGE(qenSolDeformEditPage, qenSolidEditPage, 70)
ZD_FEATURE_PAGE(qenSolOffsetFacePage, qenSolidEditPage, 82)
ZD_FEATURE_PAGE(qenSolBendEditPage, qenSolidEditPage, 83)
ZD_FEATURE_PAGE(qenSolStitchEditPage, qenSolidEditPage, 84)
ZD_FEATURE_PAGE(qenSolSketchEditPage, qenSolidEditPage, 91)
ZD_FEATURE_PAGE(qenSolRibEditPage, qenSolidEditPage, 92)
ZD_FEATURE_PAGE(qenSolTwistEditPage, qenSolidEditPage, 98)
ZD_FEATURE_PAGE(qenSolStretchEditPage, qenSolidEditPage, 99)
ZD_FEATURE_PAGE(qenSolSkinEditPage, qenSolidEditPage, 100)
