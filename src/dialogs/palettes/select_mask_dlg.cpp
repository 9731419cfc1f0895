// The selection mask palette. It writes the selection set's type and colour flags and the
// layers' selectable flags; picking reads them. While the palette is hidden the main loop puts
// everything back to pickable, so the mask only restricts picking while it is shown.
#include "dialogs/palettes/select_mask_dlg.h"

#include <array>
#include <cstdio>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/named_color_table.h"
#include "dialogs/palettes/palette_dialogs.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "menus/menu_bar.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace {

constexpr int16_t kWindowMenu = 138;
constexpr int16_t kWindowItem = 17;
constexpr const char* kSection = "SelectMaskDlg";
constexpr uint32_t kTitle = 2805;
constexpr uint32_t kTypeGroupText = 2806, kLayerGroupText = 2807, kColourGroupText = 2808;
constexpr uint32_t kAllText = 2809, kNoneText = 2810, kUsedOnlyText = 3531;
constexpr uint32_t kFirstRowText = 3510;
constexpr uint32_t kOtherColourText = 3529;
// The types list is wide enough for its longest rows ("Circles and arcs").
constexpr int16_t kBuiltWidth = 405, kBuiltHeight = 140;
constexpr uint32_t kLeftButton = 1;
constexpr intptr_t kNoLayer = 0xffff;

qenSelectMaskDlgC* gPalette = nullptr;
const void* gPaletteDocument = nullptr;  // the document the lists were last made for

// The kind rows and the end row without text that closes the table.
std::array<SelectMaskTypeRow, kSelectMaskTypeRows + 1> gSelectMaskTypeRows;
bool gRowTextsLoaded = false;

// The row of each entity type code 0..40.
constexpr int8_t gSelectMaskRowOfType[kSelTypeFlags] = {
    19, 19, 8, 7, 9, 10, 11, 6, 0, 1,   // 0-9
    2,  4,  5, 3, 19, 8, 5, 5, 19, 19,  // 10-19
    19, 13, 14, 19, 19, 15, 12, 19, 19, 19,  // 20-29
    19, 17, 19, 11, 19, 19, 16, 18, 19, 19,  // 30-39
    19,                                      // 40
};

// The colour rows: the named colour table's 512 slots and the row of every other colour.
struct ColourRow {
    int16_t listedBefore = 1;
    int16_t listed = 1;
};
std::array<ColourRow, kSelColorFlags> gSelectMaskColorRows;

int16_t gShowUsedOnly = 0;
int16_t gAutoRefresh = 1;

void ReadOptions() {
    const std::string file = FILE_DialogsIniPath();
    if (file.empty())
        return;
    IniFile ini(file, false);
    gShowUsedOnly = ini.GetBOOL(kSection, "ShowUsedOnly", false) ? 1 : 0;
    gAutoRefresh = ini.GetBOOL(kSection, "AutoRefresh", true) ? 1 : 0;
}

void WriteShowUsedOnly() {
    const std::string file = FILE_DialogsIniPath();
    if (file.empty())
        return;
    IniFile(file).SetBOOL(kSection, "ShowUsedOnly", gShowUsedOnly);
}

void LoadRowTexts() {
    if (gRowTextsLoaded)
        return;
    for (int32_t row = 0; row < kSelectMaskTypeRows; ++row) {
        IStringRef text(kFirstRowText + static_cast<uint32_t>(row));
        gSelectMaskTypeRows[static_cast<size_t>(row)].text = text.Text();
    }
    gSelectMaskTypeRows[kSelectMaskTypeRows] = SelectMaskTypeRow{};
    gRowTextsLoaded = true;
}

SelFilter* Mask() { return gSelect ? &gSelect->filter : nullptr; }

// Walks the drawing layers of the tree, depth first.
template <typename Visit>
void ForEachLayer(LayerClass* layers, Visit visit) {
    if (!layers)
        return;
    for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
         n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1))
        if (LayerItem* item = layers->GetLayerItem(n))
            visit(*item);
}

bool Listed(const LayerItem& item) { return (item.flags & LAYER_LISTED) != 0; }
void SetListed(LayerItem& item, bool on) {
    item.flags = on ? (item.flags | LAYER_LISTED) : (item.flags & ~LAYER_LISTED);
}

// The colour row of an entity's pen: the named colour of exactly that colour, a new named entry
// "r,g,b" when none has it, -1 when the table is full.
int32_t ColourRowOf(EntData* entity) {
    if (!gNamedColorTable)
        return kSelOtherColor;
    RGB8 pen{};
    entity->GetEffectivePen(&pen);
    return gNamedColorTable->FindByColor(pen, NamedColorTable::kAddMode, 0);
}

void UncheckWindowItem() {
    if (gAppContext)
        gAppContext->SetWindowSlotChecked(kWindowItem, 0);
    qenMenuBar::CheckItem(kWindowMenu, kWindowItem, 0);
}

// Every kind, colour and layer pickable already.
bool MaskIsEverything() {
    const SelFilter* mask = Mask();
    if (mask) {
        for (uint8_t f : mask->typeFlags)
            if (!f)
                return false;
        for (uint8_t f : mask->colorFlags)
            if (!f)
                return false;
    }
    bool all = true;
    ForEachLayer(DocLayers(), [&](LayerItem& item) { all = all && (item.flags & LAYER_SELECTABLE); });
    return all;
}

// The list's contents made again where the user was looking.
class RefillScope {
public:
    explicit RefillScope(qenListControl* list) : list_(list) {
        if (list_) {
            list_->GetTopIndex(&top_);
            list_->ResetList();
        }
    }
    ~RefillScope() {
        if (list_)
            list_->SetTopIndex(top_);
    }
    RefillScope(const RefillScope&) = delete;
    RefillScope& operator=(const RefillScope&) = delete;

private:
    qenListControl* list_;
    int16_t top_ = 0;
};

}  // namespace

int16_t SelectMask_RowOfType(int32_t type) {
    if (type < 0 || type >= kSelTypeFlags)
        return kSelectMaskTypeRows - 1;
    return gSelectMaskRowOfType[type];
}

bool SelectMask_ShowUsedOnly() { return gShowUsedOnly != 0; }
bool SelectMask_AutoRefresh() { return gAutoRefresh != 0; }

// ---- the palette --------------------------------------------------------------------------------

qenSelectMaskDlgC::qenSelectMaskDlgC()
    : qenDialog(100, IStringRef(kTitle).Text(), Rect16{50, 50, 455, 190}, 0, 0x08000000u, kSection) {
    LoadPlacement(kPlaceBesideView, nullptr);
    const std::string file = FILE_DialogsIniPath();
    if (!file.empty()) {
        IniFile ini(file, false);
        div1_ = ini.GetINT16(kSection, "Div1", 120);
        div2_ = ini.GetINT16(kSection, "Div2", 291);
    }
    LayoutControls(kBuiltWidth, kBuiltHeight);
    freshChoice_ = 1;
    if (!typeList_ || !layerList_ || !colourList_ || !usedOnlyBox_)
        End(0);
}

qenSelectMaskDlgC::~qenSelectMaskDlgC() {
    SavePlacement();
    if (gPalette == this)
        gPalette = nullptr;
}

void qenSelectMaskDlgC::LayoutControls(int16_t w, int16_t h) {
    auto r = [](int l, int t, int rr, int b) {
        return Rect16{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(rr),
                      static_cast<int16_t>(b)};
    };
    const Rect16 types = r(4, 1, div1_, h - 21), layers = r(div1_ + 4, 1, div2_, h - 21),
                 colours = r(div2_ + 4, 1, w - 4, h - 21);
    auto inside = [&](const Rect16& g) { return r(g.left + 3, g.top + 12 + 3, g.right - 3, g.bottom - 3); };
    const Rect16 none = r(w - 74, h - 18, w - 4, h - 1);
    const Rect16 all = r(none.left - 74, none.top, none.right - 74, none.bottom);
    AddControl(new qenGroupControl(this, kTypeGroup, 0, IStringRef(kTypeGroupText).Text(), types));
    typeList_ = new qenListControl(this, kTypeList, 0x10000000u | kListMultiSel, inside(types), 0);
    AddControl(typeList_);
    AddControl(new qenGroupControl(this, kLayerGroup, 0, IStringRef(kLayerGroupText).Text(), layers));
    layerList_ = new qenListControl(this, kLayerList, 0x10000000u | kListMultiSel, inside(layers), 0);
    AddControl(layerList_);
    AddControl(new qenGroupControl(this, kColourGroup, 0, IStringRef(kColourGroupText).Text(), colours));
    colourList_ = new qenListControl(this, kColourList, 0x10000000u | kListMultiSel, inside(colours), 0);
    AddControl(colourList_);
    usedOnlyBox_ = new qenCheckBtnControl(this, kUsedOnlyBox, 0x10000000u, IStringRef(kUsedOnlyText).Text(),
                                          r(4, h - 16, all.left - 4, h - 3));
    AddControl(usedOnlyBox_);
    AddControl(new qenPushBtnControl(this, kAllButton, 0x10000000u, IStringRef(kAllText).Text(), all));
    AddControl(new qenPushBtnControl(this, kNoneButton, 0x10000000u, IStringRef(kNoneText).Text(), none));
    for (qenListControl* list : {typeList_, layerList_, colourList_})
        if (list && !list->GetSysObj()) {
            typeList_ = layerList_ = colourList_ = nullptr;
            return;
        }
}

void qenSelectMaskDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == 100 && event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgShown) {
            ReadOptions();
            if (usedOnlyBox_)
                usedOnlyBox_->SetCheck(gShowUsedOnly);
            UpdateLists(kSelectMaskTypes | kSelectMaskLayers | kSelectMaskColours | kSelectMaskForced);
            gPaletteDocument = gDocument;
            event->handled = 1;
        } else if (event->reason == kEvDlgClose) {
            Hide();
            UncheckWindowItem();
            // Closed, the mask restricts nothing: at once, since the main loop's next turn may
            // be far off while a tool runs.
            SelectAll();
            event->handled = 1;
        }
        return;
    }
    qenListControl* list = id == kTypeList ? typeList_ : id == kLayerList ? layerList_ : id == kColourList ? colourList_ : nullptr;
    if (list) {
        if (id == kTypeList && event->group == kEvGroupBasic && event->reason == kEvMouseBtn) {
            // The first left press after everything was chosen starts a fresh choice: the
            // pressed row alone (the list goes on to select it).
            if ((event->state & kLeftButton) && freshChoice_) {
                freshChoice_ = 0;
                if (SelFilter* mask = Mask())
                    for (uint8_t& f : mask->typeFlags)
                        f = 0;
                FillTypeList();
            }
            return;
        }
        if (event->reason != kEvListDblClk && event->reason != kEvSelChange)
            return;
        if (event->reason == kEvListDblClk)
            SelectEveryItem(list);
        if (id == kTypeList)
            ReadTypeList();
        else if (id == kLayerList)
            ReadLayerList();
        else
            ReadColorList();
        event->handled = 1;
        return;
    }
    if (id == kUsedOnlyBox && event->reason == kEvCheckClicked) {
        gShowUsedOnly = usedOnlyBox_ && usedOnlyBox_->IsChecked() ? 1 : 0;
        WriteShowUsedOnly();
        UpdateLists(kSelectMaskTypes | kSelectMaskLayers | kSelectMaskColours);
        event->handled = 1;
        return;
    }
    if (event->reason == kEvPushed && (id == kAllButton || id == kNoneButton)) {
        if (id == kAllButton)
            SelectAll();
        else
            SelectNone();
        event->handled = 1;
    }
}

void qenSelectMaskDlgC::SelectEveryItem(qenListControl* list) {
    int16_t count = 0;
    list->GetItemCount(&count);
    for (int16_t i = 0; i < count; ++i)
        list->SetItemSelected(i, 1);
}

// ---- scanning ------------------------------------------------------------------------------------

void qenSelectMaskDlgC::ScanDocument(int16_t flags) {
    const int16_t start = gShowUsedOnly ? 0 : 1;
    if (flags & kSelectMaskTypes)
        for (int32_t row = 0; row < kSelectMaskTypeRows; ++row) {
            SelectMaskTypeRow& r = gSelectMaskTypeRows[static_cast<size_t>(row)];
            r.listedBefore = r.listed;
            r.listed = start;
        }
    LayerClass* layers = DocLayers();
    if (flags & kSelectMaskLayers)
        ForEachLayer(layers, [&](LayerItem& item) {
            item.flags = Listed(item) ? (item.flags | LAYER_LISTED_BEFORE) : (item.flags & ~LAYER_LISTED_BEFORE);
            SetListed(item, start != 0);
        });
    if (flags & kSelectMaskColours) {
        for (int32_t i = 0; i < NamedColorTable::kSlots; ++i) {
            ColourRow& c = gSelectMaskColorRows[static_cast<size_t>(i)];
            c.listedBefore = c.listed;
            c.listed = start && gNamedColorTable && gNamedColorTable->At(i).name[0] != '\0' ? 1 : 0;
        }
        ColourRow& other = gSelectMaskColorRows[kSelOtherColor];
        other.listedBefore = other.listed;
        other.listed = start;
    }
    if (!gShowUsedOnly || !DocEntities())
        return;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsDisplayable())
            continue;
        if (flags & kSelectMaskTypes)
            gSelectMaskTypeRows[static_cast<size_t>(SelectMask_RowOfType(e->IsType(0)))].listed = 1;
        if ((flags & kSelectMaskLayers) && layers)
            if (LayerItem* item = layers->GetLayerItem(static_cast<uint16_t>(e->GetLayer())))
                SetListed(*item, true);
        if (flags & kSelectMaskColours) {
            const int32_t row = ColourRowOf(e);
            if (row >= 0 && row < kSelColorFlags)
                gSelectMaskColorRows[static_cast<size_t>(row)].listed = 1;
        }
    }
}

void qenSelectMaskDlgC::UpdateLists(int16_t flags) {
    const bool forced = (flags & kSelectMaskForced) != 0;
    if (!forced && ((!gAutoRefresh && gShowUsedOnly) || !IsOpen()))
        return;
    ScanDocument(flags);
    if (flags & kSelectMaskTypes) {
        bool changed = forced;
        for (int32_t row = 0; row < kSelectMaskTypeRows && !changed; ++row)
            changed = gSelectMaskTypeRows[static_cast<size_t>(row)].listed !=
                      gSelectMaskTypeRows[static_cast<size_t>(row)].listedBefore;
        if (changed)
            FillTypeList();
    }
    if (flags & kSelectMaskLayers) {
        bool changed = forced;
        ForEachLayer(DocLayers(), [&](LayerItem& item) {
            changed = changed || Listed(item) != ((item.flags & LAYER_LISTED_BEFORE) != 0);
        });
        if (changed) {
            FillLayerList();
            ScanDocument(kSelectMaskTypes | kSelectMaskLayers | kSelectMaskColours);
            FillColorList();
        }
    }
    if (flags & kSelectMaskColours) {
        bool changed = forced;
        for (const ColourRow& c : gSelectMaskColorRows)
            changed = changed || c.listed != c.listedBefore;
        if (changed)
            FillColorList();
    }
}

// ---- the lists -----------------------------------------------------------------------------------

void qenSelectMaskDlgC::FillTypeList() {
    if (!typeList_)
        return;
    for (SelectMaskTypeRow& r : gSelectMaskTypeRows)
        r.selected = 0;
    if (const SelFilter* mask = Mask())
        for (int32_t type = 0; type < kSelTypeFlags; ++type)
            gSelectMaskTypeRows[static_cast<size_t>(SelectMask_RowOfType(type))].selected |=
                mask->typeFlags[type] ? 1 : 0;
    RefillScope refill(typeList_);
    for (int32_t row = 0; row < kSelectMaskTypeRows; ++row) {
        const SelectMaskTypeRow& r = gSelectMaskTypeRows[static_cast<size_t>(row)];
        if (!r.listed)
            continue;
        typeList_->Add(r.text.c_str());
        if (r.selected)
            typeList_->SetItemSelectedByText(r.text.c_str(), 1);
    }
}

void qenSelectMaskDlgC::ReadTypeList() {
    SelFilter* mask = Mask();
    if (!typeList_ || !mask)
        return;
    for (int32_t row = 0; row < kSelectMaskTypeRows; ++row) {
        SelectMaskTypeRow& r = gSelectMaskTypeRows[static_cast<size_t>(row)];
        if (!r.listed)
            continue;
        int16_t selected = 0;
        typeList_->IsItemSelectedByText(r.text.c_str(), &selected);
        r.selected = selected ? 1 : 0;
    }
    for (int32_t type = 0; type < kSelTypeFlags; ++type) {
        const SelectMaskTypeRow& r = gSelectMaskTypeRows[static_cast<size_t>(SelectMask_RowOfType(type))];
        if (r.listed)
            mask->typeFlags[type] = r.selected ? 1 : 0;
    }
}

void qenSelectMaskDlgC::FillLayerList() {
    if (!layerList_)
        return;
    RefillScope refill(layerList_);
    LayerClass* layers = DocLayers();
    ForEachLayer(layers, [&](LayerItem& item) {
        if (!Listed(item))
            return;
        char name[256] = {};
        layers->GetLayerName(item.number, name, sizeof name);
        int16_t index = 0;
        layerList_->GetItemCount(&index);
        if (!layerList_->Add(name))
            return;
        layerList_->SetItemData(index, item.number);
        if (layers->IsSelectable(item.number))
            layerList_->SetItemSelected(index, 1);
    });
}

void qenSelectMaskDlgC::ReadLayerList() {
    LayerClass* layers = DocLayers();
    if (!layerList_ || !layers || readingLayers_)
        return;
    // Each change of a layer's flag is announced and comes back here as a notification; the
    // scan then finds nothing new, and the guard keeps the list from being rebuilt under us.
    readingLayers_ = true;
    intptr_t number = 0;
    for (int16_t i = 0; layerList_->GetItemData(i, &number); ++i) {
        if (number == kNoLayer)
            continue;
        int16_t selected = 0;
        layerList_->IsItemSelected(i, &selected);
        if (layers->IsSelectable(static_cast<uint16_t>(number)) != (selected != 0))
            layers->SetSelectable(static_cast<uint16_t>(number), selected != 0);
    }
    readingLayers_ = false;
}

void qenSelectMaskDlgC::FillColorList() {
    if (!colourList_)
        return;
    const SelFilter* mask = Mask();
    RefillScope refill(colourList_);
    IStringRef other(kOtherColourText);
    for (int32_t row = 0; row < kSelColorFlags; ++row) {
        if (!gSelectMaskColorRows[static_cast<size_t>(row)].listed)
            continue;
        const char* name = row == kSelOtherColor ? other.Text()
                           : gNamedColorTable        ? gNamedColorTable->At(row).name
                                                     : "";
        int16_t index = 0;
        colourList_->GetItemCount(&index);
        if (colourList_->Add(name) && mask && mask->colorFlags[row])
            colourList_->SetItemSelected(index, 1);
    }
}

void qenSelectMaskDlgC::ReadColorList() {
    SelFilter* mask = Mask();
    if (!colourList_ || !mask)
        return;
    int16_t index = 0;
    for (int32_t row = 0; row < kSelColorFlags; ++row) {
        if (!gSelectMaskColorRows[static_cast<size_t>(row)].listed)
            continue;
        int16_t selected = 0;
        colourList_->IsItemSelected(index++, &selected);
        mask->colorFlags[row] = selected ? 1 : 0;
    }
}

void qenSelectMaskDlgC::SetEverything(bool on) {
    if (SelFilter* mask = Mask()) {
        for (uint8_t& f : mask->typeFlags)
            f = on ? 1 : 0;
        for (uint8_t& f : mask->colorFlags)
            f = on ? 1 : 0;
    }
    if (LayerClass* layers = DocLayers())
        layers->SetAllSelectable(on, LAYER_KIND_DRAWING, 1, -1);
    FillTypeList();
    FillLayerList();
    FillColorList();
}

void qenSelectMaskDlgC::SelectAll() {
    SetEverything(true);
    freshChoice_ = 1;
}

void qenSelectMaskDlgC::SelectNone() { SetEverything(false); }

// ---- the commands --------------------------------------------------------------------------------

qenSelectMaskDlgC* SelectMaskDlg_Palette() { return gPalette; }

void SelectMaskDlg_Show(SelectSet* selection) {
    if (!selection) {
        delete gPalette;
        gPalette = nullptr;
        return;
    }
    if (!gPalette) {
        LoadRowTexts();
        ForEachLayer(DocLayers(), [](LayerItem& item) {
            SetListed(item, true);
            item.flags &= ~LAYER_LISTED_BEFORE;
        });
        for (ColourRow& c : gSelectMaskColorRows)
            c = ColourRow{};
        gPalette = new qenSelectMaskDlgC();
        if (!gPalette->Built()) {
            delete gPalette;
            gPalette = nullptr;
            return;
        }
    }
    int16_t shown = 1;
    if (gAppContext) {
        shown = gAppContext->slotChecked[kWindowItem - 1] ? 0 : 1;
        gAppContext->slotChecked[kWindowItem - 1] = static_cast<uint8_t>(shown);
    }
    qenMenuBar::CheckItem(kWindowMenu, kWindowItem, shown);
    if (shown) {
        gPalette->DoModal();  // modeless: shown, returns at once
    } else {
        gPalette->Hide();
        gPalette->SelectAll();
    }
}

void SelectMaskDlg_Refresh(int16_t force) {
    if (!gPalette)
        return;
    if (gPalette->IsOpen() && gPaletteDocument != gDocument) {
        // Another document window became current, or the last one closed: its lists.
        gPaletteDocument = gDocument;
        gPalette->UpdateLists(kSelectMaskTypes | kSelectMaskLayers | kSelectMaskColours | kSelectMaskForced);
    }
    if (force || (!gPalette->IsOpen() && !MaskIsEverything()))
        gPalette->SelectAll();
}

void SelectMaskDlgNotify(int16_t flags) {
    if (flags & kSelectMaskStartup) {
        const std::string file = FILE_DialogsIniPath();
        if (file.empty())
            return;
        if (IniFile(file, false).GetBOOL(kSection, "DisplayAtStartup", false)) {
            SelectMaskDlg_Show(gSelect);
            gBreakFlag = 1;
        }
        return;
    }
    if (flags & kSelectMaskSave) {
        const std::string file = FILE_DialogsIniPath();
        if (!file.empty())
            IniFile(file).SetBOOL(kSection, "DisplayAtStartup", gPalette && gPalette->IsOpen());
        return;
    }
    if (gPalette)
        gPalette->UpdateLists(flags);
}

void SelectMaskDlg_ResetPlacement(int16_t keep) {
    if (!gPalette)
        return;
    gPalette->lrCollapseMode = 0;
    gPalette->tbCollapseMode = 0;
    gPalette->LoadPlacement(kPlaceBesideView, nullptr);
    if (keep)
        gPalette->KeepOnScreen();
    else
        gPalette->Hide();
}
