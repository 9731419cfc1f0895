// The pen-style table, its built-in styles and the user styles of PenStyles.ini.
#include "drafting/pen_style_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/selection/select_set.h"

namespace {

// The table is made on the first call. Pointers and references into it, such as those GetStyle
// answers, hold only until a style is added or removed.
std::vector<PenStyle>& Styles() {
    static std::vector<PenStyle> styles;
    return styles;
}

constexpr const char* kSection = "Styles";
constexpr int16_t kPenStylesFile = 14;

// The built-in styles: name text, colour, weight in millimetres for a metric unit and in inches
// otherwise, pattern.
struct BuiltIn {
    uint32_t text;
    RGB8 colour;
    float mm;
    float inches;
    uint8_t pattern;
};
// The position in this array fixes the style number: entry 0 is style 1, entry 8 is style 9. Pens
// store these numbers, so reordering the entries would change the look of pens that follow them.
const BuiltIn kBuiltIns[9] = {
    {4781, RGB8(0, 0, 0), 0.35f, 0.01f, 0},      {4782, RGB8(0, 0, 0), 0.7f, 0.02f, 0},
    {4783, RGB8(255, 0, 0), 0.5f, 0.016f, 7},    {4784, RGB8(255, 255, 0), 0.5f, 0.016f, 4},
    {4785, RGB8(0, 255, 0), 0.35f, 0.01f, 2},    {4786, RGB8(0, 255, 255), 0.35f, 0.01f, 8},
    {4787, RGB8(0, 0, 255), 0.18f, 0.01f, 0},    {4788, RGB8(0, 0, 0), 0.25f, 0.002f, 0},
    {4789, RGB8(255, 0, 255), 0.18f, 0.005f, 6},
};

std::string Cut(const char* name) {
    std::string s = name ? name : "";
    if (s.size() > PenStyleTable::kMaxName)
        s.resize(PenStyleTable::kMaxName);
    return s;
}

// Falls back to "Style 3" for entry 2 when there are no string resources or the text is empty. The
// text is copied into name before its string is released.
std::string BuiltInName(int i) {
    const uint32_t id = kBuiltIns[i].text;
    const char* text = gIString ? gIString->GetString(id) : nullptr;
    std::string name = text && *text ? text : "Style " + std::to_string(i + 1);
    if (gIString)
        gIString->ReleaseString(id);
    return Cut(name.c_str());
}

// The sign is turned because a negative weight means inches. Entry 0 gives -0.01 for a unit that
// is not metric, and 0.35 mm, about -0.0138, for a metric one.
float BuiltInWeight(int i, bool metric) {
    const double inches = metric ? UnitsToInches(kBuiltIns[i].mm, kUnitMillimeters)
                                 : static_cast<double>(kBuiltIns[i].inches);
    return -static_cast<float>(inches);
}

// The table can change while no document is open; there is then nothing to mark.
void Modified() {
    if (gDocument)
        SetDocumentModified(true);
}

}  // namespace

int32_t PenStyleTable::GetCount() { return static_cast<int32_t>(Styles().size()); }

const PenStyle* PenStyleTable::GetStyle(int32_t n) {
    if (n < 1 || n > GetCount())
        return nullptr;
    return &Styles()[static_cast<size_t>(n - 1)];
}

// Stops at the first user style, so the count is right only while the built-in styles stand
// together at the front. The conversion from user numbers to table numbers rests on this order.
int32_t PenStyleTable::CountBuiltIn() {
    int32_t n = 0;
    while (n < GetCount() && Styles()[static_cast<size_t>(n)].builtIn != 0)
        ++n;
    return n;
}

int32_t PenStyleTable::CountUser() {
    int32_t n = 0;
    for (auto it = Styles().rbegin(); it != Styles().rend() && it->builtIn == 0; ++it)
        ++n;
    return n;
}

int32_t PenStyleTable::FindByName(const char* name) {
    if (!name || !*name)
        return 0;
    // Names need not be unique; the lowest number wins.
    for (int32_t n = 1; n <= GetCount(); ++n)
        if (strcasecmp(Styles()[static_cast<size_t>(n - 1)].name.c_str(), name) == 0)
            return n;
    return 0;
}

// The weight must be given in its stored form, sign included: 0.01 does not find a style of -0.01.
int32_t PenStyleTable::Find(const RGB8& colour, float weight, uint8_t pattern, float scale) {
    for (int32_t n = 1; n <= GetCount(); ++n) {
        const PenStyle& s = Styles()[static_cast<size_t>(n - 1)];
        if (s.color.Equals(colour) && s.weight == weight && s.pattern == pattern && s.scale == scale)
            return n;
    }
    return 0;
}

// Neither marks the document nor shows a message, which is why loading the settings file and
// reading a record use this overload.
int32_t PenStyleTable::AddStyle(const PenStyle& style) {
    if (GetCount() >= kMaxStyles)
        return 0;
    Styles().push_back(style);
    Styles().back().name = Cut(style.name.c_str());
    return GetCount();
}

bool PenStyleTable::AddStyle(const char* name, const RGB8& colour, float weight, uint8_t pattern,
                             float scale) {
    PenStyle style;
    style.name = Cut(name);
    style.color = colour;
    style.weight = weight;
    style.pattern = pattern;
    style.scale = scale;
    if (!AddStyle(style)) {
        // A pen names its style in one byte.
        Alerts().ShowMessage(2, "The pen style table is full: a pen can follow at most 255 styles.");
        return false;
    }
    Modified();
    return true;
}

bool PenStyleTable::SetStyle(int32_t userNumber, const char* name, const RGB8& colour, float weight,
                             uint8_t pattern, float scale) {
    // User numbers start at 1 behind the built-in styles: with nine of those, user style 2 is
    // table number 11.
    const int32_t n = CountBuiltIn() + userNumber;
    if (userNumber < 1 || n > GetCount())
        return false;
    // Only the table entry changes here. Pens that follow the style keep their old values until
    // ReapplyToPens is called with the table number.
    PenStyle& s = Styles()[static_cast<size_t>(n - 1)];
    s.name = Cut(name);
    s.color = colour;
    s.weight = weight;
    s.pattern = pattern;
    s.scale = scale;
    s.builtIn = 0;
    Modified();
    return true;
}

bool PenStyleTable::RemoveStyle(int32_t userNumber) {
    const int32_t entry = CountBuiltIn() + userNumber;
    if (userNumber < 1 || entry > GetCount())
        return false;
    // Later styles move down by one: when number 10 goes, number 11 becomes 10. The numbers held
    // by pens are not adjusted here.
    Styles().erase(Styles().begin() + (entry - 1));
    Modified();
    return true;
}

void PenStyleTable::Reset() { Styles().clear(); }

void PenStyleTable::ReapplyToPens(uint8_t number) {
    // Number 0 marks a pen without a style, so going on would match each such pen.
    if (number == 0)
        return;
    for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
        if (EntData* ent = e->GetEnt(); ent && ent->Header.lineStyle.GetStyleIndex() == number)
            SetStyle(ent->Header.lineStyle, number);
    // The default pen stands outside the entity list and needs its own step.
    if (gEntityDefaults.pen.GetStyleIndex() == number)
        SetStyle(gEntityDefaults.pen, number);
}

void PenStyleTable::InitDefaults() {
    const bool metric = IsMetricUnit(kUnitCurrent) != 0;
    // Any count other than nine rebuilds the front of the table. User styles keep their order but
    // can get new numbers; in a table without built-in styles the first one moves from 1 to 10.
    if (CountBuiltIn() != 9) {
        // The nine built-in styles first, the user styles kept after them.
        std::vector<PenStyle> table;
        for (int i = 0; i < 9; ++i) {
            PenStyle s;
            s.builtIn = 1;
            s.name = BuiltInName(i);
            s.color = kBuiltIns[i].colour;
            s.pattern = kBuiltIns[i].pattern;
            table.push_back(s);
        }
        for (const PenStyle& s : Styles())
            if (s.builtIn == 0)
                table.push_back(s);
        Styles() = table;
    }
    // Runs even when the styles already exist, because the document unit may have changed since.
    // The step above has made sure that nine entries are there.
    for (int i = 0; i < 9; ++i)
        Styles()[static_cast<size_t>(i)].weight = BuiltInWeight(i, metric);
    // The pens that follow a built-in style take its new weight.
    for (uint8_t n = 1; n <= 9; ++n)
        ReapplyToPens(n);
    if (gSelect)
        gSelect->DeselectAll(1);
}

void PenStyleTable::LoadUserStyles(const std::string& path) {
    if (path.empty())
        return;
    IniFile ini(path, false);
    const uint16_t count = ini.GetUINT16(kSection, "numberofuserstyles", 0);
    // Both the buffer and the pointer that name returns are shared by all keys, so each key must
    // be used before the next is made. Field "color" and number 3 give "color3".
    char key[40];
    const auto name = [&key](const char* field, int n) {
        std::snprintf(key, sizeof key, "%s%d", field, n);
        return key;
    };
    // The file's count is not trusted beyond the table's limit: with nine built-in styles at most
    // 246 user styles are taken.
    for (int n = 1; n <= count && GetCount() < kMaxStyles; ++n) {
        PenStyle s;
        char text[1000] = {};
        ini.GetString(kSection, name("name", n), "", text, sizeof text);
        s.name = Cut(text);
        uint8_t r = 0, g = 0, b = 0;
        // A missing colour leaves the default of PenStyle, while a missing weight or scale becomes
        // 0 and not the default of the type.
        if (ini.GetRGB8(kSection, name("color", n), &r, &g, &b))
            s.color = RGB8(r, g, b);
        s.weight = ini.GetFLOAT(kSection, name("weight", n), 0.0f);
        s.scale = ini.GetFLOAT(kSection, name("scale", n), 0.0f);
        s.pattern = static_cast<uint8_t>(ini.GetUINT16(kSection, name("pattern", n), 0));
        s.arrowStart = static_cast<uint8_t>(ini.GetUINT16(kSection, name("arrowStart", n), 0));
        s.arrowEnd = static_cast<uint8_t>(ini.GetUINT16(kSection, name("arrowEnd", n), 0));
        s.arrowLength = ini.GetFLOAT(kSection, name("arrowLength", n), 0.0f);
        s.arrowWidth = ini.GetFLOAT(kSection, name("arrowWidth", n), 0.0f);
        AddStyle(s);
    }
}

void PenStyleTable::SaveUserStyles(const std::string& path) {
    if (path.empty())
        return;
    IniFile ini(path, true);
    // The old section goes first, or the keys of styles removed since the last save would stay in
    // the file behind the new count.
    ini.DeleteSection(kSection);
    const int32_t first = CountBuiltIn();
    const int32_t users = CountUser();
    ini.SetUINT16(kSection, "numberofuserstyles", static_cast<uint16_t>(users));
    char key[40];
    const auto name = [&key](const char* field, int n) {
        std::snprintf(key, sizeof key, "%s%d", field, n);
        return key;
    };
    for (int n = 1; n <= users; ++n) {
        // first is the number of built-in styles and so the zero-based index of the first user
        // style: with nine, n = 1 reads entry 9, which is table number 10.
        const PenStyle& s = Styles()[static_cast<size_t>(first + n - 1)];
        ini.SetString(kSection, name("name", n), s.name);
        ini.SetRGB(kSection, name("color", n), s.color.red, s.color.green, s.color.blue);
        ini.SetFLOAT(kSection, name("weight", n), s.weight);
        ini.SetFLOAT(kSection, name("scale", n), s.scale);
        ini.SetUINT16(kSection, name("pattern", n), s.pattern);
        ini.SetUINT16(kSection, name("arrowStart", n), s.arrowStart);
        ini.SetUINT16(kSection, name("arrowEnd", n), s.arrowEnd);
        ini.SetFLOAT(kSection, name("arrowLength", n), s.arrowLength);
        ini.SetFLOAT(kSection, name("arrowWidth", n), s.arrowWidth);
    }
}

void PenStyleTable::SetStyle(dsLineFont& font, uint8_t index) {
    // Index 0 passes this test when the table holds styles: the pen then follows none and keeps
    // its present fields.
    if (GetCount() == 0 || index > GetCount())
        return;
    // ApplyStyle looks the style up by this number, so it must be set before the call.
    font.styleIndex = index;
    ApplyStyle(font);
    // The setters clear the index when they change a field; the pen follows the style.
    font.styleIndex = index;
}

// The setters can clear the pen's index, so a caller that wants the pen to go on following the
// style must set it again, as SetStyle does.
void PenStyleTable::ApplyStyle(dsLineFont& font) {
    if (font.styleIndex == 0)
        return;
    const PenStyle* style = GetStyle(font.styleIndex);
    if (!style)
        return;
    font.SetColor(style->color);
    font.SetPattern(style->pattern);
    font.SetScale(style->scale);
    font.SetWeight(style->weight);
}

void PenStyleTable_Create() {
    // A second call must not append the user styles of the file again.
    if (PenStyleTable::GetCount() > 0)
        return;
    // The built-in styles come first so that those from the file are numbered behind them.
    PenStyleTable::InitDefaults();
    std::string path;
    if (FILE_GetIniFilePath(path, 2, kPenStylesFile))
        PenStyleTable::LoadUserStyles(path);
}

void PenStyleTable_Write() {
    // Saving an empty table would replace the user's section with a count of 0. This also makes a
    // second call harmless, since the table is emptied at the end.
    if (PenStyleTable::GetCount() == 0)
        return;
    std::string path;
    if (FILE_GetIniFilePath(path, 2, kPenStylesFile))
        PenStyleTable::SaveUserStyles(path);
    PenStyleTable::Reset();
}
