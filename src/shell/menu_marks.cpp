// The installed menu marks, and the default that shows nothing.
#include "shell/menu_marks.h"

namespace {
MenuMarks gDefaultMarks;
MenuMarks* gMarks = nullptr;
} // namespace

MenuMarks& Marks() { return gMarks ? *gMarks : gDefaultMarks; }

MenuMarks* Marks_Install(MenuMarks* marks) {
    MenuMarks* before = gMarks;
    gMarks = marks;
    return before;
}
