// The line-pattern table and its block in native documents.
#include "drafting/line_pattern_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/istring.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/document.h"
#include "document/entity_defaults.h"
#include "document/selection/selection_commands.h"
#include "drafting/drawing_views.h"

int32_t gHiddenLinePattern = -1;
int32_t gSymmetryLinePattern = -1;
int32_t gDraftViewLinePattern = -1;

namespace {

std::vector<LinePatternEntry> gTable;
LinePatternChooser* gChooser = nullptr;

constexpr size_t kLongestLine = 249;

void CopyField(char (&field)[20], const char* text) {
    std::memset(field, 0, sizeof field);
    if (text)
        std::memcpy(field, text, std::min(std::strlen(text), sizeof field - 1));
}

void EnsureTable() {
    if (!gTable.empty())
        return;
    LinePatternEntry solid;
    const char* name = gIString ? gIString->GetString(4152) : nullptr;
    CopyField(solid.name, name && *name ? name : "Solid");
    CopyField(solid.sample, "_________________________");
    gTable.push_back(solid);
}

std::vector<EntData*> EntitiesBehind(EntData* lastOld) {
    std::vector<EntData*> out;
    if (!DocEntities())
        return out;
    EntListElement* n = lastOld ? DocEntities()->GetNextAfter(lastOld) : DocEntities()->GetFirst();
    for (; n; n = n->GetNext())
        if (n->GetEnt())
            out.push_back(n->GetEnt());
    return out;
}

}  // namespace

void LinePattern_Reset() {
    gTable.clear();
    EnsureTable();
}

int32_t LinePattern_GetCount() {
    EnsureTable();
    return static_cast<int32_t>(gTable.size());
}

const LinePatternEntry* LinePattern_GetEntry(int32_t index) {
    EnsureTable();
    return index >= 0 && index < LinePattern_GetCount() ? &gTable[static_cast<size_t>(index)] : nullptr;
}

bool LinePattern_GetName(int32_t index, char* name, char* sample) {
    const LinePatternEntry* e = LinePattern_GetEntry(index);
    if (!e)
        return false;
    // The names of the menus and lists: a name of at most 31 characters, a sample of 18.
    if (name) {
        const size_t n = std::min<size_t>(strnlen(e->name, sizeof e->name), 31);
        std::memcpy(name, e->name, n);
        name[n] = 0;
    }
    if (sample) {
        const size_t n = std::min<size_t>(strnlen(e->sample, sizeof e->sample), 18);
        std::memcpy(sample, e->sample, n);
        sample[n] = 0;
    }
    return true;
}

bool LinePattern_GetSample(int32_t index, char* buffer) {
    const LinePatternEntry* e = buffer ? LinePattern_GetEntry(index) : nullptr;
    if (!e)
        return false;
    const size_t n = strnlen(e->sample, sizeof e->sample - 1);
    std::memcpy(buffer, e->sample, n);
    buffer[n] = 0;
    return true;
}

LinePatternChooser* LinePattern_InstallChooser(LinePatternChooser* chooser) {
    LinePatternChooser* before = gChooser;
    gChooser = chooser;
    return before;
}

int16_t LinePattern_ChooseDialog(int16_t* defaultChanged) {
    int16_t changed = 0;
    if (defaultChanged)
        *defaultChanged = 0;
    if (!gChooser)
        return 0;
    dsLineFont& pen = gEntityDefaults.pen;
    const dsLineFont kept = pen;
    // The pen shown is the last selected entity's in list order, or the default pen.
    int32_t selected = 0;
    const dsLineFont* shown = &pen;
    EntData* last = nullptr;
    if (DocEntities())
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsHighlighted(255)) {
                ++selected;
                last = e;
            }
    if (last)
        shown = &last->Header.lineStyle;
    const double viewScale = last ? GetDrawingViewScale(last) : 1.0;
    int16_t pattern = shown->GetPattern();
    double scale = shown->scale * (viewScale > 0.0 ? viewScale : 1.0);
    const char* title = gIString ? gIString->GetString(selected ? 3431 : 3432) : nullptr;
    if (!gChooser->Choose(&pattern, &scale, title ? title : ""))
        return 0;
    pen.SetPattern(static_cast<uint8_t>(std::clamp<int16_t>(pattern, 0, 255)));
    pen.SetScale(static_cast<float>(scale / (viewScale > 0.0 ? viewScale : 1.0)));
    PenAttributeSelector patternAndScale;
    patternAndScale.pattern = 1;
    patternAndScale.scale = 1;
    if (!selected) {
        changed = 1;
    } else if (ApplyPenToSelection(kApplyPenAttributes, &patternAndScale) > 0) {
        pen = kept;
        changed = 0;
    } else {
        changed = 1;
    }
    if (defaultChanged)
        *defaultChanged = changed;
    return 1;
}

void LinePattern_Add(const char* name, const char* sample, int32_t count, const double* values) {
    EnsureTable();
    if (LinePattern_GetCount() >= LINE_PATTERN_CAPACITY || count <= 0 || !values)
        return;
    LinePatternEntry e;
    CopyField(e.name, name);
    CopyField(e.sample, sample);
    for (const LinePatternEntry& other : gTable)
        if (std::strcmp(other.name, e.name) == 0)
            return;
    const int32_t n = std::min(count, LINE_PATTERN_MAX_DASHES);
    for (int32_t i = 0; i < n; ++i)
        e.dashes[i] = values[i];
    e.count = n;
    gTable.push_back(e);
}

int32_t LinePattern_FindByName(const char* text) {
    EnsureTable();
    if (!text || !*text)
        return -1;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < gTable.size(); ++i)
        if (std::strncmp(gTable[i].name, text, n) == 0 && std::strlen(gTable[i].name) >= n)
            return static_cast<int32_t>(i);
    return -1;
}

int16_t LinePattern_WriteUsed(DocumentStream* s, uint8_t type) {
    EnsureTable();
    for (LinePatternEntry& e : gTable)
        e.used = 0;
    int16_t count = 0;
    if (DocEntities()) {
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!e)
                continue;
            const uint8_t index = e->Header.lineStyle.GetPattern();
            if (index < 1 || index >= LINE_PATTERN_CAPACITY)
                continue;
            LinePatternEntry* entry = index < gTable.size() ? &gTable[index] : nullptr;
            if (entry && entry->used)
                continue;
            if (!entry || entry->count < 1) {
                e->Header.lineStyle.SetPattern(0);
                continue;
            }
            entry->used = index;
            ++count;
        }
    }
    STRM_WriteShort(s, type, count);
    for (const LinePatternEntry& e : gTable) {
        if (!e.used)
            continue;
        STRM_WriteDouble(s, type, e.count);
        for (double d : e.dashes)
            STRM_WriteDouble(s, type, d);
        for (char c : e.name)
            STRM_WriteByte(s, type, static_cast<uint8_t>(c));
        for (char c : e.sample)
            STRM_WriteByte(s, type, static_cast<uint8_t>(c));
        STRM_WriteByte(s, type, e.used);
    }
    return 1;
}

int16_t LinePattern_ReadUsed(DocumentStream* s, uint8_t type, EntData* lastOld) {
    if (!s)
        return 0;
    if (type == STRM_RAW_BINARY)
        return 100;
    EnsureTable();
    const int16_t count = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return 0;
    // A stored pattern takes at least 121 bytes of the file.
    if (count > StreamBytesLeft(s))
        return 0;
    const std::vector<EntData*> read = EntitiesBehind(lastOld);
    std::vector<int32_t> remap(read.size(), -1);
    for (int16_t k = 0; k < count; ++k) {
        LinePatternEntry e;
        e.count = STRM_ReadDouble(s, type);
        for (double& d : e.dashes)
            d = STRM_ReadDouble(s, type);
        for (char& c : e.name)
            c = static_cast<char>(STRM_ReadByte(s, type));
        for (char& c : e.sample)
            c = static_cast<char>(STRM_ReadByte(s, type));
        const uint8_t stored = STRM_ReadByte(s, type);
        if (s->LastReadFailed())
            return 0;
        e.name[19] = 0;
        e.sample[19] = 0;
        int32_t local = LinePattern_FindByName(e.name);
        if (local < 0) {
            const int32_t before = LinePattern_GetCount();
            // The stored count is a double: clamp it as one (a NaN counts as none) before it
            // becomes an integer.
            const double count = std::isnan(e.count)
                                     ? 0.0
                                     : std::clamp(e.count, 0.0, double(LINE_PATTERN_MAX_DASHES));
            const int32_t n = static_cast<int32_t>(count);
            LinePattern_Add(e.name, e.sample, n, e.dashes);
            // A pattern the table has no room for is drawn solid rather than as another one.
            local = LinePattern_GetCount() > before ? LinePattern_GetCount() - 1 : 0;
        }
        if (local == stored)
            continue;
        for (size_t i = 0; i < read.size(); ++i)
            if (read[i]->Header.lineStyle.GetPattern() == stored)
                remap[i] = local;
    }
    for (size_t i = 0; i < read.size(); ++i) {
        if (remap[i] != -1)
            read[i]->Header.lineStyle.SetPattern(static_cast<uint8_t>(remap[i]));
        // A pen naming a slot this table lacks is drawn solid; it must not take on whatever
        // pattern fills that slot later.
        else if (read[i]->Header.lineStyle.GetPattern() >= LinePattern_GetCount())
            read[i]->Header.lineStyle.SetPattern(0);
    }
    return 1;
}

namespace {

// The tokens of a line split at any of the separators.
std::vector<std::string> Tokens(const std::string& line, const char* separators) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = line.find_first_of(separators, at);
        const size_t stop = end == std::string::npos ? line.size() : end;
        if (stop > at)
            out.push_back(line.substr(at, stop - at));
        at = stop + 1;
    }
    return out;
}

int32_t LookUpByText(uint32_t id) {
    const char* text = gIString ? gIString->GetString(id) : nullptr;
    const int32_t found = text && *text && std::strncmp(text, "[text", 5) != 0
                              ? LinePattern_FindByName(text)
                              : -1;
    return found;
}

}  // namespace

int32_t LinePattern_ReadFile(const char* path) {
    EnsureTable();
    if (!path || !*path)
        return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    const int32_t before = LinePattern_GetCount();
    std::string line;
    // A line as the reader takes it: at most 249 characters; its length counts the line end.
    const auto next = [&](std::string* out, size_t* length) {
        if (!std::getline(in, line))
            return false;
        const bool ended = !in.eof();
        if (line.size() > kLongestLine)
            line.resize(kLongestLine);
        *length = line.size() + (ended ? 1 : 0);
        *out = line;
        return true;
    };
    std::string text;
    size_t length = 0;
    while (next(&text, &length)) {
        if (length < 5 || text[0] == ';' || (text.size() > 1 && text[1] == ';'))
            continue;
        const std::vector<std::string> head = Tokens(text, ",;\r\n");
        std::string values;
        size_t ignored = 0;
        if (!next(&values, &ignored))
            values.clear();
        const std::vector<std::string> words = Tokens(values, " \t,;\r\n");
        std::vector<double> dashes;
        for (size_t i = 1; i < words.size() && dashes.size() < LINE_PATTERN_MAX_DASHES; ++i) {
            double v = 0.0;
            const char* first = words[i].data();
            const char* last = first + words[i].size();
            if (*first == '+')
                ++first;
            const auto [end, error] = std::from_chars(first, last, v);
            if (error != std::errc() || end != last || !std::isfinite(v))
                break;
            dashes.push_back(v);
        }
        if (head.empty())
            continue;
        LinePattern_Add(head[0].c_str(), head.size() > 1 ? head[1].c_str() : "",
                        static_cast<int32_t>(dashes.size()), dashes.data());
    }
    return LinePattern_GetCount() - before;
}

void LinePattern_Load() {
    LinePattern_Reset();
    // The user's copy (made from the program's on first use); it is no settings file of
    // sections, so the program's copy is never merged into it.
    std::string path;
    FILE_ResolvePath(path, 2, FILE_GetIniFileName(28), true, false);
    if (!path.empty())
        LinePattern_ReadFile(path.c_str());
    gHiddenLinePattern = LookUpByText(4155);
    gSymmetryLinePattern = LookUpByText(4153);
    gDraftViewLinePattern = LookUpByText(4154);
}

void LinePattern_Free() {
    LinePattern_Reset();
    gHiddenLinePattern = gSymmetryLinePattern = gDraftViewLinePattern = -1;
}

void LinePattern_GetDashes(int32_t pattern, double scale, double* out) {
    if (!out)
        return;
    for (int i = 0; i < 1 + LINE_PATTERN_MAX_DASHES; ++i)
        out[i] = 0.0;
    const LinePatternEntry* e = LinePattern_GetEntry(pattern);
    if (!e)
        e = LinePattern_GetEntry(0);
    if (!e)
        return;
    int count = static_cast<int>(e->count);
    if (count < 0)
        count = 0;
    if (count > LINE_PATTERN_MAX_DASHES)
        count = LINE_PATTERN_MAX_DASHES;
    out[0] = count;
    for (int i = 0; i < count; ++i)
        out[i + 1] = e->dashes[i] * scale;
}
