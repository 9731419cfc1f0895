// The pages of the environment-map dialog: each edits one attribute of the dialog's record and,
// through Apply, replaces the record's picture. The file page picks a picture of the
// environment-map folder, the colour page makes a plain picture of one colour (by channels,
// sliders or names), the stripe page loads one of the ten zebra-stripe bitmaps by thickness and
// direction. The dialog owns the controls; a page only refers to them.
#pragma once

#include <array>
#include <cstdint>

#include "base/ds_line_font.h"
#include "toolkit/ctl_pages.h"

class qenEnvMapDlg;
class qenEvent;
class qenFilesDropDownControl;
class qenRadioBtnControl;

// The folder the pages' pictures come from (the environment-map textures).
constexpr int16_t kEnvMapFolder = 29;

// A colour channel as typed: a whole number kept to 0..255 (more is 255, a negative entry 0),
// 0 for a text that is no number.
int EnvMap_ChannelOfText(const char* text);

class qenCtrlEMPage : public qenCtlPage {
public:
    qenCtrlEMPage(qenEnvMapDlg* owner, int32_t id, const char* title, int32_t flags);
    void Activate(int16_t show, int16_t flag) override { qenCtlPage::Activate(show, flag); }
    void Deactivate() override { Activate(0, 0); }
    void HandleItem(int32_t, qenEvent*) override {}
    // Keeps at most 63 characters.
    virtual void SetAttrName(const char* text);
    virtual void Apply() = 0;
    const char* AttrName() const { return attr_; }

protected:
    // Creates the control on the dialog and enters it on the page, hidden.
    template <class T>
    T* Place(T* control);
    qenEnvMapDlg* owner_;
    char attr_[64] = {};
};

// The picture file page: drop-down 1052 over the folder's pictures; its first row is no file.
class qenStringCtrlEMPage : public qenCtrlEMPage {
public:
    enum : int32_t { kFiles = 1052 };
    explicit qenStringCtrlEMPage(qenEnvMapDlg* owner);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // The picked file becomes the picture; one that cannot be read is reported once and its
    // row leaves the list.
    void Apply() override;
    qenFilesDropDownControl* Files() const { return files_; }

private:
    qenFilesDropDownControl* files_ = nullptr;
};

// The plain colour page: the name list 1027 and three rows of label, edit and slider.
class qenColorCtrlEMPage : public qenCtrlEMPage {
public:
    enum : int32_t {
        kNames = 1027, kRedLabel = 1028, kRedEdit = 1029, kRedSlider = 1030, kGreenLabel = 1031,
        kGreenEdit = 1032, kGreenSlider = 1033, kBlueLabel = 1034, kBlueEdit = 1035, kBlueSlider = 1036
    };
    // The swatch in dialog coordinates.
    static constexpr Rect16 kSwatch{323, 156, 442, 202};
    explicit qenColorCtrlEMPage(qenEnvMapDlg* owner);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // A 256 x 256 picture of the colour (alpha 255); the record's channels and name row.
    void Apply() override;
    const RGB8& Colour() const { return colour_; }

private:
    void SelectMatchingName();
    void OnNamePick();
    void OnEdit(int row);
    void OnSlider(int row, qenEvent* event);
    void ShowChannel(int row);
    void InvalidateSwatch(int16_t erase);
    uint8_t& Channel(int row);

    RGB8 colour_{0, 0, 0};
    std::array<int32_t, 256> order_{};
    int16_t sliderWrites_[3] = {0, 0, 0};
};

// The zebra-stripe page: thickness mode shows the five widths (1053-1057), direction mode the
// two directions (1058 horizontal, 1059 vertical). Level and direction are -1 when unset.
class qenThicknessCtrlEMPage : public qenCtrlEMPage {
public:
    enum : int32_t {
        kThinnest = 1053, kThin = 1054, kMedium = 1055, kThick = 1056, kThickest = 1057,
        kHorizontal = 1058, kVertical = 1059
    };
    explicit qenThicknessCtrlEMPage(qenEnvMapDlg* owner);
    // Shows and hides its own buttons (the base activation is not used).
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // The bitmap of the level and direction; a missing file leaves the record as it was.
    void Apply() override;
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t Mode() const { return mode_; }
    int32_t Level() const { return level_; }
    int32_t Direction() const { return direction_; }

private:
    qenRadioBtnControl* buttons_[7] = {};
    int32_t mode_ = 0, level_ = -1, direction_ = -1;
};
