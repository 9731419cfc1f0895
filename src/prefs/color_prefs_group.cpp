// The colour preferences.
#include "prefs/color_prefs_group.h"

qenColorPrefsGroup::qenColorPrefsGroup() : qenPrefsGroup(10, kSection) {}

void qenColorPrefsGroup::ResetToDefaults() {
    qenPrefsGroup::ResetToDefaults();
    foreground_ = RGB8(0, 0, 0);
    background_ = RGB8(255, 255, 255);
    highlight_ = RGB8(255, 0, 0);
    highlightWidth_ = 1;
    highlightByColor_ = true;
}
