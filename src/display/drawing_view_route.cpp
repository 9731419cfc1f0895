// The route from the view tools and the window's picture to the editing of drawing views.
#include "display/drawing_view_route.h"

namespace {

DrawingViewEditing gNoEditing;
DrawingViewEditing* gEditing = nullptr;

}  // namespace

DrawingViewEditing& DrawingView_Editing() { return gEditing ? *gEditing : gNoEditing; }

DrawingViewEditing* DrawingView_InstallEditing(DrawingViewEditing* editing) {
    DrawingViewEditing* before = gEditing;
    gEditing = editing;
    return before;
}

int16_t DrawingView_HandleClick(int16_t x, int16_t y, int16_t window, int16_t button) {
    return DrawingView_Editing().HandleClick(x, y, window, button);
}
