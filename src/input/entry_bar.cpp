// The value-entry bar: its fields, layout, typing, focus, commit and coordinate mode.
#include "input/entry_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/document_units.h"
#include "base/istring.h"
#include "base/text_utils.h"
#include "calc/eval_expression.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "input/entity_ref.h"
#include "input/input_display.h"
#include "input/message_line.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "toolkit/popup_menu.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_commands.h"
#include "workplane/cp_plane_entities.h"

namespace {

EntryBarListener gNoListener;
EntryBarListener* gListener = nullptr;
EntryBarListener& Listener() { return gListener ? *gListener : gNoListener; }

constexpr int kLabelMinWidth = 14;
constexpr int kEditWidth = 65;
constexpr int kTextEditWidth = 97;
constexpr int kEditHeight = 20;
constexpr int kScrollAllowance = 12;
constexpr int kLabelTop = 4;  // below the bar's top; the edits lie 2 below it
constexpr uint32_t kTextAngleError = 5169;
constexpr uint32_t kTextExpressionError = 949;
constexpr uint32_t kTextErrorTitle = 948;
constexpr int kLengthUnit = -1;  // the current document's unit

bool ValidKind(uint8_t kind) { return kind >= 1 && kind <= 13; }
// A plain kEntryNumber is formatted and read like a length but is not converted between units.
// Kinds 5 to 13 are both formatted as lengths and converted, which is what InInches decides.
bool LengthLike(uint8_t kind) { return kind == kEntryNumber || (kind >= 5 && kind <= 13); }
bool InInches(uint8_t kind) { return kind >= 5 && kind <= 13; }
bool ValidField(int field) { return field >= 0 && field < kEntryBarFields; }

// Works in place on every comma, so that "2,5" reaches the expression reader as "2.5".
void CommaToPoint(char* text) {
    for (char* p = text; *p; ++p)
        if (*p == ',')
            *p = '.';
}

// Copies the string before releasing it, so the result outlives the string table's hold. Without a
// string table, or for an id that gives null, the text is empty.
std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* t = gIString->GetString(id);
    std::string s = t ? t : "";
    gIString->ReleaseString(id);
    return s;
}

// The bar (one instance while it exists).
struct EntryBar {
    int16_t entityTracking = 1;
    int16_t handlerActive = 0;
    // Numbers as the tool gave them: inches for kinds 5 to 13 and model coordinates for point
    // triples. Conversion to the document's unit or to the current plane happens on display, not
    // here.
    double values[kEntryBarFields] = {};
    uint8_t kinds[kEntryBarFields];
    w32::HWND labels[kEntryBarFields] = {};
    w32::HWND edits[kEntryBarFields] = {};
    bool readOnly[kEntryBarFields] = {};  // shown, not typed into (EntryBar_SetFieldHandler)
    int16_t shown[kEntryBarFields] = {};
    w32::HWND scrollLeft = nullptr, scrollRight = nullptr;
    // At most one entry is 1. These flags are the bar's own record and can differ from the Windows
    // keyboard focus: EntryBar_SetFocus clears them without moving the keyboard.
    int16_t focus[kEntryBarFields] = {};
    // Outlives the focus flags: when no field is flagged, CycleFocus and EntryBar_EraseKey come
    // back to this field.
    uint8_t currentField = 0;
    EntityRef entity;  // the tool's current entity, looked up before use
    int16_t left = 75, top = 0, width = 900, height = 22;
    int16_t host = -1;
    // The leftmost visible field once the bar is scrolled; fields before it count as out of sight
    // in Offset.
    uint8_t firstShown = 0;
    uint8_t count = 0;
    // The field last typed into, handed to the handler so that it can tell which value the user
    // changed.
    uint8_t edited = 0;
    uint8_t commitOnClick = 0;
    int16_t coordMode = kEntryModel;
    EntryBarHandler handler = nullptr;
    int labelWidth[kEntryBarFields];
    int editWidth[kEntryBarFields];
    // Set by typing or erasing, cleared by a successful Commit or when the handler is removed.
    // EntryBar_CommitIfTyped does nothing without it.
    bool typed = false;

    EntryBar() {
        std::fill(std::begin(kinds), std::end(kinds), uint8_t{1});
        std::fill(std::begin(labelWidth), std::end(labelWidth), kLabelMinWidth);
        std::fill(std::begin(editWidth), std::end(editWidth), kEditWidth);
    }
    ~EntryBar() {
        for (int i = 0; i < kEntryBarFields; ++i) {
            Win_DestroyWindowIfAny(labels[i]);
            Win_DestroyWindowIfAny(edits[i]);
        }
        Win_DestroyWindowIfAny(scrollLeft);
        Win_DestroyWindowIfAny(scrollRight);
    }
    bool HasWindow() const { return host >= 0 && Win_GetAppWindow(host) != nullptr; }
    // Makes the controls for all fields at once, hidden and at position 0; Layout later moves and
    // shows those in use. The host must have a window, which EntryBar_SetExists tests first. A
    // client area 1000 wide gives a width of 978.
    void MakeControls() {
        w32::HWND hostWindow = Win_GetAppWindow(host);
        w32::RECT r{0, 0, 0, 0};
        w32::GetClientRect(hostWindow, &r);
        left = 44;
        width = static_cast<int16_t>(r.right - r.left - 22);
        for (int i = 0; i < kEntryBarFields; ++i) {
            labels[i] = Win_CreateStaticLabel(host, kEntryLabelId + i, 0, 0, 14, 15);
            edits[i] = Win_CreateSmallEdit(host, kEntryEditId + i, 0, 0, kEditWidth, kEditHeight);
            Win_ShowNative(labels[i], false);
            Win_ShowNative(edits[i], false);
        }
        scrollLeft = Win_CreateSmallButton(host, kEntryScrollLeftId, 0, 0, height / 2,
                                           height - 1, "<");
        scrollRight = Win_CreateSmallButton(host, kEntryScrollRightId, 0, 0, height / 2,
                                            height - 1, ">");
        Win_ShowNative(scrollLeft, false);
        Win_ShowNative(scrollRight, false);
    }

    // Distance of a field's label from the first visible label, with 10 pixels between fields.
    // With labels of 14 and edits of 65, field 2 lies at 2 * (14 + 65 + 10) = 178. A field
    // scrolled out on the left gets -1000, which puts its edit at a negative x, so that Fits turns
    // it down.
    int Offset(int field) const {
        if (field < firstShown)
            return -1000;
        int offset = 0;
        for (int j = firstShown; j < field; ++j)
            offset += labelWidth[j] + editWidth[j] + 10;
        return offset;
    }
    // The whole edit must end before width - height. With left 44, width 978, height 22 and the
    // smallest label, field 0 has its edit at 44 + 0 + 0 + 14 + 1 = 59 and ends at 124, well under
    // the limit of 956.
    bool Fits(int field, int allowance) const {
        const int editX = left + Offset(field) + allowance + labelWidth[field] + 1;
        return editX > 0 && editX + editWidth[field] < width - height;
    }
    // Room for the "<" button, needed once the bar is scrolled or its last field does not fit. The
    // last field is tested with an allowance of 0, so the answer does not depend on the allowance
    // it is about to set.
    int Allowance() const {
        if (!handlerActive || count == 0)
            return 0;
        return firstShown > 0 || !Fits(count - 1, 0) ? kScrollAllowance : 0;
    }
    // Which fields fit, where they lie, and the scroll buttons.
    void Layout() {
        // Taken once for the whole pass, so that every field is shifted by the same amount. The
        // sizes, count and firstShown must be up to date before the call; Layout also has to run
        // again after any of them changes.
        const int allowance = Allowance();
        for (int i = 0; i < kEntryBarFields; ++i) {
            const bool fits = handlerActive && i < count && Fits(i, allowance);
            shown[i] = fits ? 1 : 0;
            const int labelX = left + Offset(i) + allowance;
            const int x = fits ? labelX : labelX + 4000;  // hidden fields move out of sight
            if (labels[i]) {
                // The label's text on the line of the edit's (the edit writes one pixel inside
                // its border).
                w32::MoveWindow(labels[i], x, top + kLabelTop, labelWidth[i], 15, w32::TRUE);
                w32::MoveWindow(edits[i], x + labelWidth[i] + 1, top + 2, editWidth[i],
                                kEditHeight, w32::TRUE);
                Win_ShowNative(labels[i], fits);
                Win_ShowNative(edits[i], fits);
                // A hidden edit is disabled as well, so that it cannot take keyboard input while
                // it lies out of sight.
                Win_EnableNative(edits[i], fits);
            }
        }
        if (scrollLeft) {
            // The buttons show only while the bar scrolls: without the allowance the first
            // label lies where "<" would be.
            const bool visible = handlerActive && count > 0 && allowance > 0;
            w32::MoveWindow(scrollLeft, left, top + 2, height / 2, height - 1, w32::TRUE);
            w32::MoveWindow(scrollRight, left + width - height / 2 - 2, top + 2, height / 2,
                            height - 1, w32::TRUE);
            Win_ShowNative(scrollLeft, visible);
            Win_ShowNative(scrollRight, visible);
            Win_EnableNative(scrollLeft, firstShown > 0);
            // Reads the shown flags set by the loop above, so it must follow that loop. The right
            // button works as long as the last field is out of sight, the same test
            // EntryBar_Scroll makes.
            Win_EnableNative(scrollRight, count > 0 && !shown[count - 1]);
        }
    }
    // Measures with the small font selected into the label's own device context and adds 2 pixels:
    // a text 40 wide gives 42, one 5 wide gives the minimum of 14. Without a label control the
    // minimum is returned.
    int MeasureLabel(int field, const char* text) {
        int w = kLabelMinWidth;
        if (labels[field]) {
            w32::HDC dc = w32::GetDC(labels[field]);
            w32::SelectObject(dc, Win_SmallFont());
            w32::SIZE size{0, 0};
            w32::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
            w32::ReleaseDC(labels[field], dc);
            w = std::max(kLabelMinWidth, static_cast<int>(size.cx) + 2);
        }
        return w;
    }

    // The values of a point triple as shown (plane coordinates in work-plane mode).
    void ShownTriple(int first, double out[3]) const {
        Pt3D p(values[first], values[first + 1], values[first + 2]);
        if (coordMode == kEntryPlane && gWorkPlane) {
            Pt3D q;
            // The kind of the triple's first field picks the conversion: a kEntryPointX triple
            // goes through WorldToPlane, a kEntrySecondX triple through WorldVectorToPlane.
            if (kinds[first] == kEntryPointX)
                gWorkPlane->WorldToPlane(&p, &q);
            else
                gWorkPlane->WorldVectorToPlane(&p, &q);
            p = q;
        }
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    }
    // A triple is three neighbouring fields with consecutive kinds, all inside count. The count
    // test comes before the reads of kinds[i + 1] and kinds[i + 2] and keeps them in bounds: with
    // count 6, a start at field 4 is refused because 4 + 2 is not below 6.
    bool IsTripleStart(int i) const {
        return (kinds[i] == kEntryPointX || kinds[i] == kEntrySecondX) && i + 2 < count &&
               kinds[i + 1] == kinds[i] + 1 && kinds[i + 2] == kinds[i] + 2;
    }
    // The number a field shows, in the unit it is shown in.
    double ShownValue(int field) const {
        // Used as it stands for a field outside a triple, or when the mode calls for no plane
        // conversion.
        double v = values[field];
        // One plane coordinate depends on all three model coordinates, so the field's triple is
        // looked for up to two fields back. For field 5 the starts 3, 4 and 5 are tried.
        for (int start = std::max(0, field - 2); start <= field; ++start) {
            if (IsTripleStart(start) && field - start <= 2) {
                double t[3];
                ShownTriple(start, t);
                v = t[field - start];
                break;
            }
        }
        // The unit conversion comes last because the plane conversion works on the stored numbers,
        // which are inches.
        return InInches(kinds[field]) ? InchesToUnits(v, kLengthUnit) : v;
    }
    // For a text field the text comes from kindText, and a null one empties the edit. Callers that
    // only refresh numbers therefore skip text fields, or they would wipe what the user typed.
    void ShowValue(int field, const char* kindText = nullptr) {
        if (!edits[field])
            return;
        char text[kEntryBarTextSize] = {};
        if (kinds[field] == kEntryText)
            std::snprintf(text, sizeof text, "%s", kindText ? kindText : "");
        else
            EntryBar_FormatValue(text, sizeof text, ShownValue(field), kinds[field], false,
                                 false);
        w32::SetWindowTextA(edits[field], text);
    }

    int FocusedField() const {
        for (int i = 0; i < kEntryBarFields; ++i)
            if (focus[i])
                return i;
        return -1;
    }
    // Clears every flag first, so an invalid field leaves no field focused. The flags and
    // currentField are set before the native SetFocus, because an edit reports EN_SETFOCUS while
    // it gains the focus and EntryBar_OnCommand then sets the same state.
    void GiveFocus(int field) {
        std::fill(std::begin(focus), std::end(focus), int16_t{0});
        if (!ValidField(field))
            return;
        focus[field] = 1;
        currentField = static_cast<uint8_t>(field);
        if (edits[field])
            w32::SetFocus(edits[field]);
        if (labels[field])
            w32::InvalidateRect(labels[field], nullptr, w32::TRUE);
    }
    void CycleFocus(bool backwards) {
        if (count == 0)
            return;
        const int focused = FocusedField();
        // With no field flagged, the first call returns to the current field instead of moving on.
        // currentField can lie past the end after a tool shows fewer fields; field 0 is taken
        // then.
        if (focused < 0) {
            GiveFocus(currentField < count ? currentField : 0);
            return;
        }
        int next = backwards ? focused - 1 : focused + 1;
        // Wraps at both ends: with three fields, forwards from 2 leads to 0 and backwards from 0
        // leads to 2.
        if (next >= count)
            next = 0;
        if (next < 0)
            next = count - 1;
        GiveFocus(next);
        // As on Tab in a dialog, the field's text is selected so that typing replaces it.
        if (edits[next])
            w32::SendMessageA(edits[next], w32::EM_SETSEL, 0, -1);
    }

    // Reads a field as a number (lengths in inches); false after the message of a bad text.
    bool GetFieldValue(int field, double* out) {
        char text[kEntryBarTextSize] = {};
        if (edits[field])
            w32::GetWindowTextA(edits[field], text, sizeof text);
        const uint8_t kind = kinds[field];
        // Done on the local copy, so the edit keeps showing what the user typed. Angles keep their
        // commas.
        if (LengthLike(kind))
            CommaToPoint(text);
        double value = 0;
        if (kind == kEntryAngle) {
            if (!ParseAngleText(text, &value, nullptr, nullptr, nullptr)) {
                ShowMessageBox(1, Text(kTextAngleError).c_str(), Text(kTextErrorTitle).c_str());
                *out = 0;
                return false;
            }
        } else {
            const char* end = nullptr;
            const int ok = EvalExpression(text, &end, &value);
            bool whole = ok != 0 && end != nullptr;
            // The expression must use up the whole text, trailing blanks and tabs aside. "2*3  "
            // is accepted as 6, while a text with anything else left over is refused although its
            // beginning could be evaluated.
            const char* rest = end ? end : "";
            if (whole)
                while (*rest == ' ' || *rest == '\t')
                    ++rest;
            if (!whole || *rest != '\0') {
                char message[2 * kEntryBarTextSize + 256];
                // The message has the error text, the typed text, the word "at" and the unread
                // rest on lines of their own, so the user sees where reading stopped.
                std::snprintf(message, sizeof message, "%s%c%s%cat%c%s",
                              Text(kTextExpressionError).c_str(), '\n', text, '\n', '\n', rest);
                ShowMessageBox(1, message, Text(kTextErrorTitle).c_str());
                return false;
            }
        }
        // An untouched field keeps its full precision: the stored number is used when the
        // text reads as what the stored number shows.
        char shownText[kEntryBarTextSize] = {};
        // Both sides of the comparison below are in the unit on display: the typed value has not
        // been converted yet, and ShownValue returns the stored number converted.
        const double shown = ShownValue(field);
        EntryBar_FormatValue(shownText, sizeof shownText, shown, kind, false, true);
        double shownBack = 0;
        const char* shownEnd = nullptr;
        const bool shownRead = kind == kEntryAngle
                                   ? ParseAngleText(shownText, &shownBack, nullptr, nullptr,
                                                    nullptr) != 0
                                   : EvalExpression(shownText, &shownEnd, &shownBack) != 0;
        // If a stored 1/3 shows as 0.333, the text reads as 0.333 and so does shownBack; the
        // difference is 0 and the full 1/3 is used. Typing 0.334 differs by 0.001 and is taken as
        // typed. Retyping the very number on display counts as untouched.
        if (shownRead && std::fabs(value - shownBack) <= 1e-8)
            value = shown;
        // In a millimetre document a typed 25.4 becomes 1 here. Later steps, the plane conversion
        // in Commit among them, rely on inches.
        if (InInches(kind))
            value = UnitsToInches(value, kLengthUnit);
        *out = value;
        return true;
    }
    // The caller's buffer must hold kEntryBarTextSize characters. A text field is copied as it is;
    // a number is read and written again in the long form with a decimal point, lengths in inches,
    // so the handler does not depend on the document's unit. False means an unknown kind or a text
    // that could not be read.
    bool GetFieldText(int field, char* text) {
        const uint8_t kind = kinds[field];
        if (!ValidKind(kind))
            return false;
        if (kind == kEntryText) {
            text[0] = '\0';
            if (edits[field])
                w32::GetWindowTextA(edits[field], text, kEntryBarTextSize);
            return true;
        }
        double value = 0;
        if (!GetFieldValue(field, &value))
            return false;
        EntryBar_FormatValue(text, kEntryBarTextSize, value, kind, true, true);
        return true;
    }

    // Reads all fields before it calls the handler. If there is no handler, a number cannot be
    // read or a triple is incomplete, it returns false with the handler not called and with focus
    // and typed as they were, so the user can correct the text and commit again.
    bool Commit(int16_t reason) {
        if (!handler)
            return false;
        // One slot of kEntryBarTextSize characters per field, field i starting at i *
        // kEntryBarTextSize. The array starts zeroed, so the slots of unused fields are empty
        // strings.
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        int i = 0;
        // The first field with an unknown kind ends the reading. The handler is still called, and
        // the slots from there on stay empty.
        while (i < count && ValidKind(kinds[i])) {
            if (kinds[i] == kEntryPointX || kinds[i] == kEntrySecondX) {
                // An X without its Y and Z behind it cannot be turned into a point, so the whole
                // commit is refused.
                if (!IsTripleStart(i))
                    return false;
                // All three coordinates are read before any is written out, because the way back
                // from the plane needs them together.
                double v[3];
                for (int k = 0; k < 3; ++k)
                    if (!GetFieldValue(i + k, &v[k]))
                        return false;
                Pt3D p(v[0], v[1], v[2]);
                // Triples that show their stored point keep it; typed plane coordinates turn
                // back into model coordinates.
                if (coordMode == kEntryPlane && gWorkPlane) {
                    double stored[3];
                    ShownTriple(i, stored);
                    Pt3D q;
                    Pt3D plane(v[0], v[1], v[2]);
                    // All three must equal the shown numbers exactly. If just one was changed, the
                    // whole triple goes through the plane, since each model coordinate can depend
                    // on all three plane coordinates.
                    const bool untouched = v[0] == stored[0] && v[1] == stored[1] &&
                                           v[2] == stored[2];
                    if (untouched) {
                        q = Pt3D(values[i], values[i + 1], values[i + 2]);
                    } else if (kinds[i] == kEntryPointX) {
                        gWorkPlane->PlaneToWorldOffset(&plane, &q);
                    } else {
                        gWorkPlane->PlaneToWorld(&plane, &q);
                    }
                    p = q;
                }
                const double c[3] = {p.x, p.y, p.z};
                for (int k = 0; k < 3; ++k)
                    EntryBar_FormatValue(&texts[(i + k) * kEntryBarTextSize], kEntryBarTextSize,
                                         c[k], kinds[i + k], true, true);
                // The three slots are filled, so the loop goes on behind the triple: a point at
                // fields 0 to 2 continues with field 3.
                i += 3;
                continue;
            }
            if (!GetFieldText(i, &texts[i * kEntryBarTextSize]))
                return false;
            ++i;
        }
        // The user left the fields (Enter, or a click elsewhere): the fields the handler shows
        // again do not take the keyboard back.
        std::fill(std::begin(focus), std::end(focus), int16_t{0});
        handler(texts, kinds, edited, reason);
        // Cleared a second time because the handler can set a flag again, for instance by cycling
        // the focus.
        std::fill(std::begin(focus), std::end(focus), int16_t{0});
        // Looked up after the handler, which may have replaced or removed it.
        EntData* current = entity.Get();
        // Dropping the highlight can also clear the entity reference. That is why current is
        // looked up before this step: the listener below still gets the entity. Other reasons keep
        // the highlight and the reference.
        if (reason == 0)
            EntryBar_HighlightEntity(0);
        // Reset before the listener runs, so that a call to EntryBar_CommitIfTyped from there does
        // not commit the same text twice.
        typed = false;
        // The Edit Object palette shows what the tool just took (a length typed while Extrude
        // repeats), not the values it read before.
        Listener().Committed(current);
        return true;
    }
};

// Null while no bar exists; the functions below test it and then do nothing or return a neutral
// value.
std::unique_ptr<EntryBar> gBar;
int32_t gFocusCycles = 0;
int32_t gEntryBarClicks = 0;

// Makes the bar's window the target of 2D drawing. Callers pair it with SelectActive, so that
// later drawing goes to the active drawing window again.
void SelectHost() {
    if (gBar && gBar->host >= 0)
        SelectDrawWindow(gBar->host, 0);
}
void SelectActive() {
    if (gAppContext && gAppContext->activeWindow != -1)
        SelectDrawWindow(gAppContext->activeWindow, 0);
}
}  // namespace

// Returns the listener installed before, so the caller can put it back later; null is allowed and
// silences the calls. The bar keeps only the pointer, so the listener must live as long as it is
// installed.
EntryBarListener* EntryBar_InstallListener(EntryBarListener* listener) {
    EntryBarListener* before = gListener;
    gListener = listener;
    return before;
}

bool EntryBar_Exists() { return gBar != nullptr; }

namespace {
// A plane made current sets the coordinate mode (model coordinates on the global plane, the
// scratch plane kept as it is, work-plane coordinates on any other) and, with refresh, the
// current window's view is drawn again.
void FollowCurrentPlane(uint8_t subtype, int16_t refresh) {
    // Mode 0 is a request, not a mode the bar keeps: EntryBar_SetEntityMode copies the plane into
    // the scratch plane and then stores kEntryPlane.
    EntryBar_SetEntityMode(subtype == CPClass::kGlobalPlane    ? kEntryModel
                           : subtype == CPClass::kScratchPlane ? int16_t{0}
                                                               : kEntryPlane,
                           refresh);
}
}  // namespace

void EntryBar_SetExists(bool exists) {
    // The old bar goes first, even when a new one is wanted: its destructor removes its controls
    // before new ones with the same ids are made.
    gBar.reset();
    CPClass_SetCurrentPlaneHook(exists ? FollowCurrentPlane : nullptr);
    if (!exists)
        return;
    gBar = std::make_unique<EntryBar>();
    gBar->host = gMessageBarWindow;
    // Without a host window the bar still exists and takes fields and a handler, but its control
    // handles stay null. This is why the code tests the edits and labels before using them.
    if (gBar->HasWindow())
        gBar->MakeControls();
    else
        gBar->host = -1;
}

// The labels array holds count labels followed by the contents of the text fields: with count 3,
// the text of field 1 is labels[4]. If any field is a text field, the array must reach that far. A
// null values array gives zeros and a null kinds array gives plain numbers.
int16_t EntryBar_SetFields(int32_t count, const char* const* labels, const double* values,
                           const uint8_t* kinds) {
    if (!gBar)
        return 0;
    EntryBar& bar = *gBar;
    const int n = std::clamp(count, 0, kEntryBarFields);
    SelectHost();
    bar.count = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) {
        const char* label = labels && labels[i] ? labels[i] : "";
        if (bar.labels[i])
            w32::SetWindowTextA(bar.labels[i], label);
        bar.labelWidth[i] = bar.MeasureLabel(i, label);
        bar.values[i] = values ? values[i] : 0.0;
        const uint8_t kind = kinds ? kinds[i] : kEntryNumber;
        bar.kinds[i] = kind;
        bar.editWidth[i] = kind == kEntryText ? kTextEditWidth : kEditWidth;
    }
    // A second loop, because ShowValue may need a whole triple: the values and kinds of later
    // fields must be stored before the first one is shown in plane coordinates.
    for (int i = 0; i < n; ++i)
        bar.ShowValue(i, bar.kinds[i] == kEntryText && labels ? labels[count + i] : nullptr);
    bar.Layout();
    const int focused = bar.FocusedField();
    // If a field was focused when the fields were replaced, it gets the keyboard back. Commit
    // clears the flags before it calls the handler so that this does not happen after Enter.
    if (focused >= 0 && focused < n && bar.edits[focused])
        w32::SetFocus(bar.edits[focused]);
    SelectActive();
    return 1;
}

// Returns 0 and changes nothing for a field that is not in use, a kind outside 1 to 13 or the kind
// the field already has. A field turned into text starts out empty, since ShowValue gets no text
// for it.
int16_t EntryBar_SetFieldKind(int16_t field, uint8_t kind) {
    if (!gBar)
        return 0;
    EntryBar& bar = *gBar;
    if (field < 0 || field >= bar.count || kind < 1 || kind > 13 || bar.kinds[field] == kind)
        return 0;
    if (bar.kinds[field] == kEntryText && bar.edits[field]) {
        // A text field turned into a number takes what its text reads as one; a text that
        // reads as none leaves the value it had.
        char text[kEntryBarTextSize] = {};
        w32::GetWindowTextA(bar.edits[field], text, sizeof text);
        double value = 0.0;
        // sscanf stops at the first character that does not belong to the number, so "12.5 mm"
        // gives 12.5. It also accepts "inf" and "nan", which the isfinite test keeps out of the
        // stored value.
        if (std::sscanf(text, "%lf", &value) == 1 && std::isfinite(value))
            bar.values[field] = value;
    }
    bar.kinds[field] = kind;
    bar.editWidth[field] = kind == kEntryText ? kTextEditWidth : kEditWidth;
    SelectHost();
    bar.ShowValue(field);
    bar.Layout();
    SelectActive();
    return 1;
}

// A null handler ends the tool's use of the bar: fields, values, focus and entity are forgotten. A
// new handler keeps the present fields until EntryBar_SetFields replaces them and only scrolls
// back to the first. The coordinate mode stays in both cases.
void EntryBar_SetHandler(EntryBarHandler handler, uint8_t commitOnClick) {
    if (!gBar)
        return;
    EntryBar& bar = *gBar;
    bar.handler = handler;
    bar.handlerActive = handler ? 1 : 0;
    for (int i = 0; i < kEntryBarFields; ++i) {
        // Read-only edits are made writable again in the control itself, not just in the flag, or
        // the next tool would find fields that cannot be typed into.
        if (bar.readOnly[i] && bar.edits[i])
            w32::SendMessageA(bar.edits[i], w32::EM_SETREADONLY, 0, 0);
        bar.readOnly[i] = false;
    }
    bar.commitOnClick = commitOnClick;
    if (!handler) {
        bar.typed = false;
        bar.count = 0;
        bar.firstShown = 0;
        bar.currentField = 0;
        bar.entity.Clear();
        std::fill(std::begin(bar.values), std::end(bar.values), 0.0);
        std::fill(std::begin(bar.focus), std::end(bar.focus), int16_t{0});
        for (int i = 0; i < kEntryBarFields; ++i)
            if (bar.labels[i])
                w32::SetWindowTextA(bar.labels[i], "");
    } else {
        bar.firstShown = 0;
    }
    // Must follow the changes to handlerActive, count and firstShown, which decide what is
    // visible; with no handler it hides every field.
    bar.Layout();
    EntryBar_Redraw(1);
}

void EntryBar_SetFieldHandler(EntryBarHandler handler, const int16_t* readOnlyFields,
                              int16_t count) {
    // Comes first because it resets all read-only fields; marking them before this call would have
    // no effect. The 1 lets a click commit typed text through EntryBar_CommitIfTyped.
    EntryBar_SetHandler(handler, 1);
    if (!gBar)
        return;
    for (int i = 0; i < kEntryBarFields; ++i)
        gBar->readOnly[i] = false;
    for (int16_t k = 0; readOnlyFields != nullptr && k < count; ++k)
        if (readOnlyFields[k] >= 0 && readOnlyFields[k] < kEntryBarFields)
            gBar->readOnly[readOnlyFields[k]] = true;
    for (int i = 0; i < kEntryBarFields; ++i)
        if (gBar->edits[i])
            w32::SendMessageA(gBar->edits[i], w32::EM_SETREADONLY, gBar->readOnly[i] ? 1 : 0, 0);
}

int16_t EntryBar_IsReadOnly(int field) {
    return gBar && field >= 0 && field < kEntryBarFields && gBar->readOnly[field] ? 1 : 0;
}

// Returns -1 when the bar has no window, otherwise 0. Field -1 only clears the flags; another
// field out of range clears them as well and leaves currentField alone.
int16_t EntryBar_SetFocus(int16_t field) {
    if (!gBar || !gBar->HasWindow())
        return -1;
    if (field == -1) {
        std::fill(std::begin(gBar->focus), std::end(gBar->focus), int16_t{0});
        return 0;
    }
    // The field becomes the current one, its label highlighted; the keyboard focus stays
    // where it is (typing a number while the tool runs gives the current field's edit the
    // focus).
    std::fill(std::begin(gBar->focus), std::end(gBar->focus), int16_t{0});
    if (field >= 0 && field < kEntryBarFields) {
        // With no flag set, the next typed key or CycleFocus call goes to this field and not to
        // the one after it.
        gBar->currentField = static_cast<uint8_t>(field);
        for (w32::HWND label : gBar->labels)
            if (label)
                w32::InvalidateRect(label, nullptr, w32::TRUE);
    }
    return 0;
}

// Returns the mode that was in force before, so a caller can restore it. Without a current plane
// the mode does not change, but the numbers are still shown again.
int16_t EntryBar_SetEntityMode(int16_t mode, int16_t redraw) {
    if (!gBar)
        return kEntryModel;
    const int16_t previous = gBar->coordMode;
    if (gWorkPlane) {
        // Any value other than 0 and kEntryPlane counts as model coordinates.
        gBar->coordMode = mode == 0 || mode == kEntryPlane ? kEntryPlane : kEntryModel;
        if (mode == 0) {
            // The current plane is kept as the document's scratch plane and goes by its id.
            if (CPClass* scratch = GetScratchWorkPlane(1)) {
                scratch->CopyFrom(gWorkPlane);
                gWorkPlane->Header.id = scratch->Header.id;
                gWorkPlane->SetKind(scratch->GetKind());
                char name[128] = {};
                scratch->GetName(name, sizeof name);
                gWorkPlane->SetName(name);
            }
        }
        gWorkPlane->IsFacingView();
        if (redraw && gMainView) {
            SelectActive();
            Input_Display().RedrawMainView();
        }
        CPClass::UpdateMenu(nullptr, 1);
    }
    for (int i = 0; i < gBar->count; ++i)
        if (gBar->kinds[i] != kEntryText)
            gBar->ShowValue(i);
    gBar->Layout();
    return previous;
}
int16_t EntryBar_GetEntityMode() { return gBar ? gBar->coordMode : kEntryModel; }

// Writes the stored numbers into the edits once more, for instance after the document's unit
// changed. Numbers typed but not committed are lost; text fields keep their contents.
void EntryBar_ShowValuesAgain() {
    if (!gBar)
        return;
    SelectHost();
    for (int i = 0; i < gBar->count; ++i)
        if (gBar->kinds[i] != kEntryText)
            gBar->ShowValue(i);
    SelectActive();
}

void EntryBar_CycleFocus() {
    ++gFocusCycles;
    if (!gBar)
        return;
    const bool shift = gAppContext && gAppContext->inputCells[kCellShift] != 0;
    gBar->CycleFocus(shift);
}
int32_t EntryBar_FocusCycles() { return gFocusCycles; }

// Moves by one field. To the left it stops at field 0; to the right it stops once the last field
// is visible, as the latest Layout recorded it, so the bar does not scroll past its end.
void EntryBar_Scroll(bool left) {
    if (!gBar)
        return;
    EntryBar& bar = *gBar;
    if (left) {
        if (bar.firstShown > 0)
            --bar.firstShown;
    } else if (bar.firstShown + 1 < bar.count && !bar.shown[bar.count - 1]) {
        ++bar.firstShown;
    }
    bar.Layout();
    EntryBar_Redraw(1);
}

// With all set, paints the whole bar and has its visible controls redrawn; otherwise it paints
// only the part left of the fields. Nothing is drawn while printing.
void EntryBar_Redraw(int16_t all) {
    if (!gBar || !gBar->HasWindow() || (gAppContext && gAppContext->printing))
        return;
    EntryBar& bar = *gBar;
    SelectHost();
    W2D_SetColorValue(w32::GetSysColor(w32::COLOR_BTNFACE));
    const int16_t right = static_cast<int16_t>(all ? bar.left + bar.width : bar.left);
    // Reaches 2 pixels below the bar to cover the two border lines drawn further down: with top 0
    // and height 22 they lie at y 22 and 23.
    W2D_FillRect(2, 0, bar.top, right, static_cast<int16_t>(bar.top + bar.height + 2), 0);
    if (all) {
        for (int i = 0; i < kEntryBarFields; ++i)
            if (bar.shown[i]) {
                w32::InvalidateRect(bar.labels[i], nullptr, w32::TRUE);
                w32::InvalidateRect(bar.edits[i], nullptr, w32::TRUE);
            }
        if (bar.scrollLeft) {
            w32::InvalidateRect(bar.scrollLeft, nullptr, w32::TRUE);
            w32::InvalidateRect(bar.scrollRight, nullptr, w32::TRUE);
        }
    }
    // The picture tells the coordinate mode and covers the place where EntryBar_HandleClick opens
    // the work-plane menu.
    W2D_DrawBitmap(1, 22, static_cast<int16_t>(bar.top + 1), static_cast<int16_t>(bar.left - 1),
                   static_cast<int16_t>(bar.top + bar.height - 1),
                   bar.coordMode == kEntryPlane ? -6316 : -6315, 0);
    W2D_SetColorValue(w32::GetSysColor(w32::COLOR_BTNSHADOW));
    W2D_LineTo(0, static_cast<int16_t>(bar.top + bar.height), right,
               static_cast<int16_t>(bar.top + bar.height));
    W2D_SetColorValue(w32::GetSysColor(w32::COLOR_BTNHIGHLIGHT));
    W2D_LineTo(0, static_cast<int16_t>(bar.top + bar.height + 1), right,
               static_cast<int16_t>(bar.top + bar.height + 1));
    W2D_SetStdColor(0);
    SelectActive();
}

namespace {

constexpr int32_t kPlaneMenuId = 35;
constexpr uint32_t kTextNewPlane = 4662;
constexpr uint32_t kTextShowPlane = 1781;
constexpr uint32_t kTextHidePlane = 1782;
constexpr int16_t kShowPlaneCommand = 18;

std::string PlaneName(CPClass* plane) {
    char name[128] = {};
    plane->GetName(name, sizeof name);
    return name;
}

// Two planes of the global kind count as the same plane even when their ids differ; all others are
// compared by id.
bool IsCurrentPlane(const CPClass* plane) {
    return gWorkPlane && (plane->Header.id == gWorkPlane->Header.id ||
                          (plane->GetKind() == CPClass::kGlobalPlane &&
                           gWorkPlane->GetKind() == CPClass::kGlobalPlane));
}

// The user planes of the document (subtype 10) in document order.
std::vector<CPClass*> UserPlanes() {
    std::vector<CPClass*> planes;
    EntListClass* list = DocEntities();
    for (EntListElement* el = list ? list->GetFirst() : nullptr; el; el = el->GetNext()) {
        EntData* e = el->GetEnt();
        // The type is tested before the cast, since GetKind may be called only on a work plane.
        if (e && !e->Header.deleted && e->IsType(QEN_CPLANE) == QEN_CPLANE &&
            static_cast<CPClass*>(e)->GetKind() == CPClass::kNamedPlane)
            planes.push_back(static_cast<CPClass*>(e));
    }
    return planes;
}

// The work-plane menu of the bar: the global plane, the scratch plane, the user planes, a new
// plane from the current one, and showing or hiding the plane.
void WorkPlaneMenu(int16_t windowId, int16_t x, int16_t y) {
    if (!gWorkPlane || !DocEntities())
        return;
    std::vector<CPClass*> planes;
    if (CPClass* global = GetGlobalWorkPlane(1))
        planes.push_back(global);
    if (CPClass* scratch = GetScratchWorkPlane(0))
        planes.push_back(scratch);
    // The number of planes above the first separator, 1 or 2 when the global plane is there; more
    // items than this means that user planes were added.
    const size_t fixedPlanes = planes.size();
    PopupMenu menu(kPlaneMenuId);
    int16_t number = 0;
    std::vector<std::pair<int16_t, CPClass*>> items;
    const auto addPlane = [&](CPClass* plane) {
        menu.AddItem(++number, PlaneName(plane).c_str());
        if (IsCurrentPlane(plane))
            menu.CheckItem(number, 1);
        items.push_back({number, plane});
    };
    for (CPClass* plane : planes)
        addPlane(plane);
    menu.AppendSeparator();
    // A separator uses up a number too, so numbers follow positions in the menu. With the global
    // and scratch planes and two user planes, these get 1, 2, 4 and 5, the separators 3 and 6, the
    // new plane 7 and show or hide 8. Without user planes the last two get 4 and 5.
    ++number;
    for (CPClass* plane : UserPlanes())
        addPlane(plane);
    if (items.size() > fixedPlanes) {
        menu.AppendSeparator();
        ++number;
    }
    const int16_t newItem = ++number;
    menu.AddItem(newItem, Text(kTextNewPlane).c_str());
    const int16_t showItem = ++number;
    menu.AddItem(showItem, Text(gWorkPlane->IsShown() ? kTextHidePlane : kTextShowPlane).c_str());

    int16_t sx = x, sy = y;
    Win_ClientToScreen16(windowId, &sx, &sy);
    // An answer that matches no item, as when the menu is closed without a choice, falls through
    // to the loop and changes nothing.
    const int16_t chosen = menu.Track(Win_GetAppWindow(windowId), sx, sy, 0, nullptr);
    if (chosen == newItem) {
        if (const char* name = NextWorkPlaneName()) {
            // The name is copied because the lookup that follows may reuse the storage behind the
            // returned pointer.
            const std::string kept = name;
            if (CPClass* plane = FindNamedWorkPlane(kept.c_str(), 1)) {
                // The new plane takes over the current plane's geometry before it becomes current,
                // so the switch does not move the plane the user works on.
                plane->CopyFrom(gWorkPlane);
                SetCurrentWorkPlane(plane, 1);
            }
        } else {
            MsgLine_Show(2, 0, "Every default work-plane name is taken: name a plane first.");
        }
    } else if (chosen == showItem) {
        WorkPlaneMenu_Command(kShowPlaneCommand);
    } else {
        for (const auto& [item, plane] : items)
            if (item == chosen)
                SetCurrentWorkPlane(plane, 1);
    }
    Win_PeekAndDispatch();
}

}  // namespace

int16_t EntryBar_HandleClick(int16_t windowId, int16_t x, int16_t y) {
    // Counts every call, also clicks that turn out not to belong to the bar.
    ++gEntryBarClicks;
    if (!gBar || windowId != gBar->host)
        return 0;
    const EntryBar& bar = *gBar;
    // Both edges are excluded: with top 0 and height 22, y from 1 to 21 is inside.
    if (!(bar.top < y && y < bar.top + bar.height))
        return 0;
    // Left of the fields: the coordinate-mode button's place opens the work-plane menu.
    if (x >= 23 && x < bar.left) {
        WorkPlaneMenu(windowId, x, y);
        return 1;
    }
    return 0;
}

CPClass* EntryBar_FindWorkPlane(const char* name, uint8_t kind, int32_t id, int16_t create) {
    return FindWorkPlaneEntity(name, kind, id, create);
}
int32_t EntryBar_ClicksReceived() { return gEntryBarClicks; }
void EntryBar_ResetClicks() { gEntryBarClicks = 0; }

// Commits with reason 1, which keeps the entity's highlight; reason 0 would drop it.
void EntryBar_CommitIfTyped() {
    if (gBar && gBar->typed && gBar->commitOnClick)
        gBar->Commit(1);
}

bool EntryBar_Commit(int16_t reason) { return gBar && gBar->Commit(reason); }

namespace {
// Kept outside the bar, so the setting survives when the bar is destroyed and made again. At 0,
// EntryBar_HighlightEntity(0) leaves both the selection and the entity reference alone.
int16_t gEntityTracking = 1;
}  // namespace

void EntryBar_SetEntity(EntData* entity) {
    if (!gBar)
        return;
    // Null forgets the entity but does not touch the selection; the highlight stays until
    // something else removes it.
    gBar->entity.Set(entity);
    if (entity)
        EntryBar_HighlightEntity(1);
}

EntData* EntryBar_GetEntity(int16_t check) {
    if (!gBar)
        return nullptr;
    EntData* entity = gBar->entity.Get();
    // With check set, an entity that exists but cannot be displayed is reported as null; the
    // reference itself is kept.
    if (entity && check && !entity->IsDisplayable())
        return nullptr;
    return entity;
}

void EntryBar_HighlightEntity(int16_t on) {
    if (!gBar || !gBar->entity.IsSet())
        return;
    EntData* entity = gBar->entity.Get();
    if (on) {
        if (entity && gSelect)
            gSelect->SelectEntity(entity, 1, 1, 1);
        return;
    }
    if (!gEntityTracking)
        return;
    // Empties the whole selection, not just this entity. It also runs when the entity has been
    // deleted meanwhile, because the test at the top asks only whether a reference is set.
    if (gSelect)
        gSelect->DeselectAll(1);
    gBar->entity.Clear();
}
void EntryBar_SetActive(int16_t value) { gEntityTracking = value; }
int16_t EntryBar_IsActive() { return gEntityTracking; }

int16_t EntryBar_TypeKey(uint8_t key) {
    if (!gBar || !gBar->handlerActive || gBar->count == 0)
        return 0;
    // What remains of the range from '+' to '9' is '+', '-', '.' and the digits. Other keys return
    // 0, so the caller can use them elsewhere.
    if (key < '+' || key > '9' || key == ',' || key == '/')
        return 0;
    EntryBar& bar = *gBar;
    const int begun = bar.FocusedField();
    // Typing has already begun in this field, so the key is appended: "1" followed by "2" gives
    // "12" instead of starting over with "2". In a full field the key is dropped but still
    // reported as used.
    if (begun >= 0 && bar.typed && bar.edited == begun && bar.edits[begun]) {
        // A key that was on its way to the drawing window before the field took the focus
        // goes on the text typing began there.
        char text[kEntryBarTextSize] = {};
        w32::GetWindowTextA(bar.edits[begun], text, sizeof text);
        const size_t n = std::strlen(text);
        if (n + 1 < sizeof text) {
            text[n] = static_cast<char>(key);
            w32::SetWindowTextA(bar.edits[begun], text);
            w32::SendMessageA(bar.edits[begun], w32::EM_SETSEL, static_cast<w32::WPARAM>(n + 1),
                              static_cast<w32::LPARAM>(n + 1));
        }
        return 1;
    }
    // Gives the current field the focus if none has it. The key then replaces the field's old text
    // below, and the caret is put behind it for the next one.
    bar.CycleFocus(false);
    const int field = bar.FocusedField();
    if (field < 0)
        return 0;
    const char text[2] = {static_cast<char>(key), '\0'};
    if (bar.edits[field]) {
        w32::SetWindowTextA(bar.edits[field], text);
        w32::SendMessageA(bar.edits[field], w32::EM_SETSEL, 1, 1);
    }
    // Set here directly, so that the state does not depend on a change message from the edit.
    bar.edited = static_cast<uint8_t>(field);
    bar.typed = true;
    return 1;
}

// Takes off the last character wherever the caret stands and puts the caret at the end: "12.5"
// becomes "12." with the caret at 3. While fields are in use it returns 1 even when nothing can be
// erased, as in a read-only field, so the key does not act elsewhere.
int16_t EntryBar_EraseKey() {
    if (!gBar || !gBar->handlerActive || gBar->count == 0)
        return 0;
    EntryBar& bar = *gBar;
    int field = bar.FocusedField();
    if (field < 0) {
        bar.GiveFocus(bar.currentField < bar.count ? bar.currentField : 0);
        field = bar.FocusedField();
    }
    if (field < 0 || !bar.edits[field] || bar.readOnly[field])
        return 1;
    char text[kEntryBarTextSize] = {};
    w32::GetWindowTextA(bar.edits[field], text, sizeof text);
    const size_t n = std::strlen(text);
    if (n > 0) {
        text[n - 1] = '\0';
        w32::SetWindowTextA(bar.edits[field], text);
    }
    const auto end = static_cast<w32::WPARAM>(n > 0 ? n - 1 : 0);
    w32::SendMessageA(bar.edits[field], w32::EM_SETSEL, end, static_cast<w32::LPARAM>(end));
    bar.edited = static_cast<uint8_t>(field);
    bar.typed = true;
    return 1;
}

// Takes the notifications of the bar's controls and returns 1 for those that carry one of its ids,
// 0 for the rest.
int16_t EntryBar_OnCommand(w32::WPARAM wParam, w32::LPARAM /*lParam*/) {
    if (!gBar)
        return 0;
    const int id = w32::LOWORD(wParam);
    const int code = w32::HIWORD(wParam);
    if (id == kEntryScrollLeftId || id == kEntryScrollRightId) {
        EntryBar_Scroll(id == kEntryScrollLeftId);
        return 1;
    }
    if (id >= kEntryEditId && id < kEntryEditId + kEntryBarFields) {
        const int field = id - kEntryEditId;
        // SetWindowTextA raises EN_CHANGE as well, so a change in a field without the keyboard
        // focus is taken as the bar's own writing and not as typing.
        if (code == w32::EN_CHANGE && w32::GetFocus() == gBar->edits[field]) {
            gBar->edited = static_cast<uint8_t>(field);
            gBar->typed = true;
        } else if (code == w32::EN_SETFOCUS) {
            // Brings the flags in line when the user clicks into an edit, which does not pass
            // through GiveFocus.
            std::fill(std::begin(gBar->focus), std::end(gBar->focus), int16_t{0});
            gBar->focus[field] = 1;
            gBar->currentField = static_cast<uint8_t>(field);
        }
        return 1;
    }
    if (id >= kEntryLabelId && id < kEntryLabelId + kEntryBarFields) {
        gBar->GiveFocus(id - kEntryLabelId);
        return 1;
    }
    return 0;
}

int32_t EntryBar_FieldCount() { return gBar ? gBar->count : 0; }
int16_t EntryBar_IsShown(int field) {
    return gBar && ValidField(field) ? gBar->shown[field] : 0;
}
int16_t EntryBar_FocusedField() { return gBar ? static_cast<int16_t>(gBar->FocusedField()) : -1; }
int16_t EntryBar_CurrentField() { return gBar ? gBar->currentField : 0; }
bool EntryBar_Typed() { return gBar && gBar->typed; }
w32::HWND EntryBar_Edit(int field) {
    return gBar && ValidField(field) ? gBar->edits[field] : nullptr;
}
w32::HWND EntryBar_Label(int field) {
    return gBar && ValidField(field) ? gBar->labels[field] : nullptr;
}

// The result is cut to size and terminated. A text field or an unknown kind gives an empty string.
// longForm changes lengths, plain numbers and decimal angles; whole numbers and angle texts come
// out the same either way.
void EntryBar_FormatValue(char* text, int size, double value, uint8_t kind, bool longForm,
                          bool replaceComma) {
    if (!text || size <= 0)
        return;
    char buffer[kEntryBarTextSize] = {};
    if (LengthLike(kind)) {
        FormatNumber(value, buffer, 128, 1, static_cast<int16_t>(longForm ? 16 : 0));
    } else if (kind == kEntryWhole) {
        // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(value));
    } else if (kind == kEntryAngle) {
        if (gPrefsStore && gPrefsStore->UnitGroup() && gPrefsStore->UnitGroup()->GetDisplayDecimalAngles())
            FormatNumber(value, buffer, 128, 1, static_cast<int16_t>(longForm ? 16 : 0));
        else
            FormatAngleText(value, 6, buffer, 128);
    }
    std::snprintf(text, static_cast<size_t>(size), "%s", buffer);
    // Needed where the text is read as a number again, as in GetFieldValue, since FormatNumber may
    // write a decimal comma.
    if (replaceComma && LengthLike(kind))
        CommaToPoint(text);
}
