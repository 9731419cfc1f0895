// The installed view link and background-picture files of the preferences.
#include "prefs/prefs_view_link.h"

namespace {
// Both pointers are borrowed: nothing here deletes them, so an installed object must outlive its
// installation.
PrefsViewLink* gViewLink = nullptr;
BackgroundPictureFiles* gPictureFiles = nullptr;
}  // namespace

// Answering the previous link lets a caller put it back later; installing null detaches the views.
PrefsViewLink* PREFS_InstallViewLink(PrefsViewLink* link) {
    PrefsViewLink* before = gViewLink;
    gViewLink = link;
    return before;
}

PrefsViewLink* PREFS_ViewLink() { return gViewLink; }

BackgroundPictureFiles* PREFS_InstallPictureFiles(BackgroundPictureFiles* files) {
    BackgroundPictureFiles* before = gPictureFiles;
    gPictureFiles = files;
    return before;
}

BackgroundPictureFiles* PREFS_PictureFiles() { return gPictureFiles; }
