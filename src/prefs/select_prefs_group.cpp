// The selection preferences and the alpha value of selected shaded objects they set.
#include "prefs/select_prefs_group.h"

#include "base/ini_file.h"
#include "base/istring.h"
#include "prefs/prefs_view_link.h"

// Each Add call keeps the index its getter and setter use, so Load comes last: it already needs
// transparency_. The title lambda copies the text into a std::string because the IStringRef ends
// with the lambda.
qenSelectPrefsGroup::qenSelectPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(3505);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    selectColor_ = AddColour("SelectColor", RGB8(255, 0, 0), PrefsPolicy::UserFirst);
    nameTracking_ = AddBool("NameTracking", true);
    ambPopup_ = AddBool("AmbPopup", true);
    entireExtents_ = AddBool("EntireExtents", true);
    pickBoxSize_ = AddNumber("PickBoxSize", 8);
    selectSize_ = AddNumber("SelectSize", 1);
    transparency_ = AddDouble("SelectTransparency", 128 * 100.0 / 255);
    Load();
}

void qenSelectPrefsGroup::Load() {
    // The built-in transparency is the drawing layer's alpha as it stands.
    const PrefsViewLink* link = PREFS_ViewLink();
    const double alpha = link ? link->SelectedAlpha() : 128;
    // Set before the base Load so that the table is read with this value in place; an alpha of 64
    // gives about 25.1 percent, 255 gives 100.
    Entries()[transparency_].spec.builtIn = alpha * 100.0 / 255;
    qenPrefsGroup::Load();
    PREFS_SetSelectedAlpha(GetSelectTransparency());
}

namespace {

// Reads one number straight from the user file, bypassing the preference table; without a file
// path the fallback is the answer.
uint16_t UserNumber(const qenPrefsGroup& group, const char* key, uint16_t fallback) {
    std::string path;
    {
        qenPrefsGroup::SectionScope scope(group);
        path = group.GetFilePath();
    }
    if (path.empty())
        return fallback;
    IniFile own(path, false);
    return own.GetUINT16(qenSelectPrefsGroup::kSection, key, fallback);
}

}  // namespace

uint16_t qenSelectPrefsGroup::MaxPickSize() const {
    // 1 becomes 16, not 2, while 500 becomes 100.
    const uint16_t v = UserNumber(*this, "MaxPickSize", 16);
    return v < 2 ? 16 : v > 100 ? 100 : v;
}

uint16_t qenSelectPrefsGroup::MaxSelectSize() const {
    // Only the top is limited: 25 becomes 10, and 0 stays 0.
    const uint16_t v = UserNumber(*this, "MaxSelectSize", 4);
    return v > 10 ? 10 : v;
}

qenSelectPrefsGroup* PREFS_GetSelectGroup() {
    return gPrefsStore ? gPrefsStore->SelectGroup() : nullptr;
}

// Without an installed link the percentage is dropped here, not kept for a link installed later.
void PREFS_SetSelectedAlpha(double percent) {
    if (PrefsViewLink* link = PREFS_ViewLink())
        link->SetSelectedAlpha(static_cast<float>(percent));
}
