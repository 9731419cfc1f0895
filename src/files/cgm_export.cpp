// The CGM export: every displayed object mapped through the active view into a picture whose
// units are the view's pixels, colours from the objects' pens, lines, circles, arcs, ellipses,
// polygons and texts as CGM primitives and other curves as polylines of their display points.
#include "files/cgm_export.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "base/file_spec.h"
#include "base/log.h"
#include "base/product_table.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/ellipse_class.h"
#include "dimensions/dimen_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/poly_class.h"
#include "entities/font_table.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "files/cgm_picture.h"
#include "files/eps_writer.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

// Writes one picture per call: CgmExport_Write sets up the mapping in gExport, allocates the
// preset colours, sends the accepted entities to CgmExport_DrawEntity and then saves the picture.
// The dispatcher picks a writer by type code, and groups, solids, surfaces, dimensions and drawing
// views come back to it with their parts. All writers read the mapping and colour indices from
// gExport, so it must be filled before the first entity is drawn. A primitive that fails is only
// traced; the export goes on and its result does not change.
constexpr double kMargin = 0.1;
constexpr double kProgramVersion = 8.24;
// A circle, ellipse or text is seen face-on when its normal lies this close along the view's.
constexpr double kFaceOn = 1e-9;

// The values index both gExport.presets and the rows of kPresetColours, so the order here and
// there must stay the same. kPresets is the count.
enum Preset { kWhite, kBlack, kRed, kGreen, kBlue, kCyan, kMagenta, kYellow, kGrey, kPresets };

// The state of one export. CgmExport_Write resets it at the start, so no scale or colour index of
// an earlier picture survives.
struct Export {
    const ViewClass* view = nullptr;
    // While a drawing view's members are written: its own view, through whose pixels they map.
    const ViewClass* drawingView = nullptr;
    double kx = 1.0, ky = 1.0;  // VDC units per view unit
    // Added after scaling; they move the lower corner of the extents, margin included, to 0,0 of
    // the picture.
    double x0 = 0.0, y0 = 0.0;
    int32_t presets[kPresets] = {};
};

// Shared by all the writers below, so two exports must not run at the same time.
Export gExport;
// Zero means that the description takes the current time.
std::time_t gFixedClock = 0;

void Trace(const char* message) { LOGGER_TraceIn("CGM", message, __FILE__, __LINE__); }

// A mapped coordinate truncated toward zero; values that do not fit become one that every
// bounds check refuses.
int32_t Trunc(double v) {
    // Converting a double outside the range of int32_t is undefined in C++, so NaN, infinities and
    // huge values are caught before the cast.
    if (!std::isfinite(v) || v > 1e9 || v < -1e9)
        return INT32_MIN / 2;
    return static_cast<int32_t>(std::trunc(v));
}

// Takes a model point to picture units in two steps: into the active view's units, then by scale
// and offset. Without a view the model coordinates go straight to the second step.
void MapPoint(const Pt3D& model, int32_t* x, int32_t* y) {
    Pt3D p = model;
    if (gExport.drawingView && gExport.view) {
        int16_t px = 0, py = 0;
        // A member of a drawing view is projected to a pixel of its own view, and that pixel is
        // then read back in the active view's units. The detour through 16-bit integers rounds
        // such members to whole pixels.
        gExport.drawingView->ProjectToPixel16(model, &px, &py);
        gExport.view->PixelToView(px, py, &p.x, &p.y, &p.z);
    } else if (gExport.view) {
        gExport.view->ProjectPoints(1, &p, 0);
    }
    *x = Trunc(p.x * gExport.kx + gExport.x0);
    *y = Trunc(p.y * gExport.ky + gExport.y0);
}

CgmPoint MapToPoint(const Pt3D& model) {
    CgmPoint c;
    MapPoint(model, &c.x, &c.y);
    return c;
}

// The cosine between a normal and the view direction: 1 or -1 when seen face-on, 0 when edge-on.
// The normal may have any length. Without a view or with a zero normal the answer is 0, which
// callers treat as not face-on.
double ViewDot(const Pt3D& normal) {
    if (!gExport.view)
        return 0.0;
    const Pt3D v = gExport.view->ViewDirection();
    Pt3D n = normal;
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(len > 0.0))
        return 0.0;
    return (n.x * v.x + n.y * v.y + n.z * v.z) / len;
}

// Looks for the colour among the presets first, then among the colours already in the picture, and
// allocates a new one only when both fail, so repeated colours share one entry. When allocation
// fails too, black is used.
int32_t ColourIndex(CgmPicture* picture, const RGB8& c) {
    static const struct {
        uint8_t r, g, b;
        // White is matched to the black preset, so that white pens do not vanish on a white
        // ground.
        Preset preset;
    } kMatches[] = {{255, 255, 255, kBlack}, {0, 0, 0, kBlack},       {255, 0, 0, kRed},
                    {0, 255, 0, kGreen},     {0, 0, 255, kBlue},      {0, 255, 255, kCyan},
                    {255, 255, 0, kYellow},  {255, 0, 255, kMagenta}, {128, 128, 128, kGrey}};
    for (const auto& m : kMatches)
        if (c.red == m.r && c.green == m.g && c.blue == m.b)
            return gExport.presets[m.preset];
    int32_t index = CgmPicture_FindColor(picture, c.red, c.green, c.blue);
    if (index < 0)
        index = cdImageColorAllocate(picture, c.red, c.green, c.blue);
    if (index < 0) {
        Trace("cdImageColorAllocate Unsuccessful");
        index = gExport.presets[kBlack];
    }
    return index;
}

// Kind 0 the line colour, 1 the edge attributes, 2 the text colour.
void SetColour(CgmPicture* picture, EntData* entity, int kind) {
    RGB8 pen;
    entity->GetEffectivePen(&pen);
    const int32_t index = ColourIndex(picture, pen);
    if (kind == 0 && !cdSetLineColor(picture, index))
        Trace("cdSetLineColor Unsuccessful");
    else if (kind == 1 && !cdSetShapeEdgeAttrib(picture, 1, 1, index, 1))
        Trace("cdSetShapeEdgeAttrib Unsuccessful");
    else if (kind == 2 && !cdSetTextColor(picture, index))
        Trace("cdSetTextColor Unsuccessful");
}

// Needs the entity's display points and draws nothing without them. It is also the fallback for
// circles and ellipses that cannot be written as such.
void WritePolyline(CgmPicture* picture, EntData* entity) {
    if (!entity->DPts || entity->NumDPts <= 0)
        return;
    SetColour(picture, entity, 0);
    std::vector<CgmPoint> points;
    points.reserve(static_cast<size_t>(entity->NumDPts));
    for (int32_t i = 0; i < entity->NumDPts; ++i) {
        const DPt3D& d = entity->DPts[i];
        points.push_back(MapToPoint(Pt3D(d.x, d.y, d.z)));
    }
    if (!cdPolyLine(picture, points.data(), static_cast<int32_t>(points.size())))
        Trace("cdPolyLine Unsuccessful");
}

void WriteLine(CgmPicture* picture, EntData* line) {
    // Subtype 1 is a connected chain, subtype 2 separate pairs. With four points, step 1 gives the
    // segments 0-1, 1-2 and 2-3, while step 2 gives 0-1 and 2-3. Other subtypes are not drawn.
    const int32_t step = line->Header.subtype == 1 ? 1 : line->Header.subtype == 2 ? 2 : 0;
    if (step == 0)
        return;
    SetColour(picture, line, 0);
    const int32_t n = line->GetNumPts();
    for (int32_t i = 0; i + 1 < n; i += step) {
        Pt3D a, b;
        line->GetPts(&a, i);
        line->GetPts(&b, i + 1);
        const CgmPoint p = MapToPoint(a), q = MapToPoint(b);
        if (!cdLine(picture, p.x, p.y, q.x, q.y)) {
            Trace("cdLine Unsuccessful");
            return;
        }
    }
}

void WriteCircle(CgmPicture* picture, CircleClass* circle) {
    // A tilted circle appears as an ellipse, so its display points are written instead. The
    // absolute value also accepts a circle seen from behind.
    if (std::fabs(ViewDot(circle->Normal)) < 1.0 - kFaceOn) {
        WritePolyline(picture, circle);
        return;
    }
    // The small tolerance lets a sweep that misses 360 degrees by rounding still count as a full
    // circle.
    const bool full = std::fabs(circle->GetEndAngle() - circle->GetStartAngle()) >= 360.0 - 1e-9;
    if (full) {
        SetColour(picture, circle, 1);
        const CgmPoint c = MapToPoint(circle->Center);
        if (!cdCircle(picture, c.x, c.y, Trunc(circle->GetRadius() * gExport.kx)))
            Trace("cdCircle Unsuccessful");
        return;
    }
    // An arc is given by its start, middle and end as mapped points. The middle point settles
    // which way round it runs, so no angles need converting, even when the circle is seen from
    // behind.
    SetColour(picture, circle, 0);
    Pt3D mid;
    if (!circle->Evaluate(0, 0.5, &mid, nullptr)) {
        WritePolyline(picture, circle);
        return;
    }
    const CgmPoint s = MapToPoint(circle->GetStartPoint()), i = MapToPoint(mid),
                   e = MapToPoint(circle->GetEndPoint());
    if (!cdArc3Pt(picture, s.x, s.y, i.x, i.y, e.x, e.y))
        Trace("cdArc3Pt Unsuccessful");
}

void WriteEllipse(CgmPicture* picture, EllipseClass* ellipse) {
    const EllipseGeometry& g = ellipse->Geom();
    const Pt3D n = g.XAxis.Cross(g.YAxis);
    // Only a whole ellipse seen face-on becomes a CGM ellipse; an elliptical arc goes out as a
    // polyline.
    const bool whole = std::fabs(g.EndAngle - g.StartAngle) >= 360.0 - 1e-9;
    if (std::fabs(ViewDot(n)) < 1.0 - kFaceOn || !whole) {
        WritePolyline(picture, ellipse);
        return;
    }
    SetColour(picture, ellipse, 1);
    // The axes are copied and brought to unit length, so that multiplying by a radius gives the
    // true end point of each half axis whatever length the stored vectors have.
    Pt3D x = g.XAxis, y = g.YAxis;
    x.Normalize();
    y.Normalize();
    const CgmPoint c = MapToPoint(g.Center);
    const CgmPoint a = MapToPoint(g.Center + x * g.MajorRadius);
    const CgmPoint b = MapToPoint(g.Center + y * g.MinorRadius);
    if (!cdEllipse(picture, c.x, c.y, a.x, a.y, b.x, b.y))
        Trace("cdEllipse Unsuccessful");
}

void WritePolygon(CgmPicture* picture, PolyClass* poly) {
    const uint8_t subtype = poly->Header.subtype;
    if (subtype < 1 || subtype > 13)
        return;
    if (poly->ShowOutline)
        SetColour(picture, poly, 1);
    else
        cdSetShapeEdgeAttrib(picture, 1, 1, 0, 1);
    const int32_t fill = ColourIndex(picture, poly->FillColor);
    if (!cdSetFillColor(picture, fill))
        Trace("cdSetFillColor Unsuccessful");
    std::vector<CgmPoint> points;
    // Subtypes 1 to 5 are drawn from their definition points, 6 to 13 from their display points.
    // If those are missing the list stays empty and no polygon is written.
    if (subtype <= 5) {
        for (int32_t i = 0; i < poly->GetNumPts(); ++i) {
            Pt3D p;
            poly->GetPts(&p, i);
            points.push_back(MapToPoint(p));
        }
    } else if (poly->DPts) {
        for (int32_t i = 0; i < poly->NumDPts; ++i)
            points.push_back(MapToPoint(Pt3D(poly->DPts[i].x, poly->DPts[i].y, poly->DPts[i].z)));
    }
    if (poly->FillPattern != 0)
        CgmPicture_SetInteriorStyle(picture, 1);
    // The outline repeats its first point at the end.
    if (!points.empty() &&
        !cdPolygon(picture, points.data(), static_cast<int32_t>(points.size()) - 1))
        Trace("cdPolygon Unsuccessful");
    // Edge attributes and interior style belong to the picture, not to one shape. They are put
    // back here so that a circle or ellipse written next does not take over this polygon's.
    cdSetShapeEdgeAttrib(picture, 1, 1, 0, 1);
    CgmPicture_SetInteriorStyle(picture, 0);
}

void WriteText(CgmPicture* picture, TextClass* text) {
    // Only unrotated text whose normal points along the view direction is written. Unlike circles,
    // the sign counts here: text seen from behind is left out, as is text without a position
    // point.
    if (text->GetAngle() != 0.0f || ViewDot(text->normal) < 1.0 - kFaceOn || text->NumDefPts < 1)
        return;
    SetColour(picture, text, 2);
    char buffer[65] = {};
    const int32_t index = CgmExport_FontIndex(GetFontNameById(text->GetFontId(), buffer, sizeof buffer));
    if (!cdSetTextFont(picture, index))
        Trace("cdSetTextFont Unsuccessful");
    // The height is cut to a whole number before the font factor and again after it. A mapped
    // height of 20.8 in a Times font becomes 20, then 20 * 0.75 = 15.
    const double height = std::trunc(text->GetHeight(nullptr, false) * gExport.kx);
    const int32_t scaled = Trunc(height * CgmExport_HeightFactor(index));
    if (!cdSetTextHeight(picture, scaled))
        Trace("cdSetTextHeight Unsuccessful");
    const CgmPoint at = MapToPoint(text->Pts[0]);
    if (!cdText(picture, at.x, at.y, text->GetText() ? text->GetText() : ""))
        Trace("cdText Unsuccessful");
}

void WriteHatch(CgmPicture* picture, EntData* hatch) {
    if (!hatch->DPts || hatch->NumDPts <= 0)
        return;
    SetColour(picture, hatch, 0);
    // Display points are taken in pairs, one pair per hatch line; a last point without a partner
    // is ignored.
    for (int32_t i = 0; i + 1 < hatch->NumDPts; i += 2) {
        const DPt3D& a = hatch->DPts[i];
        const DPt3D& b = hatch->DPts[i + 1];
        const CgmPoint p = MapToPoint(Pt3D(a.x, a.y, a.z)), q = MapToPoint(Pt3D(b.x, b.y, b.z));
        if (!cdLine(picture, p.x, p.y, q.x, q.y)) {
            Trace("cdLine Unsuccessful");
            return;
        }
    }
}

// Members go back through the dispatcher, so nested groups unfold by recursion. They are not
// tested again with CgmExport_IsExportable.
void WriteGroup(CgmPicture* picture, EntData* group) {
    qenList members;
    if (!GroupClass::CollectMembers(group, &members, 0, nullptr))
        return;
    for (int32_t i = 0; i < members.GetCount(); ++i)
        if (auto* member = static_cast<EntData*>(members.GetItem(i)))
            if (member != group)
                CgmExport_DrawEntity(picture, member);
}

// The curves of a solid's or surface's wireframe list in the parent's pen.
void WriteCurveList(CgmPicture* picture, EntData* parent, qenList& curves) {
    RGB8 pen;
    parent->GetEffectivePen(&pen);
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(curves.GetItem(i));
        if (!curve)
            continue;
        const RGB8 own = curve->Header.lineStyle.GetColor();
        // The writers take the colour from the entity they draw, so the curve wears the parent's
        // pen just while it is written. Its own colour is put back afterwards, because the curve
        // belongs to the document's object.
        curve->SetPen(pen);
        CgmExport_DrawEntity(picture, curve);
        curve->SetPen(own);
    }
}

// Breaks the dimension into temporary entities and draws each of them. The vector owns the parts
// and deletes them on return, so nothing may keep a pointer to one.
void WriteDimension(CgmPicture* picture, DimenClass* dimension) {
    std::vector<std::unique_ptr<EntData>> parts;
    dimension->Explode(&parts);
    for (const std::unique_ptr<EntData>& part : parts)
        if (part) {
            // Parts without display points are tessellated first, since the polyline and hatch
            // writers would skip them.
            if (!part->DPts)
                part->Tessellate(1, 0, 0);
            CgmExport_DrawEntity(picture, part.get());
        }
}

void WriteDrawingView(CgmPicture* picture, AuxViewClass* drawingView) {
    auto* own = dynamic_cast<ViewClass*>(drawingView->OwnedView());
    if (!own)
        return;
    std::vector<EntData*> members;
    drawingView->CollectMembers(&members);
    ViewClass* current = gCurrentView;
    // Both the global current view and the mapping switch to the drawing view's own view while its
    // members are drawn. Any new exit from this stretch must restore both, or later entities would
    // be mapped through the wrong view.
    gCurrentView = own;
    gExport.drawingView = own;
    for (EntData* member : members)
        if (member && member != drawingView)
            CgmExport_DrawEntity(picture, member);
    gExport.drawingView = nullptr;
    gCurrentView = current;
}

// Builds the description text from quoted fields for source, build, platform and date. A built-in
// product name steps in when the table is empty or gives no name.
std::string Description() {
    char when[25];
    FileOut_TimeText(gFixedClock ? gFixedClock : std::time(nullptr), when);
    const char* product =
        ProductTable::IsEmpty() ? nullptr : ProductTable::Current().GetName(nullptr, 0);
    char version[16];
    // The version is split into whole part and hundredths: 8.24 gives 8 and 824 % 100 = 24,
    // printed as "8.24". Rounding first keeps a binary fraction just below 24 from printing as 23.
    std::snprintf(version, sizeof version, "%d.%02d", static_cast<int>(kProgramVersion),
                  static_cast<int>(std::lround(kProgramVersion * 100)) % 100);
    return std::string("'Source:") + (product && *product ? product : "Zandor") + "''Build:" +
           version + "''Platform:Linux''Date: " + when + "'";
}

} // namespace

// A fixed time makes the date in the description repeatable; 0 goes back to the system clock.
void CgmExport_SetClock(std::time_t fixed) { gFixedClock = fixed; }

// Answers a font number from 1 to 12, the place in kFonts plus one. An exact name wins; otherwise
// a name is rebuilt from the family and the words Bold and Italic found in it. "Times New Roman
// Bold" becomes "Times Bold", number 2, and "Arial Italic" becomes "Helvetica Italic", number 7. A
// null name ends as Helvetica, number 5. The comparison is case-sensitive.
int32_t CgmExport_FontIndex(const char* fontName) {
    static const char* const kFonts[12] = {
        "Times",     "Times Bold",     "Times Italic",     "Times Bold Italic",
        "Helvetica", "Helvetica Bold", "Helvetica Italic", "Helvetica Bold Italic",
        "Courier",   "Courier Bold",   "Courier Italic",   "Courier Bold Italic"};
    const std::string name = fontName ? std::string(fontName).substr(0, 64) : std::string();
    auto find = [&](const std::string& n) {
        for (int32_t i = 0; i < 12; ++i)
            if (n == kFonts[i])
                return i + 1;
        return 0;
    };
    if (const int32_t exact = find(name))
        return exact;
    std::string built = name.find("Times") != std::string::npos     ? "Times"
                        : name.find("Courier") != std::string::npos ? "Courier"
                                                                    : "Helvetica";
    if (name.find("Bold") != std::string::npos)
        built += " Bold";
    if (name.find("Italic") != std::string::npos)
        built += " Italic";
    const int32_t rebuilt = find(built);
    return rebuilt ? rebuilt : 5;
}

// Numbers 9 to 12 are the Courier fonts, so this limit depends on the order of kFonts.
double CgmExport_HeightFactor(int32_t fontIndex) { return fontIndex >= 9 ? 0.6 : 0.75; }

// Decides which entities of the document list are drawn on their own. Mode 3 restricts the export
// to highlighted ones. Entities that belong to a drawing view are refused here because
// WriteDrawingView writes them through that view; accepting them would draw them twice.
bool CgmExport_IsExportable(EntData* entity, int16_t mode) {
    if (!entity || (mode == 3 && !entity->IsHighlighted(255)) || !entity->IsDisplayable() ||
        entity->Header.drawingViewId != 0)
        return false;
    if (entity->GetCategory() == ENT_CATEGORY_CURVE)
        return true;
    switch (entity->Header.typeCode) {
    case QEN_GROUP:
    case QEN_DIMENSION:
    case QEN_POLYGON:
    case QEN_ASURFACE:
    case QEN_SOLID:
    case QEN_TEXT:
    case QEN_HATCH:
    case QEN_DRAWINGVIEW: return true;
    default: return false;
    }
}

// Chooses the writer by type code and is called again by the writers of compound objects. An
// entity whose class does not match its type code is skipped by the dynamic_cast.
void CgmExport_DrawEntity(CgmPicture* picture, EntData* entity) {
    if (!picture || !entity)
        return;
    switch (entity->Header.typeCode) {
    case QEN_TEXT:
        if (auto* text = dynamic_cast<TextClass*>(entity))
            WriteText(picture, text);
        break;
    case QEN_POLYGON:
        if (auto* poly = dynamic_cast<PolyClass*>(entity))
            WritePolygon(picture, poly);
        break;
    case QEN_LINE: WriteLine(picture, entity); break;
    case QEN_CIRCLE:
        if (auto* circle = dynamic_cast<CircleClass*>(entity))
            WriteCircle(picture, circle);
        break;
    case QEN_CONIC:
    case QEN_SPLINE:
    case QEN_ACURVE:
    case QEN_BSPLINE: WritePolyline(picture, entity); break;
    case QEN_ELLIPSE:
        if (auto* ellipse = dynamic_cast<EllipseClass*>(entity))
            WriteEllipse(picture, ellipse);
        break;
    case QEN_GROUP: WriteGroup(picture, entity); break;
    case QEN_SOLID:
        if (auto* solid = dynamic_cast<SolidClass*>(entity)) {
            WriteCurveList(picture, solid, solid->EdgeCurves);
            WriteCurveList(picture, solid, solid->IsoCurves);
            WriteCurveList(picture, solid, solid->SilhouetteCurves);
        }
        break;
    case QEN_ASURFACE:
        if (auto* surface = dynamic_cast<ASurfClass*>(entity)) {
            WriteCurveList(picture, surface, surface->EdgeCurves);
            WriteCurveList(picture, surface, surface->IsoCurves);
            WriteCurveList(picture, surface, surface->SilhouetteCurves);
        }
        break;
    case QEN_DIMENSION:
        if (auto* dimension = dynamic_cast<DimenClass*>(entity))
            WriteDimension(picture, dimension);
        break;
    case QEN_DRAWINGVIEW:
        if (auto* drawingView = dynamic_cast<AuxViewClass*>(entity))
            WriteDrawingView(picture, drawingView);
        break;
    case QEN_HATCH: WriteHatch(picture, entity); break;
    default: break;  // points, and objects without a CGM form here
    }
}

int16_t CgmExport_Write(const FileSpec& spec, int16_t mode) {
    char path[2 * kFileSpecTextSize + 2] = {};
    if (!spec.GetFullPath(path, sizeof path) || !path[0])
        return 0;
    CgmPicture_SetDescription(Description());
    gExport = Export();
    // Without a current view the main view is used; without either, no entity is drawn and an
    // empty picture is still written.
    gExport.view = gCurrentView ? gCurrentView : gMainView;
    const double xs = gExport.view ? gExport.view->xScale : 1.0;
    const double ys = gExport.view ? gExport.view->yScale : 1.0;

    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ComputeDocumentExtents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    int32_t width = 1, height = 1;
    // Reversed or non-finite extents, or no view, leave the picture at 1 by 1 with scale 1 and no
    // offset.
    if (gExport.view && x0 <= x1 && y0 <= y1 && std::isfinite(x0) && std::isfinite(x1) &&
        std::isfinite(y0) && std::isfinite(y1)) {
        // The margin is a tenth of the extents on each side. For x from 0 to 10 at 100 pixels per
        // unit, minX is -100 and maxX 1100, so the width is 1200 and the offset 100: x = 0 lands
        // on 100 and x = 10 on 1100.
        const double dx = (x1 - x0) * kMargin, dy = (y1 - y0) * kMargin;
        const double minX = (x0 - dx) * xs, maxX = (x1 + dx) * xs;
        const double minY = (y0 - dy) * ys, maxY = (y1 + dy) * ys;
        // A picture wider or taller than 16-bit coordinates hold is scaled down to fit.
        double fit = 1.0;
        // One factor from the larger side serves both axes, so the proportions stay as they are.
        const double largest = std::max(maxX - minX, maxY - minY);
        if (largest > kCgmMaxVdc)
            fit = kCgmMaxVdc / largest;
        gExport.kx = xs * fit;
        gExport.ky = ys * fit;
        gExport.x0 = -minX * fit;
        gExport.y0 = -minY * fit;
        width = std::clamp<int32_t>(Trunc((maxX - minX) * fit), 1, kCgmMaxVdc);
        height = std::clamp<int32_t>(Trunc((maxY - minY) * fit), 1, kCgmMaxVdc);
    }
    CgmPicture* picture = CgmPicture_Create(width, height);
    if (!picture)
        return 0;
    static const uint8_t kPresetColours[kPresets][3] = {
        {255, 255, 255}, {0, 0, 0},     {255, 0, 0},     {0, 255, 0},    {0, 0, 255},
        {0, 255, 255},   {255, 0, 255}, {255, 255, 0},   {128, 128, 128}};
    // The presets must be allocated before the first entity is drawn, since ColourIndex reads
    // their indices without checking them.
    for (int i = 0; i < kPresets; ++i)
        gExport.presets[i] = cdImageColorAllocate(picture, kPresetColours[i][0],
                                                  kPresetColours[i][1], kPresetColours[i][2]);
    if (gExport.view)
        if (EntListClass* list = DocEntities())
            for (EntListElement* n = list->GetFirst(); n; n = n->next)
                if (CgmExport_IsExportable(n->entity, mode))
                    CgmExport_DrawEntity(picture, n->entity);

    // Written beside the target and renamed over it, so that a failed write leaves no part.
    const std::string target = path;
    // The same folder keeps both names on one file system, where a rename can replace the target
    // in one step.
    const std::string temporary = target + ".part";
    int16_t result = 0;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wb+")) {
        const bool written = CgmPicture_WriteFile(picture, file) != 0;
        // Buffered data may reach the disk only on closing, so a failing fclose counts as a failed
        // write. The target is replaced only when both steps succeeded.
        const bool closed = std::fclose(file) == 0;
        std::error_code ec;
        if (written && closed) {
            std::filesystem::rename(temporary, target, ec);
            result = ec ? 0 : 1;
        }
        // This also covers a failed rename: the part file is removed and an existing target stays
        // as it was.
        if (!result)
            std::filesystem::remove(temporary, ec);
    }
    CgmPicture_Destroy(picture);
    return result;
}
