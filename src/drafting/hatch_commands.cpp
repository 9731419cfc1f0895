// Hatching the selection.
#include "drafting/hatch_commands.h"

#include "base/alert_sink.h"

void HATCH_HatchSelection() { Alerts_NotAvailable("Hatching the selected curves"); }
