// The Edit Object pages built on the point-list editor: the B-spline, polygon and mesh pages.
#pragma once

#include "dialogs/ent_edit_mesh_pages.h"
#include "dialogs/ent_edit_point_list.h"
#include "dialogs/ent_edit_polygon_page.h"
