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
    background2_ = RGB8(128, 128, 128);
    gradient_ = false;
    imageEnabled_ = false;
    imagePath_.clear();
}
