// The rendered picture of a drawing view: the renderer interface the program installs, the
// scope in which the view's members stand in for the whole document, and the picture kept for
// the screen and for printing.
#pragma once

#include <cstdint>
#include <vector>

#include "drafting/pict_images.h"

class AuxViewClass;
class EntData;
class EntListClass;

// Renders the current document's entities (the drawing view's members while
// AuxViewClass::RenderMembers runs) as the drawing view's own view sees them into an image of
// width x height pixels. Installed by the program; without it a drawing view has no picture.
class DrawingViewRenderer {
public:
    virtual ~DrawingViewRenderer() = default;
    // False when nothing was rendered (reset or camera failure, no renderer); `out` is then
    // left as it was.
    virtual bool Render(AuxViewClass& view, bool printing, int32_t width, int32_t height, PictRaster* out) = 0;
};
// Installs the renderer (null removes it); answers the one installed before.
DrawingViewRenderer* DrawingView_InstallRenderer(DrawingViewRenderer* renderer);
DrawingViewRenderer* DrawingView_Renderer();

// The shaded render modes, whose contents on a sheet are the rendered picture (17 and 19).
bool DrawingView_ShowsPicture(const AuxViewClass& view);

// The size of the screen picture of a frame of width x height pixels: the frame's, scaled down
// (the sides in proportion) to fit kPictMaxSide, the largest side a picture keeps.
void DrawingView_PictureSize(int32_t width, int32_t height, int32_t* pictureWidth, int32_t* pictureHeight);
// Whether the view has a screen picture coarser than the one its frame takes now (after a zoom
// in): more than 5 % smaller on a side than DrawingView_PictureSize of the frame.
bool DrawingView_PictureCoarserThanFrame(AuxViewClass& view);

// The resolution print images are rendered at, in dots per inch of the sheet: the printer's
// while the application's printer-resolution option is set (and a printer answers), else 150.
double DrawingView_PrintResolution();
// The pixels of the frame's picture for an output at the resolution: the frame's size on the
// sheet (sheet units are inches) times the resolution, the longer side at most
// kPrintImageMaxSide. False when the frame has no size on the sheet.
constexpr int32_t kPrintImageMaxSide = 8192;
bool DrawingView_OutputSize(AuxViewClass& view, double resolution, int32_t* width, int32_t* height);
// The print image for an output at the resolution: the one held when it was rendered at that
// resolution or finer (and, with a size, is not coarser than width x height pixels), else
// rendered again (at width x height when given, else at the frame's pixels). True when the view
// has a print image for the output; a failed render marks it out of date.
bool DrawingView_EnsurePrintImage(AuxViewClass& view, double resolution, int32_t width = 0, int32_t height = 0);

// For its lifetime the document's entity list is a temporary one holding the drawing view's
// members (and its own extra members) with owner id 0, and the document box is marked stale.
// The end of the scope gives the members the view's id again and puts the document's list and
// box back, whatever happened inside.
class DrawingViewMembersScope {
public:
    DrawingViewMembersScope(AuxViewClass* view, const std::vector<EntData*>& members);
    ~DrawingViewMembersScope();
    DrawingViewMembersScope(const DrawingViewMembersScope&) = delete;
    DrawingViewMembersScope& operator=(const DrawingViewMembersScope&) = delete;

private:
    AuxViewClass* view_;
    std::vector<EntData*> members_;
    EntListClass* list_ = nullptr;
    EntListClass* saved_ = nullptr;
    uint8_t boxValid_ = 0;
    double boxMin_[3] = {}, boxMax_[3] = {};
};
