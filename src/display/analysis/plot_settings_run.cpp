// The curvature and draft-angle plot settings dialogs run modally over a list of entities.
#include "display/analysis/plot_settings_run.h"

#include "display/analysis/analysis_dialogs.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "shell/program_flags.h"

namespace {

// The dialog is modeless: input is read (and its timer ticks) until its close raises the break
// flag.
void RunUntilClosed(qenFalseColorDlgC* dialog) {
    gBreakFlag = 0;
    dialog->Show();
    FalseColorDlg_ReadUntilClosed(dialog);
    gBreakFlag = 0;
    SetDocumentModified(true);
}

}  // namespace

void CurvaturePlot_RunSettings(EntListClass* entities) {
    EntListClass none;
    qenCrvPlotSettingsDlgC dialog(entities ? entities : &none, 0, kPlotDialogFlags);
    RunUntilClosed(&dialog);
}

void DraftAnglePlot_RunSettings(EntListClass* entities) {
    EntListClass none;
    qenDraftAnglePlotSettingsDlgC dialog(entities ? entities : &none, 0, kPlotDialogFlags);
    RunUntilClosed(&dialog);
}
