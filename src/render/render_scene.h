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
class qenRenderMaterial;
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
// A given renderer material is attached as it is (with materials switched on).
int16_t RENDER_ConvertEntity(RenderWorld& world, EntData* entity, rt::LiHandle material);
// The material an entity's own render properties give it (a group's for its members); null
// for an entity without one, which then wears the default material.
qenRenderMaterial* RENDER_EntityMaterial(EntData* entity);
// The material an entity without one renders with: the default material file (Render.ini's
// "DefaultDSMFile", "None.dsm" of the materials folder), read once per start of the renderer;
// when it takes the entity colour, one copy per colour (black as mid grey, 128, 128, 128). Null
// when the file cannot be read (logged once): the entity then wears the renderer's plastic.
qenRenderMaterial* RENDER_DefaultMaterial(const RGB8& entityColour);
// Reads the default material file again at the next conversion when the preference now names
// another file (a render calls it before its scene build).
void RENDER_RefreshDefaultMaterial();
// The renderer's primitive an entity keeps (0 for none).
rt::LiHandle RENDER_EntityPrimitive(EntData* entity);
// How many facets with an index out of range were dropped by the scene build (tests).
int32_t RENDER_DroppedFacetCount();
