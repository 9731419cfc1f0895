// The Grid page: its controls, the working copy of the grid group's values, the colour swatch.
#include "dialogs/prefs/grid_prefs_page.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/document_units.h"
#include "base/named_color_table.h"
#include "dialogs/prefs/color_prefs_page.h"
#include "platform/w32/user.h"
#include "prefs/grid_prefs_group.h"
#include "shell/win2d.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
constexpr Rect16 kSwatch{112, 176, 142, 194};

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

int16_t UnitType() {
    const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
    return units ? units->GetUnitType() : kUnitInches;
}

// A whole number typed into a field; false when the text is not one.
bool WholeNumber(qenDialog* dialog, int32_t id, long* out) {
    char text[64] = {};
    dialog->GetItemText(id, text, sizeof text);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == text || !end || *end != '\0' || errno == ERANGE)
        return false;
    *out = v;
    return true;
}

void ShowWhole(qenDialog* dialog, int32_t id, long v) {
    dialog->SetItemText(id, std::to_string(v).c_str());
}

}  // namespace

qenGridPrefsPage::qenGridPrefsPage(qenDialog* dialog, qenGridPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), grid_(group) {
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2649).c_str(), Rect16{0, 0, 150, 76}), 1);
    AddControl(new qenTextControl(dialog, 600, 0, Text(150).c_str(), Rect16{8, 22, 40, 38}), 1);
    gridDX_ = new qenFloatControl(dialog, kGridDX, kEditNumeric | kTabStop | kGroupStart, 1.0,
                                  Rect16{44, 18, 140, 39});
    AddControl(gridDX_, 1);
    AddControl(new qenTextControl(dialog, 602, 0, Text(151).c_str(), Rect16{8, 48, 40, 64}), 1);
    gridDY_ = new qenFloatControl(dialog, kGridDY, kEditNumeric | kTabStop | kGroupStart, 1.0,
                                  Rect16{44, 44, 140, 65});
    AddControl(gridDY_, 1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2650).c_str(), Rect16{156, 0, 316, 76}),
               1);
    // The snap steps' labels take two lines beside their fields.
    AddControl(new qenTextControl(dialog, 604, 0, Text(2651).c_str(), Rect16{162, 17, 270, 41}),
               1);
    AddControl(new qenEditControl(dialog, kSnapStepsX, kTabStop | kGroupStart, "",
                                  Rect16{272, 18, 310, 39}),
               1);
    AddControl(new qenTextControl(dialog, 606, 0, Text(2652).c_str(), Rect16{162, 43, 270, 67}),
               1);
    AddControl(new qenEditControl(dialog, kSnapStepsY, kTabStop | kGroupStart, "",
                                  Rect16{272, 44, 310, 65}),
               1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2653).c_str(), Rect16{0, 82, 150, 150}),
               1);
    dots_ = new qenRadioBtnControl(dialog, kDots, kTabStop | kGroupStart, Text(2654).c_str(),
                                   Rect16{8, 100, 140, 118});
    AddControl(dots_, 1);
    lines_ = new qenRadioBtnControl(dialog, kLines, kTabStop, Text(2655).c_str(),
                                    Rect16{8, 122, 140, 140});
    AddControl(lines_, 1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2656).c_str(), Rect16{156, 82, 316, 150}),
               1);
    AddControl(new qenTextControl(dialog, 608, 0, Text(2657).c_str(), Rect16{164, 102, 260, 118}),
               1);
    AddControl(new qenEditControl(dialog, kSizeX, kTabStop | kGroupStart, "",
                                  Rect16{262, 98, 308, 119}),
               1);
    AddControl(new qenTextControl(dialog, 610, 0, Text(2658).c_str(), Rect16{164, 126, 260, 142}),
               1);
    AddControl(new qenEditControl(dialog, kSizeY, kTabStop | kGroupStart, "",
                                  Rect16{262, 122, 308, 143}),
               1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2661).c_str(), Rect16{0, 156, 316, 204}),
               1);
    AddControl(new qenPushBtnControl(dialog, kColourButton, kTabStop | kGroupStart,
                                     Text(2597).c_str(), Rect16{8, 174, 104, 196}),
               1);
    AddControl(new qenTextControl(dialog, kColourName, 0, Text(2662).c_str(),
                                  Rect16{150, 178, 308, 194}),
               1);
    gridOn_ = new qenCheckBtnControl(dialog, kGridOnAtStart, kTabStop | kGroupStart,
                                     Text(2659).c_str(), Rect16{8, 212, 308, 230});
    AddControl(gridOn_, 1);
    snapOn_ = new qenCheckBtnControl(dialog, kSnapOnAtStart, kTabStop | kGroupStart,
                                     Text(2660).c_str(), Rect16{8, 234, 308, 252});
    AddControl(snapOn_, 1);
    Revert();
}

Rect16 qenGridPrefsPage::SwatchRect() const { return PrefsDlg_PageToDialog(GetDialog(), kSwatch); }

void qenGridPrefsPage::UpdateControls() {
    qenDialog* dialog = GetDialog();
    const int16_t unit = UnitType();
    gridDX_->LoadValue(InchesToUnits(gridX_, unit));
    gridDY_->LoadValue(InchesToUnits(gridY_, unit));
    ShowWhole(dialog, kSnapStepsX, snapX_ > 0 ? static_cast<long>(std::trunc(gridX_ / snapX_)) : 1);
    ShowWhole(dialog, kSnapStepsY, snapY_ > 0 ? static_cast<long>(std::trunc(gridY_ / snapY_)) : 1);
    ShowWhole(dialog, kSizeX, sizeX_);
    ShowWhole(dialog, kSizeY, sizeY_);
    dots_->SetChecked(dotsOn_ ? 1 : 0);
    lines_->SetChecked(dotsOn_ ? 0 : 1);
    gridOn_->SetCheck(gridOnAtStart_ ? 1 : 0);
    snapOn_->SetCheck(snapOnAtStart_ ? 1 : 0);
    UpdateColourName();
}

void qenGridPrefsPage::UpdateColourName() {
    const std::string name =
        gNamedColorTable ? gNamedColorTable->GetColorName(colour_, 0)
                         : std::to_string(colour_.red) + "," + std::to_string(colour_.green) +
                               "," + std::to_string(colour_.blue);
    GetDialog()->SetItemText(kColourName, name.c_str());
    InvalidateSwatch();
}

void qenGridPrefsPage::InvalidateSwatch() {
    if (GetDialog() && GetDialog()->GetSysObj()) {
        const Rect16 r = SwatchRect();
        const w32::RECT wr{r.left, r.top, r.right + 1, r.bottom + 1};
        w32::InvalidateRect(GetDialog()->GetSysObj(), &wr, 0);
    }
}

void qenGridPrefsPage::Revert() {
    gridX_ = grid_->GetGridDX();
    gridY_ = grid_->GetGridDY();
    snapX_ = grid_->GetSnapDX();
    snapY_ = grid_->GetSnapDY();
    sizeX_ = grid_->GetSizeX();
    sizeY_ = grid_->GetSizeY();
    dotsOn_ = grid_->GetDisplayAsDots();
    gridCount_ = grid_->GetGridCount();
    gridOnAtStart_ = grid_->GetGridOnAtStart();
    snapOnAtStart_ = grid_->GetSnapOnAtStart();
    colour_ = grid_->GetGridColor();
    UpdateControls();
}

void qenGridPrefsPage::SetDefaults() {
    gridX_ = gridY_ = 1.0;
    snapX_ = snapY_ = 0.25;
    sizeX_ = sizeY_ = 3;
    dotsOn_ = false;
    gridCount_ = 40;
    gridOnAtStart_ = snapOnAtStart_ = false;
    colour_ = RGB8(0, 0, 0);
    UpdateControls();
}

void qenGridPrefsPage::Activate(int16_t show, int16_t focus) {
    qenPrefsCtlPage::Activate(show, focus);
    InvalidateSwatch();
}

void qenGridPrefsPage::DrawSwatches() {
    const Rect16 r = SwatchRect();
    W2D_SetColor(&colour_);
    W2D_FillRect(2, r.left, r.top, r.right, r.bottom, 0);
    const RGB8 black(0, 0, 0);
    W2D_SetColor(&black);
    W2D_FillRect(5, r.left, r.top, r.right, r.bottom, 0);
}

void qenGridPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgPaint && Shown()) {
            DrawSwatches();
            event->handled = 1;
        }
        return;
    }
    if (id == kColourButton && event->reason == kEvPushed) {
        qenDialog* dialog = GetDialog();
        dialog->Enable(0);
        RGB8 chosen = colour_;
        if (W2D_ChooseColor(-1, &chosen, reinterpret_cast<intptr_t>(dialog->GetSysObj()))) {
            colour_ = chosen;
            UpdateColourName();
        }
        dialog->Enable(1);
        event->handled = 1;
    }
}

void qenGridPrefsPage::SaveSettings() {
    qenDialog* dialog = GetDialog();
    const int16_t unit = UnitType();
    // A spacing that does not read keeps the value the field showed.
    double v = 0.0;
    double gx = grid_->GetGridDX(), gy = grid_->GetGridDY();
    if (gridDX_->GetDouble(&v) && std::isfinite(v))
        gx = UnitsToInches(v, unit);
    else
        gx = UnitsToInches(gridDX_->LoadedValue(), unit);
    if (gridDY_->GetDouble(&v) && std::isfinite(v))
        gy = UnitsToInches(v, unit);
    else
        gy = UnitsToInches(gridDY_->LoadedValue(), unit);
    grid_->SetGridSpacing(gx, gy);
    double sx = grid_->GetSnapDX(), sy = grid_->GetSnapDY();
    long n = 0;
    if (WholeNumber(dialog, kSnapStepsX, &n))
        sx = gx / static_cast<double>(n < 1 || n > 65535 ? 1 : n);
    if (WholeNumber(dialog, kSnapStepsY, &n))
        sy = gy / static_cast<double>(n < 1 || n > 65535 ? 1 : n);
    grid_->SetSnapSpacing(sx, sy);
    uint16_t size[2] = {grid_->GetSizeX(), grid_->GetSizeY()};
    const int32_t sizeIds[2] = {kSizeX, kSizeY};
    for (int i = 0; i < 2; ++i) {
        if (!WholeNumber(dialog, sizeIds[i], &n))
            continue;
        const long clamped = n < qenGridPrefsGroup::kMinSize   ? qenGridPrefsGroup::kMinSize
                             : n > qenGridPrefsGroup::kMaxSize ? qenGridPrefsGroup::kMaxSize
                                                               : n;
        size[i] = static_cast<uint16_t>(clamped);
        if (clamped != n)
            ShowWhole(dialog, sizeIds[i], clamped);
    }
    grid_->SetSize(size[0], size[1]);
    grid_->SetDisplayAsDots(dots_->IsChecked() != 0);
    grid_->SetGridOnAtStart(gridOn_->IsChecked() != 0);
    grid_->SetSnapOnAtStart(snapOn_->IsChecked() != 0);
    grid_->SetGridColor(colour_);
    qenPrefsCtlPage::SaveSettings();
}
