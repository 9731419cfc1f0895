// The sheet copies of a drawing view's members (its content at the drawing scale where its
// frame lies on the sheet), and dissolving drawing views into them.
#pragma once

#include <cstdint>
#include <vector>

class AuxViewClass;
class EntData;
class Matrix3D;

// The placement of a drawing view's own view-plane coordinates on the sheet: scaled by the
// drawing scale about the sheet point that shows the view-plane origin.
struct DrawingViewPlacement {
    double scale = 1.0;
    double originX = 0, originY = 0;  // the sheet point of the view-plane origin
};
DrawingViewPlacement DrawingView_Placement(AuxViewClass* view);

// Appends new sheet copies of the members (kinds 91, 93 and 97: curves, points, texts, the
// members of groups, hatches as their lines and a group, dimensions at the drawing scale; a
// shaded view its picture, its curves when it draws lines, and its dimensions), the label and
// a detail view's circle to a list; the caller owns them. Nothing of the drawing view changes.
// How the sheet copies of solids get their display: none (they are not shown), all of it now,
// or their edges now and their facets from DrawingView_FacetSheetSolids.
enum : int16_t {
    kSheetSolidDisplayNone = 0,
    kSheetSolidDisplayNow = 1,
    kSheetSolidFacetsLater = 2,
};
void DrawingView_MakeSheetEntities(AuxViewClass* view, std::vector<EntData*>* list,
                                   int16_t rebuildSolidDisplay);
// Whether the projections of a view's curves onto the sheet are fitted several at a time on the
// workers before the copies are made in turn (the default), or each as its copy is made. The
// copies, their order and their ids are the same either way. Answers the setting before.
bool DrawingView_SetFitOnWorkers(bool on);
// How many sheet copies have taken a projection fitted ahead on the workers so far.
int64_t DrawingView_FitsTakenAhead();
// The facets of sheet solids whose edges were made with kSheetSolidFacetsLater, as their
// display would have made them: their meshes several at a time on the workers, then each
// solid's facets read out in turn. Entities other than solids are passed over.
void DrawingView_FacetSheetSolids(const std::vector<EntData*>& solids);
// The label under the frame as a text entity, when the drawing view shows its label.
void DrawingView_MakeLabelText(AuxViewClass* view, std::vector<EntData*>* list);
// A detail view's circle (centre point 2, through point 3) where the sheet shows it.
void DrawingView_MakeSheetDetailCircle(AuxViewClass* view, const Matrix3D& viewTransform,
                                       const Matrix3D& placement, std::vector<EntData*>* list);
// A hatch's lines (each with its pen) and a group of them (with its pen) appended to the list;
// the group and the last line handed back (null when the hatch has no line).
void ExplodeHatchToGroup(EntData* hatch, std::vector<EntData*>* list, EntData** group,
                         EntData** lastLine);
// Arrow sizes and pattern scales of the entities' pens times a factor (none for 1 or 0).
void ScaleSheetPens(const std::vector<EntData*>& list, double factor);
// Moves an entity (a group by its reference curve) so that its reference point lies on the
// plane through the origin facing the window's view. True when it was moved.
bool MoveOntoSheetPlane(EntData* entity, EntData* reference);

// Hands a drawing view's content to the document as plain entities. With facetsLater its solids
// get their edges only and are appended there, for DrawingView_FacetSheetSolids (several views
// dissolved in turn have their solids meshed together).
void ExplodeDrawingView(AuxViewClass* view, std::vector<EntData*>* facetsLater = nullptr);
// Every drawing view of the document: its content handed over, it marked deleted (2) and its
// links cut. The document reader calls it right after a read.
void DeleteAllDrawingViews();
