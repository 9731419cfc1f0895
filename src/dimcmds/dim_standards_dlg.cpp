// The Dimension Standards dialog over the standards table.
#include "dimcmds/dim_standards_dlg.h"

#include <string>

#include "dimcmds/dim_menu_commands.h"
#include "dimensions/dim_standards.h"
#include "dimensions/dim_std_def.h"
#include "shell/message_box.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr const char* kTitle = "Dimension Standards";

std::string NameRefusal(DimStandardNameCheck check) {
    switch (check) {
    case kDimNameEmpty: return "Type a name for the standard.";
    case kDimNameBadCharacter: return "A standard's name cannot hold \"]\", \"=\" or a line break.";
    case kDimNameOuterBlanks: return "A standard's name cannot start or end with a blank.";
    case kDimNameTooLong: return "A standard's name holds at most 32 characters.";
    default: return std::string();
    }
}

class DimStandardsDlg : public qenDialog {
public:
    static constexpr int32_t kList = 101, kNameLabel = 102, kName = 103, kSaveAs = 104,
                             kReplace = 105, kDelete = 106;

    explicit DimStandardsDlg(const DimStdDef& record)
        : qenDialog(kIdDialog, kTitle, Rect16{0, 0, 330, 250}, kDlgModal, 0, "DimensionStdDlg"),
          record_(record) {
        AddControl(new qenListControl(this, kList, kCtlTabStop, Rect16{10, 10, 210, 200}, 0));
        AddControl(new qenTextControl(this, kNameLabel, 0, "Name", Rect16{10, 213, 55, 231}));
        AddControl(new qenEditControl(this, kName, kCtlTabStop, "", Rect16{60, 210, 210, 231}));
        AddControl(new qenPushBtnControl(this, kSaveAs, 0, "Save As", Rect16{225, 10, 320, 34}));
        AddControl(new qenPushBtnControl(this, kReplace, 0, "Replace", Rect16{225, 44, 320, 68}));
        AddControl(new qenPushBtnControl(this, kDelete, 0, "Delete", Rect16{225, 78, 320, 102}));
        AddControl(new qenPushBtnControl(this, kIdOk, 0x1, "OK", Rect16{225, 176, 320, 200}));
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, "Cancel", Rect16{225, 210, 320, 234}));
        LoadPlacement(268435456u, nullptr);
        Fill();
    }
    ~DimStandardsDlg() override { SavePlacement(); }

    void HandleItem(int32_t id, qenEvent* event) override {
        if (event->group != kEvGroupPushBtn || event->reason != kEvPushed)
            return;
        if (id == kSaveAs)
            SaveAs();
        else if (id == kReplace)
            Replace();
        else if (id == kDelete)
            Delete();
        else
            return;
        event->handled = 1;
    }

private:
    qenListControl* List() { return static_cast<qenListControl*>(FindControl(kList)); }

    // The list shows the table in order; the standard matching the record is chosen.
    void Fill() {
        qenListControl* list = List();
        DimStdDefs* table = DimStdDefs_Get();
        if (!list || !table)
            return;
        list->ResetList();
        int16_t match = -1;
        for (int32_t i = 0; i < table->Count(); ++i) {
            const DimStdDefItem* item = table->GetAt(i);
            list->Add(item->Record.GetName(nullptr, 0));
            if (match < 0 && DimStdDef::IsSameStyle(item->Record, record_))
                match = static_cast<int16_t>(i);
        }
        if (match >= 0)
            list->SetSelection(match);
    }

    // The chosen standard's index in the table, -1 when none is chosen.
    int32_t Chosen() {
        int16_t index = -1;
        qenListControl* list = List();
        if (!list || !list->GetSelectedIndex(&index, nullptr, 0))
            return -1;
        return index;
    }

    void Say(const std::string& text) { RunMessageBox(text.c_str(), kTitle, kMsgStyleNotice); }

    void TableChanged() {
        Fill();
        DIM_UpdateDimensionMenu();
    }

    void SaveAs() {
        DimStdDefs* table = DimStdDefs_Get();
        if (!table)
            return;
        char name[64] = {};
        GetItemText(kName, name, sizeof name);
        if (const DimStandardNameCheck check = DimStdDefs::CheckName(name); check != kDimNameOk) {
            Say(NameRefusal(check));
            return;
        }
        if (table->FindByName(name)) {
            Say(std::string("A standard named \"") + name + "\" exists already.");
            return;
        }
        DimStdDefItem item;
        item.Editable = 1;
        item.Record = record_;
        item.Record.SetName(name);
        if (!table->AddStandard(item)) {
            Say("The table of standards is full.");
            return;
        }
        if (const DimStdDefItem* added = table->FindByName(name))
            table->WriteUserStandard(*added);
        TableChanged();
    }

    void Replace() {
        DimStdDefs* table = DimStdDefs_Get();
        const int32_t index = Chosen();
        const DimStdDefItem* old = table ? table->GetAt(index) : nullptr;
        if (!old)
            return;
        if (old->Editable == 0) {
            Say("A built-in standard cannot be changed.");
            return;
        }
        char name[kDimNameChars] = {};
        old->Record.GetName(name, sizeof name);
        const std::string question = std::string("Replace the settings of \"") + name + "\"?";
        if (RunMessageBox(question.c_str(), kTitle, kMsgStyleQuestion) != 1)
            return;
        DimStdDefItem item = *old;
        const uint16_t number = item.Record.Standard;
        item.Record = record_;
        item.Record.SetName(name);
        item.Record.SetStandard(number);
        table->UpdateStandard(index, item);
        TableChanged();
    }

    void Delete() {
        DimStdDefs* table = DimStdDefs_Get();
        const int32_t index = Chosen();
        const DimStdDefItem* item = table ? table->GetAt(index) : nullptr;
        if (!item)
            return;
        if (item->Editable == 0 || !table->RemoveByStandard(item->Record.Standard)) {
            Say("A built-in standard cannot be deleted.");
            return;
        }
        TableChanged();
    }

    DimStdDef record_;
};

}  // namespace

bool DimStandardsDlg_Run(const DimStdDef* record) {
    if (!record)
        return false;
    if (!DimStdDefs_Get())
        DimStdDefs_Create();
    DimStandardsDlg dlg(*record);
    return dlg.GetSysObj() && dlg.DoModal() == 1;
}
