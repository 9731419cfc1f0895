// The Edit Object pages of the kinds of entity (points, curves, meshes, annotations, instances,
// lights, pictures), of display settings and of materials. Each holds its place in the
// palette's page order with its kind id; until a page has its fields it refuses every entity,
// so it never shows.
#pragma once

#include <cstdint>

#include "dialogs/edit_object/ent_edit_conic_helix_pages.h"
#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/ent_edit_decal_page.h"
#include "dialogs/edit_object/ent_edit_dim_pages.h"
#include "dialogs/edit_object/ent_edit_display_page.h"
#include "dialogs/edit_object/ent_edit_light_page.h"
#include "dialogs/edit_object/ent_edit_material_pages.h"
#include "dialogs/edit_object/ent_edit_page.h"
#include "dialogs/edit_object/ent_edit_point_list_pages.h"

#define ZD_KIND_PAGE(Class, Base, kind)                                             \
    class Class : public Base {                                                     \
    public:                                                                         \
        static constexpr int32_t kKindId = kind;                                    \
        Class(qenEntEditDlgC* palette, const char* title, int32_t flags)            \
            : Base(palette, kKindId, title, flags) {}                               \
    };

