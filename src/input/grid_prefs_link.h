// What the grid preferences reach in the interface: the grid item's check mark on the main
// menu bar, the current view's refresh and the drafting assistant's grid snap.
#pragma once

class GridPrefsLink;

// The link the program installs (PREFS_InstallGridLink).
GridPrefsLink& Input_GridPrefsLink();
