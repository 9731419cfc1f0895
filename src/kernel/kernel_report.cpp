// The entity side of kernel error reports.
#include "kernel/kernel_report.h"

#include "dialogs/message_box.h"

void KernelReport_AppendEntity(const KernelResult&, EntData*, char*, int32_t) {
}

void KernelReport_Show(const char* text, EntData*) {
    ShowMessageBox(3, text, "");
}
