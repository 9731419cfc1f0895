// What the Ctrl+Shift mouse gestures run in the program: the current view's rectangle zoom and
// previous view, horizontal and vertical lines on the work plane, and Show Points of the object
// under a tap.
#pragma once

class GestureCommands;
GestureCommands& App_GestureCommands();
