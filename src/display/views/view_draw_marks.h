// Small drawing primitives of the current view: marks at model points (cross, square, diamond,
// target), the vector arrow's companions (boxes and their extents), a dashed line of screen-size
// dashes, the packed polyline lists that surface entities keep for their display lines, a row
// of grid dots, and the etched separator lines of owner-drawn grids.
#pragma once

#include <cstdint>

#include "math/dpt3d.h"
#include "math/pt3d.h"

// A 4-pixel OpenGL point, or an inverted cross (6 x 2 and 2 x 6 pixels) on the device.
void ViewDrawPointMark(const Pt3D* point);
// A 4-pixel point (4 + 2 x SelectSize in mode 10), or a 5 x 5 device square erased, filled or
// inverted by the mode.
void ViewDrawPointSquare(const Pt3D* point, int16_t mode);
// The diamond's half size on the device for a draw mode: 3 pixels (3 x output scale x 0.75,
// rounded half away from zero, off-screen), plus 2 x SelectSize in mode 10.
int16_t ViewPointSymbolHalfSize(int16_t mode);
// Device only: kinds 1, 2, 10 draw a circle of radius 8 with two black kites; 0, -2, -10 erase
// the circle with the background; other kinds draw nothing.
void ViewDrawTargetMark(int16_t kind, const Pt3D* point);
// The axis box with opposite corners a and b: two rings and four side edges.
void ViewDrawBox(const Pt3D* a, const Pt3D* b);
// The twelve edges of eight corners (any box); an edge whose pixels repeat an earlier edge's
// (same start and end, in order) is drawn once.
void ViewDrawBoxEdges(const Pt3D* corners);
// The view-space box of the axis box a-b (draws nothing).
void ViewBoxExtents(const Pt3D* a, const Pt3D* b, Pt3D* minimum, Pt3D* maximum);
// A line of about 3-pixel dashes and gaps at any zoom; drawn whole when shorter than 3 pixels.
void ViewDrawDottedLine(const Pt3D* a, const Pt3D* b);
// count dots from the point, each step (dx, dy, dz) from the last: 2-pixel OpenGL points or
// single device pixels inside the view.
void ViewDrawPointRow(int32_t count, const Pt3D* point, double dx, double dy, double dz);

// Packed polyline lists: element 0's x holds the number of polylines; each polyline is one
// element whose x holds its point count, followed by its points.
struct PolylineListOwner {
    DPt3D* list = nullptr;
    int32_t capacity = 0;  // elements allocated
};
// The index after the last polyline; 0 for a null list.
int32_t PolylineList_End(const DPt3D* list);
// Appends a polyline (the capacity grows to needed + 500 elements when short); the list, or
// null for a null list or when memory runs out (the old list is then kept by the owner).
DPt3D* PolylineList_Append(PolylineListOwner* owner, const Pt3D* points, int32_t count);
// Kind 5 only: each polyline drawn without pen.
void ViewDrawPolylineList(int16_t kind, const DPt3D* list);

// Etched lines (device pixels): two lines side by side in the button shadow and highlight
// colours (raised: the other way about).
void DrawEtchedLineH(int16_t x0, int16_t y, int16_t x1, bool raised);
void DrawEtchedLineV(int16_t x, int16_t y0, int16_t y1, bool raised);
