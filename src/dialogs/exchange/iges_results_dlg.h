// The IGES results dialog: after an IGES read (or write) it lists, for solids, surfaces,
// curves, points and everything else, how many entities the file held, how many were
// converted and the share converted.
#pragma once

#include <cstdint>

#include "toolkit/qen_dialog.h"

class IgesResultsDialog;

class qenIGESResultsDlgC : public qenDialog {
public:
    static constexpr int32_t kDialogId = 100;
    static constexpr int32_t kSummaryText = 121;
    // The first row's label; each row has its label, found, converted and percentage texts
    // at ids 101 + 4 r ... 104 + 4 r.
    static constexpr int32_t kFirstRow = 101;

    qenIGESResultsDlgC();
    ~qenIGESResultsDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    // The percentage text of a row: converted / found x 100 truncated ("66%" for 2 of 3); "0%"
    // when nothing was found.
    static void PercentText(int32_t found, int32_t converted, char* text, size_t size);

private:
    void OnShow();
};

// Runs the dialog modally over the counts of the last IGES read or write.
void IgesResults_Show();

// The dialog as the IGES reader's results display.
IgesResultsDialog& Dialogs_IgesResults();
