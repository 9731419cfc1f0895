// The picture filter: its formats, options page and settings, and the export of the active
// view's picture with the background and cursor put back on every path.
#include "files/filters/picture_filter.h"

#include "base/alert_sink.h"
#include "base/ds_line_font.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/progress_sink.h"
#include "files/file_progress.h"
#include "files/filters/filter_owner.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"

namespace {

// These are text numbers, turned into words through FILE_MessageText at the point of use. The text
// of kAnyFormat doubles as a format name: FormatItems lists it, format_ may hold it and TypeIdOf
// compares against it.
constexpr uint32_t kDescriptionText = 5545, kFormatLabel = 2417, kProgressText = 5552;
constexpr uint32_t kViewAreaText = 5595, kBackgroundText = 5596, kAnyFormat = 5556;
constexpr uint32_t kHintText = 5604, kAttention = 3986;
constexpr int16_t kCounted = 1;
constexpr const char* kSection = "SaveBMP";

// The pointer is borrowed: nothing here deletes it, so the installed object has to outlive its
// use. While it is null, Export answers 0 and the default picture size is 0 x 0.
ActiveViewPicture* gViewPicture = nullptr;

struct FormatType {
    const char* name;
    int16_t typeId;
};
// By name; the list shows every one but "XBM", and the text of 5556 last.
const FormatType kFormats[] = {
    {"BMP", 19},  {"GIF", 81},  {"HDR", 82},  {"ICO", 83},  {"JPG", 68},  {"JPEG", 22},
    {"PBM", 75},  {"PGM", 76},  {"PNG", 69},  {"PPM", 70},  {"TGA", 78},  {"TIFF", 21},
    {"WBMP", 84}, {"XBM", 71},  {"XPM", 72},  {"LWI", 77},
};
// The type of the last list entry, kept apart from kFormats because that entry's name is a
// looked-up text and not a literal.
constexpr int16_t kAnyFormatType = 67;

// While alive: the two gradient colours white and the background picture off; both as they
// were again when it goes, whatever happened in between.
class WhiteBackground {
public:
    // With on false or no preferences store, group_ stays null and the destructor changes nothing.
    // Otherwise the old values are read before they are overwritten, since the group is then the
    // only place that holds them.
    explicit WhiteBackground(bool on) {
        group_ = on && gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
        if (!group_)
            return;
        group_->GetGradientColors(&first_, &second_);
        group_->SetGradientColors(RGB8{255, 255, 255}, RGB8{255, 255, 255});
        imageWasOn_ = group_->IsBackgroundImageEnabled() != 0;
        if (imageWasOn_) {
            imageFile_ = group_->GetBackgroundImageFile();
            group_->SetBackgroundImageEnabled(0);
        }
    }
    ~WhiteBackground() {
        if (!group_)
            return;
        group_->SetGradientColors(first_, second_);
        // A background picture that was off stays off. One that was on gets its file back first,
        // so that it is switched on with the right file in place.
        if (imageWasOn_) {
            group_->SetBackgroundImageFile(imageFile_);
            group_->SetBackgroundImageEnabled(1);
        }
    }
    // A copy would run the destructor too and put the old colours back a second time, perhaps
    // while the original is still meant to hold white.
    WhiteBackground(const WhiteBackground&) = delete;
    WhiteBackground& operator=(const WhiteBackground&) = delete;
    bool Active() const { return group_ != nullptr; }

private:
    qenColorPrefsGroup* group_ = nullptr;
    RGB8 first_{}, second_{};
    bool imageWasOn_ = false;
    std::string imageFile_;
};

// The busy cursor and the progress display while alive; the tool cursor and the end of the
// progress when it goes.
class BusyScope {
public:
    explicit BusyScope(ActiveViewPicture& view) : view_(view) {
        view_.SetToolCursor(qenPictureFilterC::kBusyCursor);
    }
    ~BusyScope() {
        Progress().End(kCounted);
        view_.SetToolCursor(qenPictureFilterC::kToolCursor);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ActiveViewPicture& view_;
};

}  // namespace

// The former pointer is handed back so that a caller can reinstall it later.
ActiveViewPicture* PictureFilter_InstallViewPicture(ActiveViewPicture* picture) {
    ActiveViewPicture* before = gViewPicture;
    gViewPicture = picture;
    return before;
}

// The base receives the fixed kTypeId, while GetTypeId answers by the chosen format, 19 for the
// initial "BMP". A looked-up description is a temporary string that lives until the base
// constructor has returned.
qenPictureFilterC::qenPictureFilterC(FilterOwner* owner, FilterOptionsPage* page,
                                     const char* description)
    : qenFileFilterC(owner, page, kTypeId,
                     description ? description : FILE_MessageText(kDescriptionText).c_str(),
                     "bmp", 0, 1, 0) {}

// Leaving out "XBM" shifts what follows: "XPM" is entry 14 of kFormats but item 13 here. A list
// index must therefore be resolved through this function and not through kFormats.
std::vector<std::string> qenPictureFilterC::FormatItems() {
    std::vector<std::string> items;
    for (const FormatType& f : kFormats)
        if (std::string(f.name) != "XBM")
            items.emplace_back(f.name);
    items.push_back(FILE_MessageText(kAnyFormat));
    return items;
}

// The match is exact, case included. "XBM" still yields 71 although the list does not offer it,
// while "bmp" matches no table entry.
int16_t qenPictureFilterC::TypeIdOf(const std::string& format) {
    for (const FormatType& f : kFormats)
        if (format == f.name)
            return f.typeId;
    if (format == FILE_MessageText(kAnyFormat))
        return kAnyFormatType;
    return 0;
}

int16_t qenPictureFilterC::GetTypeId() const { return TypeIdOf(format_); }

int16_t qenPictureFilterC::Import(const FileSpec*) { return 0; }

// Once the box exists its present tick wins over viewAreaOnly_, so Export and SaveSettings see a
// change before OK has copied it into the field.
bool qenPictureFilterC::ViewAreaOnly() const {
    return viewAreaBox_ && Page() ? Page()->IsChecked(viewAreaBox_) : viewAreaOnly_;
}

bool qenPictureFilterC::IgnoreBackground() const {
    return backgroundBox_ && Page() ? Page()->IsChecked(backgroundBox_) : ignoreBackground_;
}

// Field and box are set together, which lets LoadSettings use this whether or not the box has been
// made.
void qenPictureFilterC::SetViewAreaOnly(bool on) {
    viewAreaOnly_ = on;
    if (viewAreaBox_ && Page())
        Page()->SetChecked(viewAreaBox_, on);
}

void qenPictureFilterC::SetIgnoreBackground(bool on) {
    ignoreBackground_ = on;
    if (backgroundBox_ && Page())
        Page()->SetChecked(backgroundBox_, on);
}

void qenPictureFilterC::SetHint() {
    hint_ = format_ == "BMP" || format_ == "PNG" ? FILE_MessageText(kHintText) : std::string();
    if (formatHint_ && Page())
        Page()->SetLabel(formatHint_, hint_);
}

int16_t qenPictureFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    // Export only: an input list's copy of the filter has no options.
    if (!Owner() || !page || forImport)
        return 0;
    if (!formatList_) {
        // The width and height are settings only: their fields would lie outside the page.
        formatLabel_ = page->AddText(FilterRect{160, 30, 210, 50}, FILE_MessageText(kFormatLabel));
        formatList_ = page->AddDropDown(kFormatList, FilterRect{160, 50, 275, 530}, FormatItems());
        formatHint_ = page->AddText(FilterRect{160, 75, 280, 90}, FILE_MessageText(kHintText));
        viewAreaBox_ = page->AddCheckBox(kViewAreaBox, FilterRect{160, 105, 270, 125},
                                         FILE_MessageText(kViewAreaText));
        backgroundBox_ = page->AddCheckBox(kBackgroundBox, FilterRect{160, 125, 270, 145},
                                           FILE_MessageText(kBackgroundText));
        // The settings are read after the boxes exist, so the setters can tick them. This happens
        // once per set of controls; showing the page again keeps the present choices.
        LoadSettings();
    }
    // HideOptionControls enables the merge box again, so the two calls have to be paired.
    Owner()->EnableMergeOrSelection(false);
    if (formatList_ && viewAreaBox_ && backgroundBox_) {
        // The list shows the format in use.
        const std::vector<std::string> items = FormatItems();
        // Index 0 is the fallback: a format the list lacks, such as "XBM" or "NONE", becomes
        // "BMP", and format_ is rewritten to agree with the selection.
        int32_t index = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == format_)
                index = static_cast<int32_t>(i);
        format_ = items[static_cast<size_t>(index)];
        page->Select(formatList_, index);
        SetHint();
        // The label and the hint are not part of the condition above, so a control that could not
        // be made is skipped here.
        for (FilterOptionsPage::Control c :
             {formatList_, formatLabel_, formatHint_, viewAreaBox_, backgroundBox_})
            if (c)
                page->Show(c, true);
    }
    return 1;
}

int16_t qenPictureFilterC::HideOptionControls() {
    if (!Owner())
        return 0;
    Owner()->EnableMergeOrSelection(true);
    if (FilterOptionsPage* page = Page())
        for (FilterOptionsPage::Control c :
             {formatList_, formatLabel_, formatHint_, viewAreaBox_, backgroundBox_})
            if (c)
                page->Show(c, false);
    return 1;
}

void qenPictureFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    if (id == kOkItem && reason == kPushReason) {
        int32_t w = 0, h = 0;
        // Width and height are filled separately: a setting of 800 x 0 with a 1024 x 768 window
        // becomes 800 x 768. Without a window the zeros stay.
        if ((width_ == 0 || height_ == 0) && gViewPicture && gViewPicture->ClientSize(&w, &h)) {
            if (width_ == 0)
                width_ = static_cast<uint16_t>(w);
            if (height_ == 0)
                height_ = static_cast<uint16_t>(h);
        }
        viewAreaOnly_ = ViewAreaOnly();
        ignoreBackground_ = IgnoreBackground();
        return;
    }
    if (id == kFormatList && reason == 3584 && formatList_ && Page()) {
        // An index outside the list, for instance when nothing is selected, gives "NONE"; the next
        // BuildOptionControls turns that into "BMP".
        const int32_t index = Page()->Selected(formatList_);
        const std::vector<std::string> items = FormatItems();
        format_ = index >= 0 && static_cast<size_t>(index) < items.size()
                      ? items[static_cast<size_t>(index)]
                      : std::string("NONE");
        SetHint();
    }
}

void qenPictureFilterC::SaveSettings() {
    if (!Owner() || !Page())
        return;
    int32_t w = 0, h = 0;
    if (gViewPicture)
        gViewPicture->ClientSize(&w, &h);
    IniFile ini(Page()->SettingsFile());
    // A size of 0 is written as the window's client size, or as 0 when there is no window. The
    // chosen format is not among the keys.
    ini.SetUINT16(kSection, "Width", width_ ? width_ : static_cast<uint16_t>(w));
    ini.SetUINT16(kSection, "Height", height_ ? height_ : static_cast<uint16_t>(h));
    ini.SetString(kSection, "ViewAreaOnly", ViewAreaOnly() ? "TRUE" : "FALSE");
    ini.SetString(kSection, "IgnoreBackground", IgnoreBackground() ? "TRUE" : "FALSE");
}

void qenPictureFilterC::LoadSettings() {
    if (!Owner() || !Page())
        return;
    int32_t w = 0, h = 0;
    if (gViewPicture)
        gViewPicture->ClientSize(&w, &h);
    IniFile ini(Page()->SettingsFile(), false);
    width_ = ini.GetUINT16(kSection, "Width", static_cast<uint16_t>(w));
    height_ = ini.GetUINT16(kSection, "Height", static_cast<uint16_t>(h));
    // Only the exact text "TRUE" switches an option on; a missing key or another spelling reads as
    // off.
    SetViewAreaOnly(ini.GetString(kSection, "ViewAreaOnly", "FALSE") == "TRUE");
    SetIgnoreBackground(ini.GetString(kSection, "IgnoreBackground", "FALSE") == "TRUE");
}

int16_t qenPictureFilterC::Export(const FileSpec& spec) {
    char path[2 * kFileSpecTextSize] = {};
    if (!spec.GetFullPath(path, sizeof path) || !gViewPicture)
        return 0;
    // This is refused before the cursor, the progress display or the colours are touched, so there
    // is nothing to put back.
    if (format_ == "LWI") {
        AlertBox(1, "LightWorks Image (*.lwi) pictures cannot be written on this system.",
                 FILE_MessageText(kAttention).c_str());
        return 0;
    }
    const bool fit = !ViewAreaOnly();
    PictRaster picture;
    bool drawn = false;
    {
        // The order of these two objects matters: they go in reverse, so the colours return first,
        // then the progress ends and the tool cursor comes back. The picture is declared outside
        // the block because it is written after both are gone.
        BusyScope busy(*gViewPicture);
        WhiteBackground white(IgnoreBackground());
        const std::string progress = FILE_MessageText(kProgressText);
        Progress().Show(kCounted, progress.c_str(), 10, 1, 3);
        drawn = gViewPicture->DrawAndRead(fit, &picture);
        Progress().Show(kCounted, progress.c_str(), 10, 1, 5);
    }
    bool written = false;
    std::string error;
    if (drawn)
        written = PICT_WriteImageFile(picture, path, &error);
    // BusyScope has already ended the progress, so this step opens it again and needs its own End.
    Progress().Show(kCounted, FILE_MessageText(kProgressText).c_str(), 10, 1, 8);
    Progress().End(kCounted);
    // The view in its own colours again.
    if (IgnoreBackground())
        gViewPicture->Redraw();
    // Only a failed write has an error text to show; a failed drawing is reported by the result 0
    // alone.
    if (drawn && !written)
        AlertBox(1, error.c_str(), FILE_MessageText(kAttention).c_str());
    return written ? 1 : 0;
}
