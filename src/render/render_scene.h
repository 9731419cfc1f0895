// The scene of a render built from the document's entities: the entities a render takes, each
// turned into renderer primitives with a material (kept with the entity for later renders),
// and the built-in default material of entities that have none.
#pragma once

#include <cstdint>
#include <vector>

#include "raytrace/li_types.h"
#include "renderdata/render_entity_filter.h"

class EntData;
class RenderWorld;
struct RGB8;

// The document's entities in list order that the filter accepts (deleted ones left out).
void RENDER_CollectEntities(const RenderFilter& filter, std::vector<EntData*>& list);
// Solids of subtypes 100 to 102 (spheres) and 150 to 152 (tori).
int16_t RENDER_IsAnalyticSolid(EntData* entity);
// Adds one entity (a text through its outline curves; a text in font 32000 adds nothing and
// succeeds). Non-zero on success; an entity type that is not rendered adds nothing and
// succeeds.
int16_t RENDER_AddObject(RenderWorld& world, EntData* entity, rt::LiHandle material = 0);
// Converts one entity, or each member of a group (with the group's material when it has one).
int16_t RENDER_ConvertEntity(RenderWorld& world, EntData* entity, rt::LiHandle material);
// The material an entity without one renders with: "plain" colour of the entity colour (black
// as (16, 16, 16)) and "plastic" reflectance at its defaults; one per colour, kept for the run.
rt::LiHandle RENDER_DefaultMaterial(const RGB8& entityColour);
// The renderer's primitive an entity keeps (0 for none).
rt::LiHandle RENDER_EntityPrimitive(EntData* entity);
// How many facets with an index out of range were dropped by the scene build (tests).
int32_t RENDER_DroppedFacetCount();
