// What an entity is and measures, as lines of the entity context menu: its name line and the
// lengths, radii and angles of its kind; one summary line for several entities. Also the edge
// curves of solids and kernel surfaces: the curve under a pick on an edge, and the body that
// owns a given edge curve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CurveClass;
class EntData;
class PopupMenu;
class qenList;

// Longest text of a menu line (a name from the user or a file is cut there).
constexpr size_t kEntityInfoLineMax = 255;

// The name line, then the lines of the entity's kind: a line its length (618); a circle its
// diameter (378) and circumference (2114) when it is whole, else radius (2119), start (2117),
// end (2118) and arc length (2120); a conic its Rho (254) and length; splines and kernel curves
// their length; an ellipse its radii (2115, 2116) and length (2114 whole, else the two angles
// and 618). Lengths in the document's unit, angles in degrees, minutes and seconds.
std::vector<std::string> EntityInfo_LineTexts(EntData* entity);
// The one line for several entities: the count, their common class or kind name when they share
// one, and text 2334.
std::string EntityInfo_SummaryText(const std::vector<EntData*>& entities);
// Add those lines to the menu as items numbered from *counter, which each line advances.
void EntityInfo_Lines(EntData* entity, int32_t* counter, PopupMenu* menu);
// One entity: its lines; several: the summary line.
void EntityInfo_Summary(const std::vector<EntData*>& entities, int32_t* counter, PopupMenu* menu);

// The edge curve of a solid or kernel surface under the selection's first item when that item
// is an edge pick; null otherwise.
CurveClass* EdgeCurveUnderPick(EntData* entity);
// The first edge curve of a solid or kernel surface with the edge id; null when none has it.
CurveClass* EdgeCurveOfBody(EntData* body, int32_t edgeId);
// The shown, live solid or kernel surface of the document whose edge curves hold one equal to
// the curve (same edge id, midpoints within 0.001); the first in the document; null for a
// curve without an edge id.
EntData* FindEdgeCurveOwner(EntData* curve);
// Whether the list of edge curves holds one with the curve's edge id and midpoint.
bool EdgeList_HasCurve(CurveClass* curve, const qenList& edgeCurves);
