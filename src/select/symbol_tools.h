// The Symbols palette's placement tools, the Symbol Manager's commands (new, edit and delete a
// symbol) and the symbol editing mode with its finish-editing corner.
#pragma once

#include <cstdint>

class CornerBadge;
class SymbolClass;

// What the Symbols palette's loop and the Symbol Manager reach: the manager itself, opened
// modally (the program installs the dialog at start-up; without one nothing opens).
class SymbolManager {
public:
    virtual ~SymbolManager() = default;
    // Runs the manager; it may change the current symbol. Answers the command it asks for
    // (20 new, 21 edit, 22 delete) or 0.
    virtual int16_t Run() { return 0; }
};
// Installs the manager (null restores none); answers the one installed before.
SymbolManager* SymbolTool_InstallManager(SymbolManager* manager);
// Opens the installed manager and runs the command it answers.
void SymbolTool_OpenManager();

// 20 NewSymbol, 21 EditSymbol (current symbol), 22 DeleteSymbol; any other code runs the
// palette's loop.
void SymbolToolEvent(int16_t code);
// Until the break flag: item 0 places with one point, item 1 with two.
void SymbolToolLoop();
// Places one instance of the current symbol from n (1 or 2) points read with snapping.
void PlaceSymbolInstance(int16_t numPoints);
// The Ctrl-key hook of placement: releasing Ctrl opens the Symbol Manager and restarts.
int16_t SymbolPlace_CtrlHook(int16_t code);
// An empty definition at the origin, edited at once; nothing when it cannot be made.
void NewSymbol();
// Starts editing the definition (null: the current symbol); 0 when there is none.
int16_t EditSymbol(SymbolClass* definition);
// Ends editing: what lies on the construction layer becomes the definition's members, and the
// document's undo history and layers come back. Nothing when no symbol is edited.
void EndSymbolEdit();
// Deletes the current symbol with its members and instances, after asking when it has
// instances; one undo step.
void DeleteSymbol();
// Mode 1 draws the finish-editing corner; mode 0 tests a click at window pixel (x, y) and ends
// editing when it falls on it. 1 when drawn or used; 0 while no symbol is edited.
int16_t SymbolEdit_DoneCorner(int16_t x, int16_t y, int16_t mode);
// Draws the current symbol fitted into the window rectangle (left, top, right, bottom) of the
// drawing target over the background colour, framed in grey; plain 0 also frames the rectangle
// grown by 10 pixels in the foreground colour. Without a current symbol only the frame.
void DrawSymbolPreview(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t plain);
// The definition and its undeleted members shown on "SymbolDisLayer" (on), or put back on the
// resting layer 30000, hidden and marked as the symbol's own (off). An instance stands for its
// definition; without one nothing changes.
void SymbolTool_ShowDefinition(SymbolClass* definition, bool on);
// The definition being edited (null when none).
SymbolClass* SymbolTool_EditedDefinition();
// The finish-editing corner as the window layer draws and tests it, and ends the mode before
// a document goes (installed by the program at start-up).
const CornerBadge& Select_SymbolCornerBadge();
// Back to the start state (tests): editing ended, the manager's hook cleared.
void SymbolTool_Reset();
