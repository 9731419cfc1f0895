// The grid control: geometry, painting, mouse, Delete and the in-place edit of its cells.
#include "toolkit/grid_control.h"

#include <algorithm>
#include <cstring>

#include "base/text_utils.h"
#include "platform/w32/user.h"
#include "shell/win2d.h"
#include "shell/win_cursors.h"
#include "shell/win_fonts.h"
#include "shell/win_layer.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

// Turns a row count and cell texts supplied by virtual methods into a scrolled table, and turns
// clicks and Delete into edits and selection changes. Positions are worked out in canvas pixels
// and shifted by the scroll position for painting, while a click is shifted the other way to find
// its row. CountRows stores the row count that selection, editing and canvas size rely on, so it
// has to run after the rows change. A click first ends the open editor, then SetEditCell stores
// the new cell, which GetEditRect, GetEditText and ApplyEditText read back.
constexpr uint32_t kButton1 = 1, kButton2 = 2;
constexpr int8_t kKeyDelete = 8;
const RGB8 kSelectedFill{255, 255, 125};
constexpr int16_t kRoleWindowText = 3, kRoleShadow = 5, kRoleHighlight = 7, kRoleFace = 8;

// Saturates instead of wrapping, so a far-off position stays on its own side: row 2000 lies at
// 40000, which becomes 32767, while a plain cast would give -25536.
int16_t S(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

RGB8 Sys(int16_t role) {
    RGB8 c;
    W2D_GetSysColor(role, &c);
    return c;
}

void Line(const RGB8& colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    W2D_SetColor(&colour);
    W2D_LineTo(S(x1), S(y1), S(x2), S(y2));
}

// Shadow at the position, highlight one pixel below (or right of) it.
void Etched(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Line(Sys(kRoleShadow), x1, y1, x2, y2);
    if (x1 == x2)
        Line(Sys(kRoleHighlight), x1 + 1, y1, x2 + 1, y2);
    else
        Line(Sys(kRoleHighlight), x1, y1 + 1, x2, y2 + 1);
}

// Inset, collapsing to the centre where it would turn inside out.
void Inset(Rect16* r, int16_t dx, int16_t dy) {
    // A size of exactly twice the margin still takes this branch and ends at zero; a width of 3
    // with dx 2 goes to the other one.
    if (r->right - r->left >= 2 * dx) {
        r->left = S(r->left + dx);
        r->right = S(r->right - dx);
    } else {
        r->left = r->right = S((r->left + r->right) / 2);
    }
    if (r->bottom - r->top >= 2 * dy) {
        r->top = S(r->top + dy);
        r->bottom = S(r->bottom - dy);
    } else {
        r->top = r->bottom = S((r->top + r->bottom) / 2);
    }
}

}  // namespace

// The column rectangles are fixed here from the client area of this moment. Neighbours share an
// edge: a client 200 wide starting at 0 gives 0 to 60, 60 to 120 and 120 to 200.
qenGridControl::qenGridControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect)
    : qenOwnerDrawControl(dialog, id, flags, "", rect) {
    SetEditDelay(1);
    GetScrollFlags() |= kODAutoHideVert | kODAutoHideHorz;
    SetBackColor(Sys(kRoleFace));
    // The rectangle includes its right and bottom pixels, hence the + 1: left 10 and right 209
    // make a width of 200.
    Rect16 client{0, 0, S(rect.right - rect.left + 1), S(rect.bottom - rect.top + 1)};
    GetClientRect(&client);
    columns_[kColumnName] = {client.left, client.top, S(client.left + kColumnWidth), client.bottom};
    columns_[kColumnValue] = {columns_[0].right, client.top, S(columns_[0].right + kColumnWidth), client.bottom};
    columns_[kColumnExpression] = {columns_[1].right, client.top, client.right, client.bottom};
}

// The subclass part is already destroyed here, so virtual calls reach this class's own versions,
// and a CommitCell made now would store nothing.
qenGridControl::~qenGridControl() { EndInPlaceEdit(false); }

// Leaves the selection alone, so a caller that removed rows must bring selectedRow_ back into
// range, as OnKey does. The count is stored before the scroll bars are updated because
// GetCanvasSize computes the height from it.
int32_t qenGridControl::CountRows() {
    rowCount_ = std::max<int32_t>(0, ShownRowCount());
    UpdateScrollBars(true);
    return rowCount_;
}

void qenGridControl::SelectRow(int32_t row) {
    if (row == selectedRow_ || row >= rowCount_)
        return;
    selectedRow_ = row < 0 ? -1 : row;
    Repaint(true);
}

// Searches the live count, whereas SelectRow checks against the stored one. A row added since the
// last CountRows is therefore found and returned but not selected.
int32_t qenGridControl::FindRowByName(const std::string& text, bool select) {
    const int32_t count = ShownRowCount();
    for (int32_t row = 0; row < count; ++row) {
        const std::string name = CellText(row, kColumnName);
        if (name.size() == text.size() && StrEqualNoCase(name.c_str(), text.c_str(), 32767)) {
            if (select)
                SelectRow(row);
            return row;
        }
    }
    return -1;
}

// The cell is recorded even when no editor opens. With 3 rows, row 3 is the empty new row and can
// be edited, while row 4 cannot; RowReadOnly is asked about existing rows only.
void qenGridControl::SetEditCell(int32_t row, int16_t column) {
    if (row != editRow_) {
        editRow_ = row;
        Repaint(true);
    }
    editColumn_ = column;
    if (column == kColumnValue || row > rowCount_ || row < 0 || (row < rowCount_ && RowReadOnly(row)))
        return;
    // Both edit fields must be set by now, since the editor's rectangle and first text are derived
    // from them.
    BeginInPlaceEdit(true);
}

// ---- painting ----

void qenGridControl::PaintRows(bool erase) {
    Rect16 client;
    if (!GetClientRect(&client))
        return;
    RGB8 previous;
    const RGB8 back = GetBackColor();
    W2D_SetTextBackColor(&previous, &back);
    if (erase)
        W2D_FillRect(1, client.left, client.top, client.right, client.bottom, 0);
    W2D_SelectFont(0, 10, 0);
    const RGB8 text = Sys(kRoleWindowText);
    const int32_t dx = -GetHorzPos();
    int32_t y = client.top - GetVertPos();
    const int32_t count = ShownRowCount();
    for (int32_t row = 0; row < count; ++row) {
        y += kRowHeight;
        // Skips rows that end above the window: scrolled by 50 with the client top at 0, rows 0
        // and 1 end at -30 and -10, and row 2, ending at 10, is the first drawn.
        if (y < 0)
            continue;
        const RGB8 fill = row == selectedRow_ ? kSelectedFill : back;
        for (int16_t column = 0; column < 3; ++column) {
            const int32_t left = columns_[column].left + dx;
            W2D_SetColor(&fill);
            // Each cell is filled as far as the right edge of the client, not of its column, so
            // that text running out of one cell is covered when the next is drawn. This needs the
            // columns to be painted from left to right.
            W2D_FillRect(2, S(left), S(y - 19), client.right, S(y), 0);
            if (column == kColumnValue) {
                W2D_SetColor(&text);
                DrawValue(row, S(left + 6), S(y - 5));
                continue;
            }
            // The fill above changed the current colour, so the text colour has to be chosen again
            // for each cell.
            if (column == kColumnExpression && ExpressionFlagged(row))
                W2D_SetStdColor(2);
            else
                W2D_SetColor(&text);
            W2D_TextOut(S(left + 6), S(y - 5), CellText(row, column).c_str());
        }
        Etched(client.left, y, client.right, y);
    }
    // Steps over the empty row below the last one, so that the closing line and the column lines
    // include it.
    y += kRowHeight;
    Line(text, client.left, y, client.right, y);
    Etched(client.left, y, client.right, y);
    // The first two separators move with the horizontal scroll; the third stays at the client
    // edge.
    for (int32_t x : {columns_[0].right + dx, columns_[1].right + dx, static_cast<int32_t>(client.right)})
        Etched(x, y, x, client.top);
    W2D_SetTextBackColor(nullptr, &previous);
}

void qenGridControl::OnPaint(qenDialog*, qenEvent* event) {
    PaintRows(true);
    event->handled = 1;
}

// ---- mouse and keys ----

void qenGridControl::OnMouseMove(qenDialog*, qenEvent* event) {
    // The cursor position arrives in screen coordinates and must be converted before it is
    // compared with the client rectangle.
    if ((event->state & kStateOverChild) && GetSysObj()) {
        w32::POINT p;
        Rect16 client;
        if (w32::GetCursorPos(&p) && w32::ScreenToClient(GetSysObj(), &p) && GetClientRect(&client) &&
            p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom)
            Win_SetCursor(0);
    }
    event->handled = 1;
}

void qenGridControl::OnMouseButton(qenDialog*, qenEvent* event) {
    const uint32_t bits = event->state;
    // Must come before SetEditCell, because ApplyEditText commits into the cell that editRow_ and
    // editColumn_ name at that time. The second button ends the edit too, but goes no further than
    // the button test below.
    if (bits & (kButton1 | kButton2))
        EndInPlaceEdit(true);
    Rect16 client;
    if (!GetClientRect(&client))
        return;
    int32_t x = event->x, y = event->y;
    // An event at -1, -1 is treated as having no position, and the current cursor position is used
    // instead.
    if (x == -1 && y == -1) {
        w32::POINT p;
        if (!GetSysObj() || !w32::GetCursorPos(&p) || !w32::ScreenToClient(GetSysObj(), &p))
            return;
        x = p.x;
        y = p.y;
    }
    if (!(bits & kButton1))
        return;
    // Adding the scroll position gives canvas pixels: with the top at 0, y 45 is row 2, and after
    // scrolling by 20 it is row 3. The result has no upper bound here, so the methods called below
    // can receive a row past the count.
    const int32_t row = (y - client.top + GetVertPos()) / kRowHeight;
    const int32_t xs = x + GetHorzPos();
    // Both comparisons are strict, so a click exactly on the line between two columns belongs to
    // neither and leaves the event unhandled.
    if (columns_[0].left < xs && xs < columns_[0].right) {
        SetEditCell(row, kColumnName);
        SelectRow(-1);
    } else if (columns_[1].left < xs && xs < columns_[1].right) {
        SetEditCell(row, kColumnValue);
        ValueClicked(row);
        // A click below the last row is ignored by SelectRow, which leaves the earlier selection
        // in place.
        SelectRow(row);
    } else if (columns_[2].left < xs && xs < client.right) {
        SetEditCell(row, kColumnExpression);
        SelectRow(-1);
    } else {
        return;
    }
    event->handled = 1;
}

void qenGridControl::OnKey(qenDialog*, qenEvent* event) {
    if (event->key != kKeyDelete || !HasRow(selectedRow_))
        return;
    if (!DeleteRow(selectedRow_))
        return;
    // The index stays the same after a deletion, so the following row becomes selected. Only a
    // deleted last row moves it: of 5 rows with row 4 selected, 4 remain and row 3 is selected.
    CountRows();
    if (rowCount_ == 0)
        selectedRow_ = -1;
    else if (selectedRow_ >= rowCount_)
        selectedRow_ = rowCount_ - 1;
    UpdateScrollBars(true);
    Repaint(true);
    event->handled = 1;
}

// ---- in-place editing ----

bool qenGridControl::GetEditRect(Rect16* rect) {
    Rect16 client;
    if (!rect || editColumn_ == kColumnValue || editColumn_ < 0 || editRow_ < 0 || editRow_ > rowCount_ ||
        !GetClientRect(&client))
        return false;
    const int32_t top = client.top + editRow_ * kRowHeight;
    const Rect16& c = columns_[editColumn_];
    Rect16 r{S(c.left + 3), S(top), editColumn_ == kColumnName ? c.right : client.right, S(top + kRowHeight)};
    Inset(&r, 1, 2);
    r.left = S(r.left - GetHorzPos());
    r.right = S(r.right - GetHorzPos());
    r.top = S(r.top - GetVertPos());
    r.bottom = S(r.bottom - GetVertPos());
    *rect = r;
    return true;
}

// Gives 255 for the typed cells, one more than the 254 characters that GetEditText and
// ApplyEditText let through.
int32_t qenGridControl::GetEditTextLimit() { return editColumn_ == kColumnValue ? 8 : kCellTextMax + 1; }

// The new row has no stored text and gives an empty string with success. The copy is cut to the
// smallest of three lengths: 300 characters into a buffer of 10 give 9 and the terminating zero.
bool qenGridControl::GetEditText(char* buffer, int32_t length) {
    if (!buffer || length <= 0)
        return false;
    std::string text;
    if (editRow_ >= 0 && editRow_ < rowCount_ && HasRow(editRow_))
        text = CellText(editRow_, editColumn_);
    const size_t n = std::min<size_t>({text.size(), static_cast<size_t>(length - 1), size_t(kCellTextMax)});
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return true;
}

// Empty text is refused before CommitCell, so emptying the editor does not clear a cell.
bool qenGridControl::ApplyEditText(const char* text) {
    if (!text || !*text)
        return false;
    std::string cell(text, strnlen(text, kCellTextMax));
    CommitCell(editRow_, editColumn_, cell);
    return true;
}

bool qenGridControl::GetCanvasSize(ODCanvasSize* size) {
    if (!size)
        return false;
    size->width = kCanvasWidth;
    // The extra row is the empty one for typing: 3 rows give a height of 80.
    size->height = (rowCount_ + 1) * kRowHeight;
    size->vertLine = 20;
    size->horzLine = 28;
    return true;
}
