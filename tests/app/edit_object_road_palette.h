// The Edit Object palette as the roads of its pages drive it in the running program: a control's
// window, the points the real scripts click (printed as "road: ..."), and typing into a field as
// the window system reports it.
#pragma once

#include <cstdint>
#include <cstdio>

#include <gtest/gtest.h>

#include "dialogs/edit_object/ent_edit_dlg.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace palette_road {

inline w32::HWND Item(int32_t id) {
    qenEntEditDlgC* palette = EntEditDlg_Palette();
    qenControl* c = palette ? palette->FindControl(id) : nullptr;
    return c ? c->GetSysObj() : nullptr;
}

// The middle of a screen rectangle from the palette window's top left corner (as xdotool gives
// the palette's place), printed for the real script.
inline w32::POINT NoteOnPalette(const char* what, const w32::RECT& screen) {
    w32::RECT palette{};
    w32::GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
    const w32::POINT p{(screen.left + screen.right) / 2 - palette.left,
                       (screen.top + screen.bottom) / 2 - palette.top};
    std::fprintf(stderr, "road: %s at %ld %ld of the palette\n", what, static_cast<long>(p.x),
                 static_cast<long>(p.y));
    return p;
}

// The middle of a control of the palette, printed for the real script.
inline w32::POINT OnPalette(int32_t id, const char* what) {
    w32::RECT control{};
    w32::GetWindowRect(Item(id), &control);
    return NoteOnPalette(what, control);
}

// Typing into a field of the palette: its text, then the change notice its dialog hears.
inline void Type(int32_t id, const char* text) {
    w32::HWND field = Item(id);
    ASSERT_NE(field, nullptr) << id;
    w32::SetWindowTextA(field, text);
    w32::SendMessageA(EntEditDlg_Palette()->GetSysObj(), w32::WM_COMMAND,
                      w32::MAKEWPARAM(id, w32::EN_CHANGE), reinterpret_cast<w32::LPARAM>(field));
}

}  // namespace palette_road
}  // namespace zdtest
