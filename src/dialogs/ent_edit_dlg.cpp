// The Edit Object palette.
#include "dialogs/ent_edit_dlg.h"

#include "base/alert_sink.h"

void EntEditDlg_Update(int16_t) {}

void EntEditDlg_Command(int16_t command) {
    // The palette comes with its own work; showing it says so on the message line.
    if (command == 1 || command == -2)
        Alerts_NotAvailable("The Edit Object palette");
}
