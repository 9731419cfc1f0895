// The localised string table: loading and checking language files, fetching texts, the
// language list and choice, and compiling master files.
#include "base/istring.h"

#include "base/win_folders.h"
#include "base/app_folders.h"
#include "base/current_language.h"
#include "base/folder_search.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "base/text_utils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <unistd.h>

// Serves the program's texts by number from one table, filled from a compiled language file.
// IString_LoadTable builds the table behind gIString; its constructor picks the language, runs any
// compilation asked for in the settings and only then reads the language file through
// LoadFromBytes. IStringRef fetches a text when it is built and releases it when it goes, which
// moves the entry's use counter. IString_CompileFile produces what LoadFromBytes reads: each
// master line becomes one numbered record, so a line's number is the id of its text. Fetched texts
// are plain pointers into the table and must not be read after it is reloaded or unloaded.
IString* gIString = nullptr;

namespace {

constexpr const char* kSection = "IString";
constexpr const char* kBuiltInDefault = "English USA";
constexpr const char* kWinFolder = "win/";
constexpr const char* kMacFolder = "mac/";
constexpr const char* kAuto = "Auto";
constexpr const char* kMasterPrefix = "Master_";
constexpr const char* kOptionMarker = "$$OPTION_EQ$$";
constexpr const char* kBreakMarker = "$$BR$$";
// Larger language files are refused without being read.
constexpr size_t kMaxLanguageFileSize = size_t{256} << 20;

// Follows IsLoaded() of the table built last; cleared before a reload starts and again on unload.
bool gLoadedFlag = false;

// Goes through unsigned char because a plain char may be signed, and a byte such as 0xFF would
// then spread into the higher bits. The caller makes sure that four bytes are there.
uint32_t ReadBigEndian32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

// The whole file; false when it cannot be read or is too large.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast; as an unsigned number it
    // would look like a huge size.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxLanguageFileSize)
        return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), size);
    // A short read counts as a failure, so a partly read file never reaches the parser.
    return static_cast<std::streamoff>(in.gcount()) == size;
}

// The path of a file of the strings folder (folder id 9).
std::string StringsPath(const std::string& name) {
    std::string path;
    FILE_GetFolderPath(path, 9, name);
    return path;
}

std::string UserStringsIniPath() {
    std::string path;
    FILE_GetIniFilePath(path, 9, 19);
    return path;
}

// A folder given in the settings: '\' read as '/', absolute, no "..", no control character.
bool AcceptSettingsFolder(std::string& folder) {
    // The caller's string is changed in place, also when the folder is then refused. An empty
    // folder is accepted and means that none is set. "C:\texts" becomes "C:/texts" and is refused
    // because it does not start with '/'.
    folder = FILE_ToSlashes(folder);
    if (folder.empty())
        return true;
    if (folder[0] != '/')
        return false;
    for (unsigned char c : folder)
        if (c < 0x20 || c == 0x7F)
            return false;
    // The leading '/' and one trailing '/' are taken off so that the rest can be checked as a
    // relative path; for "/" alone nothing remains, and it is accepted.
    std::string rest = folder.substr(1);
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    return rest.empty() || FILE_IsSafeRelativePath(rest);
}

// Does nothing without a report file, so compiling goes on when the report cannot be opened.
void Report(FILE* report, const std::string& text) {
    if (report)
        std::fwrite(text.data(), 1, text.size(), report);
}

// A 32-bit value, most significant byte first; errors show in the file's error indicator.
void WriteBigEndian32(FILE* out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    // Shifts by 24, 16, 8 and 0: the value 258 is written as the bytes 0, 0, 1, 2, which
    // ReadBigEndian32 turns back into 258.
    for (int shift = 24; shift >= 0; shift -= 8)
        std::putc(static_cast<int>((v >> shift) & 0xFFu), out);
}

// The placeholders fetched in this run, and the report file of ZD_REPORT_MISSING_TEXTS.
std::mutex gPlaceholderMutex;
// Guarded by gPlaceholderMutex. Being a set, it holds an id once however often its text is
// fetched, and lists the ids in ascending order.
std::set<uint32_t> gPlaceholdersAsked;

void NotePlaceholder(uint32_t id) {
    std::lock_guard<std::mutex> lock(gPlaceholderMutex);
    // Only the first request for an id goes on to the report; after IString_ForgetPlaceholders the
    // same id is reported again.
    if (!gPlaceholdersAsked.insert(id).second)
        return;
    // The environment is read once, at the first placeholder noted; later changes to the variable
    // have no effect in this run.
    static const char* const report = std::getenv("ZD_REPORT_MISSING_TEXTS");
    if (!report || !*report)
        return;
    // Appended line by line, so that several programs may share one report.
    if (FILE* out = std::fopen(report, "a")) {
        std::fprintf(out, "%u\n", id);
        std::fclose(out);
    }
}

} // namespace

// A placeholder carries its own id: for id 42 only the exact text "[text 42]" counts, while "[text
// 43]" stored there is an ordinary text.
bool IString_IsPlaceholder(uint32_t id, const std::string& text) {
    return text == "[text " + std::to_string(id) + "]";
}

std::vector<uint32_t> IString_PlaceholdersAsked() {
    std::lock_guard<std::mutex> lock(gPlaceholderMutex);
    return {gPlaceholdersAsked.begin(), gPlaceholdersAsked.end()};
}

void IString_ForgetPlaceholders() {
    std::lock_guard<std::mutex> lock(gPlaceholderMutex);
    gPlaceholdersAsked.clear();
}

// ---- the table -------------------------------------------------------------------------------

IString::IString(const std::string& defaultLanguage) {
    // The chosen language from the user's string settings; "Auto" follows the system.
    std::string chosen;
    {
        // Opened as not writable, since the user's settings are only read here. The inner block
        // closes the handle before the compile step opens settings files of its own.
        IniFile user(UserStringsIniPath(), false);
        char value[255];
        user.GetString(kSection, LanguageKey(), defaultLanguage.c_str(), value, sizeof value);
        chosen = value;
    }
    if (chosen == kAuto)
        chosen = IString_AutoLanguage();
    // Checked after "Auto" is resolved, so a name taken from the language list is tested as well.
    // The name becomes part of a file path further down.
    if (!FILE_IsSafeName(chosen)) {
        LOGGER_Error(("Language name refused: '" + chosen + "'").c_str(), __FILE__, __LINE__);
        chosen = defaultLanguage;
    }

    // Must come before the test for the language file: a file compiled here for the first time is
    // then found and loaded in the same start.
    RunCompileSwitches(chosen);

    // The default language stands in when the chosen one has no file. The default's own file is
    // not tested here; if it is missing, the read below fails and the table stays empty.
    std::string current = defaultLanguage;
    if (Win_FileExists(StringsPath(kWinFolder + IString_LanguageFileName(chosen)).c_str()))
        current = chosen;
    else
        LOGGER_Assert("Strings file is not found", __FILE__, __LINE__);
    IString_SetCurrentLanguage(current);

    const std::string path = StringsPath(kWinFolder + IString_LanguageFileName(current));
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        LOGGER_Error(("Unable to read the strings file '" + path + "'").c_str(), __FILE__,
                     __LINE__);
        return;
    }
    if (!LoadFromBytes(bytes.data(), bytes.size()))
        LOGGER_Error(("The strings file '" + path + "' is damaged or of another version; it is "
                      "not loaded")
                         .c_str(),
                     __FILE__, __LINE__);
}

// Parses a version, a count and then that many records of id, length and bytes. The old table is
// dropped first and the new one is built in a local vector, so a failure at any point leaves an
// empty table, not a half-filled one. Bytes after the last record are ignored.
bool IString::LoadFromBytes(const char* data, size_t size) {
    version_ = 0;
    entries_.clear();
    loaded_ = false;
    if (!data || size < 8)
        return false;
    const uint32_t version = ReadBigEndian32(data);
    const uint32_t count = ReadBigEndian32(data + 4);
    if (version != 1)
        return false;
    // Every entry needs at least 8 bytes: a count beyond that is refused before allocating.
    if (count > (size - 8) / 8)
        return false;
    std::vector<LngEntry> entries(count);
    size_t at = 8;
    for (uint32_t k = 0; k < count; ++k) {
        // The position never exceeds size, so the subtraction cannot wrap. Comparing at + length
        // with size instead could overflow for a huge length where size_t has 32 bits.
        if (size - at < 8)
            return false;
        LngEntry& entry = entries[k];
        entry.id = static_cast<int32_t>(ReadBigEndian32(data + at));
        const uint32_t length = ReadBigEndian32(data + at + 4);
        at += 8;
        if (length > size - at)
            return false;
        entry.length = static_cast<int32_t>(length);
        if (length > 0) {
            entry.text.assign(data + at, length);
            entry.hasText = true;
            at += length;
        }
    }
    version_ = 1;
    // The entries must be in place before markers are expanded, because ExpandMarkers looks up
    // entry 50 in entries_.
    entries_ = std::move(entries);
    for (LngEntry& entry : entries_)
        ExpandMarkers(entry);
    loaded_ = true;
    return true;
}

// Replaces the first occurrence of each marker; further ones in the same text stay as they are.
// Length and hasText are set again at the end, since an entry consisting only of the option marker
// can become empty.
void IString::ExpandMarkers(LngEntry& entry) {
    if (!entry.hasText)
        return;
    size_t at = entry.text.find(kOptionMarker);
    // Index 49 is the text with id 50; in a smaller table the marker stays in the text. Entries
    // are expanded in order, so ids 1 to 49 receive text 50 with its own markers still unexpanded.
    if (at != std::string::npos && entries_.size() >= 50) {
        const LngEntry& option = entries_[49];
        entry.text.replace(at, std::strlen(kOptionMarker), option.hasText ? option.text : "");
    }
    // Searched after the option text is inserted, so a break marker that came in with that text
    // can be the one replaced.
    at = entry.text.find(kBreakMarker);
    if (at != std::string::npos)
        entry.text.replace(at, std::strlen(kBreakMarker), "\r");
    entry.length = static_cast<int32_t>(entry.text.size());
    entry.hasText = !entry.text.empty();
}

// Finds the entry by position and also requires its stored id to match, so a record out of
// sequence counts as unknown. Unknown ids give "" and raise only unknownRequests_. The result is
// never null; it points into the entry, and AppendEntry may move the entries.
const char* IString::GetString(uint32_t id) {
    if (id == 0 || id > entries_.size() || entries_[id - 1].id != static_cast<int32_t>(id)) {
        ++unknownRequests_;
        return "";
    }
    LngEntry& entry = entries_[id - 1];
    ++entry.usesNow;
    ++entry.usesInAll;
    // The cheap test of the first character avoids building the comparison string on every fetch.
    // front() is valid because hasText implies a text that is not empty.
    if (entry.hasText && entry.text.front() == '[' && IString_IsPlaceholder(id, entry.text))
        NotePlaceholder(id);
    return entry.hasText ? entry.text.c_str() : "";
}

void IString::ReleaseString(uint32_t id) {
    if (id >= 1 && id <= entries_.size())
        --entries_[id - 1].usesNow;
}

// The new id is the old size plus 1, which keeps the rule that id n sits at index n - 1. Markers
// in the text are not expanded. A null text is stored as an empty one.
uint32_t IString::AppendEntry(const char* text) {
    LngEntry entry;
    entry.id = static_cast<int32_t>(entries_.size() + 1);
    entry.text = text ? text : "";
    entry.length = static_cast<int32_t>(entry.text.size());
    entry.hasText = !entry.text.empty();
    entries_.push_back(std::move(entry));
    loaded_ = true;
    return static_cast<uint32_t>(entries_.size());
}

int32_t IString::UsesNow(uint32_t id) const {
    return id >= 1 && id <= entries_.size() ? entries_[id - 1].usesNow : 0;
}

int32_t IString::UsesInAll(uint32_t id) const {
    return id >= 1 && id <= entries_.size() ? entries_[id - 1].usesInAll : 0;
}

// At most one switch is handled per call, in the order tested; a lower one stays set for the next
// time a table is built. The three bulk switches are cleared whatever the single compilations
// return, while CreateFile is cleared only after a success.
void IString::RunCompileSwitches(const std::string& chosen) {
    IniFile switches(StringsPath(FILE_GetIniFileName(19)), true);
    auto compileAll = [](const char* platform) {
        std::vector<std::string> languages;
        ListLanguages(languages, true);
        for (const std::string& language : languages)
            CompileMasterFile(language, platform);
    };
    if (switches.GetBOOL(kSection, "CreateAllFiles", false)) {
        compileAll(kWinFolder);
        compileAll(kMacFolder);
        switches.SetBOOL(kSection, "CreateAllFiles", 0);
    } else if (switches.GetBOOL(kSection, "CreateMacFiles", false)) {
        compileAll(kMacFolder);
        switches.SetBOOL(kSection, "CreateMacFiles", 0);
    } else if (switches.GetBOOL(kSection, "CreateWinFiles", false)) {
        compileAll(kWinFolder);
        switches.SetBOOL(kSection, "CreateWinFiles", 0);
    } else if (switches.GetBOOL(kSection, "CreateFile", false)) {
        // With OneShotCreateFile set to FALSE the switch stays on, and the chosen language is
        // compiled again each time a table is built.
        if (CompileMasterFile(chosen, kWinFolder) &&
            switches.GetBOOL(kSection, "OneShotCreateFile", true))
            switches.SetBOOL(kSection, "CreateFile", 0);
    }
}

// ---- languages -------------------------------------------------------------------------------

void IString::ListLanguages(std::vector<std::string>& names, bool includeExtra) {
    const std::string defaultLanguage = IString_DefaultLanguage();
    FolderDesc desc;
    desc.folderId = 9;
    desc.subPath = kWinFolder;
    desc.pattern = ".lng";
    desc.rootFlags = 31;
    qenFolder folder(desc);
    folder.SetSortMode(1);
    bool found = false;
    bool defaultFound = false;
    std::string fileName;
    for (int32_t i = 0; folder.GetName(i, fileName); ++i) {
        std::string language;
        if (!IString_LanguageFromFileName(fileName, language))
            continue;
        names.push_back(language);
        found = true;
        if (language == defaultLanguage)
            defaultFound = true;
    }
    if (!found) {
        for (const char* name : {"English USA", "French", "German", "Italian", "Portuguese",
                                 "Russian", "Swedish", "English UK"})
            names.emplace_back(name);
        if (includeExtra) {
            names.emplace_back("English");
            names.emplace_back("UK");
        }
    } else if (!defaultFound) {
        names.push_back(defaultLanguage);
    }
}

std::string IString_DefaultLanguage() {
    IniFile ids(StringsPath(FILE_GetIniFileName(30)), false);
    char value[100];
    ids.GetString("Common", "DefaultLanguage", kBuiltInDefault, value, sizeof value);
    // The name ends up in file names, so one that fails the check is replaced by the built-in
    // default.
    if (!FILE_IsSafeName(value)) {
        LOGGER_Error((std::string("Default language refused: '") + value + "'").c_str(),
                     __FILE__, __LINE__);
        return kBuiltInDefault;
    }
    return value;
}

// Looks up the system's language code in the "Windows" section; a missing code or an empty value
// leads to the default language. The name found is not checked here, the constructor does that.
std::string IString_AutoLanguage() {
    const std::string code = WINF_GetLanguageName();
    std::string language;
    if (!code.empty()) {
        IniFile ids(StringsPath(FILE_GetIniFileName(30)), false);
        char value[100];
        ids.GetString("Windows", code.c_str(), "", value, sizeof value);
        language = value;
    }
    return language.empty() ? IString_DefaultLanguage() : language;
}

std::string IString_LanguageFileName(const std::string& language) {
    return "Strings_" + language + ".lng";
}

bool IString_LanguageFromFileName(const std::string& fileName, std::string& language) {
    // A name shorter than the prefix compares as different, so substr(8) below cannot run past the
    // end.
    if (fileName.compare(0, 8, "Strings_") != 0 && fileName.compare(0, 8, "strings_") != 0)
        return false;
    std::string rest = fileName.substr(8);
    // Cuts at the first dot: "Strings_French.lng" gives "French".
    size_t dot = rest.find('.');
    if (dot != std::string::npos)
        rest.erase(dot);
    if (!FILE_IsSafeName(rest))
        return false;
    language = rest;
    return true;
}

// ---- loading ---------------------------------------------------------------------------------

bool IString_LoadTable() {
    gLoadedFlag = false;
    const std::string defaultLanguage = IString_DefaultLanguage();
    delete gIString;
    gIString = new IString(defaultLanguage);
    gLoadedFlag = gIString->IsLoaded();
    return gLoadedFlag;
}

// With gIString null, an IStringRef built later fetches nothing, and one still alive skips its
// release.
void IString_UnloadTable() {
    delete gIString;
    gIString = nullptr;
    IString_SetCurrentLanguage(std::string());
    gLoadedFlag = false;
}

// ---- compiling -------------------------------------------------------------------------------

bool IString::CompileMasterFile(const std::string& language, const std::string& platformIn) {
    std::string platform =
        platformIn.empty() ? std::string(kWinFolder) : FILE_ToSlashes(platformIn);
    // Both "mac" and "mac/" work. The slash is needed to join the parts of the path and is taken
    // off again for the check below.
    if (platform.back() != '/')
        platform += '/';
    if (!FILE_IsSafeName(language) ||
        !FILE_IsSafeRelativePath(platform.substr(0, platform.size() - 1))) {
        LOGGER_Error(("Language compile refused: '" + language + "'").c_str(), __FILE__,
                     __LINE__);
        return false;
    }
    std::string strings;
    FILE_GetFolderPath(strings, 9, "");
    if (strings.empty())
        return false;
    const std::string outputFolder = strings + platform;
    const std::string output = outputFolder + IString_LanguageFileName(language);

    std::string masterFolder;
    {
        IniFile user(UserStringsIniPath(), false);
        char value[256];
        user.GetString(kSection, "MasterFileFolder", "", value, sizeof value);
        masterFolder = value;
    }
    if (!AcceptSettingsFolder(masterFolder)) {
        LOGGER_Error(("Master file folder refused: '" + masterFolder + "'").c_str(), __FILE__,
                     __LINE__);
        masterFolder.clear();
    }
    // Without a usable setting the master is expected beside the compiled file, as in
    // "win/Master_Strings_French".
    if (masterFolder.empty())
        masterFolder = outputFolder;
    const std::string master = masterFolder + kMasterPrefix + "Strings_" + language;

    std::string report;
    FILE_GetTempFilePath(report, "StringErrors.log");
    FILE_EnsureFolder(outputFolder);
    return IString_CompileFile(master, output, report).compiled;
}

IStringCompileResult IString_CompileFile(const std::string& master, const std::string& output,
                                         const std::string& reportPath) {
    IStringCompileResult result;
    FILE* report = std::fopen(reportPath.c_str(), "w");
    Report(report, "Parsing file " + master + "\n\n");

    // The language file: the record count and the flag 0, then one record per master line
    // (its number, its length and its bytes), all numbers 32-bit big-endian.
    FILE* in = std::fopen(master.c_str(), "rb");
    // Written under a temporary name and renamed only when complete, so a failed compilation
    // leaves the existing language file as it was.
    const std::string temp = output + ".part";
    FILE* out = in ? std::fopen(temp.c_str(), "wb") : nullptr;
    if (in && out) {
        // The 1 is the version LoadFromBytes insists on. The 0 holds the place of the record
        // count, which is known only after the last line.
        WriteBigEndian32(out, 1);
        WriteBigEndian32(out, 0);
        char line[1001];  // a line holds at most 1000 characters
        int32_t k = 0;
        bool ok = !std::ferror(out);
        while (ok && ReadLine(in, line, sizeof line)) {
            ++k;
            std::string text = line;
            if (text.empty()) {
                ++result.errors;
                text = std::to_string(k) + " BLANK LINE FOUND";
                Report(report, "Line: " + text + "\n");
            }
            WriteBigEndian32(out, k);
            WriteBigEndian32(out, static_cast<int32_t>(text.size()));
            ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        }
        // Offset 4 is the count field just after the version; the number of lines is written over
        // the 0 there.
        ok = ok && !std::ferror(in) && fseeko(out, 4, SEEK_SET) == 0;
        if (ok)
            WriteBigEndian32(out, k);
        ok = ok && !std::ferror(out);
        // fflush stands first so that it runs even after an earlier error; it brings out write
        // errors, such as a full disk, before the rename.
        ok = std::fflush(out) == 0 && ok;
        std::fclose(out);
        out = nullptr;
        ok = ok && std::rename(temp.c_str(), output.c_str()) == 0;
        if (ok) {
            result.compiled = true;
            result.lines = k;
        } else {
            std::remove(temp.c_str());
            LOGGER_Error(("Unable to write the language file '" + output + "'").c_str(), __FILE__,
                         __LINE__);
        }
    }
    if (in)
        std::fclose(in);
    if (out)
        std::fclose(out);

    if (result.errors > 0)
        Report(report, "\n" + std::to_string(result.errors) + " error" +
                           (result.errors > 1 ? "s" : "") + " found.\n");
    else
        Report(report, "No errors found.\n");
    if (report)
        std::fclose(report);
    return result;
}

// ---- IStringRef ------------------------------------------------------------------------------

IStringRef::IStringRef(uint32_t id) : id_(id) {
    if (gIString)
        text_ = gIString->GetString(id);
}

// An unknown id has the text "", not null, so it is released too; ReleaseString ignores ids
// outside the table.
IStringRef::~IStringRef() {
    if (gIString && text_)
        gIString->ReleaseString(id_);
}
