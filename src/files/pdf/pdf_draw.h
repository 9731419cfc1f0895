// The drawing of model objects on the open page of a PDF document: lines and polylines with
// their dash patterns, every other curve as Bézier segments of its export spline, texts in
// the writer's font resources, polygons (filled or not), hatch segments, pictures placed
// from the document's image table, and groups, dimensions and drawing views as their plain
// parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "math/pt3d.h"

class EntData;
class MeshClass;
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

// Meshes, solids and kernel surfaces follow the display mode: 7 and 8 their hidden lines, 3 to
// 6 lit facets painted farthest first (4 and 6 with a solid's visible edges over them), any
// other the wireframe of their display curves. A mesh draws its facets, lit or as outlines.
void PdfDraw_Body(PdfDocument& doc, EntData* entity);
void PdfDraw_Mesh(PdfDocument& doc, MeshClass* mesh);
// A facet of three or four model corners, filled and stroked in the base colour lit from the
// eye by its normal; black and white bases are the caller's to turn grey.
void PdfDraw_ShadedFacet(PdfDocument& doc, const Pt3D* corners, int count, const Pt3D& normal,
                         const RGB8& base);
// The facets a mesh draws: its triangles, its planar quadrilaterals, and each quadrilateral off
// the plane of its first three corners as two triangles sharing the diagonal from corner 1 to
// corner 3; facets with corners outside the vertices or degenerate are left out.
struct PdfMeshFacet {
    Pt3D corners[4];
    int count = 3;
};
std::vector<PdfMeshFacet> PdfDraw_MeshFacets(const MeshClass& mesh);
// The facets of a solid or kernel surface faceted for output (its display quality's
// parameters, grid aspect 4), model corners; none for other kinds or when faceting fails.
std::vector<PdfMeshFacet> PdfDraw_BodyFacets(EntData* entity);
// The base colour of lit facets: the effective pen, pure black and white made mid grey.
RGB8 PdfDraw_FacetBase(EntData* entity);
// The lit colour of a facet as fractions 0..1: a quarter ambient, the rest by the facet's
// turn towards the eye of the current view.
void PdfDraw_FacetLight(const Pt3D& normal, const RGB8& base, double* red, double* green,
                        double* blue);
// The facet's unit normal from its first three corners; zero for a degenerate facet.
Pt3D PdfDraw_FacetNormal(const PdfMeshFacet& facet);
// The view's direction towards the eye (the reversed viewing direction), unit length.
Pt3D PdfDraw_TowardsEye();
