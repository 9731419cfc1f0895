// The selection mask palette: three lists side by side (kinds of object, the document's layers
// and the named colours) whose selected rows say what picking may select while the palette is
// shown. The mask itself is the selection set's own filter (type and colour flags) and the
// layers' selectable flags; the palette reads and writes them in place and keeps no copy.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/qen_dialog.h"

class qenCheckBtnControl;
class qenListControl;

// One row of the kind list.
struct SelectMaskTypeRow {
    std::string text;
    int16_t listedBefore = 0;
    int16_t listed = 1;
    int16_t selected = 1;
};
constexpr int32_t kSelectMaskTypeRows = 20;
// The row of the kind list an entity type code belongs to (codes outside 0..40: the last row).
int16_t SelectMask_RowOfType(int32_t type);

// Bits of the notifications and of UpdateLists.
constexpr int16_t kSelectMaskTypes = 1;
constexpr int16_t kSelectMaskLayers = 2;
constexpr int16_t kSelectMaskColours = 4;
constexpr int16_t kSelectMaskForced = 8;
constexpr int16_t kSelectMaskStartup = 0x10;
constexpr int16_t kSelectMaskSave = 0x20;

class qenSelectMaskDlgC : public qenDialog {
public:
    static constexpr int32_t kTypeGroup = 101, kTypeList = 102, kLayerGroup = 103, kLayerList = 104,
                             kColourGroup = 105, kColourList = 106, kUsedOnlyBox = 107,
                             kAllButton = 108, kNoneButton = 109;

    qenSelectMaskDlgC();
    ~qenSelectMaskDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;
    // Bits 1 kinds, 2 layers, 4 colours, 8 forced: scans the document and refills the lists
    // whose rows changed (every asked list when forced). Without the force nothing happens while
    // the palette is hidden, or when it lists only what is used and does not follow changes.
    virtual void UpdateLists(int16_t flags);
    // Everything pickable again, the lists refilled, the next press in the kind list a fresh
    // choice.
    virtual void SelectAll();
    // Nothing pickable; the lists refilled.
    void SelectNone();

    // Whether its lists and box were made (a palette without them has ended itself).
    bool Built() const { return typeList_ && layerList_ && colourList_ && usedOnlyBox_; }
    qenListControl* TypeList() const { return typeList_; }
    qenListControl* LayerList() const { return layerList_; }
    qenListControl* ColourList() const { return colourList_; }

private:
    void LayoutControls(int16_t width, int16_t height);
    void ScanDocument(int16_t flags);
    void FillTypeList();
    void ReadTypeList();
    void FillLayerList();
    void ReadLayerList();
    void FillColorList();
    void ReadColorList();
    void SelectEveryItem(qenListControl* list);
    void SetEverything(bool on);

    int16_t div1_ = 120;
    int16_t div2_ = 291;
    qenListControl* typeList_ = nullptr;
    qenListControl* layerList_ = nullptr;
    qenListControl* colourList_ = nullptr;
    qenCheckBtnControl* usedOnlyBox_ = nullptr;
    uint8_t freshChoice_ = 1;
    bool readingLayers_ = false;
};

// The palette when it exists.
qenSelectMaskDlgC* SelectMaskDlg_Palette();
// The palette's notifications: 0x10 at start-up shows it when it was shown at the last save
// (raising the break flag); else 0x20 records whether it is shown; else the palette's
// UpdateLists (flags) when it exists.
void SelectMaskDlgNotify(int16_t flags);
// Puts the palette back at its stored place: keep 1 keeps it on the screen, 0 hides it.
void SelectMaskDlg_ResetPlacement(int16_t keep);
// The settings "ShowUsedOnly" and "AutoRefresh" as the palette last read them.
bool SelectMask_ShowUsedOnly();
bool SelectMask_AutoRefresh();
