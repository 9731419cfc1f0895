// The value-entry bar: up to ten labelled edit fields at the top of the message bar in which a
// running tool shows the values it is about to use and the user types new ones. A tool fills
// the bar (EntryBar_SetFields), installs its value handler (EntryBar_SetHandler) and receives
// the texts of all fields, evaluated and normalised, when the user commits.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

class EntData;

constexpr int kEntryBarFields = 10;
constexpr int kEntryBarTextSize = 256;

// Field kinds: 1 number, 2 whole number, 3 text, 4 angle, 5-7 X/Y/Z of a point, 8-10 of a
// second point, 11-13 further lengths (kinds 5-13 are stored in inches, shown in the document
// unit).
constexpr uint8_t kEntryNumber = 1;
constexpr uint8_t kEntryWhole = 2;
constexpr uint8_t kEntryText = 3;
constexpr uint8_t kEntryAngle = 4;
constexpr uint8_t kEntryPointX = 5;
constexpr uint8_t kEntrySecondX = 8;
constexpr uint8_t kEntryLength = 11;

// Coordinate modes.
constexpr int16_t kEntryModel = 1;
constexpr int16_t kEntryPlane = 2;

// Control ids of the bar's children.
constexpr int kEntryLabelId = 10000;
constexpr int kEntryEditId = 10500;
constexpr int kEntryScrollLeftId = 10996;
constexpr int kEntryScrollRightId = 10997;

// The value handler: (texts of all fields, kinds, the field last typed into, reason: 1 a click
// elsewhere committed, 0 Enter).
using EntryBarHandler = void (*)(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* kinds, int16_t edited, int16_t reason);

// What a commit of the bar tells the layers above it: the tool has taken the typed values, so
// the Edit Object palette shows them; entity is the bar's current entity as the tool left it
// (null without one), which the commit has deselected. The interface installs it at start-up;
// until then a commit tells nobody.
class EntryBarListener {
public:
    virtual ~EntryBarListener() = default;
    virtual void Committed(EntData* /*entity*/) {}
};
// Installs the listener (null restores the default); the caller keeps it alive while
// installed. Answers the one installed before.
EntryBarListener* EntryBar_InstallListener(EntryBarListener* listener);

// Whether the bar exists; it is created at start-up in the message bar (its controls exist
// when the message bar does) and destroyed at shut-down.
bool EntryBar_Exists();
void EntryBar_SetExists(bool exists);

// Fills the bar: count (clamped to 0..10) labels, then for kind-3 fields their initial texts at
// index count + i; one value and kind per field. 0 when the bar does not exist.
int16_t EntryBar_SetFields(int32_t count, const char* const* labels, const double* values,
                           const uint8_t* kinds);
// Changes the kind of a field below the count to a kind 1-13 other than its own: a text field
// (kind 3) takes the number its text reads as its value (keeping the value it had when the text
// reads as none); the value is shown again in the new kind. 1 when changed, else 0.
int16_t EntryBar_SetFieldKind(int16_t field, uint8_t kind);
// Installs the value handler (null empties the bar) and lays the fields out.
void EntryBar_SetHandler(EntryBarHandler handler, uint8_t commitOnClick);
// Installs the value handler as EntryBar_SetHandler (committing on a click) with the listed
// fields shown read-only: their values are shown and handed to the handler, not typed into.
// EntryBar_SetHandler makes every field typeable again.
void EntryBar_SetFieldHandler(EntryBarHandler handler, const int16_t* readOnlyFields,
                              int16_t count);
int16_t EntryBar_IsReadOnly(int field);
// Makes a field the current one (its label highlighted) without moving the keyboard focus;
// -1 clears the focus flags. -1 without the bar's window.
int16_t EntryBar_SetFocus(int16_t field);
// Coordinate mode: 0 or 2 work-plane coordinates, others model coordinates (only with a work
// plane); 0 also keeps the current plane as the document's scratch plane (found or created),
// whose id and subtype the current plane takes. The view is drawn again with redraw, the
// work-plane menu refreshed and the fields shown again. Answers the previous mode. The bar
// follows every plane made current (SetCurrentWorkPlane) this way while it exists.
int16_t EntryBar_SetEntityMode(int16_t mode, int16_t redraw);
int16_t EntryBar_GetEntityMode();
// The fields show their values again in the unit and the formats the preferences give now (a
// change of units or decimals); what is typed into them is replaced.
void EntryBar_ShowValuesAgain();
// Tab: the focus moves to the next field (the previous one while Shift is held).
void EntryBar_CycleFocus();
int32_t EntryBar_FocusCycles();
// Scrolls one field back (left) or forward.
void EntryBar_Scroll(bool left);
// Redraws the bar: with all, the fields and scroll buttons too.
void EntryBar_Redraw(int16_t all);
// A press in the message bar that the status area does not take. A press left of the fields
// (on the coordinate-mode button) opens the work-plane menu (the global plane, the scratch
// plane, the user's planes, a new plane from the current one, showing or hiding the plane)
// and answers 1; the fields are controls of their own.
int16_t EntryBar_HandleClick(int16_t windowId, int16_t x, int16_t y);
int32_t EntryBar_ClicksReceived();
// The document's work-plane entity by id, or by name and subtype (255 any), created when asked
// (FindWorkPlaneEntity).
class CPClass;
CPClass* EntryBar_FindWorkPlane(const char* name, uint8_t kind, int32_t id, int16_t create);
void EntryBar_ResetClicks();

// Values typed into the bar are committed to the running tool when a click in a window
// follows and the tool asked for that.
void EntryBar_CommitIfTyped();
// Commits the typed values (reason 0: Enter in the drawing window); false when a field could
// not be read (its message was shown) or there is no handler.
bool EntryBar_Commit(int16_t reason);
// The tool's current entity, held by its id: setting one selects (highlights) it; null only
// forgets. The getter answers it while its document still holds it undeleted and, with check,
// while it is displayable; else null.
void EntryBar_SetEntity(EntData* entity);
EntData* EntryBar_GetEntity(int16_t check = 1);
// With a current entity: on selects it; off, while entity tracking is on, empties the
// selection and forgets the entity.
void EntryBar_HighlightEntity(int16_t on);
// Entity tracking (initially on): the view tools switch it off while they run.
void EntryBar_SetActive(int16_t value);
int16_t EntryBar_IsActive();
// A typed key while a tool runs: '+', '-', '.' and the digits give the current field's edit
// the focus with the key as its whole text; 1 when taken.
int16_t EntryBar_TypeKey(uint8_t key);
// Backspace or Delete while a tool collects points with its bar up: the current field takes the
// keyboard focus and loses its last character; 1 when the bar is up (the key is the bar's).
int16_t EntryBar_EraseKey();
// Control notifications from the bar's host window (typing, focus, scroll buttons); 1 when
// they were the bar's.
int16_t EntryBar_OnCommand(w32::WPARAM wParam, w32::LPARAM lParam);

// ---- what tests and the drawing read ----
int32_t EntryBar_FieldCount();
int16_t EntryBar_IsShown(int field);
int16_t EntryBar_FocusedField();
int16_t EntryBar_CurrentField();
bool EntryBar_Typed();
w32::HWND EntryBar_Edit(int field);
w32::HWND EntryBar_Label(int field);
// Value text of a kind (long form: full precision), a decimal comma of a length-like text
// replaced by a point when asked.
void EntryBar_FormatValue(char* text, int size, double value, uint8_t kind, bool longForm,
                          bool replaceComma);
