// Interactive hidden lines of a view: the solids and kernel surfaces shown (or given) are
// coloured, faceted with their refinement and run through the hidden-line computation
// (kernel/queries/kernel_hlr.h); the segments are drawn through the draw target or collected as line
// entities carrying edge ids.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ds_line_font.h"
#include "kernel/queries/kernel_hlr.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class qenList;
class ViewClass;

// Hidden-line modes.
constexpr int16_t HLR_MODE_HIDDEN = 7;          // visible segments only
constexpr int16_t HLR_MODE_HIDDEN_DIMMED = 8;   // visible and hidden (dimmed)
constexpr int16_t HLR_MODE_DRAWING_VIEW = 20;   // visible only, collected

// Computes the hidden lines seen from eye towards target and draws them (lines null) or
// appends new line entities to lines. entities names the program entities to process, or
// null for every visible solid and surface of the current document. 1 when lines were
// computed and drawn or collected; 0 when there was nothing to compute or the kernel failed
// (reported). The view-facing call takes eye, target and the perspective shift from the view.
int16_t GEI_ComputeHiddenLinesForCamera(const Pt3D& eye, const Pt3D& target, int16_t perspective,
                                        int16_t mode, qenList* entities, qenList* lines);

// The same, seen as the view shows it: eye and target are the view's (null: the current view);
// with the perspective flag set they are shifted together so that the target projects onto
// the centre of the view. reserved and reservedPtr are accepted and not used. 0 without a view.
int16_t GEI_ComputeHiddenLines(ViewClass* view, int16_t mode, double reserved, int16_t perspective,
                               qenList* entities, qenList* lines, void* reservedPtr);

// Drops the facets of a solid's or kernel surface's body; 0 always.
int16_t GEI_DeleteFacets(EntData* entity);

// ---- the steps --------------------------------------------------------------------------
void GEI_InitHiddenLine();
bool GEI_IsHiddenLineStarted();
// Appends the drawn, displayable solids and kernel surfaces of the current document.
void GEI_CollectVisibleSolids(qenList* out);
// The bodies of the entities (solids made sure of their body), coloured and refined.
void GEI_PrepareHiddenLineBodies(qenList* entities, std::vector<BodyData*>& bodies);
// Colours the body and its edges for the entity: all in the select colour when the entity is
// highlighted without references, else the pen colour with the referenced edges and faces'
// edges in the select colour; highlighted edge ids are noted.
void GEI_ColorBodyEdges(EntData* entity, qenList* edgeRecords, BodyData* body);
// The facet parameters of the last solid of the entity's feature chain.
void GEI_GetEntityFacetParams(EntData* entity, FacetParams* params, int16_t* flag);
// Draws or collects the segments, last to first, for the mode.
void GEI_OutputHiddenLineSegments(const std::vector<KernelHlrSegment>& segments, int16_t mode,
                                  qenList* lines, qenList* entities);
// The colour of a segment (dimmed 80 % towards the background when hidden), made the current
// drawing colour.
RGB8 GEI_SegmentColor(const KernelHlrSegment& segment, int16_t visible);
// The pen of the entity owning the segment's body (found in entities, with a cache of the last
// body), after setting the drawing colour; null when there is none.
const dsLineFont* GEI_SegmentPen(const KernelHlrSegment& segment, qenList* entities,
                                 int16_t visible, const RGB8& colour);
void GEI_AddHighlightedEdgeId(int32_t id);
void GEI_ClearHighlightedEdgeIds();
// The ids noted so far (test aid).
std::vector<int32_t> GEI_HighlightedEdgeIds();
// The select colour of hidden-line colouring.
RGB8 GEI_HiddenLineSelectColor();
