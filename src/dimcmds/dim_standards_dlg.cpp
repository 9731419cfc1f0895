// The Standards Settings dialog over the dimension standards table.
#include "dimcmds/dim_standards_dlg.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/document_units.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/input_str_dlg.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTextTitle = 2822, kTextStandard = 2823, kTextTextOffset = 2824,
                   kTextExtension = 2825, kTextNextOffset = 2826, kTextFirstOffset = 2827,
                   kTextLeader = 2828, kTextGap = 2829, kTextLeadingZeros = 2830,
                   kTextTrailingZeros = 2831, kTextDelete = 2832, kTextSaveAs = 2833,
                   kTextSave = 2834, kTextSizesFollow = 4064, kTextDimZeros = 4481,
                   kTextTolZeros = 4482, kTextTolSize = 4483, kTextCancel = 129,
                   kTextClose = 2221;
constexpr uint32_t kTextSure = 2959, kTextDeleteCaption = 2958, kTextSaveCaption = 2969,
                   kTextNamePrompt = 2962, kTextNoName = 2963, kTextNoNameCaption = 2964,
                   kTextBuiltIn = 2965, kTextBuiltInCaption = 2966, kTextReplace = 2967;
// The caption of the question before a user standard's values are replaced.
constexpr uint32_t kTextReplaceCaption = 5811;
// Said when a distance field holds a text that is not a number.
constexpr uint32_t kTextNotANumber = 5814;

constexpr int16_t kYes = kIdYes;

// The distance fields and the record member each shows.
struct LengthField {
    int32_t id;
    double DimStdDef::*member;
};
// Drives both ShowItem and ReadInto, so a distance added here is shown and read back alike. It
// also needs a control in the constructor and an entry in the separate id list of FieldsRead.
constexpr LengthField kLengthFields[] = {
    {qenDimensionStdDlgC::kTextOffset, &DimStdDef::TextOffset},
    {qenDimensionStdDlgC::kExtensionOver, &DimStdDef::ExtensionOver},
    {qenDimensionStdDlgC::kNextOffset, &DimStdDef::NextOffset},
    {qenDimensionStdDlgC::kFirstOffset, &DimStdDef::FirstOffset},
    {qenDimensionStdDlgC::kArrowLeader, &DimStdDef::ArrowLeader},
    {qenDimensionStdDlgC::kExtensionGap, &DimStdDef::ExtensionGap},
};
// Pairs a check box with its record member. Any nonzero member shows as ticked and is written back
// as 1.
struct ZeroBox {
    int32_t id;
    int16_t DimStdDef::*member;
};
constexpr ZeroBox kZeroBoxes[] = {
    {qenDimensionStdDlgC::kDimLeading, &DimStdDef::DimLeadingZeros},
    {qenDimensionStdDlgC::kDimTrailing, &DimStdDef::DimTrailingZeros},
    {qenDimensionStdDlgC::kTolLeading, &DimStdDef::TolLeadingZeros},
    {qenDimensionStdDlgC::kTolTrailing, &DimStdDef::TolTrailingZeros},
};

}  // namespace

// Keeps its own copy of the caller's settings, which serves whenever no standard is selected, and
// lays out the controls. The list and fields stay unfilled until HandleItem receives the dialog's
// shown event.
qenDimensionStdDlgC::qenDimensionStdDlgC(const DimStdDef* record, uint32_t flags, uint32_t style,
                                         DimStandardsWatcher* watcher)
    : qenDialog(kIdDialog, Menu_Text(kTextTitle).c_str(), Rect16{0, 0, 339, 316}, style, flags,
                "Standards Settings"),
      watcher_(watcher) {
    if (record)
        record_ = *record;
    LoadPlacement(0x10000000u, nullptr);
    auto text = [this](int32_t id, uint32_t style, const std::string& label, const Rect16& r) {
        AddControl(new qenTextControl(this, id, style, label.c_str(), r));
    };
    auto length = [this](int32_t id, const Rect16& r) {
        AddControl(new qenFloatControl(this, id, kCtlTabStop, 0.0, r));
    };
    auto check = [this](int32_t id, uint32_t label, const Rect16& r) {
        AddControl(new qenCheckBtnControl(this, id, 0x10000000, Menu_Text(label).c_str(), r));
    };
    text(-1, 0, Menu_Text(kTextStandard), Rect16{8, 10, 70, 26});
    AddControl(new qenDropDownControl(this, kList, 0x10000004, Rect16{74, 7, 244, 200}, nullptr,
                                      0, 0));
    AddControl(new qenBoxControl(this, -1, 2, Rect16{6, 34, 333, 35}));
    check(kSizesFollow, kTextSizesFollow, Rect16{8, 40, 330, 56});
    // The diagram in the middle; four distances in the left column, two in the right.
    text(-1, 4, Menu_Text(kTextTextOffset), Rect16{8, 62, 72, 76});
    length(kTextOffset, Rect16{8, 77, 70, 98});
    AddControl(new qenBitmapControl(this, kDiagram, 0, 10050, Rect16{74, 62, 266, 207}));
    text(-1, 0, Menu_Text(kTextExtension), Rect16{270, 62, 333, 76});
    length(kExtensionOver, Rect16{270, 77, 331, 98});
    text(kNextOffsetLabel, 4, Menu_Text(kTextNextOffset), Rect16{8, 100, 72, 114});
    length(kNextOffset, Rect16{8, 115, 70, 136});
    text(kFirstOffsetLabel, 4, Menu_Text(kTextFirstOffset), Rect16{8, 138, 72, 152});
    length(kFirstOffset, Rect16{8, 153, 70, 174});
    text(-1, 4, Menu_Text(kTextLeader), Rect16{8, 176, 72, 190});
    length(kArrowLeader, Rect16{8, 191, 70, 212});
    text(-1, 0, Menu_Text(kTextGap), Rect16{270, 176, 333, 190});
    length(kExtensionGap, Rect16{270, 191, 331, 212});
    AddControl(new qenBoxControl(this, -1, 2, Rect16{6, 216, 333, 217}));
    text(-1, 4, Menu_Text(kTextDimZeros), Rect16{8, 222, 96, 238});
    check(kDimLeading, kTextLeadingZeros, Rect16{100, 222, 206, 238});
    check(kDimTrailing, kTextTrailingZeros, Rect16{210, 222, 330, 238});
    text(-1, 4, Menu_Text(kTextTolZeros), Rect16{8, 240, 96, 256});
    check(kTolLeading, kTextLeadingZeros, Rect16{100, 240, 206, 256});
    check(kTolTrailing, kTextTrailingZeros, Rect16{210, 240, 330, 256});
    text(-1, 4, Menu_Text(kTextTolSize), Rect16{8, 262, 96, 278});
    auto* tolSize = new qenFloatControl(this, kTolSize, kCtlTabStop, 0.0, Rect16{100, 259, 150, 280});
    tolSize->SetPrecision(1, 255);
    AddControl(tolSize);
    text(-1, 0, "%", Rect16{153, 262, 166, 278});
    // The buttons below the tolerance size's row, which they covered.
    AddControl(new qenPushBtnControl(this, kSaveAs, 0, Menu_Text(kTextSaveAs).c_str(),
                                     Rect16{178, 288, 254, 310}));
    AddControl(new qenPushBtnControl(this, kSave, 0x1, Menu_Text(kTextSave).c_str(),
                                     Rect16{258, 288, 333, 310}));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kTextCancel).c_str(),
                                     Rect16{8, 288, 84, 310}));
    AddControl(new qenPushBtnControl(this, kDelete, 0, Menu_Text(kTextDelete).c_str(),
                                     Rect16{250, 6, 333, 28}));
}

// Counterpart of the LoadPlacement call in the constructor.
qenDimensionStdDlgC::~qenDimensionStdDlgC() { SavePlacement(); }

// Rebuilds the list from the table and selects the given standard. Each entry carries its standard
// number as data, so a selection can be found again after deletions have shifted the positions. A
// negative or unknown number leaves nothing selected. The fields are not touched; callers follow
// with ShowSelected.
void qenDimensionStdDlgC::Fill(int32_t standard) {
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kList));
    const DimStdDefs* table = DimStdDefs_Get();
    if (!list)
        return;
    list->ResetContent();  // the items and their data
    if (!table)
        return;
    for (int32_t i = 0; i < table->Count(); ++i) {
        const DimStdDefItem* item = table->GetAt(i);
        list->AddItem(item->Record.GetName(nullptr, 0), item->Record.Standard);
    }
    if (standard < 0 || !list->SelectByData(standard, nullptr))
        list->SetSelection(-1);
}

// Answers -1 when nothing is selected, which the other methods take to mean the caller's own
// settings rather than a table entry.
int32_t qenDimensionStdDlgC::SelectedStandard() {
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kList));
    int32_t data = -1;
    if (!list || !list->GetSelData(&data, nullptr))
        return -1;
    return data;
}

// Distances are stored in inches and shown in the current unit: with millimetres, 0.125 appears as
// 3.175. ReadInto converts them back.
void qenDimensionStdDlgC::ShowItem(const DimStdDefItem& item) {
    const DimStdDef& r = item.Record;
    for (const LengthField& f : kLengthFields)
        if (auto* field = dynamic_cast<qenFloatControl*>(FindControl(f.id)))
            field->LoadValue(InchesToUnits(r.*f.member, kUnitCurrent));
    // Stored as a fraction and shown as a percentage: 0.6 appears as 60.
    if (auto* field = dynamic_cast<qenFloatControl*>(FindControl(kTolSize)))
        field->LoadValue(r.TolTextSizePct * 100.0);
    for (const ZeroBox& b : kZeroBoxes)
        if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(b.id)))
            box->SetCheck(r.*b.member ? 1 : 0);
    if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kSizesFollow)))
        box->SetCheck((r.DimFlags & kDimFlagSizesFollow) ? 1 : 0);
    // A standard that is not editable can still be viewed and used as the start for Save As, but
    // not deleted or overwritten.
    EnableItem(kDelete, item.Editable ? 1 : 0);
    EnableItem(kSave, item.Editable ? 1 : 0);
}

// Shows the selected standard or, when there is none or the table no longer has it, the caller's
// settings. It reads the selection from the list, so it must come after any Fill or SetSelection.
void qenDimensionStdDlgC::ShowSelected() {
    DimStdDefs* table = DimStdDefs_Get();
    const int32_t standard = SelectedStandard();
    int32_t index = -1;
    if (table && standard >= 0 && table->FindByStandard(standard, &index)) {
        shownIndex_ = index;
        // A copy, so that the size correction below can be applied to what is shown; the table
        // gets the same correction through its own call.
        DimStdDefItem item = *table->GetAt(index);
        // A tolerance text size of 0 reads as the full size.
        if (item.Record.TolTextSizePct == 0.0) {
            item.Record.TolTextSizePct = 1.0;
            table->SetFullTolTextSize(index);
        }
        ShowItem(item);
        return;
    }
    // The caller's settings are no table entry, so there is nothing to delete or overwrite. Both
    // buttons are greyed after ShowItem, because ShowItem sets them from the item's Editable flag.
    shownIndex_ = -1;
    DimStdDefItem caller;
    caller.Record = record_;
    ShowItem(caller);
    EnableItem(kDelete, 0);
    EnableItem(kSave, 0);
}

// Checks the number fields before anything is stored, so that one bad entry stops the whole save
// instead of leaving a half-updated standard. The first failing field is reported and given the
// focus; the rest are not looked at.
bool qenDimensionStdDlgC::FieldsRead() {
    for (int32_t id : {kTextOffset, kExtensionOver, kNextOffset, kFirstOffset, kArrowLeader,
                       kExtensionGap, kTolSize}) {
        double v = 0.0;
        char text[64] = {};
        GetItemText(id, text, sizeof text);
        // The finite test catches values that convert to a number but are infinite or not a
        // number.
        if (!GetItemDouble(id, &v) || !std::isfinite(v)) {
            MessageBox(1, Menu_Text(kTextNotANumber).c_str(), Menu_Text(kTextTitle).c_str());
            if (qenControl* field = FindControl(id))
                field->SetFocus(1);
            return false;
        }
    }
    return true;
}

// Writes the controls over a record that already holds a full set of values; members without a
// control, such as font and arrows, stay as they are. Save and SaveAs call FieldsRead first, since
// this method reports no bad input.
void qenDimensionStdDlgC::ReadInto(DimStdDef* r) {
    for (const LengthField& f : kLengthFields) {
        auto* field = dynamic_cast<qenFloatControl*>(FindControl(f.id));
        double v = 0.0;
        // An untouched field leaves the stored value exactly as it was.
        if (field && field->GetValueOrDefault(&v))
            r->*f.member = UnitsToInches(v, kUnitCurrent);
    }
    if (auto* field = dynamic_cast<qenFloatControl*>(FindControl(kTolSize))) {
        double v = 0.0;
        if (field->GetValueOrDefault(&v)) {
            // 60 becomes 0.6. Zero or a negative entry becomes 1.0, the full size, in line with
            // how ShowSelected treats a stored 0.
            const double fraction = v / 100.0;
            r->TolTextSizePct = fraction > 0.0 ? fraction : 1.0;
        }
    }
    for (const ZeroBox& b : kZeroBoxes)
        if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(b.id)))
            r->*b.member = box->IsChecked() ? 1 : 0;
    // The flag shares its member with other bits, so only that one bit is set or cleared.
    if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kSizesFollow))) {
        if (box->IsChecked())
            r->DimFlags = static_cast<int16_t>(r->DimFlags | kDimFlagSizesFollow);
        else
            r->DimFlags = static_cast<int16_t>(r->DimFlags & ~kDimFlagSizesFollow);
    }
}

// Called after each successful change of the table. The change is already made and leaving the
// dialog does not undo it, so the Cancel button is relabelled Close.
void qenDimensionStdDlgC::Changed() {
    SetItemText(kIdCancel, Menu_Text(kTextClose).c_str());
    if (watcher_)
        watcher_->TableChanged();
}

// Removes the selected standard after a question, then selects a neighbour so the user keeps the
// place in the list.
void qenDimensionStdDlgC::Delete() {
    DimStdDefs* table = DimStdDefs_Get();
    auto* list = dynamic_cast<qenDropDownControl*>(FindControl(kList));
    const int32_t standard = SelectedStandard();
    // The position must be taken before the removal, because Fill(-1) clears the selection.
    int16_t position = -1;
    if (!table || !list || standard < 0 || !list->GetSelectedIndex(&position, nullptr, 0))
        return;
    if (MessageBox(4, Menu_Text(kTextSure).c_str(), Menu_Text(kTextDeleteCaption).c_str()) != kYes)
        return;
    if (!table->RemoveByStandard(standard))
        return;
    Fill(-1);
    int16_t count = 0;
    list->GetItemCount(&count);
    // Deleting position 2 of five entries selects the one that moved up into position 2; deleting
    // the last, position 4, leaves four entries and selects position 3.
    if (position >= count)
        position = static_cast<int16_t>(count - 1);
    list->SetSelection(position >= 0 ? position : 0);
    ShowSelected();
    Changed();
}

// Overwrites the selected standard with the field values. The Editable test stands here as well as
// in the button's grey state, and the fields are checked before the question, so the user is not
// asked to confirm values that cannot be read.
void qenDimensionStdDlgC::Save() {
    DimStdDefs* table = DimStdDefs_Get();
    const int32_t standard = SelectedStandard();
    int32_t index = -1;
    const DimStdDefItem* item = table && standard >= 0 ? table->FindByStandard(standard, &index) : nullptr;
    if (!item || !item->Editable || !FieldsRead())
        return;
    if (MessageBox(4, Menu_Text(kTextSure).c_str(), Menu_Text(kTextSaveCaption).c_str()) != kYes)
        return;
    // The edit is made on a copy: if UpdateStandard refuses it, the dialog has altered nothing in
    // the table.
    DimStdDefItem copy = *item;
    ReadInto(&copy.Record);
    if (!table->UpdateStandard(index, copy))
        return;
    Fill(standard);
    ShowSelected();
    // The watcher hears first which standard has new values; Changed then gives the general notice
    // that the table changed.
    if (watcher_)
        watcher_->StandardChanged(standard);
    Changed();
}

// Builds a record from the selected standard, or the caller's settings, with the fields on top,
// and stores it under a name the user types. A new name adds a standard, the name of an editable
// one replaces it after a question, and the name of one that is not editable is refused.
void qenDimensionStdDlgC::SaveAs() {
    DimStdDefs* table = DimStdDefs_Get();
    if (!table || !FieldsRead())
        return;
    DimStdDefItem item;
    const int32_t standard = SelectedStandard();
    if (const DimStdDefItem* chosen = standard >= 0 ? table->FindByStandard(standard, nullptr) : nullptr)
        item = *chosen;
    else
        item.Record = record_;
    // The new standard takes the current defaults' font, number format and arrows.
    const DimStdDef& d = DimDefaults();
    item.Record.FontNumber = d.FontNumber;
    item.Record.FontStyle = d.FontStyle;
    item.Record.FontHeight = d.FontHeight;
    item.Record.Decimals = d.Decimals;
    item.Record.TolDisplayMode = d.TolDisplayMode;
    item.Record.TextPlacement = d.TextPlacement;
    item.Record.ArrowType = d.ArrowType;
    item.Record.ArrowLength = d.ArrowLength;
    item.Record.ArrowHeight = d.ArrowHeight;
    // The starting record's name is offered as the initial text. Cancelling the prompt leaves
    // everything unchanged.
    std::string name = item.Record.GetName(nullptr, 0);
    if (!InputStrDlg_RunText(Menu_Text(kTextNamePrompt).c_str(), &name))
        return;
    // One place is kept for the terminating null. The cut comes before CheckName and FindByName,
    // so both judge the name as it will be stored.
    if (name.size() > kDimNameChars - 1)
        name.resize(kDimNameChars - 1);
    // A name that cannot be a section name of StdDimen.ini is refused like an empty one.
    if (DimStdDefs::CheckName(name.c_str()) != kDimNameOk) {
        MessageBox(1, Menu_Text(kTextNoName).c_str(), Menu_Text(kTextNoNameCaption).c_str());
        return;
    }
    int32_t index = -1;
    const DimStdDefItem* existing = table->FindByName(name.c_str(), &index);
    if (!existing) {
        // The fields are read only now, once the name has been accepted; FieldsRead has already
        // passed them.
        ReadInto(&item.Record);
        item.Record.SetName(name.c_str());
        item.Editable = 1;
        if (!table->AddStandard(item))
            return;
        // Looked up again because the local item may still carry the number of the standard it was
        // started from; the number to select has to come from the table's own entry.
        const DimStdDefItem* added = table->FindByName(name.c_str(), &index);
        if (!added)
            return;
        table->WriteUserStandard(*added);
        Fill(added->Record.Standard);
        ShowSelected();
        Changed();
        return;
    }
    if (!existing->Editable) {
        MessageBox(1, Menu_Text(kTextBuiltIn).c_str(), Menu_Text(kTextBuiltInCaption).c_str());
        return;
    }
    if (MessageBox(4, Menu_Text(kTextReplace).c_str(), Menu_Text(kTextReplaceCaption).c_str()) != kYes)
        return;
    // The replaced standard keeps its own name, number and Editable flag.
    DimStdDefItem replaced = item;
    ReadInto(&replaced.Record);
    replaced.Editable = existing->Editable;
    replaced.Record.SetName(existing->Record.Name);
    // Copied out before UpdateStandard, because the existing pointer refers to the table's entry,
    // which that call changes, while the number is still needed for Fill and the watcher.
    const uint16_t number = existing->Record.Standard;
    replaced.Record.Standard = number;
    if (!table->UpdateStandard(index, replaced))
        return;
    Fill(number);
    ShowSelected();
    if (watcher_)
        watcher_->StandardChanged(number);
    Changed();
}

// The shown event fills the dialog and selects the standard the caller's settings belong to, if
// the table knows one. A new list choice reloads the fields, dropping edits that were not saved.
// Button pushes run their action; an unknown button returns early and stays unhandled.
void qenDimensionStdDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        const DimStdDefs* table = DimStdDefs_Get();
        Fill(table ? table->FindStandardOf(record_) : -1);
        ShowSelected();
        return;
    }
    if (id == kList && event->reason == kEvSelChange) {
        ShowSelected();
        event->handled = 1;
        return;
    }
    if (event->group != kEvGroupPushBtn || event->reason != kEvPushed)
        return;
    switch (id) {
    case kDelete: Delete(); break;
    case kSave: Save(); break;
    case kSaveAs: SaveAs(); break;
    // Ends the dialog only; standards saved or deleted before this stay that way.
    case kIdCancel: End(0); break;
    default: return;
    }
    event->handled = 1;
}

// Answers 0 without showing anything when there is no record or the dialog could not be created;
// otherwise the result of the modal run.
int16_t DimStandardsDlg_Run(const DimStdDef* record, DimStandardsWatcher* watcher) {
    if (!record)
        return 0;
    // The table must exist before the dialog is shown, as Fill lists nothing without one.
    if (!DimStdDefs_Get())
        DimStdDefs_Create();
    qenDimensionStdDlgC dlg(record, 0, kDlgModal, watcher);
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal();
}
