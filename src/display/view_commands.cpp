// View commands and their record, and the redraw of a view.
#include "display/view_commands.h"

#include <cstdio>

#include "base/log.h"
#include "views/view_class.h"

namespace {

constexpr int16_t kRefitSavedViews = 110;

std::vector<int16_t>& CommandLog() {
    static std::vector<int16_t> log;
    return log;
}
int32_t gDrawViewCalls = 0;

}  // namespace

int16_t ViewClass::HandleViewCommand(ViewClass* view, int16_t command) {
    CommandLog().push_back(command);
    if (!view)
        view = gCurrentView;
    switch (command) {
    case kRefitSavedViews:
        View_RefitSavedViews();
        if (gMainView) {
            char text[128];
            std::snprintf(text, sizeof text, "Views refitted: main view %d x %d pixels",
                          gMainView->sMaxX - gMainView->sMinX, gMainView->sMaxY - gMainView->sMinY);
            LOGGER_TraceIn("Views", text, nullptr, 0);
        }
        break;
    case 0:
    case 1:
    case 1001:
        if (view)
            ViewClass::DrawView(view);
        break;
    default: break;
    }
    return 1;
}

// The view drawing comes with the drawing of views by display mode; until then a redraw is
// only counted.
void ViewClass::DrawView(ViewClass* /*view*/) { ++gDrawViewCalls; }

const std::vector<int16_t>& View_CommandLog() { return CommandLog(); }
int32_t View_DrawViewCount() { return gDrawViewCalls; }
void View_ResetCommandLog() {
    CommandLog().clear();
    gDrawViewCalls = 0;
}
