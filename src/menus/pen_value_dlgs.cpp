// The small value dialogs of the pen menu.
#include "menus/pen_value_dlgs.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/ds_line_font.h"
#include "base/istring.h"
#include "entities/font_table.h"
#include "menus/pen_styles_dlg.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr int32_t kTextArrowSizes = 2151;

std::string LanguageText(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

// The typed value of a float field: false when the field is empty, mixed or not a finite number.
bool TypedValue(qenDialog* dialog, int32_t id, double* out) {
    auto* field = static_cast<qenFloatControl*>(dialog->FindControl(id));
    if (!field || field->IsMixed())
        return false;
    char text[256] = {};
    dialog->GetItemText(id, text, sizeof text);
    if (!text[0])
        return false;
    double v = 0.0;
    if (!dialog->GetItemDouble(id, &v) || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

class FloatValueDlg : public qenDialog {
public:
    static constexpr int32_t kValue = 101, kUnit = 102;
    FloatValueDlg(const char* title, float value, const char* unitName)
        : qenDialog(kIdDialog, title ? title : "", Rect16{0, 0, 240, 80}, kDlgModal, 0,
                    "FontSizeDlg") {
        AddControl(new qenFloatControl(this, kValue, kCtlTabStop, static_cast<double>(value),
                                       Rect16{10, 10, 130, 31}));
        AddControl(new qenTextControl(this, kUnit, 0, unitName ? unitName : "",
                                      Rect16{138, 13, 230, 31}));
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, "OK", Rect16{70, 46, 145, 70}));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, "Cancel", Rect16{155, 46, 230, 70}));
        LoadPlacement(268435456u, nullptr);
    }
    ~FloatValueDlg() override { SavePlacement(); }
    void HandleItem(int32_t id, qenEvent* event) override {
        if (event->group == kEvGroupPushBtn && event->reason == kEvPushed && id == kIdOk) {
            valid = TypedValue(this, kValue, &value);
            End(valid ? 1 : 0);
            event->handled = 1;
        }
    }
    bool valid = false;
    double value = 0.0;
};

class qenArrowSizeDlgC : public qenDialog {
public:
    static constexpr int32_t kLengthLabel = 101, kLength = 102, kWidthLabel = 103, kWidth = 104;
    qenArrowSizeDlgC(dsLineFont* pen, uint8_t mixed, const std::string& title)
        : qenDialog(kIdDialog, title.c_str(), Rect16{0, 0, 250, 110}, kDlgModal, 0, "ArrowSizeDlg"),
          pen_(pen) {
        AddControl(new qenTextControl(this, kLengthLabel, 0, "Length", Rect16{10, 13, 90, 31}));
        auto* length = new qenFloatControl(this, kLength, kCtlTabStop,
                                           static_cast<double>(pen->GetArrowLength()),
                                           Rect16{95, 10, 240, 31});
        AddControl(length);
        AddControl(new qenTextControl(this, kWidthLabel, 0, "Width", Rect16{10, 43, 90, 61}));
        auto* width = new qenFloatControl(this, kWidth, kCtlTabStop,
                                          static_cast<double>(pen->GetArrowWidth()),
                                          Rect16{95, 40, 240, 61});
        AddControl(width);
        // A mixed field shows empty until something is typed into it.
        if (mixed & kArrowMixedLength)
            length->AddValue(static_cast<double>(pen->GetArrowLength()) + 1.0);
        if (mixed & kArrowMixedWidth)
            width->AddValue(static_cast<double>(pen->GetArrowWidth()) + 1.0);
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, "OK", Rect16{80, 76, 155, 100}));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, "Cancel", Rect16{165, 76, 240, 100}));
        LoadPlacement(268435456u, nullptr);
    }
    ~qenArrowSizeDlgC() override { SavePlacement(); }
    void HandleItem(int32_t id, qenEvent* event) override {
        if (event->group == kEvGroupPushBtn && event->reason == kEvPushed && id == kIdOk) {
            double v = 0.0;
            pen_->arrowLength = TypedValue(this, kLength, &v) && v > 0.0 ? static_cast<float>(v) : 0.0f;
            pen_->arrowWidth = TypedValue(this, kWidth, &v) && v > 0.0 ? static_cast<float>(v) : 0.0f;
            End(1);
            event->handled = 1;
        }
    }

private:
    dsLineFont* pen_;
};

}  // namespace

bool FontSizeDlg_RunFloat(float* value, const char* unitName, const char* title) {
    if (!value)
        return false;
    FloatValueDlg dlg(title, *value, unitName);
    if (!dlg.GetSysObj() || dlg.DoModal() != 1 || !dlg.valid)
        return false;
    const float typed = static_cast<float>(dlg.value);
    if (!std::isfinite(typed))
        return false;
    *value = typed;
    return true;
}

int16_t ArrowSizeDlg_Run(dsLineFont* pen, uint8_t mixed, const char* text) {
    if (!pen)
        return 0;
    char title[256];
    std::snprintf(title, sizeof title, "%s %s", text ? text : "",
                  LanguageText(kTextArrowSizes).c_str());
    dsLineFont working = *pen;
    qenArrowSizeDlgC dlg(&working, mixed, title);
    if (!dlg.GetSysObj() || dlg.DoModal() != 1)
        return 0;
    *pen = working;
    return 1;
}

int16_t PenStylesDlg_Run(int16_t n) {
    qenPenStylesDlgC dlg(n);
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal() != 0 ? 1 : 0;
}

namespace {

constexpr uint32_t kTextSizeTitle = 1985;

class TypedTextSizeDialog : public TextSizeDialog {
public:
    bool Run(float* value, const char* unitName) override {
        return FontSizeDlg_Run(value, unitName, nullptr);
    }
};

}  // namespace

bool FontSizeDlg_Run(float* value, const char* unitName, const char* prompt) {
    const std::string title = prompt ? std::string(prompt) : Menu_Text(kTextSizeTitle);
    return FontSizeDlg_RunFloat(value, unitName, title.c_str());
}

TextSizeDialog& Menus_TextSizeDialog() {
    static TypedTextSizeDialog dialog;
    return dialog;
}
