// The Convert dialog: its two tabbed sides of filter lists, the remembered choices and the batch
// run that opens, exports and closes each input file in turn.
#include "dialogs/exchange/convert_files_dlg.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "display/doc_window.h"
#include "display/draw_window_ops.h"
#include "drafting/pict_images.h"
#include "files/doc_save.h"
#include "files/filters/picture_filter.h"
#include "shell/app_context.h"
#include "shell/file_dialogs.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace {

constexpr uint32_t kTitle = 5343, kInputFormats = 5344, kInputOptions = 5345;
constexpr uint32_t kOutputFormats = 5346, kOutputOptions = 5347;
constexpr uint32_t kNoOptions = 2699, kLineEndTitle = 2698;
constexpr uint32_t kLineEndCr = 2702, kLineEndCrLf = 2703, kLineEndLf = 2704;
constexpr uint32_t kByFormat = 5487, kByApplication = 5488, kFolderText = 5579;
constexpr uint32_t kOkText = 128, kCancelText = 129, kUntitled = 605;
constexpr uint32_t kOneConverted = 5584, kManyConverted = 5585, kCouldNotConvert = 5586;
constexpr uint32_t kDoneTitle = 2985, kAttentionTitle = 3986;
constexpr const char* kLogSource = "convertfiles";

// The ini keys of the four lists (2 to 5) and of the two tab sets.
constexpr const char* kListKeys[4] = {"FilterInput", "FilterInputSoft", "FilterOutput",
                                      "FilterOutputSoft"};

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

bool Is(const qenEvent* e, int16_t reason) { return e && e->reason == reason; }

bool IsInput(int32_t listId) {
    return listId == qenConvertFilesDlgC::kInputFormatList ||
           listId == qenConvertFilesDlgC::kInputApplicationList;
}

// The model windows' ids.
std::set<int16_t> ModelWindowIds() {
    std::set<int16_t> ids;
    for (int16_t i = 0; i < gWindowCount; ++i)
        if (gWindows[i] && gWindows[i]->kind == WINDOW_KIND_MODEL && gWindows[i]->id > 0)
            ids.insert(gWindows[i]->id);
    return ids;
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FullPath(const FileSpec& spec) {
    char path[2 * kFileSpecTextSize] = {};
    return spec.GetFullPath(path, sizeof path) ? std::string(path) : std::string();
}

}  // namespace

qenConvertFilesDlgC::qenConvertFilesDlgC(qenUserObj* owner, uint32_t style, uint32_t option)
    : qenIOFilesDlgC(owner, kDialogId, Menu_Text(kTitle).c_str(), R(151, 115, 570, 620), style,
                     option, "Convert") {
    formatTitle_ = Menu_Text(kByFormat);
    applicationTitle_ = Menu_Text(kByApplication);
    LoadPlacement(0x10000000u, nullptr);

    inputTabs_ = new qenTabPgMgrControl(this, kInputTabs, 0, R(3, 4, 300, 250));
    AddControl(inputTabs_);
    outputTabs_ = new qenTabPgMgrControl(this, kOutputTabs, 0, R(3, 254, 300, 500));
    AddControl(outputTabs_);
    const int32_t pageIds[4] = {kInputFormatPage, kOutputFormatPage, kInputApplicationPage,
                                kOutputApplicationPage};
    for (int i = 0; i < 4; ++i)
        pages_[i] = new qenImportExportCtlPg(
            this, pageIds[i], (i < 2 ? formatTitle_ : applicationTitle_).c_str(), 0);
    qenImportExportCtlPg* inFormat = pages_[0];
    qenImportExportCtlPg* outFormat = pages_[1];
    qenImportExportCtlPg* inApp = pages_[2];
    qenImportExportCtlPg* outApp = pages_[3];
    auto onPage = [this](qenCtlPage* page, qenControl* control) {
        AddControl(control);
        page->AddControl(control, 0);
        return control;
    };
    const struct {
        qenImportExportCtlPg* page;
        int32_t id;
        uint32_t text;
        Rect16 rect;
    } groups[] = {
        {inFormat, 6, kInputFormats, R(4, 3, 145, 214)},
        {inFormat, 8, kInputOptions, R(150, 3, 287, 214)},
        {inApp, 7, kInputFormats, R(4, 3, 145, 214)},
        {inApp, 9, kInputOptions, R(150, 3, 287, 214)},
        {outFormat, 10, kOutputFormats, R(4, 3, 145, 214)},
        {outFormat, 12, kOutputOptions, R(150, 3, 287, 214)},
        {outApp, 11, kOutputFormats, R(4, 3, 145, 214)},
        {outApp, 13, kOutputOptions, R(150, 3, 287, 214)},
    };
    for (const auto& g : groups)
        onPage(g.page, new qenGroupControl(this, g.id, 0, Menu_Text(g.text).c_str(), g.rect));
    // The lists after the group boxes, so that they lie in front of the boxes that frame them.
    onPage(inFormat, new qenListControl(this, kInputFormatList, kCtlTabStop, R(10, 17, 139, 207), 0));
    onPage(outFormat, new qenListControl(this, kOutputFormatList, kCtlTabStop, R(10, 17, 139, 207), 0));
    onPage(inApp, new qenListControl(this, kInputApplicationList, kCtlTabStop, R(10, 17, 139, 207), 0));
    onPage(outApp, new qenListControl(this, kOutputApplicationList, kCtlTabStop, R(10, 17, 139, 207), 0));
    qenImportExportCtlPg* notePages[4] = {inFormat, inApp, outFormat, outApp};
    for (int i = 0; i < 4; ++i)
        notes_[i] = static_cast<qenTextControl*>(onPage(
            notePages[i],
            new qenTextControl(this, -1, 2, Menu_Text(kNoOptions).c_str(), R(175, 38, 274, 55))));

    // Each side gets filter objects of its own.
    BuildFilterLists(&inputByFormat_, &inputByApplication_, inFormat, inApp, 0);
    BuildFilterLists(&outputByFormat_, &outputByApplication_, outFormat, outApp, 0);

    // The group box first, so that the list it frames lies in front of it.
    AddControl(new qenGroupControl(this, kLineEndGroup, 0, Menu_Text(kLineEndTitle).c_str(),
                                   R(314, 370, 406, 412)));
    lineEnd_ = new qenDropDownControl(this, kLineEnd, kCtlTabStop, R(318, 385, 403, 470), nullptr, 0, 0);
    for (uint32_t text : {kLineEndCr, kLineEndCrLf, kLineEndLf})
        lineEnd_->AddItem(Menu_Text(text).c_str(), 0);
    AddControl(lineEnd_);
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kOkText).c_str(), R(324, 11, 399, 34)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(324, 41, 399, 64)));
    folderBox_ = new qenCheckBtnControl(this, kFolderBox, kCtlTabStop | 0x20000u,
                                        Menu_Text(kFolderText).c_str(), R(323, 79, 373, 95));
    AddControl(folderBox_);

    for (int32_t id : {kOutputFormatList, kInputFormatList, kOutputApplicationList,
                       kInputApplicationList})
        ShowItem(id, 1);
    for (int32_t id = 6; id <= 13; ++id)
        ShowItem(id, 1);
    for (qenFileFilterC* f : inputByFormat_)
        f->BuildOptionControls(1);
    for (qenFileFilterC* f : inputByApplication_)
        f->BuildOptionControls(1);
    for (qenFileFilterC* f : outputByFormat_)
        f->BuildOptionControls(0);
    for (qenFileFilterC* f : outputByApplication_)
        f->BuildOptionControls(0);
    inputTabs_->AddPage(inFormat);
    inputTabs_->AddPage(inApp);
    outputTabs_->AddPage(outFormat);
    outputTabs_->AddPage(outApp);
    inputTabs_->SelectPage(0);
    outputTabs_->SelectPage(0);
    // Activating a page shows every control on it, the filters' option controls among them.
    for (auto* list : {&inputByFormat_, &inputByApplication_, &outputByFormat_, &outputByApplication_})
        for (qenFileFilterC* f : *list)
            f->HideOptionControls();
    for (qenTextControl* note : notes_)
        note->Show(0);
    HideItem(kLineEndGroup);
    HideItem(kLineEnd);
}

qenConvertFilesDlgC::~qenConvertFilesDlgC() {
    SavePlacement();
    input_ = output_ = nullptr;
    for (auto* list : {&inputByFormat_, &inputByApplication_, &outputByFormat_, &outputByApplication_}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            delete *it;
        list->clear();
    }
}

const std::vector<qenFileFilterC*>* qenConvertFilesDlgC::FiltersOf(int32_t listId) const {
    switch (listId) {
    case kInputFormatList: return &inputByFormat_;
    case kInputApplicationList: return &inputByApplication_;
    case kOutputFormatList: return &outputByFormat_;
    case kOutputApplicationList: return &outputByApplication_;
    default: return nullptr;
    }
}

bool qenConvertFilesDlgC::AddFormatFilter(qenFileFilterC* filter) {
    // A filter added on its own goes to the output side when it writes, else to the input side.
    if (!filter)
        return false;
    return AddFilter(filter, filter->CanExport() ? &outputByFormat_ : &inputByFormat_);
}

const char* qenConvertFilesDlgC::GetLineEnd(char* buffer, int16_t length) {
    return IOFilesDlg_LineEnd(lineEnd_, buffer, length);
}

void qenConvertFilesDlgC::UpdateLineEndControls(int16_t reason) {
    if (reason != 1 || !output_)
        return;
    const int16_t show = output_->IsTextFormat() ? 1 : 0;
    ShowItem(kLineEndGroup, show);
    ShowItem(kLineEnd, show);
}

void qenConvertFilesDlgC::OnShow() {
    // Neither is remembered between runs of the dialog.
    lineEnd_->SetSelection(1);
    folderBox_->SetCheck(0);
    for (int32_t id : {kInputFormatList, kOutputFormatList, kInputApplicationList,
                       kOutputApplicationList})
        FillFilterList(id);
    LoadSettings();
}

void qenConvertFilesDlgC::FillFilterList(int32_t listId) {
    const std::vector<qenFileFilterC*>* filters = FiltersOf(listId);
    if (!filters) {
        LOGGER_Error("Error in Convertfiles : _FindFilter(): unknown ListCtlID", kLogSource, __LINE__);
        return;
    }
    auto* list = dynamic_cast<qenListControl*>(FindControl(listId));
    if (!list)
        return;
    list->ResetList();
    const int16_t direction = IsInput(listId) ? 1 : 0;
    for (qenFileFilterC* f : *filters)
        if (const char* d = f->GetDescription(direction))
            list->Add(d);
    if (!filters->empty())
        SelectFilter(listId);
}

qenFileFilterC* qenConvertFilesDlgC::FindFilter(const char* text, int32_t listId) const {
    if (!text)
        return nullptr;
    const std::vector<qenFileFilterC*>* filters = FiltersOf(listId);
    if (!filters) {
        LOGGER_Error("Error in Convertfiles : _FindFilter(): unknown ListCtlID", kLogSource, __LINE__);
        return nullptr;
    }
    const int16_t direction = IsInput(listId) ? 1 : 0;
    for (qenFileFilterC* f : *filters)
        if (const char* d = f->GetDescription(direction); d && std::strcmp(d, text) == 0)
            return f;
    return nullptr;
}

void qenConvertFilesDlgC::SelectFilter(int32_t listId) {
    const bool input = IsInput(listId);
    const bool format = listId == kInputFormatList || listId == kOutputFormatList;
    qenFileFilterC*& current = input ? input_ : output_;
    if (current)
        current->HideOptionControls();
    auto* list = dynamic_cast<qenListControl*>(FindControl(listId));
    char text[qenFileFilterC::kDescriptionSize + 1] = {};
    int16_t shows = 0;
    qenFileFilterC* found = nullptr;
    if (list && list->GetSelectedText(text, sizeof text) && text[0]) {
        found = FindFilter(text, listId);
        current = found;
        if (found)
            shows = found->BuildOptionControls(input ? 1 : 0);
    }
    qenTextControl* note = notes_[input ? (format ? 0 : 1) : (format ? 2 : 3)];
    if (!format && found)
        SetNoOptionsLabel(note, found);
    if (format || current)
        note->Show(shows ? 0 : 1);
    if (!input) {
        const int16_t text = found && found->IsTextFormat() ? 1 : 0;
        ShowItem(kLineEndGroup, text);
        ShowItem(kLineEnd, text);
    }
}

std::string qenConvertFilesDlgC::TabTitle(int32_t tabsId) const {
    qenTabPgMgrControl* tabs = tabsId == kInputTabs ? inputTabs_ : outputTabs_;
    char title[256] = {};
    int16_t index = -1;
    if (!tabs || !Win_TabGetCurSel(tabs->GetSysObj(), &index, title, sizeof title) || index < 0)
        return std::string();
    return title;
}

void qenConvertFilesDlgC::OnTabChanged(bool input) {
    for (auto* list : {input ? &inputByFormat_ : &outputByFormat_,
                       input ? &inputByApplication_ : &outputByApplication_})
        for (qenFileFilterC* f : *list)
            f->HideOptionControls();
    const std::string title = TabTitle(input ? kInputTabs : kOutputTabs);
    if (title == formatTitle_)
        SelectFilter(input ? kInputFormatList : kOutputFormatList);
    else if (title == applicationTitle_)
        SelectFilter(input ? kInputApplicationList : kOutputApplicationList);
    else
        LOGGER_Error("Error in ExportDlg : no  current tab found", kLogSource, __LINE__);
}

void qenConvertFilesDlgC::SaveSettings() {
    char section[64] = {};
    GetIniSection(section, sizeof section);
    {
        IniFile ini(GetIniFileName(nullptr, 0));
        const int32_t lists[4] = {kInputFormatList, kInputApplicationList, kOutputFormatList,
                                  kOutputApplicationList};
        for (int i = 0; i < 4; ++i) {
            auto* list = dynamic_cast<qenListControl*>(FindControl(lists[i]));
            char text[qenFileFilterC::kDescriptionSize + 1] = {};
            if (list && list->GetSelectedText(text, sizeof text) && text[0])
                ini.SetString(section, kListKeys[i], text);
        }
        const std::string inTab = TabTitle(kInputTabs), outTab = TabTitle(kOutputTabs);
        if (!inTab.empty())
            ini.SetString(section, "CurInputTab", inTab.c_str());
        if (!outTab.empty())
            ini.SetString(section, "CurOutputTab", outTab.c_str());
    }
    if (input_)
        input_->SaveSettings();
    if (output_)
        output_->SaveSettings();
}

void qenConvertFilesDlgC::LoadSettings() {
    char section[64] = {};
    GetIniSection(section, sizeof section);
    IniFile ini(GetIniFileName(nullptr, 0), false);
    const int32_t lists[4] = {kInputFormatList, kInputApplicationList, kOutputFormatList,
                              kOutputApplicationList};
    for (int i = 0; i < 4; ++i) {
        auto* list = dynamic_cast<qenListControl*>(FindControl(lists[i]));
        if (!list)
            continue;
        std::string stored = ini.GetString(section, kListKeys[i], "");
        if (stored.size() > qenFileFilterC::kDescriptionSize)
            stored.resize(qenFileFilterC::kDescriptionSize);
        int16_t index = -1;
        if (stored.empty())
            list->SetSelection(0);
        else if (list->FindExact(stored.c_str(), &index) && index >= 0)
            list->SetSelection(index);
        else
            list->SetSelection(-1);
    }
    const struct {
        const char* key;
        int32_t formatList, applicationList;
    } tabs[] = {{"CurInputTab", kInputFormatList, kInputApplicationList},
                {"CurOutputTab", kOutputFormatList, kOutputApplicationList}};
    for (const auto& t : tabs) {
        const std::string title = ini.GetString(section, t.key, "");
        if (title.empty())
            continue;
        if (title == formatTitle_)
            SelectFilter(t.formatList);
        else if (title == applicationTitle_)
            SelectFilter(t.applicationList);
    }
}

void qenConvertFilesDlgC::OnOK(qenEvent* event) {
    event->handled = 1;
    if (!input_ || !output_)
        return;
    // Every import opens its file as a document of its own; every export writes all of it.
    input_->mergeOrSelection = 0;
    output_->mergeOrSelection = 0;
    input_->OnOptionEvent(kIdOk, kEvPushed);
    output_->OnOptionEvent(kIdOk, kEvPushed);
    SaveSettings();
    // The run starts once the dialog is down and the frame takes input again (its file and
    // folder questions belong to the frame); DoModal returns after it.
    runPending_ = true;
    End(1);
}

void qenConvertFilesDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    switch (id) {
    case kDialogId:
        if (Is(event, kEvDlgShown))
            OnShow();
        qenDialog::HandleItem(id, event);
        return;
    case kInputFormatList:
    case kInputApplicationList:
    case kOutputFormatList:
    case kOutputApplicationList:
        if (Is(event, kEvSelChange))
            SelectFilter(id);
        return;
    case kInputTabs:
    case kOutputTabs:
        if (Is(event, kEvTabChanged))
            OnTabChanged(id == kInputTabs);
        return;
    case kFolderBox:
        return;
    case kIdOk:
        if (Is(event, kEvPushed))
            OnOK(event);
        return;
    case kIdCancel:
        if (!Is(event, kEvPushed))
            return;
        if (input_)
            input_->OnOptionEvent(kIdCancel, kEvPushed);
        End(0);
        event->handled = 1;
        return;
    default:
        if (input_)
            input_->OnOptionEvent(id, event->reason);
        if (output_)
            output_->OnOptionEvent(id, event->reason);
        return;
    }
}

int16_t qenConvertFilesDlgC::DoModal() {
    runPending_ = false;
    const int16_t result = qenIOFilesDlgC::DoModal();
    if (runPending_) {
        runPending_ = false;
        Run();
    }
    return result;
}

// ---- the run ----------------------------------------------------------------------------------

bool qenConvertFilesDlgC::IsPictureToPicture() const {
    return input_ && input_->GetTypeId() == qenPictureFilterC::kImageImportTypeId &&
           dynamic_cast<qenPictureFilterC*>(output_) != nullptr;
}

void qenConvertFilesDlgC::ReportFailure(const std::string& name) const {
    const std::string text = Menu_Text(kCouldNotConvert) + "\n" + name;
    RunMessageBox(text.c_str(), Menu_Text(kAttentionTitle).c_str(), 1);
}

void qenConvertFilesDlgC::CloseNewWindows(const std::set<int16_t>& before,
                                          int16_t activeBefore) const {
    for (int16_t id : ModelWindowIds())
        if (!before.count(id))
            DrawWindow_CloseById(id);
    DrawWindow* record = nullptr;
    if (activeBefore > 0 && FindWindowById(activeBefore, &record) && record &&
        (!gAppContext || gAppContext->activeWindow != activeBefore))
        ActivateDrawWindow(record, 0);
}

bool qenConvertFilesDlgC::ConvertOne(const FileSpec& in, FileSpec* out, bool folderMode,
                                     bool* first, bool* stopped, std::string* outFolder) {
    const std::string inPath = FullPath(in);
    const std::string inName = NameOf(inPath);
    const std::set<int16_t> before = ModelWindowIds();
    const int16_t activeBefore = gAppContext ? gAppContext->activeWindow : -1;
    // A document of its own, also for the filters whose reader adds to the open document;
    // without one (the window table is full) nothing is read into the user's documents.
    if (DrawWindow_NewDocument() < 0) {
        CloseNewWindows(before, activeBefore);
        ReportFailure(inName);
        return false;
    }
    FileSpec input(in);
    if (!input_->Import(&input)) {
        CloseNewWindows(before, activeBefore);
        ReportFailure(inName);
        return false;
    }
    if (*first) {
        *first = false;
        // The document's own file name, else the input file's; up to its first point.
        std::string stem = NameOf(FILE_GetDocumentPath());
        if (stem.empty())
            stem = inName;
        if (const size_t dot = stem.find('.'); dot != std::string::npos)
            stem.erase(dot);
        if (stem.empty())
            stem = Menu_Text(kUntitled);
        if (folderMode) {
            *outFolder = WINF_BrowseForFolder(nullptr, Menu_Text(kOutputFormats));
            if (outFolder->empty()) {
                CloseNewWindows(before, activeBefore);
                *stopped = true;
                return false;
            }
        } else {
            out->Clear();
            std::snprintf(out->name, sizeof out->name, "%s.%s", stem.c_str(),
                          output_->Extension().c_str());
            if (!FDLG_GetSaveFileName(output_->GetTypeId(), out)) {
                CloseNewWindows(before, activeBefore);
                *stopped = true;
                return false;
            }
        }
    }
    if (folderMode) {
        const std::string inExtension = "." + input_->Extension();
        std::string name = inName.substr(0, inName.find(inExtension)) + "." + output_->Extension();
        if (!out->SetFolderAndName((*outFolder + "/").c_str(), name.c_str())) {
            CloseNewWindows(before, activeBefore);
            ReportFailure(inName);
            return false;
        }
    }
    // A file that cannot be written is said in a box and leaves nothing under its name.
    const bool written = output_->ExportFile(*out, GetLineEnd(nullptr, 0)) != 0;
    if (gAppContext)
        DrawWindow_InvalidateById(gAppContext->activeWindow);
    CloseNewWindows(before, activeBefore);
    if (!written)
        ReportFailure(inName);
    return written;
}

int16_t qenConvertFilesDlgC::Run() {
    converted_ = 0;
    // A format this system cannot exchange says so before any file is asked for.
    if (!input_ || !output_ || !input_->CheckTransfer(1) || !output_->CheckTransfer(0))
        return 0;
    const bool folderMode = folderBox_ && folderBox_->IsChecked();
    FileSpec in, out;
    std::string inFolder;
    if (folderMode) {
        inFolder = WINF_BrowseForFolder(nullptr, Menu_Text(kInputFormats));
        if (inFolder.empty())
            return 0;
        inFolder += "/";
    } else {
        if (!FDLG_GetOpenFileName(&in, input_->GetTypeId()))
            return 0;
        inFolder = in.folder;
    }
    const std::string inExtension = "." + input_->Extension();
    qenFolder listing(inFolder, "");
    const int32_t passes = folderMode ? listing.GetCount() : 1;
    bool first = true, stopped = false;
    std::string outFolder;
    const bool pictures = IsPictureToPicture();
    for (int32_t pass = 0; pass < passes && !stopped; ++pass) {
        if (folderMode) {
            std::string name;
            listing.GetName(pass, name);
            const size_t dot = name.find('.');
            if (dot == std::string::npos || name.substr(dot) != inExtension)
                continue;
            if (!in.SetFolderAndName(inFolder.c_str(), name.c_str()))
                continue;
        }
        if (pictures) {
            if (!FDLG_GetSaveFileName(output_->GetTypeId(), &out))
                return 0;
            if (ConvertPictureFile(FullPath(in).c_str(), FullPath(out).c_str()))
                ++converted_;
            continue;
        }
        if (ConvertOne(in, &out, folderMode, &first, &stopped, &outFolder))
            ++converted_;
    }
    if (stopped)
        return 0;
    char count[16] = {};
    std::snprintf(count, sizeof count, "%d", static_cast<int>(converted_));
    const std::string text =
        std::string(count) + " " + Menu_Text(converted_ == 1 ? kOneConverted : kManyConverted);
    RunMessageBox(text.c_str(), Menu_Text(converted_ > 0 ? kDoneTitle : kAttentionTitle).c_str(), 1);
    return 1;
}

int16_t FILE_RunConvertFilesDialog() {
    qenConvertFilesDlgC dialog(nullptr, kDlgModal, 1);
    return dialog.DoModal();
}
