// Document extents and the drawing pass: boxes of the document and of entity sets from the
// entities' cached bounds, the stale mark that refreshes every cache, the pass that draws the
// document, and the reset of far-away coordinates.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class qenList;
class EntData;

// Marks every entity's cached box stale (value non-zero) before the next box query.
void SetExtentsStale(uint8_t value);
// Refreshes the cache of every drawable entity when forced or stale; clears the stale mark.
void UpdateAllExtents(int16_t force);
// Box of the document's entities in a mode (-1, 1 to 6); the empty box is 1e12 .. -1e12.
void ComputeDocumentExtents(int16_t mode, double* minX, double* minY, double* minZ, double* maxX,
                            double* maxY, double* maxZ, int16_t layerFilter);
// Box of the listed entities (mode 1 world, 2 projected); null outputs are left alone.
void EntList_GetExtents(qenList* list, int16_t mode, double* minX, double* minY, double* minZ,
                        double* maxX, double* maxY, double* maxZ);
// Box of the document in mode 2, 4, 10 or 20 and its centre (zero for an empty box).
void ComputeListExtents(int16_t mode, Pt3D* centre, Pt3D* min, Pt3D* max);
// The box of an entity's referenced points (projected), or its projected cached box.
void EntityRefBox(EntData* entity, Pt3D* min, Pt3D* max);
// Draws the document into the current view (modes 1, 2, 3).
void DrawDocument(int16_t mode);
// The document's eligible entities in the current view by pass kind: 1 and 3 those not
// highlighted, then the highlighted ones over them; 2 each entity's cached box. Kind 1 while
// printing.
void DrawDocumentEntities(int16_t kind);
// One pass over the document (1 to 5); answers whether a selected drawable entity exists.
bool DrawDocumentPass(int16_t pass);
// Every point coordinate beyond +-1e12 becomes 0.
void ClampFarCoordinates();
// Refreshes the points of every entity of the document (mode 1), in list order so that a
// parent comes before what follows it: coordinates beyond +-1e12 become 0 (ClampFarCoordinates),
// then every entity that takes its points from a parent through a link (a point on a curve, the
// points along a curve, a curve built from others) is rebuilt from it, whether or not it was
// marked changed. Solids and kernel surfaces are left to the regeneration of what changed.
void EntList_RefreshPoints(int16_t mode);
