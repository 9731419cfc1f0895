// The tree control.
#include "toolkit/tree_control.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "base/istring.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/win2d.h"
#include "shell/win_cursors.h"
#include "toolkit/dialog_class.h"
#include "toolkit/popup_menu.h"
#include "toolkit/qen_dialog.h"

namespace {

// Key codes.
constexpr int8_t kKeyCodeLeft = -128, kKeyCodeRight = -127, kKeyCodeUp = -126, kKeyCodeDown = -125;
// All these codes are negative, so they cannot collide with the characters '+' and '-' that OnKey
// handles in the same switch.
constexpr int8_t kKeyCodePgUp = -124, kKeyCodePgDn = -123, kKeyCodeHome = -121, kKeyCodeEnd = -120;
// State bits of mouse and key events.
constexpr uint32_t kPrimary = 1, kSecondary = 2, kDblPrimary = 0x400, kDblSecondary = 0x800;
// Each mask joins two bits, and either one counts as the modifier being down.
constexpr uint32_t kCtrlBits = 0x08 | 0x10, kShiftBits = 0x20 | 0x40;

// Copies the string before it is released, so the result stays valid afterwards. Without a string
// table the result is empty.
std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* s = gIString->GetString(id);
    std::string out = s ? s : "";
    gIString->ReleaseString(id);
    return out;
}

// Row coordinates are 32-bit and can lie far outside the window in a long tree. Clamping keeps
// them on the right side, where a plain cast would wrap: 40000 becomes 32767, not -25536.
Rect16 ToRect16(const TreeRect& r) {
    auto c = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); };
    return Rect16{c(r.left), c(r.top), c(r.right), c(r.bottom)};
}

// The row rectangle grown by one pixel, as an invalid area (right and bottom exclusive).
Rect16 Grown(const TreeRect& r) { return ToRect16(TreeRect{r.left - 1, r.top - 1, r.right + 2, r.bottom + 2}); }

}  // namespace

qenTreeControl::qenTreeControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect,
                               int32_t defaultOpenIcon, int32_t defaultIcon)
    : qenOwnerDrawControl(dialog, id, flags, "", rect), tree_(this, defaultOpenIcon, defaultIcon) {
    GetScrollFlags() |= kODAutoHideVert | kODAutoHideHorz;
    SetEditDelay(8);
}

qenTreeControl::~qenTreeControl() {
    // The edit ends before the rows go, because the edit methods look up the selected row in the
    // tree.
    EndInPlaceEdit(false);
    tree_.DeleteAll();
}

// Only takes the row out of its tree. CarryOut deletes the object itself after this call.
int16_t qenTreeControl::RemoveItem(qenTreeItem* item) {
    if (!item || !item->GetParentTree())
        return 0;
    return item->GetParentTree()->RemoveItem(item);
}

void qenTreeControl::Clear() {
    EndInPlaceEdit(true);
    DeleteAll();
}

void qenTreeControl::DeleteAll() {
    // Handlers that call into a row compare this counter before and after. A change tells them
    // that the row pointers they hold are no longer valid.
    ++generation_;
    tree_.DeleteAll();
}

// A negative width counts as 0. Painting and hit testing use the new width at once, while the
// canvas width follows at the next GetCanvasSize.
int32_t qenTreeControl::SetLeadingWidth(int32_t width) {
    const int32_t old = leading_;
    leading_ = std::max(0, width);
    return old;
}

int32_t qenTreeControl::SetTrailingWidth(int32_t width) {
    const int32_t old = trailing_;
    trailing_ = std::max(0, width);
    return old;
}

// ---- the row walk ----

bool qenTreeControl::WalkRows(const std::function<bool(qenTreeItem*, const TreeRect&)>& visit) {
    // Visits the rows from top to bottom, each parent before its children, and enters only
    // expanded branches. When visit returns false the whole walk ends. The result is false only
    // when there is no window, dialog or client area, not when visit stopped the walk.
    Rect16 client;
    if (!GetSysObj() || !GetDialog() || !GetClientRect(&client))
        return false;
    ODCanvasSize canvas;
    // The width comes from the last GetCanvasSize, so a walk does not have to measure any text.
    const int32_t canvasWidth = cachedCanvasWidth_;
    (void)canvas;
    TreeRect row;
    row.left = client.left - GetHorzPos();
    // Both edges are inclusive. With a client area 0..200, a scroll position of 50 and a canvas
    // width of 400, a row runs from -50 to 349. With a canvas width of 100 the next line extends
    // it to 199, so it still reaches the edge of the client area.
    row.right = std::max<int32_t>(client.right - 1 - GetHorzPos(), row.left + canvasWidth - 1);
    row.right = std::max<int32_t>(row.right, client.right - 1);
    int32_t top = client.top - GetVertPos();
    bool stopped = false;
    // A std::function, since the lambda has to call itself. The shared stopped flag ends the loops
    // on all levels at once.
    std::function<void(qenTree*)> walk = [&](qenTree* tree) {
        for (int32_t i = 0; i < tree->GetCount() && !stopped; ++i) {
            qenTreeItem* item = tree->GetItemAt(i);
            if (!item) {
                stopped = true;
                return;
            }
            row.top = top;
            // The bottom is inclusive, so a row takes its height plus one pixel: a height of 16 at
            // top 0 covers 0..16, and the next row starts at 17. GetCanvasSize counts the same
            // extra pixel.
            row.bottom = top + item->GetRowHeight();
            // visit must not delete rows or change the tree, because the walk goes on using item
            // and tree after it returns.
            if (!visit(item, row)) {
                stopped = true;
                return;
            }
            top = row.bottom + 1;
            int16_t expanded = 0;
            qenTree* child = item->GetChildTree(&expanded);
            if (child && expanded)
                walk(child);
        }
    };
    walk(&tree_);
    return true;
}

int32_t qenTreeControl::CountVisibleRows() {
    int32_t n = 0;
    WalkRows([&](qenTreeItem*, const TreeRect&) {
        ++n;
        return true;
    });
    return n;
}

// rowOut is written only on a hit. Rows adjoin without a gap or overlap, so a point can belong to
// one row at most.
qenTreeItem* qenTreeControl::ItemAtPoint(TreePoint point, TreeRect* rowOut, bool isScreenPoint) {
    if (isScreenPoint) {
        w32::POINT p{point.x, point.y};
        if (!GetSysObj() || !w32::ScreenToClient(GetSysObj(), &p))
            return nullptr;
        point = {p.x, p.y};
    }
    qenTreeItem* found = nullptr;
    WalkRows([&](qenTreeItem* item, const TreeRect& row) {
        if (point.y >= row.top && point.y <= row.bottom && point.x >= row.left && point.x <= row.right) {
            found = item;
            if (rowOut)
                *rowOut = row;
            return false;
        }
        return true;
    });
    return found;
}

// The rectangle is in client coordinates and is also given for rows scrolled out of view. A row
// inside a collapsed branch is not reached by the walk and gives false.
bool qenTreeControl::GetItemRect(const qenTreeItem* item, TreeRect* rect) {
    if (!item)
        return false;
    bool found = false;
    WalkRows([&](qenTreeItem* i, const TreeRect& row) {
        if (i != item)
            return true;
        found = true;
        if (rect)
            *rect = row;
        return false;
    });
    return found;
}

// Looks only at rows the walk reaches, so a selected row inside a collapsed branch gives null.
qenTreeItem* qenTreeControl::GetSelectedItem() {
    qenTreeItem* found = nullptr;
    WalkRows([&](qenTreeItem* item, const TreeRect&) {
        if (item->IsSelected()) {
            found = item;
            return false;
        }
        return true;
    });
    return found;
}

bool qenTreeControl::IsItemVisible(const qenTreeItem* item, bool partialAllowed) {
    Rect16 client;
    if (!item || !GetClientRect(&client))
        return false;
    bool answer = false;
    WalkRows([&](qenTreeItem* i, const TreeRect& row) {
        if (i != item)
            return true;
        // The row's bottom is inclusive and the client's is exclusive: in a client area 0..100, a
        // row at 83..99 is fully visible, while one at 84..100 counts as partly visible.
        if (row.top >= client.top && row.bottom < client.bottom)
            answer = true;
        else if (row.bottom >= client.top && row.top < client.bottom)
            answer = partialAllowed;
        return false;
    });
    return answer;
}

qenTreeItem* qenTreeControl::GetTopItem(bool partial) {
    Rect16 client;
    if (!GetClientRect(&client))
        return nullptr;
    qenTreeItem* found = nullptr;
    WalkRows([&](qenTreeItem* item, const TreeRect& row) {
        // With rows of 17 pixels scrolled by 5, the first one covers -5..11. It is the answer when
        // partial rows count; otherwise the row starting at 12 is.
        if ((partial ? row.bottom : row.top) >= client.top) {
            found = item;
            return false;
        }
        return true;
    });
    return found;
}

qenTreeItem* qenTreeControl::GetBottomItem(bool partial) {
    Rect16 client;
    if (!GetClientRect(&client))
        return nullptr;
    qenTreeItem* found = nullptr;
    WalkRows([&](qenTreeItem* item, const TreeRect& row) {
        // The first row that reaches the lower edge ends the walk. Without partial the answer is
        // the last row that lies wholly inside, or null when none does.
        if (row.bottom >= client.bottom) {
            if (partial)
                found = item;
            return false;
        }
        if (row.top >= client.top)
            found = item;
        return true;
    });
    return found;
}

// A negative n never stops the walk, so the last row is returned and count receives the number of
// rows. OnKey uses this for the End key.
qenTreeItem* qenTreeControl::GetNthItem(int32_t n, int32_t* count) {
    qenTreeItem* found = nullptr;
    int32_t passed = 0;
    WalkRows([&](qenTreeItem* item, const TreeRect&) {
        found = item;
        if (n >= 0 && passed == n)
            return false;
        ++passed;
        return true;
    });
    if (n >= 0 && passed != n)
        found = nullptr;
    if (count)
        *count = passed;
    return found;
}

// Gives -1 for null and for a row the walk does not reach.
int32_t qenTreeControl::GetItemIndex(const qenTreeItem* item) {
    int32_t index = 0, answer = -1;
    WalkRows([&](qenTreeItem* i, const TreeRect&) {
        if (i == item) {
            answer = index;
            return false;
        }
        ++index;
        return true;
    });
    return item ? answer : -1;
}

// Null both for the first row and for a row that is not reached.
qenTreeItem* qenTreeControl::GetPrevItem(const qenTreeItem* item) {
    qenTreeItem* previous = nullptr;
    qenTreeItem* answer = nullptr;
    WalkRows([&](qenTreeItem* i, const TreeRect&) {
        if (i == item) {
            answer = previous;
            return false;
        }
        previous = i;
        return true;
    });
    return answer;
}

qenTreeItem* qenTreeControl::GetNextItem(const qenTreeItem* item) {
    bool take = false;
    qenTreeItem* answer = nullptr;
    WalkRows([&](qenTreeItem* i, const TreeRect&) {
        if (take) {
            answer = i;
            return false;
        }
        // Set on the wanted row, so the following visit delivers its successor. After the last row
        // there is no such visit, and the answer stays null.
        take = i == item;
        return true;
    });
    return answer;
}

bool qenTreeControl::ScrollToTop(const qenTreeItem* item) {
    TreeRect row;
    Rect16 client;
    if (!GetItemRect(item, &row) || !GetClientRect(&client))
        return false;
    // Row tops are relative to the current scroll position, which is therefore added back: at
    // position 100, a row seen at 40 needs position 140.
    ScrollVertTo(GetVertPos() + row.top - client.top);
    return true;
}

bool qenTreeControl::ScrollToBottom(const qenTreeItem* item) {
    TreeRect row;
    Rect16 client;
    if (!GetItemRect(item, &row) || !GetClientRect(&client))
        return false;
    const int32_t height = client.bottom - client.top;
    // The 1 accounts for the inclusive bottom. From position 0, a row at 200..216 in a client area
    // 0..100 needs 216 + 1 - 100 = 117, which puts its bottom on pixel 99, the last one visible.
    ScrollVertTo(GetVertPos() + row.bottom + 1 - height - client.top);
    return true;
}

qenTreeItem* qenTreeControl::FindByData(int32_t data) { return tree_.FindItemByData(data, 1, 1, 1); }

// Tests only x, as callers have already found the row by its y. With no leading width, depth 1,
// and level and icon widths of 16, a row starting at 0 has its levels at 0..15, the expander at
// 16..31, the icon at 32..47 and the text from 48 up to the trailing zone.
uint32_t qenTreeControl::ClassifyPoint(const qenTreeItem* item, const TreeRect& row, TreePoint p,
                                       TreeRect* zone) const {
    const int32_t d = item->GetDepth(), w = item->GetLevelWidth(), i = item->GetIconWidth();
    const int32_t L = leading_, T = trailing_;
    auto z = [&](int32_t l, int32_t r) { return TreeRect{l, row.top, r, row.bottom}; };
    const TreeRect leading = z(row.left, row.left + L - 1);
    const TreeRect levels = z(row.left + L, row.left + L + w * d - 1);
    const TreeRect expander = z(row.left + L + w * d, row.left + L + w * (d + 1) - 1);
    const TreeRect icon = z(expander.right + 1, expander.right + i);
    const TreeRect trailing = z(row.right - T + 1, row.right);
    const TreeRect text = z(icon.right + 1, trailing.left - 1);
    // The order matters in narrow rows, where the trailing zone can overlap the icon: the trailing
    // zone is tested first and wins.
    const struct {
        const TreeRect& r;
        uint32_t code;
    } order[] = {{leading, kTreeZoneLeading}, {levels, kTreeZoneLevels}, {expander, kTreeZoneExpander},
                 {trailing, kTreeZoneTrailing}, {icon, kTreeZoneIcon}, {text, kTreeZoneText}};
    // A zone of width 0 has its right edge left of its left edge and is skipped.
    for (const auto& o : order)
        if (o.r.left <= o.r.right && p.x >= o.r.left && p.x <= o.r.right) {
            if (zone)
                *zone = o.r;
            return o.code;
        }
    return 0;
}

// ---- selection ----

void qenTreeControl::InvalidateRow(const TreeRect& row) { InvalidateRect(Grown(row), false); }

// Returns true only when the row becomes selected by this call; one already selected gives false
// and leaves the others alone. Callers that know the row rectangle pass it to save a walk.
bool qenTreeControl::Select(qenTreeItem* item, bool clearOthers, bool notify, const TreeRect* rowIn) {
    TreeRect row;
    if (rowIn)
        row = *rowIn;
    else if (!GetItemRect(item, &row))
        return false;
    if (!item || item->IsSelected())
        return false;
    // Must come before the selection changes: ApplyEditText writes to whatever row is selected at
    // that moment.
    EndInPlaceEdit(true);
    if (clearOthers) {
        qenList cleared;
        // The cleared rows are collected so that just those are redrawn. Rows inside collapsed
        // branches have no rectangle and need no redraw.
        tree_.ClearSelection(&cleared, 0);
        for (int32_t i = 0; i < cleared.GetCount(); ++i) {
            TreeRect r;
            if (GetItemRect(static_cast<qenTreeItem*>(cleared.GetItem(i)), &r))
                InvalidateRow(r);
        }
    }
    // Setting the flag runs the row's OnSelectionChanged (once), which may rebuild the tree:
    // the row is gone then.
    const uint32_t generation = generation_;
    item->SetSelected(1);
    // Still true, since the selection took place, but item must not be touched any more.
    if (generation != generation_)
        return true;
    if (notify)
        if (qenDialog* dialog = GetDialog()) {
            qenEventTreeSelChange e(this, item);
            e.source = GetSysObj();
            dialog->HandleItem(GetId(), &e);
        }
    // Uses the copied rectangle, not item, so it does not depend on what the dialog did with the
    // row.
    InvalidateRow(row);
    return true;
}

bool qenTreeControl::SelectByData(int32_t data) {
    qenTreeItem* item = FindByData(data);
    return item && Select(item, true);
}

// ---- canvas ----

bool qenTreeControl::GetCanvasSize(ODCanvasSize* size) {
    if (!size)
        return false;
    // Text widths need a drawing target with the control's fonts.
    w32::HDC dc = nullptr;
    // A window DC is fetched only when no drawing target is active, and only that one is released
    // below.
    if (!W2D_GetTargetDC() && GetSysObj())
        dc = w32::GetDC(GetSysObj());
    int32_t width = 0, rows = 0;
    // Summed in 64 bits so that a very long tree cannot overflow; the result is capped when it is
    // stored.
    int64_t height = 0;
    {
        // The inner block ends the scope before ReleaseDC, so the DC is no longer in use when it
        // is given back.
        W2D_DCScope scope(dc);
        std::function<void(qenTree*)> walk = [&](qenTree* tree) {
            for (int32_t i = 0; i < tree->GetCount(); ++i) {
                qenTreeItem* item = tree->GetItemAt(i);
                if (!item)
                    continue;
                // The row's own level width holds the expander, and each ancestor adds one more.
                // At depth 2 with levels of 16, an icon of 16 and a text of 80, this gives 16 + 16
                // + 80 + 32 = 144.
                int32_t w = item->GetLevelWidth() + item->GetIconWidth() + item->GetTextWidth();
                for (qenTreeItem* a = item->GetParentItem(); a; a = a->GetParentItem())
                    w += a->GetLevelWidth();
                width = std::max(width, w);
                height += item->GetRowHeight() + 1;
                ++rows;
                int16_t expanded = 0;
                qenTree* child = item->GetChildTree(&expanded);
                if (child && expanded)
                    walk(child);
            }
        };
        walk(&tree_);
    }
    if (dc)
        w32::ReleaseDC(GetSysObj(), dc);
    size->width = width + leading_ + trailing_;
    size->height = static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
    // One scroll step is the average row height: three rows totalling 51 pixels give 17. An empty
    // tree gives 0 instead of a division by zero.
    const int32_t step = rows ? static_cast<int32_t>(height / rows) : 0;
    size->vertLine = step;
    size->horzLine = step;
    // WalkRows takes its row width from here, so rows keep the earlier width until this method
    // runs again.
    cachedCanvasWidth_ = size->width;
    return true;
}

// ---- painting ----

void qenTreeControl::PaintRows(bool erase) {
    Rect16 client;
    if (!GetClientRect(&client))
        return;
    RGB8 previous;
    const RGB8 back = GetBackColor();
    // The previous text background is saved here and put back after the last row, so other drawing
    // is not affected.
    W2D_SetTextBackColor(&previous, &back);
    if (erase)
        W2D_FillRect(1, client.left, client.top, client.right, client.bottom, 0);
    WalkRows([&](qenTreeItem* item, const TreeRect& row) {
        // Rows above the client area are skipped but must still be walked, as each top follows
        // from the row before. The first row below the area ends the walk.
        if (row.bottom < client.top)
            return true;
        if (row.top >= client.bottom)
            return false;
        item->PaintRow(leading_, trailing_, row.left, row.top, row.right, row.bottom);
        return true;
    });
    W2D_SetTextBackColor(nullptr, &previous);
}

void qenTreeControl::OnPaint(qenDialog*, qenEvent* event) {
    PaintRows(true);
    event->handled = 1;
}

// ---- mouse ----

bool qenTreeControl::MapEventPoint(const qenEvent* event, TreePoint* point) {
    // Only when both coordinates are -1 does the event count as having no position; the current
    // cursor position is used then.
    if (event->x != -1 || event->y != -1) {
        *point = {event->x, event->y};
        return true;
    }
    w32::POINT p;
    if (!GetSysObj() || !w32::GetCursorPos(&p) || !w32::ScreenToClient(GetSysObj(), &p))
        return false;
    *point = {p.x, p.y};
    return true;
}

// Carries out the action bits that row handlers have added to state. The scroll bars come first,
// because the row rectangles computed afterwards depend on the scroll position.
void qenTreeControl::CarryOut(uint32_t state, qenTreeItem* item, const TreeRect& row) {
    if (state & kTreeActShapeChanged)
        UpdateScrollBars(true);
    if (state & kTreeActRepaintTagged) {
        WalkRows([&](qenTreeItem* i, const TreeRect& r) {
            if (i->GetFlags() & kTreeFlagRepaint) {
                // The added 1 turns the inclusive edges into exclusive ones. The tag is then
                // removed, so the row is not redrawn again by the next call.
                InvalidateRect(ToRect16(TreeRect{r.left, r.top, r.right + 1, r.bottom + 1}), false);
                i->RemoveFlags(kTreeFlagRepaint);
            }
            return true;
        });
    }
    if (state & kTreeActRepaintRow)
        InvalidateRow(row);
    if (state & kTreeActRepaintAll)
        Repaint(true);
    // Deletion is the last step, as nothing may use item afterwards. The row leaves its tree
    // before it is destroyed, so the repaint does not meet it.
    if ((state & kTreeActDeleteItem) && item) {
        RemoveItem(item);
        delete item;
        Repaint(true);
        UpdateScrollBars(true);
    }
}

// True only when some branch really changed; the scroll bars and the window are refreshed only
// then.
bool qenTreeControl::ExpandItem(qenTreeItem* item, bool expand, bool recursive) {
    if (!item || !item->GetChildTree())
        return false;
    int16_t changed = 0;
    item->SetExpanded(expand ? 1 : 0, recursive ? 1 : 0, &changed);
    if (changed) {
        UpdateScrollBars(true);
        Repaint(true);
    }
    return changed != 0;
}

bool qenTreeControl::RunMenuCommand(qenTreeItem* item, int16_t command) {
    switch (command) {
    case kTreeMenuExpand: return ExpandItem(item, true, false);
    case kTreeMenuCollapse: return ExpandItem(item, false, false);
    case kTreeMenuExpandAll: return ExpandItem(item, true, true);
    case kTreeMenuCollapseAll: return ExpandItem(item, false, true);
    case kTreeMenuExpandTree:
    case kTreeMenuCollapseTree: {
        const bool changed = tree_.ExpandAll(command == kTreeMenuExpandTree ? 1 : 0, 1) != 0;
        UpdateScrollBars(true);
        Repaint(true);
        return changed;
    }
    default: return false;
    }
}

void qenTreeControl::OnMouseButton(qenDialog*, qenEvent* event) {
    const uint32_t bits = event->state;
    // A double click can arrive with the plain button bit set as well. The double click wins, so
    // one event is not handled as both.
    const bool dblPrimary = bits & kDblPrimary, dblSecondary = bits & kDblSecondary;
    const bool primary = (bits & kPrimary) && !dblPrimary, secondary = (bits & kSecondary) && !dblSecondary;
    // The edit ends before the row under the pointer is looked up, so the lookup sees the tree as
    // it is afterwards.
    if (primary || secondary)
        EndInPlaceEdit(true);
    TreePoint point;
    if (!MapEventPoint(event, &point))
        return;
    TreeRect row;
    qenTreeItem* item = ItemAtPoint(point, &row, false);
    if (!item)
        return;
    TreeRect zone;
    // state starts as the zone code. The row's handlers get its address and can add action bits,
    // which CarryOut then performs.
    uint32_t state = ClassifyPoint(item, row, point, &zone);
    const bool inExpander = state & kTreeZoneExpander;
    const bool shift = bits & kShiftBits, ctrl = bits & kCtrlBits;

    // Each row operation below may rebuild the tree (and delete the row) before it returns.
    const uint32_t generation = generation_;
    // Compares only the counter, so the test never reads from a row that may have been deleted.
    auto gone = [&] { return generation != generation_; };
    if (dblPrimary) {
        if (item->DoubleClick(&state, point, zone)) {
            if (!gone())
                CarryOut(state, item, row);
            return;
        }
        if (gone())
            return;
        if (inExpander && item->GetChildTree()) {
            int16_t changed = 0;
            // The first press of the double click has already toggled this branch. The state it
            // has now is spread to everything below: a closed branch was opened by the press and
            // is now opened in full.
            item->SetExpanded(item->IsExpanded(), 1, &changed);
            if (changed) {
                state |= kTreeActShapeChanged;
                CarryOut(state, item, row);
                Repaint(true);
            }
        }
        if (inExpander)
            event->handled = 1;
        return;
    }
    if (dblSecondary)
        return;
    // With both buttons down, neither this branch nor the one for the secondary button runs.
    if (primary && !(bits & kSecondary)) {
        item->OnLeftButtonDown(&state, point, shift, ctrl, zone);
        if (gone())
            return;
        const bool topLevel = item->GetParentTree() == &tree_;
        if (item->GetChildTree() || !topLevel || !item->TestFlags(kTreeFlagNoTopExpander, 0)) {
            if (inExpander && item->GetChildTree()) {
                int16_t changed = 0;
                // Toggles this level only; the branches below keep their own state.
                item->SetExpanded(item->IsExpanded() ? 0 : 1, 0, &changed);
                Repaint(true);
                state |= kTreeActShapeChanged;
                event->handled = 1;
            }
        }
        // A press that opened or closed a branch does not also select the row.
        if (!(state & kTreeActShapeChanged) && item->CanSelectAt(state, point, zone)) {
            // Read before Select sets the flag. Renaming starts only with a press on a row that
            // was selected already, so the first press just selects.
            const bool wasSelected = item->IsSelected();
            Select(item, true, true, &row);
            if (gone())
                return;
            if (wasSelected && item->CanRename(zone))
                BeginInPlaceEdit(true);
        }
        // Comes last because it may delete the row.
        CarryOut(state, item, row);
        return;
    }
    if (secondary && !(bits & kPrimary)) {
        item->OnRightButtonDown(&state, point, shift, ctrl, zone);
        if (gone())
            return;
        if (!inExpander) {
            if (item->CanOpenContextAt(point, zone)) {
                // The row is selected before its context menu opens. Both calls can rebuild the
                // tree, hence a check after each.
                Select(item, true, true, &row);
                if (gone())
                    return;
                item->OnContextMenu(&state, point.x, point.y);
                event->handled = 1;
                if (gone())
                    return;
            }
        } else {
            event->handled = 1;
            if (item->GetChildTree()) {
                PopupMenu menu(kTreeMenuId);
                // The part after the tab is the menu's key column. The keys named there are the
                // ones OnKey accepts, where Ctrl makes the change cover the whole branch.
                const std::string t1 = Text(4057) + "\t+", t2 = Text(4058) + "\t-";
                const std::string t3 = Text(4059) + "\tCtrl<+>", t4 = Text(4060) + "\tCtrl<->";
                menu.AddItem(kTreeMenuExpand, t1.c_str());
                menu.AddItem(kTreeMenuCollapse, t2.c_str());
                menu.AddItem(kTreeMenuExpandAll, t3.c_str());
                menu.AddItem(kTreeMenuCollapseAll, t4.c_str());
                menu.AppendSeparator(5);
                menu.AddItem(kTreeMenuExpandTree, Text(5196).c_str());
                menu.AddItem(kTreeMenuCollapseTree, Text(5197).c_str());
                // Of these two entries, only the one that would change the row's present state is
                // enabled.
                menu.EnableItem(kTreeMenuExpand, item->IsExpanded() ? 0 : 1);
                menu.EnableItem(kTreeMenuCollapse, item->IsExpanded() ? 1 : 0);
                // The menu is placed in screen coordinates, while the point is relative to the
                // client area.
                w32::POINT screen{point.x, point.y};
                w32::ClientToScreen(GetSysObj(), &screen);
                int16_t menuId = 0;
                const int16_t chosen = menu.TrackAtControl(
                    this, static_cast<int16_t>(std::clamp<int32_t>(screen.x, -32768, 32767)),
                    static_cast<int16_t>(std::clamp<int32_t>(screen.y, -32768, 32767)), 0, &menuId);
                // A result of 0 or less runs no command.
                if (chosen > 0 && RunMenuCommand(item, chosen))
                    state |= kTreeActShapeChanged;
            }
        }
        CarryOut(state, item, row);
    }
}

void qenTreeControl::OnMouseMove(qenDialog*, qenEvent* event) {
    if (!(event->state & kStateOverChild))
        return;
    w32::POINT p;
    Rect16 client;
    if (!GetSysObj() || !w32::GetCursorPos(&p) || !w32::ScreenToClient(GetSysObj(), &p) || !GetClientRect(&client))
        return;
    // The right and bottom edges are exclusive, so a point at client.right is already outside.
    if (p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom) {
        Win_SetCursor(0);
        event->handled = 1;
    }
}

// ---- keys and wheel ----

void qenTreeControl::OnKey(qenDialog*, qenEvent* event) {
    // Modifiers come with the event when its sender knows them, else from the keyboard.
    const uint32_t modifiers = (event->state | Win_GetModifierState()) & (kCtrlBits | kShiftBits);
    const bool ctrl = modifiers & kCtrlBits, shift = modifiers & kShiftBits;
    const int8_t key = event->key;
    qenTreeItem* selected = GetSelectedItem();
    auto selectRow = [&](qenTreeItem* item) { return item && Select(item, true); };
    switch (key) {
    case kKeyCodeLeft:
        // Returning leaves the event unhandled. Leaving the switch with break marks it handled,
        // even when no row was changed.
        if (ctrl || shift)
            return;
        // An open branch is closed first; the next press then moves to the parent. A top-level row
        // has no parent, so nothing is selected.
        if (selected && selected->GetChildTree() && selected->IsExpanded())
            ExpandItem(selected, false, false);
        else if (selected)
            selectRow(selected->GetParentItem());
        break;
    case kKeyCodeRight:
        if (ctrl || shift)
            return;
        // A closed branch is opened first. When it is already open, the next row is its first
        // child, if it has one.
        if (selected && selected->GetChildTree()) {
            if (!selected->IsExpanded())
                ExpandItem(selected, true, false);
            else
                selectRow(GetNextItem(selected));
        }
        break;
    case kKeyCodeUp:
    case kKeyCodeDown: {
        if (shift)
            return;
        // With Ctrl the arrow key is consumed without moving the selection.
        if (ctrl)
            break;
        // Without a selection, Down starts at the first row and Up does nothing.
        qenTreeItem* next = key == kKeyCodeUp ? (selected ? GetPrevItem(selected) : nullptr)
                                              : (selected ? GetNextItem(selected) : GetNthItem(0, nullptr));
        // Scrolls only when the new row is not fully visible. The visibility and scroll calls just
        // compare the pointer with the shown rows, so next is not read even if selecting it
        // rebuilt the tree.
        if (next && selectRow(next) && !IsItemVisible(next, false)) {
            if (key == kKeyCodeUp)
                ScrollToTop(next);
            else
                ScrollToBottom(next);
        }
        break;
    }
    case kKeyCodePgUp:
        if (ctrl || shift)
            return;
        // Pages by the selected row: when ten rows fit and row 20 is selected, it moves to the
        // bottom, rows 11 to 20 show and row 11 is selected. If it is already the bottom row, no
        // scrolling is needed.
        if (selected && selected != GetBottomItem(false))
            ScrollToBottom(selected);
        selectRow(GetTopItem(false));
        break;
    case kKeyCodePgDn:
        if (ctrl || shift)
            return;
        // The mirror of page up: row 20 moves to the top, rows 20 to 29 show and row 29 is
        // selected.
        if (selected && selected != GetTopItem(false))
            ScrollToTop(selected);
        selectRow(GetBottomItem(false));
        break;
    case kKeyCodeHome:
    case kKeyCodeEnd: {
        if (ctrl || shift)
            return;
        qenTreeItem* target = GetNthItem(key == kKeyCodeHome ? 0 : -1, nullptr);
        if (target && selectRow(target) && !IsItemVisible(target, false)) {
            if (key == kKeyCodeHome)
                ScrollToTop(target);
            else
                ScrollToBottom(target);
        }
        break;
    }
    case '+':
    case '-':
        // Ctrl extends the change to the whole branch. Shift is not tested, as many keyboards need
        // it to type '+'.
        if (selected && selected->GetChildTree())
            ExpandItem(selected, key == '+', ctrl);
        break;
    default: return;
    }
    event->handled = 1;
}

void qenTreeControl::OnWheel(qenDialog*, qenEvent* event) {
    if (event->state & kStateWheelAway) {
        // One wheel event moves by one row, not by a pixel distance: the row before the bottom one
        // becomes the bottom row. When there is no such row, nothing scrolls, yet the event is
        // still marked handled.
        qenTreeItem* bottom = GetBottomItem(false);
        if (qenTreeItem* target = bottom ? GetPrevItem(bottom) : nullptr)
            ScrollToBottom(target);
    } else if (event->state & kStateWheelToward) {
        qenTreeItem* top = GetTopItem(false);
        if (qenTreeItem* target = top ? GetNextItem(top) : nullptr)
            ScrollToTop(target);
    }
    event->handled = 1;
}

// ---- tooltips ----

const char* qenTreeControl::GetToolTipAt(int16_t x, int16_t y) {
    TreeRect row;
    qenTreeItem* item = ItemAtPoint({x, y}, &row, false);
    if (!item) {
        SetTipText(nullptr, 0);
        return nullptr;
    }
    // The key is made from the row's address, so each row has its own key, and SetTipText below is
    // given the same number.
    SetTipKey(reinterpret_cast<intptr_t>(item) & 0x7FFFFFFF);
    TreeRect zone;
    const uint32_t code = ClassifyPoint(item, row, {x, y}, &zone);
    // A text supplied by the row takes precedence over the general hints below.
    if (const char* own = item->GetToolTip(code, zone, {x, y}))
        return own;
    std::string text;
    if (code == kTreeZoneExpander) {
        if (!item->GetChildTree())
            return GetTipTextRaw();
        text = Text(item->IsExpanded() ? 3220 : 3221) + " / " + Text(3219);
    } else if (code == kTreeZoneText) {
        if (item->IsSelected())
            text = Text(3218) + " / ";
        text += Text(3219);
    } else {
        SetTipText(nullptr, 0);
        return nullptr;
    }
    if (text.size() > 127)
        text.resize(127);
    SetTipText(text.c_str(), reinterpret_cast<intptr_t>(item) & 0x7FFFFFFF);
    // Returns the control's text, because the local string ends with this call.
    return GetTipTextRaw();
}

// ---- in-place renaming ----

bool qenTreeControl::GetEditRect(Rect16* rect) {
    qenTreeItem* item = GetSelectedItem();
    TreeRect row;
    Rect16 client;
    if (!rect || !item || !GetItemRect(item, &row) || !GetClientRect(&client))
        return false;
    const int32_t d = item->GetDepth(), w = item->GetLevelWidth();
    // The left edge matches the start of the text zone in ClassifyPoint: with no leading width,
    // depth 1, and level and icon widths of 16, it is 48, and the margin below makes it 49.
    TreeRect text{row.left + leading_ + w * (d + 1) + item->GetIconWidth(), row.top, row.right - trailing_, row.bottom};
    text.left += 1, text.right -= 1, text.top += 2, text.bottom -= 2;
    // A row can be wider than the window, so the field is cut at the client edge. If nothing is
    // left, for example when the text is scrolled out to the right, there is no field.
    text.right = std::min<int32_t>(text.right, client.right - 1);
    if (text.right < text.left || text.bottom < text.top)
        return false;
    *rect = ToRect16(text);
    return true;
}

int32_t qenTreeControl::GetEditTextLimit() {
    qenTreeItem* item = GetSelectedItem();
    return item ? item->GetEditTextLimit() : 0;
}

bool qenTreeControl::GetEditText(char* buffer, int32_t length) {
    qenTreeItem* item = GetSelectedItem();
    // Without a selected row or a usable buffer the result is false and the buffer stays
    // untouched.
    if (!item || !buffer || length <= 0)
        return false;
    item->GetDisplayText(buffer, length);
    item->OnBeginEdit(buffer);
    return true;
}

void qenTreeControl::OnBeginEdit() {
    if (qenTreeItem* item = GetSelectedItem())
        item->OnBeginEdit(item->GetDisplayText(nullptr, 0));
}

bool qenTreeControl::ApplyEditText(const char* text) {
    // The text goes to the row selected now, not to one remembered from the start of the edit. An
    // edit must therefore end before the selection moves, as Select takes care to do.
    qenTreeItem* item = GetSelectedItem();
    return item && item->ApplyEditText(text);
}
