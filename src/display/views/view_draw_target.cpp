// The program's draw target: forwards entity drawing to the interface's drawing functions and
// answers the drawing state from the application context and the display settings.
#include "display/views/view_draw_target.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "display/gl/render_entity.h"
#include "display/render_options.h"
#include "display/gl/select_marks.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_draw.h"
#include "display/views/view_draw_arrows.h"
#include "display/views/view_draw_marks.h"
#include "display/views/view_redraw.h"
#include "document/shaded_draw.h"
#include "entities/font_table.h"
#include "entities/text_style.h"
#include "files/eps_writer.h"
#include "input/construction_line.h"
#include "platform/w32/gdi.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "toolkit/cell_look.h"
#include "views/view_class.h"
#include "views/view_mapping.h"

namespace {

// The device operations mark the window drawn, as the screen paths do.
void SetDrawnFlag() {
    if (gAppContext)
        gAppContext->drawnFlag = 1;
}

} // namespace

void ViewDrawTarget::Polyline(int32_t n, const Pt3D* points, const dsLineFont* pen,
                              int16_t mode) {
    // The points are const, so the copying form is taken and the caller's model points are
    // unchanged.
    ViewDrawPolyline(n, points, pen, mode);
}

bool ViewDrawTarget::FloatPolyline(int32_t n, const DPt3D* points, const dsLineFont* pen) {
    // On false nothing has been drawn, and the caller has to send the line through Polyline
    // instead.
    return ViewDrawPolylineF(n, points, pen);
}

bool ViewDrawTarget::LineSegments(int32_t count, const float* ends) {
    return ViewDrawLineSegments(count, ends);
}

void ViewDrawTarget::PointSymbol(const Pt3D& point, int16_t style) {
    // The style is handed on as the draw mode, so 10 gives the enlarged highlight symbol.
    ViewDrawPointSymbol(&point, style);
}

void ViewDrawTarget::OpenEndMark(const Pt3D& point) {
    constexpr int16_t kCopyPen = 1;
    constexpr int16_t kSolidLine = 1;
    // Pen and colour must be set before the mark, which draws with whatever is current. Neither is
    // restored, so later drawing has to set its own.
    W2D_SetPen(kCopyPen, 1, kSolidLine);
    // Without the preference store or its colour group the mark keeps the colour already in force.
    if (gPrefsStore != nullptr && gPrefsStore->ColorGroup() != nullptr)
        W2D_SetColor(gPrefsStore->ColorGroup()->GetForeground());
    ViewDrawOpenEndMark(&point);
}

void ViewDrawTarget::PointMark(const Pt3D& point) { ViewDrawPointMark(&point); }

void ViewDrawTarget::SetColor(const RGB8& colour) { W2D_SetColor(&colour); }

void ViewDrawTarget::SetStdColor(int16_t index) { W2D_SetStdColor(index); }

void ViewDrawTarget::SetPen(int16_t mode, int16_t width, int16_t lineType) {
    W2D_SetPen(mode, width, lineType);
}

void ViewDrawTarget::Invalidate(int16_t window, int16_t left, int16_t top, int16_t right,
                                int16_t bottom) {
    Win_InvalidateAppWindow(window, left, top, right, bottom);
}

// Returns the width that was in force before, so a caller can put it back when done.
int16_t ViewDrawTarget::SetLineWidth(int16_t width) { return SYS_SetLineWidth(width); }

int16_t ViewDrawTarget::LineWidth() const { return SYS_GetLineWidth(); }

int16_t ViewDrawTarget::MaxClipPlanes() const { return SYS_GetMaxClipPlanes(); }

bool ViewDrawTarget::IsClipPlaneEnabled(int16_t plane) const {
    return SYS_IsClipPlaneEnabled(plane);
}

void ViewDrawTarget::EnableClipPlane(int16_t plane) { SYS_EnableClipPlane(plane); }

void ViewDrawTarget::DisableClipPlane(int16_t plane) { SYS_DisableClipPlane(plane); }

// Reads four corners. Outside an OpenGL pass, or for null corners, it does nothing, and the caller
// is not told.
void ViewDrawTarget::FilledQuad(const Pt3D* corners, const Pt3D& normal) {
    if (corners && GLDrawing())
        SYS_DrawQuad(corners[0], corners[1], corners[2], corners[3], &normal);
}

void ViewDrawTarget::TranslucentQuad(const Pt3D* corners, const Pt3D& normal, bool highlighted) {
    if (corners && GLDrawing())
        SYS_DrawTranslucentQuad(corners[0], corners[1], corners[2], corners[3], &normal,
                                highlighted);
}

void ViewDrawTarget::OpaqueQuad(const Pt3D* corners, const Pt3D& normal) {
    if (corners && GLDrawing())
        SYS_DrawOpaqueQuad(corners[0], corners[1], corners[2], corners[3], &normal);
}

// OpenGL only: on the device, paper and EPS paths without an OpenGL pass the call is silently
// dropped.
void ViewDrawTarget::Arrow3D(const Pt3D& tail, const Pt3D& reference, const Pt3D& arrow,
                             double radius) {
    if (GLDrawing())
        SYS_DrawArrow3D(tail, reference, arrow, radius);
}

void ViewDrawTarget::RotationArrow(const Pt3D& centre, const Pt3D& axis, const Pt3D& start,
                                   double radius) {
    if (GLDrawing())
        SYS_DrawRotationArrow(centre, axis, start, radius);
}

void ViewDrawTarget::SectionCapPass(int16_t pass, int16_t plane) {
    // The display mode is read at each pass, so it must not change between the passes of one cap.
    if (GLDrawing())
        SYS_SectionCapPass(pass, plane, DisplayMode());
}

bool ViewDrawTarget::ClipsHighlightedOnly(int16_t plane) const {
    return View_ClipPlaneCutsHighlightedOnly(plane);
}

void ViewDrawTarget::SelectionMarks(EntData* entity, int16_t mode) {
    Select_DrawMarks(entity, mode);
}

void ViewDrawTarget::VectorArrow(const Pt3D& point, const Pt3D& direction, double length,
                                 int16_t kind) {
    ViewDrawVectorArrow(&point, &direction, length, kind);
}

void ViewDrawTarget::Arrowhead(const Pt3D& tip, const Pt3D& from, const Pt3D& normal,
                               double length, double width, int16_t style, int16_t mode) {
    ViewDrawArrowhead(tip, from, normal, length, width, style, mode);
}

void ViewDrawTarget::PointRow(int32_t count, const Pt3D& point, const Pt3D& step) {
    ViewDrawPointRow(count, &point, step.x, step.y, step.z);
}

void ViewDrawTarget::DepthNudge(int16_t kind, int16_t mode) { SetDrawMode(kind, mode, nullptr, 1); }

void ViewDrawTarget::ConstructionLine(const Pt3D& p0, const Pt3D& p1, EntData* entity,
                                      int16_t mode) {
    DrawConstructionLine(p0, p1, entity, mode);
}

void ViewDrawTarget::SelectFont(int16_t fontId, int16_t pixelHeight, uint8_t flags) {
    // Callers use font ids, but the device layer selects by font table index, so the id is looked
    // up on every call.
    W2D_SelectFont(FONT_FindIndexById(fontId), pixelHeight, flags);
}

void ViewDrawTarget::Text(int16_t x, int16_t y, const char* text) { W2D_TextOut(x, y, text); }

void ViewDrawTarget::TextInBox(const int16_t* rect, int16_t fontId, int16_t pixelHeight,
                               uint8_t flags, int16_t align, const char* text) {
    if (!rect || !text)
        return;
    // Only the font, height and flags are filled in; other members keep the defaults of TextStyle.
    TextStyle style;
    style.fontId = fontId;
    style.pixelHeight = pixelHeight;
    style.flags = flags;
    // The corners may be given in any order: {50, 40, 10, 20} becomes left 10, top 20, right 50,
    // bottom 40.
    const w32::RECT box{std::min(rect[0], rect[2]), std::min(rect[1], rect[3]),
                        std::max(rect[0], rect[2]), std::max(rect[1], rect[3])};
    // No window index: the text goes into the target the view is drawn into.
    W2D_DrawTextInBox(-1, style, align, box, text);
}

void ViewDrawTarget::VectorFont(int16_t fontId, int16_t pixelHeight, uint8_t flags) {
    if (!EpsWriter_Active())
        return;
    // The EPS writer is given the font's name, where SelectFont passes a table index.
    EpsWriter_SetFont(GetFontNameById(fontId), pixelHeight, flags);
    SetDrawnFlag();
}

void ViewDrawTarget::VectorText(int16_t x, int16_t y, const char* text) {
    if (!EpsWriter_Active() || !text)
        return;
    // The colour is read when the text is written, so SetColor has to come before this call.
    EpsWriter_Text(W2D_GetColor(), x, y, text);
    SetDrawnFlag();
}

void ViewDrawTarget::PixelBox(const int16_t* rect, int16_t kind) {
    if (!rect)
        return;
    // Kinds 0 and 1 are plain W2D_ rectangles in modes 1 and 5; every other kind is filled and
    // then framed, in that order so that the fill does not cover the frame. The rectangle is
    // passed on unsorted, unlike in TextInBox.
    switch (kind) {
    case 0: W2D_FillRect(1, rect[0], rect[1], rect[2], rect[3], 0); break;
    case 1: W2D_FillRect(5, rect[0], rect[1], rect[2], rect[3], 0); break;
    default:
        W2D_FillRect(-1, rect[0], rect[1], rect[2], rect[3], 0);
        PopUp_DrawFrame(rect[0], rect[1], rect[2], rect[3], 0);
        break;
    }
}

void ViewDrawTarget::PixelPicture(int16_t bitmap, const int16_t* rect) {
    // Bitmap numbers of 0 and below draw nothing.
    if (rect && bitmap > 0)
        W2D_DrawBitmap(1, rect[0], rect[1], rect[2], rect[3], bitmap, 0);
}

void ViewDrawTarget::FillPolygon(int32_t n, const int16_t* xs, const int16_t* ys,
                                 int16_t pattern, int16_t mode) {
    // The upper limit protects the cast to int16_t below, which would turn a larger count into a
    // wrong one.
    if (n < 1 || !xs || !ys || n > INT16_MAX)
        return;
    // Only mode 2 uses the device layer's polygon. In all other modes the shape is filled below as
    // a solid GDI region, and the mode has no further effect.
    if (mode == 2) {
        W2D_FillPolygon(pattern, static_cast<int16_t>(n), xs, ys, mode);
        return;
    }
    const w32::HDC dc = W2D_GetTargetDC();
    if (!dc)
        return;
    // Solid fills: the drawing colour, or the window's background for a glyph's hole.
    constexpr int16_t kHolePattern = 20;
    std::vector<w32::POINT> points(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        points[static_cast<size_t>(i)] = w32::POINT{xs[i], ys[i]};
    // The region closes itself, so the first point need not be repeated. ALTERNATE fills by the
    // even-odd rule: where the outline overlaps itself twice, the area stays empty.
    w32::HRGN region = w32::CreatePolygonRgn(points.data(), static_cast<int>(n), w32::ALTERNATE);
    if (!region)
        return;
    // Pattern 20 paints with the target's background colour; any other pattern number gives the
    // drawing colour.
    const w32::COLORREF colour = pattern == kHolePattern ? w32::GetBkColor(dc) : W2D_GetColorValue();
    if (w32::HBRUSH brush = w32::CreateSolidBrush(colour)) {
        // An earlier pen may have left an inverting raster operation in the target, which would
        // mix the fill with what lies below. Plain copying is set for the fill and the old
        // operation put back.
        const int oldRop = w32::SetROP2(dc, w32::R2_COPYPEN);
        w32::FillRgn(dc, region, brush);
        w32::SetROP2(dc, oldRop);
        // FillRgn takes the brush as an argument and it is never selected into the target, so it
        // can be deleted at once.
        w32::DeleteObject(brush);
    }
    // Reached also when no brush could be made, so the region is released on both ways.
    w32::DeleteObject(region);
}

void ViewDrawTarget::FillPatternPolygon(int32_t n, const int32_t* xs, const int32_t* ys,
                                        int16_t pattern, int16_t mode) {
    // Takes 32-bit coordinates and hands the count on unchecked, without the int16_t limit of
    // FillPolygon. Note that the pattern comes first in the device call.
    W2D_FillPolygon32(pattern, n, xs, ys, mode);
}

void ViewDrawTarget::VectorFillPolygon(int32_t n, const Pt3D* points, const RGB8& colour,
                                       int16_t pattern) {
    // Fewer than three points enclose no area. Unlike FillPolygon, this takes model-type points
    // rather than pixels and draws only while an EPS file is being written.
    if (!EpsWriter_Active() || n < 3 || !points)
        return;
    EpsWriter_FillPolygon(colour, pattern, n, points);
    SetDrawnFlag();
}

bool ViewDrawTarget::Arc(const Pt3D& centre, double radius, double startAngle, double endAngle) {
    // False tells the caller that no arc was written and that the curve still has to be drawn some
    // other way.
    if (!EpsWriter_Active())
        return false;
    EpsWriter_Arc(centre, radius, startAngle, endAngle);
    SetDrawnFlag();
    return true;
}

const RGB8& ViewDrawTarget::Color() const { return W2D_GetColor(); }

int16_t ViewDrawTarget::PenWidth() const { return W2D_GetPenWidth(); }

// Looks at glDrawing alone. The point marks also require that printing is 0, so in an OpenGL pass
// with printing set the quads and 3D arrows go through OpenGL while the marks go to the device.
bool ViewDrawTarget::GLDrawing() const { return gAppContext && gAppContext->glDrawing != 0; }

bool ViewDrawTarget::Printing() const { return gAppContext && gAppContext->printing != 0; }

double ViewDrawTarget::PrintScale() const {
    // 1.0 without a context, so that sizes multiplied by the scale stay unchanged.
    return gAppContext ? static_cast<double>(gAppContext->printScale) : 1.0;
}

bool ViewDrawTarget::EpsOutput() const { return EpsWriter_Active(); }

int16_t ViewDrawTarget::ActiveWindow() const {
    // -1 stands for no window when there is no context.
    return gAppContext ? gAppContext->activeWindow : -1;
}

double ViewDrawTarget::ScreenDpi() const { return Win_GetScreenDpi(); }

double ViewDrawTarget::CombScale() const { return gAppContext ? gAppContext->combScale : 1.0; }

double ViewDrawTarget::CombDensity() const {
    return gAppContext ? gAppContext->combDensity : 40.0;
}

int16_t ViewDrawTarget::DisplayMode() const {
    // Falls back to mode 1 until the render options exist.
    return gRenderOptions ? gRenderOptions->StaticMode : 1;
}

bool ViewDrawTarget::InMotion() const { return gRenderOptions && gRenderOptions->InMotion != 0; }

namespace {

// Entity drawing reaches the renderer through the document's shaded-drawing hooks, installed
// as soon as this layer is linked in.
const bool kShadedDrawInstalled = [] {
    // Runs during static initialisation, before main, and the constant exists only to trigger it.
    // Doc_InstallShadedDraw therefore must not depend on objects of other source files that are
    // themselves set up at run time, as their order is not fixed.
    ShadedDrawHooks hooks;
    hooks.draw = [](EntData* entity, int16_t kind, int16_t mode) -> int32_t {
        // Kind 38 goes to the shaded renderer and the mode is dropped; for every other kind only
        // the mode is passed on.
        return kind == 38 ? RENDER_DrawShadedEntity(entity, 38) : RENDER_DrawEntity(entity, mode);
    };
    // The options pointer is read at each call, not at installation, so it may still be null at
    // start-up; the answer is then false.
    hooks.facetEdges = [] { return gRenderOptions && gRenderOptions->FacetEdges != 0; };
    hooks.transparency = [] { return gRenderOptions && gRenderOptions->UseTransparency != 0; };
    Doc_InstallShadedDraw(hooks);
    return true;
}();

} // namespace

ViewDrawTarget& View_DrawTarget() {
    // Built on the first call, which makes it usable even from other static initialisers. All
    // callers share this one object, and the reference holds until the program ends.
    static ViewDrawTarget target;
    return target;
}
