// The Folders page of the Preferences dialog: the places the program knows (installation, the
// network place, the custom folder, the all-users and the user's data folders) and the tool that
// copies the rendering libraries from one place to another.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/prefs/prefs_dlg.h"

class qenDropDownControl;
class qenPathesPrefsGroup;
class qenRadioBtnControl;
class qenCheckBtnControl;
class qenControl;

class qenPathesPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kInstallPath = 1501;
    static constexpr int32_t kNetworkRadio = 1502;
    static constexpr int32_t kNetworkPath = 1503;
    static constexpr int32_t kCustomRadio = 1504;
    static constexpr int32_t kCustomPath = 1505;
    static constexpr int32_t kAllUsersPath = 1507;
    static constexpr int32_t kUserPath = 1509;
    static constexpr int32_t kSourceList = 1513;
    static constexpr int32_t kDestinationList = 1514;
    static constexpr int32_t kReplaceBox = 1515;
    static constexpr int32_t kCopyButton = 1516;
    static constexpr int32_t kBrowseButton = 1517;

    // The working copy of the page.
    struct Paths {
        std::string install, network, custom, allUsers, user;
        bool networkChosen = true, customChosen = false, replace = false;
        int16_t source = 0, destination = 0;
    };

    qenPathesPrefsPage(qenDialog* dialog, qenPathesPrefsGroup* group);
    void Activate(int16_t show, int16_t focus) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    // Runs the copy tool; answers the number of files copied, or -1 when a check refused it
    // or a folder copy failed.
    int32_t CopyLibraries();
    const Paths& Working() const { return paths_; }

private:
    // Reads the controls into the working copy and enables the fields that follow them.
    void RefreshWorkingCopy();

    qenPathesPrefsGroup* pathes_;
    Paths paths_;
    qenRadioBtnControl* network_ = nullptr;
    qenRadioBtnControl* customRadio_ = nullptr;
    qenCheckBtnControl* replace_ = nullptr;
    qenDropDownControl* source_ = nullptr;
    qenDropDownControl* destination_ = nullptr;
    // The path fields (installation, network, custom, all users, user) and the browse and
    // copy buttons.
    qenControl* fields_[5] = {};
    qenControl* browse_ = nullptr;
    qenControl* copy_ = nullptr;
};

// The rendering library folders the copy tool copies, in its order: folder id and sub-path.
struct PathesLibraryFolder {
    int16_t folderId;
    const char* subPath;
};
extern const PathesLibraryFolder kPathesLibraryFolders[12];
// Whether two folder texts name one folder: the same folder on disk when both exist, else the
// same text once a final '/' is added.
bool PathesPrefs_SameFolder(const std::string& a, const std::string& b);
