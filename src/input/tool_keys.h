// Keys while a tool reads its input: they act on the program without the tool seeing them.
#pragma once

#include <cstdint>

// Handles the key of an event (126: none). Escape (27) and the second cancel code 5 raise the
// break flag; Delete goes to EVT_DeleteKey; the arrow keys scroll or turn the view; a pending
// Tab goes to the message line. A key that runs a keyboard shortcut skips the value-entry bar
// (its repeats waiting in the queue are dropped); a key the value-entry bar or the message line
// takes is theirs; otherwise a shortcut key runs its command and the key becomes 126.
void EVT_HandleKey(uint8_t* key, int16_t button);
// Delete while a tool runs: with a selection, the selection is deleted (Edit_Cut without the
// copy) and the tool ends (the break flag rises); answers whether there was a selection.
int16_t EVT_DeleteKey();

// The mouse-driven view keys of an event in a program window: the space bar held with a left
// drag pans, Ctrl with the right button zooms, Shift with the right button (or the middle
// button) pans and Alt with the right button turns the view. When one acted the button becomes
// 0 and the key 126; answers whether one acted (1 at once when called inside one of them).
int16_t EVT_ViewKeys(uint8_t* key, int16_t* button);
// Whether a view key is acting (a right press then opens no information list).
int16_t EVT_ViewKeysActive();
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
