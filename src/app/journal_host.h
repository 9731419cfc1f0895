// The journal's host in the program: menu commands run through the attached menu bar and
// windows repainted by the display.
#pragma once

class JournalHost;
JournalHost& App_JournalHost();
