// The Dimension menu's choices on the selected dimensions or on the defaults of new dimensions,
// the arrow sizes, the standards dialog and the dimension layer.
#include "dimcmds/dim_menu_commands.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/palettes/palette_dialogs.h"
#include "dialogs/commands/selection_dialogs.h"
#include "dimcmds/dim_menu_update.h"
#include "dimcmds/dim_selection.h"
#include "dimcmds/dim_standards_dlg.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/menu_host.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/font_menus.h"
#include "entities/font_table.h"
#include "menus/pen_value_dlgs.h"
#include "menus/pen_weights.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"

namespace {

// Section of the preferences file that every default saved below goes into; choosing a standard as
// the default deletes it whole.
constexpr const char* kSection = "DefaultDim";
// This and the next five are language text numbers handed to Menu_Text: three name undo groups,
// two title dialogs and one, with kLayerItemText, belongs to the layer choice.
constexpr uint32_t kUndoSettings = 477;
constexpr uint32_t kUndoSize = 476;
constexpr uint32_t kUndoArrows = 479;
constexpr uint32_t kWeightTitle = 478;
constexpr uint32_t kArrowTitle = 480;
constexpr uint32_t kLayerTitle = 482;
constexpr uint32_t kLayerItemText = 5694;
constexpr int16_t kFontPaletteItem = 255;
constexpr int16_t kCustomColourItem = 10;
constexpr int16_t kCustomWeightItem = 15;
constexpr int16_t kChooseLayerItem = 3;

// Loaded from a selected dimension or the default pen each time the custom item is chosen, and
// replaced by the dialog's colour only when that is accepted. DIM_ColorForMenuItem reads it, so it
// must be set before the choice is applied.
RGB8 gCustomColour;
float gCustomWeight = 1.0f;

bool IsAngular(const DimenClass* d) { return d->Kind() == kDimAngular; }

// The settings file of the user's preferences, written when the object goes.
class DefaultsFile {
public:
    // Used as a temporary, as in DefaultsFile().ini().SetFLOAT(...), the object goes at the end of
    // that statement and the file is written there. The reference from ini() must not be kept
    // longer than the object.
    DefaultsFile() : ini_(Path()) {}
    IniFile& ini() { return ini_; }

private:
    static std::string Path() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        return path;
    }
    IniFile ini_;
};

// One undo group named by a language text while it lives.
class UndoGroup {
public:
    // With no undo list, or when InitList declines, open_ stays false and the destructor leaves
    // the list alone, so only a group opened here is closed here.
    explicit UndoGroup(uint32_t text) {
        if (UndoList* u = DocUndo())
            open_ = u->InitList(Menu_Text(text).c_str(), 1);
    }
    ~UndoGroup() {
        if (open_ && DocUndo())
            DocUndo()->CloseList();
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    bool open_ = false;
};

// Each selected dimension recorded for undo, erased, changed, rebuilt and drawn, in one group.
template <class Change>
void ChangeEachSelected(uint32_t undoText, Change change) {
    // The list is taken once, before anything changes, so the loop walks a fixed set even though
    // the changes touch the dimensions themselves. With no dimension selected the group opens and
    // closes around nothing.
    const std::vector<DimenClass*> dims = DIM_SelectedDimensions();
    UndoGroup group(undoText);
    for (DimenClass* d : dims) {
        // Both records are taken before the change, since they must hold the old values.
        d->UndoAction(UNDO_MISC_DATA, 0);
        // The pen (colour, weight) is kept in the header, beside the settings record.
        d->UndoAction(UNDO_FLAGS, 0);
        // Erasing comes before the change because it has to draw the dimension as it still looks
        // on screen; after the change the old image could no longer be matched. Changed() then
        // rebuilds it before it is drawn again.
        d->Draw(0);
        change(d);
        d->Changed();
        d->Draw(1);
    }
}

// The defaults and the Dimension menu follow each change the standards dialog saves.
class StandardsFollower : public DimStandardsWatcher {
public:
    void StandardChanged(int32_t standard) override { DIM_StandardChanged(standard); }
    void TableChanged() override { DIM_UpdateDimensionMenu(); }
};

// Item 1 clears the style, items 2 to 6 toggle bits 1, 2, 4, 8 and 16.
uint8_t StyleForItem(int16_t item, uint8_t style) { return FONT_GetStyleForMenu(item, style); }

// Gives a dimension the standard's values but keeps two of its own: the first offset and the
// tolerance display mode. Both are read before SetSettings replaces the record and put back
// afterwards, so moving either step would let the standard's values win.
void ApplyStandardToDimension(DimenClass* d, int16_t standard) {
    const double offset = d->GetFirstOffset(true);
    const int16_t mode = d->GetTolDisplayMode();
    DimStdDef record = d->GetSettings();
    CopyFromStandard(&record, standard, false, DimStdDefs_Get());
    d->SetSettings(record);
    d->SetAttributeFlag((record.DimFlags & kDimFlagSizesFollow) != 0);
    d->SetFirstOffset(offset, true);
    d->SetTolDisplayMode(mode);
}

// Applies a menu choice to what new dimensions will take. The record r is a copy that has no
// effect until DimDefaults_Set, while v and pen are references and change at once. Apart from a
// standard, which replaces the saved section, a saved choice writes just its own key.
void ChangeDefaults(int16_t menu, int16_t item) {
    DimStdDef r = DimDefaults();
    DimDefaultValues& v = DimDefaultsValues();
    dsLineFont& pen = gEntityDefaults.dimensionPen;
    switch (menu) {
    case kDimArrowMenu:
        r.ArrowType = item;
        DimDefaults_Set(r);
        DefaultsFile().ini().SetUINT16(kSection, "DimArrowType", static_cast<uint16_t>(item));
        break;
    case kDimPlacementMenu:
        r.TextPlacement = static_cast<uint8_t>(item & 0xFF);
        DimDefaults_Set(r);
        DefaultsFile().ini().SetUINT16(kSection, "DimTextPlacement", r.TextPlacement);
        break;
    case kDimColourMenu: {
        const RGB8 c = DIM_ColorForMenuItem(item);
        pen.SetColor(c);
        DefaultsFile().ini().SetRGB(kSection, "DimColor", c.red, c.green, c.blue);
        break;
    }
    case kDimLinearMenu:
        // One menu carries two settings. Items 1 to 7 give 0 to 6 decimals; from item 8 on they
        // give tolerance modes counted from 0, so item 12 is mode 4.
        if (item < 8) {
            r.Decimals = static_cast<int16_t>(item - 1);
            DimDefaults_Set(r);
            DefaultsFile().ini().SetUINT16(kSection, "DimLinearNumDec",
                                           static_cast<uint16_t>(r.Decimals));
        } else {
            r.TolDisplayMode = static_cast<int16_t>(item - 8);
            // Mode 4 keeps the lower tolerance as a positive number and the other modes keep it
            // negative, the same sign rule DIM_ConvertTolerances follows. Item 12 therefore stores
            // 0.001 and item 11, mode 3, stores -0.001.
            r.LowerTolerance = r.TolDisplayMode == 4 ? 0.001 : -0.001;
            DimDefaults_Set(r);
            DefaultsFile().ini().SetUINT16(kSection, "DimLinearTextTol",
                                           static_cast<uint16_t>(r.TolDisplayMode));
        }
        break;
    case kDimLinearTolMenu:
        r.TolDecimals = static_cast<int16_t>(item - 1);
        DimDefaults_Set(r);
        DefaultsFile().ini().SetUINT16(kSection, "DimLinearTol",
                                       static_cast<uint16_t>(r.TolDecimals));
        break;
    case kDimFontMenu: {
        // The menu position is turned into a font id for the record, but the file gets the font's
        // name.
        r.FontNumber = FONT_GetIdAt(item);
        DimDefaults_Set(r);
        char name[64] = {};
        GetFontNameById(r.FontNumber, name, sizeof name);
        DefaultsFile().ini().SetString(kSection, "DimFontType", name);
        break;
    }
    case kDimStyleMenu:
        r.FontStyle = StyleForItem(item, r.FontStyle);
        DimDefaults_Set(r);
        DefaultsFile().ini().SetINT16(kSection, "DimFontStyle", r.FontStyle);
        break;
    case kDimWitnessMenu:
        // Item 1 flips the start witness line and any other item flips the end one; the save below
        // must use the same test so that the key matches the field changed.
        if (item == 1)
            r.WitnessStart = r.WitnessStart ? 0 : 1;
        else
            r.WitnessEnd = r.WitnessEnd ? 0 : 1;
        DimDefaults_Set(r);
        if (item == 1)
            DefaultsFile().ini().SetBOOL(kSection, "DimWitnessStart", r.WitnessStart);
        else
            DefaultsFile().ini().SetBOOL(kSection, "DimWitnessEnd", r.WitnessEnd);
        break;
    case kDimStandardsMenu: {
        if (item == kDimOtherStandardItem)
            break;
        DimStdDefs* table = DimStdDefs_Get();
        CopyFromStandard(&r, item, false, table);
        DimDefaults_Set(r);
        // The section is cleared before the name is written, so separately saved settings no
        // longer stand beside the standard, and the name is not deleted with them. One
        // DefaultsFile spans both edits. A standard the table does not hold leaves the file
        // untouched.
        if (const DimStdDef* standard = table ? table->FindByStandard(item) : nullptr) {
            DefaultsFile file;
            file.ini().DeleteSection(kSection);
            file.ini().SetString(kSection, "DimStandard", standard->GetName(nullptr, 0));
        }
        break;
    }
    case kDimWeightMenu:
        pen.SetWeight(DIM_WeightForMenuItem(item));
        // The weight is read back from the pen, so the file gets what the pen holds.
        DefaultsFile().ini().SetFLOAT(kSection, "DimWeight", pen.GetWeight());
        break;
    case kDimLayerMenu:
        if (item == kChooseLayerItem)
            DIM_ChooseDimensionLayer();
        break;
    // Angular decimals live in the separate default values, not in the record, so DimDefaults_Set
    // is not needed. Item 1 means 0 decimals.
    case kDimAngularMenu:
        v.angularDecimals = static_cast<int16_t>(item - 1);
        DefaultsFile().ini().SetUINT16(kSection, "DimAngularNumDec",
                                       static_cast<uint16_t>(v.angularDecimals));
        break;
    case kDimAngularTolMenu: v.angularTolDecimals = static_cast<int16_t>(item - 1); break;
    default: break;
    }
}

// Changes one dimension only in its data. Undo recording, erasing, rebuilding and drawing are left
// to ChangeEachSelected, so a call outside it would skip all of them.
void ChangeDimension(DimenClass* d, int16_t menu, int16_t item) {
    switch (menu) {
    case kDimArrowMenu: d->SetArrowType(item); break;
    case kDimPlacementMenu: d->SetTextPlacement(static_cast<uint8_t>(item & 0xFF)); break;
    case kDimColourMenu: d->Header.lineStyle.SetColor(DIM_ColorForMenuItem(item)); break;
    case kDimLinearMenu: {
        // Angular dimensions ignore the linear menus and the others ignore the angular ones, so in
        // a mixed selection a choice reaches only the dimensions it fits.
        if (IsAngular(d))
            break;
        if (item < 8) {
            d->SetDecimals(static_cast<int16_t>(item - 1));
            break;
        }
        // A section line's mode slot holds its own option, not a tolerance mode.
        if (IsSectionKind(d->Kind()))
            break;
        const int16_t mode = static_cast<int16_t>(item - 8);
        double upper = d->GetUpperTol(), lower = d->GetLowerTol();
        // The conversion needs the mode the dimension still has, so it runs before
        // SetTolDisplayMode. Going from mode 5 to 4 with 0.01 and -0.02 stores 0.01 and 0.02.
        DIM_ConvertTolerances(d->GetTolDisplayMode(), mode, &upper, &lower);
        d->SetUpperTol(upper);
        d->SetLowerTol(lower);
        d->SetTolDisplayMode(mode);
        break;
    }
    case kDimLinearTolMenu:
        if (!IsAngular(d))
            d->SetTolDecimals(static_cast<int16_t>(item - 1));
        break;
    case kDimFontMenu: d->SetFontNumber(FONT_GetIdAt(item)); break;
    case kDimStyleMenu: d->SetFontStyle(StyleForItem(item, d->GetFontStyle())); break;
    case kDimWitnessMenu:
        // Each dimension flips its own state, so dimensions that differ before the choice still
        // differ after it.
        if (item == 1)
            d->SetWitnessStart(d->GetWitnessStart() ? 0 : 1);
        else
            d->SetWitnessEnd(d->GetWitnessEnd() ? 0 : 1);
        break;
    case kDimStandardsMenu: ApplyStandardToDimension(d, item); break;
    case kDimWeightMenu: d->Header.lineStyle.SetWeight(DIM_WeightForMenuItem(item)); break;
    case kDimAngularMenu:
        if (IsAngular(d))
            d->SetDecimals(static_cast<int16_t>(item - 1));
        break;
    case kDimAngularTolMenu:
        if (IsAngular(d))
            d->SetTolDecimals(static_cast<int16_t>(item - 1));
        break;
    default: break;
    }
}

// The menus DIM_DoMenuCommand passes to DIM_ApplyMenuChoice. A menu added to ChangeDefaults or
// ChangeDimension must be listed here too, or its items end in the beeps.
bool IsChoiceMenu(int16_t menu) {
    switch (menu) {
    case kDimArrowMenu: case kDimPlacementMenu: case kDimColourMenu: case kDimLinearMenu:
    case kDimLinearTolMenu: case kDimFontMenu: case kDimStyleMenu: case kDimWitnessMenu:
    case kDimStandardsMenu: case kDimWeightMenu: case kDimLayerMenu: case kDimAngularMenu:
    case kDimAngularTolMenu:
        return true;
    default: return false;
    }
}

}  // namespace

RGB8 DIM_ColorForMenuItem(int16_t item) {
    // Maps items 1 to 8 to positions in the named colour table, which are not in menu order: item
    // 4 reads position 8 and item 7 position 3. Without a table these items give black.
    static constexpr int32_t kSlots[8] = {0, 1, 2, 8, 4, 5, 3, 7};
    if (item >= 1 && item <= 8)
        return gNamedColorTable ? gNamedColorTable->GetColor(kSlots[item - 1]) : RGB8(0, 0, 0);
    if (item == kCustomColourItem)
        return gCustomColour;
    // An item outside the list, such as 9, falls back to the default dimension pen's colour.
    return gEntityDefaults.dimensionPen.GetColor();
}

float DIM_WeightForMenuItem(int16_t item) {
    // Items 1 to 8 return the listed weight with its sign reversed; items 10 to 13 return 1 to 4
    // directly, so item 12 gives 3.
    if (item >= 1 && item <= 8)
        return -PEN_GetWeightValue(item);
    if (item >= 10 && item <= 13)
        return static_cast<float>(item - 9);
    if (item == kCustomWeightItem)
        return gCustomWeight;
    return 1.0f;
}

// Adjusts the signs of a tolerance pair when the display mode changes, because mode 4 takes the
// lower value as positive and the others as negative. Changes that neither start nor end at mode 4
// leave both values alone, as does 4 to 4. A null pointer makes it do nothing.
void DIM_ConvertTolerances(int16_t from, int16_t to, double* upper, double* lower) {
    if (!upper || !lower)
        return;
    double& u = *upper;
    double& l = *lower;
    if ((from == 5 || from == 6) && to == 4) {
        // A pair with other signs, say -0.01 and -0.02, passes unchanged.
        if (u >= 0 && l <= 0)
            l = -l;
    } else if (from == 3 && to == 4) {
        // The usual pair only has its lower sign turned: 0.01 and -0.02 become 0.01 and 0.02. Any
        // other pair is forced positive, so -0.01 and 0.02 also end as 0.01 and 0.02.
        if (u > 0 && l < 0) {
            l = -l;
        } else {
            u = std::fabs(u);
            l = std::fabs(l);
        }
    } else if (from == 4 && to == 3) {
        // The way back to mode 3: 0.01 and 0.02 become 0.01 and -0.02. A zero or negative value
        // takes the other branch, which forces the upper value to be non-negative and the lower
        // one non-positive.
        if (u > 0 && l > 0) {
            l = -l;
        } else {
            u = std::fabs(u);
            l = -std::fabs(l);
        }
    } else if ((from < 3 || from > 6) && to == 4) {
        l = -l;
    } else if (from == 4 && to != 3 && to != 4) {
        if (u >= 0 && l >= 0)
            l = -l;
    }
}

void DIM_ApplyMenuChoiceToSelection(int16_t menu, int16_t item) {
    // Settings that match no standard: the selected dimensions are left as they are.
    if (menu == kDimStandardsMenu && item == kDimOtherStandardItem)
        return;
    // Capturing by reference is sound because the change runs for each dimension before this call
    // returns.
    ChangeEachSelected(kUndoSettings, [&](DimenClass* d) { ChangeDimension(d, menu, item); });
}

// Custom values are asked for first, so cancelling a dialog returns before any dimension, default
// or undo group is touched. The choice then goes to the selection if there is one, otherwise to
// the defaults.
void DIM_ApplyMenuChoice(int16_t menu, int16_t item) {
    if (menu == kDimColourMenu && item == kCustomColourItem) {
        const DimenClass* d = DIM_FindSelectedDimensions(nullptr);
        gCustomColour = d ? d->Header.lineStyle.GetColor() : gEntityDefaults.dimensionPen.GetColor();
        // The dialog edits a local copy, so a cancel leaves the stored colour at the value just
        // loaded.
        RGB8 chosen = gCustomColour;
        if (!W2D_ChooseColor(-1, &chosen, 0))
            return;
        gCustomColour = chosen;
    }
    if (menu == kDimWeightMenu && item == kCustomWeightItem) {
        const DimenClass* d = DIM_FindSelectedDimensions(nullptr);
        gCustomWeight = d ? d->Header.lineStyle.GetWeight() : gEntityDefaults.dimensionPen.GetWeight();
        char unit[64] = {};
        GetUnitName(GetCurrentUnit(), 2, unit, sizeof unit, 1);
        float typed = gCustomWeight;
        if (!FontSizeDlg_RunFloat(&typed, unit, Menu_Text(kWeightTitle).c_str()))
            return;
        gCustomWeight = typed;
    }
    // The selection count decides, not the number of dimensions found. When something is selected
    // but DIM_SelectedDimensions returns none, the defaults stay as they are too.
    if (Select_Count(0) > 0) {
        // The calls with 1 and 2 form a pair around the change, so nothing between them may return
        // early.
        Select_RedrawBracket(1);
        DIM_ApplyMenuChoiceToSelection(menu, item);
        Select_RedrawBracket(2);
    } else {
        ChangeDefaults(menu, item);
    }
    if (menu == kDimFontMenu)
        DIM_RebuildFontListsMenu();
}

void DIM_SetFontSizeFromMenu(int16_t item) {
    const DimenClass* first = DIM_FindSelectedDimensions(nullptr);
    double height = first ? first->GetFontHeight(false) : DimDefaults().FontHeight;
    // The starting height comes from a selected dimension or the defaults. A result of 0 means no
    // height was chosen, and nothing is changed or saved.
    if (FONT_SizeItemToHeight(item, nullptr, &height) == 0)
        return;
    if (Select_Count(0) > 0) {
        // The height is worked out once and given to each selected dimension, so sizes that
        // differed before become equal.
        ChangeEachSelected(kUndoSize, [height](DimenClass* d) { d->SetFontHeight(height, false); });
        return;
    }
    DimStdDef r = DimDefaults();
    r.FontHeight = height;
    DimDefaults_Set(r);
    DefaultsFile().ini().SetDFLOAT(kSection, "DimFontHeight", height);
}

void DIM_EditArrowSizes() {
    // The dialog works on a copy of the default pen; with no dimension selected its sizes are what
    // the dialog shows, and a cancel leaves the pen alone.
    dsLineFont copy = gEntityDefaults.dimensionPen;
    const std::vector<DimenClass*> dims = DIM_SelectedDimensions();
    // The first dimension's sizes; a size the dimensions differ in starts empty.
    uint8_t mixed = 0;
    if (!dims.empty()) {
        const double firstLength = dims.front()->GetArrowLength(false);
        const double firstWidth = dims.front()->GetArrowHeight(false);
        copy.arrowLength = static_cast<float>(firstLength);
        copy.arrowWidth = static_cast<float>(firstWidth);
        for (DimenClass* d : dims) {
            // Compared as doubles with the first dimension's own values, not with the float
            // copies, which could differ by rounding alone. The first dimension matches itself, so
            // only later ones can set a bit. Lengths 3, 3 and 4 set the length bit and leave the
            // width to its own test.
            if (d->GetArrowLength(false) != firstLength)
                mixed |= kArrowMixedLength;
            if (d->GetArrowHeight(false) != firstWidth)
                mixed |= kArrowMixedWidth;
        }
    }
    if (!ArrowSizeDlg_Run(&copy, mixed, Menu_Text(kArrowTitle).c_str()))
        return;
    // A field left empty or holding no positive number comes back as 0: that size is kept.
    const double length = copy.GetArrowLength();
    const double width = copy.GetArrowWidth();
    // Here the dimensions found decide, so a selection without any dimension changes the defaults.
    if (!dims.empty()) {
        ChangeEachSelected(kUndoArrows, [&](DimenClass* d) {
            if (length > 0)
                d->SetArrowLength(length, false);
            if (width > 0)
                d->SetArrowHeight(width, false);
        });
        return;
    }
    // The default arrow sizes are held twice, in the pen and in the record, and both are set
    // together so they stay equal.
    dsLineFont& pen = gEntityDefaults.dimensionPen;
    DimStdDef r = DimDefaults();
    if (length > 0) {
        pen.SetArrowLength(static_cast<float>(length));
        r.ArrowLength = length;
    }
    if (width > 0) {
        pen.SetArrowWidth(static_cast<float>(width));
        r.ArrowHeight = width;
    }
    DimDefaults_Set(r);
    DefaultsFile file;
    // Both sizes are written even if one was left empty, since r still holds the earlier value of
    // a size that was kept.
    file.ini().SetDFLOAT(kSection, "DimArrowLength", r.ArrowLength);
    file.ini().SetDFLOAT(kSection, "DimArrowHeight", r.ArrowHeight);
}

void DIM_EditStandards() {
    DimenClass* d = DIM_FindSelectedDimensions(nullptr);
    // The record holds plain values only: the copy carries no text component or frame.
    DimStdDef copy = d ? d->GetSettings() : DimDefaults();
    // The dialog reports saved standards through this object during its run, so it must outlive
    // the call. The edited copy is not written back here to the dimension or the defaults.
    StandardsFollower follower;
    DimStandardsDlg_Run(&copy, &follower);
    DIM_UpdateDimensionMenu();
}

void DIM_StandardChanged(int32_t standard) {
    // New dimensions take the standard's values again when the defaults follow it.
    DimStdDef r = DimDefaults();
    DimStdDefs* table = DimStdDefs_Get();
    // Nothing happens unless the defaults carry this very standard number and the table still
    // holds it, so editing another standard leaves new dimensions as they were.
    if (!table || r.Standard != standard || !table->FindByStandard(standard))
        return;
    CopyFromStandard(&r, standard, false, table);
    DimDefaults_Set(r);
}

// Sets the layer for dimensions, then rebuilds the layer menu around its name. A cancel or a
// document without layers changes nothing.
void DIM_ChooseDimensionLayer() {
    LayerClass* layers = DocLayers();
    if (!layers)
        return;
    int16_t layer = static_cast<int16_t>(layers->GetDimLayerId());
    if (!ChangeLayerDlg_Run(Menu_Text(kLayerTitle).c_str(), &layer))
        return;
    layers->SetDimLayerId(static_cast<uint16_t>(layer));
    DesignExplorer_RefreshAll();
    char name[256] = {};
    layers->GetLayerName(static_cast<uint16_t>(layer), name, sizeof name);
    MenuHost& menus = Menus();
    // The menu is cut back and refilled: the layer's name as checked item 1, a separator in second
    // place, then the choosing item as number 3, which must equal kChooseLayerItem for
    // ChangeDefaults to recognise it.
    menus.TruncateMenu(kDimLayerMenu, 1);
    menus.AppendItem(kDimLayerMenu, 1, name, DIM_MenuItemCallback);
    menus.CheckItem(kDimLayerMenu, 1, 1);
    menus.AppendSeparator(kDimLayerMenu);
    menus.AppendItem(kDimLayerMenu, kChooseLayerItem, Menu_Text(kLayerItemText).c_str(),
                     DIM_MenuItemCallback);
}

// Only items 1 and 17 act here; other numbers pass without effect.
void DIM_DoDimensionMenuItem(int16_t item) {
    if (item == 1)
        DIM_EditStandards();
    else if (item == 17)
        DIM_EditArrowSizes();
}

// Entry point for the dimension menus. The active window is selected for drawing first, because
// the commands below erase and redraw dimensions. Menus are then matched in turn, and the check
// marks are brought up to date after each choice or size.
void DIM_DoMenuCommand(int16_t menu, int16_t item) {
    if (gAppContext && gAppContext->activeWindow >= 0)
        SelectDrawWindow(gAppContext->activeWindow, 0);
    // Must be tested before IsChoiceMenu, which also accepts the font menu and would have 255
    // looked up as a font position.
    if (menu == kDimFontMenu && item == kFontPaletteItem) {
        if (gSelect) {
            SelectDimFontDlg_Create(gSelect);
            // The palette opens on the font, size and style the menus show.
            DIM_UpdateDimensionMenu();
        }
        return;
    }
    if (menu == kDimMenu) {
        DIM_DoDimensionMenuItem(item);
        return;
    }
    if (IsChoiceMenu(menu)) {
        DIM_ApplyMenuChoice(menu, item);
        DIM_UpdateDimensionMenu();
        return;
    }
    if (menu == kDimSizeMenu) {
        DIM_SetFontSizeFromMenu(item);
        DIM_UpdateDimensionMenu();
        return;
    }
    // Reached only by a menu that none of the tests above recognise.
    for (int k = 0; k < 4; ++k)
        Win_Beep();
}

RGB8 DIM_LastCustomColour() { return gCustomColour; }
float DIM_LastCustomWeight() { return gCustomWeight; }
// Puts both custom values back to what they are at program start.
void DIM_ResetCustomValues() {
    gCustomColour = RGB8();
    gCustomWeight = 1.0f;
}
