// The Dimension Standards dialog: the table's standards in a list, saving a settings record under
// a new name, replacing an editable standard after a confirmation, and deleting one.
#pragma once

#include <cstdint>

struct DimStdDef;

// Modal, on a copy of the selection's or the defaults' settings (the record is not changed):
// "Save As" adds a user standard under the typed name (written to StdDimen.ini), "Replace"
// overwrites the chosen editable standard with the record, "Delete" removes the chosen editable
// one. A refused name or a built-in standard is said in a message and changes nothing. The menu
// marks follow each change of the table. True when it ends with OK.
bool DimStandardsDlg_Run(const DimStdDef* record);
