// Push buttons.
#include "toolkit/button_controls.h"

#include "app/native_controls.h"
#include "toolkit/qen_dialog.h"

qenPushBtnControl::qenPushBtnControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                     const char* text, const Rect16& rect)
    : qenControl(dialog, kObjPushBtn, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateButton(dialog->GetSysObj(), id, rect, text, flags));
}
