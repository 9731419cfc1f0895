// qenColorPrefsGroup: the colours of the model windows: foreground, background, the vertical
// gradient to a second colour and the background picture from the textures folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "prefs/prefs_store.h"

class BackgroundPicture;

class qenColorPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Colors";
    static constexpr uint16_t kId = 10;
    // The folder of the background pictures.
    static constexpr int16_t kTexturesFolder = 12;
    qenColorPrefsGroup();
    ~qenColorPrefsGroup() override;

    // The pointers stay valid for the group's life and show the current values.
    const RGB8* GetForeground() const { return Colour(foreground_); }
    void SetForeground(const RGB8& c) { SetColour(foreground_, c); }
    const RGB8* GetBackground() const { return Colour(background_); }
    // A flat background: both gradient colours become c.
    void SetBackground(const RGB8& c) {
        SetColour(background2_, c);
        SetColour(background_, c);
    }
    // "Background" (top) and "Background2" (bottom).
    void GetGradientColors(RGB8* first, RGB8* second) const {
        if (first)
            *first = *Colour(background_);
        if (second)
            *second = *Colour(background2_);
    }
    void SetGradientColors(const RGB8& first, const RGB8& second) {
        SetColour(background_, first);
        SetColour(background2_, second);
    }
    // "Enable_Gradient": model views get a vertical gradient background.
    int16_t IsGradientEnabled() const { return Flag(gradient_) ? 1 : 0; }
    void SetGradientEnabled(int16_t on) { SetFlag(gradient_, on != 0); }
    // "Enable Background Image": model views get the background picture.
    int16_t IsBackgroundImageEnabled() const { return Flag(imageEnabled_) ? 1 : 0; }
    void SetBackgroundImageEnabled(int16_t on) { SetFlag(imageEnabled_, on != 0); }
    // "Background Image": a file name in the textures folder.
    std::string GetBackgroundImageFile() const { return Text(imageFile_); }
    void SetBackgroundImageFile(std::string name) { SetText(imageFile_, name); }

    // The background picture (null when none is held); loaded by LoadBackgroundImage, replaced
    // only by Save.
    BackgroundPicture* GetBackgroundImage() const { return picture_.get(); }
    // 1 when the picture of the current file was loaded.
    int16_t LoadBackgroundImage();
    void FreeBackgroundImage();

    // On (the default): selected entities are drawn in the selection colour; off: they keep
    // their colour. Not a preference.
    bool GetHighlightByColor() const { return highlightByColor_; }
    void SetHighlightByColor(bool on) { highlightByColor_ = on; }

    // Writes what changed: a changed background or second colour writes both and redraws the
    // current drawing window in the new colour; a changed picture choice reloads the picture.
    int Save() override;

protected:
    int SaveOther(IniFile& own) override;

private:
    size_t foreground_, background_, background2_, gradient_, imageEnabled_, imageFile_;
    std::unique_ptr<BackgroundPicture> picture_;
    // What Save found changed before the table was written.
    bool backgroundChanged_ = false;
    bool imageChanged_ = false;
    bool highlightByColor_ = true;
    // The unchanged halves of changed pairs, written after the table.
    std::vector<size_t> partnerDue_;
};

// 1 when the name's extension is one of the picture kinds the background can load (compared
// ignoring case over at most four characters, five for "targa").
uint8_t PREFS_IsImageFileName(std::string name);
