// The installed view access and its default.
#include "document/active_view.h"

namespace {
ActiveView gDefaultView;
ActiveView* gView = nullptr;
} // namespace

ActiveView& Doc_ActiveView() { return gView ? *gView : gDefaultView; }

ActiveView* Doc_InstallActiveView(ActiveView* view) {
    ActiveView* before = gView;
    gView = view;
    return before;
}
