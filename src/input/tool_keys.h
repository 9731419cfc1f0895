// Keys while a tool reads its input: they act on the program without the tool seeing them.
#pragma once

#include <cstdint>

// What keys during tool input do to the views and the selection above the tool input: Delete
// deletes the selection, the arrow keys turn or scroll the main view, and the space bar and the
// mouse view keys run the dynamic view tools. The interface installs them at start-up; until
// then those keys leave the views and the selection alone.
class ToolKeyActions {
public:
    virtual ~ToolKeyActions() = default;
    // Answers whether there was a selection to delete.
    virtual bool DeleteSelection() { return false; }
    virtual void ArrowKey(uint8_t /*key*/) {}
    // Answer whether they acted.
    virtual bool SpaceBarPan(uint8_t /*key*/) { return false; }
    virtual bool MouseViewKey(int16_t /*button*/) { return false; }
    // A right press in the active document window at the client point: the context menu of
    // what lies under it. Answers whether it took the press.
    virtual bool RightClickMenu(int16_t /*x*/, int16_t /*y*/) { return false; }
};
// Installs the actions (null restores the default); the caller keeps them alive while
// installed. Answers the ones installed before.
ToolKeyActions* EVT_InstallKeyActions(ToolKeyActions* actions);

// Handles the key of an event (126: none). Escape (27) and the second cancel code 5 raise the
// break flag; Delete (and Backspace, code 8) deletes the selection when no tool collects points,
// and while one does it erases in the value-entry bar instead; the arrow keys scroll or turn the view; a pending
// Tab goes to the message line. A key that runs a keyboard shortcut skips the value-entry bar
// (its repeats waiting in the queue are dropped); a key the value-entry bar or the message line
// takes is theirs; otherwise a shortcut key runs its command and the key becomes 126.
void EVT_HandleKey(uint8_t* key, int16_t button);

// The mouse-driven view keys of an event in a program window: the space bar held with a left
// drag pans, Ctrl with the right button zooms, Shift with the right button (or the middle
// button) pans and Alt with the right button turns the view. When one acted the button becomes
// 0 and the key 126; answers whether one acted (1 at once when called inside one of them).
int16_t EVT_ViewKeys(uint8_t* key, int16_t* button);
// Whether a view key is acting (a right press then opens no information list).
int16_t EVT_ViewKeysActive();
// A right press in the active document window (the reader calls it on the press): the context
// menu opens unless a tool collects points or a view key acts; answers whether it took the press.
bool EVT_RightClickMenu(int16_t x, int16_t y);
// Held while a tool collects points: its right presses are its own (they end the collection).
class PointCollectHold {
public:
    PointCollectHold();
    ~PointCollectHold();
    PointCollectHold(const PointCollectHold&) = delete;
    PointCollectHold& operator=(const PointCollectHold&) = delete;
};
// Whether a tool collects points.
int16_t EVT_CollectingPoints();
// Held while a view tool reads its own presses: the view keys leave them to it.
class ViewKeysHold {
public:
    ViewKeysHold();
    ~ViewKeysHold();
    ViewKeysHold(const ViewKeysHold&) = delete;
    ViewKeysHold& operator=(const ViewKeysHold&) = delete;

private:
    int16_t saved_;
};
