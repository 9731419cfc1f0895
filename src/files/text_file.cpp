// Plain text files: the reader splits the file into lines and comma-separated fields and places
// one text entity per field; the writer puts one line per entity.
#include "files/text_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "files/file_progress.h"
#include "files/spline_text_file.h"

namespace {

constexpr uint32_t kTextNotText = 4391;
constexpr uint32_t kTextNotTextTitle = 4392;
constexpr uint32_t kTextUndoTitle = 4393;
constexpr uint32_t kTextWriting = 4394;
// Only this many bytes at the start of the file are looked at for a zero byte.
constexpr size_t kProbeBytes = 250;

std::string PathOf(const FileSpec &spec) {
    char path[kFileSpecTextSize * 2];
    return FileSpec_JoinPath(&spec, path, sizeof path) ? std::string(path) : std::string();
}

// The lines of the text, split at CR, LF or CR LF; after a final line end one more, empty, line.
std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

// The fields of a line: separated by commas, empty fields dropped.
std::vector<std::string> SplitFields(const std::string &line) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == ',' || c == '\n') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

// The text counts as text when it has a byte and none of its first 250 bytes is zero.
bool LooksLikeText(const std::string &text) {
    if (text.empty())
        return false;
    const size_t n = std::min(text.size(), kProbeBytes);
    return std::memchr(text.data(), 0, n) == nullptr;
}

bool ReadWhole(const std::string &path, std::string *text) {
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return !in.bad();
}

// The number a "%lf" read gives the field, without the locale's decimal comma; false when the
// field does not start with a number.
bool NumberOf(const std::string &field, double *value) {
    return SplineFile_ReadNumbers(field.c_str(), value, 1) == 1;
}

int32_t ScanText(const std::string &text, int32_t *longestField) {
    if (longestField)
        *longestField = 0;
    if (!LooksLikeText(text))
        return 0;
    const std::vector<std::string> lines = SplitLines(text);
    size_t longest = 0;
    for (const std::string &line : lines)
        for (const std::string &field : SplitFields(line))
            longest = std::max(longest, field.size());
    if (longestField)
        *longestField = static_cast<int32_t>(std::min<size_t>(longest, INT32_MAX));
    return static_cast<int32_t>(std::min<size_t>(lines.size(), INT32_MAX));
}

bool Blank(const std::string &text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The line of an entity in the export.
std::string LineOf(EntData *entity) {
    if (entity->IsType(0) == QEN_TEXT && !(entity->Name && entity->Name[0])) {
        const char *characters = static_cast<TextClass *>(entity)->GetText();
        return characters ? characters : "";
    }
    char name[256] = {};
    entity->GetName(name, sizeof name);
    return name;
}

}  // namespace

TextFileImportState &TextFile_State() {
    static TextFileImportState state;
    return state;
}

int32_t TextFile_Scan(const std::string &path, int32_t *longestField) {
    std::string text;
    if (!ReadWhole(path, &text)) {
        if (longestField)
            *longestField = 0;
        return 0;
    }
    return ScanText(text, longestField);
}

int16_t TextFile_MakeText(const Pt3D &at, const std::string &characters) {
    if (Blank(characters) || !DocEntities())
        return 0;
    auto *text = new TextClass(at, characters.c_str());
    text->SetHeight(TextFile_State().textHeight, true);
    text->Changed();
    DocEntities()->Add(text);
    if (UndoList *undo = DocUndo(); undo && undo->TopUndoCmd() && undo->TopUndoCmd()->open) {
        text->UndoAction(UNDO_REMOVE, 0);
        if (!undo->TopUndoCmd()->FindAction(UNDO_REMOVE, text))
            undo->SaveRemove(text, 0);
    }
    if (gDocument)
        gDocument->extentsDirty = 1;
    text->DrawGeometry(1);
    return 1;
}

int32_t TextFile_ReadText(const std::string &text) {
    int32_t longest = 0;
    const int32_t lineCount = ScanText(text, &longest);
    if (lineCount <= 0)
        return 0;
    double &height = TextFile_State().textHeight;
    // One column as wide as the longest field, until the file sets its own.
    std::vector<double> spacing = {height * 0.75 * longest};
    const std::vector<std::string> lines = SplitLines(text);
    int32_t made = 0;
    for (int32_t n = 1; n <= lineCount; ++n) {
        const std::string &line = lines[static_cast<size_t>(n - 1)];
        const std::vector<std::string> fields = SplitFields(line);
        if (line.find("ColumnSpacing") != std::string::npos) {
            if (fields.empty())
                continue;
            spacing.clear();
            for (size_t i = 1; i < fields.size(); ++i) {
                double value = 0;
                if (NumberOf(fields[i], &value) && value > 0)
                    spacing.push_back(value);
            }
            continue;
        }
        if (line.find("TextHeight") != std::string::npos) {
            double value = 0;
            if (fields.size() >= 2 && NumberOf(fields[1], &value) && value > 0)
                height = value;
            continue;
        }
        const double y = (lineCount - n) * (height + 0.1 * height);
        if (spacing.empty()) {
            // A "ColumnSpacing" line without a positive value leaves no columns: the line is one
            // text at the reader's fallback indent.
            made += TextFile_MakeText(Pt3D(10 * height, y, 0), line);
            continue;
        }
        double x = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            x += spacing[std::min(i, spacing.size() - 1)];
            made += TextFile_MakeText(Pt3D(x, y, 0), fields[i]);
        }
    }
    return made;
}

int16_t TextFile_Read(const FileSpec &spec) {
    std::string text;
    if (!ReadWhole(PathOf(spec), &text) || ScanText(text, nullptr) == 0) {
        AlertBox(kMessageBoxOk, FILE_MessageText(kTextNotText).c_str(),
                 FILE_MessageText(kTextNotTextTitle).c_str());
        return 0;
    }
    // A merge has opened the import's undo step already; an open has none.
    UndoList *undo = DocUndo();
    const bool own = undo && !(undo->TopUndoCmd() && undo->TopUndoCmd()->open) &&
                     undo->InitList(FILE_MessageText(kTextUndoTitle).c_str(), 1);
    TextFile_ReadText(text);
    if (own)
        undo->CloseList();
    return 1;
}

std::string TextFile_Text(int16_t mode) {
    std::string out;
    if (mode == 3) {
        if (!gSelect)
            return out;
        std::set<EntData *> written;
        for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
            EntData *entity = gSelect->ItemEntity(i);
            if (entity && written.insert(entity).second)
                out += LineOf(entity) + "\n";
        }
        return out;
    }
    for (EntListElement *e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext()) {
        EntData *entity = e->GetEnt();
        if (entity && entity->IsDisplayable())
            out += LineOf(entity) + "\n";
    }
    return out;
}

int16_t TextFile_Write(const FileSpec &spec, int16_t mode) {
    const std::string path = PathOf(spec);
    std::FILE *file = path.empty() ? nullptr : std::fopen(path.c_str(), "w+");
    if (!file)
        return 0;
    Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextWriting).c_str());
    const std::string text = TextFile_Text(mode);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    Alerts().ShowMessage(kMessagePromptAgain, "");
    return written && closed ? 1 : 0;
}
