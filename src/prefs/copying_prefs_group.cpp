// The copying preferences.
#include "prefs/copying_prefs_group.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/document_units.h"
#include "base/istring.h"

qenCopyingPrefsGroup::qenCopyingPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(5390);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    solidDragCopyMode_ = AddNumber("SolidDragCopyMode", 0);
    surfaceDragCopyMode_ = AddNumber("SurfaceDragCopyMode", 0);
    confirmMove_ = AddBool("ConfirmMove", false);
    movePercent_ = AddNumber("MovePercent", 100);
    minLength_ = AddText("MinLength", "0");
    Load();
}

double qenCopyingPrefsGroup::GetMinLength() const {
    const double v = std::strtod(Text(minLength_).c_str(), nullptr);
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

void qenCopyingPrefsGroup::SetMinLength(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", std::isfinite(v) ? v : 0.0);
    SetText(minLength_, text);
}

qenCopyingPrefsGroup* PREFS_GetCopyingGroup() {
    return gPrefsStore ? gPrefsStore->CopyingGroup() : nullptr;
}

double PREFS_MinMoveLengthInches() {
    const qenCopyingPrefsGroup* group = PREFS_GetCopyingGroup();
    if (!group)
        return 0.0;
    const double length = group->GetMinLength();
    const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
    const int16_t type = units ? units->GetUnitType() : 1;
    return type == 1 ? length : UnitsToInches(length, type);
}
