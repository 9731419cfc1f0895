// The EPS writer's output file and the arc primitive the view's draw target writes into it
// while an EPS page is being produced (curves draw whole arcs through DrawTarget::Arc).
#pragma once

#include <cstdint>
#include <cstdio>

struct Pt3D;
struct RGB8;

// The file EPS drawing goes to (not owned); null closes the output. While none is open the
// primitives write nothing.
void EpsWriter_SetFile(std::FILE* file);
std::FILE* EpsWriter_GetFile();
// One stroked arc: centre and radius projected through the current view, angles in degrees.
void EpsWriter_Arc(const Pt3D& centre, double radius, double startAngle, double endAngle);
// One stroked path through n view-space points ("newpath", "moveto", "lineto", "stroke"); a
// single point is written as a zero-length path. Nothing for n < 1 or a point that is not finite.
void EpsWriter_Line(int32_t n, const Pt3D* points);
// One filled triangle in a colour: "newpath", the three view-plane points (moveto, lineto,
// lineto), "closepath", the colour as three fractions of 255 with "setrgbcolor", "fill stroke".
// Nothing without a file or for a point that is not finite.
void EpsWriter_FillTriangle(const RGB8& colour, const Pt3D* corners);
