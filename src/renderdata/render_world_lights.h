// Light entities in the render world: the conversion of one light into a light shader of a
// world, the renderer's fall-off code and the shadow values of a light.
#pragma once

#include <cstdint>

class LightClass;
class RenderWorld;
class qenRenderProps;
class qenShaderLight;

// Adds the light to the world (the application's world when null), its intensity times the
// scale. Non-zero when a light shader was added; an ambient light adds the shared ambient
// values, and nothing while the world's settings leave ambient light out.
int16_t RENDER_LightEntityToWorld(LightClass* light, double scale, RenderWorld* world);
// 2 to 5 stay; everything else is 1 (no fall-off).
int16_t RENDER_FallOffCode(int16_t code);
// The shadow edge of the light's softness (5: its own resolution, softness and quality) and
// its scattering.
void RENDER_ApplyLightShadows(qenShaderLight* shader, const LightClass& light);
// Fits render properties for a light's own geometry: the material takes the entity colour, the
// geometry is double sided and neither casts nor receives shadows.
void RENDER_InitLightRenderProps(qenRenderProps* props);
// The render properties of a line or area light (link kind 87); made from "LightDefault.dsm" of
// the materials folder, linked, added to the document and recorded for undo when it has none.
// Null only when they cannot be made.
qenRenderProps* RENDER_LightRenderProps(LightClass* light);
