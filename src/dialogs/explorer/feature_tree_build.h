// What the feature tree lists and when it is rebuilt: one node per selected entity, last in the
// document first, with its kind's icon, its link counts, its status mark and the entities that
// carry its render properties and decals below it.
#pragma once

#include <cstdint>

class EntData;
class qenDEObjsTreeItem;
class qenDETreeItem;

// Most top-level nodes of one build.
constexpr int32_t kDEMaxListed = 1350;
// The icon of the render group node and the default icon.
constexpr int16_t kDERenderGroupIcon = 296;
constexpr int16_t kDEDefaultIcon = 6129;

// 0 full rebuild, 1 the status marks only, 2 clear the tree. Nothing is built while the palette
// is hidden, another tab is current, no drawing window is active or the tree-refresh switch is
// off; the page stays dirty then and rebuilds when it is next shown.
void DEFeatTree_Rebuild(int16_t mode);
// While rebuilds are deferred (a node's menu command runs) a rebuild only marks the page dirty
// and is remembered; ending the deferral runs the remembered rebuild once, the full one when any
// asked for it. A clear (mode 2) is never deferred.
void DEFeatTree_DeferRebuilds(bool defer);
bool DEFeatTree_RebuildsDeferred();
// The refresh of the node menu: the page rebuilt keeping its expanded and selected nodes, at
// once or, while rebuilds are deferred, when they end.
void DEFeatTree_RequestRefresh();
// The same with the members of highlighted groups unhighlighted while it runs, so a selected
// group is one node.
void DEFeatTree_Update(int16_t mode);
// The top-level nodes from the highlighted entities (after the tree and the table were cleared).
void DEFeatTree_BuildSelected();
// The node of one entity at the top level; null for a null, deleted or hidden entity.
qenDEObjsTreeItem* DEFeatTree_AddSelected(EntData* entity);
// The entity's node at the top level of the page; null without a page.
qenDEObjsTreeItem* DEFeatTree_AddTopNode(EntData* entity);
// A node for the entity below the parent (top level without one), with the prefix; null when
// the tree refused it.
qenDEObjsTreeItem* DEFeatTree_AddNode(EntData* entity, qenDETreeItem* parent, const char* prefix);
// The entity's render properties, decals (and a light's kind-58 children) below its node;
// answers how many there were.
int32_t DEFeatTree_AddRenderLinks(EntData* entity, qenDETreeItem* node);
bool DEFeatTree_HasRenderLinks(int32_t typeCode);
// The picture id of the entity's kind; 6129 for a null entity and kinds without their own.
int16_t DEFeatTree_GetIcon(EntData* entity);
// The " [parents/children/flagged]" suffix of the entity's node.
void DEFeatTree_LinkCounts(EntData* entity, int32_t* parents, int32_t* children, int32_t* flagged);
