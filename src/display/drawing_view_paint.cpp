// The window drawing of drawing views: contents, outline, frame with handles, label and scale.
#include "display/drawing_view_paint.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/views/view_redraw.h"
#include "display/gl/sys_gl.h"
#include "platform/w32/gdi.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_draw.h"
#include "drafting/aux_view_render.h"
#include "drafting/pict_class.h"
#include "drafting/aux_view_views.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr double kFacing = 0.99999;
constexpr int16_t kLabelHeight = 10;
constexpr int16_t kBaselineAbove = 4;
constexpr int16_t kSolid = 1, kDottedVertical = 1000, kDottedHorizontal = 1001;
constexpr int16_t kXorMode = 2;
// Fills of W2D_FillRect: the drawing colour, or inverted (drawn twice it is gone).
constexpr int16_t kFillColour = 2, kFillInvert = 3;

struct Frame {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The frame's pixel rectangle in the window's main view.
bool FramePixels(AuxViewClass* view, Frame* f) {
    view->UpdateViewport();
    int16_t l = 0, t = 0, r = 0, b = 0;
    if (!view->OwnedView() || !DrawingView_Views().PixelRect(view->OwnedView(), &l, &t, &r, &b))
        return false;
    *f = Frame{l, t, r, b};
    return r > l && b > t;
}

void WindowSize(int32_t* width, int32_t* height) {
    const ViewClass* main = gMainView ? gMainView : gCurrentView;
    *width = main ? main->sMaxX - main->sMinX : 0;
    *height = main ? main->sMaxY - main->sMinY : 0;
}

const RGB8* Foreground() {
    return gPrefsStore && gPrefsStore->ColorGroup() ? gPrefsStore->ColorGroup()->GetForeground()
                                                    : nullptr;
}
const RGB8* Background() {
    return gPrefsStore && gPrefsStore->ColorGroup() ? gPrefsStore->ColorGroup()->GetBackground()
                                                    : nullptr;
}
void SetColour(const RGB8* colour) {
    if (colour)
        W2D_SetColor(colour);
}

bool Edited(AuxViewClass* view) { return view->isCurrent(); }
bool Highlighted(AuxViewClass* view) { return view->IsHighlighted(255) != 0; }

// A member is drawn when it can be, is no drawing view and its layers are shown.
void DrawMember(EntData* e) {
    if (!e || e->IsType(QEN_DRAWINGVIEW) || !e->IsDisplayable())
        return;
    if (gAppContext)
        gAppContext->drawnFlag = 0;
    e->DrawGeometry(1);
    if (gAppContext)
        e->Header.drawn = gAppContext->drawnFlag;
}

// The circle a detail view takes its members from, around point 2 through point 3 in the plane
// its own view looks along, with the view's own pen in the foreground colour.
void DrawDetailCircle(AuxViewClass* view) {
    if (view->NumDefPts < 4)
        return;
    const Pt3D centre = view->RefPts(2);
    const double r = (view->RefPts(3) - centre).Length();
    if (!(r > 0))
        return;
    Pt3D n = DrawingView_Views().Direction(view->OwnedView());
    if (n.Length() < 1e-12)
        n = Pt3D(0, 0, 1);
    n.Normalize();
    Pt3D u = std::fabs(n.z) < 0.9 ? Pt3D(0, 0, 1).Cross(n) : Pt3D(1, 0, 0).Cross(n);
    u.Normalize();
    const Pt3D v = n.Cross(u);
    constexpr int kPoints = 200;
    std::vector<Pt3D> points(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2.0 * M_PI * i / (kPoints - 1);
        points[static_cast<size_t>(i)] = centre + u * (r * std::cos(a)) + v * (r * std::sin(a));
    }
    dsLineFont pen = view->Header.lineStyle;
    if (const RGB8* fg = Foreground()) {
        pen.SetColor(*fg);
        W2D_SetColor(fg);
    }
    DrawOut().Polyline(kPoints, points.data(), &pen, 2);
}

std::vector<EntData*> Members(AuxViewClass* view) {
    std::vector<EntData*> out;
    view->ForEachMember(&out);
    return out;
}

void DrawMembers(AuxViewClass* view) {
    if (!(view->IsSubType(1) || view->IsSubType(2) || view->IsSubType(4) || view->IsSubType(6) ||
          view->IsSubType(7)))
        return;
    for (EntData* m : Members(view))
        DrawMember(m);
    if (view->IsSubType(1))
        DrawDetailCircle(view);
}

// Draws pixels stretched into a window rectangle on the current 2D device.
void DrawRaster(const PictRaster& raster, const Frame& f) {
    if (raster.Empty() || raster.rgba.size() != raster.Bytes())
        return;
    // The device's order: blue, green, red, rows from the top.
    std::vector<uint8_t> bits(raster.rgba.size());
    for (size_t i = 0; i + 3 < raster.rgba.size(); i += 4) {
        bits[i] = raster.rgba[i + 2];
        bits[i + 1] = raster.rgba[i + 1];
        bits[i + 2] = raster.rgba[i];
    }
    w32::HBITMAP bitmap = w32::CreateBitmap(raster.width, raster.height, 1, 32, bits.data());
    if (!bitmap)
        return;
    const auto c = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32000, 32000)); };
    W2D_DrawBitmap(2, c(f.left), c(f.top), c(f.right), c(f.bottom),
                   reinterpret_cast<intptr_t>(bitmap), 0);
    w32::DeleteObject(bitmap);
}

// What a rendered picture leaves out and is drawn over it: every member that is not a solid,
// kernel surface, light, decal or drawing view (texts, curves, dimensions).
void DrawMembersOverPicture(AuxViewClass* view) {
    DrawingViewCurrentScope current(view->OwnedView());
    for (EntData* m : Members(view))
        if (!m->IsType(QEN_SOLID) && !m->IsType(QEN_ASURFACE) && !m->IsType(QEN_LIGHT) &&
            !m->IsType(QEN_DECAL) && m->IsDeleted(255) == 0)
            DrawMember(m);
    if (view->IsSubType(1))
        DrawDetailCircle(view);
}

// The rendered and shaded contents. Printing draws the print image, rendered again when the
// cached one is coarser than the output or out of date. On screen the rendered modes draw the
// view's rendered picture (made on the first paint when there is none yet, and again when the
// frame has grown finer than it); the shaded modes draw the members through OpenGL in the
// view's own view. Without OpenGL, or without a picture, the members are drawn as lines.
void DrawRendered(AuxViewClass* view, const Frame& frame, int32_t left, int32_t top, int32_t right,
                  int32_t bottom) {
    auto* own = dynamic_cast<ViewClass*>(view->OwnedView());
    const bool printing = gAppContext && gAppContext->printing;
    const int16_t displayMode = view->settings.displayMode;
    if (printing) {
        if (DrawingView_EnsurePrintImage(*view, DrawingView_PrintResolution())) {
            DrawRaster(view->printImage, frame);
            DrawMembersOverPicture(view);
            return;
        }
    } else if (displayMode >= 17 && displayMode <= 19) {
        // Rendered again when a zoom in made the frame finer than its picture.
        if (!view->image || DrawingView_PictureCoarserThanFrame(*view))
            view->RenderMembers(false);
        if (auto* picture = dynamic_cast<PictClass*>(view->image.get()); picture && !picture->Unusable()) {
            DrawRaster(picture->Image(), frame);
            DrawMembersOverPicture(view);
            return;
        }
    }
    if (!own || printing || !gAppContext || !gAppContext->glAvailable) {
        DrawingViewCurrentScope current(view->OwnedView());
        DrawMembers(view);
        return;
    }
    const std::vector<EntData*> members = Members(view);
    int16_t mode = view->settings.renderMode;
    if (mode == 17 || mode == 19)
        mode = 5;
    {
        DrawingViewMembersScope scope(view, members);
        SYS_SetSubViewport(static_cast<int16_t>(left), static_cast<int16_t>(top),
                           static_cast<int16_t>(right), static_cast<int16_t>(bottom));
        ViewClass::DrawView(own, mode, 1, 0, nullptr);
        SYS_SetSubViewport(-1, 0, 0, 0);
    }
    if (view->IsSubType(1)) {
        DrawingViewCurrentScope current(view->OwnedView());
        DrawDetailCircle(view);
    }
}

void DrawOutline(AuxViewClass* view) {
    if (view->NumDefPts < 2)
        return;
    // The frame in the sheet plane, its sides along the plane's own axes.
    Pt3D n = view->settings.planeNormal;
    if (n.Length() < 1e-12)
        n = Pt3D(0, 0, 1);
    n.Normalize();
    Pt3D ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? Pt3D(0, 1, 0).Cross(n)
                                                                      : Pt3D(0, 0, 1).Cross(n);
    ax.Normalize();
    Pt3D ay = n.Cross(ax);
    const Pt3D a = view->RefPts(0), b = view->RefPts(1);
    const Pt3D d = b - a;
    const Pt3D u = ax * d.Dot(ax), v = ay * d.Dot(ay);
    const Pt3D corners[5] = {a, a + u, a + u + v, a + v, a};
    DrawOut().Polyline(5, corners, nullptr, 0);
}

void DrawTexts(AuxViewClass* view, const Frame& f) {
    const bool label = view->settings.showLabel != 0, scale = view->settings.showScale != 0;
    if (!label && !scale)
        return;
    SetEntityColor(view, 1, Foreground());
    W2D_SelectFont(0, kLabelHeight, 0);
    const int32_t centre = (f.left + f.right) / 2;
    const auto y = static_cast<int16_t>(f.bottom - kBaselineAbove);
    int16_t labelWidth = 0;
    char name[256] = {};
    view->GetName(name, sizeof name);
    const std::string labelText = name;
    if (label) {
        labelWidth = W2D_GetTextExtent(labelText.c_str(), nullptr);
        W2D_TextOut(static_cast<int16_t>(centre - labelWidth / 2), y, labelText.c_str());
    }
    if (scale) {
        const std::string text = DrawingView_ScaleText(view->GetScale());
        const int16_t width = W2D_GetTextExtent(text.c_str(), nullptr);
        const int32_t x = label ? centre + labelWidth - labelWidth / 2 + 2 : centre - width / 2;
        W2D_TextOut(static_cast<int16_t>(x), y, text.c_str());
    }
}

void DrawContents(AuxViewClass* view, int16_t mode) {
    Frame f;
    if (!FramePixels(view, &f))
        return;
    int32_t width = 0, height = 0;
    WindowSize(&width, &height);
    Frame clipped = f;
    if (!DrawingView_ClipToWindow(width, height, &clipped.left, &clipped.top, &clipped.right,
                                  &clipped.bottom))
        return;
    const DrawingViewViews& views = DrawingView_Views();
    EntData* previous = views.MakeCurrent(view->OwnedView());
    const int16_t displayMode = view->settings.displayMode;
    if (DrawingView_IsRenderMode(displayMode) && (mode == 1 || mode == 30)) {
        views.MakeCurrent(previous);
        DrawRendered(view, f, clipped.left, clipped.top, clipped.right, clipped.bottom);
        previous = views.MakeCurrent(view->OwnedView());
    } else if (displayMode != 0 && !DrawingView_IsRenderMode(displayMode) && (mode == 1 || mode == 31)) {
        if (view->settings.opaque) {
            SetColour(Background());
            W2D_FillRect(kFillColour, static_cast<int16_t>(clipped.left), static_cast<int16_t>(clipped.top),
                         static_cast<int16_t>(clipped.right), static_cast<int16_t>(clipped.bottom),
                         0);
        }
        DrawMembers(view);
    }
    views.MakeCurrent(previous);
    if (mode != 1 && mode != 31)
        return;
    if (Edited(view) || view->settings.showBorder || Highlighted(view))
        DrawingView_DrawFrame(view, 1, false);
    DrawTexts(view, f);
    if (Edited(view))
        DrawingView_DrawAxes(view, 1);
}

class WindowPainter : public DrawingViewPainter {
public:
    void Draw(AuxViewClass* view, int16_t mode) const override {
        if (!view)
            return;
        if (Highlighted(view) && mode == 1)
            mode = 10;
        SetEntityColor(view, mode, nullptr);
        const bool output = gAppContext && (gAppContext->printing || gAppContext->activeWindow >= 0);
        if (view->MainViewFacing() > kFacing && output)
            DrawContents(view, mode == 10 ? 1 : mode);
        else
            DrawOutline(view);
        if (gAppContext)
            gAppContext->drawnFlag = 1;
        if (view->Header.displayFlags & 1)
            view->DrawPointMarks(2, mode);
        if (Select_MarksSwitch() == 0 && (mode == 10 || mode == -10 || Highlighted(view)))
            DrawOut().SelectionMarks(view, mode);
    }
};

void Side(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    W2D_LineTo(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
               static_cast<int16_t>(y1));
}

}  // namespace

const DrawingViewPainter& Display_DrawingViewPainter() {
    static WindowPainter painter;
    return painter;
}

void DrawingView_DrawFrame(AuxViewClass* view, int16_t mode, bool eraseHandles) {
    if (!view)
        return;
    const bool printing = gAppContext && gAppContext->printing;
    if (printing && !view->settings.showBorder)
        return;
    Frame f;
    if (!FramePixels(view, &f))
        return;
    const bool edited = Edited(view), highlighted = Highlighted(view);
    int16_t drawMode = 1;
    switch (mode) {
    case 1:
        if (edited)
            W2D_SetStdColor(2);
        else
            SetColour(view->settings.showBorder || highlighted ? Foreground() : Background());
        break;
    case 10:
        SetEntityColor(view, 10, nullptr);
        break;
    case 0: {
        if (view->settings.showBorder) {
            const RGB8 own = view->Header.lineStyle.GetColor();
            W2D_SetColor(&own);
        } else {
            SetColour(Background());
        }
        break;
    }
    default:
        drawMode = kXorMode;
        W2D_SetStdColor(0);
        break;
    }
    const int16_t vertical = highlighted ? kSolid : kDottedVertical;
    const int16_t horizontal = highlighted ? kSolid : kDottedHorizontal;
    W2D_SetPen(drawMode, 1, vertical);
    Side(f.left, f.top, f.left, f.bottom - 1);
    Side(f.right - 1, f.top, f.right - 1, f.bottom - 1);
    W2D_SetPen(drawMode, 1, horizontal);
    Side(f.left, f.top, f.right - 1, f.top);
    Side(f.left, f.bottom - 1, f.right - 1, f.bottom - 1);
    if (edited || eraseHandles) {
        if (eraseHandles && drawMode != kXorMode)
            SetColour(Background());
        W2D_SetPen(drawMode, 1, kSolid);
        W2D_FrameRect(static_cast<int16_t>(f.left), static_cast<int16_t>(f.top),
                      static_cast<int16_t>(f.left + 20), static_cast<int16_t>(f.top + 10));
        for (int16_t h = 1; h <= 8; ++h) {
            int32_t r[4];
            DrawingView_HandleRect(f.left, f.top, f.right, f.bottom, h, r);
            W2D_FillRect(drawMode == kXorMode ? kFillInvert : kFillColour, static_cast<int16_t>(r[0]), static_cast<int16_t>(r[1]),
                         static_cast<int16_t>(r[2]), static_cast<int16_t>(r[3]), 0);
        }
    }
    W2D_SetPen(1, 1, kSolid);
}

void DrawingView_DrawAxes(AuxViewClass* view, int16_t kind) {
    if (!view || (gAppContext && gAppContext->printing) || !View_AxisShown())
        return;
    if (!Edited(view) && kind != 2)
        return;
    Frame f;
    if (!FramePixels(view, &f))
        return;
    const DrawingViewViews& views = DrawingView_Views();
    DrawingViewCurrentScope scope(view->OwnedView());
    Pt3D origin, step;
    if (!views.PixelToModel(view->OwnedView(), f.left + 20, f.top + 20, &origin) ||
        !views.PixelToModel(view->OwnedView(), f.left + 40, f.top + 20, &step))
        return;
    const double w = (step - origin).Length();
    if (!(w > 0))
        return;
    // Kind 1 the axes in their own colours, kind 2 all in the foreground, 0 erases.
    const RGB8* plain = kind == 0 ? Background() : Foreground();
    const Pt3D axes[3] = {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    constexpr int16_t kAxisColours[3] = {4, 2, 3};
    for (int i = 0; i < 3; ++i) {
        if (kind == 1)
            W2D_SetStdColor(kAxisColours[i]);
        else
            SetColour(plain);
        const Pt3D line[2] = {origin, origin + axes[i] * w};
        DrawOut().Polyline(2, line, nullptr, 0);
    }
    Pt3D x(1, 0, 0), y(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&x);
        gWorkPlane->GetYAxis(&y);
    }
    SetColour(plain);
    const Pt3D glyph[4] = {origin, origin + x * (0.75 * w), origin + y * (0.5 * w), origin};
    DrawOut().Polyline(4, glyph, nullptr, 0);
}
