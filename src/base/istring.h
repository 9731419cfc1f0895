// The localised string table: every user-visible text by number from the language file of the
// chosen language, the list of installed languages, and the compiler of language files from
// master text files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Language file (all numbers 32-bit, most significant byte first): format version 1, the
// number of entries N, then N entries of id (k + 1 for the k-th), length L and L text bytes.
class IString {
public:
    // Builds the table for the chosen language (see IString_LoadTable); defaultLanguage is the
    // fallback when the chosen language has no file.
    explicit IString(const std::string& defaultLanguage);
    // An empty table (tests and tools fill it with LoadFromBytes).
    IString() = default;
    IString(const IString&) = delete;
    IString& operator=(const IString&) = delete;

    // The text of an id; "" for 0, ids beyond the table, and entries that carry another id
    // (each counted as an unknown request). Never null.
    const char* GetString(uint32_t id);
    // Ends one use of the text of an id.
    void ReleaseString(uint32_t id);
    // Appends a text as the next id and answers that id (tests and tools build tables so).
    uint32_t AppendEntry(const char* text);

    // Reads a whole language file from memory and expands the markers. Every count and length
    // is checked against the size first; a file of another version, a truncated file or one
    // whose counts run past its end leaves the table empty and gives false.
    bool LoadFromBytes(const char* data, size_t size);
    bool LoadFromBytes(const std::string& bytes) { return LoadFromBytes(bytes.data(), bytes.size()); }

    // Appends the installed languages (files "Strings_*.lng" of the strings folder's "win/"),
    // or the built-in names when there are none.
    static void ListLanguages(std::vector<std::string>& names, bool includeExtra);
    // "Language_new".
    static const char* LanguageKey() { return "Language_new"; }
    // Compiles the language's master file into folder 9 + platform ("win/" when empty).
    static bool CompileMasterFile(const std::string& language, const std::string& platform);

    int32_t Version() const { return version_; }
    uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
    int32_t UnknownRequests() const { return unknownRequests_; }
    bool IsLoaded() const { return loaded_; }
    // Use counts of an entry (tests); 0 for ids outside the table.
    int32_t UsesNow(uint32_t id) const;
    int32_t UsesInAll(uint32_t id) const;

private:
    struct LngEntry {
        int32_t id = 0;
        int32_t length = 0;
        int32_t usesNow = 0;
        int32_t usesInAll = 0;
        bool hasText = false;
        std::string text;
    };
    void ExpandMarkers(LngEntry& entry);
    void RunCompileSwitches(const std::string& chosen);

    int32_t version_ = 0;
    int32_t unknownRequests_ = 0;
    bool loaded_ = false;
    std::vector<LngEntry> entries_;
};

// The table while it is loaded; null before IString_LoadTable and after IString_UnloadTable.
extern IString* gIString;

// Builds the table for the chosen language and sets gIString. True when the language file
// was read (it exists, is of version 1 and is whole).
bool IString_LoadTable();
// Destroys the table, sets gIString to null and forgets the current language.
void IString_UnloadTable();

// "DefaultLanguage" of section "Common" of StrSysIds.ini, "English USA" when missing (or when
// it is not a name that can become a file name).
std::string IString_DefaultLanguage();
// The language of section "Windows" of StrSysIds.ini for the system's two-letter language
// code; the default language when there is none.
std::string IString_AutoLanguage();
// "Strings_" + language + ".lng".
std::string IString_LanguageFileName(const std::string& language);
// True when the name starts with exactly "Strings_" or "strings_" and the rest up to its
// first '.' is a non-empty name; that rest goes to language.
bool IString_LanguageFromFileName(const std::string& fileName, std::string& language);

// Outcome of compiling one master file.
struct IStringCompileResult {
    bool compiled = false;  // the master was read and the language file written
    int32_t lines = 0;      // entries written
    int32_t errors = 0;     // blank lines found
};
// Compiles master (one text per line; line k is id k) into the language file output, written
// whole or not at all (an existing file stays unchanged on failure), and writes the error
// report to reportPath (no report when it cannot be created).
IStringCompileResult IString_CompileFile(const std::string& master, const std::string& output,
                                         const std::string& reportPath);

// Texts not written yet: the language file holds "[text N]" on their line. Every fetch of such
// a text is recorded for the whole run (whichever table answered it), so that tests and
// developers find the texts the program shows without words. Setting the environment variable
// ZD_REPORT_MISSING_TEXTS to a file name also appends each such id to that file, once per id and
// run (read once, at the first fetch of a placeholder).
bool IString_IsPlaceholder(uint32_t id, const std::string& text);
// The ids of placeholders fetched since the start or the last IString_ForgetPlaceholders, in
// increasing order.
std::vector<uint32_t> IString_PlaceholdersAsked();
void IString_ForgetPlaceholders();

// Fetches the text of an id when a table exists and releases it when it goes away.
class IStringRef {
public:
    explicit IStringRef(uint32_t id);
    ~IStringRef();
    IStringRef(const IStringRef&) = delete;
    IStringRef& operator=(const IStringRef&) = delete;
    // The text, "" when no table existed.
    const char* Text() const { return text_ ? text_ : ""; }
    bool HasText() const { return text_ != nullptr; }
    uint32_t Id() const { return id_; }

private:
    const char* text_ = nullptr;
    uint32_t id_;
};
