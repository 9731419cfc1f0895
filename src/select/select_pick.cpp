// The interactive pick of the selection set: entities already selected are the pick; otherwise
// a click in the drawing window picks what lies under the pick box around it.
#include <algorithm>

#include "app/app_context.h"
#include "app/event_pump.h"
#include "app/main_loop.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/select_set.h"
#include "input/point_input.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"

namespace {

// Selects the displayable, unlocked entities the pick box around a pixel touches; answers how
// many it selected.
int32_t PickAt(SelectSet* set, SelFilter* filter, int16_t x, int16_t y) {
    ViewClass* v = gCurrentView;
    if (!v)
        return 0;
    // Half the preference plus one pixel: the default 8 gives 8 / 2 + 1 = 5, so the box reaches 5
    // pixels to each side of the click.
    const int16_t half =
        static_cast<int16_t>((gPrefsStore && gPrefsStore->GeneralGroup() ? gPrefsStore->GeneralGroup()->GetPickBoxSize() : 8) / 2 + 1);
    double ax, ay, az, bx, by, bz;
    v->PixelToView(static_cast<int16_t>(x - half), static_cast<int16_t>(y + half), &ax, &ay, &az);
    v->PixelToView(static_cast<int16_t>(x + half), static_cast<int16_t>(y - half), &bx, &by, &bz);
    // The corners are sorted per axis, so the box runs minimum to maximum whichever way the view's
    // axes run against the pixels.
    const double box[4] = {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    int32_t picked = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // Highlighted entities are passed over, so a second click on a selected one neither counts
        // it again nor takes it out.
        if (!e || !e->IsDisplayable() || e->Header.locked || e->Header.highlight)
            continue;
        SelHit hit;
        if (e->HitTest(filter, box, &hit) > 0) {
            set->SelectEntity(e);
            e->Draw(10);
            ++picked;
        }
    }
    return picked;
}

}  // namespace

bool SelectSet::Pick(SelFilter filter, int32_t required, int16_t /*flag*/) {
    if (required < 1)
        required = 1;
    // What is already selected counts: with required 2 and one entity selected, the loop waits for
    // just one more.
    if (Select_Count(1) >= required)
        return true;
    const int16_t active = gAppContext ? gAppContext->activeWindow : -1;
    while (!gBreakFlag) {
        int16_t x = 0, y = 0, button = 0, window = -1;
        uint8_t key = kKeyNone;
        EVT_ReadInput(&x, &y, &key, &button, 1, &window);
        if (gBreakFlag)
            break;
        // Return or a finish request accepts a short pick: with required 3 and one selected the
        // answer is still true.
        if (key == 13 || EVT_FinishRequested())
            return Select_Count(1) > 0;
        // Without an application context active is -1, so the separate test for -1 keeps input
        // from no window from matching it.
        if (button != kButtonLeft || window != active || window == -1)
            continue;
        PickAt(this, &filter, x, y);
        if (Select_Count(1) >= required)
            return true;
    }
    return false;
}

void SelectSet::DeselectAll(int16_t redraw) {
    // The walk covers the whole document instead of items, so highlighted entities missing from
    // items are cleared too.
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->Header.highlight)
            continue;
        e->SetHighlighted(0);
        if (redraw)
            e->Draw(5);
    }
    items.RemoveAll(0, 0);
}
