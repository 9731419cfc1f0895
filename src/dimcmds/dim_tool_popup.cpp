// The "Dimen:" pop-up and the dispatch of its items.
#include "dimcmds/dim_tool_popup.h"

#include <string>

#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "shell/ui_text.h"

namespace {

// Builds the dimension pop-up at start-up and keeps the one pointer through which the dispatch
// asks for its current item. The standards table is created first and the defaults are read last,
// whether or not the pop-up could be made.
constexpr int16_t kDimensionCell = 8;
constexpr uint32_t kTitle = 486;

struct Item {
    int16_t icon;
    uint32_t tip;
    uint32_t label;
    const char* key;
};
// The row number is the item index that DimensionToolDispatch switches on, so moving a row means
// renumbering its case. "Vertical" in the third row, for example, is item 2.
constexpr Item kItems[kDimItemCount] = {
    {224, 3305, 3306, "Smart Dimension"}, {1200, 487, 488, "Horizontal"},
    {1201, 489, 490, "Vertical"},         {1202, 491, 492, "Oblique"},
    {1127, 3295, 3296, "Ordinates"},      {1208, 493, 496, "Radial in"},
    {1209, 495, 494, "Radial Out"},       {1210, 497, 498, "Diameter Out"},
    {1211, 499, 500, "Diameter In"},      {1206, 501, 502, "Angular"},
    {1205, 503, 504, "CenterMark"},       {550, 505, 506, "Balloon"},
    {295, 4597, 4598, "Length"},
};

PopUpClass* gPopup = nullptr;

}  // namespace

PopUpClass* DimensionTool_Popup() { return gPopup; }
void DimensionTool_ForgetPopup() { gPopup = nullptr; }

void DimensionToolPopup() {
    DimStdDefs_Create();
    auto* popup = new PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
    popup->SetCellSize(1, 30, 24);
    popup->AttachToParent(kToolsPaletteId, kDimensionCell, kDimensionCell);
    for (const Item& item : kItems)
        popup->AddItem({item.icon, Menu_Text(item.label), Menu_Text(item.tip), item.key});
    popup->SetTitle(Menu_Text(kTitle));
    popup->SetName("Dimen:");
    // The pointer is published only after creation succeeds; a failed pop-up is deleted here and
    // callers see null.
    if (popup->Create(0)) {
        gPopup = popup;
    } else {
        delete popup;
        gPopup = nullptr;
    }
    ReadDimensionDefaults();
}
