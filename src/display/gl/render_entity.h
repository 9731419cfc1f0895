// Shaded drawing of solids, kernel surfaces and meshes from their facets (one vertex-array call
// from display arrays kept in the entity, or face by face), the analysis and environment-map
// overlays, the entity colour of shaded pictures, the depth nudge that keeps edges visible on
// shaded faces, and the facet preparation before interactive shaded drawing and analyses.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class DisplayArrays;
class EntData;
class LayerClass;

// Draws the entity shaded in the display mode inside an open frame: the number of triangles
// (array path) or facets (face-by-face path) drawn; 0 for modes 1, 7, 8, 12 and 16, outside a
// frame and for other entities. The caller's drawing colour survives.
int32_t RENDER_DrawEntity(EntData* entity, int16_t mode);
// The overlays (environment map, curvature and draft-angle colours) of a solid or surface.
int32_t RENDER_DrawShadedEntity(EntData* entity, int16_t kind);
// The colour a mode draws the entity in; false when the mode sets none (9).
bool RENDER_EntityColor(int16_t mode, EntData* entity, RGB8* out);
// Sets it as the drawing colour.
void RENDER_SetEntityColor(int16_t mode, EntData* entity);
// The alphas of n layers drawn in order with blending so that each keeps its weight's share.
void RENDER_LayerAlphas(const double* weights, double* alphas, int32_t n);
// 3 (normals turned to the viewer) for surfaces and meshes while the display settings flip
// normals; 2 otherwise and for solids.
int16_t RENDER_GetNormalMode(EntData* entity);
// The display arrays of a solid, surface or mesh; null for other entities.
DisplayArrays* RENDER_GetDisplayArrays(EntData* entity);
// Builds the entity's indexed display arrays from its facets when they are not built (one
// display vertex for each distinct vertex and normal of a face, a quad two triangles), under a
// new serial; false when there is nothing to build them from or memory runs out. The display
// keeps them in vertex buffers from their first draw until they are freed.
bool RENDER_BuildDisplayArrays(EntData* entity);
// While the view moves, the deflection the coarse triangles of a shaded solid are made with: a
// step of an eighth of a binary order at or below half a pixel of the view (in a perspective
// view, of a pixel at the nearest depth of the solid's box); 0 when frames draw the fine
// triangles.
double RENDER_MotionDeflection(EntData* entity);
// The arrays a frame draws of the entity whose display arrays are `arrays`: while the view
// moves, a solid's coarse arrays for RENDER_MotionDeflection when they are made and would have
// fewer triangles; else `arrays`. A solid drawn without coarse arrays for its view while the
// view moves is noted: its coarse arrays, and those of every other shown solid lacking them,
// are made in the background, started at once, and never waited for. A still frame makes
// none.
DisplayArrays* RENDER_MotionArrays(EntData* entity, DisplayArrays* arrays);
// What the program does with coarse arrays when idle: the finished ones handed to their solids
// (none to a solid deleted, hidden or with another shape since its copy was made), then the
// noted ones started.
void RENDER_CoarseMeshesIdle();
// Whether coarse arrays are being made or noted.
bool RENDER_CoarseMeshesPending();
// Waits until every noted coarse mesh is made and handed over.
void RENDER_FinishCoarseMeshes();
// Abandons the coarse meshes being made or noted (waits for the worker to leave off) and
// clears the mark of coarse arrays drawn.
void RENDER_StopCoarseMeshes();
// Whether a frame drew coarse arrays since the last call (the tool that moved the view then
// draws the still picture); answers and clears the mark.
bool RENDER_TakeCoarseDrawn();
// Once OpenGL buffers hold a build the display keeps no arrays of it beside them; a reader of
// the arrays themselves calls this first: it makes them again (under a new serial) when they
// are not at hand. False as RENDER_BuildDisplayArrays.
bool RENDER_EnsureDisplayCopies(EntData* entity);
// The alpha written into every texel of a picture texture.
void RENDER_SetTextureAlpha(uint8_t alpha);
uint8_t RENDER_GetTextureAlpha();
// Free physical memory (megabytes) above which the display arrays are built.
constexpr int64_t RENDER_ARRAY_MIN_FREE_MB = 100;

// The depth nudge around edges and curves drawn over shaded faces: kinds 0 (undone by 1) and
// 2 (undone by 3); 4 and 5 are 2 and 3. 0 outside a frame, else 1.
int16_t SetDrawMode(int16_t kind, int16_t mode, EntData* entity, int16_t apply);
// Modes 2-6 and 21-26.
int16_t IsShadedMode(int16_t mode);
// Whether the dynamic display mode differs from the static one.
int16_t DrawModeChanged();

// Whether the entity is shown: not deleted, not hidden, and on no hidden layer of `layers`
// (none: every layer shows).
bool RENDER_EntityShown(EntData* e, LayerClass* layers);
// Facets every visible entity of the document; 0 when interrupted (error code 333, then reset).
int16_t FacetAllVisibleEntities();
// Attaches per-vertex analysis arrays (two colour arrays, the face evaluations) to a solid or
// kernel surface that does not have both colour arrays yet.
void PrepareFaceAnalysisArrays(int32_t count, const float* vertices, EntData* entity);
