// One undo command named by a menu text, open while the scope lives: the commands of the
// selection's menus record into it, and it is closed when the scope ends.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "document/undo/undo_list.h"
#include "shell/ui_text.h"

class MenuUndoScope {
public:
    explicit MenuUndoScope(uint32_t title) {
        if (UndoList* u = DocUndo())
            open_ = u->InitList(Menu_Text(title).c_str(), 1);
    }
    ~MenuUndoScope() {
        if (open_ && DocUndo())
            DocUndo()->CloseList();
    }
    MenuUndoScope(const MenuUndoScope&) = delete;
    MenuUndoScope& operator=(const MenuUndoScope&) = delete;

private:
    bool open_ = false;
};
