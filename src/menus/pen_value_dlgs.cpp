// The small value dialogs of the pen and dimension menus.
#include "menus/pen_value_dlgs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/app_folders.h"
#include "base/base_preferences.h"
#include "base/document_units.h"
#include "base/ds_line_font.h"
#include "base/ini_file.h"
#include "entities/font_table.h"
#include "menus/pen_styles_dlg.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {
constexpr uint32_t kTextOk = 128, kTextCancel = 129;
// Said when the size typed is not a number of 0 or more.
constexpr uint32_t kTextBadSize = 5810;
}  // namespace

// ---- Set Text Size ----------------------------------------------------------------------------

namespace {

constexpr uint32_t kTextSizeFrame = 1928, kTextSetTextSize = 2691, kTextDocumentUnit = 2693;
// Despite the names, the entry holds the position in the unit list that was in use at the last OK,
// not a pen weight.
constexpr const char* kWeightSection = "DefaultPenWeight";
constexpr const char* kWeightKey = "CurPenWeight";
constexpr int16_t kUnitModel = -2;  // the model unit of the unit words: the document's unit

// The unit of each entry of the unit list.
constexpr int16_t kSizeUnits[qenFontSizeDlgC::kUnitCount] = {
    kUnitCurrent,     kUnitInches,      kUnitFeet,        kUnitFeetInches, kUnitMillimeters,
    kUnitCentimeters, kUnitDecimeters,  kUnitMeters,      kUnitPoints};

// The unit words a typed size may carry: name, abbreviation and the suffix the field shows.
struct SizeUnitWord {
    int16_t code;
    const char* name;
    const char* abbreviation;
    const char* suffix;
};
// Order matters where names share a beginning, because UnitOfWord takes the first hit: "fe" gives
// feet, not feet/inches, and "m" never gets as far as the names because it is the abbreviation of
// meters.
constexpr SizeUnitWord kSizeUnitWords[] = {
    {kUnitPoints, "points", "pt", "pt"},
    {kUnitModel, "model", "mod", "md"},
    {kUnitFeet, "feet", "ft", "'"},
    {kUnitInches, "inches", "in", "\""},
    {kUnitFeetInches, "feet/inches", "ft/in", "'"},
    {kUnitMeters, "meters", "m", "m"},
    {kUnitDecimeters, "decimeters", "dm", "dm"},
    {kUnitCentimeters, "centimeters", "cm", "cm"},
    {kUnitMillimeters, "millimeters", "mm", "mm"},
};

// The document unit and the model unit are first resolved to the actual unit, since the table has
// no row for kUnitCurrent. A unit without a row gives an empty suffix.
const char* UnitSuffix(int16_t code) {
    if (code == kUnitCurrent || code == kUnitModel)
        code = GetCurrentUnit();
    for (const SizeUnitWord& w : kSizeUnitWords)
        if (w.code == code)
            return w.suffix;
    return "";
}

// The unit a word names: an abbreviation exactly, else the first unit whose name begins with
// it (any case); kUnitCurrent and false for an empty or unknown word.
bool UnitOfWord(const std::string& typed, int16_t* code) {
    // Needed because every name starts with the empty string: without this test a number typed
    // without a unit would be taken as points, the first row.
    if (typed.empty())
        return false;
    std::string word = typed;
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Abbreviations are tried over the whole table before any name. Otherwise "m" would match
    // "model", which stands above meters.
    for (const SizeUnitWord& w : kSizeUnitWords)
        if (word == w.abbreviation) {
            *code = w.code;
            return true;
        }
    for (const SizeUnitWord& w : kSizeUnitWords)
        if (std::string_view(w.name).starts_with(word)) {
            *code = w.code;
            return true;
        }
    return false;
}

// Model and unlisted units fall back to entry 0, the document unit, so the result can be used as
// an index into kSizeUnits unchecked.
int16_t EntryOfUnit(int16_t code) {
    if (code == kUnitModel)
        return 0;
    for (int16_t i = 0; i < qenFontSizeDlgC::kUnitCount; ++i)
        if (kSizeUnits[i] == code)
            return i;
    return 0;
}

}  // namespace

// Splits typed text into a number and an optional unit word: "12pt" and " 12 pt" both give 12 and
// "pt". The outputs are written only on success, and the word comes back empty when there is none.
// The number pointer must not be null; the word pointer may be. Any sign is accepted here, the
// caller judges the range.
bool FontSize_ParseTyped(const char* text, double* number, std::string* word) {
    if (!text)
        return false;
    std::string s(text, strnlen(text, 64));
    // from_chars knows only the point as decimal sign, whatever the locale, so "1,5" would
    // otherwise stop at the comma and read as 1.
    if (BasePrefs().CommaAsDecimal())
        std::replace(s.begin(), s.end(), ',', '.');
    size_t at = s.find_first_not_of(" \t");
    if (at == std::string::npos)
        return false;
    // A lone "+" leaves an empty range, which from_chars reports as an error, so it is refused as
    // well.
    if (s[at] == '+')  // from_chars takes no plus sign
        ++at;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data() + at, s.data() + s.size(), v);
    // from_chars also accepts words such as "inf" and "nan", hence the test for a finite value.
    if (ec != std::errc() || !std::isfinite(v))
        return false;
    size_t rest = static_cast<size_t>(end - s.data());
    rest = s.find_first_not_of(" \t", rest);
    std::string w;
    if (rest != std::string::npos) {
        const size_t stop = s.find_first_of(" \t", rest);
        // The cut at 19 characters loses no match: the longest unit names have 11, so a word that
        // long is unknown either way.
        w = s.substr(rest, std::min<size_t>(19, (stop == std::string::npos ? s.size() : stop) - rest));
    }
    *number = v;
    if (word)
        *word = w;
    return true;
}

// The sign of the value carries its unit: 0 or more is a size in points, below zero a size in
// inches, so 12 is 12 points and -0.5 is half an inch. The dialog keeps the size twice: shown_ in
// the unit of the field and inches_ as the base for unit changes. The value is written back only
// on OK.
qenFontSizeDlgC::qenFontSizeDlgC(double* value, const char* unitText, uint32_t flags,
                                 uint32_t style)
    : qenDialog(kIdDialog, Menu_Text(kTextSetTextSize).c_str(), Rect16{248, 134, 410, 225},
                style, flags, "Set Text Size"),
      value_(value) {
    LoadPlacement(0x10000000u, nullptr);
    // Leaves built_ false, upon which the shown event ends the dialog with 0 instead of running it
    // without controls.
    if (!value || !unitText)
        return;
    if (*value >= 0.0) {
        shownUnit_ = kUnitPoints;
        inches_ = UnitsToInches(*value, kUnitPoints);
    } else {
        shownUnit_ = kUnitCurrent;
        inches_ = -*value;
    }
    AddControl(new qenGroupControl(this, -1, 0x20000000, Menu_Text(kTextSizeFrame).c_str(),
                                   Rect16{6, 4, 156, 54}));
    AddControl(new qenEditControl(this, kField, kCtlTabStop, "", Rect16{14, 22, 76, 43}));
    auto* units = new qenDropDownControl(this, kUnits, 0x10000000, Rect16{80, 22, 150, 200},
                                         nullptr, 0, 0);
    AddControl(units);
    for (int16_t i = 0; i < kUnitCount; ++i) {
        char name[64] = {};
        if (i == 0) {
            char unit[64] = {};
            GetUnitName(GetCurrentUnit(), 1, unit, sizeof unit, 1);
            std::snprintf(name, sizeof name, "%s (%s)", Menu_Text(kTextDocumentUnit).c_str(), unit);
        } else {
            GetUnitName(kSizeUnits[i], 1, name, sizeof name, 1);
        }
        units->Add(name);
    }
    // While writing_ is set, HandleItem ignores text and selection events, so changes the dialog
    // makes itself are not taken for the user's.
    writing_ = 1;
    units->SetSelection(0);
    writing_ = 0;
    AddControl(new qenPushBtnControl(this, kIdOk, 0x20000001, Menu_Text(kTextOk).c_str(),
                                     Rect16{8, 62, 78, 84}));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kTextCancel).c_str(),
                                     Rect16{86, 62, 156, 84}));
    built_ = true;
}

qenFontSizeDlgC::~qenFontSizeDlgC() { SavePlacement(); }

// Writes shown_ with at most three decimals and its unit: 1.5 becomes "1.500", then "1.5 mm".
// shown_ itself keeps its full precision, and lastText_ remembers the text so that later code can
// tell whether the user has edited it.
void qenFontSizeDlgC::WriteField() {
    char number[64] = {};
    // Infinite or NaN sizes are written as 0. A number too long for the buffer makes to_chars
    // fail, and the field then shows "0" too.
    const auto [end, ec] = std::to_chars(number, number + sizeof number - 1,
                                         std::isfinite(shown_) ? shown_ : 0.0,
                                         std::chars_format::fixed, 3);
    std::string text = ec == std::errc() ? std::string(number, end) : std::string("0");
    // Zeros are stripped only behind a decimal point; otherwise a text such as "100" would shrink
    // to "1".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    // A tiny negative such as -0.0001 rounds to "-0.000" and is stripped to "-0"; the sign is
    // dropped.
    if (text == "-0")
        text = "0";
    if (BasePrefs().CommaAsDecimal())
        std::replace(text.begin(), text.end(), '.', ',');
    text += ' ';
    text += UnitSuffix(shownUnit_);
    writing_ = 1;
    SetItemText(kField, text.c_str());
    writing_ = 0;
    lastText_ = text.substr(0, 63);
}

// Moves the list without touching lastChosen_, so a unit that was merely typed does not become the
// unit of later numbers without one. The index must lie within the list; it is not checked.
void qenFontSizeDlgC::SelectEntry(int16_t index) {
    if (auto* units = dynamic_cast<qenDropDownControl*>(FindControl(kUnits))) {
        writing_ = 1;
        units->SetSelection(index);
        writing_ = 0;
    }
    selIndex_ = index;
    selUnit_ = kSizeUnits[index];
}

// Takes over the typed number and moves the list to its unit. With millimeters last chosen, "5 in"
// moves the list to inches, and a following plain "5" moves it back to millimeters. Text that does
// not parse returns false and leaves the last good number and unit in force. inches_ is not
// updated here; ChangeUnit and OK do that when they need it.
bool qenFontSizeDlgC::ReadField() {
    char text[65] = {};
    GetItemText(kField, text, sizeof text);
    double number = 0.0;
    std::string word;
    if (!FontSize_ParseTyped(text, &number, &word))
        return false;
    int16_t unit = kUnitCurrent;
    if (UnitOfWord(word, &unit)) {
        if (unit == kUnitModel)
            unit = kUnitCurrent;
        SelectEntry(EntryOfUnit(unit));
    } else {
        // No unit word: the number is in the unit last chosen from the list.
        SelectEntry(lastChosen_);
        unit = kSizeUnits[lastChosen_];
    }
    shown_ = number;
    shownUnit_ = unit;
    return true;
}

// Converts the size to the newly chosen unit and rewrites the field: 1 inch becomes "25.4 mm".
// Nothing happens when the size is already in that unit.
void qenFontSizeDlgC::ChangeUnit(int16_t index) {
    const int16_t unit = kSizeUnits[index];
    if (unit == shownUnit_)
        return;
    char text[65] = {};
    GetItemText(kField, text, sizeof text);
    // Text that is still the dialog's own keeps inches_ as it is, so switching back and forth
    // between units converts from the same base each time and does not add up rounding.
    if (lastText_ != text)  // typed: the typed number in the unit it was read in
        inches_ = UnitsToInches(shown_, shownUnit_);
    shown_ = InchesToUnits(inches_, unit);
    shownUnit_ = unit;
    WriteField();
}

void qenFontSizeDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        // The constructor stopped early for lack of a value or unit text, so there is nothing to
        // show.
        if (!built_) {
            End(0);
            return;
        }
        // Starts from the unit the value came in, then switches to the unit used at the last OK.
        // shownUnit_ must still be the old unit when ChangeUnit runs, because it compares the two.
        const int16_t start = EntryOfUnit(shownUnit_);
        selIndex_ = lastChosen_ = start;
        selUnit_ = kSizeUnits[start];
        uint32_t stored = 0;
        if (const std::string file = FILE_DialogsIniPath(); !file.empty())
            stored = IniFile(file, false).GetUINT32(kWeightSection, kWeightKey, 0);
        // A stored entry outside the list counts as the first.
        const int16_t chosen = stored < static_cast<uint32_t>(kUnitCount) ? static_cast<int16_t>(stored) : 0;
        SelectEntry(chosen);
        lastChosen_ = chosen;
        ChangeUnit(chosen);
        // ChangeUnit returns without writing when the units agree, so the field is filled here in
        // either case.
        shown_ = InchesToUnits(inches_, selUnit_);
        shownUnit_ = selUnit_;
        WriteField();
        return;
    }
    if (id == kField && event->reason == kEvTextChange) {
        if (!writing_)
            ReadField();
        return;
    }
    if (id == kUnits && event->reason == kEvSelChange) {
        if (writing_)
            return;
        int16_t index = -1;
        auto* units = dynamic_cast<qenDropDownControl*>(FindControl(kUnits));
        // Choosing the entry that is already selected changes nothing; only a real change updates
        // lastChosen_ and converts the size.
        if (units && units->GetSelectedIndex(&index, nullptr, 0) && index >= 0 &&
            index < kUnitCount && index != selIndex_) {
            selIndex_ = lastChosen_ = index;
            selUnit_ = kSizeUnits[index];
            ChangeUnit(index);
        }
        event->handled = 1;
        return;
    }
    if (event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        if (id == kIdOk) {
            event->handled = 1;
            // The dialog's own text stands for the number it was written from, unrounded.
            char text[65] = {};
            GetItemText(kField, text, sizeof text);
            const bool typed = lastText_ != text;
            // Edited text is read again, because the last text event may have failed to parse and
            // left an older number in shown_. Negative sizes are refused and 0 is accepted; after
            // the message the dialog stays open.
            if ((typed && !ReadField()) || shown_ < 0.0) {
                MessageBox(1, Menu_Text(kTextBadSize).c_str(), Menu_Text(kTextSetTextSize).c_str());
                return;
            }
            double result = shown_;
            // Applies the sign convention of the constructor: 12 points returns 12, while 5 mm
            // returns about -0.197, the size in inches negated.
            if (shownUnit_ != kUnitPoints) {
                inches_ = UnitsToInches(shown_, shownUnit_);
                result = -inches_;
            }
            if (value_)
                *value_ = result;
            // Stores the entry the list ends on, including one reached by typing a unit, and the
            // next dialog opens with it. Cancel does not store it.
            if (const std::string file = FILE_DialogsIniPath(); !file.empty())
                IniFile(file).SetUINT32(kWeightSection, kWeightKey, static_cast<uint32_t>(selIndex_));
            End(1);
        } else if (id == kIdCancel) {
            End(0);
            event->handled = 1;
        }
    }
}

// Returns 1 only when the user accepted; otherwise the value is left as it was. A null unit text
// makes the dialog end at once with 0, and beyond that null test the text is not used.
int16_t FontSizeDlg_Run(double* value, const char* unitText, const char* prompt) {
    if (!value)
        return 0;
    qenFontSizeDlgC dlg(value, unitText, 0, kDlgModal);
    if (prompt && *prompt)
        dlg.SetText(prompt);
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal() == 1 ? 1 : 0;
}

// Works on a double copy and writes the float back only after OK, so a cancelled dialog cannot
// disturb the caller's value through rounding.
int16_t FontSizeDlg_RunFloat(float* value, const char* unitText, const char* prompt) {
    if (!value)
        return 0;
    double v = static_cast<double>(*value);
    if (!FontSizeDlg_Run(&v, unitText, prompt))
        return 0;
    *value = static_cast<float>(v);
    return 1;
}

// ---- Arrow Sizes ------------------------------------------------------------------------------

namespace {

constexpr uint32_t kTextArrowSizes = 2151;
constexpr uint32_t kTextDotSize = 2152, kTextArrowLength = 2153, kTextArrowWidth = 2154,
                   kTextArrowSide = 2155, kTextArrowAngle = 2156;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// An empty or null prefix gives the plain title; a longer combination is cut at 255 characters.
std::string ArrowTitle(const char* prefix) {
    const std::string name = Menu_Text(kTextArrowSizes);
    if (!prefix || !*prefix)
        return name;
    char title[256];
    std::snprintf(title, sizeof title, "%s %s", prefix, name.c_str());
    return title;
}

}  // namespace

// The dialog edits the caller's record directly as the user types, so the record must outlive it.
// Cancel works by putting back a copy taken when the dialog is shown.
qenArrowSizeDlgC::qenArrowSizeDlgC(dsLineFont* record, const char* prefix, uint32_t flags,
                                   uint32_t style)
    : qenDialog(kIdDialog, ArrowTitle(prefix).c_str(), Rect16{50, 50, 228, 259}, style, flags,
                "Arrow Sizes"),
      record_(record) {
    LoadPlacement(0x10000000u, nullptr);
    auto text = [this](uint32_t id, uint32_t style, const Rect16& r) {
        AddControl(new qenTextControl(this, -1, style, Menu_Text(id).c_str(), r));
    };
    auto field = [this](int32_t id, const Rect16& r) {
        AddControl(new qenEditControl(this, id, kCtlTabStop, "", r));
    };
    text(kTextDotSize, 4, Rect16{12, 14, 90, 32});
    field(kDot, Rect16{96, 12, 166, 33});
    AddControl(new qenBitmapControl(this, -1, 0, 10080, Rect16{108, 35, 154, 60}));
    text(kTextArrowLength, 4, Rect16{12, 76, 52, 94});
    field(kLength, Rect16{56, 74, 108, 95});
    AddControl(new qenBitmapControl(this, -1, 0, 10082, Rect16{59, 97, 105, 122}));
    text(kTextArrowWidth, 0, Rect16{116, 60, 168, 74});
    field(kWidth, Rect16{116, 74, 166, 95});
    text(kTextArrowSide, 4, Rect16{12, 128, 52, 146});
    field(kSide, Rect16{56, 126, 108, 147});
    AddControl(new qenBitmapControl(this, -1, 0, 10081, Rect16{59, 149, 105, 174}));
    text(kTextArrowAngle, 0, Rect16{116, 112, 168, 126});
    field(kAngle, Rect16{116, 126, 166, 147});
    AddControl(new qenBoxControl(this, -1, 2, Rect16{6, 6, 172, 64}));
    AddControl(new qenBoxControl(this, -1, 2, Rect16{6, 56, 172, 178}));
    AddControl(new qenPushBtnControl(this, kIdOk, 0x1, Menu_Text(kTextOk).c_str(),
                                     Rect16{8, 182, 84, 204}));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kTextCancel).c_str(),
                                     Rect16{94, 182, 170, 204}));
}

qenArrowSizeDlgC::~qenArrowSizeDlgC() { SavePlacement(); }

// The record holds inches, the field shows the document's current unit; UpdateFrom makes the
// reverse conversion.
void qenArrowSizeDlgC::ShowLength(int32_t id, double inches) {
    SetItemNumber(id, InchesToUnits(inches, kUnitCurrent), 0);
}

void qenArrowSizeDlgC::ShowField(int32_t id) {
    switch (id) {
    // Dot size and arrow length both show the record's arrow length, so a change to one has to
    // refresh the other.
    case kDot:
    case kLength: ShowLength(id, record_->GetArrowLength()); break;
    case kWidth: ShowLength(id, record_->GetArrowWidth()); break;
    case kSide: ShowLength(id, record_->GetArrowSide()); break;
    case kAngle: SetItemAngle(id, record_->GetArrowOpening(), 5); break;
    default: break;
    }
}

// Leaves a field blank where the edited entities disagree. Side and angle depend on both length
// and width, so either one being mixed blanks them; the dot field goes with the length.
void qenArrowSizeDlgC::ShowAll() {
    updating_ = 1;
    const bool lengths = record_->TestMixed(dsLineFont::kMixedLength) != 0;
    const bool widths = record_->TestMixed(dsLineFont::kMixedWidth) != 0;
    for (int32_t id : {kDot, kLength})
        lengths ? (void)SetItemText(id, "") : ShowField(id);
    for (int32_t id : {kSide, kAngle})
        lengths || widths ? (void)SetItemText(id, "") : ShowField(id);
    widths ? (void)SetItemText(kWidth, "") : ShowField(kWidth);
    updating_ = 0;
}

// Carries one typed field into the record and refreshes the fields that depend on it. Input that
// does not parse, such as a field just emptied, leaves the record alone. updating_ keeps the
// dialog's own writes from coming back here as edits.
void qenArrowSizeDlgC::UpdateFrom(int32_t id) {
    if (updating_)
        return;
    double v = 0.0;
    if (id == kAngle) {
        // A plain number of degrees, or degrees and minutes as the field shows them.
        if (!GetItemAngle(id, &v, nullptr, nullptr, nullptr) || !std::isfinite(v))
            return;
    } else {
        float typed = 0.0f;
        if (!GetItemFloatExpr(id, &typed) || !std::isfinite(typed))
            return;
        v = UnitsToInches(typed, kUnitCurrent);
        if (!std::isfinite(v))
            return;
    }
    updating_ = 1;
    // A value taken makes the sizes it sets the same for every edited entity.
    const bool taken = id == kAngle ? v > 1e-6 && v < 180.0
                                    : v > 1e-6 && std::isfinite(static_cast<float>(v));
    // Clears the mixed marks of the sizes the value sets: a width clears the width mark, while a
    // side or an angle clears both, as it sets both. An angle counts only between 0 and 180
    // degrees and a size only above 1e-6, so typing 0 leaves the marks standing.
    if (taken) {
        const uint8_t set = id == kDot || id == kLength ? kArrowMixedLength
                            : id == kWidth              ? kArrowMixedWidth
                                                        : kArrowMixedLength | kArrowMixedWidth;
        record_->mixedMask = static_cast<uint8_t>(record_->mixedMask & ~set);
    }
    switch (id) {
    case kDot: record_->SetDotSize(static_cast<float>(v)); break;
    case kLength: record_->SetArrowLength(static_cast<float>(v)); break;
    case kWidth: record_->SetArrowWidth(static_cast<float>(v)); break;
    case kSide: record_->SetArrowSide(v); break;
    case kAngle: record_->SetArrowOpening(v); break;
    default: break;
    }
    // These lists leave out the field being typed in: rewriting it would replace the user's text
    // in the middle of an entry. Length and width do not refresh each other.
    static constexpr int32_t kAfterDot[] = {kLength, kWidth, kSide, kAngle};
    static constexpr int32_t kAfterLength[] = {kDot, kSide, kAngle};
    static constexpr int32_t kAfterSide[] = {kDot, kLength, kWidth};
    if (id == kDot)
        for (int32_t other : kAfterDot)
            ShowField(other);
    else if (id == kLength || id == kWidth)
        for (int32_t other : kAfterLength)
            ShowField(other);
    else
        for (int32_t other : kAfterSide)
            ShowField(other);
    updating_ = 0;
}

void qenArrowSizeDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        // The copy must be taken before the first edit can arrive, since Cancel restores the
        // record from it.
        std::memcpy(static_cast<void*>(&backup_), record_, sizeof backup_);
        ShowAll();
        if (qenControl* dot = FindControl(kDot)) {
            dot->SetFocus(1);
            static_cast<qenEditControl*>(dot)->SelectAll();
            static_cast<qenEventDlg*>(event)->focusSet = 1;
        }
        return;
    }
    // Relies on the ids of the five fields forming one unbroken range from kDot to kAngle.
    if (id >= kDot && id <= kAngle && event->reason == kEvTextChange) {
        UpdateFrom(id);
        return;
    }
    if (event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        if (id == kIdOk) {
            End(1);
            event->handled = 1;
        } else if (id == kIdCancel) {
            // Every edit made while the dialog was open is undone; the base handler ends it.
            std::memcpy(static_cast<void*>(record_), &backup_, sizeof backup_);
        }
    }
}

// Runs the dialog on the pen itself, with the mixed marks lent to it in mixedMask for that time
// only. When only the length is mixed and the user changes just the width, the new width comes
// back together with a length of 0. On Cancel, or when no window could be made, the pen is exactly
// as before and the result is 0.
int16_t ArrowSizeDlg_Run(dsLineFont* pen, uint8_t mixed, const char* prefix) {
    if (!pen)
        return 0;
    const dsLineFont before = *pen;
    pen->mixedMask = mixed;
    qenArrowSizeDlgC dlg(pen, prefix, 0, kDlgModal);
    const int16_t result = dlg.GetSysObj() ? dlg.DoModal() : 0;
    // A mark still set here belongs to a size the user never gave a usable value. It is read
    // before the mask is reset, because it decides below which sizes return as 0.
    const uint8_t untouched = pen->mixedMask;
    pen->mixedMask = 0;
    if (result != 1) {
        *pen = before;
        return 0;
    }
    // A mixed size the user left alone comes back as 0: each entity keeps its own.
    if (untouched & kArrowMixedLength)
        pen->arrowLength = 0.0f;
    if (untouched & kArrowMixedWidth)
        pen->arrowWidth = 0.0f;
    return 1;
}

// With n 0 the dialog defines a new style, otherwise it edits user style n. The result is 1 when
// it ended through an OK that stored the style; changes made with Apply before a Cancel still
// return 0.
int16_t PenStylesDlg_Run(int16_t n) {
    qenPenStylesDlgC dlg(n);
    if (!dlg.GetSysObj())
        return 0;
    return dlg.DoModal() != 0 ? 1 : 0;
}

namespace {

// Offers the Set Text Size dialog through the TextSizeDialog interface, so callers need only that
// interface.
class TypedTextSizeDialog : public TextSizeDialog {
public:
    bool Run(float* value, const char* unitName) override {
        if (!value)
            return false;
        double v = static_cast<double>(*value);
        // A missing unit name is replaced by an empty string, because the dialog refuses to run on
        // a null one.
        if (!FontSizeDlg_Run(&v, unitName ? unitName : "", nullptr))
            return false;
        *value = static_cast<float>(v);
        return true;
    }
};

}  // namespace

// The object is created on the first call and shared by all later ones; it holds no data of its
// own, so nothing carries over between uses.
TextSizeDialog& Menus_TextSizeDialog() {
    static TypedTextSizeDialog dialog;
    return dialog;
}
