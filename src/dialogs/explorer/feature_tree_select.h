// Selecting a node of the feature tree: its entity becomes the whole selection, and for a solid
// the edges its own feature made are shown on the last solid of its chain and its faces recorded
// for the transform command.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class qenDETreeItem;

// The selection callback of every node that carries an entity.
void DEFeatTree_OnNodeSelected(qenDETreeItem* node, int32_t unused);
// Clears what the previous selection showed (highlights and edge references) and redraws.
void DEFeatTree_UnhighlightSelection();
// Shows the solid's own edges on the last solid of its chain and records its own faces.
void DEFeatTree_HighlightFeature(EntData* solid);
// For the features that act on one face (kinds 225, 231, 234, 239, 244): that face's edges
// shown on the result as its edge references; true for those kinds (also when no edge bounds the
// face), false for every other.
bool DEFeatTree_HighlightFaceEdges(EntData* result, EntData* feature);
// The ids of the result's edges that bound the face, from its edge records or else its body.
std::vector<int32_t> DEFeatTree_FaceEdgeIds(EntData* result, int32_t faceId);
// The ids of the solid's edges (kind 2) or faces (kind 1), from its body or else its stored
// lists; none for anything but a solid.
std::vector<int32_t> DEFeatTree_CollectIds(EntData* solid, int16_t kind);
// The ids of the solid that its first parent (when a solid) does not have.
std::vector<int32_t> DEFeatTree_NewIds(EntData* solid, int16_t kind);
