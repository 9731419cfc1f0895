// The CGM picture writer: one binary Computer Graphics Metafile (ISO 8632-3) built in memory
// from integer VDC coordinates, colour indices and texts, and written to an open file at the
// end. Attributes are written only when their value changes; a refused operation leaves the
// buffer as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One point of a point array: x and y, and 4 bytes the writer ignores.
struct CgmPoint {
    int32_t x = 0, y = 0;
    int32_t unused = 0;
};

struct CgmPicture {
    std::vector<uint8_t> buffer;  // the elements so far
    int16_t state = 0;            // 0 before the picture, 1 picture open, 2 picture ended
    struct Colour {
        uint8_t r = 0, g = 0, b = 0;
        bool free = true;
    };
    Colour colours[256];
    int32_t coloursUsed = 0;
    int32_t pictureCount = 0;
    std::string description;
    std::string fontList;
    int32_t fontCount = 0;
    std::FILE* file = nullptr;
    int32_t vdcWidth = 0, vdcHeight = 0;
    int16_t edgeWidthMode = 1;
    // The current attributes.
    int32_t lineColour = 1, interiorStyle = 0, fillColour = 1, edgeType = 1, edgeWidth = 1,
            edgeColour = 1, edgeVisibility = 0, textFont = 1, textColour = 1, charHeight = -1;
};

// The largest VDC coordinate a picture holds (16-bit signed coordinates).
constexpr int32_t kCgmMaxVdc = 32767;

// The description the next CgmPicture_Create copies (at most 250 characters are kept).
void CgmPicture_SetDescription(const std::string& text);

// A new picture of a VDC size with the metafile header and the opening of picture 1; null
// for a size outside 1..32767 or when memory runs out.
CgmPicture* CgmPicture_Create(int32_t vdcWidth, int32_t vdcHeight);
// Ends the picture and the metafile and writes the whole buffer to the file; 1 when written.
int16_t CgmPicture_WriteFile(CgmPicture* picture, std::FILE* file);
void CgmPicture_Destroy(CgmPicture* picture);

// A colour table entry; its index, or -1 when the table is full.
int32_t cdImageColorAllocate(CgmPicture* picture, int32_t r, int32_t g, int32_t b);
// The lowest allocated, not freed entry with exactly these components; -1 when none.
int32_t CgmPicture_FindColor(const CgmPicture* picture, int32_t r, int32_t g, int32_t b);

// Attributes: -1 or the current value writes nothing and succeeds; a value out of range is
// refused (0). Results are 1 (done) or 0.
int16_t cdSetLineColor(CgmPicture* picture, int32_t index);
int16_t cdSetFillColor(CgmPicture* picture, int32_t index);
int16_t CgmPicture_SetInteriorStyle(CgmPicture* picture, int32_t style);
int16_t cdSetShapeEdgeAttrib(CgmPicture* picture, int32_t type, int32_t width, int32_t colour,
                             int32_t visibility);
int16_t cdSetTextFont(CgmPicture* picture, int32_t index);
int16_t cdSetTextColor(CgmPicture* picture, int32_t index);
int16_t cdSetTextHeight(CgmPicture* picture, int32_t height);

// Primitives; points of lines, circles (the centre), arcs, ellipses and texts must lie in the
// picture (0 <= x < width, 0 <= y < height). Polylines take 2 to 8190 points, polygons 3 to 8190.
int16_t cdLine(CgmPicture* picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int16_t cdPolyLine(CgmPicture* picture, const CgmPoint* points, int32_t n);
int16_t cdPolygon(CgmPicture* picture, const CgmPoint* points, int32_t n);
int16_t cdCircle(CgmPicture* picture, int32_t cx, int32_t cy, int32_t r);
int16_t cdArc3Pt(CgmPicture* picture, int32_t sx, int32_t sy, int32_t ix, int32_t iy,
                 int32_t ex, int32_t ey);
int16_t cdEllipse(CgmPicture* picture, int32_t cx, int32_t cy, int32_t d1x, int32_t d1y,
                  int32_t d2x, int32_t d2y);
int16_t cdText(CgmPicture* picture, int32_t x, int32_t y, const char* text);
