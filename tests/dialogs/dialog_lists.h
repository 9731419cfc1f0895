// What the exchange dialogs' tests do with a dialog's lists: the texts of a list's items, and a
// pick of one by its text, sent to the dialog as the user's change of selection.
#pragma once

#include <string>
#include <vector>

#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {

inline std::vector<std::string> ListItems(qenDialog& dlg, int32_t id) {
    auto* list = dynamic_cast<qenListControl*>(dlg.FindControl(id));
    std::vector<std::string> out;
    int16_t count = 0;
    list->GetItemCount(&count);
    for (int16_t i = 0; i < count; ++i) {
        char text[64] = {};
        list->GetItemText(i, text, sizeof text);
        out.emplace_back(text);
    }
    return out;
}

inline void PickListItem(qenDialog& dlg, int32_t id, const std::string& text) {
    auto* list = dynamic_cast<qenListControl*>(dlg.FindControl(id));
    list->SelectByText(text.c_str());
    qenEventList changed(kEvSelChange, list);
    qenDialog::DispatchEvent(&dlg, id, &changed);
}

}  // namespace zdtest
