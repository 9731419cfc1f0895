// The Folders page: the path fields and radio buttons, the browse button, and the copy tool in
// its group box, over a working copy of the group's values.
#include "dialogs/prefs/pathes_prefs_page.h"

#include <filesystem>

#include "base/app_folders.h"
#include "base/folder_search.h"
#include "base/qen_folder.h"
#include "base/win_folders.h"
#include "prefs/prefs_store.h"
#include "shell/file_dialogs.h"
#include "shell/message_box.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

// Builds the Folders page, mirrors its controls in a working copy and copies the library folders
// in this table from one place to another. Revert loads the group's stored values into the
// controls, and SaveSettings writes the working copy back to the group. Both go through
// RefreshWorkingCopy, the one place that reads the controls into paths_ and decides which fields
// are enabled, so code that changes a control here calls it afterwards. CopyLibraries checks the
// chosen places, saves the page and then walks the table in order.
const PathesLibraryFolder kPathesLibraryFolders[12] = {
    {12, ""}, {11, ""}, {11, "zev/"}, {29, ""}, {13, ""}, {13, "zev"},
    {14, ""}, {14, "zev"}, {15, ""}, {15, "zev"}, {16, ""}, {16, "zev"},
};

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
constexpr size_t kMax = qenPathesPrefsGroup::kMaxPath;
// Location kinds of the copy tool's places (the folder roots they stand for).
constexpr int32_t kKindUser = kFolderRootUser;
constexpr int32_t kKindAllUsers = kFolderRootShared;
constexpr int32_t kKindCustom = kFolderRootCustom;

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

// The installation folder: the folder above the program's own folder.
std::string InstallationFolder() {
    // The trailing slashes must go before the search, or rfind would find the last one and answer
    // the program's own folder. For example "C:/Apps/Tool/Bin/" becomes "C:/Apps/Tool/Bin", and
    // cutting after the last remaining slash gives "C:/Apps/Tool/". A path with no slash left
    // gives an empty string.
    std::string program = WINF_GetProgramDir();
    while (!program.empty() && program.back() == '/')
        program.pop_back();
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

void Error(uint32_t text) { RunMessageBox(Text(text).c_str(), "Error", 1); }

}  // namespace

bool PathesPrefs_SameFolder(const std::string& a, const std::string& b) {
    // An empty text names no folder, so it matches only another empty text. CopyLibraries relies
    // on knowing this when both places are empty.
    if (a.empty() || b.empty())
        return a == b;
    // The error_code overloads report failure through ec instead of throwing, and a failed
    // equivalent answers false. Asking the file system lets two different spellings of one
    // existing folder match.
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec))
        return std::filesystem::equivalent(a, b, ec);
    // When either folder is absent only the text can decide, and it is compared case for case:
    // "D:/Lib" matches "D:/Lib/" but not "d:/lib".
    return FILE_WithSlash(a) == FILE_WithSlash(b);
}

qenPathesPrefsPage::qenPathesPrefsPage(qenDialog* dialog, qenPathesPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), pathes_(group) {
    AddControl(new qenTextControl(dialog, 1500, 0, Text(5557).c_str(), Rect16{0, 2, 110, 18}), 1);
    // The index in fields_ is fixed across the page: 0 installation, 1 network, 2 custom, 3 all
    // users, 4 user. RefreshWorkingCopy reads the fields by these numbers.
    fields_[0] = new qenEditControl(dialog, kInstallPath, kTabStop | kGroupStart, "",
                                    Rect16{114, 0, 316, 21});
    AddControl(fields_[0], 1);
    network_ = new qenRadioBtnControl(dialog, kNetworkRadio, kTabStop | kGroupStart,
                                      Text(5558).c_str(), Rect16{0, 28, 110, 46});
    AddControl(network_, 1);
    fields_[1] = new qenEditControl(dialog, kNetworkPath, kTabStop | kGroupStart, "",
                                    Rect16{114, 26, 316, 47});
    AddControl(fields_[1], 1);
    customRadio_ = new qenRadioBtnControl(dialog, kCustomRadio, kTabStop, Text(5559).c_str(),
                                          Rect16{0, 54, 110, 72});
    AddControl(customRadio_, 1);
    fields_[2] = new qenEditControl(dialog, kCustomPath, kTabStop | kGroupStart, "",
                                    Rect16{114, 52, 250, 73});
    AddControl(fields_[2], 1);
    browse_ = new qenPushBtnControl(dialog, kBrowseButton, kTabStop | kGroupStart,
                                    Text(5332).c_str(), Rect16{254, 52, 316, 74});
    AddControl(browse_, 1);
    AddControl(new qenTextControl(dialog, 1506, 0, Text(5560).c_str(), Rect16{0, 82, 110, 98}), 1);
    fields_[3] = new qenEditControl(dialog, kAllUsersPath, kTabStop | kGroupStart, "",
                                    Rect16{114, 78, 316, 99});
    AddControl(fields_[3], 1);
    AddControl(new qenTextControl(dialog, 1508, 0, Text(5561).c_str(), Rect16{0, 108, 110, 124}),
               1);
    fields_[4] = new qenEditControl(dialog, kUserPath, kTabStop | kGroupStart, "",
                                    Rect16{114, 104, 316, 125});
    AddControl(fields_[4], 1);
    AddControl(new qenGroupControl(dialog, 0, 0, "", Rect16{0, 132, 316, 236}), 1);
    AddControl(new qenTextControl(dialog, 1510, 0, Text(5563).c_str(), Rect16{8, 150, 110, 166}),
               1);
    source_ = new qenDropDownControl(dialog, kSourceList, kTabStop | kGroupStart,
                                     Rect16{114, 146, 250, 240}, nullptr, 0, 0);
    AddControl(source_, 1);
    AddControl(new qenTextControl(dialog, 1511, 0, Text(5564).c_str(), Rect16{8, 176, 60, 192}),
               1);
    AddControl(new qenTextControl(dialog, 1512, 0, Text(5565).c_str(), Rect16{62, 176, 110, 192}),
               1);
    destination_ = new qenDropDownControl(dialog, kDestinationList, kTabStop | kGroupStart,
                                          Rect16{114, 172, 250, 266}, nullptr, 0, 0);
    AddControl(destination_, 1);
    copy_ = new qenPushBtnControl(dialog, kCopyButton, kTabStop | kGroupStart,
                                  Text(5566).c_str(), Rect16{254, 172, 310, 194});
    AddControl(copy_, 1);
    replace_ = new qenCheckBtnControl(dialog, kReplaceBox, kTabStop | kGroupStart,
                                      Text(5567).c_str(), Rect16{8, 204, 300, 222});
    AddControl(replace_, 1);

    network_->SetChecked(1);
    customRadio_->SetChecked(0);
    replace_->SetCheck(0);
    // The order of the entries is a contract with CopyLibraries, which tests only the index:
    // source 0 is the user's folder, and destination 0 is the all-users folder. The entries must
    // also be there before Revert selects one by index.
    source_->Add("User");
    source_->Add("All Users");
    destination_->Add("All Users");
    destination_->Add("Network");
    // Revert sets the radio buttons, the box, the lists and the custom path from the group. It
    // leaves the other four path fields alone, so the texts set below survive later reverts.
    Revert();
    fields_[0]->SetText(InstallationFolder().c_str());
    fields_[1]->SetText("");
    fields_[3]->SetText(WINF_GetCommonAppDataDir().c_str());
    fields_[4]->SetText(WINF_GetAppDataDir().c_str());
    // Revert has already refreshed the working copy, but before the folder texts above were set.
    // This second pass brings them into paths_.
    RefreshWorkingCopy();
}

void qenPathesPrefsPage::Activate(int16_t show, int16_t /*focus*/) {
    // The base gets 0 for focus whatever the caller passed.
    qenPrefsCtlPage::Activate(show, 0);
}

void qenPathesPrefsPage::RefreshWorkingCopy() {
    // Everything is disabled first, and only the custom field and its browse button are enabled
    // again, when the custom radio button is on. The other four paths are for display and cannot
    // be typed over.
    for (qenControl* c : fields_)
        c->Enable(0);
    browse_->Enable(0);
    paths_.networkChosen = network_->IsChecked() != 0;
    paths_.customChosen = customRadio_->IsChecked() != 0;
    paths_.replace = replace_->IsChecked() != 0;
    if (paths_.customChosen) {
        fields_[2]->Enable(1);
        browse_->Enable(1);
    }
    // The buffer has one char beyond kMaxPath for the terminator and starts zeroed, so a read that
    // writes nothing gives an empty string.
    auto read = [](qenControl* c) {
        char text[kMax + 1] = {};
        c->GetText(text, static_cast<int16_t>(sizeof text));
        return std::string(text);
    };
    paths_.install = read(fields_[0]);
    paths_.network = read(fields_[1]);
    paths_.custom = read(fields_[2]);
    // The final slash is added to the field as well, so that the shown, the working and the saved
    // text agree: "D:/Lib" becomes "D:/Lib/" in both. An empty text stays empty, since a lone "/"
    // would no longer count as no folder.
    if (!paths_.custom.empty() && paths_.custom.back() != '/') {
        paths_.custom += '/';
        fields_[2]->SetText(paths_.custom.c_str());
    }
    paths_.allUsers = read(fields_[3]);
    paths_.user = read(fields_[4]);
    // A list without a selection counts as its first entry: index starts at 0 for a call that
    // leaves it alone, and a negative answer is turned into 0.
    int16_t index = 0;
    source_->GetSelectedIndex(&index, nullptr, 0);
    paths_.source = index < 0 ? 0 : index;
    index = 0;
    destination_->GetSelectedIndex(&index, nullptr, 0);
    paths_.destination = index < 0 ? 0 : index;
}

void qenPathesPrefsPage::Revert() {
    network_->SetChecked(pathes_->GetNetworkIsChecked() ? 1 : 0);
    customRadio_->SetChecked(pathes_->GetCustomIsChecked() ? 1 : 0);
    replace_->SetCheck(pathes_->GetReplaceIsChecked() ? 1 : 0);
    fields_[2]->SetText(pathes_->GetCustom().c_str());
    // Any stored index other than 1 selects entry 0, which keeps the selection inside the
    // two-entry lists.
    source_->SetSelection(pathes_->GetSourceIndex() == 1 ? 1 : 0);
    destination_->SetSelection(pathes_->GetDestinationIndex() == 1 ? 1 : 0);
    RefreshWorkingCopy();
}

void qenPathesPrefsPage::SaveSettings() {
    // HandleItem does not react to typing in the custom field or to the replace box, so their
    // latest state reaches paths_ only through this refresh.
    RefreshWorkingCopy();
    pathes_->SetCustom(paths_.custom);
    pathes_->SetNetworkIsChecked(paths_.networkChosen);
    pathes_->SetCustomIsChecked(paths_.customChosen);
    pathes_->SetReplaceIsChecked(paths_.replace);
    pathes_->SetSourceIndex(paths_.source);
    pathes_->SetDestinationIndex(paths_.destination);
    // The base call saves the group, so it has to come after the setters.
    qenPrefsCtlPage::SaveSettings();
}

void qenPathesPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        // A paint event is marked handled only while this page is the one shown; nothing is drawn
        // here.
        if (event->reason == kEvDlgPaint && Shown())
            event->handled = 1;
        return;
    }
    if (id == kNetworkRadio && event->reason == kEvRadioClicked) {
        // The page itself keeps the two radio buttons exclusive. The other button is cleared
        // before the refresh, because the refresh reads both; with both on, CopyLibraries would
        // take the network path.
        customRadio_->SetChecked(0);
        RefreshWorkingCopy();
        event->handled = 1;
    } else if (id == kCustomRadio && event->reason == kEvRadioClicked) {
        network_->SetChecked(0);
        RefreshWorkingCopy();
        event->handled = 1;
    } else if ((id == kSourceList || id == kDestinationList) && event->reason == kEvSelChange) {
        RefreshWorkingCopy();
        event->handled = 1;
    } else if (id == kBrowseButton && event->reason == kEvPushed) {
        const std::string folder = WINF_BrowseForFolder(GetDialog()->GetSysObj(), Text(5559));
        fields_[2]->SetText(folder.c_str());
        RefreshWorkingCopy();
    } else if (id == kCopyButton && event->reason == kEvPushed) {
        CopyLibraries();
        event->handled = 1;
    }
}

int32_t qenPathesPrefsPage::CopyLibraries() {
    // The button is off while the copy runs, so every way out of this method has to enable it
    // again.
    copy_->Enable(0);
    RefreshWorkingCopy();
    const bool fromUser = paths_.source == 0;
    const std::string source = fromUser ? paths_.user : paths_.allUsers;
    const int32_t sourceKind = fromUser ? kKindUser : kKindAllUsers;
    std::string destination;
    int32_t destinationKind = kKindAllUsers;
    if (paths_.destination == 0) {
        destination = paths_.allUsers;
    } else {
        destinationKind = kKindCustom;
        // With neither radio button on, the destination stays empty and is refused by the
        // directory check below.
        if (paths_.networkChosen)
            destination = paths_.network;
        else if (paths_.customChosen)
            destination = paths_.custom;
    }
    // The checks do not stop at the first failure, so one run can show more than one message. With
    // both places empty, PathesPrefs_SameFolder answers true, and the test on source keeps that
    // message back; the user then sees 5570 and 5571.
    bool failed = false;
    if (PathesPrefs_SameFolder(source, destination) && !source.empty()) {
        Error(5575);
        failed = true;
    }
    if (source.empty()) {
        Error(5570);
        failed = true;
    }
    if (destination.empty() || !WINF_DirectoryExists(destination.c_str())) {
        Error(5571);
        failed = true;
    }
    if (failed) {
        copy_->Enable(1);
        // A refused copy also puts the controls back to the group's stored values, dropping
        // choices on this page that were not saved yet.
        Revert();
        return -1;
    }
    // The preferences are saved first: the custom place becomes the custom root the folders
    // are copied into.
    SaveSettings();
    int32_t total = 0;
    for (const PathesLibraryFolder& f : kPathesLibraryFolders) {
        // Both descriptions share folder id and sub-path and differ only in the root, so each
        // folder's files land in the matching folder under the other root.
        FolderDesc from, to;
        from.folderId = to.folderId = f.folderId;
        from.subPath = to.subPath = f.subPath;
        from.rootFlags = sourceKind;
        to.rootFlags = destinationKind;
        int32_t count = 0;
        // The first folder that fails ends the run with -1. Folders copied before it stay copied,
        // and the settings saved above stay saved.
        if (FILE_CopyFolderFiles(qenFolder(from), qenFolder(to), paths_.replace, count) != 0) {
            copy_->Enable(1);
            return -1;
        }
        total += count;
    }
    // The text follows the count: 1 file uses text 5572, 2 or more use 5573, and none has a
    // message of its own. A run that copies nothing answers 0, which is not a failure.
    if (total > 0) {
        const std::string text = std::to_string(total) + " " + Text(total > 1 ? 5573 : 5572);
        RunMessageBox(text.c_str(), Text(2985).c_str(), 1);
    } else {
        RunMessageBox(Text(5574).c_str(), Text(3986).c_str(), 1);
    }
    copy_->Enable(1);
    return total;
}
