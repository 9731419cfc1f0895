// The Drafting Assistant page: four labelled fields over a working copy of the assistant's
// settings, stored into them on OK.
#include "dialogs/prefs/draft_asst_prefs_page.h"

#include <cmath>
#include <string>

#include "base/text_utils.h"
#include "input/draft_asst.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

std::string AngleListText(const double* angles, int16_t count) {
    char text[1024] = {};
    FormatAngleList(angles, count, text, sizeof text);
    return text;
}

std::string FieldText(qenEditControl* field, int length) {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    field->GetText(text.data(), static_cast<int16_t>(length + 1));
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// The field's angles over the list as it was: a token that does not read keeps the entry it
// replaces; at most kMaxAngles are kept.
int16_t ReadAngles(qenEditControl* field, double* angles) {
    const std::string text = FieldText(field, qenDraftAsstPrefsPage::kFieldLength);
    int16_t count = 0;
    ParseAngleList(text.c_str(), angles, DraftAsstSettings::kMaxAngles, &count);
    return count;
}

}  // namespace

qenDraftAsstPrefsPage::qenDraftAsstPrefsPage(qenDialog* dialog, qenDraftAsstPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), group_(group) {
    // A label column on the left half of the page, the fields on the right half.
    const uint32_t labels[4] = {2610, 2611, 2612, 2613};
    const int32_t ids[4] = {kHitRadius, kAlignAngles, kCreationAngles, kPercentPoint};
    for (int row = 0; row < 4; ++row) {
        const int16_t top = static_cast<int16_t>(8 + row * 32);
        AddControl(new qenTextControl(dialog, ids[row] - 1, 0, Text(labels[row]).c_str(),
                                      Rect16{8, static_cast<int16_t>(top + 4), 156,
                                             static_cast<int16_t>(top + 20)}),
                   1);
        fields_[row] = new qenEditControl(dialog, ids[row], kTabStop | kGroupStart, "",
                                          Rect16{160, top, 312, static_cast<int16_t>(top + 21)});
        AddControl(fields_[row], 1);
    }
    fields_[1]->LimitText(kFieldLength);
    fields_[2]->LimitText(kFieldLength);
    Revert();
}

void qenDraftAsstPrefsPage::ShowValues() {
    fields_[0]->SetUIntText(working_.aperture);
    fields_[1]->SetText(AngleListText(working_.alignAngles, working_.alignCount).c_str());
    fields_[2]->SetText(AngleListText(working_.creationAngles, working_.creationCount).c_str());
    // The decimals of the unit preferences.
    fields_[3]->SetDouble(working_.percentFraction * 100.0, 0);
}

void qenDraftAsstPrefsPage::Revert() {
    working_ = group_->Settings();
    ShowValues();
}

void qenDraftAsstPrefsPage::SetDefaults() {
    working_ = group_->Settings();
    working_.aperture = 12;
    working_.percentFraction = 0.0;
    const DraftAsstSettings builtIn;
    working_.SetAlignAngles(builtIn.alignAngles, builtIn.alignCount);
    working_.SetCreationAngles(builtIn.creationAngles, builtIn.creationCount);
    ShowValues();
}

void qenDraftAsstPrefsPage::HandleItem(int32_t /*id*/, qenEvent* /*event*/) {}

void qenDraftAsstPrefsPage::SaveSettings() {
    DraftAsstSettings& live = group_->Settings();
    double v = 0.0;
    // The whole part of the magnitude, held in 8 bits: a larger radius is the largest one.
    if (fields_[0]->GetDouble(&v) && std::isfinite(v))
        live.aperture = static_cast<uint8_t>(std::fmin(std::trunc(std::fabs(v)), 255.0));
    if (fields_[3]->GetDouble(&v) && std::isfinite(v)) {
        if (v < 0.0 || v > 100.0) {
            const std::string text = Text(2615) + "\r" + Text(v < 0.0 ? 2616 : 2617);
            GetDialog()->MessageBox(1, text.c_str(), nullptr);
            v = v < 0.0 ? 0.0 : 100.0;
        }
        live.percentFraction = v / 100.0;
    }
    live.alignCount = ReadAngles(fields_[1], live.alignAngles);
    live.creationCount = ReadAngles(fields_[2], live.creationAngles);
    working_ = live;
    qenPrefsCtlPage::SaveSettings();
    DraftAsst_RebuildSnapPoints();
}
