// The right click at the cursor: which menu opens and for which entities.
#include "select/menus/right_click.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "select/menus/entity_info.h"
#include "select/menus/entity_menu.h"
#include "select/pick_object.h"
#include "select/select_pick.h"
#include "select/menus/view_menu.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "select/drawing_views/drawing_view_edit.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"

namespace {

constexpr int16_t kNoBracket = 4;
constexpr uint8_t kHitEdge = 5, kHitWhole = 3;

struct Hit {
    EntData* entity;
    uint8_t kind;
    int32_t index;
};

std::vector<EntData*> SelectedEntities() {
    std::vector<EntData*> out;
    for (int32_t i = 0; gSelect && i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i))
            out.push_back(e);
    return out;
}

std::vector<Hit> Hits() {
    std::vector<Hit> out;
    for (int16_t i = 0; gSelect && gSelect->hitList && i < gSelect->hitCount; ++i)
        if (EntData* e = gSelect->hitList[i].entity)
            out.push_back({e, gSelect->hitList[i].kind, gSelect->hitList[i].Index(0)});
    return out;
}

// The entities become the selection, in order.
void SelectAll(const std::vector<EntData*>& entities, int16_t bracket) {
    gSelect->DeselectAll(bracket);
    for (EntData* e : entities)
        gSelect->SelectEntity(e, 0, 1, 0);
}

// The previous selection offered in the chooser: the chosen entity, or none when it was
// dismissed.
EntData* ChooseFromPrevious(const std::vector<EntData*>& previous, const SelFilter& filter) {
    std::vector<SelHit> records(previous.size());
    for (size_t i = 0; i < previous.size(); ++i) {
        records[i].entity = previous[i];
        records[i].kind = kHitWhole;
    }
    for (EntData* e : previous)
        e->SetHighlighted(0);
    int16_t count = static_cast<int16_t>(records.size());
    qenPickObjDlgC chooser(records.data(), &count, &filter, 0xc000001u, 0);
    if (!chooser.DoModal())
        return nullptr;
    for (EntData* e : previous)
        if (e->IsHighlighted(255))
            return e;
    return nullptr;
}

// The edge curve a hit on a body's edge names.
EntData* InfoEntityOf(const Hit& hit) {
    if (hit.kind != kHitEdge)
        return nullptr;
    const bool body = hit.entity->IsType(QEN_SOLID) || hit.entity->IsType(QEN_ASURFACE);
    return body ? EdgeCurveOfBody(hit.entity, hit.index) : nullptr;
}

}  // namespace

int16_t ViewMenu_AtCursor(int16_t x, int16_t y) {
    // While a drawing view is edited the click is its own, also outside its frame.
    if (AuxViewClass* edited = EditedDrawingView()) {
        DrawingView_ContextMenuAt(edited, static_cast<int16_t>(-x), y);
        return 1;
    }
    return ViewMenu_Show(x, y);
}

void EntityInfo_AtCursor(int16_t x, int16_t y) {
    if (!gSelect)
        return;
    if (EditedDrawingView()) {
        int16_t sx = x, sy = y;
        Win_ClientToScreen16(gAppContext ? gAppContext->activeWindow : -1, &sx, &sy);
        ViewMenu_AtCursor(sx, sy);
        return;
    }
    const std::vector<EntData*> previous = SelectedEntities();
    const int16_t side = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(side / 2);
    const int16_t rect[4] = {static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                             static_cast<int16_t>(x - half + side),
                             static_cast<int16_t>(y - half + side)};
    int16_t sx = x, sy = y;
    const int16_t window = gAppContext ? gAppContext->activeWindow : -1;
    Win_ClientToScreen16(window, &sx, &sy);
    DraftAsst::Reset(0);

    // A box pick under the cursor tells whether anything is there at all.
    SelFilter first = gSelect->filter;
    first.crossingTolerance = 1;
    gSelect->DeselectAll(0);
    std::vector<EntData*> picked;
    if (gSelect->PickAtPoint(&first, rect, 0, kNoBracket, 0, ""))
        picked = SelectedEntities();

    bool menuShown = false;
    if (!picked.empty()) {
        gSelect->DeselectAll(0);
        size_t matches = 0;
        for (EntData* p : previous)
            matches += static_cast<size_t>(std::count(picked.begin(), picked.end(), p));
        std::vector<EntData*> final;
        Hit edgeHit{nullptr, 0, 0};
        bool answered = false;
        if (matches >= 2 || (matches == 1 && previous.size() > 1)) {
            // On a selection of several: the chooser offers it; choosing none keeps it all.
            SelFilter offer = gSelect->filter;
            offer.crossingTolerance = 2;
            EntData* chosen = ChooseFromPrevious(previous, offer);
            answered = gBreakFlag == 0;
            if (answered)
                final = chosen ? std::vector<EntData*>{chosen} : previous;
        } else if (gSelect->PickAtPoint(&gSelect->filter, rect, 1, kNoBracket, 0, "")) {
            answered = true;
            const std::vector<Hit> hits = Hits();
            for (const Hit& h : hits)
                final.push_back(h.entity);
            if (hits.size() == 1)
                edgeHit = hits.front();
        }
        if (answered && !final.empty()) {
            SelectAll(final, 1);
            // Found after selecting, which may have drawn the body's edge curves anew.
            EntData* info = edgeHit.entity ? InfoEntityOf(edgeHit) : nullptr;
            EntityMenu_ShowForList(final, info, sx, sy);
            menuShown = true;
        } else if (answered) {
            LOGGER_Error("NEVER", nullptr, -1);
        }
    }
    if (!menuShown) {
        // Nothing under the cursor: the selection stays as it was, for the view menu's Zoom
        // Select and Deselect All.
        if (gSelect->GetCount() == 0 && !previous.empty())
            SelectAll(previous, 1);
        ViewMenu_AtCursor(sx, sy);
    }
    while (Win_PeekAndDispatch() != 0) {
    }
}
