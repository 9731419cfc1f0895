// The Colours page: its controls, the working copy of the six values, the swatches and the
// preview drawn in the page's paint event, and saving into the colour group.
#include "dialogs/prefs/color_prefs_page.h"

#include "base/named_color_table.h"
#include "base/folder_search.h"
#include "base/qen_folder.h"
#include "display/prefs_views.h"
#include "drafting/pict_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_view_link.h"
#include "platform/w32/user.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/ctl_pages.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/list_controls.h"

#include <algorithm>

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
constexpr int16_t kFolder = qenColorPrefsGroup::kTexturesFolder;

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

// The rectangles in page coordinates: background, second colour, foreground, preview.
constexpr Rect16 kRects[4] = {
    {106, 18, 136, 36}, {106, 68, 136, 86}, {106, 142, 136, 160}, {8, 190, 298, 254}};

int16_t FixName(const std::string& name) {
    BackgroundPictureFiles* files = PREFS_PictureFiles();
    return files ? files->FixTextureFileName(name, kFolder) : 0;
}

void Fill(const Rect16& r, const RGB8& c) {
    W2D_SetColor(&c);
    W2D_FillRect(2, r.left, r.top, r.right, r.bottom, 0);
}

void Frame(const Rect16& r) {
    const RGB8 black(0, 0, 0);
    W2D_SetColor(&black);
    W2D_FillRect(5, r.left, r.top, r.right, r.bottom, 0);
}

std::string ColourName(const RGB8& c) {
    return gNamedColorTable ? gNamedColorTable->GetColorName(c, 0)
                            : std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                                  std::to_string(c.blue);
}

}  // namespace

Rect16 PrefsDlg_PageToDialog(qenDialog* dialog, Rect16 rect) {
    if (auto* prefs = dynamic_cast<qenPrefsDlgC*>(dialog))
        if (prefs->Pages() && prefs->Pages()->PageMgr())
            prefs->Pages()->PageMgr()->OffsetRect(&rect, 1);
    return rect;
}

qenColorPrefsPage::qenColorPrefsPage(qenDialog* dialog, qenColorPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), colours_(group) {
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2596).c_str(), Rect16{0, 0, 306, 120}), 1);
    AddControl(new qenPushBtnControl(dialog, kBackgroundButton, kTabStop | kGroupStart,
                                     Text(2597).c_str(), Rect16{8, 16, 100, 38}),
               1);
    AddControl(new qenTextControl(dialog, kBackgroundName, 0, Text(2598).c_str(),
                                  Rect16{142, 20, 300, 36}),
               1);
    gradientBox_ = new qenCheckBtnControl(dialog, kGradientBox, kTabStop | kGroupStart,
                                          Text(5280).c_str(), Rect16{8, 44, 300, 62});
    AddControl(gradientBox_, 1);
    AddControl(new qenPushBtnControl(dialog, kBackground2Button, kTabStop | kGroupStart,
                                     Text(2597).c_str(), Rect16{8, 66, 100, 88}),
               1);
    AddControl(new qenTextControl(dialog, kBackground2Name, 0, Text(2598).c_str(),
                                  Rect16{142, 70, 300, 86}),
               1);
    imageBox_ = new qenCheckBtnControl(dialog, kImageBox, kTabStop | kGroupStart,
                                       Text(5483).c_str(), Rect16{8, 94, 150, 112});
    AddControl(imageBox_, 1);
    imageList_ = new qenFilesDropDownControl(
        dialog, kImageList, kTabStop | kGroupStart, Rect16{154, 92, 300, 300}, nullptr, 0, 0,
        kFolder,
        "bmp;gif;hdr;ico;jpg;jpeg;pbm;pgm;png;ppm;tga;tif;wbmp;xpm;cut;g3;iff;lbm;jng;koa;mng;"
        "pcd;pcx;psd;ras;sgi;lwi;");
    AddControl(imageList_, 1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2599).c_str(), Rect16{0, 124, 306, 170}),
               1);
    AddControl(new qenPushBtnControl(dialog, kForegroundButton, kTabStop | kGroupStart,
                                     Text(2597).c_str(), Rect16{8, 140, 100, 162}),
               1);
    AddControl(new qenTextControl(dialog, kForegroundName, 0, Text(2600).c_str(),
                                  Rect16{142, 144, 300, 160}),
               1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2211).c_str(), Rect16{0, 174, 306, 262}),
               1);
    Revert();
}

qenColorPrefsPage::~qenColorPrefsPage() = default;

Rect16 qenColorPrefsPage::SwatchRect(int which) const {
    return PrefsDlg_PageToDialog(GetDialog(), kRects[std::clamp(which, 0, 3)]);
}

void qenColorPrefsPage::InvalidateSwatches() {
    qenDialog* dialog = GetDialog();
    if (!dialog || !dialog->GetSysObj())
        return;
    for (int i = 0; i < 4; ++i) {
        const Rect16 r = SwatchRect(i);
        const w32::RECT wr{r.left, r.top, r.right + 1, r.bottom + 1};
        w32::InvalidateRect(dialog->GetSysObj(), &wr, 0);
    }
}

void qenColorPrefsPage::RefreshNames() {
    GetDialog()->SetItemText(kBackgroundName, ColourName(background_).c_str());
    GetDialog()->SetItemText(kBackground2Name, ColourName(background2_).c_str());
    GetDialog()->SetItemText(kForegroundName, ColourName(foreground_).c_str());
    InvalidateSwatches();
}

void qenColorPrefsPage::GradientRule() {
    gradient_ = gradientBox_->IsChecked() ? 1 : 0;
    GetDialog()->EnableItem(kBackground2Button, gradient_);
    GetDialog()->EnableItem(kBackground2Name, gradient_);
    InvalidateSwatches();
}

void qenColorPrefsPage::TakeListSelection() {
    std::string name;
    if (imageList_->GetSelectedFileName(&name)) {
        imageFile_ = PREFS_CutText(name, 39);
        FixName(imageFile_);
        if (PREFS_IsImageFileName(imageFile_)) {
            FolderDesc desc;
            desc.folderId = kFolder;
            qenFolder folder(desc);
            folder.Refresh(0);
            std::string path = imageFile_;
            folder.GetFullName(imageFile_, path);
            preview_.reset();
            preview_ = std::make_unique<PictClass>(path.c_str(), 1);
        }
    } else {
        imageFile_.clear();
    }
    InvalidateSwatches();
}

void qenColorPrefsPage::Refresh() {
    RefreshNames();
    gradientBox_->SetCheck(gradient_);
    GradientRule();
    imageBox_->SetCheck(imageEnabled_);
    GetDialog()->EnableItem(kImageList, imageEnabled_);
    if (imageFile_.empty()) {
        imageList_->SetSelection(0);
    } else {
        if (!FixName(imageFile_))
            qenFilesDropDownControl::RefreshAllForFolder(kFolder);
        imageList_->SelectByText(imageFile_.c_str());
        if (PREFS_IsImageFileName(imageFile_))
            TakeListSelection();
    }
    InvalidateSwatches();
}

void qenColorPrefsPage::Revert() {
    foreground_ = *colours_->GetForeground();
    gradient_ = colours_->IsGradientEnabled();
    colours_->GetGradientColors(&background_, &background2_);
    imageEnabled_ = colours_->IsBackgroundImageEnabled();
    imageFile_ = colours_->GetBackgroundImageFile();
    Refresh();
}

void qenColorPrefsPage::SetDefaults() {
    foreground_ = RGB8(0, 0, 0);
    background_ = RGB8(255, 255, 255);
    background2_ = RGB8(0, 64, 128);
    gradient_ = 1;
    imageEnabled_ = 0;
    imageFile_.clear();
    Refresh();
}

void qenColorPrefsPage::Activate(int16_t show, int16_t focus) {
    qenPrefsCtlPage::Activate(show, focus);
    InvalidateSwatches();
}

void qenColorPrefsPage::SaveSettings() {
    colours_->SetForeground(foreground_);
    colours_->SetGradientColors(background_, background2_);
    colours_->SetGradientEnabled(gradient_);
    colours_->SetBackgroundImageEnabled(imageEnabled_);
    colours_->SetBackgroundImageFile(imageFile_);
    qenPrefsCtlPage::SaveSettings();
}

void qenColorPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgPaint && Shown()) {
            Draw(true);
            event->handled = 1;
        }
        return;
    }
    if (event->reason == kEvPushed &&
        (id == kBackgroundButton || id == kBackground2Button || id == kForegroundButton)) {
        RGB8* colour = id == kBackgroundButton    ? &background_
                       : id == kBackground2Button ? &background2_
                                                  : &foreground_;
        if (W2D_ChooseColor(-1, colour,
                            reinterpret_cast<intptr_t>(GetDialog()->GetSysObj())))
            RefreshNames();
        event->handled = 1;
    } else if (id == kGradientBox && event->reason == kEvCheckClicked) {
        GradientRule();
        event->handled = 1;
    } else if (id == kImageBox && event->reason == kEvCheckClicked) {
        imageEnabled_ = imageBox_->IsChecked() ? 1 : 0;
        GetDialog()->EnableItem(kImageList, imageEnabled_);
        if (imageEnabled_)
            TakeListSelection();
        InvalidateSwatches();
        event->handled = 1;
    } else if (id == kImageList && event->reason == kEvSelChange) {
        TakeListSelection();
        event->handled = 1;
    }
}

void qenColorPrefsPage::DrawSwatches() { Draw(false); }

void qenColorPrefsPage::Draw(bool paint) {
    const Rect16 back = SwatchRect(0), back2 = SwatchRect(1), fore = SwatchRect(2),
                 preview = SwatchRect(3);
    Fill(back, background_);
    const bool picture = imageEnabled_ && preview_ && (!paint || !preview_->LoadFailed());
    if (gradient_ && !(picture && !paint))
        Fill(back2, background2_);
    if (!picture) {
        if (gradient_)
            PREFS_DrawGradient(preview, background_, background2_);
        else
            Fill(preview, background_);
    } else {
        PICT_DrawBitmap(preview_.get(), preview.left, preview.top, preview.right, preview.bottom);
    }
    Fill(fore, foreground_);
    // The sample text in the foreground colour, centred in the preview.
    const std::string sample = Text(2601);
    int16_t textHeight = 0;
    const int16_t textWidth = W2D_GetTextExtent(sample.c_str(), &textHeight);
    RGB8 previousBack;
    W2D_SetTextBackColor(&previousBack, &background_);
    W2D_SetColor(&foreground_);
    W2D_TextOut(static_cast<int16_t>(preview.left + (preview.right - preview.left) / 2 - textWidth / 2),
                static_cast<int16_t>(preview.top + (preview.bottom - preview.top) / 2 + textHeight / 2),
                sample.c_str());
    W2D_SetTextBackColor(nullptr, &previousBack);
    Frame(back);
    if (gradient_ && (!paint || !picture))
        Frame(back2);
    Frame(fore);
}
