// The IGES results dialog: the five rows of counts of the last IGES translation.
#include "dialogs/exchange/iges_results_dlg.h"

#include <cstdio>

#include "files/iges_files.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/qen_event.h"

namespace {

// Lists the counts of the last IGES transfer in five rows, each with a label, the number found,
// the number converted and a percentage. The constructor lays out the table, and OnShow fills it
// from IgesLastStatistics when HandleItem receives the shown event. The layout starts with the
// texts for a read, which OnShow changes after a write. IgesResults_Show runs the dialog modally,
// and Dialogs_IgesResults offers that call behind the IgesResultsDialog interface.
constexpr uint32_t kTitle = 2712, kExportTitle = 2980, kSummary = 2722, kExportSummary = 2979;
constexpr uint32_t kOkText = 128;
constexpr int kRows = 5;
constexpr int kRowTops[kRows] = {40, 58, 76, 93, 111};
constexpr uint32_t kRowLabels[kRows] = {2717, 2718, 2719, 2720, 2721};

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

}  // namespace

qenIGESResultsDlgC::qenIGESResultsDlgC()
    : qenDialog(kDialogId, Menu_Text(kTitle).c_str(), R(151, 115, 505, 326), kDlgModal, 0,
                "IGES Import Results") {
    LoadPlacement(0x10000000u, nullptr);
    const auto text = [this](int32_t id, int l, int t, int r, int b, const std::string& s) {
        AddControl(new qenTextControl(this, id, 0, s.c_str(), R(l, t, r, b)));
    };
    text(-1, 47, 11, 103, 24, Menu_Text(2713));
    text(-1, 157, 11, 195, 24, Menu_Text(2714));
    text(-1, 210, 11, 261, 24, Menu_Text(2715));
    text(-1, 272, 11, 350, 24, Menu_Text(2716));
    AddControl(new qenBoxControl(this, -1, 0, R(7, 29, 344, 31)));
    for (int row = 0; row < kRows; ++row) {
        const int top = kRowTops[row], bottom = top + 13;
        // Each row takes four consecutive ids: row 2 starts at 101 + 8 = 109 and ends at 112. The
        // last row ends at 120, just below kSummaryText, so another row would collide with it.
        const int32_t first = kFirstRow + 4 * row;
        text(first, 7, top, 139, bottom, Menu_Text(kRowLabels[row]));
        text(first + 1, 157, top, 188, bottom, "10000");
        text(first + 2, 219, top, 251, bottom, "10000");
        text(first + 3, 291, top, 321, bottom, "100%");
    }
    AddControl(new qenBoxControl(this, -1, 0, R(7, 132, 344, 134)));
    text(kSummaryText, 7, 140, 172, 168, Menu_Text(kSummary));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(),
                                     R(269, 142, 344, 165)));
    text(122, 7, 173, 54, 186, Menu_Text(2723));
    text(123, 57, 173, 400, 186, Menu_Text(2724));
    text(124, 7, 189, 54, 203, Menu_Text(2725));
    text(125, 57, 189, 400, 203, Menu_Text(2726));
}

qenIGESResultsDlgC::~qenIGESResultsDlgC() { SavePlacement(); }

void qenIGESResultsDlgC::PercentText(int32_t found, int32_t converted, char* text, size_t size) {
    // The zero test avoids a division by zero. The cast drops the fraction, so 199 of 200 gives
    // 99%, and 100% appears only once converted has reached found.
    const int percent =
        found != 0 ? static_cast<int>(double(converted) / double(found) * 100.0) : 0;
    std::snprintf(text, size, "%d%%", percent);
}

void qenIGESResultsDlgC::OnShow() {
    const IgesStatistics& counts = IgesLastStatistics();
    for (int row = 0; row < kRows; ++row) {
        const int32_t first = kFirstRow + 4 * row;
        const int32_t found = counts.found[size_t(row)];
        const int32_t converted = counts.converted[size_t(row)];
        SetItemLong(first + 1, found);
        SetItemLong(first + 2, converted);
        char percent[32];
        PercentText(found, converted, percent, sizeof percent);
        SetItemText(first + 3, percent);
        // A row with nothing found is disabled as a whole, its label included.
        for (int32_t id = first; id < first + 4; ++id)
            EnableItem(id, found != 0 ? 1 : 0);
    }
    if (!IgesLastWasRead()) {
        SetItemText(kSummaryText, Menu_Text(kExportSummary).c_str());
        SetText(Menu_Text(kExportTitle).c_str());
    }
}

void qenIGESResultsDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kDialogId && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        OnShow();
        return;
    }
    if (id == kIdOk && event->reason == kEvPushed) {
        End(0);
        event->handled = 1;
        return;
    }
    qenDialog::HandleItem(id, event);
}

void IgesResults_Show() {
    qenIGESResultsDlgC dialog;
    // Without a system object the modal loop is not entered and the call returns with nothing
    // shown.
    if (dialog.GetSysObj())
        dialog.DoModal();
}

IgesResultsDialog& Dialogs_IgesResults() {
    struct ByDialog : IgesResultsDialog {
        void Show() override { IgesResults_Show(); }
    };
    // Created on the first call and kept until the program ends, so the returned reference can be
    // stored.
    static ByDialog dialog;
    return dialog;
}
