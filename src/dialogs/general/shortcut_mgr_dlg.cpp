// The Short Cut Manager dialog over the shortcut table of the keyboard code.
#include "dialogs/general/shortcut_mgr_dlg.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/ini_file.h"
#include "base/log.h"
#include "base/product_table.h"
#include "base/text_utils.h"
#include "dialogs/general/general_dialog_texts.h"
#include "menus/shortcut_keys.h"
#include "menus/shortcut_manager.h"
#include "menus/shortcut_print.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "platform/w32/user.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/input_str_dlg.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace {

std::function<int16_t()> gRunner;

constexpr const char* kDefaultSet = "Shortcuts";
constexpr uint32_t kTabStop = 0x10000000;
constexpr int16_t kSetNameChars = 128;
constexpr int16_t kCategoryChars = 64;
constexpr int16_t kNewNameChars = 64;
constexpr int16_t kKeyFieldChars = 3;

enum : uint32_t {
    kTextOk = 128, kTextCancel = 129, kTextTitle = 2811, kTextCategories = 2812,
    kTextCommands = 2813, kTextKeyLabel = 2814, kTextDescription = 2815, kTextAssign = 2816,
    kTextRemove = 2817, kTextPrint = 2818, kTextKeyedOnly = 2819, kTextRevert = 2820,
    kTextClearAll = 2821, kTextKeySets = 3593, kTextDeleteSet = 3595, kTextSaveChanges = 4161,
    kTextSaveChangesTitle = 4162, kTextNewSetPrompt = 4163, kTextNewSetTitle = 4164,
    kTextReplaceSet = 4165, kTextShortcutTitle = 4166, kTextNotSaved = 5841
};

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

bool EqualsNoCase(const std::string& a, const char* b) {
    return b && StrEqualNoCase(a.c_str(), b, -1) != 0;
}

std::string CurrentSetName() {
    char name[kSetNameChars + 1] = {};
    Shortcut_GetSetName(name, sizeof name);
    return name;
}

// The whole text of a list entry.
std::string ItemText(qenListControl* list, int16_t index) {
    int16_t length = 0;
    if (!list || !list->GetTextLength(index, &length) || length < 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    if (!list->GetItemText(index, text.data(), static_cast<int16_t>(text.size())))
        return std::string();
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string SelectedText(qenListControl* list, int16_t* index = nullptr) {
    int16_t selected = -1;
    if (!list || !list->GetSelectedIndex(&selected, nullptr, 0) || selected < 0)
        return std::string();
    if (index)
        *index = selected;
    return ItemText(list, selected);
}

}  // namespace

bool ShortCutMgr_IsUsableSetName(const std::string& name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ')
        return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '[' || c == ']' || c == '=' || c == ';')
            return false;
    }
    return Shortcut_IsValidSetName(name.c_str());
}

bool ShortCutMgr_KeySetExists(const char* name, std::string* existing) {
    if (!name)
        return false;
    int16_t cursor = 0;
    char set[kSetNameChars + 1] = {};
    for (int16_t more = Shortcut_FirstSetName(&cursor, set, sizeof set); more;
         more = Shortcut_NextSetName(&cursor, set, sizeof set)) {
        if (EqualsNoCase(set, name)) {
            if (existing)
                *existing = set;
            return true;
        }
    }
    return false;
}

int32_t ShortCutMgr_FillKeySetList(qenDropDownControl* list, const char* name) {
    if (!list)
        return -1;
    list->ResetList();
    int16_t cursor = 0;
    int16_t added = 0;
    char set[kSetNameChars + 1] = {};
    for (int16_t more = Shortcut_FirstSetName(&cursor, set, sizeof set); more;
         more = Shortcut_NextSetName(&cursor, set, sizeof set)) {
        list->Add(set);
        ++added;
    }
    if (added == 0) {
        list->Add(kDefaultSet);
        Shortcut_SetSetName(kDefaultSet);
    }
    const std::string wanted = name ? std::string(name) : CurrentSetName();
    int16_t index = -1;
    for (int16_t i = 0; i < std::max<int16_t>(added, 1); ++i) {
        std::string text;
        if (list->GetItemText(i, &text) && text == wanted) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        index = 0;
        std::string first;
        list->GetItemText(0, &first);
        Shortcut_SetSetName(first.c_str());
    }
    list->SetSelection(index);
    return index;
}

qenShortCutMgrDlgC::qenShortCutMgrDlgC(uint32_t style, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(kTextTitle).c_str(), R(160, 106, 570, 388), style, flags,
                "Short Cut Manager") {
    LoadPlacement(0x10000000u, nullptr);
    const auto button = [this](int32_t id, uint32_t text, Rect16 r, uint32_t more = 0) {
        AddControl(new qenPushBtnControl(this, id, kTabStop | more, Menu_Text(text).c_str(), r));
    };
    AddControl(new qenGroupControl(this, kSetGroup, 0, Menu_Text(kTextKeySets).c_str(), R(4, 1, 314, 43)));
    AddControl(new qenDropDownControl(this, kSetList, kTabStop, R(9, 16, 171, 274), nullptr, 0, 0));
    button(kNewSet, kTextNewKeySet, R(177, 16, 232, 37));
    button(kDeleteSet, kTextDeleteSet, R(238, 16, 308, 37));
    AddControl(new qenGroupControl(this, kCategoryGroup, 0, Menu_Text(kTextCategories).c_str(), R(4, 46, 121, 215)));
    AddControl(new qenListControl(this, kCategoryList, kTabStop, R(10, 62, 113, 209), 0));
    AddControl(new qenGroupControl(this, kCommandGroup, 0, Menu_Text(kTextCommands).c_str(), R(125, 46, 314, 215)));
    AddControl(new qenListControl(this, kCommandList, kTabStop, R(131, 62, 308, 183), 0));
    AddControl(new qenTextControl(this, -1, 0, Menu_Text(kTextKeyLabel).c_str(), R(155, 192, 218, 205)));
    AddControl(new qenEditControl(this, kKeyField, kTabStop, "", R(222, 189, 260, 210)));
    AddControl(new qenGroupControl(this, kDescriptionGroup, 0, Menu_Text(kTextDescription).c_str(), R(4, 216, 314, 276)));
    AddControl(new qenTextControl(this, kDescription, 0, "Description text goes here", R(13, 231, 305, 273)));
    button(kIdOk, kTextOk, R(320, 8, 405, 29));
    button(kIdCancel, kTextCancel, R(320, 34, 405, 55));
    button(kAssign, kTextAssign, R(320, 76, 405, 97), 1);  // the default button
    button(kRemove, kTextRemove, R(320, 99, 405, 120));
    button(kRevert, kTextRevert, R(320, 134, 405, 155));
    button(kClearAll, kTextClearAll, R(320, 162, 405, 183));
    button(kPrint, kTextPrint, R(320, 228, 405, 249));
    AddControl(new qenCheckBtnControl(this, kPrintKeyedOnly, kTabStop, Menu_Text(kTextKeyedOnly).c_str(), R(323, 254, 405, 270)));
    complete_ = FindControl(kCategoryList) && FindControl(kCommandList) &&
                FindControl(kKeyField) && FindControl(kDescription) &&
                FindControl(kCategoryList)->GetSysObj() && FindControl(kCommandList)->GetSysObj() &&
                FindControl(kKeyField)->GetSysObj() && FindControl(kDescription)->GetSysObj();
    if (!complete_)
        End(0);
}

qenShortCutMgrDlgC::~qenShortCutMgrDlgC() { SavePlacement(); }

bool qenShortCutMgrDlgC::KeyOf(const std::string& category, const std::string& command,
                               uint8_t* key, std::string* description) {
    uint8_t found = 0;
    char text[kShortcutDescriptionSize] = {};
    if (!Shortcut_FindByName(category.c_str(), command.c_str(), &found, text))
        return false;
    if (key)
        *key = found;
    if (description)
        *description = text;
    return true;
}

bool qenShortCutMgrDlgC::SelectedCommand(std::string* category, std::string* command) {
    auto* categories = dynamic_cast<qenListControl*>(FindControl(kCategoryList));
    auto* commands = dynamic_cast<qenListControl*>(FindControl(kCommandList));
    std::string c = SelectedText(categories);
    std::string k = SelectedText(commands);
    if (c.empty() || k.empty())
        return false;
    // A category shown with a count in parentheses is the text before them; a title that
    // holds parentheses itself is taken whole.
    int16_t cursor = 0;
    char probe[kShortcutNameSize] = {};
    const size_t paren = c.rfind('(');
    if (paren != std::string::npos && paren > 0 &&
        !Shortcut_FirstCommandOfTitle(&cursor, c.c_str(), probe, sizeof probe))
        c.resize(paren - 1);
    const size_t arrow = k.find(kKeySeparator);
    if (arrow != std::string::npos)
        k.resize(arrow);
    if (category)
        *category = c;
    if (command)
        *command = k;
    return true;
}

void qenShortCutMgrDlgC::UpdateSetButtons() {
    EnableItem(kDeleteSet, EqualsNoCase(CurrentSetName(), kDefaultSet) ? 0 : 1);
    EnableItem(kRevert, modified_ ? 1 : 0);
}

void qenShortCutMgrDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    const int16_t reason = event->reason;
    bool handled = true;
    if (id == kIdDialog && event->group == kEvGroupDlg && reason == kEvDlgShown) {
        OnOpen();
        // The key field keeps the keyboard the opening gave it.
        static_cast<qenEventDlg*>(event)->focusSet = 1;
    } else if (id == kSetList && reason == kEvSelChange) {
        SelectKeySet();
    } else if (id == kCategoryList && reason == kEvSelChange) {
        FillCommandList(false);
        ShowCommandKey();
    } else if (id == kCommandList && reason == kEvListDblClk) {
        if (auto* field = dynamic_cast<qenEditControl*>(FindControl(kKeyField))) {
            field->SetFocus(1);
            field->SelectAll();
        }
    } else if (id == kCommandList && reason == kEvSelChange) {
        ShowCommandKey();
    } else if (id == kKeyField && reason == kEvTextChange) {
        OnKeyEdited();
    } else if (id == kKeyField && event->group == kEvGroupBasic && reason == kEvKeyDown &&
               TakePressedKey(static_cast<uint8_t>(event->key))) {
        // The key went into the field by its name; the edit does not type it as well.
    } else if (reason == kEvPushed && event->group == kEvGroupPushBtn) {
        switch (id) {
        case kNewSet: NewKeySet(); break;
        case kDeleteSet: DeleteKeySet(); break;
        case kAssign: AssignKey(); break;
        case kRemove: RemoveKey(); break;
        case kPrint: Print(); break;
        case kRevert: Revert(); break;
        case kClearAll: ClearAll(); break;
        case kIdOk:
            Shortcut_EndEdit(1);
            if (!Shortcut_SaveSet(nullptr))
                TellNotSaved();
            End(1);
            break;
        case kIdCancel:
            Shortcut_EndEdit(0);
            End(0);
            break;
        default: handled = false; break;
        }
    } else {
        handled = false;
    }
    if (!handled) {
        // Closing the window cancels like the Cancel button.
        if (id == kIdDialog && event->group == kEvGroupDlg && reason == kEvDlgClose)
            Shortcut_EndEdit(0);
        qenDialog::HandleItem(id, event);
        return;
    }
    event->handled = 1;
    if (!IsEnded())
        UpdateSetButtons();
}

void qenShortCutMgrDlgC::OnOpen() {
    if (auto* field = dynamic_cast<qenEditControl*>(FindControl(kKeyField)))
        field->LimitText(kKeyFieldChars);
    Shortcut_BeginEdit();
    modified_ = 0;
    InitLists();
}

void qenShortCutMgrDlgC::InitLists() {
    currentSet_ = ShortCutMgr_FillKeySetList(dynamic_cast<qenDropDownControl*>(FindControl(kSetList)), nullptr);
    FillCategoryList();
    if (auto* categories = dynamic_cast<qenListControl*>(FindControl(kCategoryList)))
        categories->SetSelection(0);
    FillCommandList(false);
    ShowCommandKey();
    if (qenControl* field = FindControl(kKeyField))
        field->SetFocus(1);
}

void qenShortCutMgrDlgC::FillCategoryList() {
    auto* categories = dynamic_cast<qenListControl*>(FindControl(kCategoryList));
    if (!categories)
        return;
    categories->SetRedraw(0);
    categories->ResetList();
    int16_t cursor = 0;
    char title[kCategoryChars] = {};
    for (int16_t more = Shortcut_FirstTitle(&cursor, title, sizeof title); more;
         more = Shortcut_NextTitle(&cursor, title, sizeof title)) {
        int16_t at = 0;
        char item[kShortcutNameSize] = {};
        if (Shortcut_FirstCommandOfTitle(&at, title, item, sizeof item))
            categories->Add(title);
    }
    categories->SetRedraw(1);
    w32::InvalidateRect(categories->GetSysObj(), nullptr, 1);
}

void qenShortCutMgrDlgC::FillCommandList(bool keep) {
    auto* commands = dynamic_cast<qenListControl*>(FindControl(kCommandList));
    if (!commands)
        return;
    int16_t selected = -1;
    int16_t top = 0;
    if (keep && commands->GetSelectedIndex(&selected, nullptr, 0) && selected >= 0)
        commands->GetTopIndex(&top);
    else
        selected = -1;
    std::string category;
    if (auto* categories = dynamic_cast<qenListControl*>(FindControl(kCategoryList))) {
        category = SelectedText(categories);
        // As SelectedCommand reads it: a counted category is the text before its count.
        int16_t probeAt = 0;
        char probe[kShortcutNameSize] = {};
        const size_t paren = category.rfind('(');
        if (paren != std::string::npos && paren > 0 &&
            !Shortcut_FirstCommandOfTitle(&probeAt, category.c_str(), probe, sizeof probe))
            category.resize(paren - 1);
    }
    commands->SetRedraw(0);
    commands->ResetList();
    if (!category.empty()) {
        int16_t cursor = 0;
        char item[kShortcutNameSize] = {};
        for (int16_t more = Shortcut_FirstCommandOfTitle(&cursor, category.c_str(), item, sizeof item);
             more; more = Shortcut_NextCommandOfTitle(&cursor, item, sizeof item)) {
            uint8_t key = 0;
            KeyOf(category, item, &key);
            const std::string line =
                key ? std::string(item) + kKeySeparator + Shortcut_KeyName(key) : std::string(item);
            commands->Add(line.c_str());
        }
    }
    int16_t count = 0;
    commands->GetItemCount(&count);
    if (selected >= 0 && selected < count) {
        commands->SetSelection(selected);
        commands->SetTopIndex(top);
    } else if (count > 0) {
        commands->SetSelection(0);
    }
    commands->SetRedraw(1);
    w32::InvalidateRect(commands->GetSysObj(), nullptr, 1);
}

void qenShortCutMgrDlgC::ShowCommandKey() {
    std::string category, command, description;
    uint8_t key = 0;
    if (SelectedCommand(&category, &command) && KeyOf(category, command, &key, &description)) {
        SetItemText(kKeyField, Shortcut_KeyName(key).c_str());
        SetItemText(kDescription, description.c_str());
        EnableItem(kRemove, key ? 1 : 0);
    } else {
        SetItemText(kKeyField, "");
        SetItemText(kDescription, "");
        EnableItem(kRemove, 0);
    }
    OnKeyEdited();
}

bool qenShortCutMgrDlgC::TakePressedKey(uint8_t key) {
    const bool printable = key >= 32 && key <= 126;
    const bool function = key >= kKeyF1 && key < kKeyF1 + 15;
    if (!printable && !function)
        return false;
    const std::string name = Shortcut_KeyName(key);
    if (name.empty())
        return false;
    SetItemText(kKeyField, name.c_str());
    if (auto* field = dynamic_cast<qenEditControl*>(FindControl(kKeyField)))
        field->SelectAll();
    OnKeyEdited();
    return true;
}

void qenShortCutMgrDlgC::OnKeyEdited() {
    char text[6] = {};
    GetItemText(kKeyField, text, sizeof text);
    const uint8_t typed = Shortcut_ParseKeyName(text);
    std::string category, command;
    uint8_t key = 0;
    const bool enable = typed != 0 && SelectedCommand(&category, &command) &&
                        KeyOf(category, command, &key) && key != typed;
    EnableItem(kAssign, enable ? 1 : 0);
}

void qenShortCutMgrDlgC::AssignKey() {
    qenControl* field = FindControl(kKeyField);
    char text[6] = {};
    const uint8_t typed = GetItemText(kKeyField, text, sizeof text) ? Shortcut_ParseKeyName(text) : 0;
    std::string category, command;
    uint8_t key = 0;
    if (!typed || !SelectedCommand(&category, &command) || !KeyOf(category, command, &key)) {
        if (field)
            field->SetFocus(1);
        return;
    }
    if (key != typed) {
        // The keyboard code asks when another command holds the key and takes it away on yes.
        if (Shortcut_FindByKey(typed, 1, 1)) {
            Shortcut_SetKeyByTitleItem(category.c_str(), command.c_str(), typed);
            FillCommandList(true);
            ShowCommandKey();
            SetItemText(kKeyField, "");
            OnKeyEdited();
        } else {
            FillCommandList(true);
            ShowCommandKey();
        }
    }
    if (qenControl* commands = FindControl(kCommandList))
        commands->SetFocus(1);
    modified_ = Shortcut_IsModified();
}

void qenShortCutMgrDlgC::TellNotSaved() {
    const std::string text = Menu_Text(kTextNotSaved) + "\n" + Shortcut_IniPath();
    LOGGER_Error(("The keyboard shortcuts could not be saved: " + Shortcut_IniPath()).c_str(),
                 __FILE__, __LINE__);
    // Captioned with the product's name, as the program's other boxes that tell a failure.
    const char* product = ProductTable::Current().GetName(nullptr, 0);
    MessageBox(1, text.c_str(), product ? product : "");
}

void qenShortCutMgrDlgC::RemoveKey() {
    std::string category, command;
    if (!SelectedCommand(&category, &command))
        return;
    Shortcut_SetKeyByTitleItem(category.c_str(), command.c_str(), 0);
    FillCommandList(true);
    ShowCommandKey();
    if (qenControl* field = FindControl(kKeyField))
        field->SetFocus(1);
    modified_ = Shortcut_IsModified();
}

void qenShortCutMgrDlgC::LoadSet(const char* name) {
    Shortcut_EndEdit(1);
    Shortcut_ReadSetSection(name);
    Shortcut_BeginEdit();
    modified_ = 0;
}

void qenShortCutMgrDlgC::SelectKeySet() {
    auto* sets = dynamic_cast<qenDropDownControl*>(FindControl(kSetList));
    int16_t index = -1;
    std::string name;
    if (!sets || !sets->GetSelectedIndex(&index, nullptr, 0) || index < 0 ||
        !sets->GetSelectedText(&name) || index == currentSet_)
        return;
    if (name.size() > static_cast<size_t>(kSetNameChars))
        name.resize(kSetNameChars);
    if (modified_ && MessageBox(4, Menu_Text(kTextSaveChanges).c_str(),
                                Menu_Text(kTextSaveChangesTitle).c_str()) == kIdYes) {
        if (!Shortcut_SaveSet(nullptr))
            TellNotSaved();
        modified_ = 0;
    }
    LoadSet(name.c_str());
    currentSet_ = index;
    FillCommandList(true);
    ShowCommandKey();
}

void qenShortCutMgrDlgC::NewKeySet() {
    char buffer[kNewNameChars + 1] = {};
    const std::string prompt = Menu_Text(kTextNewSetPrompt);
    {
        qenInputStrDlgC ask(this, prompt.c_str(), buffer, sizeof buffer, 0, kDlgModal);
        ask.SetTextGetOld(Menu_Text(kTextNewSetTitle).c_str(), nullptr, 0);
        if (!ask.GetSysObj() || ask.DoModal() != 1)
            return;
    }
    const std::string name = buffer;
    if (!ShortCutMgr_IsUsableSetName(name)) {
        MessageBox(1, Menu_Text(kTextKeySetNameRefused).c_str(),
                   Menu_Text(kTextKeySetNameTitle).c_str());
        return;
    }
    std::string existing;
    std::string saved = name;
    if (ShortCutMgr_KeySetExists(name.c_str(), &existing)) {
        if (MessageBox(4, Menu_Text(kTextReplaceSet).c_str(),
                       Menu_Text(kTextShortcutTitle).c_str()) != kIdYes)
            return;
        // The set keeps the spelling it is stored under.
        saved = existing;
    }
    if (!Shortcut_SaveSet(saved.c_str())) {
        TellNotSaved();
        return;
    }
    Shortcut_EndEdit(1);
    Shortcut_SetSetName(saved.c_str());
    currentSet_ = ShortCutMgr_FillKeySetList(dynamic_cast<qenDropDownControl*>(FindControl(kSetList)), saved.c_str());
    Shortcut_BeginEdit();
    modified_ = 0;
}

void qenShortCutMgrDlgC::DeleteKeySet() {
    auto* sets = dynamic_cast<qenDropDownControl*>(FindControl(kSetList));
    std::string name;
    if (!sets || !sets->GetSelectedText(&name) || EqualsNoCase(name, kDefaultSet))
        return;
    char question[512];
    std::snprintf(question, sizeof question, Menu_Text(kTextDeleteKeySet).c_str(), name.c_str());
    if (MessageBox(4, question, Menu_Text(kTextDeleteKeySetTitle).c_str()) != kIdYes)
        return;
    if (!Shortcut_DeleteSet(name.c_str())) {
        TellNotSaved();
        return;
    }
    Shortcut_EndEdit(1);
    currentSet_ = ShortCutMgr_FillKeySetList(sets, nullptr);
    Shortcut_ReadSetSection(nullptr);
    Shortcut_BeginEdit();
    FillCommandList(true);
    ShowCommandKey();
    modified_ = 0;
}

void qenShortCutMgrDlgC::Revert() {
    Shortcut_EndEdit(0);
    Shortcut_BeginEdit();
    modified_ = 0;
    FillCommandList(true);
    ShowCommandKey();
}

void qenShortCutMgrDlgC::ClearAll() {
    Shortcut_RegisterPaletteCommands(0);
    modified_ = Shortcut_IsModified();
    FillCommandList(true);
    ShowCommandKey();
}

void qenShortCutMgrDlgC::Print() {
    auto* only = dynamic_cast<qenCheckBtnControl*>(FindControl(kPrintKeyedOnly));
    Shortcut_PrintList(only && only->IsChecked() ? 0 : 1);
    if (qenControl* field = FindControl(kKeyField))
        field->SetFocus(1);
}

int16_t ShortCutMgrDlg_Run() {
    if (gRunner)
        return gRunner();
    qenShortCutMgrDlgC dialog(kDlgModal, 0);
    if (!dialog.GetSysObj() || !dialog.IsComplete())
        return 0;
    return dialog.DoModal() == 1 ? 1 : 0;
}

void ShortCutMgrDlg_SetRunner(std::function<int16_t()> runner) { gRunner = std::move(runner); }

void Shortcut_RunManager() {
    if (ShortCutMgrDlg_Run())
        Shortcut_SaveSet(nullptr);
}
