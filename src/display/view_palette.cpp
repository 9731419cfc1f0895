// The view palette and the show/hide palette as the shell calls them. The view commands come
// with the view tools; an item run here is recorded.
#include "display/view_palette.h"

#include <string>
#include <vector>

#include "app/win_table.h"
#include "base/istring.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "menus/tool_palettes.h"

namespace {
std::vector<int16_t> gRunLog;

constexpr int16_t kViewPaletteId = 115;
constexpr int16_t kShowPaletteId = 114;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

struct Item {
    int16_t icon;
    uint32_t text, help;
    const char* key;
};
const Item kViewItems[] = {
    {192, 588, 589, "Zoom Up"},     {190, 592, 593, "Dyn Pan"},
    {191, 594, 595, "Dyn Zoom"},    {194, 596, 597, "Dyn Rotate"},
    {278, 4464, 4469, "Wireframe"}, {280, 4465, 4470, "Hidden with Dimmed"},
    {279, 4466, 4471, "Hidden"},    {281, 4467, 4472, "Shaded"},
    {282, 4468, 4473, "Perspective"},
};
struct Row {
    uint32_t label, text, help;
    const char* key;
};
const Row kShowRows[] = {{522, 528, 529, "Hide"},
                         {523, 530, 531, "Show"},
                         {524, 532, 533, "Show ALL"},
                         {525, 534, 535, "Invert"},
                         {526, 536, 537, "Show Only"}};
}  // namespace

void ViewPalette_Create() {
    auto* palette = new PopUpClass(2, POPUP_SKINNED, 3, 1, 90,
                                   static_cast<int16_t>(ToolsPalette_Bottom() + 3));
    palette->SetCellSize(1, 30, 24);
    palette->SetMenuId(kViewPaletteId);
    for (const Item& item : kViewItems)
        palette->AddItem({item.icon, Text(item.text), Text(item.help), item.key});
    if (!palette->Create(-1)) {
        delete palette;
        return;
    }
    palette->SetTitle(Text(4463));
    palette->SetName("ViewTools:");
}

PopUpClass* ViewPalette_Get() {
    PopUpClass* palette = nullptr;
    return PopUp_FindByMenuId(kViewPaletteId, &palette) ? palette : nullptr;
}

void HideShowToolPopup() {
    auto* palette = new PopUpClass(3, POPUP_STRS, 3, 1, 100, 100);
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(kShowPaletteId);
    for (const Row& row : kShowRows)
        palette->AddStringItem({Text(row.label), 0.0, Text(row.text), Text(row.help), row.key});
    palette->SetItemLink(0, 288);  // the picture behind the rows
    palette->SetTitle(Text(527));
    palette->SetName("Show:");
    if (!palette->Create(0)) {
        delete palette;
        return;
    }
    Win_SetAppWindowTitle(palette->WindowId, Text(538).c_str());
}

void ViewToolPalette_Run(int16_t item) { gRunLog.push_back(item); }

void ViewPalette_RefreshItems(int16_t) {}

void ViewPalette_UpdateMarks() {}

void ShowTool_RunPalette() { EVT_IdleUntilCommand(); }

const int16_t* ViewPalette_RunLog(int32_t* count) {
    if (count)
        *count = static_cast<int32_t>(gRunLog.size());
    return gRunLog.data();
}

void ViewPalette_ResetLog() { gRunLog.clear(); }
