// The text font palette: the font list, the nine point sizes and the plain, bold, italic and
// underline boxes. Its choices run the Text menu's commands (144 font index, 156 size item, 146
// style item); the menus keep it in step while it is shown (SelectFontDlg_Command). At most one
// exists (SelectFontDlg_Create in palette_dialogs.h). The dimension font palette is the same
// palette running the Dimension menu's font (178), size (179) and style (180) commands
// (SelectDimFontDlg_Create).
#pragma once

#include <cstdint>

#include "toolkit/qen_dialog.h"

class qenTextFontDlgC : public qenDialog {
public:
    static constexpr int32_t kFontList = 101;
    static constexpr int32_t kSizeList = 102;
    static constexpr int32_t kFirstStyleBox = 103;  // plain; bold, italic, underline follow

    // forDimensions: the dimension font palette.
    explicit qenTextFontDlgC(bool forDimensions = false);
    ~qenTextFontDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // Fills the font list from the font table (index 0, the interface font, is not offered).
    void FillFonts();
    // Shows a font index, a point-size item (0 none) or the style bits without running a
    // command.
    void ShowFont(int16_t index);
    void ShowSize(int16_t item);
    void ShowStyle(uint8_t bits);

private:
    bool showing_ = false;
    int16_t fontMenu_ = 144;
    int16_t sizeMenu_ = 156;
    int16_t styleMenu_ = 146;
};

// The palette while it exists (tests).
qenTextFontDlgC* SelectFontDlg_Palette();
// Forgets the palette whose windows went with the window system (tests).
void SelectFontDlg_Forget();
// The dimension font palette while it exists, and its forgetting (tests).
qenTextFontDlgC* SelectDimFontDlg_Palette();
void SelectDimFontDlg_Forget();
