// The holder of an open undo command that spans the event loop (the constraint animation keeps
// its command open from Play to Stop). Before any other command opens, and before an undo or a
// redo runs, the holder is told and forgotten: it closes and takes back its own command first,
// so no other change ever lands in it. An undo or redo that found a holder does nothing more:
// taking back the held command was the undo.
#pragma once

class UndoGroupHolder {
public:
    virtual ~UndoGroupHolder() = default;
    virtual void EndHeldGroup() = 0;
};

// Installs the holder (null: none); answers the one installed before.
UndoGroupHolder* Undo_InstallGroupHolder(UndoGroupHolder* holder);
