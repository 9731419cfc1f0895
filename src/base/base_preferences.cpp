// The installed answers of the foundation's preferences, and the defaults used until then.
#include "base/base_preferences.h"

namespace {
const BasePreferences gDefaultPrefs;
const BasePreferences* gPrefs = nullptr;
} // namespace

const BasePreferences& BasePrefs() { return gPrefs ? *gPrefs : gDefaultPrefs; }

const BasePreferences* BasePrefs_Install(const BasePreferences* prefs) {
    const BasePreferences* before = gPrefs;
    gPrefs = prefs;
    return before;
}
