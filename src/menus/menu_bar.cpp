// The menu bars and the pop-up menus.
#include "menus/menu_bar.h"

#include <algorithm>
#include <cstring>

#include "base/istring.h"
#include "menus/main_tool_palette.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "shell/win_fonts.h"
#include "shell/win_menus.h"
#include "shell/window_table.h"
#include "toolkit/qen_user_obj.h"

// Carries changes and questions about menu entries to two global bars, either of which may be
// null. Static calls visit the main bar first and the alternate second: changes go to both, while
// questions stop at the first bar that can answer. Within a bar an entry is looked up by command
// id; when that fails, an entry that opens a submenu is reached by its 1-based position in the
// native menu. Attaching one bar clears the other's flag, so at most one of the two counts as
// attached.
qenMenuBar* gMainMenuBar = nullptr;
qenMenuBar* gAltMenuBar = nullptr;

namespace {

// The bars in the order the program's operations visit them.
template <class F>
void ForEachBar(F f) {
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar})
        if (bar)
            f(*bar);
}

// Cuts the text to leave room for its terminator: "Paste" into a size of 4 copies min(5, 3) = 3
// characters, giving "Pas". A null text leaves the buffer empty.
void CopyText(const char* text, char* buffer, int32_t size) {
    if (!buffer || size <= 0)
        return;
    buffer[0] = '\0';
    if (!text)
        return;
    const size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

}  // namespace

// ---- one bar ------------------------------------------------------------------------------------

qenMenuBar::qenMenuBar(int32_t kind) : kind_(kind), root_(new qenMenu(kind)) {}

qenMenuBar::~qenMenuBar() {
    // The frame gives up this bar's menu before the root is deleted, or it would keep the handle
    // of a bar that is gone. A frame showing another menu is left alone.
    w32::HWND frame = Win_FrameWindow();
    if (frame && root_ && w32::GetMenu(frame) == root_->GetNativeMenu())
        w32::SetMenu(frame, nullptr);
    delete root_;
    root_ = nullptr;
    kind_ = 0;
}

void qenMenuBar::Attach(int16_t flag) {
    attached_ = flag != 0 ? 1 : 0;
    if (!attached_)
        return;
    // The frame shows one bar: the other one is no longer attached.
    for (qenMenuBar* other : {gMainMenuBar, gAltMenuBar})
        if (other && other != this)
            other->attached_ = 0;
    Win_SetFrameMenu(root_->GetNativeMenu());
}

void qenMenuBar::Redraw() { Win_DrawMenuBar(); }

int16_t qenMenuBar::RunItemCommand(int32_t commandId) {
    qenMenuItem* item = root_->FindItemById(commandId);
    return item ? item->RunCallback() : 0;
}

qenMenuItem* qenMenuBar::FindItem(int32_t commandId) const {
    return root_->FindItemById(commandId);
}

qenMenu* qenMenuBar::FindMenu(int32_t menuId) const { return root_->FindSubMenu(menuId); }

void qenMenuBar::CheckBarItem(int32_t menu, int32_t item, int16_t flag) {
    // Menu 137, item 6 has the id 137 x 256 + 6 = 35078. An id match returns at once, so one call
    // never changes both an item and a submenu entry.
    if (qenMenuItem* found = root_->FindItemById(menu * 256 + item)) {
        found->SetChecked(flag);
        return;
    }
    // Here item is read as a position. GetSubMenuAt must confirm a submenu there, otherwise an
    // unrelated plain item at that place would be checked.
    if (qenMenu* m = root_->FindSubMenu(menu))
        if (m->GetSubMenuAt(item))
            m->CheckNativeItem(item, flag);
}

void qenMenuBar::EnableBarItem(int32_t menu, int32_t item, int16_t flag) {
    if (qenMenuItem* found = root_->FindItemById(menu * 256 + item)) {
        found->SetEnabled(flag);
        return;
    }
    if (qenMenu* m = root_->FindSubMenu(menu))
        if (m->GetSubMenuAt(item))
            m->EnableNativeItem(item, flag);
}

void qenMenuBar::SetBarItemText(int32_t menu, int32_t item, const char* text) {
    if (qenMenuItem* found = root_->FindItemById(menu * 256 + item)) {
        found->SetText(text);
        return;
    }
    if (qenMenu* m = root_->FindSubMenu(menu))
        m->SetTitle(text);
}

int16_t qenMenuBar::GetBarItemText(int32_t menu, int32_t item, char* buffer, int32_t size) const {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    qenMenuItem* found = root_->FindItemById(menu * 256 + item);
    if (!found)
        return 0;
    CopyText(found->GetText(), buffer, size);
    return 1;
}

void qenMenuBar::UncheckBarMenu(int32_t menu) {
    qenMenu* m = root_->FindSubMenu(menu);
    if (!m)
        return;
    const int16_t n = m->GetNativeCount();
    for (int16_t position = 1; position <= n; ++position)
        if (qenMenuItem* item = m->GetItemAt(position))
            item->SetChecked(0);
}

int32_t qenMenuBar::TruncateBarMenu(int32_t menu, int32_t first) {
    qenMenu* m = root_->FindSubMenu(menu);
    if (!m)
        return 0;
    if (first < 1)
        first = 1;
    // Working from the end keeps the lower positions valid while entries go. With 9 entries and
    // first 6, positions 9, 8, 7 and 6 are removed and 5 is answered; with 3 entries nothing is
    // removed and 3 is answered.
    for (int32_t position = m->GetNativeCount(); position >= first; --position)
        m->RemoveAt(position);
    return std::min<int32_t>(m->GetNativeCount(), first - 1);
}

// ---- the program's operations -------------------------------------------------------------------

void qenMenuBar::CheckItem(int32_t menu, int32_t item, int16_t flag) {
    ForEachBar([&](qenMenuBar& bar) { bar.CheckBarItem(menu, item, flag); });
}

void qenMenuBar::EnableItem(int32_t menu, int32_t item, int16_t flag) {
    ForEachBar([&](qenMenuBar& bar) { bar.EnableBarItem(menu, item, flag); });
}

void qenMenuBar::SetItemText(int32_t menu, int32_t item, const char* text) {
    ForEachBar([&](qenMenuBar& bar) { bar.SetBarItemText(menu, item, text); });
}

void qenMenuBar::GetItemText(int32_t menu, int32_t item, char* buffer, int32_t size) {
    if (!buffer || size <= 0)
        return;
    buffer[0] = '\0';
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar})
        if (bar && bar->GetBarItemText(menu, item, buffer, size))
            return;
}

void qenMenuBar::UncheckMenu(int32_t menu) {
    ForEachBar([&](qenMenuBar& bar) { bar.UncheckBarMenu(menu); });
}

int32_t qenMenuBar::TruncateMenu(int32_t menu, int32_t first) {
    int32_t answer = 0;
    bool answered = false;
    ForEachBar([&](qenMenuBar& bar) {
        // Asked separately because 0 from TruncateBarMenu can mean a missing menu or an emptied
        // one. The first bar that holds the menu sets the answer; the other is still cut.
        const bool holds = bar.FindMenu(menu) != nullptr;
        const int32_t left = bar.TruncateBarMenu(menu, first);
        if (holds && !answered) {
            answer = left;
            answered = true;
        }
    });
    return answer;
}

namespace {

// The native state bits of a submenu entry at a 1-based position of a bar's menu; MENU_FAILED
// when the bar has no such entry.
w32::UINT SubmenuEntryState(const qenMenuBar* bar, int32_t menu, int32_t item) {
    const qenMenu* m = bar->FindMenu(menu);
    if (!m || !m->GetSubMenuAt(item))
        return w32::MENU_FAILED;
    // Windows counts positions from 0, hence item - 1. For a submenu entry the result also carries
    // its entry count in the high byte, so callers test the flag bits with a mask.
    return w32::GetMenuState(m->GetNativeMenu(), static_cast<w32::UINT>(item - 1),
                             w32::MF_BYPOSITION);
}

}  // namespace

// Items by their command id; else, like EnableBarItem and CheckBarItem, the submenu entry at
// that position.
bool qenMenuBar::IsItemEnabled(int32_t menu, int32_t item) {
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar}) {
        if (!bar)
            continue;
        if (qenMenuItem* found = bar->FindItem(menu * 256 + item))
            return found->IsEnabled() != 0;
        const w32::UINT state = SubmenuEntryState(bar, menu, item);
        // The failure value has all bits set, so it is ruled out before the mask; otherwise a
        // missing entry would read as greyed and end the search before the alternate bar.
        if (state != w32::MENU_FAILED)
            return (state & (w32::MF_GRAYED | w32::MF_DISABLED)) == 0;
    }
    return false;
}

bool qenMenuBar::IsItemChecked(int32_t menu, int32_t item) {
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar}) {
        if (!bar)
            continue;
        if (qenMenuItem* found = bar->FindItem(menu * 256 + item))
            return found->IsChecked() != 0;
        const w32::UINT state = SubmenuEntryState(bar, menu, item);
        if (state != w32::MENU_FAILED)
            return (state & w32::MF_CHECKED) != 0;
    }
    return false;
}

std::string qenMenuBar::ItemText(int32_t menu, int32_t item) {
    char buffer[kMenuItemTextMax + 1];
    // GetItemText terminates the buffer even when neither bar holds the item, so the result is
    // then an empty string; longer texts are cut at kMenuItemTextMax characters.
    GetItemText(menu, item, buffer, sizeof buffer);
    return buffer;
}

qenMenuBar* qenMenuBar::Attached() {
    if (gMainMenuBar && gMainMenuBar->IsAttached())
        return gMainMenuBar;
    if (gAltMenuBar && gAltMenuBar->IsAttached())
        return gAltMenuBar;
    return nullptr;
}
