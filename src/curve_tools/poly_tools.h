// The Polygon pop-up's tools: the dispatch, rectangles by two or three points, inscribed and
// circumscribed regular polygons and stars, each with its rubber band and one undo step.
#pragma once

#include <cstdint>

class EntData;
class InputEvent;
class PolyClass;
struct Pt3D;

// Runs the pop-up's current tool (0 rectangle, 1 inscribed, 2 circumscribed, 3 star) until the
// break flag; the other cells show a prompt and wait for the next command.
void PolygonToolDispatch();

// The tools' lasting choices (for the whole run): rectangle method 0 centre and corner, 1 two
// corners, 2 centre by three points, 3 corner by three points; sides of regular polygons,
// points of stars.
struct PolyToolState {
    int16_t rectangleMethod = 0;
    int16_t sides = 6;
    int16_t starPoints = 5;
    double width = 1;   // remembered rectangle sizes, in inches
    double height = 1;
    PolyClass* lastPolygon = nullptr;
};
PolyToolState& PolygonTool_State();
void PolygonTool_Reset();

// Adds a finished polygon to the document as one undo step (text 644); 0 for none or one
// without points.
int16_t PolygonTool_Finish(PolyClass* polygon);

// The rectangle's entry-bar fields: x, y, z of point 0, width and height of the polygon (the
// work plane's origin and the remembered sizes without one).
void PolygonTool_RectangleFields(PolyClass* polygon);
// Typed x, y, z, width and height: they change the last rectangle (one undo step, text 649),
// or without one make a corner rectangle. A field that holds no finite number keeps its value.
void PolygonTool_RectangleTypedValues(char* texts, const uint8_t* changed, int16_t field,
                                      int16_t quiet);

// Rubber bands: the input's polygon (made on first use, its kind from the tool) follows the
// cursor. The rectangle band reads the remembered method.
void PolygonTool_RectangleFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);
void PolygonTool_InscribedFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);
void PolygonTool_CircumscribedFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);
void PolygonTool_StarFeedback(InputEvent* input, Pt3D* cursor, int16_t mode);
