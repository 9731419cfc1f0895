// The dispatch of menu commands by menu id.
#include "app/menu_dispatch.h"
#include "menus/menu_items.h"

#include <cstdio>
#include <map>
#include <string>

#include "app/file_menu.h"
#include "app/help_menu.h"
#include "app/other_menus.h"
#include "base/alert_sink.h"
#include "base/log.h"
#include "display/analysis/analysis_display.h"
#include "dimcmds/dim_menu_commands.h"
#include "dimcmds/dim_menu_update.h"
#include "display/views/view_palette.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "menus/pen_menu_commands.h"
#include "select/group_commands.h"
#include "select/measure/measure_menu.h"
#include "select/xform/xform_align.h"
#include "shell/app_context.h"
#include "textcmds/font_commands.h"
#include "views/view_class.h"
#include "workplane/cp_plane_commands.h"

namespace {

std::vector<std::pair<int16_t, int16_t>> gCommandsRun;
std::vector<std::pair<int16_t, int16_t>> gNotInYet;

// Menus whose commands belong to tools that are not in the program yet.
void NotAvailable(int16_t menu, int16_t item) { Menu_NotInYet(menu, item); }

// The item's text as the user reads it: no shortcut after a tab, no '&' mnemonic marks, no
// trailing ellipsis or blanks.
std::string PlainItemText(int16_t menu, int16_t item) {
    std::string text = qenMenuBar::ItemText(menu, item);
    if (const size_t tab = text.find('\t'); tab != std::string::npos)
        text.erase(tab);
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')
            continue;
        plain += text[i];
    }
    while (!plain.empty() && (plain.back() == '.' || plain.back() == ' '))
        plain.pop_back();
    return plain;
}

void ViewPalette(int16_t, int16_t item) { ViewToolPalette_Run(static_cast<int16_t>(-item)); }
void FileMenu(int16_t, int16_t item) { DoFileMenuCommand(item); }
void EditMenu(int16_t, int16_t item) { DoEditMenuCommand(item); }
void Menu131(int16_t, int16_t item) { DoMenuCommand131(item); }
void ViewMenu(int16_t, int16_t item) { DoViewMenuCommand(item); }
void WindowMenu(int16_t, int16_t item) { DoWindowMenuCommand(item); }
void Menu139(int16_t, int16_t item) { DoMenuCommand139(item); }
void HelpMenu(int16_t, int16_t item) { DoHelpMenuCommand(item); }
void AssistantMenu(int16_t, int16_t item) { DoAssistantMenuCommand(item); }
void Menu183(int16_t, int16_t item) { DoMenuCommand183(item); }
void GroupMenu(int16_t, int16_t item) { Group_MenuCommand(item); }
void RenderMenu(int16_t, int16_t item) { DoRenderMenuCommand(item); }
// Naming the current plane (its dialog) is not in the program yet.
void WorkPlaneMenu(int16_t, int16_t item) {
    const bool ended = WorkPlaneMenu_Command(item) != 0;
    // The plane's display and the dimming change the picture without ending on a plane.
    if (ended || item == 18 || item == 19)
        ViewClass::HandleViewCommand(nullptr, 1000);
}

// A font choice rebuilds both font lists: the dimension list gets its check mark back.
void TextMenu(int16_t menu, int16_t item) {
    FontCmd_Run(menu, item);
    if (menu == 144)
        DIM_UpdateDimensionMenu();
}

void AnalysisMenu(int16_t, int16_t item) { RENDER_AnalysisCommand(item); }
void VerifyMenu(int16_t, int16_t item) { MeasureCmd_Run(item); }
void AlignMenu(int16_t, int16_t item) { XFormCmd_Run(item); }

std::map<int16_t, MenuHandler>& Table() {
    static std::map<int16_t, MenuHandler> table = [] {
        std::map<int16_t, MenuHandler> t;
        t[115] = ViewPalette;
        t[129] = FileMenu;
        t[130] = EditMenu;
        t[131] = Menu131;
        t[132] = ViewMenu;
        t[138] = WindowMenu;
        t[139] = Menu139;
        t[142] = HelpMenu;
        t[166] = AssistantMenu;
        t[183] = Menu183;
        t[141] = GroupMenu;
        t[202] = RenderMenu;
        t[133] = WorkPlaneMenu;
        t[204] = AnalysisMenu;
        t[137] = VerifyMenu;
        // The pen menu and its submenus.
        for (int16_t id : {134, 147, 187, 188, 189, 190, 191, 192, 207, 208})
            t[id] = PEN_DoMenuCommand;
        // Standard and saved views and transforms.
        // The Text menu and its font, size and style submenus.
        for (int16_t id : {135, 144, 146, 156})
            t[id] = TextMenu;
        // The Dimension menu and its submenus.
        for (int16_t id : {136, 163, 174, 175, 176, 177, 178, 179, 180, 181, 184, 185, 186,
                           195, 196})
            t[id] = DIM_DoMenuCommand;
        for (int16_t id : {140, 148})
            t[id] = NotAvailable;
        // Align and distribute, reached through the shortcut table's commands.
        t[182] = AlignMenu;
        return t;
    }();
    return table;
}

}  // namespace

int16_t DoMenuCommand(int16_t menu, int16_t item) {
    gCommandsRun.emplace_back(menu, item);
    if (gAppContext)
        gAppContext->CallCallback4(menu, item, 1);
    DraftAsst::SetTrail();
    DraftAsst::Reset(1);
    int16_t handled = 0;
    auto it = Table().find(menu);
    if (it != Table().end() && it->second) {
        it->second(menu, item);
        handled = 1;
    }
    if (gAppContext)
        gAppContext->CallCallback4(menu, item, 0);
    if (gDocument && gDocument->extentsDirty)
        UpdateAllExtents(1);
    return handled;
}

std::vector<int16_t> MenuDispatch_MenuIds() {
    std::vector<int16_t> ids;
    for (const auto& [id, handler] : Table())
        if (handler)
            ids.push_back(id);
    return ids;
}

MenuHandler MenuDispatch_SetHandler(int16_t menu, MenuHandler handler) {
    auto it = Table().find(menu);
    if (it == Table().end())
        return nullptr;
    MenuHandler old = it->second;
    it->second = handler;
    return old;
}

void Menu_NotInYet(int16_t menu, int16_t item) {
    gNotInYet.emplace_back(menu, item);
    std::string what = PlainItemText(menu, item);
    if (what.empty())
        what = "Menu command (" + std::to_string(menu) + ", " + std::to_string(item) + ")";
    Alerts_NotAvailable(what.c_str());
}

const std::vector<std::pair<int16_t, int16_t>>& Menu_NotInYetShown() { return gNotInYet; }
void Menu_ResetNotInYetShown() { gNotInYet.clear(); }

const std::vector<std::pair<int16_t, int16_t>>& Menu_CommandsRun() { return gCommandsRun; }
void Menu_ResetCommandsRun() { gCommandsRun.clear(); }

namespace {

class DispatchedCommands : public MenuCommands {
public:
    void Run(int16_t menuId, int16_t item) override { DoMenuCommand(menuId, item); }
};

} // namespace

MenuCommands& App_MenuCommands() {
    static DispatchedCommands commands;
    return commands;
}
