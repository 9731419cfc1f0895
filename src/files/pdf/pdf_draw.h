// The drawing of model objects on the open page of a PDF document: lines and polylines with
// their dash patterns, every other curve as Bézier segments of its export spline, texts in
// the writer's font resources, polygons (filled or not), hatch segments, pictures placed
// from the document's image table, and groups, dimensions and drawing views as their plain
// parts.
#pragma once

#include <cstdint>
#include <string>

class EntData;
class PdfDocument;

// Draws one object on the open page; a null object, or a kind not drawn, writes nothing.
void PdfDraw_Entity(PdfDocument& doc, EntData* entity);

// The width a line-style weight gives on the page: 0 gives 0.1 / 50, a negative weight is a
// width in inches (-72 w points), a positive one w / 50.
double PdfDraw_PenWidth(float weight);
// A text as a PDF string body: a backslash before "(", ")" and "\", cut once 255 bytes are
// written and never between a backslash and the character it escapes.
std::string PdfDraw_EscapeText(const char* text);
// The font number of a font name and style flags (1 bold, 2 italic, 3 bold italic): 4 x the
// family index plus the style, or regular Helvetica when the name is not one of the families.
int32_t PdfDraw_FontNumber(const char* fontName, uint8_t styleFlags);
