// Polylines drawn into the current window's current view (gCurrentView): every entity, tool and
// feedback mark draws its lines here. The output is chosen by the application context's flags:
// the EPS file, the device (window surface, printer page or captured picture through the W2D_
// layer) or the OpenGL pass; the pen's dash pattern is laid along the whole line in model units,
// true-width lines become filled bands on paper, device lines are clipped to the view box, and
// the pen's arrowheads are added at the ends.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"

// The longest dash table: the count and nine lengths.
constexpr int32_t kDashTableSize = 10;

// Draws n model points as a polyline with the pen's pattern, weight and arrowheads (none: a
// plain solid line without arrowheads) in the current colour and draw mode. Nothing without a
// current view or for n < 1. Every point array is taken as three doubles a point (the kind is
// kept for callers). This form projects the array in place on the device and EPS paths (it then
// holds view coordinates); the const form works on a copy.
void ViewDrawPolyline(int32_t n, Pt3D* points, const dsLineFont* pen, int16_t kind);
void ViewDrawPolyline(int32_t n, const Pt3D* points, const dsLineFont* pen, int16_t kind);
// The polyline of float points straight through OpenGL (SYS_DrawPolylineF), the same pixels as
// ViewDrawPolyline draws for them; false, drawing nothing, where that would take another way: no
// view, a patterned pen or arrowheads, or drawing that does not go to an OpenGL window.
bool ViewDrawPolylineF(int32_t n, const DPt3D* points, const dsLineFont* pen);
// count separate segments (x, y, z of both ends of each) through OpenGL as an unpatterned
// polyline goes there (SYS_DrawLineSegmentsF); false, drawing nothing, without a view or when
// the drawing does not go to an OpenGL window (the device, paper, EPS files).
bool ViewDrawLineSegments(int32_t count, const float* ends);

// The six-bit clip code of a view-space point against the current view box: 2 right, 1 left,
// 8 above, 4 below; 32 in front and 16 behind only while the display settings clip depth.
int16_t ViewClipOutcode(const Pt3D& point);
// Clips the view-space segment p-q to the view box in place; true when part of it is visible.
// `moved` is set when a step moved a point; `steps` (may be null) receives the steps taken. A
// segment that needs more than 8 steps is dropped with a note on the message line.
bool ViewDrawClippedLine(Pt3D* p, Pt3D* q, bool* moved, int32_t* steps = nullptr);

// The device steps (view-space points).
int32_t ViewDrawPolylineDevice(int32_t n, const Pt3D* points);
void ViewDrawPatternDevice(const dsLineFont* pen, int32_t n, const Pt3D* points);
void ViewDrawWideLine(int32_t n, const Pt3D* points, double width);
void LayDashesDevice(int32_t n, const Pt3D* points, const double* table, double width);
void DrawPolylinePieceDevice(double a, double b, const Pt3D* points, int32_t n, double width);
// The point at arc length s along the polyline and its segment (0 .. n-2).
Pt3D PolylinePointAtLength(const Pt3D* points, int32_t n, double s, int32_t* segment);

// The OpenGL steps (model-space points).
void ViewDrawPatternGL(const dsLineFont* pen, int32_t n, const Pt3D* points);
void LayDashesGL(int32_t n, const Pt3D* points, const double* table);
void LayDotsGL(int32_t n, const Pt3D* points, const double* table);
void DrawPolylinePieceGL(double a, double b, const Pt3D* points, int32_t n);

// The pen's arrowheads at the ends: ends holds points 0, 1, n-2 and n-1 in model space.
void ViewDrawPolylineArrows(const dsLineFont* pen, const Pt3D* ends, int32_t count, int16_t kind);

// The width of true-width drawing in view units: a weight above 0 as it stands; otherwise minus
// the view length of the weight's pixels (a negative result: a band that wide).
double PenWidthInView(const dsLineFont* pen);

// A point symbol at a model point in a draw mode (see view_draw_marks.h for the other marks).
void ViewDrawPointSymbol(const Pt3D* point, int16_t mode);
// The mark of an open end of a curve chain: a 5 x 5 pixel square and four ticks 4 to 8 pixels
// out, in the current colour and pen.
void ViewDrawOpenEndMark(const Pt3D* point);
