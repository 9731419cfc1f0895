// The constraint colour page: four blocks of a group box, a colour button and the colour's name
// with its swatch, then the layer box.
#include "dialogs/prefs/dcm_prefs_page.h"

#include <string>

#include "base/named_color_table.h"
#include "dialogs/prefs/color_prefs_page.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/win2d.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

// Keeps four state colours and a layer flag as a working copy of the group's values. Revert loads
// the copy and puts it on screen, HandleItem changes it, and SaveSettings is the step that writes
// it back. The swatches are not controls: DrawSwatches paints them on the dialog's paint event, so
// code that changes a colour must also call InvalidateSwatches. States count from 1 and the arrays
// from 0, hence the "state - 1" throughout.
constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
constexpr uint32_t kBlockTexts[4] = {4817, 4818, 4819, 4820};
constexpr int16_t kBlockHeight = 44;

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

// Without a colour table the name is the three components, such as "255,128,0".
std::string ColourName(const RGB8& c) {
    return gNamedColorTable ? gNamedColorTable->GetColorName(c, 0)
                            : std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                                  std::to_string(c.blue);
}

}  // namespace

qenDCMPrefsPage::qenDCMPrefsPage(qenDialog* dialog, qenDCMPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), dcm_(group) {
    for (int i = 0; i < 4; ++i) {
        // The blocks start at 0, 44, 88 and 132; each box is 40 high, which leaves a gap of 4.
        const int16_t top = static_cast<int16_t>(i * kBlockHeight);
        AddControl(new qenGroupControl(dialog, 0, 0, Text(kBlockTexts[i]).c_str(),
                                       Rect16{0, top, 306, static_cast<int16_t>(top + 40)}),
                   1);
        AddControl(new qenPushBtnControl(dialog, kButton[i], kTabStop | kGroupStart,
                                         Text(2597).c_str(),
                                         Rect16{8, static_cast<int16_t>(top + 14), 100,
                                                static_cast<int16_t>(top + 36)}),
                   1);
        AddControl(new qenTextControl(dialog, kName[i], 0, "",
                                      Rect16{142, static_cast<int16_t>(top + 18), 300,
                                             static_cast<int16_t>(top + 34)}),
                   1);
    }
    layerBox_ = new qenCheckBtnControl(dialog, kShowLayer, kTabStop | kGroupStart,
                                       Text(4821).c_str(),
                                       Rect16{8, 4 * kBlockHeight + 4, 300, 4 * kBlockHeight + 22});
    AddControl(layerBox_, 1);
    // Has to come last, because Refresh writes to the name texts and through layerBox_.
    Revert();
}

// A state outside 1 to 4 gets the first block's rectangle. State 3 gives i = 2 and top = 2 * 44 +
// 18 = 106 on the page, then moved to dialog coordinates. Across, 106 to 136 fits between the
// button, which ends at 100, and the name, which starts at 142.
Rect16 qenDCMPrefsPage::SwatchRect(int16_t state) const {
    const int i = state >= 1 && state <= 4 ? state - 1 : 0;
    const int16_t top = static_cast<int16_t>(i * kBlockHeight + 18);
    return PrefsDlg_PageToDialog(GetDialog(), Rect16{106, top, 136, static_cast<int16_t>(top + 18)});
}

void qenDCMPrefsPage::InvalidateSwatches() {
    qenDialog* dialog = GetDialog();
    // Refresh also runs from the constructor, so a dialog without a window has to be accepted
    // here.
    if (!dialog || !dialog->GetSysObj())
        return;
    for (int16_t state = 1; state <= 4; ++state) {
        const Rect16 r = SwatchRect(state);
        // A RECT excludes its right and bottom edges, so one is added to repaint the pixels on
        // them too.
        const w32::RECT wr{r.left, r.top, r.right + 1, r.bottom + 1};
        w32::InvalidateRect(dialog->GetSysObj(), &wr, 0);
    }
}

void qenDCMPrefsPage::Refresh() {
    for (int i = 0; i < 4; ++i)
        GetDialog()->SetItemText(kName[i], ColourName(colours_[i]).c_str());
    layerBox_->SetCheck(layer_ ? 1 : 0);
    InvalidateSwatches();
}

void qenDCMPrefsPage::Revert() {
    for (int16_t state : {2, 1, 3, 4})
        colours_[state - 1] = dcm_->GetPen(state);
    layer_ = dcm_->GetShowLayer() ? 1 : 0;
    Refresh();
}

// Changes the working copy and the controls; the group keeps its colours until SaveSettings.
void qenDCMPrefsPage::SetDefaults() {
    for (int i = 0; i < 4; ++i)
        colours_[i] = qenDCMPrefsGroup::kBuiltIn[i];
    layer_ = 0;
    Refresh();
}

void qenDCMPrefsPage::Activate(int16_t show, int16_t focus) {
    qenPrefsCtlPage::Activate(show, 0);
    (void)focus;
    InvalidateSwatches();
    // No click is lost here, as HandleItem copies each one into layer_.
    layerBox_->SetCheck(layer_ ? 1 : 0);
}

void qenDCMPrefsPage::DrawSwatches() {
    const RGB8 black(0, 0, 0);
    for (int16_t state = 1; state <= 4; ++state) {
        const Rect16 r = SwatchRect(state);
        W2D_SetColor(&colours_[state - 1]);
        W2D_FillRect(2, r.left, r.top, r.right, r.bottom, 0);
    }
    // The frames are drawn after all the fills, over their edges.
    for (int16_t state = 1; state <= 4; ++state) {
        const Rect16 r = SwatchRect(state);
        W2D_SetColor(&black);
        W2D_FillRect(5, r.left, r.top, r.right, r.bottom, 0);
    }
}

void qenDCMPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        // Dialog events end in this branch whether painted or not, so the id tests below see
        // control events alone.
        if (event->reason == kEvDlgPaint && Shown()) {
            DrawSwatches();
            event->handled = 1;
        }
        return;
    }
    if (id == kShowLayer && event->reason == kEvCheckClicked) {
        layer_ = layerBox_->IsChecked() ? 1 : 0;
        event->handled = 1;
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (id == kButton[i] && event->reason == kEvPushed) {
            // The chooser works on a local colour, so a dialog that returns zero leaves the
            // working colour as it was.
            RGB8 chosen = colours_[i];
            if (W2D_ChooseColor(-1, &chosen, reinterpret_cast<intptr_t>(GetDialog()->GetSysObj()))) {
                colours_[i] = chosen;
                GetDialog()->SetItemText(kName[i], ColourName(chosen).c_str());
                InvalidateSwatches();
            }
            event->handled = 1;
            return;
        }
}

void qenDCMPrefsPage::SaveSettings() {
    for (int16_t state : {2, 1, 3, 4})
        dcm_->SetPen(state, colours_[state - 1]);
    // Read from the box again, so that what is stored is what the screen shows.
    layer_ = layerBox_->IsChecked() ? 1 : 0;
    dcm_->SetShowLayer(layer_ != 0);
    qenPrefsCtlPage::SaveSettings();
}
