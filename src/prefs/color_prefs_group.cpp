// The colour preferences: their keys on the chain routine, the paired writing of the two
// background colours and the background picture the group owns.
#include "prefs/color_prefs_group.h"

#include "base/ini_file.h"
#include "base/istring.h"
#include "base/qen_folder.h"
#include "base/folder_search.h"
#include "prefs/prefs_view_link.h"

#include <cctype>

namespace {

bool EqualNoCaseUpTo(const std::string& a, const char* b, size_t most) {
    for (size_t i = 0; i < most; ++i) {
        const char ca = i < a.size() ? a[i] : '\0';
        const char cb = b[i];
        if (std::tolower(static_cast<unsigned char>(ca)) !=
            std::tolower(static_cast<unsigned char>(cb)))
            return false;
        if (cb == '\0')
            return true;
    }
    return true;
}

}  // namespace

uint8_t PREFS_IsImageFileName(std::string name) {
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    static const char* const kKinds[] = {"bmp", "gif",   "hdr", "ico", "jpg",  "jpeg",
                                         "pbm", "pgm",   "png", "ppm", "targa", "tga",
                                         "tif", "tiff",  "wbmp", "xpm", "lwi"};
    for (const char* kind : kKinds) {
        const size_t most = std::string(kind) == "targa" ? 5 : 4;
        if (EqualNoCaseUpTo(ext, kind, most))
            return 1;
    }
    return 0;
}

qenColorPrefsGroup::qenColorPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(3497);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    foreground_ = AddColour("Foreground", RGB8(0, 0, 0), PrefsPolicy::UserFirst);
    background_ = AddColour("Background", RGB8(255, 255, 255), PrefsPolicy::UserFirst);
    background2_ = AddColour("Background2", RGB8(0, 64, 128), PrefsPolicy::UserFirst);
    gradient_ = AddBool("Enable_Gradient", true);
    imageEnabled_ = AddBool("Enable Background Image", false, PrefsPolicy::UserOnly);
    imageFile_ = AddText("Background Image", "", PrefsPolicy::UserOnly);
    Load();
}

qenColorPrefsGroup::~qenColorPrefsGroup() = default;

void qenColorPrefsGroup::FreeBackgroundImage() { picture_.reset(); }

int16_t qenColorPrefsGroup::LoadBackgroundImage() {
    const std::string name = GetBackgroundImageFile();
    if (name.empty())
        return 0;
    BackgroundPictureFiles* files = PREFS_PictureFiles();
    if (files)
        files->FixTextureFileName(name, kTexturesFolder);
    if (!PREFS_IsImageFileName(name) || !files)
        return 0;
    FolderDesc desc;
    desc.folderId = kTexturesFolder;
    qenFolder folder(desc);
    folder.Refresh(0);
    std::string path;
    if (!folder.GetFullName(name, path))
        path = name;
    picture_.reset();
    picture_ = files->Load(path);
    if (picture_ && picture_->LoadFailed())
        picture_.reset();
    return picture_ ? 1 : 0;
}

int qenColorPrefsGroup::Save() {
    partnerDue_.clear();
    auto pair = [&](size_t a, size_t b) {
        const bool ca = Changed(a), cb = Changed(b);
        if (!forceWrite && ca != cb)
            partnerDue_.push_back(ca ? b : a);
        return forceWrite || ca || cb;
    };
    backgroundChanged_ = pair(background_, background2_);
    imageChanged_ = pair(imageEnabled_, imageFile_);
    const bool gradientChanged = forceWrite || Changed(gradient_);
    const int written = qenPrefsGroup::Save();
    forceWrite = false;
    if (imageChanged_) {
        FreeBackgroundImage();
        if (IsBackgroundImageEnabled())
            LoadBackgroundImage();
    }
    if (PrefsViewLink* link = PREFS_ViewLink()) {
        if (backgroundChanged_)
            link->InvalidateDrawWindow(GetBackground());
        else if (gradientChanged)
            link->InvalidateDrawWindow(nullptr);
    }
    backgroundChanged_ = imageChanged_ = false;
    return written;
}

int qenColorPrefsGroup::SaveOther(IniFile& own) {
    // The pairs go out together: both background colours, the image switch and its file.
    int written = 0;
    for (size_t index : partnerDue_) {
        const PrefsEntry& e = Entries()[index];
        if (PREFS_WriteKey(own, kSection, e.spec, e.value.current))
            ++written;
    }
    partnerDue_.clear();
    return written;
}
