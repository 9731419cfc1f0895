// The Colours page of the Preferences dialog: background colour, the gradient with its second
// colour or a picture from the textures folder as background, the foreground colour, and a
// preview of the model window's look.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/ds_line_font.h"
#include "dialogs/prefs/prefs_dlg.h"

class qenColorPrefsGroup;
class qenCheckBtnControl;
class qenFilesDropDownControl;
class PictClass;

class qenColorPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kBackgroundButton = 130;
    static constexpr int32_t kBackground2Button = 131;
    static constexpr int32_t kBackgroundName = 134;
    static constexpr int32_t kBackground2Name = 135;
    static constexpr int32_t kImageBox = 136;
    static constexpr int32_t kImageList = 137;
    static constexpr int32_t kForegroundButton = 138;
    static constexpr int32_t kForegroundName = 140;
    static constexpr int32_t kGradientBox = 142;

    qenColorPrefsPage(qenDialog* dialog, qenColorPrefsGroup* group);
    ~qenColorPrefsPage() override;
    void Activate(int16_t show, int16_t focus) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    void SetDefaults();
    // Draws the swatches and the preview into the current drawing target.
    void DrawSwatches();

    // The working values (for the tests).
    const RGB8& WorkingBackground() const { return background_; }
    const RGB8& WorkingBackground2() const { return background2_; }
    const std::string& WorkingImageFile() const { return imageFile_; }
    // The preview picture (null when none).
    PictClass* PreviewPicture() const { return preview_.get(); }
    // The four rectangles in dialog coordinates: background, second colour, foreground and
    // preview.
    Rect16 SwatchRect(int which) const;

private:
    void Refresh();
    void RefreshNames();
    void GradientRule();
    void TakeListSelection();
    void InvalidateSwatches();
    void Draw(bool paint);

    qenColorPrefsGroup* colours_;
    RGB8 foreground_{0, 0, 0};
    RGB8 background_{255, 255, 255};
    RGB8 background2_{0, 64, 128};
    int16_t gradient_ = 1;
    int16_t imageEnabled_ = 0;
    std::string imageFile_;
    qenCheckBtnControl* gradientBox_ = nullptr;
    qenCheckBtnControl* imageBox_ = nullptr;
    qenFilesDropDownControl* imageList_ = nullptr;
    std::unique_ptr<PictClass> preview_;
};

// The page rectangle moved into the dialog as the page's controls are.
Rect16 PrefsDlg_PageToDialog(qenDialog* dialog, Rect16 rect);
