// Picking: the pick loop, the click and box picks, containment, applying a hit to the
// selection, sub-element toggles and the pick at a given rectangle.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/istring.h"
#include "base/text_utils.h"
#include "curves/curve_class.h"
#include "curves/curve_nearest_points.h"
#include "document/active_view.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "prefs/grid_prefs_group.h"
#include "select/pick_object.h"
#include "select/select_pick.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

// A break flag of this value ends a wait for input without spoiling the pick. Pick and
// PickInWindow lower it to 0 before working out their result, so what was gathered still counts,
// whereas another non-zero value makes them return false.
constexpr uint8_t kBreakSelectAll = 101;

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

void MakeDrawTarget() {
    if (ActiveWindow() >= 0)
        SelectDrawWindow(ActiveWindow(), 0);
}

// The hit tests compare the pick square with screen and view boxes cached on the entities, so each
// pick calls this before it walks the entity list. Without it a pick after an edit would be tested
// against the old boxes.
void RefreshStaleExtents() {
    if (gDocument && gDocument->extentsDirty)
        UpdateAllExtents(1);
}

bool AnyTypeFlagClear(const SelFilter* f) {
    for (int32_t i = 0; i < kSelTypeFlags; ++i)
        if (!f->typeFlags[i])
            return true;
    return false;
}

// The pick cursor of a filter: 11 when it leaves out some entity type, else 0.
void SetPickCursor(const SelFilter* f) {
    if (f->pickCursor)
        EVT_Cursor(1, AnyTypeFlagClear(f) ? 11 : 0, ActiveWindow());
}

void RestoreToolCursor(const SelFilter* f) {
    if (f->pickCursor)
        EVT_Cursor(2, 0, ActiveWindow());
}

// Without a layer table nothing is filtered out by layer.
bool LayerShown(EntData* e) {
    return !DocLayers() || DocLayers()->IsVisible(static_cast<uint16_t>(e->GetLayer()));
}

// What every pick asks of an entity before it is tested.
// An entity that another one replaced (a feature's input, a transformed copy's source) is no
// longer on screen: only what replaced it is picked.
bool Pickable(const SelectSet& set, EntData* e, const SelFilter* f) {
    // Members of groups (and entities used up by another) are picked through their owner.
    return e && (e->Header.shown || f->pickHidden) && (e->Header.consumed == 0 || f->pickHidden) &&
           (!e->Header.locked || f->pickLocked) &&
           e->Header.pickExcluded == 0 && !e->IsDeleted(255) && set.FilterAccepts(e, f, 0) &&
           LayerShown(e) && Select_InCurrentDrawingView(e);
}

bool IsSolidOrSurface(EntData* e) {
    const int16_t c = e->GetCategory();
    return c == QEN_SOLID || c == QEN_ASURFACE;
}

bool HasRef(EntData* e, int32_t id) {
    for (int32_t i = 0; i < e->NumRefs; ++i)
        if (e->Refs[i].index == id)
            return true;
    return false;
}

// The highlight bytes of the hit entities before the chooser ran.
struct SavedState {
    EntData* entity;
    uint8_t selected;
};
// The table is filled by SaveSelectedState and read back by ResolveAmbiguity on a cancel or by
// KeepChosenHit otherwise. It holds plain entity pointers, so its content is meant for one
// HitTestAll run, which sets the count to 0 at its start.
SavedState gSaved[kSelHitRecords];
int16_t gSavedCount = 0;

// An entity with several hit records is stored several times. That does no harm as long as every
// state is read before the first highlight is changed: the repeated entries then hold the same
// value and restore the same state.
void SaveSelectedState(SelHit* hits, int16_t n) {
    gSavedCount = 0;
    for (int16_t i = 0; i < n && gSavedCount < kSelHitRecords; ++i)
        if (EntData* e = hits[i].entity)
            gSaved[gSavedCount++] = {e, static_cast<uint8_t>(e->IsHighlighted(255))};
}

// The drafting assistant's aperture (its pick distance in pixels) in view-plane units.
double ApertureInView() {
    const int16_t pixels = PREFS_DraftAsstSettings().aperture;
    if (!gCurrentView)
        return pixels;
    // Two pixels on one row are converted and subtracted, so the view's origin drops out and only
    // its scale remains. If 10 pixels span 2.5 view units, an aperture of 10 gives 2.5. Without a
    // view the pixel count itself is the answer.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    gCurrentView->PixelToView(0, 0, &x0, &y0, &z);
    gCurrentView->PixelToView(pixels, 0, &x1, &y1, &z);
    return std::fabs(x1 - x0);
}

// ---- the hooks of the picks ----
// The event layer calls the first event hook as the Shift gesture changes: its state (the
// clock value at which Shift went down, -1 just released, 0 idle) is the press stamp the hooks
// compare, and the Ctrl-with-Shift gesture the second press word.
constexpr uint32_t kMorePicksSuffix = 912;
constexpr uint32_t kPickMoreMessage = 891;

int16_t gMultiPickContinue = 0;   // the pick loop keeps going while set
// The stamps start at -2, which is neither the idle 0 nor the released -1, so the first real press
// differs from the remembered one and counts as new.
int32_t gMultiPickStamp = -2;
std::string gPickPrompt;          // the message line's prompt when the pick started
int16_t gPickInWindowEnded = 0;
int32_t gPickInWindowStamp = -2;
int32_t gPickMoreStamp = -2;      // Select_PickMoreHook's
int16_t gPickMoreEnded = 0;
int32_t gPickMoreLoopStamp = -2;  // the pick-more loop's own hook

int32_t PressStamp() { return gAppContext ? gAppContext->inputCells[kCellShift] : 0; }
int32_t SecondPressWord() { return gAppContext ? gAppContext->inputCells[kCellCtrlShift] : 0; }
// Answers true once per press, because the hooks can be called again while the same Shift press
// lasts. With -2 remembered, stamp 5000 answers true and is stored, a second 5000 answers false,
// and -1 or 0 answers false without touching the stored value.
bool IsNewStamp(int32_t stamp, int32_t* last) {
    if (stamp == 0 || stamp == -1 || stamp == *last)
        return false;
    *last = stamp;
    return true;
}

void SetFirstHook(AppHook16 hook) {
    if (gAppContext)
        gAppContext->SetCallback1(hook);
}

// Letting Shift go raises gPickInWindowEnded, which stops PickInWindow's loop and makes its result
// false. A new press lowers the flag again and answers 2, while a repeated call for the same press
// answers 0 and changes nothing.
int16_t PickInWindowHook(int16_t) {
    const int32_t stamp = PressStamp();
    if (stamp == -1 || stamp == 0) {
        MsgLine_Show(5, 0, nullptr);
        gPickInWindowEnded = 1;
        return 0;
    }
    if (IsNewStamp(stamp, &gPickInWindowStamp)) {
        gPickInWindowEnded = 0;
        return 2;
    }
    return 0;
}

// Works with PickMoreLoop: the release raises gPickMoreEnded, the loop's normal way out. The loop
// stores the current stamp before installing this hook, so the press that opened it is not
// reported as a new one.
int16_t PickMoreLoopHook(int16_t) {
    const int32_t stamp = PressStamp();
    if (stamp == -1 || stamp == 0) {
        gPickMoreEnded = 1;
        MsgLine_Show(5, 0, nullptr);
        return 0;
    }
    return IsNewStamp(stamp, &gPickMoreLoopStamp) ? 2 : 0;
}

// One read of a pick loop: a press in the window becomes a pixel rectangle (click or box);
// false for any other input.
bool ReadPress(int16_t window, uint8_t readMode, int16_t* rect, int16_t* clicked) {
    int16_t x = 0, y = 0, button = 0, at = -1;
    uint8_t key = kKeyNone;
    EVT_ReadInput(&x, &y, &key, &button, readMode ? 2 : 0, &at);
    // The window that got the press must be the one the pick began in; a press in another window
    // reads as no press, and the caller decides whether to go on waiting.
    if (gBreakFlag || button == 0 || at < 0 || at != window || !Win_LastMessageWasButtonDown())
        return false;
    Select_TrackPickRect(x, y, at, rect, clicked);
    // The break flag may rise while the rectangle is being dragged. The rectangle is filled by
    // then, but false tells the caller not to use it.
    return gBreakFlag == 0;
}

// A point of the model in the view's projection, its depth dropped.
Pt3D FlatInView(const Pt3D& p) {
    // The projection works in place, so it is done on a copy and the caller's model point stays as
    // it is. With the depth set to 0, the length between two such points is their distance as seen
    // in the view, not in space.
    Pt3D v = p;
    if (gCurrentView)
        gCurrentView->ProjectPoints(1, &v, 0);
    v.z = 0.0;
    return v;
}

// The point of a curve nearest to a point as the view shows them; without one, the nearer of
// its two ends (the start on a tie).
bool NearestPointOnCurve(EntData* curve, const Pt3D& point, Pt3D* out) {
    if (NearestPointOnEntity(curve, point, out))
        return true;
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c)
        return false;
    // Parameters 0 and 1 are the curve's ends. Only the comparison is made in the flattened view;
    // the point handed out is the model point. When the entity is no CurveClass, the function has
    // already returned false and left this fallback's output unwritten.
    Pt3D start, end;
    c->Evaluate(0, 0.0, &start, nullptr);
    c->Evaluate(0, 1.0, &end, nullptr);
    const Pt3D at = FlatInView(point);
    *out = (FlatInView(end) - at).Length() < (FlatInView(start) - at).Length() ? end : start;
    return true;
}

} // namespace

void Select_TrackPickRect(int16_t x, int16_t y, int16_t window, int16_t* rect, int16_t* clicked) {
    SelectDrawWindow(window, 0);
    int16_t ex = x, ey = y;
    W2D_TrackRubberRect(x, y, &ex, &ey);
    W2D_SetPen(1, 1, 1);
    // The drafting assistant's mark follows the pointer to where the button went up: the box
    // took the moves on the way, and no further event need come before the next move.
    DraftAsst::Track(ex, ey, 0, kKeyNone);
    // The drag may go in any direction, so the corners are sorted to left, top, right, bottom, the
    // order that Select_MakePickBox relies on.
    rect[0] = std::min(x, ex);
    rect[1] = std::min(y, ey);
    rect[2] = std::max(x, ex);
    rect[3] = std::max(y, ey);
    // Both sides must stay under 4 pixels. A press at 100,100 released at 103,102 is a click, and
    // with a pick size of 8 becomes the square 96,96 to 104,104. Released at 104,100 it is a box,
    // even though its height is 0.
    const bool click = rect[2] - rect[0] < 4 && rect[3] - rect[1] < 4;
    if (click) {
        // A click: the pick square around the press.
        const int16_t size = Select_PickBoxSize();
        rect[0] = static_cast<int16_t>(x - size / 2);
        rect[1] = static_cast<int16_t>(y - size / 2);
        rect[2] = static_cast<int16_t>(rect[0] + size);
        rect[3] = static_cast<int16_t>(rect[1] + size);
    }
    // Callers need this flag because the rectangle alone does not tell the two cases apart: a
    // small dragged box can have the very size of the pick square. It may be null when the caller
    // does not care.
    if (clicked)
        *clicked = click ? 1 : 0;
}

// A missing preference group or a size of 0 or less falls back to 8 pixels, so the pick square is
// never empty.
int16_t Select_PickBoxSize() {
    const qenSelectPrefsGroup* g = PREFS_GetSelectGroup();
    return g && g->GetPickBoxSize() > 0 ? g->GetPickBoxSize() : 8;
}

void Select_MakePickBox(const int16_t* rect, double* box) {
    double x1 = rect[0], y1 = rect[1], x2 = rect[2], y2 = rect[3];
    if (gCurrentView) {
        double z = 0;
        gCurrentView->PixelToView(rect[0], rect[1], &x1, &y1, &z);
        gCurrentView->PixelToView(rect[2], rect[3], &x2, &y2, &z);
    } else {
        // Without a view the pixel y grows downward over the view plane's y.
        y1 = -y1;
        y2 = -y2;
    }
    // The box is stored as lowest x, lowest y, highest x, highest y. Pixel rows grow downward, so
    // the rectangle's bottom edge supplies the lowest y. Without a view, the pixels 10,20,18,28
    // become the box 10,-28,18,-20.
    box[0] = x1;
    box[1] = y2;
    box[2] = x2;
    box[3] = y1;
}

// ---- applying hits ------------------------------------------------------------------------------------

bool SelectSet::ToggleRefs(EntData* entity, int32_t n, const int32_t* ids, int16_t redraw) {
    if (!entity || !ids)
        return false;
    bool added = false;
    // Each id flips between referenced and not. An entity with references 3 and 5 given the ids 5
    // and 7 ends with 3 and 7, and the answer is true because 7 was added. Callers add an item to
    // the set only on true, so a toggle that merely removes adds nothing.
    for (int32_t i = 0; i < n; ++i) {
        if (!HasRef(entity, ids[i])) {
            entity->AddRef(ids[i], 1);
            added = true;
        } else {
            RemoveIndex(entity, ids[i]);
            entity->RemoveRef(ids[i], 1);
        }
    }
    if (redraw)
        entity->Draw(0);
    return added;
}

bool SelectSet::DeselectSubEntity(EntData* entity, int32_t id) {
    // Removing the item from the set comes first and decides the answer: if the set holds no such
    // item, the entity keeps its highlight and references. The id -1 stands for the entity as a
    // whole.
    if (!entity || !RemoveIndex(entity, id))
        return false;
    if (entity->IsType(QEN_GROUP))
        Group_UnhighlightMembers(entity);
    entity->SetHighlighted(0);
    for (int32_t i = 0; i < entity->NumRefs; ++i)
        if (entity->Refs[i].index == id) {
            // The reference is removed with the role it was stored under, and the walk stops
            // there, so it does not continue over an array that has just been changed.
            entity->RemoveRef(id, entity->Refs[i].role);
            break;
        }
    // The highlight was taken off above. If a sub-element was removed while another item of the
    // same entity is still in the set, the entity has to show as selected again.
    if (id != -1 && FindItem(entity) >= 0)
        entity->SetHighlighted(1);
    // The entity (or the sub-element, drawn back in its own colour by the solid's drawing)
    // is drawn again.
    entity->Draw(5);
    return true;
}

int16_t SelectSet::ApplyHit(const SelFilter* f, EntData* entity, SelHit* hit, int16_t markFlag) {
    // A hitCount of 0 blocks the call, so whoever applies a hit must have set the count. BoxSelect
    // does this by hand after EntityInBox, which resets it.
    if (!entity || !hit || hitCount == 0)
        return 0;
    int16_t state = entity->IsHighlighted(255);
    // State 0 means add, 1 means the entity is already selected, 2 means this very sub-element is.
    // With flag 2 or 4 and face 3 of a solid selected, a hit on face 3 gives 2 and removes that
    // face, while a hit on face 7 gives 0 and adds it beside the first.
    if (state != 0) {
        if (!(f->pickFlags & (2 | 4)) || !IsSolidOrSurface(entity)) {
            state = 1;
        } else {
            state = 0;
            for (int32_t i = 0; i < count; ++i)
                if (list[i].entity == entity && list[i].Index(0) == hit->Index(0))
                    state = 2;
        }
    }
    // With reselect set, a state of 1 falls through and the hit is added again instead of being
    // taken off. State 2 is removed either way.
    if (state == 2 || (state != 0 && !f->reselect)) {
        DeselectSubEntity(entity, state == 2 ? hit->Index(0) : -1);
        return 1;
    }
    // In point editing the hit points are toggled as references of the entity, so a second pick on
    // a point takes it off. The answer is 1 even when the toggle only removed points.
    if (hit->kind == 1 && (entity->Header.editMode & 1) && pointSelect == 1 &&
        !entity->IsType(QEN_POINT)) {
        if (ToggleRefs(entity, hit->indexCount, hit->indices, hit->drawNow))
            AddItem(hit, 0, 0);
        return 1;
    }
    // The mark is set just for the window case of BoxSelect, the one caller here that passes a
    // non-zero markFlag.
    const int16_t added = AddItem(hit, f->selectMode, 0);
    if (markFlag)
        entity->SetFlags(ENT_FLAG_SELECT_MARK);
    return added;
}

// ---- the click -------------------------------------------------------------------------------------

namespace {

// Turns the raw hits into distinct candidates and asks the user when there are several. It does
// not return the choice: the chooser leaves it as a highlight or reference on the entities, so
// KeepChosenHit has to run next to read the mark and restore the old states.
void ResolveAmbiguity(SelectSet& set, const SelFilter* f, int32_t chooserArg,
                      const char* chooserText) {
    SelHit* hits = set.hitList;
    const uint32_t flags = f->pickFlags;
    // Sub-element hits become one hit per index.
    const auto split = [&](uint8_t kind, int16_t category) {
        // The count is taken before the loop, since new records are appended to the same table and
        // must not be visited again.
        const int16_t n = set.hitCount;
        for (int16_t i = 0; i < n; ++i) {
            SelHit& h = hits[i];
            if (!h.entity || h.kind != kind || h.entity->GetCategory() != category)
                continue;
            // The first index stays in the original record and the others move to new ones. A hit
            // with indices 4, 9 and 12 keeps 4 and yields two more records, for 9 and 12. If the
            // table fills up, the remaining indices are dropped.
            for (int32_t k = 1; k < h.indexCount && set.hitCount < kSelHitRecords; ++k) {
                SelHit& extra = hits[set.hitCount++];
                SelHit_Reset(&extra);
                extra.entity = h.entity;
                extra.kind = h.kind;
                extra.pickData[0] = h.pickData[0];
                extra.pickData[1] = h.pickData[1];
                extra.indices[0] = h.indices[k];
                extra.indexCount = 1;
                // A record carries fewer points than it may carry indices. Beyond that limit the
                // new record keeps the point that SelHit_Reset gave it.
                if (k < SelHit::kMaxPoints)
                    extra.points[0] = h.points[k];
            }
            if (h.indexCount > 1) {
                for (int32_t k = 1; k < h.indexCount; ++k)
                    h.indices[k] = -1;
                h.indexCount = 1;
            }
        }
    };
    // Flag 2 goes with hits of kind 5 and flag 4 with kind 6, while 16 admits both. The candidate
    // count below uses the same pairing.
    if (flags & (2 | 4 | 16)) {
        split(6, QEN_SOLID);
        split(5, QEN_SOLID);
    }
    if (flags & (2 | 16))
        split(5, QEN_ASURFACE);
    int32_t candidates = 0;
    for (int16_t i = 0; i < set.hitCount; ++i) {
        const SelHit& h = hits[i];
        if (!h.entity)
            continue;
        // A curve that already has references adds nothing to the count. If such curves are the
        // only hits, the count stays 0, no chooser opens unless the caller forces one, and the
        // last step of this function deselects the hit references instead.
        if (h.entity->GetCategory() == ENT_CATEGORY_CURVE)
            candidates += h.entity->NumRefs == 0 ? 1 : 0;
        else if ((h.kind == 5 && (flags & (2 | 16))) || (h.kind == 6 && (flags & (4 | 16))))
            candidates += h.indexCount;
        else
            candidates += 1;
    }
    // One candidate needs no question, but a non-zero chooserArg opens the chooser even then.
    // Messages still waiting are run before the states are saved, so a highlight they change is
    // saved in its new state.
    if (candidates >= 2 || chooserArg != 0) {
        while (Win_PeekAndDispatch()) {
        }
        SaveSelectedState(hits, set.hitCount);
        // Only the chooser's mark may show which candidate was chosen.
        for (int16_t s = 0; s < gSavedCount; ++s)
            gSaved[s].entity->SetHighlighted(0);
        // The list works on a copy of the filter; a group offered by the caller comes first.
        const SelFilter filterCopy = *f;
        qenPickObjDlgC::PopupArgs args;
        args.hits = hits;
        args.hitCount = &set.hitCount;
        args.filter = &filterCopy;
        if (chooserArg != 0 && chooserText)
            args.label = chooserText;
        int16_t chosen = 0;
        // A caller that forces the chooser with an empty text ends up here too, since the label is
        // set only from a given text and an empty one leaves it empty.
        if (args.label.empty()) {
            qenPickObjDlgC chooser(hits, &set.hitCount, &filterCopy, 0xc000001u, 0);
            chosen = chooser.DoModal();
        } else {
            qenPickObjDlgC chooser(args);
            chosen = chooser.DoModal();
        }
        // On a cancel the hit count becomes 0, so KeepChosenHit returns early and nothing is
        // applied. The save table is emptied after the restore so that the states are not written
        // back a second time.
        if (chosen == 0) {
            set.hitCount = 0;
            for (int16_t s = 0; s < gSavedCount; ++s)
                gSaved[s].entity->SetHighlighted(gSaved[s].selected);
            gSavedCount = 0;
        }
        // Set after a cancel as well: it records that the user was asked, not that something was
        // chosen.
        set.chooserShown = 1;
    }
    if (candidates == 0)
        for (int16_t i = 0; i < set.hitCount; ++i)
            if (hits[i].entity && hits[i].entity->NumRefs > 0)
                set.DeselectSubEntity(hits[i].entity, hits[i].Index(0));
}

// Reads the chooser's mark off the entities and reduces the hit list to that record. Finding the
// mark must come before the saved states go back, because restoring overwrites the highlight that
// shows the choice.
void KeepChosenHit(SelectSet& set, const SelFilter* f) {
    if (set.hitCount <= 1) {
        // A lone candidate offered in the pop-up chooser gets its state of before back.
        for (int16_t s = 0; s < gSavedCount; ++s)
            gSaved[s].entity->SetHighlighted(gSaved[s].selected);
        gSavedCount = 0;
        return;
    }
    SelHit* hits = set.hitList;
    int16_t chosen = -1;
    for (int16_t i = 0; i < set.hitCount && chosen < 0; ++i) {
        EntData* e = hits[i].entity;
        if (!e)
            continue;
        // After the split, several records can share one solid or surface, so its highlight cannot
        // say which was meant. The reference with the record's own index can.
        if (IsSolidOrSurface(e) && (f->pickFlags & (4 | 2)) &&
            (hits[i].kind == 5 || hits[i].kind == 6)) {
            if (HasRef(e, hits[i].Index(0)))
                chosen = i;
        } else if (e->IsHighlighted(255)) {
            chosen = i;
        }
    }
    // Every hit entity gets its selected state of before the chooser back.
    for (int16_t s = 0; s < gSavedCount; ++s) {
        gSaved[s].entity->SetHighlighted(gSaved[s].selected);
        gSaved[s].entity->Draw(5);
    }
    // No mark among several hits means that nothing was chosen, so all of them are dropped rather
    // than the first being taken.
    if (chosen < 0) {
        set.hitCount = 0;
        return;
    }
    // HitTestAll applies only record 0, so the chosen record has to be moved there.
    if (chosen != 0)
        SelHit_Copy(&hits[chosen], &hits[0]);
    set.hitCount = 1;
    // A chosen solid face was marked in the reference list; applying the hit selects it.
    if (IsSolidOrSurface(hits[0].entity) && (f->pickFlags & (4 | 2)))
        hits[0].entity->RemoveRef(hits[0].Index(0), hits[0].kind);
}

} // namespace

int16_t SelectSet::HitTestAll(int16_t x, int16_t y, const double* box, const SelFilter* f,
                              int16_t mode, int32_t chooserArg, const char* chooserText) {
    if (!hitList || !box || !f)
        return 0;
    MakeDrawTarget();
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    // The point given is the top left corner of the pick square, not the press itself, and adding
    // half the size gets back to the middle. With size 8, a press at 100 arrives as 96 and becomes
    // 100 again.
    const int16_t cx = static_cast<int16_t>(x + half), cy = static_cast<int16_t>(y + half);
    hitCount = 0;
    gSavedCount = 0;
    // The list is walked from its last entity to its first, so later entities come first among the
    // hits. Once the table is full, the earlier entities are not tested.
    for (EntListElement* n = EntListClass::GetLast(DocEntities()); n && hitCount < kSelHitRecords;
         n = n->GetPrev()) {
        EntData* e = n->GetEnt();
        if (!Pickable(*this, e, f) || !e->Extents)
            continue;
        // Mode 2 passes over entities that are already highlighted, so a click cannot take them
        // off again.
        if (mode == 2 && e->IsHighlighted(1))
            continue;
        // The next free record is filled in place and counts only when hitCount goes up. A miss
        // leaves it to be reset for the next entity.
        SelHit& rec = hitList[hitCount];
        SelHit_Reset(&rec);
        rec.pointPick = 1;
        const ExtentsCache& c = *e->Extents;
        // Cached extents without width or height cannot rule an entity out, so such an entity goes
        // straight to its own hit test.
        const bool flat = c.screenRight == c.screenLeft || c.screenBottom == c.screenTop;
        // A cheap test against the cached extents widened by half the pick size. With extents from
        // 200 to 300 and half 4, a centre at 197 passes and one at 196 does not. A failure is not
        // final: InScreenBox is asked before the entity is skipped.
        const bool inside = cx > c.screenLeft - half && cx < c.screenRight + half &&
                            cy > c.screenTop - half && cy < c.screenBottom + half;
        if (!flat && !inside && !e->InScreenBox(cx, cy, size))
            continue;
        if (e->HitTest(const_cast<SelFilter*>(f), box, &rec) && rec.entity)
            ++hitCount;
    }
    if (f->nearestOnly && hitCount > 0) {
        const Pt3D eye = Doc_ActiveView().EyePoint();
        // The distance runs from the eye to the first hit point. On a tie the earlier record wins,
        // and if no hit lies nearer than 1e7, record 0 stays.
        double best = 1e7;
        int16_t at = 0;
        for (int16_t i = 0; i < hitCount; ++i) {
            const double d = Pt3DSubtract(hitList[i].points[0], eye).Length();
            if (d < best) {
                best = d;
                at = i;
            }
        }
        if (at != 0)
            SelHit_Copy(&hitList[at], &hitList[0]);
        // With the chooser turned off in the preferences, the first hit is taken without asking.
        // If there is no preference group at all, the branch with the chooser runs.
        hitCount = 1;
    } else if (const qenSelectPrefsGroup* g = PREFS_GetSelectGroup(); g && g->GetAmbPopup() == 0) {
        if (hitCount > 0) {
            hitCount = 1;
            SelHit& h = hitList[0];
            // Only one face may result from this click, so the references of the other hit indices
            // are taken off the solid again.
            if (h.kind == 6 && h.entity->GetCategory() == QEN_SOLID && (f->pickFlags & 4))
                for (int32_t k = 1; k < h.indexCount; ++k)
                    h.entity->RemoveRef(h.indices[k], 6);
        }
    } else {
        ResolveAmbiguity(*this, f, chooserArg, chooserText);
        KeepChosenHit(*this, f);
    }
    // Mode 4 only shows what would be picked. Entities get highlight value 5 if they were
    // highlighted already and 4 if not, and the kind and first index are written into the list's
    // slots while its count stays as it was. ApplyHit is not reached.
    if (mode == 4) {
        for (int16_t i = 0; i < hitCount && i < capacity; ++i) {
            EntData* e = hitList[i].entity;
            e->SetHighlighted(e->IsHighlighted(255) ? 5 : 4);
            list[i].kind = hitList[i].kind;
            if (list[i].indexCapacity > 0)
                list[i].indices[0] = hitList[i].Index(0);
        }
        return hitCount;
    }
    if (hitCount > 0)
        ApplyHit(f, hitList[0].entity, &hitList[0], 0);
    for (int16_t i = 0; i < hitCount; ++i)
        if (hitList[i].entity)
            hitList[i].entity->Draw(5);
    Win_PeekAndDispatch();
    return hitCount;
}

// ---- the box ---------------------------------------------------------------------------------------

bool SelectSet::EntityInBox(const SelFilter* f, EntData* e, const double* box, SelHit* rec) {
    // Decides whether an entity belongs to a dragged box and leaves the hit in rec. It starts by
    // clearing hitCount, so a caller that wants to apply the hit must set it to 1 afterwards.
    SelHit_Reset(rec);
    rec->kind = 3;
    rec->entity = e;
    hitCount = 0;
    // For these types their own hit test decides, not their extents. A surface of three points in
    // point editing is the exception and goes on to the extents test below.
    if ((e->IsType(QEN_SURFACE) && !(e->GetNumPts() == 3 && (e->Header.editMode & 1))) ||
        e->IsType(QEN_POINT) || e->IsType(QEN_CONSTRAINT))
        return e->HitTest(const_cast<SelFilter*>(f), box, rec) != 0;
    if (e->IsType(QEN_SOLID) && (f->pickFlags & (4 | 2))) {
        if (f->pickFlags & 4)
            rec->pointPick = 0;
        return e->HitTest(const_cast<SelFilter*>(f), box, rec) != 0;
    }
    if (!e->Extents)
        e->UpdateExtents(17);
    if (!e->Extents)
        return false;
    const ExtentsCache& c = *e->Extents;
    const auto within = [&](const Pt3D& lo, const Pt3D& hi) {
        return lo.x >= box[0] && lo.y >= box[1] && hi.x <= box[2] && hi.y <= box[3];
    };
    // Lying wholly inside the box by the cached extents is enough. A failure here is not the final
    // answer, since the extents may be measured anew further down.
    if (within(c.viewMin, c.viewMax))
        return true;
    // When the view looks along an axis, and no crossing tolerance is asked for, the cached
    // extents are taken as exact and the entity is refused. In a slanted view the test goes on.
    const Pt3D dir = Doc_ActiveView().ViewDirection();
    if (!f->crossingTolerance &&
        (std::fabs(dir.x) > 0.9999 || std::fabs(dir.y) > 0.9999 || std::fabs(dir.z) > 0.9999))
        return false;
    // An entity whose cached extents miss the box altogether is refused here, which saves
    // measuring it again.
    if (c.viewMax.x < box[0] || c.viewMin.x > box[2] || c.viewMax.y < box[1] ||
        c.viewMin.y > box[3])
        return false;
    // The limits start inside out, low above high, so that the first measured point sets both. The
    // result replaces the cached view box and serves later picks too.
    Pt3D lo(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    Pt3D hi(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
    e->GetExtents(4, &lo, &hi);
    e->Extents->viewMin = lo;
    e->Extents->viewMax = hi;
    if (within(lo, hi))
        return true;
    // Here the entity must span the box, give or take the aperture on each side. For a box from 0
    // to 10 and an aperture of 1, an entity from 0.5 to 20 passes in that direction, and one that
    // starts at 2 does not.
    if (f->crossingTolerance) {
        const double a = ApertureInView();
        return lo.x <= box[0] + a && hi.x >= box[2] - a && lo.y <= box[1] + a &&
               hi.y >= box[3] - a;
    }
    return false;
}

int16_t SelectSet::BoxSelect(const double* box, const SelFilter* f) {
    if (!hitList || !box || !f)
        return 0;
    const qenSelectPrefsGroup* g = PREFS_GetSelectGroup();
    // The preference picks between two rules: entities must lie entirely in the box, or touching
    // it is enough. Without a preference group the stricter rule holds.
    const bool window = !g || g->GetEntireExtents() != 0;
    SelHit& rec = hitList[0];
    for (EntListElement* n = EntListClass::GetLast(DocEntities()); n; n = n->GetPrev()) {
        EntData* e = n->GetEnt();
        if (!Pickable(*this, e, f))
            continue;
        if (window) {
            if (f->selectMode == 2 && e->IsHighlighted(1))
                continue;
            if (EntityInBox(f, e, box, &rec)) {
                // EntityInBox has just set the count to 0, and ApplyHit does nothing at 0.
                hitCount = 1;
                ApplyHit(f, e, &rec, 1);
            }
            continue;
        }
        SelHit_Reset(&rec);
        bool taken = EntityInBox(f, e, box, &rec);
        if (!taken) {
            SelHit_Reset(&rec);
            // An entity that is not contained gets a second chance through its own hit test, on a
            // fresh record. A hit of kind 1, on points alone, does not select the whole entity;
            // the pass over the vertices below deals with those.
            taken = e->HitTest(const_cast<SelFilter*>(f), box, &rec) && rec.kind != 1;
        }
        if (taken) {
            rec.entity = e;
            hitCount = 1;
            ApplyHit(f, e, &rec, 0);
        }
    }
    // This second pass picks single points of entities that are not highlighted, so what the first
    // pass selected is left out. It works on a copy of the filter with segments turned off, so
    // that the hit test looks for points.
    if (f->pickVertices && pointSelect == 1) {
        SelFilter vertices = *f;
        vertices.pickSegments = 0;
        for (EntListElement* n = EntListClass::GetLast(DocEntities()); n; n = n->GetPrev()) {
            EntData* e = n->GetEnt();
            if (!Pickable(*this, e, f) || e->IsType(QEN_POINT) || e->IsHighlighted(255))
                continue;
            SelHit_Reset(&rec);
            vertices.multiHit = 1;
            if (!e->HitTest(&vertices, box, &rec) || rec.kind != 1)
                continue;
            // A hit on some of the points toggles them. If all four points of a four-point entity
            // are hit, nothing is toggled, while an entity with a single point is still handled.
            if (rec.indexCount != e->GetNumPts() || e->GetNumPts() == 1) {
                if (ToggleRefs(e, rec.indexCount, rec.indices, rec.drawNow))
                    AddItem(&rec, 0, 0);
            }
        }
    }
    return 1;
}

// ---- the picks ---------------------------------------------------------------------------------------

int32_t SelectSet::TakeHighlighted(const SelFilter* f) {
    // Rebuilds the set from the entities highlighted in the document. Pick calls it first and
    // skips waiting for input when the result is above 0.
    if (!f || !f->useHighlighted || !hitList)
        return 0;
    while (count > 0)
        RemoveItemAt(count - 1);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsHighlighted(255))
            continue;
        // An entity that cannot be displayed loses its highlight instead of joining the set, so
        // the highlights and the set agree afterwards.
        if (!e->IsDisplayable()) {
            e->SetHighlighted(0);
            continue;
        }
        SelHit_Reset(&hitList[0]);
        hitList[0].drawNow = 0;
        hitList[0].entity = e;
        hitList[0].kind = 3;
        AddItem(&hitList[0], 1, 0);
    }
    return count;
}

// Keeps Pick's loop open for as long as Shift is held. A new press sets the continue flag; the
// release shows the prompt with its suffix again and clears the flag, unless the Ctrl-with-Shift
// word is still set.
int16_t SelectSet::MultiPickHook(int16_t) {
    const std::string plain = gPickPrompt;
    const int32_t stamp = PressStamp();
    if (stamp == -1) {
        const std::string more = STR_JoinSentences(plain, IStringRef(kMorePicksSuffix).Text());
        MsgLine_Show(2, 0, more.c_str());
        if (SecondPressWord() == 0)
            gMultiPickContinue = 0;
        return 0;
    }
    if (IsNewStamp(stamp, &gMultiPickStamp)) {
        gMultiPickContinue = 1;
        MsgLine_Show(2, 0, plain.c_str());
        return 2;
    }
    return 0;
}

bool Select_EntityPicker(const SelFilter& filter, int16_t picks) {
    if (!gSelect)
        return false;
    SelFilter copy = filter;
    // A count of 0 or less would let Pick end with nothing picked, so at least one is asked for.
    copy.requiredCount = picks > 0 ? picks : 1;
    return gSelect->Pick(&copy, 1, 0);
}

bool SelectSet::Pick(const SelFilter* f, int16_t /*unused*/, uint8_t readMode) {
    if (!f)
        return false;
    Select_RedrawBracket(1);
    const int16_t window = ActiveWindow();
    // New picks are counted from this size, so items already in the set do not satisfy
    // requiredCount. It drops to 0 wherever the set is emptied during the pick.
    int32_t startCount = count;
    const int16_t draftFlag = DraftAsst::GetFlag(0);
    DraftAsst::SetFlag(0, 0);
    const int16_t activeBefore = selectionActive;
    selectionActive = 1;
    chooserShown = 0;
    gDefaultFilter = *f;
    gMultiPickContinue = 0;
    SetPickCursor(f);
    // The hook, the assistant's flag and the selection state are borrowed for the length of the
    // loop. All exits from the loop go through the restoring lines below it, so a new exit must
    // not return directly.
    const AppHook16 hookBefore = gAppContext ? gAppContext->GetCallback1() : nullptr;
    const char* prompt = MsgLine_GetPrompt();
    gPickPrompt = prompt ? prompt : "";
    if (f->maxCount > 1 && f->multiPrompt) {
        SetFirstHook(MultiPickHook);
        const std::string more =
            STR_JoinSentences(gPickPrompt, IStringRef(kMorePicksSuffix).Text());
        MsgLine_Show(1, 0, more.c_str());
    }
    gMultiPickStamp = -2;

    const bool skipInput = f->useHighlighted && TakeHighlighted(f) > 0;
    bool first = true;
    while (!skipInput && gBreakFlag == 0) {
        int16_t rect[4] = {0, 0, 0, 0};
        int16_t clicked = 0;
        const bool pressed = ReadPress(window, readMode, rect, &clicked);
        if (pressed) {
            RefreshStaleExtents();
            // In mode 1 the first press replaces the old selection. Presses after it add to the
            // new one, which is why this is done once and not for each press.
            if (first && f->selectMode == 1) {
                DeselectAll(1);
                startCount = 0;
            }
            first = false;
            double box[4];
            Select_MakePickBox(rect, box);
            if (clicked)
                HitTestAll(rect[0], rect[1], box, f, f->selectMode, 0, "");
            else
                BoxSelect(box, f);
        }
        // Shift held keeps the loop going whatever was picked.
        if (gMultiPickContinue) {
            // While Shift is held this break value must not end the loop, so it is lowered before
            // the loop condition sees it. Another break value stays up and ends the loop there.
            if (gBreakFlag == kBreakSelectAll)
                gBreakFlag = 0;
            continue;
        }
        if (gBreakFlag)
            break;
        if (f->endOnIdle && PressStamp() == 0)
            break;
        // When no count is required, input other than a press does not end the pick while the set
        // is empty.
        if (!pressed && f->requiredCount == 0 && count == 0)
            continue;
        // With three items at the start and two required, the loop goes on until the set holds
        // five.
        if (count - startCount < f->requiredCount)
            continue;
        break;
    }
    if (gBreakFlag == kBreakSelectAll)
        gBreakFlag = 0;
    if (f->clearOnEnd) {
        DeselectAll(1);
        startCount = 0;
    }
    SetFirstHook(hookBefore);
    gMultiPickContinue = 0;
    DraftAsst::SetFlag(0, draftFlag);
    if (gBreakFlag && count == 0)
        count = std::min(startCount, capacity);
    W2D_SetPen(2, 1, 1);
    selectionActive = activeBefore;
    RestoreToolCursor(f);
    Select_RedrawBracket(2);
    // If another window became active meanwhile, the pick counts as failed, whatever was gathered.
    if (ActiveWindow() != window)
        return false;
    if (count <= 0 && f->requiredCount != 0)
        return false;
    return gBreakFlag == 0;
}

// Does one pick at a rectangle the caller already has, without waiting for input. The answer only
// says that no break came up; whether something was hit has to be read from the set. Mode 4 leaves
// out the redraw bracket.
bool SelectSet::PickAtPoint(const SelFilter* f, const int16_t* rect, int16_t click, int16_t mode,
                            int32_t chooserArg, const char* chooserText) {
    if (!f || !rect)
        return false;
    if (mode != 4)
        Select_RedrawBracket(1);
    const int16_t activeBefore = selectionActive;
    RefreshStaleExtents();
    chooserShown = 0;
    selectionActive = 1;
    // The filter is remembered because PickMoreLoop, started later from a hook, picks with it.
    gDefaultFilter = *f;
    SetPickCursor(f);
    double box[4];
    Select_MakePickBox(rect, box);
    if (click == 0)
        BoxSelect(box, f);
    else
        HitTestAll(rect[0], rect[1], box, f, mode, chooserArg, chooserText ? chooserText : "");
    W2D_SetPen(2, 1, 1);
    selectionActive = activeBefore;
    RestoreToolCursor(f);
    if (mode != 4)
        Select_RedrawBracket(2);
    return gBreakFlag == 0;
}

// Appends every entity hit at the point to the caller's list, without a chooser and without
// applying hits. The answer is 1 even when nothing was found. The list's first slot receives the
// index of the last hit in the walk.
int16_t SelectSet::CollectAtPoint(const SelFilter* f, const int16_t* rect, qenList* out) {
    if (!f || !rect || !out || !hitList)
        return 0;
    chooserShown = 0;
    RefreshStaleExtents();
    double box[4];
    Select_MakePickBox(rect, box);
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    const int16_t cx = static_cast<int16_t>(rect[0] + half), cy = static_cast<int16_t>(rect[1] + half);
    for (EntListElement* n = EntListClass::GetLast(DocEntities()); n; n = n->GetPrev()) {
        EntData* e = n->GetEnt();
        if (!Pickable(*this, e, f) || !e->Extents)
            continue;
        SelHit& rec = hitList[0];
        SelHit_Reset(&rec);
        rec.pointPick = 1;
        if (!e->InScreenBox(cx, cy, size))
            continue;
        if (e->HitTest(const_cast<SelFilter*>(f), box, &rec)) {
            out->Append(e);
            if (capacity > 0 && list[0].indexCapacity > 0)
                list[0].indices[0] = rec.Index(0);
        }
    }
    return 1;
}

// Stops at the first hit when walking from the last entity backwards, so later entities win. It
// fills a local record rather than hitList, and out is written only when something was hit.
EntData* SelectSet::FirstAtPoint(const SelFilter* f, const int16_t* rect, SelHit* out) {
    if (!f || !rect)
        return nullptr;
    RefreshStaleExtents();
    double box[4];
    Select_MakePickBox(rect, box);
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    const int16_t cx = static_cast<int16_t>(rect[0] + half), cy = static_cast<int16_t>(rect[1] + half);
    SelFilter click = *f;
    click.multiHit = 0;
    for (EntListElement* n = EntListClass::GetLast(DocEntities()); n; n = n->GetPrev()) {
        EntData* e = n->GetEnt();
        if (!Pickable(*this, e, &click) || !e->Extents || !e->InScreenBox(cx, cy, size))
            continue;
        SelHit rec;
        rec.pointPick = 1;
        if (e->HitTest(&click, box, &rec)) {
            if (out)
                SelHit_Copy(&rec, out);
            return e;
        }
    }
    return nullptr;
}

EntData* Select_DropTargetAt(int16_t x, int16_t y, int32_t* faceId, Pt3D* at) {
    // The face id is set to -1 before anything can fail, and it stays so when the hit is not of
    // kind 6.
    if (faceId)
        *faceId = -1;
    if (!gSelect)
        return nullptr;
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, 0, SELF_CLEAR_ALL);
    for (int32_t type : {QEN_SURFACE, QEN_MESH, QEN_SOLID, QEN_ASURFACE, QEN_GROUP})
        SelFilter_Set(&filter, static_cast<int16_t>(type), SELF_SET);
    filter.pickFlags = 32;
    const int16_t side = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(side / 2);
    // FirstAtPoint adds half the size to the corner, so the corner is set back by the same half
    // and x, y end up in the middle. The far side is the corner plus the full size: for size 7 at
    // 100 the square runs from 97 to 104.
    const int16_t rect[4] = {static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                             static_cast<int16_t>(x - half + side), static_cast<int16_t>(y - half + side)};
    SelHit hit;
    EntData* e = gSelect->FirstAtPoint(&filter, rect, &hit);
    if (e && faceId && hit.kind == 6)
        *faceId = hit.Index(0);
    if (e && at)
        *at = hit.points[0];
    return e;
}

// ---- curves near a point -----------------------------------------------------------------------

void SelectSet::InsertByDistance(EntData* entity, const Pt3D& nearest, const Pt3D& point) {
    // The list is kept sorted by distance in the view, nearest first. Once it holds capacity - 2
    // items, further curves are dropped, even nearer ones.
    if (!list || count >= capacity - 2)
        return;
    const Pt3D at = FlatInView(point);
    const double d = (FlatInView(nearest) - at).Length();
    int32_t slot = count;
    // Only a strictly farther item gives way, so equal distances keep their order of arrival.
    // Adding 5 to 2, 5, 9 puts it in the third place.
    for (int32_t i = 0; i < count; ++i)
        if ((FlatInView(list[i].points[0]) - at).Length() > d) {
            slot = i;
            break;
        }
    // Later items move up one place, carrying their entity and first point.
    for (int32_t j = count; j > slot; --j) {
        // The walk goes from the top down, so no item is overwritten before it has moved. Only the
        // entity and first point are carried, and the index store of each slot is emptied in
        // place.
        list[j].entity = list[j - 1].entity;
        list[j].points[0] = list[j - 1].points[0];
        list[j].ClearIndices();
        list[j].indexCount = 0;
        list[j].kind = 2;
    }
    SelHit& item = list[slot];
    item.entity = entity;
    item.points[0] = nearest;
    item.ClearIndices();
    item.indexCount = 0;
    item.kind = 2;
    ++count;
}

// There is no distance limit: every pickable curve is offered to the sorted list, and the nearest
// ends up first. The list is not emptied here, so a caller that wants a fresh result sets the
// count to 0, as PickInWindow does.
int16_t SelectSet::PickNearestCurves(const Pt3D& point, const SelFilter* f) {
    if (!f)
        return 0;
    for (EntListElement* n = EntListClass::GetLast(DocEntities()); n; n = n->GetPrev()) {
        EntData* e = n->GetEnt();
        if (!e || e->GetCategory() != ENT_CATEGORY_CURVE || !Pickable(*this, e, f) || !e->Extents)
            continue;
        Pt3D nearest;
        if (NearestPointOnCurve(e, point, &nearest))
            InsertByDistance(e, nearest, point);
    }
    return 1;
}

bool SelectSet::PickInWindow(const SelFilter* f) {
    if (!f)
        return false;
    count = 0;
    gPickInWindowEnded = 0;
    gPickInWindowStamp = -2;
    const AppHook16 hookBefore = gAppContext ? gAppContext->GetCallback1() : nullptr;
    SetFirstHook(PickInWindowHook);
    bool given = false;
    while (!given && gBreakFlag == 0 && !gPickInWindowEnded) {
        Pt3D points[2];
        int32_t n = 1;
        int16_t button = 0;
        EVT_GetPoints(&n, points, 0, &button, 0, nullptr);
        // Input that is not a button press in a window is passed over and the loop reads again;
        // the loop condition deals with a break.
        if (gBreakFlag || button == 0 || !Win_LastMessageWasButtonDown())
            continue;
        given = true;
        RefreshStaleExtents();
        PickNearestCurves(points[0], f);
    }
    SetFirstHook(hookBefore);
    while (gBreakFlag == 0 && Win_PeekAndDispatch()) {
    }
    if (gBreakFlag == kBreakSelectAll)
        gBreakFlag = 0;
    W2D_SetPen(2, 1, 1);
    // Curves found are not enough: a break, or Shift let go before the end, still makes the answer
    // false.
    return count >= 1 && gBreakFlag == 0 && !gPickInWindowEnded;
}

// ---- adding while a command runs ----------------------------------------------------------------

int16_t SelectSet::PickMoreLoop() {
    if (gAppContext)
        gAppContext->cursorId = 0;
    SetPickCursor(&gDefaultFilter);
    gPickMoreEnded = 0;
    gPickMoreLoopStamp = PressStamp();  // the press that started the loop is not a new one
    SetFirstHook(PickMoreLoopHook);
    const int16_t window = ActiveWindow();
    while (gBreakFlag == 0 && !gPickMoreEnded) {
        int16_t rect[4] = {0, 0, 0, 0};
        int16_t clicked = 0;
        if (!ReadPress(window, 0, rect, &clicked))
            continue;
        double box[4];
        Select_MakePickBox(rect, box);
        RefreshStaleExtents();
        if (clicked)
            HitTestAll(rect[0], rect[1], box, &gDefaultFilter, 1, 0, "");
        else
            BoxSelect(box, &gDefaultFilter);
        while (Win_PeekAndDispatch()) {
        }
    }
    RestoreToolCursor(&gDefaultFilter);
    // The hook that started the loop goes back in place, so the next Shift press can open it
    // again.
    SetFirstHook(Select_PickMoreHook);
    return 1;
}

int16_t Select_PickMoreHook(int16_t) {
    const int32_t stamp = PressStamp();
    if (stamp == -1) {
        MsgLine_Show(5, 0, nullptr);
        return 0;
    }
    // The stamp is stored before the loop starts, so further calls during the same press do not
    // start a second loop inside the first.
    if (!IsNewStamp(stamp, &gPickMoreStamp))
        return 0;
    DraftAsst::Reset(1);
    MsgLine_Show(4, 0, IStringRef(kPickMoreMessage).Text());
    if (gSelect)
        gSelect->PickMoreLoop();
    return 2;
}

// Puts the hook state back to its starting values. With the stamps at -2, the next press counts as
// new for each hook.
void Select_ResetPickHooks() {
    gMultiPickContinue = 0;
    gMultiPickStamp = -2;
    gPickPrompt.clear();
    gPickInWindowEnded = 0;
    gPickInWindowStamp = -2;
    gPickMoreStamp = -2;
    gPickMoreEnded = 0;
    gPickMoreLoopStamp = -2;
}
