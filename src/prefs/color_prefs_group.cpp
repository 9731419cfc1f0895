// The colour preferences (their keys come with the colour page; the values are the built-in
// ones until then).
#include "prefs/color_prefs_group.h"

#include "base/istring.h"

qenColorPrefsGroup::qenColorPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(3497);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    Load();
}
