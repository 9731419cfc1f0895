// The pen-style drop-down.
#include "toolkit/pen_style_dropdown.h"

#include "drafting/pen_style_table.h"
#include "shell/ui_text.h"
#include "toolkit/qen_event.h"

// Fills a drop-down whose items carry pen-style numbers as data, and refills it when the dialog is
// shown or the control is activated, so that it follows the current table. Both events go on to
// the base class after the refill. The base is constructed with kListKeepsData because Refill
// stores and finds the styles by that data.
qenPenStyleDropDownControl::qenPenStyleDropDownControl(qenDialog* dialog, int32_t id,
                                                       uint32_t flags, const Rect16& rect,
                                                       uint32_t listOption, const char* face,
                                                       int16_t size, uint16_t style)
    : qenDropDownControl(dialog, id, flags | kListKeepsData, rect, face, size, style) {
    if (listOption)
        SetListOption(listOption);
    Refill();
}

void qenPenStyleDropDownControl::Refill() {
    int32_t selected = -1;
    int16_t ignored = -1;
    // The selection is remembered by its data, since the item's index may change in the rebuilt
    // list.
    if (!GetSelData(&selected, &ignored))
        selected = -1;
    ResetContent();
    AddItem(Menu_Text(4776).c_str(), 0);
    AddItem(Menu_Text(4803).c_str(), 1);
    // Data 0 and 1 belong to the two fixed items. A number without a style is skipped, so later
    // items have an index below their data.
    for (int32_t n = 2; n <= PenStyleTable::GetCount(); ++n)
        if (const PenStyle* s = PenStyleTable::GetStyle(n))
            AddItem(s->name.c_str(), n);
    int16_t index = -1;
    if (selected < 0 || !SelectByData(selected, &index))
        SetSelection(0);
}

void qenPenStyleDropDownControl::HandleEvent(qenDialog* dialog, qenEvent* event) {
    if (event && event->reason == kEvDlgShown)
        Refill();
    qenDropDownControl::HandleEvent(dialog, event);
}

void qenPenStyleDropDownControl::Activate(int16_t show) {
    if (show)
        Refill();
    qenDropDownControl::Activate(show);
}
