// The depth-sorted facet list: an entity's facets cut into triangles in view space, split until
// no side is longer than 5 percent of the view window's width, kept only inside the window and
// sorted farthest first, for output devices that cannot hide surfaces by depth.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class EntData;
struct Pt3D;

// One triangle of the list.
struct FacetItem {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // corners in view coordinates
    double depth = 0;      // mean view-space z of the corners; larger is nearer
    float normal[3] = {0, 0, 0};  // unit normal of the unsplit facet, model space
    RGB8 colour;
    int16_t outline = 0;   // 1: the triangle's edges are drawn too
};

// The one list (owned here).
struct FacetList {
    FacetItem* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int16_t outline = 0;  // the outline flag of the entity being added
};
extern FacetList gFacetList;

// Builds the sorted list of one entity: frees the previous list and allocates the capacity (at
// least one item). 0 (and no list) when an allocation fails; else 1 with the items and count,
// which stay owned by the list.
int16_t FacetList_Build(EntData* entity, int32_t capacity, FacetItem** items, int32_t* count);
// Adds the entity's triangles in the colour (a group: its members'); 0 on an allocation failure.
int16_t FacetList_AddEntity(EntData* entity, const RGB8& colour, int16_t mode);
// A model-space triangle with its corner normals (normals are not read).
int16_t FacetList_AddTriangle(const Pt3D* corners, const Pt3D* normals, const RGB8& colour);
int16_t FacetList_AddQuad(const Pt3D* corners, const Pt3D* normals, const RGB8& colour);
// first: corners in model space (the normal is computed, the corners projected, a triangle with
// no corner in the window dropped); later calls: corners in view space with the given normal.
int16_t FacetList_SubdivideTriangle(const Pt3D* corners, const Pt3D* normal, const RGB8& colour,
                                    bool first);
// Appends a view-space triangle whose corners all lie inside the window (others: nothing, 1).
int16_t FacetList_Store(const Pt3D* corners, const Pt3D& normal, const RGB8& colour);
// Heap sort by depth, ascending (farthest first).
void FacetList_SortByDepth();
// Frees the list.
void FacetList_Free();
// Allocates an empty list of the capacity (at least 1); false when the allocation fails.
bool FacetList_Allocate(int32_t capacity);
