// The "View Rotation Options" dialog.
#include "display/views/view_rotation_dlg.h"

#include <cmath>

#include "base/document_units.h"
#include "base/text_utils.h"
#include "calc/eval_expression.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr int32_t kModelAxes = 101, kViewAxes = 102, kAboutPoint = 103, kAboutModel = 104;
constexpr int32_t kCentreX = 105, kCentreY = 106, kCentreZ = 107, kStep = 108;
constexpr uint32_t kGroupStart = 1u << 29;

std::string Number(double value) {
    char text[40] = {};
    FormatNumber(value, text, sizeof text, 1, 0);
    return text;
}

class ViewRotationDlg : public qenDialog {
public:
    explicit ViewRotationDlg(const ViewRotationOptions& o)
        : qenDialog(kIdDialog, "View Rotation Options", Rect16{0, 0, 300, 236}, kDlgModal, 0,
                    "ViewRotationDlg"),
          values(o) {
        AddControl(new qenGroupControl(this, 90, 0, "Turn about", Rect16{8, 4, 292, 56}));
        auto* model = new qenRadioBtnControl(this, kModelAxes, kGroupStart, "The model's axes",
                                             Rect16{18, 22, 150, 42});
        auto* view = new qenRadioBtnControl(this, kViewAxes, 0, "The view's axes",
                                            Rect16{155, 22, 288, 42});
        AddControl(model);
        AddControl(view);
        axes.Add(model);
        axes.Add(view);
        axes.Choose(o.axisFrame == 1 ? kModelAxes : kViewAxes);
        AddControl(new qenGroupControl(this, 91, 0, "Rotation centre", Rect16{8, 60, 292, 164}));
        auto* point = new qenRadioBtnControl(this, kAboutPoint, kGroupStart, "This point",
                                             Rect16{18, 78, 150, 98});
        auto* centre = new qenRadioBtnControl(this, kAboutModel, 0, "The model's centre",
                                              Rect16{155, 78, 288, 98});
        AddControl(point);
        AddControl(centre);
        centres.Add(point);
        centres.Add(centre);
        centres.Choose(o.centreMode == 1 ? kAboutPoint : kAboutModel);
        const Pt3D c(InchesToUnits(o.centre.x, -1), InchesToUnits(o.centre.y, -1),
                     InchesToUnits(o.centre.z, -1));
        const char* labels[3] = {"X", "Y", "Z"};
        const double coords[3] = {c.x, c.y, c.z};
        for (int i = 0; i < 3; ++i) {
            const int16_t left = static_cast<int16_t>(18 + i * 92);
            AddControl(new qenTextControl(this, 92 + i, 0, labels[i],
                                          Rect16{left, 108, int16_t(left + 14), 126}));
            AddControl(new qenEditControl(this, kCentreX + i, 0, Number(coords[i]).c_str(),
                                          Rect16{int16_t(left + 16), 106, int16_t(left + 86), 128}));
        }
        AddControl(new qenTextControl(this, 95, 0, "Angle step", Rect16{18, 174, 110, 192}));
        AddControl(new qenEditControl(this, kStep, 0, Number(o.angleStep).c_str(),
                                      Rect16{112, 172, 200, 194}));
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, "OK", Rect16{130, 202, 205, 226}));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, "Cancel", Rect16{215, 202, 290, 226}));
        LoadPlacement(268435456u, nullptr);
    }
    ~ViewRotationDlg() override { SavePlacement(); }

    void HandleItem(int32_t id, qenEvent* event) override {
        if (event->group == kEvGroupPushBtn && event->reason == kEvPushed && id == kIdOk) {
            values.axisFrame = axes.GetCurrentId() == kModelAxes ? 1 : 2;
            values.centreMode = centres.GetCurrentId() == kAboutPoint ? 1 : 2;
            double c[3] = {InchesToUnits(values.centre.x, -1), InchesToUnits(values.centre.y, -1),
                           InchesToUnits(values.centre.z, -1)};
            for (int i = 0; i < 3; ++i)
                Read(kCentreX + i, &c[i]);
            values.centre = Pt3D(c[0], c[1], c[2]);
            Read(kStep, &values.angleStep);
            End(1);
            event->handled = 1;
        }
    }

    ViewRotationOptions values;

private:
    // The field's expression when it evaluates to a finite number.
    void Read(int32_t field, double* value) {
        char text[128] = {};
        GetItemText(field, text, sizeof text);
        const char* end = nullptr;
        double result = 0.0;
        if (EvalExpression(text, &end, &result) && std::isfinite(result))
            *value = result;
    }

    qenRadioBtnSet axes, centres;
};

}  // namespace

bool ViewRotationDlg_Run(ViewRotationOptions* options) {
    if (!options)
        return false;
    ViewRotationDlg dlg(*options);
    if (!dlg.GetSysObj() || dlg.DoModal() != 1)
        return false;
    *options = dlg.values;
    return true;
}
