// The environment map settings command (its dialog is not in the program yet).
#include "dialogs/env_map_settings_dlg.h"

#include "base/alert_sink.h"

int16_t LwEnvMapSettingsDlg_Run(int16_t, int16_t) {
    Alerts_NotAvailable("The environment map settings dialog");
    return 1;
}
