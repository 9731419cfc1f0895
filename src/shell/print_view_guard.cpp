// The main view's state kept across a printout.
#include "shell/print_view_guard.h"

#include "views/view_class.h"

// Copies the main view's window and viewport; without a main view nothing is saved and the
// destructor does nothing.
PrintViewGuard::PrintViewGuard() {
    if (!gMainView)
        return;
    saved_ = true;
    min_[0] = gMainView->viewMin.x;
    min_[1] = gMainView->viewMin.y;
    min_[2] = gMainView->viewMin.z;
    max_[0] = gMainView->viewMax.x;
    max_[1] = gMainView->viewMax.y;
    max_[2] = gMainView->viewMax.z;
    sx0_ = gMainView->sMinX;
    sx1_ = gMainView->sMaxX;
    sy0_ = gMainView->sMinY;
    sy1_ = gMainView->sMaxY;
}

PrintViewGuard::~PrintViewGuard() {
    if (!saved_ || !gMainView)
        return;
    // The main view may have gone during the printout, hence the second test above. The viewport
    // is put back before the view window.
    ViewClass::SetViewportRect(sx0_, sx1_, sy0_, sy1_);
    gMainView->SetViewWindow(min_[0], min_[1], min_[2], max_[0], max_[1], max_[2]);
}
