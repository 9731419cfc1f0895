// The Symbol Manager dialog: the list of symbol definitions and the New, Edit, Delete and Close
// buttons.
#include "dialogs/symbol_manager_dlg.h"

#include <cstdio>
#include <string>

#include "document/document.h"
#include "drafting/symbol_class.h"
#include "shell/small_caption.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTitle = 697, kNewText = 4177, kEditText = 4191, kDeleteText = 699,
                   kCloseText = 4179, kRenameText = 1617;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

}  // namespace

qenSymManagerDlgC::qenSymManagerDlgC()
    : qenDialog(kDialogId, Menu_Text(kTitle).c_str(), R(120, 100, 470, 330), kDlgModal, 0,
                "Symbol Manager") {
    LoadPlacement(0x10000000u, nullptr);
    AddControl(new qenListControl(this, kList, kCtlTabStop, R(8, 8, 240, 220), 0));
    const auto button = [this](int32_t id, uint32_t text, int top) {
        AddControl(new qenPushBtnControl(this, id, 0, Menu_Text(text).c_str(),
                                         R(252, top, 340, top + 23)));
    };
    button(kNewButton, kNewText, 8);
    button(kEditButton, kEditText, 38);
    button(kDeleteButton, kDeleteText, 68);
    button(kRenameButton, kRenameText, 98);
    button(kCloseButton, kCloseText, 197);
}

qenSymManagerDlgC::~qenSymManagerDlgC() { SavePlacement(); }

std::string qenSymManagerDlgC::RowText(int16_t index) {
    char name[SymbolClass::kNameChars] = {};
    char count[32] = {};
    if (!GetSymbolDefinitionInfo(index, name, sizeof name, count, sizeof count))
        return std::string();
    std::string row = name;
    std::string instances = count;
    while (!instances.empty() && instances.back() == ' ')
        instances.pop_back();
    row += "  (" + instances + ")";
    return row;
}

void qenSymManagerDlgC::Fill() {
    auto* list = dynamic_cast<qenListControl*>(FindControl(kList));
    if (!list)
        return;
    list->ResetList();
    const int32_t n = CountSymbolDefinitions();
    for (int16_t i = 0; i < n; ++i)
        list->Add(RowText(i).c_str());
    if (n > 0) {
        int16_t current = GetCurrentSymbolIndex();
        if (current < 0 || current >= n)
            current = 0;
        SetCurrentSymbolIndex(current);
        list->SetSelection(current);
    }
    EnableButtons();
}

void qenSymManagerDlgC::EnableButtons() {
    SymbolClass* current = nullptr;
    const int16_t any = GetCurrentSymbolDefinition(&current) ? 1 : 0;
    EnableItem(kEditButton, any);
    EnableItem(kDeleteButton, any);
    EnableItem(kRenameButton, any);
}

void qenSymManagerDlgC::Rename() {
    SymbolClass* current = nullptr;
    if (!GetCurrentSymbolDefinition(&current) || !current)
        return;
    char name[SymbolClass::kNameChars] = {};
    std::snprintf(name, sizeof name, "%s", current->SymbolName());
    if (!DLG_EnterText(Menu_Text(kRenameText).c_str(), name, sizeof name) || name[0] == '\0')
        return;
    current->SetSymbolName(name);
    for (EntData* e : current->Instances())
        if (auto* instance = dynamic_cast<SymbolClass*>(e))
            instance->SetSymbolName(name);
    SetDocumentModified(true);
    Fill();
}

void qenSymManagerDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kDialogId && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        Fill();
        return;
    }
    if (id == kList && event->reason == kEvSelChange) {
        auto* list = dynamic_cast<qenListControl*>(FindControl(kList));
        int16_t index = -1;
        if (list && list->GetSelectedIndex(&index, nullptr, 0) && index >= 0)
            SetCurrentSymbolIndex(index);
        EnableButtons();
        return;
    }
    if (event->reason == kEvPushed && id == kRenameButton) {
        Rename();
        event->handled = 1;
        return;
    }
    if (event->reason == kEvPushed &&
        (id == kNewButton || id == kEditButton || id == kDeleteButton || id == kCloseButton)) {
        End(static_cast<int16_t>(id == kCloseButton ? 0 : id));
        event->handled = 1;
        return;
    }
    qenDialog::HandleItem(id, event);
}

int16_t SymbolManager_Run() {
    qenSymManagerDlgC dialog;
    if (!dialog.GetSysObj())
        return 0;
    return dialog.DoModal();
}
