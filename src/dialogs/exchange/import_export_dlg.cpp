// The Import/Export dialog, its pages and the base of the filter dialogs.
#include "dialogs/exchange/import_export_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "files/doc_save.h"
#include "files/filters/filter_lists.h"
#include "shell/file_dialogs.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "toolkit/tab_controls.h"

namespace {

// Lets the user pick a file filter by format or by application, set its options, and then runs the
// import or export. The constructor has two filter lists filled, and the filters build their
// option controls on qenImportExportCtlPg pages, which hand out numbered handles. current_ is the
// filter that list selections, option events, saved settings and the transfer share. OK just sets
// transferPending_, and DoModal calls OnOK when the modal loop has ended. Opened for attaching,
// the dialog saves the choice and closes without a transfer.
constexpr uint32_t kImportTitle = 2694, kExportTitle = 2695, kAttachTitle = 5711,
                   kAttachOk = 5712;
constexpr uint32_t kFormatGroupTitle = 2696, kOptionsGroupTitle = 2697, kLineEndTitle = 2698;
constexpr uint32_t kNoOptions = 2699, kMergeText = 2700, kSelectionText = 2701;
constexpr uint32_t kLineEndCr = 2702, kLineEndCrLf = 2703, kLineEndLf = 2704;
constexpr uint32_t kImportFormats = 2974, kImportOptions = 2975, kExportFormats = 2976,
                   kExportOptions = 2977;
constexpr uint32_t kEachObjectText = 5069, kByFormat = 5487, kByApplication = 5488;
constexpr uint32_t kUntitled = 605, kCancelText = 129;
// Limits both the base name and the object name in the file names of ExportEachObject, not
// counting the terminating NUL.
constexpr int32_t kNameChars = 63;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}
Rect16 R(const FilterRect& f) { return R(f.left, f.top, f.right, f.bottom); }

bool Is(const qenEvent* e, int16_t reason) { return e && e->reason == reason; }

// A selected object's name as a file-name part that stays inside the chosen folder: '/' and
// NUL (and '\', read as a folder by some peers) become '_', and so do leading dots.
std::string SafeNamePart(const std::string& name) {
    std::string out;
    for (char c : name)
        out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    // Runs after the replacement above: "../a" has become ".._a" and ends as "___a". The loop
    // stops at the first other character, so the dot in "a.b" stays.
    for (char& c : out) {
        if (c != '.')
            break;
        c = '_';
    }
    return out;
}

// The file name of the open document with its extension, or an empty string when the document has
// no path; callers then use the untitled text.
std::string DocumentName() {
    const std::string path = FILE_GetDocumentPath();
    return path.empty() ? std::string() : std::filesystem::path(path).filename().string();
}

// Connects the filters' question for a file to the open-file box, so that a filter needs nothing
// but the FilterFileQuestion interface.
class FdlgQuestion : public FilterFileQuestion {
public:
    bool AskOpenFile(FileSpec* spec, int16_t fileTypeId) override {
        return FDLG_GetOpenFileName(spec, fileTypeId) != 0;
    }
};

}  // namespace

// ---- pages ------------------------------------------------------------------------------------

qenImportExportCtlPg::qenImportExportCtlPg(int32_t id, const char* title, int32_t flags)
    : qenCtlPage(id, title, flags) {}

qenImportExportCtlPg::qenImportExportCtlPg(qenDialog* dialog, int32_t id, const char* title,
                                           int32_t flags)
    : qenCtlPage(dialog, id, title, flags) {}

void qenImportExportCtlPg::Activate(int16_t show, int16_t) {
    // The base call has to come first, because it would undo the visibility set by the loop below.
    qenCtlPage::Activate(show, 1);
    // A filter's controls come up with the page only when their filter showed them: the page
    // walk shows every control it holds.
    for (size_t i = 0; i < made_.size(); ++i)
        made_[i]->Show(show && wanted_[i] ? 1 : 0);
}

// Registers a new control with both the dialog and the page and returns its handle, which is its
// position in made_ counted from 1, so that 0 can mean no control. wanted_ grows in step with
// made_ and starts as false, so a control stays hidden until Show asks for it. Handles hold good
// only while made_ keeps its order.
FilterOptionsPage::Control qenImportExportCtlPg::Keep(qenControl* control) {
    if (!control)
        return 0;
    if (GetDialog())
        GetDialog()->AddControl(control);
    AddControl(control, 0);
    made_.push_back(control);
    wanted_.push_back(false);
    return static_cast<Control>(made_.size());
}

// Turns a handle back into its control. With three controls made, handle 3 gives made_[2], while 0
// and 4 give null, which the methods below take as nothing to do.
qenControl* qenImportExportCtlPg::ControlOf(Control control) const {
    return control >= 1 && static_cast<size_t>(control) <= made_.size()
               ? made_[static_cast<size_t>(control - 1)]
               : nullptr;
}

FilterOptionsPage::Control qenImportExportCtlPg::AddGroupBox(const FilterRect& rect,
                                                             const std::string& label) {
    // A page without a dialog creates nothing and returns handle 0, so later calls with that
    // handle have no effect. The other Add methods keep the same rule.
    if (!GetDialog())
        return 0;
    return Keep(new qenGroupControl(GetDialog(), -1, 0, label.c_str(), R(rect)));
}

FilterOptionsPage::Control qenImportExportCtlPg::AddDropDown(int32_t id, const FilterRect& rect,
                                                             const std::vector<std::string>& items) {
    if (!GetDialog())
        return 0;
    // Reached with the Tab key, like the dialog's own lists.
    auto* list = new qenDropDownControl(GetDialog(), id, kCtlTabStop, R(rect), nullptr, 0, 0);
    for (const std::string& item : items)
        list->AddItem(item.c_str(), 0);
    return Keep(list);
}

FilterOptionsPage::Control qenImportExportCtlPg::AddCheckBox(int32_t id, const FilterRect& rect,
                                                             const std::string& label) {
    if (!GetDialog())
        return 0;
    return Keep(new qenCheckBtnControl(GetDialog(), id, kCtlTabStop, label.c_str(), R(rect)));
}

FilterOptionsPage::Control qenImportExportCtlPg::AddRadioButton(int32_t id, const FilterRect& rect,
                                                                const std::string& label) {
    if (!GetDialog())
        return 0;
    // Like the Win32 radio groups: no tab stop of their own.
    return Keep(new qenRadioBtnControl(GetDialog(), id, 0, label.c_str(), R(rect)));
}

FilterOptionsPage::Control qenImportExportCtlPg::AddText(const FilterRect& rect,
                                                         const std::string& text) {
    if (!GetDialog())
        return 0;
    return Keep(new qenTextControl(GetDialog(), -1, 0, text.c_str(), R(rect)));
}

FilterOptionsPage::Control qenImportExportCtlPg::AddPushButton(int32_t id, const FilterRect& rect,
                                                               const std::string& label) {
    if (!GetDialog())
        return 0;
    return Keep(new qenPushBtnControl(GetDialog(), id, kCtlTabStop, label.c_str(), R(rect)));
}

FilterOptionsPage::Control qenImportExportCtlPg::AddSlider(int32_t id, const FilterRect& rect,
                                                           double minimum, double maximum,
                                                           uint16_t positions, double lineStep,
                                                           double pageStep) {
    if (!GetDialog())
        return 0;
    auto* slider = new qenSliderControl(GetDialog(), id, kCtlTabStop, R(rect));
    slider->SetRange(minimum, maximum, positions);
    slider->SetLineStepValue(lineStep);
    slider->SetPageStepValue(pageStep);
    return Keep(slider);
}

void qenImportExportCtlPg::SetSliderValue(Control control, double value) {
    // The cast makes a handle of another kind of control as harmless as handle 0: both leave
    // everything unchanged.
    if (auto* slider = dynamic_cast<qenSliderControl*>(ControlOf(control)))
        slider->MoveToValue(value);
}

double qenImportExportCtlPg::SliderValue(Control control) const {
    // Stays 0.0 when the handle is not a slider, which a caller cannot tell from a slider standing
    // at 0.
    double value = 0.0;
    if (auto* slider = dynamic_cast<qenSliderControl*>(ControlOf(control)))
        slider->GetValue(&value);
    return value;
}

void qenImportExportCtlPg::Show(Control control, bool show) {
    qenControl* c = ControlOf(control);
    if (!c)
        return;
    // Recorded whether or not the page is up, because Activate applies this flag whenever the page
    // is shown; without it a tab change would lose the setting. The index is valid because
    // ControlOf has just found the control.
    wanted_[static_cast<size_t>(control - 1)] = show;
    // On a page that is not up the control waits for the page.
    c->Show(show && Shown() ? 1 : 0);
}

void qenImportExportCtlPg::SetLabel(Control control, const std::string& label) {
    if (qenControl* c = ControlOf(control))
        c->SetText(label.c_str());
}

void qenImportExportCtlPg::Enable(Control control, bool enable) {
    if (qenControl* c = ControlOf(control))
        c->Enable(enable ? 1 : 0);
}

void qenImportExportCtlPg::Select(Control control, int32_t index) {
    if (auto* list = dynamic_cast<qenDropDownControl*>(ControlOf(control)))
        list->SetSelection(static_cast<int16_t>(index));
}

// The index of the chosen item, or -1 when nothing is chosen or the handle is not a drop-down
// list.
int32_t qenImportExportCtlPg::Selected(Control control) const {
    int16_t index = -1;
    auto* list = dynamic_cast<qenDropDownControl*>(ControlOf(control));
    if (!list || !list->GetSelectedIndex(&index, nullptr, 0))
        return -1;
    return index;
}

void qenImportExportCtlPg::SetChecked(Control control, bool checked) {
    if (auto* radio = dynamic_cast<qenRadioBtnControl*>(ControlOf(control))) {
        // The buttons added one after another are one group: checking one clears the others.
        if (checked) {
            // A group is a run of neighbouring handles. With radio buttons at 3, 4 and 5 and a
            // check box at 6, checking 4 clears 3 and 5 and stops at 6. Two groups therefore need
            // some other control, such as a group box or a text, made between them.
            const auto isRadio = [this](Control c) {
                return dynamic_cast<qenRadioBtnControl*>(ControlOf(c)) != nullptr;
            };
            for (Control c = control - 1; c >= 1 && isRadio(c); --c)
                static_cast<qenRadioBtnControl*>(ControlOf(c))->SetChecked(0);
            for (Control c = control + 1; ControlOf(c) && isRadio(c); ++c)
                static_cast<qenRadioBtnControl*>(ControlOf(c))->SetChecked(0);
        }
        // Unchecking touches this button alone, so a group can be left with none checked.
        radio->SetChecked(checked ? 1 : 0);
        return;
    }
    if (auto* box = dynamic_cast<qenCheckBtnControl*>(ControlOf(control)))
        box->SetCheck(checked ? 1 : 0);
}

bool qenImportExportCtlPg::IsChecked(Control control) const {
    if (auto* radio = dynamic_cast<qenRadioBtnControl*>(ControlOf(control)))
        return radio->IsChecked() != 0;
    auto* box = dynamic_cast<qenCheckBtnControl*>(ControlOf(control));
    return box && box->IsChecked();
}

// The same ini file in which the dialog keeps its CurFilter entry, or an empty string for a page
// without a dialog.
std::string qenImportExportCtlPg::SettingsFile() const {
    return GetDialog() ? GetDialog()->GetIniFileName(nullptr, 0) : std::string();
}

// ---- the filter dialogs' base ----------------------------------------------------------------

bool qenIOFilesDlgC::AddFilter(qenFileFilterC* filter, std::vector<qenFileFilterC*>* list) {
    if (!filter || !list)
        return false;
    // Duplicates are not detected. A filter must stand in one list and only once, because
    // ~qenImportExportDlgC deletes each entry of both lists.
    list->push_back(filter);
    return true;
}

void qenIOFilesDlgC::BuildFilterLists(std::vector<qenFileFilterC*>* byFormat,
                                      std::vector<qenFileFilterC*>* byApplication,
                                      qenImportExportCtlPg* formatPage,
                                      qenImportExportCtlPg* applicationPage, int16_t attach) {
    FILTER_BuildLists(this, byFormat, byApplication, formatPage, applicationPage, attach != 0);
}

void qenIOFilesDlgC::SetNoOptionsLabel(qenTextControl* text, const qenFileFilterC* filter) {
    if (!text || !filter)
        return;
    // For the extension "igs" the label ends in " (*.igs)".
    const std::string label = Menu_Text(kNoOptions) + " (*." + filter->Extension() + ")";
    text->SetText(label.c_str());
}

// ---- the Import/Export dialog ----------------------------------------------------------------

qenImportExportDlgC::qenImportExportDlgC(qenUserObj* owner, int16_t mode, uint32_t style,
                                         int16_t attach)
    : qenIOFilesDlgC(owner, kDialogId,
                     Menu_Text(attach ? kAttachTitle : mode ? kImportTitle : kExportTitle).c_str(),
                     R(151, 115, 600, 380), style, attach ? 0u : (mode ? 1u : 0u),
                     attach ? "AttachFile" : mode ? "Import" : "Export"),
      attach_(attach ? 1 : 0) {
    SetModeTexts();
    // An attach dialog is placed relative to its owner: an owner at (200, 150) puts it at (300,
    // 250). It neither loads nor saves a placement, and the destructor makes the same distinction.
    if (!attach_) {
        LoadPlacement(0x10000000u, nullptr);
    } else if (owner) {
        Rect16 r{};
        owner->GetRect(&r, 1);
        SetPosition(Point16{int16_t(r.left + 100), int16_t(r.top + 100)}, 0);
    }
    // Kept as members because OnTabChanged recognizes the active tab by comparing its title with
    // these two names.
    formatName_ = Menu_Text(kByFormat);
    applicationName_ = Menu_Text(kByApplication);

    tabs_ = new qenTabPgMgrControl(this, kTabs, 0, R(3, 4, 300, 250));
    AddControl(tabs_);
    formatPage_ = new qenImportExportCtlPg(this, kFormatPage, formatName_.c_str(), 0);
    applicationPage_ = new qenImportExportCtlPg(this, kApplicationPage, applicationName_.c_str(), 0);
    // A control has to be known to the dialog, which finds it by id, and to the page, which shows
    // and hides it with the tab.
    auto onPage = [this](qenCtlPage* page, qenControl* control) {
        AddControl(control);
        page->AddControl(control, 0);
        return control;
    };
    // The four group boxes carry ids 1 to 4, by which OnShow later gives them the titles for the
    // mode.
    onPage(formatPage_, new qenGroupControl(this, 1, 0, Menu_Text(kFormatGroupTitle).c_str(),
                                            R(4, 3, 145, 214)));
    onPage(formatPage_, new qenGroupControl(this, 3, 0, Menu_Text(kOptionsGroupTitle).c_str(),
                                            R(150, 3, 287, 214)));
    onPage(applicationPage_, new qenGroupControl(this, 2, 0, Menu_Text(kFormatGroupTitle).c_str(),
                                                 R(4, 3, 145, 214)));
    onPage(applicationPage_, new qenGroupControl(this, 4, 0, Menu_Text(kOptionsGroupTitle).c_str(),
                                                 R(150, 3, 287, 214)));
    formatNoOptions_ = static_cast<qenTextControl*>(onPage(
        formatPage_, new qenTextControl(this, -1, 0, Menu_Text(kNoOptions).c_str(), R(181, 38, 254, 55))));
    onPage(formatPage_, new qenListControl(this, kFormatList, kCtlTabStop, R(10, 18, 139, 207), 0));
    applicationNoOptions_ = static_cast<qenTextControl*>(onPage(
        applicationPage_,
        new qenTextControl(this, -1, 2, Menu_Text(kNoOptions).c_str(), R(165, 38, 274, 75))));
    onPage(applicationPage_, new qenListControl(this, kApplicationList, kCtlTabStop, R(10, 18, 139, 207), 0));

    // One check box with two meanings: merging on import, just the selection on export. Its state
    // reaches the filter as mergeOrSelection when OK is pushed.
    mergeBox_ = new qenCheckBtnControl(this, kMergeOrSelection, 0x30000000u,
                                       Menu_Text(Mode() ? kMergeText : kSelectionText).c_str(),
                                       R(323, 124, 453, 140));
    AddControl(mergeBox_);
    eachObjectBox_ = new qenCheckBtnControl(this, kEachObject, 0x30000000u,
                                            Menu_Text(kEachObjectText).c_str(), R(323, 142, 453, 158));
    AddControl(eachObjectBox_);
    // The group box first, so that the list it frames lies in front of it.
    lineEndGroup_ = new qenGroupControl(this, kLineEndGroup, 0, Menu_Text(kLineEndTitle).c_str(),
                                        R(319, 165, 411, 207));
    AddControl(lineEndGroup_);
    lineEnd_ = new qenDropDownControl(this, kLineEnd, 0x10000000u, R(323, 180, 408, 265), nullptr, 0, 0);
    AddControl(lineEnd_);
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1,
                                     attach_ ? Menu_Text(kAttachOk).c_str() : "Ok", R(344, 41, 419, 64)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(344, 71, 419, 94)));

    // The filters receive both pages here, so the pages must already exist; the option controls
    // follow in the loop below.
    BuildFilterLists(&byFormat_, &byApplication_, formatPage_, applicationPage_, attach_);
    // The order matters: the position in this list is the index that IOFilesDlg_LineEnd passes to
    // FILTER_LineEnd.
    for (uint32_t text : {kLineEndCr, kLineEndCrLf, kLineEndLf})
        lineEnd_->AddItem(Menu_Text(text).c_str(), 0);
    // SelectFrom calls BuildOptionControls again on every selection and reads its result, so a
    // filter's implementation has to bear repeated calls.
    for (auto* list : {&byFormat_, &byApplication_})
        for (qenFileFilterC* f : *list)
            f->BuildOptionControls(Mode());
    HideAllOptions();
    tabs_->AddPage(formatPage_);
    tabs_->AddPage(applicationPage_);
    tabs_->SelectPage(0);
    // Activating the page shows every control on it, the filters' option controls among them.
    HideAllOptions();
    formatTab_ = 1;
    formatNoOptions_->Show(0);
    applicationNoOptions_->Show(0);
    // Mode and filter decide about these controls, so they stay hidden until OnShow and SelectFrom
    // bring back the ones that apply.
    for (int32_t id : {kMergeOrSelection, kEachObject, kLineEndGroup, kLineEnd})
        HideItem(id);
}

qenImportExportDlgC::~qenImportExportDlgC() {
    if (!attach_)
        SavePlacement();
    // The dialog owns its filters. They are deleted last added first within each list, and
    // current_, which points at one of them, is cleared afterwards.
    for (auto* list : {&byFormat_, &byApplication_}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            delete *it;
        list->clear();
    }
    current_ = nullptr;
}

void qenImportExportDlgC::SetModeTexts() {
    SetText(Menu_Text(attach_ ? kAttachTitle : Mode() ? kImportTitle : kExportTitle).c_str());
}

bool qenImportExportDlgC::AddFormatFilter(qenFileFilterC* filter) { return AddFilter(filter, &byFormat_); }

bool qenImportExportDlgC::AddApplicationFilter(qenFileFilterC* filter) {
    return AddFilter(filter, &byApplication_);
}

// Returns the line end chosen in the list. Index 1 is used when there is no list, no selection or
// an index outside 0 to 2. Without a buffer the result is the pointer from FILTER_LineEnd;
// otherwise the text is copied and cut to length - 1 characters, so a line end of two characters
// needs a length of at least 3.
const char* IOFilesDlg_LineEnd(qenDropDownControl* list, char* buffer, int16_t length) {
    int16_t index = -1;
    if (!list || !list->GetSelectedIndex(&index, nullptr, 0))
        index = -1;
    const char* end = FILTER_LineEnd(index >= 0 && index <= 2 ? index : 1);
    if (!buffer || length <= 0)
        return end;
    std::snprintf(buffer, static_cast<size_t>(length), "%s", end);
    return buffer;
}

const char* qenImportExportDlgC::GetLineEnd(char* buffer, int16_t length) {
    return IOFilesDlg_LineEnd(lineEnd_, buffer, length);
}

void qenImportExportDlgC::EnableMergeOrSelection(bool enable) {
    if (mergeBox_)
        EnableItem(kMergeOrSelection, enable ? 1 : 0);
}

void qenImportExportDlgC::UpdateLineEndControls(int16_t reason) {
    if (reason != 1 || !current_)
        return;
    // Line ends matter just for text formats and when writing, hence both conditions; SelectFrom
    // applies the same rule.
    const int16_t show = current_->IsTextFormat() && Mode() == 0 ? 1 : 0;
    ShowItem(kLineEndGroup, show);
    ShowItem(kLineEnd, show);
}

// Cuts the document name at its first dot: "part.v2.abc" with the extension "igs" gives
// "part.igs". A document without a path gets the untitled text as its stem.
std::string qenImportExportDlgC::GetDefaultFileName() const {
    std::string stem = DocumentName();
    if (stem.empty())
        stem = Menu_Text(kUntitled);
    else if (const size_t dot = stem.find('.'); dot != std::string::npos)
        stem.erase(dot);
    return stem + "." + (current_ ? current_->Extension() : std::string());
}

void qenImportExportDlgC::HideAllOptions() {
    for (auto* list : {&byFormat_, &byApplication_})
        for (qenFileFilterC* f : *list)
            f->HideOptionControls();
}

// Compares the exact description for the current mode. A filter whose description is null is
// passed over, and of two equal descriptions the first in the list wins.
qenFileFilterC* qenImportExportDlgC::FindIn(const std::vector<qenFileFilterC*>& list,
                                            const char* text) const {
    for (qenFileFilterC* f : list)
        if (const char* d = f->GetDescription(Mode()); d && std::strcmp(d, text) == 0)
            return f;
    return nullptr;
}

void qenImportExportDlgC::FillList(int32_t control, const std::vector<qenFileFilterC*>& filters) {
    auto* list = dynamic_cast<qenListControl*>(FindControl(control));
    if (!list)
        return;
    // Filters without a description in this mode get no row, so row numbers need not match
    // positions in filters. That is why a selection is traced back by its text in FindIn and not
    // by its index.
    list->ResetList();
    int16_t count = 0;
    for (qenFileFilterC* f : filters)
        if (const char* d = f->GetDescription(Mode())) {
            list->Add(d);
            ++count;
        }
    // Whichever list was filled, the selection is restored in the format list. OnShow fills both,
    // so the dialog opens with the format list's choice.
    if (count > 0) {
        LoadCurFilter();
        SelectFormatFilter();
    }
}

void qenImportExportDlgC::LoadCurFilter() {
    auto* list = dynamic_cast<qenListControl*>(FindControl(kFormatList));
    if (!list)
        return;
    char section[64] = {};
    GetIniSection(section, sizeof section);
    IniFile ini(GetIniFileName(nullptr, 0), false);
    std::string stored = ini.GetString(section, "CurFilter", "");
    // Cut to the length that SelectFrom can read back from a list.
    if (stored.size() > qenFileFilterC::kDescriptionSize)
        stored.resize(qenFileFilterC::kDescriptionSize);
    // With nothing stored the first row is chosen. A stored description that the list does not
    // hold selects no row at all.
    if (stored.empty()) {
        list->SetSelection(0);
        return;
    }
    int16_t index = -1;
    if (list->FindExact(stored.c_str(), &index) && index >= 0)
        list->SetSelection(index);
    else
        list->SetSelection(-1);
}

void qenImportExportDlgC::SaveCurFilter() {
    // Without a filter, or with one that has no description in this mode, nothing is stored, the
    // filter's own settings included.
    const char* description = current_ ? current_->GetDescription(Mode()) : nullptr;
    if (!description)
        return;
    char section[64] = {};
    GetIniSection(section, sizeof section);
    {
        // The inner block ends the life of this IniFile before the filter saves its settings,
        // since SettingsFile gives filters the same file name.
        IniFile ini(GetIniFileName(nullptr, 0));
        ini.SetString(section, "CurFilter", description);
    }
    current_->SaveSettings();
}

void qenImportExportDlgC::SelectFormatFilter() { SelectFrom(true); }
void qenImportExportDlgC::SelectApplicationFilter() { SelectFrom(false); }

// Makes the filter selected in one of the lists current and adapts the page to it: the old
// filter's controls are hidden, the new one's are built, and either they or the no-options text
// remain. It runs on a selection, on a tab change and when the lists are filled.
void qenImportExportDlgC::SelectFrom(bool format) {
    if (current_)
        current_->HideOptionControls();
    qenTextControl* noOptions = format ? formatNoOptions_ : applicationNoOptions_;
    noOptions->Show(0);
    auto* list = dynamic_cast<qenListControl*>(FindControl(format ? kFormatList : kApplicationList));
    // Room for kDescriptionSize characters and the NUL. FindIn compares whole strings, so a longer
    // description would not be found again.
    char text[qenFileFilterC::kDescriptionSize + 1] = {};
    // With no row selected, current_ keeps its filter, even one from the other list. A text that
    // no filter matches sets it to null, and the method ends below.
    if (list && list->GetSelectedText(text, sizeof text) && text[0])
        current_ = FindIn(format ? byFormat_ : byApplication_, text);
    if (!current_)
        return;
    // A filter of the other list keeps its controls hidden on this page.
    const auto& mine = format ? byFormat_ : byApplication_;
    const bool onThisPage = std::find(mine.begin(), mine.end(), current_) != mine.end();
    // Nonzero means that the filter has options to show. If a format filter is still current when
    // the application tab opens, onThisPage is false, this becomes 0 and the no-options text
    // appears there.
    const int16_t hasOptions = onThisPage ? current_->BuildOptionControls(Mode()) : 0;
    const int16_t showLineEnd = current_->IsTextFormat() && Mode() == 0 ? 1 : 0;
    if (!format && onThisPage)
        SetNoOptionsLabel(applicationNoOptions_, current_);
    if (!hasOptions)
        noOptions->Show(1);
    // The line end controls lie beside the tabs and not on a page, so they follow the filter
    // whichever tab is up.
    ShowItem(kLineEndGroup, showLineEnd);
    ShowItem(kLineEnd, showLineEnd);
}

void qenImportExportDlgC::OnShow() {
    const bool import = Mode() != 0;
    SetItemText(1, Menu_Text(import ? kImportFormats : kExportFormats).c_str());
    SetItemText(2, Menu_Text(import ? kImportFormats : kExportFormats).c_str());
    SetItemText(3, Menu_Text(import ? kImportOptions : kExportOptions).c_str());
    SetItemText(4, Menu_Text(import ? kImportOptions : kExportOptions).c_str());
    if (import) {
        // Every import through this dialog merges into the open document.
        mergeBox_->SetCheck(1);
        HideItem(kMergeOrSelection);
        HideItem(kEachObject);
    } else {
        ShowItem(kMergeOrSelection, 1);
        mergeBox_->SetCheck(0);
        lineEnd_->SetSelection(1);
        eachObjectBox_->SetCheck(0);
        ShowItem(kEachObject, 1);
        // Disabled because the selection box starts unchecked; HandleItem enables it when that box
        // is checked.
        EnableItem(kEachObject, 0);
    }
    FillList(kFormatList, byFormat_);
    FillList(kApplicationList, byApplication_);
}

void qenImportExportDlgC::OnTabChanged() {
    // Done before the tab is identified, so the old page's options are gone even when neither
    // title matches.
    HideAllOptions();
    char title[64] = {};
    Win_TabGetCurSel(tabs_->GetSysObj(), nullptr, title, sizeof title);
    // The active page is known by its title alone, so the two names must differ and must fit the
    // 64-byte buffer.
    if (formatName_ == title) {
        SelectFormatFilter();
        formatTab_ = 1;
    } else if (applicationName_ == title) {
        SelectApplicationFilter();
        formatTab_ = 0;
    } else {
        LOGGER_Error("Error in ExportDlg : no  current tab found", "modeling/dialogs/ExportDlg", 732);
    }
}

void qenImportExportDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    switch (id) {
    case kDialogId:
        // The dialog's own setup runs before the base class sees the event.
        if (Is(event, kEvDlgShown))
            OnShow();
        qenDialog::HandleItem(id, event);
        return;
    case kTabs:
        if (Is(event, kEvTabChanged))
            OnTabChanged();
        return;
    case kFormatList:
    case kApplicationList:
        if (Is(event, kEvSelChange)) {
            if (id == kFormatList)
                SelectFormatFilter();
            else
                SelectApplicationFilter();
        }
        return;
    case kMergeOrSelection:
        // One file for each object makes sense just for a selection, so unchecking the selection
        // box both disables and clears the other box. ExportEachObject could otherwise run on a
        // choice that is no longer offered.
        if (Is(event, kEvCheckClicked) && Mode() == 0) {
            const bool checked = mergeBox_->IsChecked() != 0;
            EnableItem(kEachObject, checked ? 1 : 0);
            if (!checked)
                eachObjectBox_->SetCheck(0);
        }
        return;
    case kIdOk:
        if (!Is(event, kEvPushed))
            return;
        // For attaching, OK closes with 1 even when no filter is current. In the ordinary dialog,
        // OK without a filter leaves the dialog open, though the event still counts as handled.
        if (attach_) {
            if (current_) {
                current_->mergeOrSelection = mergeBox_->IsChecked() ? 1 : 0;
                SaveCurFilter();
            }
            Hide();
            End(1);
        } else if (current_) {
            current_->mergeOrSelection = mergeBox_->IsChecked() ? 1 : 0;
            // The filter hears of OK before SaveCurFilter, so values it takes over from its
            // controls at this point are included in the saved settings.
            current_->OnOptionEvent(kIdOk, kEvPushed);
            SaveCurFilter();
            // The transfer runs once the dialog is down and the frame takes input again (its
            // file dialog belongs to the frame); DoModal returns after it.
            transferPending_ = true;
            End(1);
        }
        event->handled = 1;
        return;
    case kIdCancel:
        if (!Is(event, kEvPushed))
            return;
        // The filter learns of the cancel, but neither the choice nor its settings are saved.
        if (current_)
            current_->OnOptionEvent(kIdCancel, kEvPushed);
        End(0);
        event->handled = 1;
        return;
    default:
        // An id not listed above is taken for an option control of the current filter. Filters
        // must therefore choose ids that differ from the dialog's own, or their events end in the
        // cases above.
        if (current_)
            current_->OnOptionEvent(id, event->reason);
        return;
    }
}

// Needs a current filter, which its callers check first. The line end is passed for every format,
// and GetLineEnd is called without a buffer because the text is only handed on.
bool qenImportExportDlgC::ExportOne(const FileSpec& spec) {
    // A file that cannot be written is said in a box and leaves nothing under its name.
    return current_->ExportFile(spec, GetLineEnd(nullptr, 0)) != 0;
}

void qenImportExportDlgC::OnOK() {
    // A format this system cannot exchange says so before any file is asked for.
    if (!current_ || !current_->CheckTransfer(Mode()))
        return;
    if (Mode()) {
        // No file has been chosen at this point, so the import gets null in place of a file.
        current_->Import(nullptr);
        return;
    }
    FileSpec spec;
    std::string name = DocumentName();
    if (name.empty())
        name = Menu_Text(kUntitled);
    // The proposed name keeps the document's whole file name and adds the filter's extension:
    // "part.abc" becomes "part.abc.igs".
    std::snprintf(spec.name, sizeof spec.name, "%s.%s", name.c_str(), current_->Extension().c_str());
    if (!FDLG_GetSaveFileName(current_->GetTypeId(), &spec))
        return;
    // The dialog has closed by now, but its object and controls still exist, so the check box can
    // be read.
    if (eachObjectBox_ && eachObjectBox_->IsChecked())
        ExportEachObject(spec);
    else
        ExportOne(spec);
}

// Exports to a given path without a file box. It returns false when no filter is current, the path
// is empty or the path cannot be split into a FileSpec; at most 254 bytes of the path are used.
bool qenImportExportDlgC::ExportTo(const std::string& path) {
    if (!current_)
        return false;
    FileSpec spec;
    if (path.empty() || !spec.SetFullPath(path.substr(0, 254).c_str()))
        return false;
    return ExportOne(spec);
}

// Writes one file for each highlighted object. The highlight marks what an export of the selection
// takes, so all the marks are removed first, each object is then marked alone while its file is
// written, and the selection is restored at the end.
void qenImportExportDlgC::ExportEachObject(const FileSpec& chosen) {
    if (!current_ || !DocEntities())
        return;
    std::vector<EntData*> collected;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->Header.highlight && !e->Header.deleted) {
            // Remembered before the mark is cleared, because this vector is then the sole record
            // of the user's selection.
            collected.push_back(e);
            e->Header.highlight = 0;
        }
    std::string base = chosen.name;
    const std::string suffix = "." + current_->Extension();
    // Removes the extension from the chosen name, so that "part.igs" gives the base "part".
    // Everything from the first occurrence of the suffix onwards goes.
    if (const size_t at = base.find(suffix); at != std::string::npos)
        base.erase(at);
    if (base.size() > kNameChars)
        base.resize(kNameChars);
    // Holds the names used in this run, not the contents of the folder.
    std::set<std::string> written;
    for (EntData* e : collected) {
        // Decals get no file of their own, yet they stay in collected and are highlighted again at
        // the end.
        if (e->IsType(QEN_DECAL))
            continue;
        e->Header.highlight = 1;
        char objectName[kNameChars + 1] = {};
        e->GetName(objectName, sizeof objectName);
        const std::string stem = base + "_" + SafeNamePart(objectName);
        std::string fileName = stem + suffix;
        // Three objects named "Box" with the base "part" give "part_Box.igs", "part_Box_2.igs" and
        // "part_Box_3.igs". Without the number, each file would replace the one before.
        for (int n = 2; written.count(fileName); ++n)
            fileName = stem + "_" + std::to_string(n) + suffix;
        written.insert(fileName);
        FileSpec one;
        // A name that cannot be set skips this object, and the result of ExportOne is not looked
        // at, so one failure does not keep the remaining objects from being exported.
        if (one.SetFolderAndName(chosen.folder, fileName.c_str()))
            ExportOne(one);
        e->Header.highlight = 0;
    }
    // The pointer is looked up in the document before it is used, so an entity that has left the
    // list in the meantime is not touched.
    for (EntData* e : collected)
        if (DocEntities()->Find(e))
            e->Header.highlight = 1;
}

int16_t qenImportExportDlgC::DoModal() {
    // Cleared at the start so that a request from an earlier run cannot start a transfer after a
    // cancel.
    transferPending_ = false;
    const int16_t result = qenIOFilesDlgC::DoModal();
    if (transferPending_) {
        transferPending_ = false;
        OnOK();
    }
    // This is the dialog's result and not that of the transfer: it stays 1 after OK even when the
    // file box was cancelled or the export failed.
    return result;
}

// Any nonzero mode means import, and 0 means export. The dialog and its filters live until the
// transfer inside DoModal is finished and are destroyed on return.
int16_t FILE_RunImportExportDialog(int16_t mode) {
    qenImportExportDlgC dialog(nullptr, mode ? 1 : 0, kDlgModal, 0);
    return dialog.DoModal();
}

// Gives out one shared object, created on the first call and valid until the program ends.
FilterFileQuestion& Dialogs_FilterFileQuestion() {
    static FdlgQuestion question;
    return question;
}
