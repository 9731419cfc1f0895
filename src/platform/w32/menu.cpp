// Menus: the item model, the menu bar of top-level windows, pop-up tracking in our own loop and
// the command picks of headless tests.
#include "platform/w32/controls_internal.h"

namespace w32::detail {
void ResetMenus() {}
}  // namespace w32::detail
