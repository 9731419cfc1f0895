// The Polygon pop-up's tools: the dispatch, rectangles by two or three points with their method
// buttons, inscribed and circumscribed regular polygons and stars, polygons through clicked
// points and from picked curves; the lines option, Ctrl copies and typed values they share.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class InputEvent;
class PolyClass;
struct Pt3D;

// Runs the pop-up's current tool (0 rectangle, 1 inscribed, 2 circumscribed, 3 star, 4 points,
// 5 from curves) until the break flag; other cells show a prompt and wait for the next command.
void PolygonToolDispatch();

// The tools' lasting choices (for the whole run): rectangle method 0 centre and corner, 1 two
// corners, 2 centre by three points, 3 corner by three points; sides of regular polygons,
// points of stars; the remembered sizes (inches); the lines option (1: a finished polygon
// becomes separate lines, kept in madeLines).
struct PolyToolState {
    int16_t rectangleMethod = 0;
    int16_t sides = 6;
    int16_t starPoints = 5;
    double width = 1;
    double height = 1;
    double radius = 5;
    double starOuter = 5;
    double starInner = 5;
    int16_t linesOption = 0;
    PolyClass* lastPolygon = nullptr;
    std::vector<EntData*> madeLines;
};
PolyToolState& PolygonTool_State();
// Two points closer than 1e-6 on every axis.
bool PolygonTool_SamePoint(const Pt3D& a, const Pt3D& b);
// The plane of a new polygon: the face under the cursor, else the work plane.
void PolygonTool_PlaneAxes(Pt3D axes[2]);
void PolygonTool_Reset();
// The remembered sizes follow the document unit: 10 mm in millimetres, 1 cm in centimetres;
// other units keep them. Called when the pop-up is built and when the unit changes.
void PolygonTool_SetUnitDefaults();

// Adds a finished polygon to the document as one undo step (text 644); 0 for none or one
// without points. With the lines option the polygon is replaced by lines (left deleted).
int16_t PolygonTool_Finish(PolyClass* polygon);
// The lines option: the polygon's outline as selected lines, listed as the made lines.
void PolygonTool_ExplodeToLines(PolyClass* polygon);
// After typed values changed a polygon: its made lines are deleted and made again.
void PolygonTool_ReplaceLines(PolyClass* polygon);
// The made lines out of the selection (the next click of a tool).
void PolygonTool_DeselectMadeLines();

// The Ctrl hook of every polygon tool: a fresh Ctrl press with a last polygon shows text 650
// and places copies of it at each click until Ctrl is released. Answers 1.
int16_t PolygonTool_CtrlHook(int16_t code);
void PolygonTool_CopyMode();

// The entry-bar fields: x, y, z of point 0 and the polygon's sizes (the work plane's origin
// and the remembered values without a polygon).
void PolygonTool_RectangleFields(PolyClass* polygon);
void PolygonTool_RegularFields(PolyClass* polygon);
void PolygonTool_StarFields(PolyClass* polygon);
void PolygonTool_ArbitraryFields(const Pt3D* point);
// Typed values. Rectangles: x, y, z, width and height change the last rectangle (one undo
// step, text 649), or without one make a corner rectangle. Regular polygons: x, y, z,
// diameter, sides (3 to 100); stars: x, y, z, outer and inner diameter, points (3 to 50); a
// count out of range beeps and changes nothing; they change the last polygon of their own kind
// (text 646) or make one. A field that holds no finite number keeps its value.
void PolygonTool_RectangleTypedValues(char* texts, const uint8_t* changed, int16_t field,
                                      int16_t quiet);
void PolygonTool_RegularTypedValues(char* texts, const uint8_t* changed, int16_t field,
                                    int16_t quiet);
void PolygonTool_StarTypedValues(char* texts, const uint8_t* changed, int16_t field,
                                 int16_t quiet);
// Arbitrary points: the typed point replaces the running input's last point.
void PolygonTool_ArbitraryTypedPoint(char* texts, const uint8_t* changed, int16_t field,
                                     int16_t quiet);

// Rubber bands: the input's polygon (made on first use, its kind from the tool) follows the
// cursor. The rectangle band reads the remembered method.
void PolygonTool_RectangleFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);
void PolygonTool_InscribedFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);
void PolygonTool_CircumscribedFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);
void PolygonTool_StarFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);
// Points polygon: from the second point on a point polygon through the clicked points and the
// cursor; a click back on the first point (after two more) ends the input with a beep.
void PolygonTool_ArbitraryFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);

// The two free-form tools (pop-up cells 4 and 5).
void PolygonTool_Arbitrary();
void PolygonTool_FromCurves();
// A polygon from the selected curves, in selection order (one undo step, text 657); null when
// nothing is selected.
PolyClass* PolygonTool_FromSelectedCurves();
