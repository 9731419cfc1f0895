// The grid control: an owner-drawn table of rows 20 pixels high in three columns (a name, a
// value and an expression), with one empty row below the last where a new row is typed, a
// selected row, in-place editing of the name and expression cells, and Delete for the selected
// row. What the rows hold comes from the subclass; the grid owns geometry, painting order,
// the edit cell and the selection.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/owner_draw_control.h"

class qenGridControl : public qenOwnerDrawControl {
public:
    static constexpr int32_t kRowHeight = 20;
    static constexpr int32_t kCanvasWidth = 280;
    static constexpr int32_t kColumnWidth = 60;
    // The cells typed into reach at most this many characters.
    static constexpr int32_t kCellTextMax = 254;
    enum : int16_t { kColumnName = 0, kColumnValue = 1, kColumnExpression = 2 };

    // Rectangle right and bottom inclusive. The caller adds the control to its dialog.
    qenGridControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect);
    ~qenGridControl() override;

    // ---- what the subclass gives ----
    // The number of rows shown.
    virtual int32_t ShownRowCount() { return 0; }
    // Whether a row exists at that index (0 to the count less one).
    virtual bool HasRow(int32_t row) { return row >= 0 && row < ShownRowCount(); }
    virtual bool RowReadOnly(int32_t /*row*/) { return false; }
    // A row's name and expression; the value as the editor's first text.
    virtual std::string CellText(int32_t /*row*/, int16_t /*column*/) { return {}; }
    // Draws the value cell's text with its baseline at (x, y).
    virtual void DrawValue(int32_t /*row*/, int16_t /*x*/, int16_t /*y*/) {}
    // Whether the expression is drawn in the warning colour.
    virtual bool ExpressionFlagged(int32_t /*row*/) { return false; }
    // A non-empty text committed into a cell (row may be the new row, the row count).
    virtual void CommitCell(int32_t /*row*/, int16_t /*column*/, const std::string& /*text*/) {}
    // A click on a row's value cell, before the row is selected.
    virtual void ValueClicked(int32_t /*row*/) {}
    // Delete on the selected row: true when the row went.
    virtual bool DeleteRow(int32_t /*row*/) { return false; }

    // ---- rows and selection ----
    // Counts the shown rows again and updates the scroll bars.
    int32_t CountRows();
    int32_t GetRowCount() const { return rowCount_; }
    // Nothing for the selected row or one not below the count; -1 clears.
    void SelectRow(int32_t row);
    int32_t GetSelectedRow() const { return selectedRow_; }
    // The first shown row whose name equals text ignoring case, or -1; selects it when asked.
    int32_t FindRowByName(const std::string& text, bool select);
    // Makes the cell the edit cell and opens the editor where the cell may be edited.
    void SetEditCell(int32_t row, int16_t column);
    int32_t GetEditRow() const { return editRow_; }
    int16_t GetEditColumn() const { return editColumn_; }
    const Rect16& ColumnRect(int16_t column) const { return columns_[column < 0 || column > 2 ? 0 : column]; }

    // ---- the owner-drawn base ----
    void OnPaint(qenDialog* dialog, qenEvent* event) override;
    void OnMouseMove(qenDialog* dialog, qenEvent* event) override;
    void OnMouseButton(qenDialog* dialog, qenEvent* event) override;
    void OnKey(qenDialog* dialog, qenEvent* event) override;
    bool GetEditRect(Rect16* rect) override;
    int32_t GetEditTextLimit() override;
    bool GetEditText(char* buffer, int32_t length) override;
    bool ApplyEditText(const char* text) override;
    bool GetCanvasSize(ODCanvasSize* size) override;

    // Paints the rows into the current drawing target (what a paint event does).
    void PaintRows(bool erase);

private:
    int32_t editRow_ = -1;
    int16_t editColumn_ = -1;
    int32_t selectedRow_ = -1;
    int32_t rowCount_ = 0;
    Rect16 columns_[3]{};
};
