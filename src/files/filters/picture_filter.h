// The picture filter of the Import/Export and Convert dialogs: saves the active model view as a
// raster picture in one of sixteen formats, fitted to the model or as shown, on white or on its
// own background. The window side (drawing the view, reading its pixels, the cursor) is the
// interface's, installed through PictureFilter_InstallViewPicture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drafting/pict_images.h"
#include "files/filters/file_filter.h"

// What the picture export asks of the program's active drawing window.
class ActiveViewPicture {
public:
    virtual ~ActiveViewPicture() = default;
    // The client size of the active drawing window; false without one.
    virtual bool ClientSize(int32_t* width, int32_t* height) = 0;
    // Draws the active view (fitted to the model's extents first when fit is set) and reads the
    // window's client area as the screen shows it; false without an active view or pixels.
    virtual bool DrawAndRead(bool fit, PictRaster* out) = 0;
    // Draws the active view again as it is (after its colours came back).
    virtual void Redraw() = 0;
    // Shows a tool cursor by its number.
    virtual void SetToolCursor(int16_t number) = 0;
};
// Installs the window side (null: none, and the export writes nothing); answers the one
// installed before.
ActiveViewPicture* PictureFilter_InstallViewPicture(ActiveViewPicture* picture);

class qenPictureFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 62;
    // The raster image import filter's type.
    static constexpr int16_t kImageImportTypeId = 73;
    static constexpr int32_t kWidthField = 6701, kHeightField = 6702, kFormatList = 6703;
    static constexpr int32_t kViewAreaBox = 6704, kBackgroundBox = 6705;
    // The tool cursors shown while the picture is made and after it.
    static constexpr int16_t kBusyCursor = 87, kToolCursor = 38;

    qenPictureFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description);

    // The type of the chosen format (the save dialog's file kind); 0 for a format of no type.
    int16_t GetTypeId() const override;
    // The filter does not import: 0.
    int16_t Import(const FileSpec* spec) override;
    // Saves the active view's picture to the file (its format by the file's extension); 1 when
    // the file was written.
    int16_t Export(const FileSpec& spec) override;
    // The format list, its hint and the two check boxes (made once); the owner's merge box is
    // disabled while the filter is chosen.
    int16_t BuildOptionControls(int16_t forImport) override;
    int16_t HideOptionControls() override;
    // OK takes the size settings (0 standing for the window's client size); a choice in the
    // format list sets the format and its hint.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    // Section "SaveBMP" of the owner's settings file.
    void SaveSettings() override;
    void LoadSettings() override;

    // The format names of the list, in order (the last one: text 5556).
    static std::vector<std::string> FormatItems();
    // The type id of a format name (0 when it names none).
    static int16_t TypeIdOf(const std::string& format);

    const std::string& Format() const { return format_; }
    void SetFormat(const std::string& format) { format_ = format; }
    // The check boxes when they are made, else the settings.
    bool ViewAreaOnly() const;
    bool IgnoreBackground() const;
    void SetViewAreaOnly(bool on);
    void SetIgnoreBackground(bool on);
    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    void SetSize(uint16_t width, uint16_t height) { width_ = width, height_ = height; }
    // The hint shown under the list: text 5604 for "BMP" and "PNG", else "".
    const std::string& Hint() const { return hint_; }

private:
    void SetHint();

    uint16_t width_ = 0, height_ = 0;
    std::string format_ = "BMP";
    std::string hint_;
    bool viewAreaOnly_ = false, ignoreBackground_ = false;
    FilterOptionsPage::Control formatLabel_ = 0, formatHint_ = 0, formatList_ = 0;
    FilterOptionsPage::Control viewAreaBox_ = 0, backgroundBox_ = 0;
};
