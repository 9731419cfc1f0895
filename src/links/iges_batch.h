// The IGES batch hand-off of the command line ("SAVETOIGESAS" document IGES-file,
// "SETIGESEXPORTPREFS" settings-file) and the "HIDE" switch of a hidden start.
#pragma once

// True when an argument is the switch "SAVETOIGESAS" (a whole argument, any case).
bool IgesExport_SaveToIgesAs();
// Runs the hand-off of the command line. The IGES export to an outside CAM program is not
// available in this program: it says so (log and standard error) and answers false.
bool IgesExport_CommandLine();

// True when the user's settings name a CAM program to hand models to: zdPrefs.ini [CAM]
// "ExecuteCommand", empty by default. File > item 11 is offered only then.
bool IgesExport_GetCamCommand();
