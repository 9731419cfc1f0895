// The input-string dialog.
#include "toolkit/input_str_dlg.h"

#include <cstring>

#include "base/text_utils.h"
#include "calc/eval_expression.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr int32_t kPromptId = 101;
constexpr int32_t kFieldId = 102;

class InputStrDlg : public qenDialog {
public:
    InputStrDlg(const char* prompt, const char* text)
        : qenDialog(kIdDialog, "Input", Rect16{0, 0, 300, 100}, kDlgModal, 0, "InputStrDlg") {
        AddControl(new qenTextControl(this, kPromptId, 0, prompt ? prompt : "", Rect16{10, 8, 290, 26}));
        AddControl(new qenEditControl(this, kFieldId, 0, text ? text : "", Rect16{10, 30, 290, 51}));
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, "OK", Rect16{130, 64, 205, 88}));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, "Cancel", Rect16{215, 64, 290, 88}));
        LoadPlacement(268435456u, nullptr);
    }
    ~InputStrDlg() override { SavePlacement(); }

    void HandleItem(int32_t id, qenEvent* event) override {
        if (event->group == kEvGroupPushBtn && event->reason == kEvPushed && id == kIdOk) {
            char buffer[1024] = {};
            GetItemText(kFieldId, buffer, sizeof buffer);
            typed = buffer;
            End(1);
            event->handled = 1;
        }
    }

    std::string typed;
};

}  // namespace

bool InputStrDlg_RunText(const char* prompt, std::string* text) {
    if (!text)
        return false;
    InputStrDlg dlg(prompt, text->c_str());
    if (!dlg.GetSysObj())
        return false;
    if (dlg.DoModal() != 1)
        return false;
    *text = dlg.typed;
    return true;
}

bool InputStrDlg_RunExpression(const char* prompt, double* value) {
    if (!value)
        return false;
    char number[33] = {};
    FormatNumber(*value, number, sizeof number, 1, 0);
    std::string text = number;
    if (!InputStrDlg_RunText(prompt, &text) || text.empty())
        return false;
    const char* end = nullptr;
    double result = 0.0;
    if (!EvalExpression(text.c_str(), &end, &result))
        return false;
    *value = result;
    return true;
}
