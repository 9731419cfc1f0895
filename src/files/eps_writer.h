// The EPS output device: File > Export "*.EPS" writes the active view as Encapsulated PostScript
// by redrawing it while the device is on; the view's drawing primitives send lines, arcs, shaded
// triangles, filled polygons and texts to the operations here. Numbers are written locale-free
// and every line ends in CR LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

class FileSpec;
struct Pt3D;
struct RGB8;

// Where the page puts a scaled view point: page x = view x * xScale - left, page y = view y *
// yScale - bottom (y up). EpsWriter_Write takes the scales from the view and the corner from the
// widened extents, so the drawing stands upright in the header's box from (0, 0).
struct EpsPageFrame {
    double xScale = 1.0, yScale = 1.0;  // pixels per view unit
    double left = 0.0, bottom = 0.0;    // the scaled box's lower-left corner
};

// Writes the whole file: header, prolog, the redraw of the active view with the device on,
// trailer. False (nothing written, no redraw) when the file cannot be created or there is no
// view to draw.
bool EpsWriter_Write(const FileSpec& spec);

// The device is on: drawing primitives route their output here. Only a device scope turns it
// on, and its end turns it off on every path.
bool EpsWriter_Active();
class EpsDeviceScope {
public:
    // Opens the device on an open file (not owned) with a page frame.
    EpsDeviceScope(std::FILE* file, const EpsPageFrame& frame);
    ~EpsDeviceScope();
    EpsDeviceScope(const EpsDeviceScope&) = delete;
    EpsDeviceScope& operator=(const EpsDeviceScope&) = delete;

private:
    std::FILE* previousFile_;
    EpsPageFrame previousFrame_;
};

// The fixed PostScript prolog: the user-screen and pattern procedures and the 40 fill patterns.
const char* EpsWriter_Prolog();

// Each operation writes nothing while the device is off or for a point that is not finite.
// A stroked polyline through n view-space points (the caller has projected them).
void EpsWriter_Line(int32_t n, const Pt3D* points);
// A stroked circle: model centre, model radius, angles in degrees.
void EpsWriter_Arc(const Pt3D& centre, double radius, double startAngle, double endAngle);
// A filled triangle of view-plane points in a colour.
void EpsWriter_FillTriangle(const RGB8& colour, double x0, double y0, double x1, double y1,
                            double x2, double y2);
void EpsWriter_FillTriangle(const RGB8& colour, float x0, float y0, float x1, float y1, float x2,
                            float y2);
// A filled polygon of n model points: pattern 1 solid in the colour, 2..39 the prolog's
// pattern of that number, above 39 solid in the colour; nothing for pattern 0 or fewer than
// three points.
void EpsWriter_FillPolygon(const RGB8& colour, int16_t pattern, int32_t n, const Pt3D* points);
// Selects the PostScript font for the following texts: a face name, a size in pixels and the
// style bits (1 bold, 2 italic).
void EpsWriter_SetFont(const char* faceName, int32_t size, uint8_t flags);
// The standard PostScript font for a face name and style bits.
const char* EpsWriter_MapFont(const char* faceName, uint8_t flags);
// A one-line text at a window pixel of the current view, in a colour.
void EpsWriter_Text(const RGB8& colour, int32_t x, int32_t y, const char* text);

// The 24-character local-time text of the file headers ("Sun Dec 20 13:05:09 2026"), made
// without the C library's locale.
void FileOut_TimeText(std::time_t when, char out[25]);
