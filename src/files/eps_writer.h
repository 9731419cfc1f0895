// The EPS writer's output file and the primitives the view's draw target writes into it while
// an EPS page is being produced: arcs (curves draw whole arcs through DrawTarget::Arc), lines,
// triangles and texts in a standard PostScript font.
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
// One polygon of n view-plane points filled by the even-odd rule in a colour: "newpath", the
// points (moveto, lineto...), "closepath", the colour with "setrgbcolor", "eofill". The 8 x 8
// fill patterns are not written: every pattern but 0 fills solid. Nothing without a file, for
// pattern 0, fewer than three points or a point that is not finite.
void EpsWriter_FillPolygon(const RGB8& colour, int16_t pattern, int32_t n, const Pt3D* points);
// Selects the standard PostScript font of a face's family (Courier for a mono face, Times for
// a serif one, else Helvetica; bold and italic by the style bits 1 and 2) at a size in view
// units: "/Name findfont size scalefont setfont".
void EpsWriter_SetFont(const char* faceName, double size, uint8_t flags);
// The PostScript family name EpsWriter_SetFont chooses.
const char* EpsWriter_FontName(const char* faceName, uint8_t flags);
// One text in a colour with its baseline starting at a view-plane point: "r g b setrgbcolor x
// y moveto (text) show", the text's parentheses, backslashes and bytes outside printable ASCII
// escaped. Nothing without a file or for a point that is not finite.
void EpsWriter_Text(const Pt3D& at, const char* text, const RGB8& colour);
