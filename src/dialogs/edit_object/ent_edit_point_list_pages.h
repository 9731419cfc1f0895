// The Edit Object pages built on the point-list editor: the B-spline, polygon and mesh pages.
#pragma once

#include "dialogs/edit_object/ent_edit_mesh_pages.h"
#include "dialogs/edit_object/ent_edit_point_list.h"
#include "dialogs/edit_object/ent_edit_polygon_page.h"
