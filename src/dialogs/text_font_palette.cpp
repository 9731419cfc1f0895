// The text font palette and its commands.
#include "dialogs/text_font_palette.h"

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "document/selection/select_set.h"
#include "shell/program_flags.h"
#include "dialogs/palette_dialogs.h"
#include "entities/font_table.h"
#include "menus/menu_items.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"

namespace {

// Keeps up to two modeless palettes of one class, one for text and one for dimensions, which
// differ in title, settings section and the menu commands they run. A choice in a palette goes
// through HandleItem to Menu_Commands; in the other direction the Command functions pass a code
// and value to ShowFont, ShowSize or ShowStyle. These raise showing_ while they set controls, so
// that showing a state does not run the command for it again. The Create functions build a palette
// on first use and delete it when given no selection.
constexpr uint32_t kTitle = 3160;
constexpr const char* kSection = "TextFontDlg";
// The order is part of the command interface: a size is passed as its place in this list counted
// from 1, so "9" is item 2 and "48" is item 9.
constexpr const char* kPointSizes[] = {"6", "9", "10", "12", "14", "18", "24", "36", "48"};
constexpr uint32_t kStyleTexts[] = {1923, 1924, 1925, 1926};

qenTextFontDlgC* gPalette = nullptr;
qenTextFontDlgC* gDimPalette = nullptr;
constexpr const char* kDimSection = "DimFontDlg";
constexpr const char* kDimTitle = "Dimension Font";
constexpr const char* kStartupSection = "SelectFontDlg";

// Null when the control is missing or is not a drop-down; the callers test for it.
qenDropDownControl* List(qenDialog* d, int32_t id) {
    return dynamic_cast<qenDropDownControl*>(d->FindControl(id));
}

}  // namespace

qenTextFontDlgC::qenTextFontDlgC(bool forDimensions)
    : qenDialog(kIdDialog, forDimensions ? kDimTitle : IStringRef(kTitle).Text(),
                Rect16{260, 140, 440, 262}, 0, 0, forDimensions ? kDimSection : kSection) {
    if (forDimensions) {
        fontMenu_ = 178;
        sizeMenu_ = 179;
        styleMenu_ = 180;
    }
    AddControl(new qenDropDownControl(this, kFontList, kListKeepsData, Rect16{4, 4, 176, 204}, nullptr, 0, 0));
    auto* sizes = new qenDropDownControl(this, kSizeList, kListKeepsData, Rect16{4, 30, 80, 230}, nullptr, 0, 0);
    AddControl(sizes);
    // The data is the item number from 1 up, because HandleItem takes only data above 0 as a
    // choice.
    for (int i = 0; i < 9; ++i)
        sizes->AddItem(kPointSizes[i], i + 1);
    for (int i = 0; i < 4; ++i) {
        const int16_t top = static_cast<int16_t>(56 + 15 * i);
        AddControl(new qenCheckBtnControl(this, kFirstStyleBox + i, 0x10000000,
                                          IStringRef(kStyleTexts[i]).Text(),
                                          Rect16{4, top, 176, static_cast<int16_t>(top + 13)}));
    }
    FillFonts();
    LoadPlacement(0x10000000u, nullptr);
}

qenTextFontDlgC::~qenTextFontDlgC() {
    SavePlacement();
    // Both palettes share this class, so each pointer is cleared only if it names the palette
    // being destroyed.
    if (gPalette == this)
        gPalette = nullptr;
    if (gDimPalette == this)
        gDimPalette = nullptr;
}

// Each row carries its font table index as data. Empty table entries are skipped, so a row's
// position can differ from its index: without font 3, font 4 stands in the third row.
void qenTextFontDlgC::FillFonts() {
    qenDropDownControl* fonts = List(this, kFontList);
    if (!fonts)
        return;
    showing_ = true;
    fonts->ResetList();
    for (int16_t i = 1; i < FontTable_Count(); ++i)
        if (const FontRecord* r = FontTable_Get(i))
            fonts->AddItem(FontRecord_Name(*r), i);
    showing_ = false;
}

void qenTextFontDlgC::ShowFont(int16_t index) {
    showing_ = true;
    if (qenDropDownControl* fonts = List(this, kFontList))
        fonts->SelectByData(index, nullptr);
    showing_ = false;
}

void qenTextFontDlgC::ShowSize(int16_t item) {
    showing_ = true;
    // An item outside 1 to 9 becomes -1, which matches no row's data.
    if (qenDropDownControl* sizes = List(this, kSizeList))
        sizes->SelectByData(item >= 1 && item <= 9 ? item : -1, nullptr);
    showing_ = false;
}

void qenTextFontDlgC::ShowStyle(uint8_t bits) {
    showing_ = true;
    // Plain is the absence of all bits, not a bit itself: bits 5 check bold and underline, bits 0
    // only plain.
    const int16_t checks[4] = {static_cast<int16_t>(bits == 0), static_cast<int16_t>((bits & 1) != 0),
                               static_cast<int16_t>((bits & 2) != 0),
                               static_cast<int16_t>((bits & 4) != 0)};
    for (int i = 0; i < 4; ++i)
        if (auto* box = dynamic_cast<qenCheckBtnControl*>(FindControl(kFirstStyleBox + i)))
            box->SetCheck(checks[i]);
    showing_ = false;
}

void qenTextFontDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event || showing_)
        return;
    if ((id == kFontList || id == kSizeList) && event->reason == kEvSelChange) {
        int32_t data = 0;
        // The data is sent as the command's item; without a usable selection no command runs, yet
        // the event still counts as handled.
        if (qenDropDownControl* list = List(this, id); list && list->GetSelData(&data, nullptr) &&
                                                          data > 0)
            Menu_Commands().Run(id == kFontList ? fontMenu_ : sizeMenu_, static_cast<int16_t>(data));
        event->handled = 1;
        return;
    }
    if (id >= kFirstStyleBox && id < kFirstStyleBox + 4 && event->reason == kEvCheckClicked) {
        // Box ids turn into items from 1: box 105, italic, gives 105 - 103 + 1 = 3.
        Menu_Commands().Run(styleMenu_, static_cast<int16_t>(id - kFirstStyleBox + 1));
        event->handled = 1;
    }
}

qenTextFontDlgC* SelectFontDlg_Palette() { return gPalette; }
void SelectFontDlg_Forget() { gPalette = nullptr; }
qenTextFontDlgC* SelectDimFontDlg_Palette() { return gDimPalette; }
void SelectDimFontDlg_Forget() { gDimPalette = nullptr; }

void SelectDimFontDlg_Create(SelectSet* selection) {
    // The selection is only tested for null here; null means the palette is to go.
    if (!selection) {
        delete gDimPalette;
        gDimPalette = nullptr;
        return;
    }
    if (!gDimPalette)
        gDimPalette = new qenTextFontDlgC(true);
    gDimPalette->DoModal();  // modeless: shown, returns at once
}

void SelectDimFontDlg_Command(int16_t code, int16_t value) {
    if (!gDimPalette || !gDimPalette->IsOpen())
        return;
    switch (code) {
    case 1: gDimPalette->ShowFont(value); break;
    case 2: gDimPalette->ShowSize(value); break;
    case 3: gDimPalette->ShowStyle(static_cast<uint8_t>(value)); break;
    default: break;
    }
}

void SelectFontDlg_Create(SelectSet* selection) {
    if (!selection) {
        delete gPalette;
        gPalette = nullptr;
        return;
    }
    if (!gPalette)
        gPalette = new qenTextFontDlgC();
    gPalette->DoModal();  // modeless: shown, returns at once
}

void SelectFontDlg_Command(int16_t code, int16_t value) {
    // The startup codes come before the test for an open palette, since at startup there may be
    // none yet.
    if (code == kFontPaletteReadStartup || code == kFontPaletteWriteStartup) {
        std::string file;
        FILE_GetIniFilePath(file, 2, 1);
        if (file.empty())
            return;
        if (code == kFontPaletteReadStartup) {
            if (IniFile(file, false).GetBOOL(kStartupSection, "DisplayAtStartup", false)) {
                gBreakFlag = 1;
                SelectFontDlg_Create(gSelect);
            }
        } else {
            // A palette that exists but is closed is stored as false.
            IniFile(file).SetBOOL(kStartupSection, "DisplayAtStartup",
                                  gPalette && gPalette->IsOpen());
        }
        return;
    }
    if (!gPalette || !gPalette->IsOpen())
        return;
    switch (code) {
    case 1: gPalette->ShowFont(value); break;
    case 2: gPalette->ShowSize(value); break;
    case 3: gPalette->ShowStyle(static_cast<uint8_t>(value)); break;
    default: break;
    }
}
