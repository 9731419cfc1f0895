// The rendered picture of a drawing view: its members rendered, through the installed renderer,
// over a document list made of them alone; the picture for the screen or the print image.
#include "drafting/aux_view_render.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "document/document.h"
#include "document/ent_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"
#include "drafting/pict_class.h"
#include "drafting/printer_info.h"

namespace {
// Renders a drawing view's members into a raster for the screen or for print, through the one
// renderer held in g_renderer. RenderMembers settles the pixel size, lets DrawingViewMembersScope
// put the members in place of the document's entities, makes the view current and calls the
// renderer; the raster then goes into image or printImage. For print, DrawingView_OutputSize works
// out a size from the sheet, and DrawingView_EnsurePrintImage renders only when the image held
// will not do. With no renderer installed RenderMembers fails before it touches the document.
DrawingViewRenderer* g_renderer = nullptr;
}  // namespace

DrawingViewRenderer* DrawingView_InstallRenderer(DrawingViewRenderer* renderer) {
    DrawingViewRenderer* previous = g_renderer;
    g_renderer = renderer;
    return previous;
}

DrawingViewRenderer* DrawingView_Renderer() { return g_renderer; }

bool DrawingView_ShowsPicture(const AuxViewClass& view) {
    return view.settings.renderMode == 17 || view.settings.renderMode == 19;
}

void DrawingView_PictureSize(int32_t width, int32_t height, int32_t* pictureWidth, int32_t* pictureHeight) {
    const int32_t longer = std::max(width, height);
    if (longer > kPictMaxSide) {
        const double shrink = static_cast<double>(kPictMaxSide) / longer;
        // A very thin frame could round to no pixels on its short side, so each side is kept at 1
        // or more.
        width = std::clamp<int32_t>(static_cast<int32_t>(std::lround(width * shrink)), 1, kPictMaxSide);
        height = std::clamp<int32_t>(static_cast<int32_t>(std::lround(height * shrink)), 1, kPictMaxSide);
    }
    *pictureWidth = width;
    *pictureHeight = height;
}

bool DrawingView_PictureCoarserThanFrame(AuxViewClass& view) {
    const auto* picture = dynamic_cast<const PictClass*>(view.image.get());
    if (!picture || picture->Unusable() || !view.OwnedView())
        return false;
    view.UpdateViewport();
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    if (!DrawingView_Views().PixelRect(view.OwnedView(), &left, &top, &right, &bottom))
        return false;
    int32_t width = 0, height = 0;
    DrawingView_PictureSize(right - left, bottom - top, &width, &height);
    // A frame a pixel wider after a pan is no reason to render again.
    const auto coarser = [](int32_t have, int32_t want) { return have * 20 < want * 19; };
    // For a wanted 100 pixels, 95 held gives 1900 < 1900 and passes, while 94 gives 1880 < 1900
    // and counts as coarser. One coarse side is enough.
    return coarser(picture->Image().width, width) || coarser(picture->Image().height, height);
}

// The members must not hold null, while empty extra members are skipped. Without a document or a
// view list_ stays null, and the destructor then leaves everything alone.
DrawingViewMembersScope::DrawingViewMembersScope(AuxViewClass* view, const std::vector<EntData*>& members)
    : view_(view), members_(members) {
    if (!gDocument || !view_)
        return;
    saved_ = gDocument->entities;
    boxValid_ = gDocument->docBoxValid;
    std::copy(std::begin(gDocument->docBoxMin), std::end(gDocument->docBoxMin), boxMin_);
    std::copy(std::begin(gDocument->docBoxMax), std::end(gDocument->docBoxMax), boxMax_);
    list_ = new EntListClass();
    for (EntData* m : members_) {
        m->Header.drawingViewId = 0;
        list_->Add(m);
    }
    for (const auto& extra : view_->extraMembers)
        if (extra) {
            extra->Header.drawingViewId = 0;
            list_->Add(extra.get());
        }
    gDocument->entities = list_;
    gDocument->docBoxValid = 0;
}

DrawingViewMembersScope::~DrawingViewMembersScope() {
    if (!list_)
        return;
    // Members get this view's id, not one remembered for each, so only members of this view may be
    // passed in, and the view must outlive the scope.
    const int32_t id = view_->GetId();
    for (EntData* m : members_)
        m->Header.drawingViewId = id;
    for (const auto& extra : view_->extraMembers)
        if (extra)
            extra->Header.drawingViewId = id;
    if (gDocument) {
        // The document gets its own list back before the temporary one is deleted, so it never
        // points at a freed list.
        gDocument->entities = saved_;
        gDocument->docBoxValid = boxValid_;
        std::copy(std::begin(boxMin_), std::end(boxMin_), gDocument->docBoxMin);
        std::copy(std::begin(boxMax_), std::end(boxMax_), gDocument->docBoxMax);
    }
    delete list_;  // the nodes only: the entities stay with the document
}

double DrawingView_PrintResolution() {
    if (PrintLayout_UsePrinterResolution() && PrinterInfo_Update() &&
        PrinterInfo_Page().resolutionX > 0)
        return PrinterInfo_Page().resolutionX;
    return 150.0;
}

bool DrawingView_OutputSize(AuxViewClass& view, double resolution, int32_t* width, int32_t* height) {
    const DrawingViewViews& views = DrawingView_Views();
    EntData* main = views.MainView();
    // Written as a negated comparison so that a NaN resolution is refused as well as zero and
    // below.
    if (!view.OwnedView() || !main || !(resolution > 0))
        return false;
    view.UpdateViewport();
    int16_t l = 0, t = 0, r = 0, b = 0;
    Pt3D topLeft, topRight, bottomLeft;
    if (!views.PixelRect(view.OwnedView(), &l, &t, &r, &b) || !views.PixelToModel(main, l, t, &topLeft) ||
        !views.PixelToModel(main, r, t, &topRight) || !views.PixelToModel(main, l, b, &bottomLeft))
        return false;
    // The corners are taken through the main view onto the sheet, so the lengths are in inches: a
    // frame 11 wide at 150 dots per inch gives 1650 pixels.
    double w = (topRight - topLeft).Length() * resolution;
    double h = (bottomLeft - topLeft).Length() * resolution;
    if (!(w >= 1) || !(h >= 1) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    const double longer = std::max(w, h);
    // Both sides shrink by one factor to keep the proportion: 16384 x 4096 becomes 8192 x 2048.
    if (longer > kPrintImageMaxSide) {
        w *= kPrintImageMaxSide / longer;
        h *= kPrintImageMaxSide / longer;
    }
    *width = std::clamp<int32_t>(static_cast<int32_t>(std::lround(w)), 1, kPrintImageMaxSide);
    *height = std::clamp<int32_t>(static_cast<int32_t>(std::lround(h)), 1, kPrintImageMaxSide);
    return true;
}

bool DrawingView_EnsurePrintImage(AuxViewClass& view, double resolution, int32_t width, int32_t height) {
    // A print image a pixel narrower than the output is no reason to render again.
    const auto coarser = [](int32_t have, int32_t want) { return want > 0 && have * 20 < want * 19; };
    const bool held = view.printImageOn && view.HasImageAtResolution(resolution) &&
                      !coarser(view.printImage.width, width) && !coarser(view.printImage.height, height);
    if (!held) {
        // The resolution is stored before the render. A failed render leaves the older raster in
        // printImage, so imageValid must be cleared or the last test would accept that raster for
        // the new resolution.
        view.settings.imageResolution = resolution;
        if (!view.RenderMembers(true, width, height))
            view.settings.imageValid = 0;
    }
    return view.printImageOn && view.settings.imageValid && !view.printImage.Empty();
}

bool AuxViewClass::RenderMembers(bool printing, int32_t outWidth, int32_t outHeight) {
    DrawingViewRenderer* renderer = DrawingView_Renderer();
    if (!renderer || !view)
        return false;
    std::vector<EntData*> members;
    ForEachMember(&members);
    UpdateViewport();
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    if (!DrawingView_Views().PixelRect(view.get(), &left, &top, &right, &bottom))
        return false;
    int32_t width = right - left, height = bottom - top;
    // Both output sides must be given to replace the frame's size; a screen render ignores them.
    if (printing && outWidth > 0 && outHeight > 0) {
        width = outWidth;
        height = outHeight;
    }
    if (width <= 0 || height <= 0)
        return false;
    // A picture larger than a picture keeps could never be shown: the screen's is rendered
    // smaller and drawn stretched over the frame.
    if (!printing)
        DrawingView_PictureSize(width, height, &width, &height);
    PictRaster raster;
    bool rendered = false;
    {
        DrawingViewMembersScope scope(this, members);
        // Scopes end in reverse order: the previous view is current again first, then the
        // document's list returns. Both are over before the raster is judged, so a failed render
        // restores the document too.
        DrawingViewCurrentScope current(view.get());
        rendered = renderer->Render(*this, printing, width, height, &raster);
    }
    if (!rendered || raster.Empty())
        return false;  // the previous picture stays
    if (printing) {
        printImage = std::move(raster);
        printImageOn = 1;
        imageReady = 1;
        settings.imageValid = 1;
        return true;
    }
    auto picture = std::make_unique<PictClass>(std::move(raster), static_cast<uint8_t>(0));
    if (picture->Unusable()) {
        // Unlike a failed render, a raster the picture class cannot use also drops the picture
        // shown before.
        image.reset();
        return false;
    }
    image = std::move(picture);
    return true;
}
