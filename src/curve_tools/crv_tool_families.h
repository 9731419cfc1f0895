// The curve tool families of the Tools palette: their pop-ups (item records with icons, names,
// tips and key names), the family loops that run the current tool of a pop-up again and again,
// and the small steps every curve tool shares (texts, prompts, typed field values, the undo
// group of one change, the Control-key press time).
#pragma once

#include <cstdint>
#include <string>

class EntData;
class PopUpClass;

// One item of a family pop-up, in pop-up order.
struct CrvToolItem {
    int16_t icon;
    uint32_t nameText;
    uint32_t tipText;
    const char* keyName;
};

// The family pop-ups (null before their builder ran).
PopUpClass* CrvTool_LinesPopup();
PopUpClass* CrvTool_PointsPopup();

// Builds a family pop-up: window kind 2, item kind 6 (0 for the points), one row of 30 x 24
// cells, the items with their texts, attached to the Tools palette's item `parent` (none when
// negative), the title text; item 0 current. Null when it could not be created.
PopUpClass* CrvTool_BuildFamilyPopup(int16_t parent, const CrvToolItem* items, int count,
                                     uint32_t titleText, int32_t itemKind);

// The looping family frame: empties the selection (when asked), then while the break flag is
// clear runs the pop-up's current tool (an index without one idles until a command) and lets
// PopUp_ResolveCancel keep the loop alive across a change of tool inside the family.
using CrvToolFn = void (*)();
void CrvTool_RunFamily(PopUpClass* popup, const CrvToolFn* tools, int count,
                       bool emptySelection);

// ---- shared steps ---------------------------------------------------------------------------
// The text of a language id ("" without the table).
std::string CrvTool_Text(uint32_t id);
// Shows a message-line text: kind 1 a prompt, 4 a hint, 5 with 0 clears the hint.
void CrvTool_Show(int16_t kind, uint32_t textId);
// The default length of a tool in inches: 10 mm in a millimetre document, 1 cm in a centimetre
// one, else 1 inch.
double CrvTool_DefaultUnitLength();
// The leading number of a field text, read locale-free; 0 when it does not start with one.
// `parsed` (optional) tells whether a number was read.
double CrvTool_ParseField(const char* text, bool* parsed = nullptr);
// Field labels: the texts of the ids, each cut to 255 characters.
struct CrvToolLabels {
    char text[10][256] = {};
    const char* ptr[10] = {};
    void Set(int count, const uint32_t* ids);
};
// Whether the entity is a live entity of the document (in its list, not deleted): the entry
// bar's entity and remembered entities are checked with it before use.
bool CrvTool_IsLive(const void* entity);
// The entry bar's current entity when it is still live, else null.
EntData* CrvTool_EntryEntity();
// Opens one undo group named by the text id; closes it.
void CrvTool_OpenUndo(uint32_t textId);
void CrvTool_CloseUndo();
// The Control press time of the application context: above 0 while held (its press time), -1
// after a release, 0 when nothing happened.
int32_t CrvTool_ControlTime();

// Draws an entity normally while the drafting assistant's inverted marks and lines are off the
// screen, so that taking them off afterwards leaves no holes in it.
void CrvTool_DrawUnderFeedback(EntData* entity);

// Back to the start state of the program's run (tests).
void CrvTool_ResetFamilies();

class CurveValueEditor;
// The curve tools as the Select tool's editor of points, lines and circles
// (SelectTool_InstallCurveEditor at start-up).
CurveValueEditor& CrvTool_ValueEditor();
