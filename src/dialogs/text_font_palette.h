// The text font palette: the font list, the nine point sizes and the plain, bold, italic and
// underline boxes. Its choices run the Text menu's commands (144 font index, 156 size item, 146
// style item); the menus keep it in step while it is shown (SelectFontDlg_Command). At most one
// exists (SelectFontDlg_Create in palette_dialogs.h).
#pragma once

#include <cstdint>

#include "toolkit/qen_dialog.h"

class qenTextFontDlgC : public qenDialog {
public:
    static constexpr int32_t kFontList = 101;
    static constexpr int32_t kSizeList = 102;
    static constexpr int32_t kFirstStyleBox = 103;  // plain; bold, italic, underline follow

    qenTextFontDlgC();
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
};

// The palette while it exists (tests).
qenTextFontDlgC* SelectFontDlg_Palette();
// Forgets the palette whose windows went with the window system (tests).
void SelectFontDlg_Forget();
