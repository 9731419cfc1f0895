// The Pick Object list beside the cursor.
#include "select/pick_object.h"

#include <cstdio>
#include <unordered_set>

#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_names.h"
#include "document/selection/select_set.h"
#include "platform/plat/work_area.h"
#include "select/select_pick.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "toolkit/button_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace {

// Shows the candidates of one click as rows and turns the hovered or clicked row into highlight
// bytes on the entities. The shown event runs FillList, which builds the rows and keeps earlier
// highlight bytes in work marks, then Place, which puts the window beside the cursor. Mouse moves
// and arrow keys set currentRow_, from which UpdateHighlight redraws; rowMap_ leads from a row to
// its hit record. Picking, cancelling, closing and destroying the list meet in ApplyChoice, which
// settles the highlights and acts once per filling, so it is called before End.
PickObjectScript gScript;

constexpr uint32_t kTitle = 2578, kOkText = 128, kCancelText = 129, kFaceText = 2270,
                   kEdgeText = 2487;
constexpr uint32_t kOutsideEvent = 0x10;
constexpr uint32_t kPopupFlags = 0xc000011u;
constexpr uint32_t kEdges = 0x02, kFaces = 0x04, kByFeature = 0x10;
constexpr uint8_t kEdgeHit = 5, kFaceHit = 6;
constexpr int16_t kListWidth = 170;
constexpr uint8_t kBodyOnly = 16;

Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

std::string NameOf(EntData* e) {
    char name[256] = {};
    e->GetName(name, sizeof name);
    return name;
}

// With text "Box" and id 12 the row reads "Box: ", the kind's word, then " 12". A longer row is
// cut at 255 characters.
std::string SubRow(const std::string& text, uint32_t kindText, int32_t id) {
    char row[256];
    std::snprintf(row, sizeof row, "%s%s%s %ld", text.c_str(), ": ", Menu_Text(kindText).c_str(),
                  static_cast<long>(id));
    return row;
}

// Compares the id alone, not the kind. A null entity or one without a ref array answers false.
bool HasRef(EntData* e, int32_t id) {
    for (int32_t i = 0; e && e->Refs && i < e->NumRefs; ++i)
        if (e->Refs[i].index == id)
            return true;
    return false;
}

bool IsBody(EntData* e) { return e && (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE)); }

void DrawTarget() {
    if (gAppContext && gAppContext->activeWindow >= 0)
        SelectDrawWindow(gAppContext->activeWindow, 0);
}

}  // namespace

void PickObject_SetScript(PickObjectScript script) { gScript = std::move(script); }

// The caller must keep index below the hit count, since only null hits and negative indices are
// caught here. An edge hit, or a face whose maker is not found, answers the hit entity itself.
EntData* PickObj_ResolveFeature(SelHit* hits, int16_t index) {
    if (!hits || index < 0)
        return nullptr;
    SelHit& hit = hits[index];
    EntData* e = hit.entity;
    if (e && e->IsType(QEN_SOLID) && hit.kind == kFaceHit) {
        SolidClass* maker = nullptr;
        if (FindHistorySolid(e, hit.Index(0), &maker, 1, 0) && maker)
            return maker;
    }
    return e;
}

qenPickObjDlgC::qenPickObjDlgC(SelHit* hits, int16_t* hitCount, const SelFilter* filter,
                               uint32_t flags, uint32_t style)
    : qenDialog(kIdDialog, Menu_Text(kTitle).c_str(), R(0, 0, 170, 197), flags | kOutsideEvent,
                style, "Pick Object"),
      hits_(hits),
      hitCount_(hitCount),
      filter_(filter) {
    // These rectangles are provisional: Place sizes the list and moves the buttons once the number
    // of rows is known.
    list_ = new qenListControl(this, kListId, 0x10000000u, R(0, 0, 170, 200), 0);
    AddControl(list_);
    AddControl(new qenPushBtnControl(this, kIdOk, 0x20000001u, Menu_Text(kOkText).c_str(), R(5, 0, 80, 19)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(), R(90, 0, 165, 19)));
}

qenPickObjDlgC::qenPickObjDlgC(const PopupArgs& args)
    : qenPickObjDlgC(args.hits, args.hitCount, args.filter, kPopupFlags, 0) {
    // Setting the group after the delegated constructor is early enough, because the rows are
    // built only when the shown event arrives.
    group_ = args.group;
    groupLabel_ = args.label;
}

// applied_ starts true and FillList clears it, so a list that was never filled changes nothing
// here.
qenPickObjDlgC::~qenPickObjDlgC() {
    // A list that ended by a way of its own (its window destroyed, the program quitting) gives
    // every candidate its highlight back.
    if (!applied_)
        ApplyChoice(0);
}

// A caller's count of 14 gives 10, and a missing count gives 0. The count is read anew on each
// call, so writing 0 to it ends later loops over the candidates.
int16_t qenPickObjDlgC::HitCount() const {
    if (!hitCount_)
        return 0;
    return std::min<int16_t>(*hitCount_, kMaxRows);
}

bool qenPickObjDlgC::Alive(EntData* entity) const {
    if (!entity)
        return false;
    // Only the pointer values are compared; the candidate itself is not read, so a pointer to a
    // freed entity can still be asked about.
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (n->GetEnt() == entity)
            return true;
    return false;
}

// rowMap_, texts_ and the list control grow together, so one row number fits all three. A hit of
// -1 marks the group's row, which has no hit record.
void qenPickObjDlgC::AddRow(const std::string& text, int32_t hit) {
    const std::string row = text.substr(0, 255);
    rowMap_.push_back(hit);
    texts_.push_back(row);
    if (list_)
        list_->Add(row.c_str());
}

void qenPickObjDlgC::FillList() {
    rowMap_.clear();
    texts_.clear();
    marked_.clear();
    if (list_)
        list_->ResetList();
    // Faces of one feature give the same text, and only the first gets the feature row. If hits 0
    // and 2 both read "Part:Hole", there is one such row and it leads to hit 0.
    std::unordered_set<std::string> featureRows;
    // The group's row comes first and shifts the others: with a label, hit 0 sits in row 1 or
    // later. Rows must therefore go through rowMap_ to reach hits_.
    if (!groupLabel_.empty())
        AddRow(groupLabel_, -1);
    const uint32_t options = filter_->pickFlags;
    for (int16_t i = 0; i < HitCount(); ++i) {
        SelHit& hit = hits_[i];
        EntData* e = hit.entity;
        if (!e)
            continue;
        const bool face = hit.kind == kFaceHit, edge = hit.kind == kEdgeHit;
        const int32_t id = hit.Index(0);
        bool offered = true;
        if (e->GetCategory() == QEN_SOLID) {
            char display[256] = {};
            std::string text = GetEntityDisplayName(e, display, sizeof display);
            bool featureRow = false;
            if ((options & kByFeature) && (face || edge)) {
                EntData* feature = PickObj_ResolveFeature(hits_, i);
                auto* solid = dynamic_cast<SolidClass*>(feature);
                // A primitive solid or a feature of subtype kBodyOnly gets no feature row; its hit
                // goes on to the face, edge or whole-body choices below.
                if (feature && !(solid && solid->IsPrimitive()) && feature->Header.subtype != kBodyOnly) {
                    char name[256] = {};
                    feature->GetDefaultName(name, sizeof name, 1);
                    text += ":";
                    text += name;
                    featureRow = true;
                    if (featureRows.insert(text).second)
                        AddRow(text, i);
                }
            }
            // This is tested apart from the feature row, so with kByFeature and kFaces both set
            // one face can give two rows, the feature's and its own.
            if ((options & kFaces) && face)
                AddRow(SubRow(text, kFaceText, id), i);
            else if ((options & kEdges) && edge)
                AddRow(SubRow(text, kEdgeText, id), i);
            else if (featureRow || e->NumRefs > 0)
                offered = false;
            else
                AddRow(text, i);
        } else if (e->GetCategory() == QEN_ASURFACE && (options & kEdges) && edge) {
            AddRow(SubRow(NameOf(e), kEdgeText, id), i);
        } else {
            AddRow(NameOf(e), i);
        }
        if (!offered)
            continue;
        // Each entity's highlight of before goes into its work mark once, then it is shown
        // plain while the list is open.
        bool known = false;
        // One entity can be hit twice, say on two faces. Saving it a second time would replace the
        // kept highlight with the 0 written below.
        for (EntData* m : marked_)
            known = known || m == e;
        if (!known) {
            marked_.push_back(e);
            e->Header.workMark = e->Header.highlight;
            e->SetHighlighted(0);
            DrawTarget();
            e->Draw(5);
        }
    }
    // From here on there are highlights to give back, so ApplyChoice must do its work again.
    applied_ = false;
}

// Three rows of 16 give a height of 3 * 16 + 4 = 52: the list spans 0 to 51 and the buttons 57 to
// 76. It needs the rows from FillList to be in place.
void qenPickObjDlgC::Place(int16_t cursorX, int16_t cursorY) {
    if (!list_)
        return;
    int16_t rows = static_cast<int16_t>(rowMap_.size());
    Rect16 item{0, 0, -1, -1};
    // Used when the list cannot give the rectangle of its first item, or gives an empty one.
    int16_t itemHeight = 16;
    if (list_->GetItemRect(0, &item) && item.bottom > item.top)
        itemHeight = static_cast<int16_t>(item.bottom - item.top);
    const int16_t height = static_cast<int16_t>(rows * itemHeight + 4);
    list_->SetRect(R(0, 0, kListWidth - 1, height - 1), 1, 0);
    SetItemRect(kIdOk, R(5, height + 5, 80, height + 24));
    SetItemRect(kIdCancel, R(90, height + 5, 165, height + 24));
    // The list goes beside the cursor, clear of the pick box: to its right, or to its left when
    // it would pass the work area's right edge; moved up when it would pass the bottom.
    const int16_t gap = static_cast<int16_t>(2 * Select_PickBoxSize() + 5);
    int32_t wl = 0, wt = 0, wr = 0, wb = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&wl, &wt, &wr, &wb, &flag, 1, 0);
    int left = cursorX + gap;
    SetRect(R(left, cursorY, left + kListWidth - 1, cursorY + height - 1), 1, 1);
    Rect16 window{};
    if (GetRect(&window, 0) && window.right > wr) {
        // With the cursor at 400 and a gap of 15, the window starts at 415. If that passes the
        // right edge, moved is 400 - 15 - 170 = 215, and the window shifts by -200 to end left of
        // the cursor.
        const int moved = cursorX - gap - kListWidth;
        MoveBy(Point16{static_cast<int16_t>(moved - left), 0});
        left = moved;
    }
    // The rectangle is fetched again because the window may just have moved. A bottom 30 past the
    // work area moves it up by 30.
    if (GetRect(&window, 0) && window.bottom > wb)
        MoveBy(Point16{0, static_cast<int16_t>(wb - window.bottom)});
}

bool qenPickObjDlgC::TrackRow(int16_t x, int16_t y) {
    if (!list_)
        return false;
    int16_t row = -1;
    list_->ItemFromPoint(Point16{x, y}, &row, 1, nullptr, 0);
    // A point off the rows keeps the current row, and staying on the same row answers false, which
    // spares a redraw on every small mouse move.
    if (row < 0 || row >= static_cast<int16_t>(rowMap_.size()) || row == currentRow_)
        return false;
    // Set before the list's own selection, so that a selection event caused by the next call finds
    // the row already current and is passed over in OnListEvent.
    currentRow_ = row;
    list_->SetSelection(row);
    return true;
}

// Works on the entities directly and may run many times. Refs it adds are noted in addedRefs_ so
// that ApplyChoice(0) can take them back.
void qenPickObjDlgC::UpdateHighlight() {
    if (currentRow_ < 0 || currentRow_ >= static_cast<int32_t>(rowMap_.size()))
        return;
    const int32_t chosen = rowMap_[static_cast<size_t>(currentRow_)];
    DrawTarget();
    const bool groupChosen = !group_.empty() && currentRow_ == 0 && chosen < 0;
    const uint32_t options = filter_->pickFlags;
    if (!group_.empty()) {
        if (groupChosen) {
            // Candidates are cleared before the group is set, because an entity that belongs to
            // both must end highlighted.
            for (int16_t i = 0; i < HitCount(); ++i)
                if (Alive(hits_[i].entity))
                    hits_[i].entity->SetHighlighted(0);
            for (EntData* g : group_)
                if (Alive(g))
                    g->SetHighlighted(1);
        } else {
            for (EntData* g : group_)
                if (Alive(g))
                    g->SetHighlighted(0);
        }
    }
    if (!groupChosen) {
        EntData* chosenEntity = chosen >= 0 ? hits_[chosen].entity : nullptr;
        for (int16_t i = 0; i < HitCount(); ++i) {
            SelHit& hit = hits_[i];
            EntData* e = hit.entity;
            if (!Alive(e))
                continue;
            // Compares entities, not hit numbers, so several hits on the chosen entity agree and a
            // later one does not switch it off again.
            e->SetHighlighted(e == chosenEntity ? 1 : 0);
            if (!IsBody(e))
                continue;
            const bool face = hit.kind == kFaceHit && (options & (kByFeature | kFaces));
            const bool edge = hit.kind == kEdgeHit && (options & (kByFeature | kEdges));
            if (!face && !edge)
                continue;
            const int32_t id = hit.Index(0);
            if (i == chosen) {
                // A ref already present is neither added twice nor noted, so cancelling does not
                // take it back as one of the hover's own.
                if (!HasRef(e, id)) {
                    e->AddRef(id, hit.kind);
                    addedRefs_.push_back({e, id, hit.kind});
                }
            } else {
                e->RemoveRef(id, hit.kind);
            }
        }
    }
    // The plain ones first, so that a shared edge ends drawn highlighted.
    for (int16_t i = 0; i < HitCount(); ++i)
        if (Alive(hits_[i].entity) && !hits_[i].entity->IsHighlighted(255))
            hits_[i].entity->Draw(5);
    if (!group_.empty() && !groupChosen)
        for (EntData* g : group_)
            if (Alive(g))
                g->Draw(5);
    if (groupChosen) {
        for (EntData* g : group_)
            if (Alive(g))
                g->Draw(5);
    } else {
        for (int16_t i = 0; i < HitCount(); ++i)
            if (Alive(hits_[i].entity) && hits_[i].entity->IsHighlighted(255))
                hits_[i].entity->Draw(5);
    }
}

// The first call decides. After a pick has called this with 1, a close event or the destructor
// calling it with 0 returns at once and cannot undo the choice.
void qenPickObjDlgC::ApplyChoice(int16_t picked) {
    if (applied_)
        return;
    applied_ = true;
    const bool groupChosen = picked && !group_.empty() && currentRow_ == 0 && !rowMap_.empty() &&
                             rowMap_[0] < 0;
    const int32_t chosen = currentRow_ >= 0 && currentRow_ < static_cast<int32_t>(rowMap_.size())
                               ? rowMap_[static_cast<size_t>(currentRow_)]
                               : -1;
    DrawTarget();
    if (groupChosen) {
        for (int16_t i = 0; i < HitCount(); ++i)
            if (Alive(hits_[i].entity)) {
                hits_[i].entity->Draw(5);
                hits_[i].entity->SetHighlighted(0);
            }
        for (EntData* g : group_)
            if (Alive(g)) {
                g->Draw(5);
                g->SetHighlighted(1);
            }
        // Must follow the loop over the candidates, since HitCount reads this same count and would
        // then give 0.
        if (hitCount_)
            *hitCount_ = 0;
    } else {
        EntData* chosenEntity = picked && chosen >= 0 ? hits_[chosen].entity : nullptr;
        // Nothing picked: the faces and edges shown while hovering are taken back.
        if (!picked)
            for (const AddedRef& r : addedRefs_)
                if (Alive(r.entity) && HasRef(r.entity, r.id))
                    r.entity->RemoveRef(r.id, r.kind);
        for (EntData* e : marked_) {
            if (!Alive(e))
                continue;
            // An entity highlighted before opening has a work mark of 1; if hovering left it at 0,
            // it is set back to 1 and redrawn. With a pick, the choice is then laid over this
            // restored state.
            const uint8_t before = static_cast<uint8_t>(e->Header.workMark);
            if (e->Header.highlight != before) {
                e->SetHighlighted(before);
                e->Draw(5);
            }
            e->Header.workMark = 0;
            if (picked)
                e->SetHighlighted(e == chosenEntity ? 1 : 0);
        }
    }
    marked_.clear();
    addedRefs_.clear();
    // With no rows left, a late TrackRow or UpdateHighlight finds no valid row and does nothing.
    rowMap_.clear();
}

void qenPickObjDlgC::OnOpen(qenEvent* event) {
    if (event->reason == kEvDlgShown) {
        // Must come before FillList, which reads the filter and the hit records without testing
        // them.
        if (!hits_ || !filter_ || !hitCount_) {
            End(0);
            event->handled = 1;
            return;
        }
        FillList();
        // Every candidate may have been null or passed over; an empty list is not shown but ended
        // as if nothing was picked.
        if (rowMap_.empty()) {
            ApplyChoice(0);
            End(0);
            event->handled = 1;
            return;
        }
        Place(event->x, event->y);
        if (gScript) {
            // A test answers for the user: the answer is hovered, then clicked.
            const int row = gScript(texts_);
            if (row >= 0 && row < static_cast<int>(rowMap_.size())) {
                currentRow_ = row;
                if (list_)
                    list_->SetSelection(static_cast<int16_t>(row));
                // Reads currentRow_, so the row is set first. The same two calls as for a real
                // click follow, which lets a script exercise the hover and the pick.
                UpdateHighlight();
                ApplyChoice(1);
                End(1);
            } else {
                ApplyChoice(0);
                End(0);
            }
            event->handled = 1;
        }
        // When a user is to answer, the shown event is left unhandled and the list stays open.
        return;
    }
    if (event->reason == kEvDlgClose || event->reason == kEvDlgPressOutside)
        ApplyChoice(0);  // the toolkit then ends the list with 0
}

void qenPickObjDlgC::OnListEvent(qenEvent* event) {
    // Events that still arrive after End must not move the highlight again.
    if (!quickMode_ || IsEnded())
        return;
    if (event->group == kEvGroupBasic && event->reason == kEvMouseMove) {
        if (TrackRow(event->x, event->y))
            UpdateHighlight();
        return;
    }
    // Bit 1 must be set and bits 2 and 128 clear: a state of 1 passes, while 3 and 129 do not.
    const bool leftPress = event->group == kEvGroupBasic && event->reason == kEvMouseBtn &&
                           (event->state & 1) && !(event->state & (2 | 128));
    if (leftPress) {
        // A click on a row picks it (the list itself does not tell a click on its current row).
        TrackRow(event->x, event->y);
        // A press before any row has become current picks nothing and leaves the list open.
        if (currentRow_ < 0)
            return;
        // Run whatever TrackRow answered, because the pressed row is often the current one already
        // through hovering.
        UpdateHighlight();
        ApplyChoice(1);
        End(1);
        event->handled = 1;
        return;
    }
    // A double click only refreshes the highlight; the pick itself belongs to the press.
    if (event->reason == kEvListDblClk) {
        UpdateHighlight();
        event->handled = 1;
    } else if (event->reason == kEvSelChange && event->group == kEvGroupList) {
        // A press on a row has picked it already; what changes the selection here is the
        // keyboard, whose arrows move over the rows as the pointer does (Return picks).
        int16_t row = -1;
        if (list_ && list_->GetSelectedIndex(&row, nullptr, 0) && row >= 0 &&
            row < static_cast<int16_t>(rowMap_.size()) && row != currentRow_) {
            currentRow_ = row;
            UpdateHighlight();
        }
        event->handled = 1;
    }
}

// Both buttons settle the highlights before End. The dialog's own events go to OnOpen, which also
// takes closing and outside presses, and the list's events go to OnListEvent.
void qenPickObjDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (id == kIdOk && event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        ApplyChoice(1);
        End(1);
        event->handled = 1;
    } else if (id == kIdCancel && event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        ApplyChoice(0);
        End(0);
        event->handled = 1;
    } else if (id == kIdDialog && event->group == kEvGroupDlg) {
        OnOpen(event);
    } else if (id == kListId) {
        OnListEvent(event);
    }
    // Tested after the branches above and for any item, so a press with bit 2 set beeps wherever
    // it lands.
    if (event->reason == kEvMouseBtn && event->group == kEvGroupBasic && (event->state & 2))
        Win_Beep();
}
