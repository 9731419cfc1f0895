// The base of the Edit Object pages of solid features, which edits the feature solid a picked
// face belongs to. The pages themselves are in primitive_pages.h (primitives),
// shell_hole_blend_pages.h (shells, holes, blends), boss_array_pages.h (bosses, linear arrays,
// duplicates), draft_parting_pages.h (drafts, partings), profile_pages.h (profile solids),
// local_op_pages.h (local face operations), warp_stitch_pages.h (warps, stitches) and
// rib_sketch_skin_pages.h (ribs, sketches, skins); the surface pages are in surface_pages.h.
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
