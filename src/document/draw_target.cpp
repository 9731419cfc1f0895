// The installed draw target and the default used until the interface installs its own.
#include "document/draw_target.h"

namespace {
DrawTarget gDefaultTarget;
DrawTarget* gTarget = nullptr;
} // namespace

DrawTarget& DrawOut() { return gTarget ? *gTarget : gDefaultTarget; }

DrawTarget* DrawOut_Install(DrawTarget* target) {
    DrawTarget* before = gTarget;
    gTarget = target;
    return before;
}
